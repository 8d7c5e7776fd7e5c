#pragma once
// The effects of the union vorch's stage, its cut-in and its attack ball, as the effect manager
// knows them. An effect with attribute layers has one layer per colour at its id plus the
// attribute (Red 2 .. Purple 6).
#include "assets/objectpool/PoolTables.h"

namespace Ovani::Battle::TeamSkillEffects {

// The member balls 0..4, their power-ups 0..3 and the eye-catch flash of the stage.
inline constexpr int32_t kBallFirst = 9101;
inline constexpr int32_t kPowerupFirst = 9106;
inline constexpr EffectID EyeCatch = EffectID(9110);
// The attack ball and its launch flash, each a base with five attribute layers.
inline constexpr EffectID AttackBall = EffectID(9120);
inline constexpr EffectID AttackBallImpact = EffectID(9130);

inline constexpr EffectID Ball(int index) { return EffectID(kBallFirst + index); }
inline constexpr EffectID Powerup(int index) { return EffectID(kPowerupFirst + index); }

}  // namespace Ovani::Battle::TeamSkillEffects
