/*
 * Turns the enemies on the field into plain views, lets the target choices work on those, and maps
 * the chosen places back to enemies. LockonTarget applies the bullet's own targeting settings;
 * PickTargets adds a second try, an optional shuffle and a count for volleys; AimPoint reduces
 * that to one position. The buffers are shared by the calls on a thread, so none of these
 * functions may be entered from inside another's use of them.
 */
#include "battle/actuator/BulletLockOn.h"

#include "battle/actuator/BulletBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace Ovani::BulletLockOn {

using Battle::EnemyBaseController;

namespace {
// What the target choices read of each enemy, in registration order, into `views`.
void ViewsOf(const std::vector<EnemyBaseController*>& enemies, std::vector<Battle::TargetView>& views) {
    // Each view must keep the same place as its enemy, because the choices answer with places
    // only.
    views.clear();
    for (const EnemyBaseController* enemy : enemies) {
        Battle::TargetView v;
        v.position = enemy->position();
        // An enemy that has already left counts as dead too, whatever life it still shows.
        v.isDead = enemy->IsLifeZero() || enemy->IsDisAppeared();
        v.isHideLifeGauge = enemy->IsHideLifeGauge();
        v.isHit = enemy->isHit;
        v.isAppearState = enemy->IsState(ObjectState::Appear);
        v.targetLevel = enemy->TargetLevel;
        v.life = enemy->life;
        v.maxlife = enemy->maxlife;
        views.push_back(v);
    }
}

// What a lock-on reads and works in, kept on the thread: bullets lock on as they appear and
// while they fly, and no lock-on runs inside another.
struct LockonRoom {
    // Raw pointers, refilled at the start of each lock-on and not to be relied on after it.
    std::vector<EnemyBaseController*> enemies;
    std::vector<Battle::TargetView> views;
    Battle::TargetWalls walls;
    Battle::LockonScratch scratch;
    std::vector<size_t> taken;
};
LockonRoom& Room() {
    thread_local LockonRoom room;
    return room;
}
}  // namespace

Enemies LockonTarget(const BulletBaseController& bullet, int32_t targetMax, bool isNewbornTarget) {
    Enemies out;
    LockonTarget(bullet, targetMax, isNewbornTarget, out);
    return out;
}

void LockonTarget(const BulletBaseController& bullet, int32_t targetMax, bool isNewbornTarget, Enemies& out) {
    // Cleared before the early return, so without a manager the caller gets an empty list and not
    // its previous targets.
    out.clear();
    Battle::EnemyManager* manager = bullet.sceneObject() ? Battle::EnemyManager::Of(bullet.sceneObject()->world()) : nullptr;
    if (!manager) return;
    LockonRoom& room = Room();
    const std::vector<EnemyBaseController*>& enemies = room.enemies;
    manager->Lists(room.enemies);
    ViewsOf(enemies, room.views);
    Battle::LockonSettings settings;
    settings.EnebleTargetLevel = bullet.EnebleTargetLevel;
    // The casts carry over only the number, so the bullet's values must stay in step with the
    // Battle enums.
    settings.priority = static_cast<Battle::TargetPriority>(bullet.TargetPriority);
    settings.range = static_cast<Battle::TargetRange>(bullet.TargetRange);
    settings.TargetLevelLow = bullet.TargetLevelLow;
    settings.TargetLevelHigh = bullet.TargetLevelHigh;
    settings.bulletPosition = bullet.position();
    Battle::TargetWalls::OfScene(room.walls);
    Battle::LockonTarget(room.views, settings, targetMax, isNewbornTarget, room.walls, room.scratch, room.taken);
    for (size_t i : room.taken) {
        // Caps the result here as well; a targetMax of 0 or less yields no enemy.
        if (static_cast<int32_t>(out.size()) >= targetMax) break;
        out.push_back(enemies[i]);
    }
}

TargetPick PickTargets(const BulletBaseController& bullet, int32_t maxCount, Engine::Random* shuffle) {
    TargetPick pick;
    PickTargets(bullet, maxCount, shuffle, pick);
    return pick;
}

void PickTargets(const BulletBaseController& bullet, int32_t maxCount, Engine::Random* shuffle, TargetPick& pick) {
    const int32_t wanted = std::max<int32_t>(1, maxCount);
    LockonTarget(bullet, wanted, false, pick.enemies);
    // Newborn enemies are admitted only when the first pass finds nobody, so one regular target is
    // enough to keep them all out.
    if (pick.enemies.empty()) LockonTarget(bullet, wanted, true, pick.enemies);
    // With fewer than two enemies there is nothing to reorder, and the generator is left
    // untouched.
    if (shuffle && pick.enemies.size() > 1) {
        // Equal keys keep the lock-on's order: sorted on the key, then on the place, as a stable
        // sort would, without the buffer a stable sort takes from the heap each time.
        struct Keyed {
            uint32_t key;
            size_t place;
            EnemyBaseController* enemy;
        };
        thread_local std::vector<Keyed> keyed;
        keyed.clear();
        // The size is read before the element is added, so it equals the enemy's place: 0, 1, 2
        // and on.
        for (EnemyBaseController* enemy : pick.enemies) keyed.push_back({shuffle->NextUInt(), keyed.size(), enemy});
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.place < b.place; });
        for (size_t i = 0; i < keyed.size(); ++i) pick.enemies[i] = keyed[i].enemy;
    }
    // Never below 1, so callers must check the list before indexing it by this count. A maximum of
    // 5 with 3 enemies gives 3; with none it gives 1 beside an empty list.
    pick.count = std::max<int32_t>(1, std::min<int32_t>(maxCount, static_cast<int32_t>(pick.enemies.size())));
}

Engine::Vector3 AimPoint(const BulletBaseController& bullet) {
    // Kept on the thread: a lock-on laser aims every frame, and no aim runs inside another.
    thread_local TargetPick pick;
    // Asks for one target without a shuffle, so aiming takes no random draws and keeps the
    // lock-on's first choice.
    PickTargets(bullet, 1, nullptr, pick);
    if (!pick.enemies.empty()) return pick.enemies.front()->position();
    thread_local Battle::TargetWalls walls;
    Battle::TargetWalls::OfScene(walls);
    // With no enemy the aim falls back to the bumper wall, and to a fixed point straight ahead if
    // the scene gives none.
    return walls.bumperWall ? *walls.bumperWall : Engine::Vector3(0, 0, 15);
}

// Passes on only the bullet's position and the walls: its priority, range and level settings play
// no part here. Null when there is no manager or no enemy qualifies.
EnemyBaseController* NearestAliveEnemy(const BulletBaseController& bullet) {
    Battle::EnemyManager* manager = bullet.sceneObject() ? Battle::EnemyManager::Of(bullet.sceneObject()->world()) : nullptr;
    if (!manager) return nullptr;
    LockonRoom& room = Room();
    manager->Lists(room.enemies);
    ViewsOf(room.enemies, room.views);
    Battle::TargetWalls::OfScene(room.walls);
    const auto found = Battle::SearchNearAliveEnemy(room.views, bullet.position(), room.walls);
    return found ? room.enemies[*found] : nullptr;
}

}  // namespace Ovani::BulletLockOn
