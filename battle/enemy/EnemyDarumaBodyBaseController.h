#pragma once
// EnemyDarumaBodyBaseController: one body of a stacked enemy's column. It takes damage without a
// damage state, and dying it flies off and leaves the stack, which drops one place.
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"

namespace Ovani::Battle {

class EnemyDarumaHeadBaseController;

struct DarumaBodyBaseInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "groundHeight";
    float groundHeight = 0.0f;
    OVANI_RECORD(DarumaBodyBaseInterruptedData, Base<EnemyInterruptedData>(),
                 Field("groundHeight", &DarumaBodyBaseInterruptedData::groundHeight));
};

class EnemyDarumaBodyBaseController : public WithKindRecord<EnemyBaseController, DarumaBodyBaseInterruptedData> {
public:

    // The head it stands under, or null.
    EnemyDarumaHeadBaseController* Head() const;
    void UpdateLifeGaugeVisible(bool isLast);

    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    // Dead, it has left its stack for good (a restack builds new bodies).
    bool IsPastRevive() const override { return IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear); }
    void FillKindRecord(DarumaBodyBaseInterruptedData& record) override;
    void SetInterruptedData() override;

protected:
    void InitDead() override;
    void InitDisAppear() override;
};

}  // namespace Ovani::Battle
