#pragma once
// The enemies a bullet locks on, by its target settings (level window, priority, range), read
// from the enemy manager's enemies in registration order, so every client picks the same ones;
// and the point a lock-on laser aims at.
#include <cstdint>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"

namespace Engine {
class Random;
}

namespace Ovani {

class BulletBaseController;
namespace Battle {
class EnemyBaseController;
}

namespace BulletLockOn {

// The enemies of a lock-on, in blocks kept for reuse: each battle's bodies pick into lists of their
// own, and the next battle's take the blocks the last one's gave back.
using Enemies = Engine::RecycledFrames::Vector<Battle::EnemyBaseController*>;

// At most `targetMax` enemies, best first; with `isNewbornTarget` enemies still appearing count
// instead of hittable ones.
Enemies LockonTarget(const BulletBaseController& bullet, int32_t targetMax, bool isNewbornTarget);
// Into `out` (cleared first).
void LockonTarget(const BulletBaseController& bullet, int32_t targetMax, bool isNewbornTarget, Enemies& out);

// The enemies a bullet striking several at once goes for, and how many strikes it makes.
struct TargetPick {
    // Up to max(1, `maxCount`) of the enemies it locks on; appearing ones when none stands.
    Enemies enemies;
    // min(`maxCount`, enemies), at least 1: with no enemy the one strike falls on the field.
    int32_t count = 1;
};
// With `shuffle`, the enemies come in an order drawn from it (each gets a key, sorted by key).
TargetPick PickTargets(const BulletBaseController& bullet, int32_t maxCount, Engine::Random* shuffle);
// Into `out`, over the room its list has.
void PickTargets(const BulletBaseController& bullet, int32_t maxCount, Engine::Random* shuffle, TargetPick& out);

// The first enemy the bullet locks on (an appearing one when none stands), else the bumper wall,
// else (0, 0, 15).
Engine::Vector3 AimPoint(const BulletBaseController& bullet);

// The nearest live enemy showing its life gauge within the field's range, or null.
Battle::EnemyBaseController* NearestAliveEnemy(const BulletBaseController& bullet);

}  // namespace BulletLockOn

}  // namespace Ovani
