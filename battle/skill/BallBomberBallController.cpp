/*
 * Answers contact with an enemy by attacking: HitEnemy filters what was touched and calls Attack,
 * and InitAttack fires one bullet at the ball's position and goes straight back to moving.
 */
#include "battle/skill/BallBomberBallController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

void BallBomberBallController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    SpecialBallController::HitEnemy(enemy, collision);
    const auto* e = dynamic_cast<const Battle::EnemyBaseController*>(enemy);
    // The cast gives null for an object that is no enemy, so that contact ends with the base
    // handling.
    if (!e || e->isHitBallOnly || e->IsBumper()) return;
    Attack();
}

void BallBomberBallController::InitAttack() {
    SpecialBallController::InitAttack();
    if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
        bullets->CreateBullet(PlayerSkillID(PlayerSkillIDs::BomberBall), 0, position(), Engine::Vector3(), &BulletParameter);
    }
    Move();
}

void BallBomberBallController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

}  // namespace Ovani
