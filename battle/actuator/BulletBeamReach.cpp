#include "battle/actuator/BulletBeamReach.h"

#include <vector>

#include "battle/field/ObjectBaseController.h"

namespace Ovani::BeamReach {

LaserRules::Strike Measure(const ObjectBaseController& from, const Engine::Vector3& boxHalfSize, float reach) {
    // Blades and breaths measure every frame: the hits go in room kept on this thread, which
    // nothing the casts call measures into again.
    thread_local std::vector<Engine::RaycastHit> enemyHits;
    thread_local std::vector<Engine::RaycastHit> wallHits;
    const Engine::Vector3 origin = from.position();
    from.GetBoxCastHitEnemyList(origin, boxHalfSize, reach, enemyHits);
    from.GetRaycastHitWallList(origin, reach, wallHits);
    return LaserRules::ChooseStrike(enemyHits, wallHits);
}

}  // namespace Ovani::BeamReach
