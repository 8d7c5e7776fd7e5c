/*
 * Runs the stage on optional timers that Step advances each frame; an empty timer means its phase
 * is not running. StartEvent places the stage in front of the trigger camera and starts the rise,
 * during which StepRise moves and turns it, drives the outer wall and starts the inner wall's
 * timer part way through. PlayBall with isMove starts a flight of the ball root with its own
 * finish flag, which StepBallUp carries on whether or not a rise is running. The ball effects are
 * handed their position by SetBallRoot, which is therefore called again after each step of the
 * rise.
 */
#include "battle/skill/TeamSkillController.h"

#include "battle/field/BattleSound.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/curves/EasingLerps.h"

namespace Ovani::Battle {

namespace {
constexpr SoundID kWhooshLoop = SoundID(90011);
constexpr SoundID kBallFlyPopup = SoundID(90012);
constexpr SoundID kBallFlash = SoundID(90013);
constexpr float kStageDistance = 5.0f;
constexpr float kRiseHeight = 10.0f;
}  // namespace

// Fills only references that are still empty, so it can be called repeatedly and a reference set
// beforehand stays.
void TeamSkillController::SetUp() {
    Engine::SceneObject* o = sceneObject();
    if (!teamSkillBallController) teamSkillBallController = o->GetComponentInChildren<TeamSkillBallController>(true);
    if (!cameraController) cameraController = o->GetComponentInChildren<TeamSkillCameraController>(true);
    if (!backgroundController) backgroundController = o->GetComponentInChildren<TeamSkillBackgroundController>(true);
}

void TeamSkillController::Awake() { SetUp(); }

void TeamSkillController::Start() { SetBallRoot(ballStartPosition); }

void TeamSkillController::SetBallRoot(const Engine::Vector3& localPosition) {
    if (ballRootTransform) ballRootTransform->set_localPosition(localPosition);
    if (teamSkillBallController) {
        // The effects take a world position, so the root's local position has to be set first.
        // Without a root they stand at the stage itself.
        teamSkillBallController->SetPosition(ballRootTransform ? ballRootTransform->position() : transform()->position());
    }
}

void TeamSkillController::SetPosition(const Engine::Camera* camera) {
    if (!camera) return;
    const Engine::Transform* view = camera->transform();
    // A camera at (0, 2, 0) looking along +z with +y up gives a start of (0, 2, 5) and an end of
    // (0, 12, 5).
    startPosition = view->position() + view->forward() * kStageDistance;
    transform()->set_position(startPosition);
    endPosition = startPosition + view->up() * kRiseHeight;
    startRotation_ = view->rotation();
    transform()->set_rotation(startRotation_);
    endRotation_ = Engine::Quaternion::identity();
}

void TeamSkillController::StartEvent(const Engine::Camera* startCamera) {
    SetUp();
    isFinishBallUpEvent_ = false;
    // The stage is placed first because SetBallRoot reads world positions.
    SetPosition(startCamera);
    SetBallRoot(ballStartPosition);
    eventTimer_.emplace(eventTime, false, 0.0f);
    insideTimer_.reset();
    insideStarted_ = false;
    if (backgroundController) backgroundController->Initialize();
    // Zero means no loop is held, so a second start does not lay another loop over the first. The
    // loop outlasts the rise and is stopped in OnDisable.
    if (whooshLoop_ == 0) whooshLoop_ = PlaySELoop(kWhooshLoop);
    isFinishEvent_ = false;
    isStartEvent_ = true;
}

void TeamSkillController::SetColor(AttributeID attribute) {
    SetUp();
    if (!teamSkillBallController) return;
    teamSkillBallController->SetBallMaterialColorAll(attribute);
    teamSkillBallController->SetPoweupMaterialColorAll(attribute);
}

void TeamSkillController::PlayBall(int index, bool isMove) {
    SetUp();
    if (isMove) {
        if (cameraController) cameraController->NextAngle = kBallUpAngle;
        // Flight and eye-catch delay start together, so the flash at 0.32 s comes before the ball
        // arrives at 0.7 s.
        ballUpTimer_.emplace(kBallUpTime, false, 0.0f);
        eyeCatchTimer_.emplace(kEyeCatchTime, false, 0.0f);
        isFinishBallUpEvent_ = false;
        PlaySE(kBallFlyPopup, 1.0f);
    }
    if (teamSkillBallController) teamSkillBallController->PlayBall(index);
}

void TeamSkillController::StopBall(int index) {
    if (teamSkillBallController) teamSkillBallController->StopBall(index);
}
void TeamSkillController::PlayPowerup(int index) {
    if (teamSkillBallController) teamSkillBallController->PlayPowerup(index);
}
void TeamSkillController::StopPowerup(int index) {
    if (teamSkillBallController) teamSkillBallController->StopPowerup(index);
}
void TeamSkillController::HideBalls() {
    if (teamSkillBallController) teamSkillBallController->HideBalls();
}

// These two jump without a flight; while a flight is running, its next step overrides the
// position.
void TeamSkillController::SetStartPosition() { SetBallRoot(ballStartPosition); }
void TeamSkillController::SetBasePosition() { SetBallRoot(ballBasePosition); }
void TeamSkillController::SetCameraNextAngle(float angle) {
    if (cameraController) cameraController->NextAngle = angle;
}
// Leaves the timers alone, so a running rise overwrites this pose on its next step.
void TeamSkillController::Initialize() {
    transform()->set_position(startPosition);
    transform()->set_rotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

void TeamSkillController::StepRise(float deltaTime) {
    if (!isStartEvent_) return;
    if (eventTimer_) {
        float rate = eventTimer_->Update(deltaTime);
        // With an eventTime of 2 and a rate of 0.4, the inner wall starts after 0.8 s and takes
        // 1.2 s, so both end at about the same time. insideStarted_ keeps it from starting again
        // once its timer has been cleared.
        if (rate >= insideMaterialDelayTimeRate && !insideStarted_) {
            insideStarted_ = true;
            insideTimer_.emplace(eventTime - insideMaterialDelayTimeRate * eventTime, false, 0.0f);
        }
        if (eventTimer_->IsFinished()) {
            eventTimer_.reset();
            // The last step uses exactly 1, so the stage lands on its end pose however long the
            // frame was.
            rate = 1.0f;
        }
        transform()->set_position(Engine::Vector3::Slerp(startPosition, endPosition, rate));
        transform()->set_rotation(Engine::Quaternion::Slerp(startRotation_, endRotation_, rate));
        if (backgroundController) backgroundController->UpdateOutSideMaterial(rate);
        // The root's local position is unchanged; the call hands the effects its new world
        // position.
        SetBallRoot(ballRootTransform ? ballRootTransform->localPosition() : ballStartPosition);
    }
    if (insideTimer_) {
        float rate = insideTimer_->Update(deltaTime);
        if (insideTimer_->IsFinished()) {
            insideTimer_.reset();
            rate = 1.0f;
        }
        if (backgroundController) backgroundController->UpdateInSideMaterial(rate);
    }
    // Both timers have to be done, since the inner wall may still be running when the rise ends.
    if (!eventTimer_ && !insideTimer_) {
        isStartEvent_ = false;
        isFinishEvent_ = true;
    }
}

void TeamSkillController::StepBallUp(float deltaTime) {
    if (ballUpTimer_) {
        float t = ballUpTimer_->Update(deltaTime);
        if (ballUpTimer_->IsFinished()) {
            ballUpTimer_.reset();
            isFinishBallUpEvent_ = true;
            PlaySE(kBallFlash, 1.0f);
            t = 1.0f;
        }
        // Quadratic ease in and out: a quarter of the time covers 0.125 of the way, half the time
        // 0.5. With start and base both left at (0, 1, 0) the root does not move.
        const float eased = Ovani::EasingLerps::EasingLerp(Ovani::EasingLerps::EasingLerpsType::Quad, Ovani::EasingLerps::EasingInOutType::EaseInOut, t, 0.0f, 1.0f, 1.0f);
        SetBallRoot(Engine::Vector3::Lerp(ballStartPosition, ballBasePosition, eased));
    }
    if (eyeCatchTimer_) {
        // Only the end of this timer counts; clearing it makes the flash play once per flight.
        eyeCatchTimer_->Update(deltaTime);
        if (eyeCatchTimer_->IsFinished()) {
            eyeCatchTimer_.reset();
            if (teamSkillBallController) teamSkillBallController->PlayEyeCatch();
        }
    }
}

void TeamSkillController::Step(float deltaTime) {
    // The rise goes first so that the flight places the effects from this frame's stage pose.
    StepRise(deltaTime);
    StepBallUp(deltaTime);
}

void TeamSkillController::Update() { Step(Engine::Time::deltaTime()); }

void TeamSkillController::OnDisable() {
    StopSELoop(whooshLoop_);
    whooshLoop_ = 0;
}

}  // namespace Ovani::Battle
