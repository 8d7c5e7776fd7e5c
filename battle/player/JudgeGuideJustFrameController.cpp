/*
 * Moves, scales and fades the guide frames from the distances and ball heading passed in on each
 * update. Awake attaches the effect controllers and gathers the mesh renderers that ApplyAlpha
 * writes to, and Setup supplies the ranges that UpdateParameter turns into a scale.
 * UpdateParameter and UpdateParameterNotPlay both step currentAlpha_ toward nextAlpha_, and the
 * second also arms a timer that the first must run down before it follows the ball again.
 */
#include "battle/player/JudgeGuideJustFrameController.h"

#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

// At scale 1 the top piece sits at z 1 and the right one at x 1.275. At scale 2, c is 0.75 and t
// is 1, which moves them to 1.75 and 2.275. Corners are moved but not scaled, so they keep their
// size.
void JudgeGuideJustFrameSplit::UpdateScale(float s) {
    const float c = (1.5f * s - 1.5f) / 2.0f;
    const float top = c + 1.0f;
    const float bottom = -1.0f - c;
    const float t = s - 1.0f;
    auto place = [](Engine::Transform* piece, float x, float z) {
        if (piece) piece->set_localPosition(Engine::Vector3(x, 0.0f, z));
    };
    auto scale = [](Engine::Transform* piece, Engine::Vector3 v) {
        if (piece) piece->set_localScale(v);
    };
    scale(Top.get(), {s, 1, 1});
    place(Top.get(), 0, top);
    scale(Bottom.get(), {s, 1, 1});
    place(Bottom.get(), 0, bottom);
    scale(Left.get(), {1, 1, s});
    place(Left.get(), -1.275f - t, 0);
    scale(Right.get(), {1, 1, s});
    place(Right.get(), 1.275f + t, 0);
    place(TopLeft.get(), -1.25f - t, top);
    place(TopRight.get(), 1.25f + t, top);
    place(BottomLeft.get(), -1.25f - t, bottom);
    place(BottomRight.get(), 1.25f + t, bottom);
}

namespace {
EffectItemController* AddEffectItem(Engine::SceneObject* o) {
    return o ? o->AddComponent<EffectItemController>() : nullptr;
}
}  // namespace

void JudgeGuideJustFrameController::Awake() {
    scaleEffectItemController = AddEffectItem(scaleParticleSystems ? scaleParticleSystems->sceneObject() : nullptr);
    blinkEffectItemController = AddEffectItem(blinkParticleSystems ? blinkParticleSystems->sceneObject() : nullptr);
    scaleSplitEffectItemController = AddEffectItem(scaleSplitParticleObject.get());
    blinkSplitEffectItemController = AddEffectItem(blinkSplitParticleObject.get());
    scaleSplitMeshRenderers_.clear();
    if (scaleSplitMeshObject) scaleSplitMeshRenderers_ = scaleSplitMeshObject->GetComponentsInChildren<Engine::MeshRenderer>(true);
    // Has to come after the controllers and renderers are collected, since it pushes the starting
    // alpha into them.
    ApplyAlpha();
}

void JudgeGuideJustFrameController::Start() {
    if (scaleRoot) scaleRoot->sceneObject()->SetActive(false);
    if (scaleSplitParticleObject) scaleSplitParticleObject->SetActive(false);
}

// justDistance is a divisor in UpdateParameter, so it must not be zero.
void JudgeGuideJustFrameController::Setup(float maxScale, float justDistance, float justGuideScale) {
    maxScale_ = maxScale;
    justDistance_ = justDistance;
    justGuideScale_ = justGuideScale;
}

void JudgeGuideJustFrameController::Play() {
    for (EffectItemController* e : {scaleEffectItemController.get(), blinkEffectItemController.get(),
                                    scaleSplitEffectItemController.get(), blinkSplitEffectItemController.get()}) {
        if (e) e->Play();
    }
    SetBlinkActive(true);
}

void JudgeGuideJustFrameController::StopAll() {
    for (EffectItemController* e : {scaleEffectItemController.get(), blinkEffectItemController.get(),
                                    scaleSplitEffectItemController.get(), blinkSplitEffectItemController.get()}) {
        if (e) e->Stop(false);
    }
}

void JudgeGuideJustFrameController::SetBlinkActive(bool active) {
    if (blinkParticleSystems) blinkParticleSystems->sceneObject()->SetActive(active);
    if (blinkSplitParticleObject) blinkSplitParticleObject->SetActive(active);
}

void JudgeGuideJustFrameController::ApplyAlpha() {
    if (scaleEffectItemController) scaleEffectItemController->SetAlpha(currentAlpha_);
    if (scaleSplitEffectItemController) scaleSplitEffectItemController->SetAlpha(currentAlpha_);
    for (Engine::MeshRenderer* r : scaleSplitMeshRenderers_) r->material()->SetFloat("_Transparency", currentAlpha_);
}

