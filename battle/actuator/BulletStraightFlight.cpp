/*
 * Stateless tests on a bullet's position or contact that help decide whether its straight flight
 * goes on.
 */
#include "battle/actuator/BulletStraightFlight.h"

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/field/FieldIds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "net/ports/EnemyPorts.h"

namespace Ovani::StraightFlight {

using Engine::Vector3;

bool IsLandingBullet(const Vector3& at, const Vector3& landing, float initialDistance) {
    // A wave that started 10 away passes at 4.9 but not at exactly 5.
    return Vector3::Distance(at, landing) < initialDistance * 0.5f;
}

bool StopsBullet(BulletBaseController& bullet, ObjectBaseController& enemy) {
    auto* port = dynamic_cast<Network::Ports::IEnemy*>(&enemy);
    if (!port) return false;
    Vector3 side = bullet.position() - enemy.position();
    // Height is dropped before normalizing, so a height difference does not shorten the ground
    // direction.
    side.y = 0.0f;
    side = side.normalized();
    return port->IsDefenceable(side, false) || bullet.IsSkillImmuneTransfix(&enemy);
}

bool IsFieldWall(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.collider();
    if (!other) return false;
    const auto tag = ParseColliderTag(collision.tag());
    if (!tag || (*tag != ColliderTagID::Wall && *tag != ColliderTagID::LaserWall && *tag != ColliderTagID::BumperWall)) {
        return false;
    }
    // The tag alone does not tell a field wall from a bullet's visual, so the collider's parents
    // are searched too.
    return other->GetComponentInParent<BulletResourceBaseController>(true) == nullptr;
}

}  // namespace Ovani::StraightFlight
