#pragma once
// The downer: throws a ball of energy at the turn player's character that knocks a share off the
// shared special-move gauge. Every client runs the throw from its skill's actuator and lowers its
// own copy of the gauge at the same point of the throw.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/KindClips.h"
#include "engine/math/AnimationCurve.h"

namespace Ovani::Battle {

class EnemySkillGaugeDownerController final : public KindClips<EnemyBaseController> {
public:
    static constexpr int32_t kObjectId = 235;
    static constexpr const char* kTemplateAddress = "enemy/skillgaugedowner";
    static constexpr const char* kModel = "enm001003601";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    static constexpr int32_t kControlEffect = 145, kBallEffect = 146, kHitEffect = 147;
    static constexpr SoundID kGrowSound = static_cast<SoundID>(50025), kThrowSound = static_cast<SoundID>(50026),
                             kPainSound = static_cast<SoundID>(50039);
    static constexpr float skillMotionTime = 1.5f, upStartMotionRate = 0.2f, throwStartMotionRate = 0.5f,
                           throwEndMotionRate = 0.7f;

    enum class AttackState : int32_t { None = 0, controlWait = 1, throwWait = 2, hitWait = 3, hitEffect = 4 };

    // The share a gauge of `chargeMax` loses to `param` (in 1/100000 of the maximum, whole
    // percents only), never more than the `charge` it holds.
    static int32_t GaugeDownAmount(int32_t charge, int32_t chargeMax, int32_t param);

    // Tuning of the asset: the ball's path over the throw's time rate.
    Engine::AnimationCurve ballEffectMoveRateX = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve ballEffectMoveRateY = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    Engine::AnimationCurve ballEffectMoveRateZ = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float ballEffectMaxHeight = 4.0f;

    AttackState attackState = AttackState::None;
    float nowSkillTime = 0.0f;
    Network::Ports::IEffectItem* skillControlEffect = nullptr;
    Network::Ports::IEffectItem* skillBallEffect = nullptr;
    Network::Ports::IEffectItem* skillBallHitEffect = nullptr;
    int32_t specialMoveGaugeDownParam = 0;
    // The gauge lowered by its throws, in all.
    int32_t gaugeRemoved = 0;

    // The skill's actuator, on every client, with the skill's Param1.
    using KindClips::Attack;
    void Attack(int32_t param);
    void SpecialMoveGaugeDown();
    void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) override;

    std::string DigestState() const override;

protected:
    void OnDestroy() override;
    void Release() override;
    std::string ClipModel() const override { return kModel; }
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void InitTurnAttack() override;

private:
    Engine::Vector3 TargetPosition() const;
    void ReleaseEffects();
};

}  // namespace Ovani::Battle
