/*
 * Keeps small guide objects in step with their settings: one component copies a cube's scale to a
 * plane and a line each frame, and two others place, scale and fade a guide on request. Those two
 * look up their material once in Awake, and their fades act on that stored material.
 */
#include "battle/player/JudgeGuideParts.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
// The search includes inactive children. With no renderer the result is null, and
// UpdateTransparency then does nothing.
std::shared_ptr<Engine::Material> FirstMaterial(const Engine::Component& self) {
    auto* renderer = self.sceneObject()->GetComponentInChildren<Engine::Renderer>(true);
    return renderer ? renderer->material() : nullptr;
}
}  // namespace

void JudgeController::HideGuide() {
    if (meshRender) meshRender->set_enabled(false);
}

void JudgeController::Update() {
    if (!colliderCube) return;
    // A cube scaled (10, 2, 5) gives the plane (1, 0.2, 0.5) and the line (1, 0.2, 0.05), as the
    // line's depth is fixed.
    const Engine::Vector3 s = colliderCube->transform()->localScale() * 0.1f;
    if (colliderPlane) colliderPlane->transform()->set_localScale(s);
    if (colliderLine) colliderLine->transform()->set_localScale(Engine::Vector3(s.x, s.y, 0.05f));
}

void JudgeGuideOldController::Awake() { renderMaterial_ = FirstMaterial(*this); }
void JudgeGuideOldController::UpdateTransparency(float alpha) {
    if (renderMaterial_) renderMaterial_->SetFloat("_Transparency", alpha);
}
// Moves this component's own transform and resets x and y to 0, whereas scaling and showing act on
// rootTransform.
void JudgeGuideOldController::OffsetPosition(float z) { transform()->set_localPosition(Engine::Vector3(0, 0, z)); }
void JudgeGuideOldController::OffsetScale(const Engine::Vector3& scale) {
    if (rootTransform) rootTransform->set_localScale(scale);
}
void JudgeGuideOldController::Show() {
    if (rootTransform) rootTransform->sceneObject()->SetActive(true);
}
void JudgeGuideOldController::Hide() {
    if (rootTransform) rootTransform->sceneObject()->SetActive(false);
}

void JudgeGuideShotDirectionController::Awake() { renderMaterial_ = FirstMaterial(*this); }
void JudgeGuideShotDirectionController::UpdateTransparency(float alpha) {
    if (renderMaterial_) renderMaterial_->SetFloat("_Transparency", alpha);
}
// Angle 0 lies on the +z axis and 90 on the +x axis, because sine drives x and cosine drives z.
void JudgeGuideShotDirectionController::OffsetPosition(float angle, float radius) {
    const float r = angle * Engine::Mathf::Deg2Rad;
    transform()->set_localPosition(Engine::Vector3(std::sin(r) * radius, 0.1f, std::cos(r) * radius));
}
void JudgeGuideShotDirectionController::OffsetScale(const Engine::Vector3& scale) {
    if (rootTransform) rootTransform->set_localScale(scale);
}

}  // namespace Ovani::Battle
