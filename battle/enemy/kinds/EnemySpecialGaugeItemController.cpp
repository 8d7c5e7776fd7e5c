/*
 * Drives a pick-up that grows in as it appears, spins while it waits or moves, and flies into the
 * ball when it dies. Most overrides run the base controller's step first and then add their own
 * scale, glow or rotation. The glow is one cached effect that several entry points ask for and
 * that both teardown paths destroy. Wait and move share one spin clock, while the death flight
 * starts from a position stored on entering the dead state and ends in Disappear.
 */
#include "battle/enemy/kinds/EnemySpecialGaugeItemController.h"

#include <algorithm>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {

constexpr SoundID kSeGaugeMiniGet = static_cast<SoundID>(80018);  // se_sp_gauge_mini_get
constexpr EffectID kGlowEffect = static_cast<EffectID>(151);       // EnemySpecialGaugeItem

}  // namespace

Engine::SceneObject* EnemySpecialGaugeItemController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = SimpleKindBody::Build(scene, "EnemySpecialGaugeItem", "", {});
    auto* kind = SimpleKindBody::AddKind<EnemySpecialGaugeItemController>(o);
    // UpdateModelRotation turns this object. With no mesh renderer it stays null, and the spin
    // clock runs without turning anything.
    kind->modelObject = kind->meshRenderer ? kind->meshRenderer->sceneObject() : nullptr;
    // The flight goes on slowly, then fast into the ball; it shrinks over its second half.
    kind->lerpCurve = Engine::AnimationCurve{{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 1.0f}};
    kind->lerpScaleCurve = Engine::AnimationCurve{{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    return o;
}

void EnemySpecialGaugeItemController::SetScale(float s) {
    if (transformCache()) transformCache()->set_localScale(Engine::Vector3(s, s, s));
}

// Can be called repeatedly, even each frame: a cached effect is only replayed if it has stopped,
// so there is never a second glow. When no effect manager is found nothing is cached, and the next
// call tries again.
void EnemySpecialGaugeItemController::CreateEffect() {
    if (waitEffect) {
        if (waitEffect->isStop()) waitEffect->Play();
        return;
    }
    auto* effects = sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
    if (!effects) return;
    waitEffect = effects->CreateWithParent(kGlowEffect, this, Engine::Vector3(0.0f, 0.5f, 0.0f), Engine::Vector3(),
                                           Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
    if (waitEffect) waitEffect->Play();
}

void EnemySpecialGaugeItemController::DestroyEffect() {
    if (!waitEffect) return;
    if (auto* effects = sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr) {
        effects->Destroy(waitEffect, true, false);
    }
    // Clearing the pointer turns a second teardown call into a no-op and lets a later CreateEffect
    // build a new glow.
    waitEffect = nullptr;
}

void EnemySpecialGaugeItemController::Initialize() {
    EnemyBaseController::Initialize();
    CreateEffect();
}

void EnemySpecialGaugeItemController::Release() {
    EnemyBaseController::Release();
    DestroyEffect();
}

void EnemySpecialGaugeItemController::OnDestroy() {
    EnemyBaseController::OnDestroy();
    DestroyEffect();
}

void EnemySpecialGaugeItemController::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd();
    CreateEffect();
}

void EnemySpecialGaugeItemController::InitAppear() {
    AppearTime = appearTime;
    EnemyBaseController::InitAppear();
    SetScale(0.0f);
}

void EnemySpecialGaugeItemController::UpdateAppear(float deltaTime) {
    EnemyBaseController::UpdateAppear(deltaTime);
    // The base update may already have left Appear; without this check a late progress value would
    // overwrite the full scale set by ExitAppear.
    if (IsState(ObjectState::Appear)) SetScale(appearTimer.Progress());
    CreateEffect();
}

void EnemySpecialGaugeItemController::ExitAppear() {
    EnemyBaseController::ExitAppear();
    SetScale(1.0f);
    CreateEffect();
}

void EnemySpecialGaugeItemController::StartSpin() {
    waitTimer.emplace();
    waitTimer->Reset(rotationTime);
    waitDelay = rotationIntervalTime;
}

void EnemySpecialGaugeItemController::InitWait() {
    EnemyBaseController::InitWait();
    // An existing clock is kept, so switching between waiting and moving does not restart the
    // pause or the turn.
    if (!waitTimer) StartSpin();
}

void EnemySpecialGaugeItemController::InitMove() {
    EnemyBaseController::InitMove();
    if (!waitTimer) StartSpin();
}

void EnemySpecialGaugeItemController::UpdateWait(float deltaTime) {
    EnemyBaseController::UpdateWait(deltaTime);
    UpdateModelRotation(deltaTime);
}

void EnemySpecialGaugeItemController::UpdateMove(float deltaTime) {
    EnemyBaseController::UpdateMove(deltaTime);
    UpdateModelRotation(deltaTime);
}

// Counts the pause down first, holding the angle at 0, then maps the timer's progress to one turn:
// a progress of 0.25 gives 90 degrees. The frame that finishes the turn starts the next pause,
// again at 0.
void EnemySpecialGaugeItemController::UpdateModelRotation(float deltaTime) {
    if (!waitTimer) return;
    float angle = 0.0f;
    if (waitDelay > 0.0f) {
        waitDelay -= deltaTime;
    } else {
        waitTimer->Update(deltaTime);
        if (waitTimer->finished) {
            StartSpin();
        } else {
            angle = 360.0f * waitTimer->Progress();
        }
    }
    if (modelObject) modelObject->transform()->set_localEulerAngles(Engine::Vector3(0.0f, angle, 0.0f));
}

void EnemySpecialGaugeItemController::Damage(int32_t /*damage*/, const Engine::Vector3& force, bool isChangeDamage,
                                             bool /*isChangeDead*/) {
    // Any hit takes all of it.
    EnemyBaseController::Damage(life, force, isChangeDamage, isChangeDamage);
}

void EnemySpecialGaugeItemController::InitDead() {
    EnemyBaseController::InitDead();
    DeadTime = deadTime;
    // The flight interpolates from this fixed point; starting from the current position each frame
    // would compound the steps.
    startDeadPosition = position();
    PlayOneShotPan(kSeGaugeMiniGet, 1.0f);
}

void EnemySpecialGaugeItemController::UpdateDead(float deltaTime) {
    EnemyBaseController::UpdateDead(deltaTime);
    if (!IsState(ObjectState::Dead)) return;
    // A zero or negative DeadTime gives 2, past the end of the flight, so the item disappears at
    // once instead of dividing by zero.
    const float t = DeadTime > 0.0f ? deadTimer / DeadTime : 2.0f;
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    if (t > 1.0f || !ball) {
        Disappear(false);
        return;
    }
    SetScale(lerpScaleCurve.Evaluate(t));
    // The ball's position is read anew each frame, so the flight follows a moving ball. With the
    // template's curves and a DeadTime of 1, at 0.5 seconds the item is a fifth of the way there
    // and still full size.
    set_position(Engine::Vector3::Lerp(startDeadPosition, ball->position(), lerpCurve.Evaluate(t)));
}

void EnemySpecialGaugeItemController::InitDisAppear() {
    EnemyBaseController::InitDisAppear();
    SetScale(0.0f);
}

}  // namespace Ovani::Battle
