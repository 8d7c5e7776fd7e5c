#pragma once
// The reactive stamper: stamps when a ball under control comes within `ReactZoneSize` (Param5
// thousandths of a unit) of it on the ground plane; a ball exactly at the radius does not count.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/EnemyStamperBase.h"

namespace Ovani::Battle {

struct ReactiveStamperInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "originalHeight";
    std::vector<float> originalPosition{0, 0, 0};
    float originalHeight = 0.0f;
    OVANI_RECORD(ReactiveStamperInterruptedData, Base<EnemyInterruptedData>(),
                 Field("originalPosition", &ReactiveStamperInterruptedData::originalPosition),
                 Field("originalHeight", &ReactiveStamperInterruptedData::originalHeight));
};

class EnemyReactiveStamperController final : public WithKindRecord<EnemyStamperBase, ReactiveStamperInterruptedData> {
public:
    static constexpr int32_t kObjectId = 117;
    static constexpr const char* kTemplateAddress = "enemy/reactivestamper";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    float ReactZoneSize = 2.0f;

    // Whether a ball under control is within the radius (it then starts the stamp).
    bool CheckReact();
    void FillKindRecord(ReactiveStamperInterruptedData& record) override;
    void SetInterruptedData() override;
    void ChangeInterruptedObjectState() override;

protected:
    bool HoldsStep() const override { return isMovePaused || isPaused; }
    void InitAppear() override;
    void UpdateWait(float deltaTime) override;
    void UpdateMove(float deltaTime) override;
    void UpdateDamage(float deltaTime) override;

private:
};

}  // namespace Ovani::Battle
