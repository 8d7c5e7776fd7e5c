#include "battle/actuator/BulletLockOn.h"

#include "battle/actuator/BulletBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::BulletLockOn {

using Battle::EnemyBaseController;

namespace {
// What the target choices read of each enemy, in registration order.
std::vector<Battle::TargetView> ViewsOf(const std::vector<EnemyBaseController*>& enemies) {
    std::vector<Battle::TargetView> views;
    views.reserve(enemies.size());
    for (const EnemyBaseController* enemy : enemies) {
        Battle::TargetView v;
        v.position = enemy->position();
        v.isDead = enemy->IsLifeZero() || enemy->IsDisAppeared();
        v.isHideLifeGauge = enemy->IsHideLifeGauge();
        v.isHit = enemy->isHit;
        v.isAppearState = enemy->IsState(ObjectState::Appear);
        v.targetLevel = enemy->TargetLevel;
        v.life = enemy->life;
        v.maxlife = enemy->maxlife;
        views.push_back(v);
    }
    return views;
}
}  // namespace

std::vector<EnemyBaseController*> LockonTarget(const BulletBaseController& bullet, int32_t targetMax, bool isNewbornTarget) {
    std::vector<EnemyBaseController*> out;
    Battle::EnemyManager* manager = bullet.sceneObject() ? Battle::EnemyManager::Of(bullet.sceneObject()->world()) : nullptr;
    if (!manager) return out;
    const std::vector<EnemyBaseController*> enemies = manager->Lists();
    const std::vector<Battle::TargetView> views = ViewsOf(enemies);
    Battle::LockonSettings settings;
    settings.EnebleTargetLevel = bullet.EnebleTargetLevel;
    settings.priority = static_cast<Battle::TargetPriority>(bullet.TargetPriority);
    settings.range = static_cast<Battle::TargetRange>(bullet.TargetRange);
    settings.TargetLevelLow = bullet.TargetLevelLow;
    settings.TargetLevelHigh = bullet.TargetLevelHigh;
    settings.bulletPosition = bullet.position();
    Battle::LockonScratch scratch;
    std::vector<size_t> taken;
    Battle::LockonTarget(views, settings, targetMax, isNewbornTarget, Battle::TargetWalls::OfScene(), scratch, taken);
    for (size_t i : taken) {
        if (static_cast<int32_t>(out.size()) >= targetMax) break;
        out.push_back(enemies[i]);
    }
    return out;
}

Engine::Vector3 AimPoint(const BulletBaseController& bullet) {
    std::vector<EnemyBaseController*> targets = LockonTarget(bullet, 1, false);
    if (targets.empty()) targets = LockonTarget(bullet, 1, true);
    if (!targets.empty()) return targets.front()->position();
    const Battle::TargetWalls walls = Battle::TargetWalls::OfScene();
    return walls.bumperWall ? *walls.bumperWall : Engine::Vector3(0, 0, 15);
}

EnemyBaseController* NearestAliveEnemy(const BulletBaseController& bullet) {
    Battle::EnemyManager* manager = bullet.sceneObject() ? Battle::EnemyManager::Of(bullet.sceneObject()->world()) : nullptr;
    if (!manager) return nullptr;
    const std::vector<EnemyBaseController*> enemies = manager->Lists();
    const auto found = Battle::SearchNearAliveEnemy(ViewsOf(enemies), bullet.position(), Battle::TargetWalls::OfScene());
    return found ? enemies[*found] : nullptr;
}

}  // namespace Ovani::BulletLockOn
