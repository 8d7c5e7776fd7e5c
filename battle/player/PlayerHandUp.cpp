// The raised hand toward a slowed ball. A ball coming toward the character slows near the judge
// guide; the first slowed frame turns on the camera's blur and slows the enemies' animations,
// and the character raises its racket hand on the ball's side until the ball goes or is hit.
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/ports/SlowMotionPorts.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Battle::PlayerAnimID;

namespace {

constexpr float kSlowEnemyTimeScale = 0.6f;
constexpr float kHandUpBlend = 0.3f;

void SetEnemyTimeScale(const Engine::Component& c, float timeScale) {
    if (auto* enemies = c.sceneObject()->world().Find<Battle::Ports::IEnemyAnimationTimeScale>()) {
        enemies->SetAnimationTimeScaleAll(timeScale);
    }
}

}  // namespace

void PlayerBaseController::UpdateHandUp() {
    const auto* director = GameManager();
    if (!director || !director->isPlay()) return;
    Engine::SimpleAnimator* animator = Animator();
    if (animator && animator->IsBlend(0)) return;

    BallManager* balls = BallManager::Instance();
    blurBall = balls ? balls->GetPlayerHoldNearBall(position()) : nullptr;
    if (auto* camera = sceneObject()->world().Find<Battle::Ports::IGameCameraBlur>(); camera && balls) {
        if (balls->IsAnyTriggerSlow() && !camera->IsActiveBlur()) {
            SetEnemyTimeScale(*this, kSlowEnemyTimeScale);
            camera->BeginBlur();
        }
        if (!balls->IsAnySlow()) camera->EndBlur(false);
    }

    const BallBaseController* ball = blurBall.get();
    if (!ball) {
        StopHandUp(false);
        if (Layer0Plays(PlayerAnimID::atk_normal_hold_loop_l) || Layer0Plays(PlayerAnimID::atk_normal_hold_loop_r)) {
            PlayAnimationAnimID(0, PlayerAnimID::wait_loop, kHandUpBlend);
        }
        return;
    }
    const bool waiting = IsState(ObjectState::Wait);
    if (!waiting && !IsState(ObjectState::Move)) {
        StopHandUp(false);
        return;
    }
    const PlayerAnimID side =
        ball->position().x - position().x >= 0.0f ? PlayerAnimID::atk_normal_hold_loop_r : PlayerAnimID::atk_normal_hold_loop_l;
    if (side != handUpAnim) {
        handUpAnim = side;
        isHandUp = false;
    }
    if (isHandUp) return;
    // Standing, the whole body raises the hand; running, only the upper body over the run. A
    // hand still raised on the upper body from the run fades out first, or it would stay up
    // over the stand for good (nothing else lowers it once the flags are cleared).
    if (waiting && isAnimationUpperBody && animator) animator->Stop(1, kHandUpBlend);
    isHandUpUpperBody = !waiting;
    isAnimationUpperBody = !waiting;
    PlayAnimationAnimID(waiting ? 0 : 1, handUpAnim, kHandUpBlend);
    isHandUp = true;
}

void PlayerBaseController::StopHandUp(bool bForce) {
    Engine::SimpleAnimator* animator = Animator();
    if (bForce) {
        SetEnemyTimeScale(*this, 1.0f);
        if (animator) animator->Stop(1, 0.0f);
        return;
    }
    if (!isHandUp) return;
    SetEnemyTimeScale(*this, 1.0f);
    if (isHandUpUpperBody) {
        if (animator) animator->Stop(1, kHandUpBlend);
    } else if (isAnimationUpperBody) {
        isAnimationUpperBody = false;
        if (animator) animator->Stop(1, kHandUpBlend);
    }
    isHandUp = false;
    handUpAnim = PlayerAnimID::Invalid;
}

}  // namespace Ovani
