#pragma once
// The two special balls whose first accepted hit is a strike weighed by the players' shared deck
// HP: the adrenaline-rush ball hits the harder the less deck HP is left, the life-consumption
// ball the more is left (and its explosion then drains a share of it). The strike replaces the
// hit's damage, holds the screen guard with every ball paused and ball life stopped, and leaves
// the kind's explosion bullet at the hit point, which changes the ball back when it leaves.
#include <cstdint>

#include "battle/actuator/SkillIds.h"
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallDeckHpStrikeController : public SpecialBallController {
public:
    // While the strike holds the screen guard; further hits then do normal damage.
    bool isFirstHit = false;

    bool MakeSpecialDamage(const SpecialDamageParam& param, DamageEffectType& damageEffectType) override;
    void StartScreenGuard() override;
    void ExitScreenGuard() override;
    void ReturnNormalBall() override;
    void Release() override;
    void Initialize() override;
    // The strike's rate at deck HP `deckHp` of `deckHpMax` with the move's Param4.
    virtual float StrikeRate(int32_t deckHp, int32_t deckHpMax) const = 0;

protected:
    virtual PlayerSkillID StrikeBullet() const = 0;
    virtual SoundID StrikeSE() const = 0;

private:
    void HoldPlay(bool hold);
};

class BallAdrenalineRushBallController final : public BallDeckHpStrikeController {
public:
    // max(1 - deckHp / deckHpMax, floor / 1000); the floor alone without a maximum.
    static float Rate(int32_t deckHp, int32_t deckHpMax, int32_t floorThousandths);
    float StrikeRate(int32_t deckHp, int32_t deckHpMax) const override { return Rate(deckHp, deckHpMax, Param(4)); }

protected:
    PlayerSkillID StrikeBullet() const override { return PlayerSkillID(PlayerSkillIDs::AdrenalineRushBall); }
    SoundID StrikeSE() const override { return static_cast<SoundID>(30010); }  // se_sp_powerball_hit
};

class BallLifeConsumptionBallController final : public BallDeckHpStrikeController {
public:
    // share / 1000 x deckHp / deckHpMax; 0 without a maximum.
    static float Rate(int32_t deckHp, int32_t deckHpMax, int32_t shareThousandths);
    float StrikeRate(int32_t deckHp, int32_t deckHpMax) const override { return Rate(deckHp, deckHpMax, Param(4)); }

protected:
    PlayerSkillID StrikeBullet() const override { return PlayerSkillID(PlayerSkillIDs::LifeConsumptionBall); }
    SoundID StrikeSE() const override { return static_cast<SoundID>(30011); }  // se_sp_lifeball_hit
};

}  // namespace Ovani
