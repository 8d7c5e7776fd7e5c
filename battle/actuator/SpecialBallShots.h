#pragma once
// What the bullets a special ball leaves on its way share: the numbers of the special move that
// made them (the record names it), read the same way by each kind, and the timed steps they keep
// on themselves so that a release stops them.
#include <cstdint>

#include "battle/field/TimeUtility.h"

namespace Ovani {

class BulletBaseController;
class ObjectBaseController;

namespace SpecialBallShots {

// The contact group of these bullets (beside ContactGroupID's): they never meet each other, for
// nothing happens when they touch, and a field full of overlapping floors would otherwise spend
// its physics steps on their pairs.
inline constexpr uint32_t kContactGroup = 2;

// The move's Param1..Param7 (0 without a move or out of range).
int32_t Param(const BulletBaseController& bullet, int n);
int32_t Power(const BulletBaseController& bullet);
// SizeX as a scale (thousandths).
float Size(const BulletBaseController& bullet);
// The move's critical rate as a share (thousandths of the record).
float CriticalRate(const BulletBaseController& bullet);
uint32_t ResourceID(const BulletBaseController& bullet);
// truncate(value × thousandths / 1000), in 64 bits so that a large attack does not wrap.
int32_t Scaled(int32_t value, int32_t thousandths);
// The step the object keeps and stops at its release.
std::function<void(const TimeUtility::Routine&)> Keep(ObjectBaseController& object);

}  // namespace SpecialBallShots

}  // namespace Ovani
