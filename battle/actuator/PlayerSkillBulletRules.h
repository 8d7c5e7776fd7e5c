#pragma once
// The arithmetic of the player skills' bullets: how strong a card makes them, and how many of
// them stand where and face which way. Kept apart from the actuators so each rule reads (and is
// tested) on its own.
#include <cstdint>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"

namespace Ovani::PlayerSkillBulletRules {

// A card's attack scaled by the effect's power in thousandths, truncated. The product is taken in
// 64 bits and the result saturated: a strong card with a strong skill must not wrap round to a
// weak or negative bullet.
int32_t CardAttackPower(int32_t cardAttack, uint32_t power);

// The yaws (degrees) of the penetrator's ring: `count` bullets (16 when below 1) spaced by
// 360 / count in whole degrees, so a count that does not divide 360 leaves a gap before the first.
std::vector<float> PenetratorYaws(int32_t count);

// The yaws of the spread: `count` bullets (16 for 0, none when negative) spaced evenly and turned
// by half a step, so four fly at 45, 135, 225 and 315 degrees.
std::vector<float> SpreadYaws(int32_t count);

// Where the twin lasers stand: `param1` / 2 lasers (none below 1), a step of `param2` / 2000
// units apart along z, taking turns either side of `position`. The layout is lopsided on purpose
// (two lasers at z + h and z - 2h; an odd count keeps one on the centre line): the field's art is
// drawn for it. In blocks kept for reuse: a battle's lasers ask at every twin-laser card.
Engine::RecycledFrames::Vector<Engine::Vector3> TwinPositions(const Engine::Vector3& position, int32_t param1, int32_t param2);

// What the satellite follows, from its effect's first parameter in thousandths.
enum class SatelliteMode : int32_t { None = 0, OwnGuid = 1, CurrentBall = 2, EveryBall = 3 };
SatelliteMode SatelliteModeOf(int32_t param1);

}  // namespace Ovani::PlayerSkillBulletRules
