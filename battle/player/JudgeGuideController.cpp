/*
 * Judges which timing zone a ball's circle touches and drives the guide's look from the same
 * zones. Awake takes the normal plane and turns the base size and rates into ranges; the tests add
 * these to the guide's current position, so the zones move with it. Update samples the controlled
 * balls, and UpdateGuide measures them and hands the result to the just frame. The Switch methods
 * set isNormalMode, which selects the Just or Early zone for the distance tests, while
 * CheckCollision tries the same four zones in either look.
 */
#include "battle/player/JudgeGuideController.h"

#include <cmath>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/ports/JudgeGuideDebugPorts.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

namespace {
// The nearest point of an axis-aligned rectangle to the circle's centre, relative to the
// rectangle's centre, and the centre's offset.
void Nearest(const Engine::Vector3& squarePosition, float w, float h, const Engine::Vector3& circlePosition, float& dx,
             float& dz, float& cx, float& cz) {
    // The offset is clamped to half the size on each axis; inside the rectangle it stays as it is,
    // so the distance becomes 0. For a 3 by 3 rectangle and a centre 2.5 away in x and 1 in z, the
    // nearest point is (1.5, 1), a distance of 1. Height is ignored.
    dx = circlePosition.x - squarePosition.x;
    dz = circlePosition.z - squarePosition.z;
    cx = dx <= -w / 2.0f ? -w / 2.0f : (dx >= w / 2.0f ? w / 2.0f : dx);
    cz = dz <= -h / 2.0f ? -h / 2.0f : (dz >= h / 2.0f ? h / 2.0f : dz);
}
}  // namespace

bool JudgeGuideController::IsCheckCollisionSquareCircle(const Engine::Vector3& squarePosition, float squareWidth,
                                                        float squareHeight, const Engine::Vector3& circlePosition,
                                                        float circleR) {
    float dx, dz, cx, cz;
    Nearest(squarePosition, squareWidth, squareHeight, circlePosition, dx, dz, cx, cz);
    return (cx - dx) * (cx - dx) + (cz - dz) * (cz - dz) <= circleR * circleR;  // a tangent circle touches
}

float JudgeGuideController::CheckCollisionSquareCircleDistance(const Engine::Vector3& squarePosition, float squareWidth,
                                                               float squareHeight, const Engine::Vector3& circlePosition,
                                                               float /*circleR*/) {
    float dx, dz, cx, cz;
    Nearest(squarePosition, squareWidth, squareHeight, circlePosition, dx, dz, cx, cz);
    return std::sqrt((cx - dx) * (cx - dx) + (cz - dz) * (cz - dz));
}

Engine::Vector3 JudgeGuideController::Centre(const JudgeRange& range) const {
    // The offset is added along the world axes, so turning or scaling the guide doesn't turn or
    // stretch the zones.
    return transform()->position() + range.PositionOffset;
}

void JudgeGuideController::Blink(const Engine::Ref<Engine::Component>& display) {
    // A zone with no display casts to null and is judged all the same. The flag is raised only
    // when it is down, so a blink under way isn't set again.
    auto* d = dynamic_cast<Ports::IJudgeGuideDebugDisplay*>(display.get());
    if (d && !d->IsUpdateBlinkColor()) d->set_IsUpdateBlinkColor(true);
}

JudgeID JudgeGuideController::CheckCollision(const Engine::Vector3& position, float radius) {
    // The order resolves the zones' overlaps: the first touched zone decides.
    struct Test {
        const JudgeRange& range;
        const Engine::Ref<Engine::Component>& display;
        JudgeID result;
    };
    // With the default sizes and offsets the zones share one centre: near late is 3 by 1.8 and
    // Just 3 by 3. A small circle at the centre touches both and returns LateBackNear; at 1.2 in z
    // with radius 0.1 it misses near late and returns Just.
    const Test tests[] = {
        {lateNearRange_, lateNearJudgeGuideDebugController, JudgeID::LateBackNear},
        {justRange_, justJudgeGuideDebugController, JudgeID::Just},
        {earlyRange_, earlyJudgeGuideDebugController, JudgeID::Early},
        {lateFarRange_, lateFarJudgeGuideDebugController, JudgeID::LateBackFar},
    };
    for (const Test& t : tests) {
        if (IsCheckCollisionSquareCircle(Centre(t.range), t.range.Size.x, t.range.Size.z, position, radius)) {
            Blink(t.display);
            return t.result;
        }
    }
    return JudgeID::None;
}

float JudgeGuideController::GetJustDistance(const Engine::Vector3& position) const {
    const JudgeRange& r = isNormalMode ? justRange_ : earlyRange_;
    return CheckCollisionSquareCircleDistance(Centre(r), r.Size.x, r.Size.z, position, 0.0f);
}

float JudgeGuideController::GetJustJudgeDistance(const Engine::Vector3& position) const {
    // By default Just is 3 by 3 and its enlarged range 6 by 6. A centre 4 away in x is then 2.5
    // from Just but 1 from the enlarged range. In the support look both distances are taken from
    // Early and are equal.
    const JudgeRange& r = isNormalMode ? justJudgeRange_ : earlyRange_;
    return CheckCollisionSquareCircleDistance(Centre(r), r.Size.x, r.Size.z, position, 0.0f);
}

