#pragma once
// The sealer: in the enemies' prank phase each living sealer is paired with one skill panel on the
// field (the turn player draws the pairs and the room carries them, 1072); the panel flies onto
// the sealer and stays there, unusable, until the sealer dies. A sealer with no panel left to take
// stays unpaired. Its suspend record keeps the pairing, which only a battle resumed in the service
// shot makes again.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/KindClips.h"
#include "battle/field/InterruptedRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

struct SkillSealedInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "isPairing";
    bool isPairing = false;
    int32_t cardIndex = 0;
    OVANI_RECORD(SkillSealedInterruptedData, Base<EnemyInterruptedData>(),
                 Field("isPairing", &SkillSealedInterruptedData::isPairing),
                 Field("cardIndex", &SkillSealedInterruptedData::cardIndex));
};

class EnemySkillSealedController final : public WithKindRecord<KindClips<EnemyBaseController>, SkillSealedInterruptedData>, public virtual Network::Ports::IEnemySkillSealed {
public:
    static constexpr int32_t kObjectId = 223;
    static constexpr const char* kTemplateAddress = "enemy/skillsealed";
    static constexpr const char* kModel = "enm001003501";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    static constexpr int32_t kSealedEffect = 149;
    static constexpr SoundID kSealSound = static_cast<SoundID>(50037), kMoveSound = static_cast<SoundID>(50038);
    // The battle state in which a resumed sealer takes its panel again.
    static constexpr int32_t kResumeServiceShotState = 4;
    // The union vorch's performance, under which it moves in silence.
    static constexpr int32_t kUnionVorchPerformanceState = 10;

    // Tuning of the asset: the panel's flight over its time rate, where it sits on the sealer
    // and the rate by which its height has risen to the sealer's.
    Engine::AnimationCurve speedCurve = Engine::AnimationCurve::Linear(0.0f, 0.05f, 1.0f, 0.4f);
    Engine::AnimationCurve positionYCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    Engine::AnimationCurve scaleCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.6f);
    Engine::Vector3 skillPanelFieldBorn{0.0f, 2.2f, 0.0f};
    float baseEnemyPositionYAddingMaxRate = 0.5f;

    bool isPlaySkillMotion = false;
    bool firstOnlySealedEffect = true;
    Network::Ports::IEffectItem* sealedEffect = nullptr;
    int32_t moveSounds = 0;

    void PairingSkillPanel(Network::Ports::ISkillItem* skill) override;
    // The panel it holds, or null.
    Network::Ports::ISkillItem* skillItemController() const;
    bool IsPairing() const { return skillItemController() != nullptr; }

    // What the panel's flight asks of it.
    Engine::Vector3 SyncPosition() const;
    float GetSpeed(float timeRate) const { return speedCurve.Evaluate(timeRate); }
    float GetPositionY(float timeRate) const;
    float GetScale(float timeRate) const { return scaleCurve.Evaluate(timeRate); }

    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void FillKindRecord(SkillSealedInterruptedData& record) override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;

protected:
    void Start() override;
    void OnDestroy() override;
    void Release() override;
    std::string ClipModel() const override { return kModel; }
    void UpdateWait(float deltaTime) override;
    void UpdateMove(float deltaTime) override;
    void InitTurnAttack() override;

private:
    void AnimationLoopEvent(int index, Engine::AnimationLayer& layer);
    void ReleaseSkillItem();
    void EndSkillMotion(const char* motion, float fade);
    Engine::Ref<ObjectBaseController> skillItem_;
    bool loopHooked_ = false;
};

}  // namespace Ovani::Battle
