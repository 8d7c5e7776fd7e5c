#pragma once
// The repeated-hit ball: its first accepted hit pins the enemy, which then takes a replicated
// multi-hit of the ball's four damage records while the ball's fist shows on it. The enemy runs
// the multi-hit itself and, when it is over, changes this ball back to a normal ball.
#include <optional>
#include <vector>

#include "battle/ports/RepeatedlyHitPorts.h"
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BulletRepeatedlyHitControllaer;

class BallRepeatedlyHitController final : public SpecialBallController, public BattlePorts::IRepeatedlyHitBall {
public:
    static constexpr SoundID kHitSE = static_cast<SoundID>(30009);  // se_sp_fistball_hit

    float hitResourceSize = 1.0f;
    float hitDelayDuration = 1.0f;
    float disappearDuration = 1.0f;
    bool isFirstHit = false;

    // This ball's live fists, in the bullet list's order.
    std::vector<BulletRepeatedlyHitControllaer*> RepeatedlyHitBulletList() const;
    // The four records as the hit sends them: each damage through the enemy's damage change, the
    // hit's critical flag, the ball's attribute, bullet counting unless the enemy is invincible.
    std::vector<std::optional<EnemyDamageParameter>> StrikeRecords(const ObjectBaseController& enemy, bool isCritical) const;

    bool MakeSpecialDamage(const SpecialDamageParam& param, DamageEffectType& damageEffectType) override;
    void StartScreenGuard() override;
    void ExitScreenGuard() override;
    void ReturnNormalBall() override;
    void Release() override;
    void Initialize() override;

    // --- IRepeatedlyHitBall
    float HitDelayDuration() const override { return hitDelayDuration; }
    float DisappearDuration() const override { return disappearDuration; }
    void OnRepeatedlyHitBlow(bool isFirst) override;
    void OnRepeatedlyHitLanding() override;
    void OnRepeatedlyHitEnd() override { ReturnNormalBall(); }

private:
    void DisappearFists();
};

}  // namespace Ovani
