#pragma once
// The balls of the ball skills: the object kind of each special ball, the ball skill table's
// rows (which balls each skill makes, by ball index, and the player skills whose bullets they
// create), and the kinds of this folder, one line each in the form of the field's ObjectKind.
#include <vector>

#include "battle/field/FieldIds.h"
#include "battle/field/ObjectKinds.h"

namespace Ovani {

namespace BallObjectIDs {
inline constexpr ObjectID Ball_AliceBall = ObjectID(6);
inline constexpr ObjectID Ball_Multi_Parent = ObjectID(71);
inline constexpr ObjectID Ball_Multi_Child = ObjectID(72);
inline constexpr ObjectID Ball_PlasmaBall = ObjectID(126);
inline constexpr ObjectID Ball_BomberBall = ObjectID(144);
inline constexpr ObjectID Ball_RepeatedlyHit = ObjectID(159);
inline constexpr ObjectID Ball_Option = ObjectID(170);
inline constexpr ObjectID Ball_LifeConsumptionBall = ObjectID(177);
inline constexpr ObjectID Ball_AdrenalineRushBall = ObjectID(178);
inline constexpr ObjectID Ball_PoisonFloor = ObjectID(189);
inline constexpr ObjectID Ball_PoisonRupture = ObjectID(191);
inline constexpr ObjectID Ball_SuperBall = ObjectID(198);
inline constexpr ObjectID Ball_SwingPower = ObjectID(208);
inline constexpr ObjectID Ball_TimeIncrease = ObjectID(224);
inline constexpr ObjectID Ball_ExpandingBall = ObjectID(242);
inline constexpr ObjectID Ball_WallHitSpreadBullet = ObjectID(246);
}  // namespace BallObjectIDs

// One row of the ball skill table: the skill and its balls by ball index (0 is the ball the
// special shot makes; further indices are balls the skill makes itself).
struct BallSkillRow {
    BallSkillIDs id;
    std::vector<ObjectID> balls;
};

namespace BallKinds {

// The table's rows, in id order, 1 to 20.
const std::vector<BallSkillRow>& Rows();
// The ball kinds built in this folder.
const std::vector<ObjectKind>& Kinds();

}  // namespace BallKinds

}  // namespace Ovani
