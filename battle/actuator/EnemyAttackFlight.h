#pragma once
// The flight the enemies' attack bullets share: from where the charge ends to the player on a
// short arc (a quadratic curve through the midpoint raised 0.3), its progress growing faster each
// frame; and the camera shake of its hit, longer and harder for a bigger turn skill.
#include <cstdint>
#include <optional>

#include "battle/ports/TurnPresentationPorts.h"
#include "engine/math/Vector.h"

namespace Engine {
class World;
}

namespace Ovani {
class BulletBaseController;
}

namespace Ovani::Battle {

struct EnemyAttackFlight {
    Engine::Vector3 startPos, targetPlayerPos;
    float moveRate = 0.0f, moveSpeed = 0.0f;

    // Progress of one frame of `deltaTime` seconds; the position on the arc.
    Engine::Vector3 Step(float deltaTime);
    bool Arrived() const { return moveRate >= 1.0f; }
    Engine::Vector3 PositionAt(float t) const;
    void Reset() { *this = EnemyAttackFlight(); }
};

// The bullet's own shake settings, scaled by the turn skill's size (1 or more): the duration by
// the size, the velocity by (size - 1) / 10 + 1; no vertical axis, no attenuation.
struct EnemyAttackShake {
    float cameraShakeDuration = 0.3f, cameraShakeVelocity = 0.2f, cameraShakeInterval = 0.02f;
    bool isHitShake = true;
    BattlePorts::CameraShake For(int32_t size) const;
};

// The deck-HP attack's timings: the charge shows for one time, the shot comes after another;
// the strong attack (the turn skill's second parameter 1 or more) has its own pair.
struct EnemyAttackTimings {
    float chargeDispTime = 1.2f, shotStartTime = 1.0f;
    static EnemyAttackTimings Of(bool isStrong, float attackChargeDispTime, float attackShotStartTime,
                                 float strongAttackChargeDispTime, float strongAttackShotStartTime) {
        return isStrong ? EnemyAttackTimings{strongAttackChargeDispTime, strongAttackShotStartTime}
                        : EnemyAttackTimings{attackChargeDispTime, attackShotStartTime};
    }
};

// Where an enemy's attack ends: the player who has the turn, at the height of 1.5 (the field's
// middle without one).
Engine::Vector3 EnemyAttackTarget(Engine::World& world);
// The bullet's hit shake, when it shakes, scaled by its turn skill's size.
void ShakeForTurnSkill(BulletBaseController& bullet);
// A timer that runs down by `step`: true on the frame it ends (it is then dropped).
bool RunDown(std::optional<float>& timer, float step);

}  // namespace Ovani::Battle
