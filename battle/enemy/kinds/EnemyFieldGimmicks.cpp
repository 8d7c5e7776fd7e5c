/*
 * Ties clip hashes to enemy states for two animated gimmicks and applies obstacle damage for a
 * third. The constructors hash the clip names once into clips_, and each state's Init method runs
 * a base Init first and then starts the matching clip. The spike wall is built without a model or
 * clips and does its work in HitAffect, where the ball loses life locally and the turn player
 * alone reports the hit.
 */
#include "battle/enemy/kinds/EnemyFieldGimmicks.h"

#include <cmath>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/field/BallBaseController.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {

// A model without clips of its own for moving and attacking leaves those two hashes at 0.
GimmickClips ClipsOf(const char* model, bool ownMoveAndAttack) {
    GimmickClips c;
    c.appear = Body::MotionHash(model, "appear");
    c.wait = Body::MotionHash(model, "wait");
    c.damage = Body::MotionHash(model, "damage");
    c.dead = Body::MotionHash(model, "dead");
    if (ownMoveAndAttack) {
        c.move = Body::MotionHash(model, "move");
        c.attack = Body::MotionHash(model, "attack");
    }
    return c;
}

}  // namespace

// --- the animated gimmicks

void EnemyGimmickAnimated::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, clips_.appear);
}

void EnemyGimmickAnimated::InitMove() {
    // Goes straight to the character base, past any InitMove of EnemyBaseController; InitWait does
    // the same.
    CharacterBaseController::InitMove();
    Body::Play(*this, clips_.move);
}

void EnemyGimmickAnimated::InitWait() {
    CharacterBaseController::InitWait();
    Body::Play(*this, clips_.wait, blendTime);
}

void EnemyGimmickAnimated::InitDamage() {
    EnemyBaseController::InitDamage();
    Body::Play(*this, clips_.damage, blendTime);
}

void EnemyGimmickAnimated::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, clips_.dead, blendTime);
}

void EnemyGimmickAnimated::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    // Other turn attacks keep whatever the base call above started.
    if (IsDeckHPAttack()) Body::Play(*this, clips_.attack);
}

Engine::SceneObject* EnemyFanController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyFan", kModel,
                                         {Body::kAppear, Body::kMove, Body::kWait, Body::kDamage, Body::kDead, Body::kAttack});
    Body::AddKind<EnemyFanController>(o);
    return o;
}

EnemyFanController::EnemyFanController() : EnemyGimmickAnimated(ClipsOf(kModel, true)) {}

Engine::SceneObject* EnemyScorpionController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o =
        Body::Build(scene, "EnemyScorpion", kModel, {Body::kAppear, Body::kWait, Body::kDamage, Body::kDead});
    Body::AddKind<EnemyScorpionController>(o);
    return o;
}

EnemyScorpionController::EnemyScorpionController() : EnemyGimmickAnimated(ClipsOf(kModel, false)) {}

void EnemyScorpionController::InitDead() {
    // The base runs first, so that any motion it sets up for the death is cleared by the lines
    // below.
    EnemyGimmickAnimated::InitDead();
    // It dies where it stands: the killing blow does not throw it.
    isGravity = false;
    speed = Engine::Vector3();
}

// --- the spike wall

Engine::SceneObject* EnemySpikeWallController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySpikeWall", "", {});
    Body::AddKind<EnemySpikeWallController>(o);
    return o;
}

// A flat part plus a share of the ball's maximum life, the share cut toward zero. With damageNum
// 100, damageRate 0.25 and a maximum of 1001, 250.25 becomes 250 and the ball loses 350.
int32_t EnemySpikeWallController::DamageTo(int32_t ballMaxLife) const {
    return damageNum + static_cast<int32_t>(std::trunc(damageRate * static_cast<float>(ballMaxLife)));
}

void EnemySpikeWallController::HitAffect(Network::Ports::IBall& ball) {
    EnemyBaseController::HitAffect(ball);
    auto* base = dynamic_cast<BallBaseController*>(&ball);
    if (!base) return;
    // Resistance spares the ball's life only: the hit is still reported below, with the resist
    // flag in it.
    const bool resist = base->IsResistObstacle({ShotBreakDamageWall});
    if (!resist) base->DecBallLife(DamageTo(base->maxlife), true);
    // The turn player tells the room; a receiver without a placement of this guid plays the
    // hit sound only.
    if (!sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsMyTurn()) return;
    room.ObstacleTrigger(*base, this, kObstacleDamageWall, resist, position(), -1, std::nullopt,
                         ChannelMessageReceiverGroup::AllUsers);
}

}  // namespace Ovani::Battle
