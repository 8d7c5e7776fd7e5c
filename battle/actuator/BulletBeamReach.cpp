#include "battle/actuator/BulletBeamReach.h"

#include "battle/field/ObjectBaseController.h"

namespace Ovani::BeamReach {

LaserRules::Strike Measure(const ObjectBaseController& from, const Engine::Vector3& boxHalfSize, float reach) {
    const Engine::Vector3 origin = from.position();
    return LaserRules::ChooseStrike(from.GetBoxCastHitEnemyList(origin, boxHalfSize, reach),
                                    from.GetRaycastHitWallList(origin, reach));
}

}  // namespace Ovani::BeamReach
