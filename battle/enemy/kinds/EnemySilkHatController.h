#pragma once
// The silk hat: one of the hats a shuffled formation shows in turn. A hat shown somewhere new puffs
// smoke where the hat before it stood (not the first of a shuffle); a hat struck down puffs smoke
// at its own place (not one the formation hides). Its suspend record keeps what the formation told
// it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/FormationEnemy.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/KindClips.h"
#include "battle/field/InterruptedRecords.h"

namespace Ovani::Battle {

struct SilkHatInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "BeforetPosition";
    bool IsFirstAppear = false;
    std::vector<float> InitPosition{0, 0, 0};
    std::vector<float> BeforetPosition{0, 0, 0};
    OVANI_RECORD(SilkHatInterruptedData, Base<EnemyInterruptedData>(),
                 Field("IsFirstAppear", &SilkHatInterruptedData::IsFirstAppear),
                 Field("InitPosition", &SilkHatInterruptedData::InitPosition),
                 Field("BeforetPosition", &SilkHatInterruptedData::BeforetPosition));
};

class EnemySilkHatController final : public WithKindRecord<KindClips<EnemyBaseController>, SilkHatInterruptedData>, public ISilkHatAppearance {
public:
    static constexpr int32_t kObjectId = 217;
    static constexpr const char* kTemplateAddress = "enemy/silkhat";
    static constexpr const char* kModel = "enm001002502";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    EnemySilkHatController() { blendsClips = false; }

    static constexpr int32_t kSmokeEffect = 133;
    static constexpr SoundID kAppearSound = static_cast<SoundID>(50031), kSmokeSound = static_cast<SoundID>(50033);

    bool IsFirstAppear = false;
    Engine::Vector3 initPosition;
    Engine::Vector3 BeforetPosition;
    // The puffs of smoke it made, and where the last one was.
    int32_t smokes = 0;
    Engine::Vector3 lastSmokePosition;

    void SetSilkHatAppear(const Engine::Vector3& beforePosition, bool isFirstAppear) override {
        BeforetPosition = beforePosition;
        IsFirstAppear = isFirstAppear;
    }
    // No damage or dead clip.
    int32_t GetDamageAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return 0; }
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void FillKindRecord(SilkHatInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    std::string ClipModel() const override { return kModel; }
    void Start() override;
    void InitAppear() override;
    void InitTurnAttack() override;

private:
    void Smoke(const Engine::Vector3& at);
};

}  // namespace Ovani::Battle
