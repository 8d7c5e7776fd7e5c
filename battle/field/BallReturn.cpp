// The ball's side of the racket return: the new heading and speed, the short stop that follows,
// and the result sent to the other clients.
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/BallReturnRules.h"
#include "app/boot/ApplicationManager.h"
#include "battle/field/FieldIds.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"

namespace {
// The device's heavy pulse.
constexpr int32_t kVibrationSingleHeavy = 2;
}  // namespace

namespace Ovani {

bool BallBaseController::ReturnBall(float angle, int32_t chargeStage, bool isFlick) {
    // Not judged, or still in the stop of the last return.
    if (IsStopTimer() || judgeRate > 1.0f) return false;
    curveRate = 0.0f;
    transform()->set_eulerAngles(Engine::Vector3(0.0f, angle, 0.0f));
    ObjectBaseController::rotationSpeed = Engine::Vector3();
    if (controlInvalidTimer == 0.0f) {
        judge_ = BallReturn::ChargedJudge(judge_, chargeStage);
        CalcSpeedPower();
    }
    if (BallReturn::StartsRacketStop(judge_)) InitStopTimer();
    Engine::World& world = sceneObject()->world();
    // A Just return is felt by the hand that made it; the watchers see it from the ball's news.
    if (BallReturn::IsJustFamily(judge_)) {
        if (auto* cameras = world.Find<BattlePorts::ITurnCameras>()) cameras->ShakeGameCamera();
        auto* app = ApplicationManager::Instance();
        if (!app || app->GameSettings().IsVibration) {
            if (auto* haptics = world.Find<BattlePorts::ITurnHaptics>()) haptics->Vibrate(kVibrationSingleHeavy);
        }
        ReturnEffect(angle, isFlick);
    }
    const bool isDispJudge = BallReturn::IsDispJudge(judge_);
    if (judge_ == JudgeID::Just) CreateVorchFloor(world);
    controlInvalidTimer = controlInvalidTime;
    BallManager* balls = ballManager();
    hitStopTimer = balls ? balls->hitStopTime : 0.1f;
    SendBallInfo(false, 0.0f, isDispJudge, false);
    ResetJudge();
    return true;
}

void BallBaseController::ReturnEffect(float angle, bool isFlick) {
    if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
        effects->Create(isFlick ? EffectIDs::BallReturnFlick : EffectIDs::BallReturnTap, position(),
                        Engine::Vector3(0.0f, angle, 0.0f), Engine::Vector3::one(), "TransparentFX");
    }
}

void BallBaseController::InitStopTimer() {
    BallManager* balls = ballManager();
    BallReturnTuning tuning = balls ? balls->ReturnTuning() : BallReturnTuning{};
    tuning.stopTime = stopTime;
    const auto stop = BallReturn::Stop(tuning, judge_, judgeRate);
    stopTimer = TimeController(stop.duration, false, 0.0f);
    stopTimeRate = stop.stopTimeRate;
}

void BallBaseController::InitStopTimerContinuousAttack() {
    BallManager* balls = ballManager();
    const auto stop = BallReturn::ContinuousAttackStop(balls ? balls->ReturnTuning() : BallReturnTuning{});
    stopTimer = TimeController(stop.duration, false, 0.0f);
    stopTimeRate = stop.stopTimeRate;
}

}  // namespace Ovani
