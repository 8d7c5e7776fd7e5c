/*
 * Gives an explosion its move's own resource id, critical rate and scale; each override runs the
 * base step first, so the move's values are applied after the base's own setup.
 */
#include "battle/actuator/BulletMoveExplosionController.h"

#include "battle/actuator/SpecialBallBulletParts.h"

namespace Ovani {

void BulletMoveExplosionController::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletMoveExplosionController::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    SpecialBallBulletParts::UseSpecialShotValues(*this, SpecialBallBulletParts::MoveCriticalRate(*this),
                                                 SpecialBallBulletParts::MoveScale(*this));
}

}  // namespace Ovani
