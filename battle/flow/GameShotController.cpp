/*
 * Turns touches into an aim and hands it on through events. Once SetEnable has subscribed, touches
 * reach StateChangePull while isActive is set, and it measures a drag from its starting point with
 * CalcAngle and CalcLength. Simulated takes an aim back in, judges it against the limit and leaves
 * the verdict in hasGuidePath_, which a release needs before it goes out as a shot. SpecialShot
 * picks the ball skill and the mode, and the mode decides which angle limit applies.
 */
#include "battle/flow/GameShotController.h"

#include <algorithm>
#include <cmath>

#include "battle/field/ObjectBaseController.h"  // before the registries, whose index templates need it whole
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/World.h"
#include "framework/input/TouchManager.h"

namespace Ovani {

using Framework::Touch::TouchGesture;

void GameShotController::SetupTouchArea(int screenWidth, int screenHeight) {
    if (touchAreaSet_) return;
    touchAreaSet_ = true;
    // The share outside the range is split evenly between both sides: a width of 1000 at 0.8
    // leaves a margin of 100, so drags may begin between 100 and 900.
    const int marginX = (screenWidth - static_cast<int>(rangeWidth * static_cast<float>(screenWidth))) / 2;
    const int marginY = (screenHeight - static_cast<int>(rangeHeight * static_cast<float>(screenHeight))) / 2;
    limitLeft_ = static_cast<float>(marginX);
    limitRight_ = static_cast<float>(screenWidth - marginX);
    limitBottom_ = static_cast<float>(marginY);
    limitTop_ = static_cast<float>(screenHeight - marginY);
}

void GameShotController::OnTouchEvent(Framework::Touch::TouchParameter& touch) {
    // Being subscribed is not enough: the serve state enables the controller at its start but sets
    // isActive only once the floor hint unlocks the aim.
    if (!isActive || touch.IsOnUI) return;
    StateChangePull(touch);
}

void GameShotController::Update(float deltaTime) {
    if (isBeginDrag_) dragTime_ += deltaTime;
}

void GameShotController::StateChangePull(const Framework::Touch::TouchParameter& touch) {
    const Engine::Vector2 p = touch.Position;
    switch (touch.Gesture) {
        case TouchGesture::Began:
            // The borders themselves do not count as inside. Until SetupTouchArea has run all four
            // limits are 0, so no drag can begin.
            if (!(limitLeft_ < p.x && p.x < limitRight_ && limitBottom_ < p.y && p.y < limitTop_)) return;
            beginDragPosition_ = p;
            isBeginDrag_ = true;
            dragTime_ = 0.0f;
            OnBeginDragEvent.Invoke();
            break;
        case TouchGesture::Drag:
            // A touch that began outside the area never set the flag, so the rest of its gesture
            // is ignored here and in the cases below.
            if (!isBeginDrag_) return;
            dragPosition_ = p;
            if (!OnDragEvent.empty()) {
                const float angle = CalcAngle(p);
                // CalcLength runs before the listeners do, so one that calls Simulated from here
                // already gets this move's pull rate.
                OnDragEvent.Invoke(angle, CalcLength(dragPosition_));
            }
            isDrag_ = true;
            break;
        case TouchGesture::Stationary:
            if (!isBeginDrag_) return;
            dragPosition_ = p;
            {
                const float angle = CalcAngle(p);
                // Unlike the drag case this measures the pull even when nobody listens, and it
                // leaves isDrag_ alone.
                OnStationaryEvent.Invoke(angle, CalcLength(dragPosition_));
            }
            break;
        case TouchGesture::Tap:
        case TouchGesture::Flick: {
            if (!isBeginDrag_) return;
            endDragPosition_ = p;
            const float angle = CalcAngle(p);
            if (IsCancelShot(angle)) {
                OnPlaySound.Invoke(kServeCancelSound);
                Cancel();
                return;
            }
            // The pull of the last drag, not of the release.
            pullLength_ = CalcLength(dragPosition_);
            // The angle alone is not enough: the last Simulated must have accepted its aim, with
            // no StopSimulated since. This cancel plays no sound.
            if (!hasGuidePath_) {
                Cancel();
                return;
            }
            // While the performance shows, listeners get false for the special flag and
            // OnSpecialShotPhase stays silent, though specialShot itself keeps its value.
            if (isDispSpecialShotPerformance && isDispSpecialShotPerformance()) {
                OnEndDragEvent.Invoke(angle, pullLength_, false);
            } else {
                OnEndDragEvent.Invoke(angle, pullLength_, specialShot);
                if (specialShot) OnSpecialShotPhase.Invoke();
            }
            SetNextFOV(defaultFOV);
            // Cleared after the events, so their listeners still see the drag as in progress.
            InitFlag();
            break;
        }
        default:
            break;
    }
}

void GameShotController::Cancel() {
    OnCancelDragEvent.Invoke();
    // Rate 0 is the default field of view, which undoes any zoom of the drag.
    CalcCameraFOV(0.0f);
    InitFlag();
}

// Degrees from a pull straight toward smaller y, which gives 0. A pull toward larger x gives -90.
// One toward smaller x comes out of atan2 as -180, becomes -270 after the shift and is wrapped to
// 90, so left and right mirror each other around 0.
float GameShotController::CalcAngle(const Engine::Vector2& position) const {
    float dx = position.x - beginDragPosition_.x, dy = position.y - beginDragPosition_.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 1e-5f) {
        dx /= len;
        dy /= len;
    } else {
        dx = dy = 0.0f;  // an unmoved drag: the angle of a zero vector
    }
    float angle = std::atan2(-dy, dx) * 57.29578f - 90.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

// Not a plain getter: it stores the capped pull and its rate, and may move the camera. With a
// maximum of 300, a drag of 150 gives a rate of 0.5 and one of 400 gives 300 and a rate of 1. A
// maximum of 0 gives rate 0 instead of a division by zero.
float GameShotController::CalcLength(const Engine::Vector2& position) {
    const float dx = position.x - beginDragPosition_.x, dy = position.y - beginDragPosition_.y;
    pullLength_ = std::min(std::sqrt(dx * dx + dy * dy), maxPullLength);
    // The zoom goes straight to zoomOutFOV, however short the pull is.
    if (isZoomCamera) CalcCameraFOV(1.0f);
    pullLengthRate_ = maxPullLength > 0.0f ? pullLength_ / maxPullLength : 0.0f;
    return pullLength_;
}

void GameShotController::CalcCameraFOV(float rate) { SetNextFOV(defaultFOV + (zoomOutFOV - defaultFOV) * rate); }

void GameShotController::SetNextFOV(float fov) {
    nextFOV_ = fov;
    // A controller driven on its own has no camera to turn.
    const Engine::World* world = Engine::World::CurrentOrNull();
    if (auto* cameras = world ? world->Find<BattlePorts::ITurnCameras>() : nullptr) cameras->SetNextFieldOfView(fov);
}

void GameShotController::Simulated(float angle, BallSkillShotType mode) {
    // The mode must be set before the angle is judged, because IsCancelShot picks its limit by it:
    // with the default limits 70 degrees passes in normal mode but not in artillery mode.
    simulatedMode_ = mode;
    simulatedBeginAngle = angle;
    hasGuidePath_ = !IsCancelShot(angle);
    // Copied on each call, so the path works with the limits that the release is judged by.
    guide.settings.limitAngleNormal = limitAngleNormal;
    guide.settings.limitAngleArtillery = limitAngleArtillery;
    Battle::ShotGuidePath::Aim aim;
    aim.angle = angle;
    aim.mode = mode;
    aim.pullLengthRate = pullLengthRate_;
    aim.isSpecialShot = specialShot;
    // The path needs the battle's field; a controller driven on its own only judges the aim.
    if (!Engine::World::CurrentOrNull()) return;
    if (const BallBaseController* ball = BallManager::Instance() ? BallManager::Instance()->CurrentBallController() : nullptr) {
        aim.body = ball->rigidbody();
        aim.ballPosition = ball->position();
    }
    if (const auto* registry = ObjectManager::Instance()) aim.gravity = registry->gravity;
    if (const auto* director = GameManager::Instance()) aim.isMyTurn = director->IsMyTurn();
    guide.Simulated(aim);
}

void GameShotController::SetEnable() {
    auto* touch = Framework::Touch::TouchManager::Instance();
    // A second call must not subscribe twice. Without a touch manager the controller stays
    // disabled, and a later call can still succeed.
    if (enabled_ || !touch) return;
    // Kept as a member because SetDisable must hand the same delegate back to unsubscribe. It
    // captures this, which is why the destructor calls SetDisable.
    touchHandler_ = Engine::Delegate<void(Framework::Touch::TouchParameter&)>(
        [this](Framework::Touch::TouchParameter& t) { OnTouchEvent(t); });
    touch->OnTouchEvent += touchHandler_;
    enabled_ = true;
}

void GameShotController::SetDisable() {
    if (!enabled_) return;
    enabled_ = false;
    if (auto* touch = Framework::Touch::TouchManager::Instance()) touch->OnTouchEvent -= touchHandler_;
}

void GameShotController::SpecialShot(uint32_t tableID, int32_t card, bool fromUIButton, bool isGo, bool /*isTimeup*/) {
    ballSkillTableID = tableID;
    cardIndex = card;
    const bool running = isSpecialMoveRunning && isSpecialMoveRunning();
    specialMoveSkills_.clear();
    // For the normal ball's table id the list stays empty, and ChooseSpecialShot gets it that way.
    if (tableID != static_cast<uint32_t>(Battle::kNormalBallSkillTableId) && specialMoveBallSkills) {
        specialMoveBallSkills(tableID, specialMoveSkills_);
    }
    SetupSpecialShot(Battle::ChooseSpecialShot(static_cast<int32_t>(tableID), specialMoveSkills_, running));
    if (fromUIButton && isGo) IsFirstSpecialShot = true;
    // Called last, so the callback finds the new ball skill, flag and mode already in place.
    if (onSpecialShot) onSpecialShot(isGo, fromUIButton);
}

void GameShotController::SetupSpecialShot(const Battle::SpecialShotChoice& choice) {
    ballSkillID = choice.ballSkillID;
    specialShot = choice.isSpecialShot;
    // This also switches the angle limit at once, so a drag held through the choice is judged by
    // the new mode at release.
    simulatedMode_ = choice.mode;
}

}  // namespace Ovani