// Fades at a constant rate: with alphaTimeScale 3 a full fade takes about a third of a second. The
// targets set in this class are 0 and 1, so the clamp also absorbs overshoot: 0.98 plus a step of
// 0.05 ends at exactly 1.
void JudgeGuideJustFrameController::UpdateCurrentAlpha() {
    alphaSpeed_ = currentAlpha_ != nextAlpha_ ? Engine::Time::deltaTime() * alphaTimeScale : 0.0f;
    currentAlpha_ += nextAlpha_ > currentAlpha_ ? alphaSpeed_ : -alphaSpeed_;
    currentAlpha_ = Engine::Mathf::Clamp01(currentAlpha_);
    ApplyAlpha();
}

void JudgeGuideJustFrameController::UpdateParameter(const Engine::Vector3* ballPosition, const Engine::Vector3& ballForward,
                                                    float distance, float judgeDistance) {
    if (!ballPosition) return;
    // The call on which the timer finishes still returns, so following resumes on the next one.
    // Until then alpha and scale hold their last values.
    if (waitTimer_) {
        waitTimer_->Update(Engine::Time::deltaTime());
        if (waitTimer_->IsFinish()) waitTimer_.reset();
        return;
    }
    if (isJustIn_ && distance != 0.0f) {
        SetBlinkActive(false);
        isJustIn_ = false;
    } else if (!isJustIn_ && judgeDistance == 0.0f) {
        SetBlinkActive(true);
        isJustIn_ = true;
        if (blinkSplitEffectItemController) blinkSplitEffectItemController->Play();
    }
    // At distance 0 the previous target is kept, so a fade under way runs on to its end.
    if (distance != 0.0f) {
        if (distance > justDistance_) {
            nextAlpha_ = 0.0f;
        } else {
            const Engine::Vector3 toBall = (*ballPosition - transform()->position()).normalized();
            // toBall points from the guide to the ball, so a negative dot product means the ball
            // is heading back toward the guide. A ball at +z moving along -z gives -1 and fades
            // the frame in.
            nextAlpha_ = Engine::Vector3::Dot(ballForward, toBall) < 0.0f ? 1.0f : 0.0f;
        }
    }
    UpdateCurrentAlpha();
    // With maxScale_ 2, justDistance_ 6 and justGuideScale_ 1, a distance of 3 gives 1.5, and
    // anything past 6 stays at 2. justGuideScale_ multiplies after the clamp, so the result can
    // lie outside 1 to maxScale_.
    const float s =
        Engine::Mathf::Clamp(distance / justDistance_ * (maxScale_ - 1.0f) + 1.0f, 1.0f, maxScale_) * justGuideScale_;
    if (scaleRoot) scaleRoot->set_localScale(Engine::Vector3(s, 1.0f, s));
    scaleJudgeGuideJustFrameSplit.UpdateScale(s);
    blinkJudgeGuideJustFrameSplit.UpdateScale(s);
    scaleJudgeGuideJustFrameMeshSplit.UpdateScale(s);
}

void JudgeGuideJustFrameController::UpdateParameterNotPlay() {
    if (blinkParticleSystems && blinkParticleSystems->sceneObject()->activeSelf()) {
        blinkParticleSystems->sceneObject()->SetActive(false);
    }
    if (blinkSplitParticleObject && blinkSplitParticleObject->activeSelf()) blinkSplitParticleObject->SetActive(false);
    // Repeated calls do not restart the timer, and only UpdateParameter advances it, so the pause
    // is counted from when play resumes.
    if (!waitTimer_) waitTimer_.emplace(0.2f, false, 0.0f);
    nextAlpha_ = 0.0f;
    UpdateCurrentAlpha();
}

void JudgeGuideJustFrameController::SwitchNormalGuide() {
    if (scaleSplitMeshObject) scaleSplitMeshObject->transform()->set_localScale(Engine::Vector3(1, 1, 1));
    if (blinkSplitParticleObject) blinkSplitParticleObject->transform()->set_localScale(Engine::Vector3(1, 1, 1));
}

// The 1.3 widening in x and z stays until SwitchNormalGuide sets it back to 1.
void JudgeGuideJustFrameController::SwitchSupportGuide() {
    if (scaleSplitMeshObject) scaleSplitMeshObject->transform()->set_localScale(Engine::Vector3(1.3f, 1, 1.3f));
    if (blinkSplitParticleObject) blinkSplitParticleObject->transform()->set_localScale(Engine::Vector3(1.3f, 1, 1.3f));
}

}  // namespace Ovani::Battle