float JudgeGuideController::GetEarlyDistance(const Engine::Vector3& position) const {
    return CheckCollisionSquareCircleDistance(Centre(earlyRange_), earlyRange_.Size.x, earlyRange_.Size.z, position, 0.0f);
}

bool JudgeGuideController::IsCheckCollisionOutSideRange(const Engine::Vector3& position, float radius) const {
    if (!isNormalMode) return IsCheckCollisionOutSideRangeEarly(position, radius);
    // Tests the plain Just zone, not the enlarged one that GetJustJudgeDistance uses.
    return IsCheckCollisionSquareCircle(Centre(justRange_), justRange_.Size.x, justRange_.Size.z, position, radius);
}

bool JudgeGuideController::IsCheckCollisionOutSideRangeEarly(const Engine::Vector3& position, float radius) const {
    return IsCheckCollisionSquareCircle(Centre(earlyRange_), earlyRange_.Size.x, earlyRange_.Size.z, position, radius);
}

void JudgeGuideController::UpdatePosition(const Engine::Vector3& position) {
    // Moves the zones as well as the picture, since Centre() reads this same transform on each
    // test.
    transform()->set_position(position + offsetPosition);
}

void JudgeGuideController::Show() {
    // Switches the whole root, apart from isDisp, which UpdateGuide applies to the guide mesh
    // alone.
    if (rootTransform) rootTransform->sceneObject()->SetActive(true);
}

void JudgeGuideController::Hide() {
    if (rootTransform) rootTransform->sceneObject()->SetActive(false);
}

void JudgeGuideController::TakePlane(Engine::SceneObject* plane) {
    // Dropped first, so that a missing plane leaves nothing of the previous one behind. The
    // material users test for null and then do nothing.
    renderMaterial_ = nullptr;
    guideRenderer_ = nullptr;
    guideMaterial_ = nullptr;
    if (!plane) return;
    // The first renderer of any kind gives the material for UpdateTransparency; the first mesh
    // renderer gives the one for the tutorial pulse. Inactive objects are searched too, so the
    // plane needn't be showing.
    if (auto* renderer = plane->GetComponentInChildren<Engine::Renderer>(true)) renderMaterial_ = renderer->material();
    if (auto* mesh = plane->GetComponentInChildren<Engine::MeshRenderer>(true)) {
        guideRenderer_ = mesh;
        guideMaterial_ = mesh->material();
    }
}

void JudgeGuideController::SwitchNormalGuide() {
    if (planeNormal) planeNormal->SetActive(true);
    if (planeSupport) planeSupport->SetActive(false);
    // The cached materials must follow the visible plane, or later transparency changes would go
    // to the hidden one.
    TakePlane(planeNormal.get());
    if (judgeGuideJustFrameController) judgeGuideJustFrameController->SwitchNormalGuide();
    isNormalMode = true;
}

void JudgeGuideController::SwitchSupportGuide() {
    if (planeNormal) planeNormal->SetActive(false);
    if (planeSupport) planeSupport->SetActive(true);
    TakePlane(planeSupport.get());
    if (judgeGuideJustFrameController) judgeGuideJustFrameController->SwitchSupportGuide();
    isNormalMode = false;
}

void JudgeGuideController::UpdateTransparency(float alpha) {
    if (renderMaterial_) renderMaterial_->SetFloat("_Transparency", alpha);
}

// Writes the local position of the transform that UpdatePosition sets in world space, so the later
// of the two calls decides where the guide stands.
void JudgeGuideController::OffsetPosition(float z) { transform()->set_localPosition(Engine::Vector3(0.0f, 0.0f, z)); }

void JudgeGuideController::OffsetScale(const Engine::Vector3& scale) {
    // Changes the look only: the judged zones keep the sizes BuildRanges gave them.
    if (rootTransform) rootTransform->set_localScale(scale);
}

void JudgeGuideController::BuildRanges() {
    if (rootTransform) rootTransform->set_localScale(judgeSize);
    // The ranges are copies worked out from the size and rates, so a later change to those fields
    // has no effect on judging until this runs again.
    justRange_ = JudgeRange(judgeSize, justPositionOffsetRate, justSizeRate);
    earlyRange_ = JudgeRange(judgeSize, earlyPositionOffsetRate, earlySizeRate);
    lateNearRange_ = JudgeRange(judgeSize, lateNearPositionOffsetRate, lateNearSizeRate);
    lateFarRange_ = JudgeRange(judgeSize, lateFarPositionOffsetRate, lateFarSizeRate);
    // Only the size is multiplied, not the offset, so the enlarged range keeps the Just zone's
    // centre.
    justJudgeRange_ = JudgeRange(judgeSize, justPositionOffsetRate, justSizeRate * justGuideJudgeScale);
    auto place = [](const Engine::Ref<Engine::Component>& display, const JudgeRange& range) {
        if (!display) return;
        Engine::Transform* t = display->transform();
        t->set_localScale(Engine::Vector3(range.Size.x, 1.0f, range.Size.z));
        t->set_localPosition(Engine::Vector3(range.PositionOffset.x, t->position().y, range.PositionOffset.z));
    };
    place(justJudgeGuideDebugController, justRange_);
    place(earlyJudgeGuideDebugController, earlyRange_);
    place(lateNearJudgeGuideDebugController, lateNearRange_);
    place(lateFarJudgeGuideDebugController, lateFarRange_);
}

void JudgeGuideController::Awake() {
    // Comes first because it fills guideMaterial_, which is darkened below.
    SwitchNormalGuide();
    BuildRanges();
    // The guide mesh is hidden by the first UpdateGuide unless set_IsDisp(true) comes before it.
    isDisp = false;
    if (guideMaterial_) guideMaterial_->SetFloat("_SubTexTransparency", 0.0f);
    if (judgeGuideJustFrameController) {
        judgeGuideJustFrameController->Setup(justGuideMaxScale, justGuideDistance, justGuideScale);
    }
}

void JudgeGuideController::Start() {
    // Played here rather than in Awake, where the frame gets its Setup values first.
    if (judgeGuideJustFrameController) judgeGuideJustFrameController->Play();
}

void JudgeGuideController::UpdateTutorialPulse() {
    if (!tutorialTransparencyTimer_) tutorialTransparencyTimer_.emplace(2.0f, false, 0.0f);
    const float t = tutorialTransparencyTimer_->Update(Engine::Time::deltaTime());
    // Ending the pulse lowers the flag and drops the timer, so raising the flag again starts a new
    // pulse. The value t is already taken, and the last step is still written to the material
    // below.
    if (tutorialTransparencyTimer_->IsFinish()) {
        isUpdateTutorialTransparency = false;
        tutorialTransparencyTimer_.reset();
    }
    // Brightens and fades three times over the pulse and ends dark.
    tutorialTransparency_ = std::fabs(std::sin(t * 9.424778f));
    // The factor is three times pi: as t goes from 0 to 1 the sine's size peaks at 1/6, 1/2 and
    // 5/6 and returns to 0 at 1.
    if (guideMaterial_) guideMaterial_->SetFloat("_SubTexTransparency", tutorialTransparency_);
}

void JudgeGuideController::UpdateGuide(std::span<const BallSample> balls, bool isPlay) {
    // Starting values larger than real distances on the field. With no balls they remain, and the
    // just frame gets a null position and a zero forward.
    justDistance_ = 10000.0f;
    justJudgeDistance_ = 10000.0f;
    const BallSample* nearest = nullptr;
    for (const BallSample& ball : balls) {
        const float just = GetJustDistance(ball.position);
        if (just < justDistance_) {
            justDistance_ = just;
            nearest = &ball;
        }
        const float judge = GetJustJudgeDistance(ball.position);
        if (judge < justJudgeDistance_) {
            justJudgeDistance_ = judge;
            nearest = &ball;
        }
    }
    // Compared first, so SetActive is called only when the wanted state differs.
    if (guideRenderer_ && guideRenderer_->sceneObject()->activeSelf() != isDisp) guideRenderer_->sceneObject()->SetActive(isDisp);
    // Runs before the just frame is looked for, so the pulse works on a guide without one and also
    // while the battle isn't in play.
    if (isUpdateTutorialTransparency) UpdateTutorialPulse();
    if (!judgeGuideJustFrameController) return;
    if (isPlay) {
        judgeGuideJustFrameController->UpdateParameter(nearest ? &nearest->position : nullptr,
                                                       nearest ? nearest->forward : Engine::Vector3::zero(), justDistance_,
                                                       justJudgeDistance_);
    } else {
        judgeGuideJustFrameController->UpdateParameterNotPlay();
    }
}

}  // namespace Ovani::Battle

namespace Ovani::Battle {
void JudgeGuideController::Update() {
    BallManager* balls = BallManager::Instance();
    // Without a ball manager the whole guide update is skipped, the tutorial pulse and the isDisp
    // switch included.
    if (!balls) return;
    // Moved out while in use, so that a guide update reaching this again just allocates its own.
    Engine::RecycledFrames::Vector<BallSample> samples = std::move(samples_);
    // Clearing drops last frame's balls but keeps the storage for this frame's.
    samples.clear();
    for (BallBaseController* ball : balls->ControlBallsNow()) {
        if (!ball || !ball->sceneObject()) continue;
        samples.push_back({ball->position(), ball->forward(), ball->GetRadius()});
    }
    auto* director = sceneObject()->world().Find<Network::Ports::IBattleDirector>();
    // A world without a director counts as not in play.
    UpdateGuide(samples, director && director->isPlay());
    // Given back only after UpdateGuide returns, because the span it reads points into this
    // storage.
    samples_ = std::move(samples);
}
}  // namespace Ovani::Battle
