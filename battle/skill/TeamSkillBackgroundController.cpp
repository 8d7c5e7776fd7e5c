/*
 * Drives the reveal of two walls through their materials. TakeMaterials has to run before the
 * other calls, since a material not yet taken is skipped silently.
 */
#include "battle/skill/TeamSkillBackgroundController.h"

namespace Ovani::Battle {

void TeamSkillBackgroundController::TakeMaterials() {
    if (outsideRenderer) outside_ = outsideRenderer->material();
    if (insideRenderer) inside_ = insideRenderer->material();
}

// The rate is passed on unclamped: 0.5 sets the line to 3.5, and 1 sets it to 7.
void TeamSkillBackgroundController::Reveal(const std::shared_ptr<Engine::Material>& material, float rate) {
    if (!material) return;
    material->SetFloat("_frameIn", rate);
    material->SetFloat("_FrameInLine", 7.0f * rate);
}

// Puts both walls at the start of their reveal.
void TeamSkillBackgroundController::Initialize() {
    Reveal(outside_, 0.0f);
    Reveal(inside_, 0.0f);
}

void TeamSkillBackgroundController::UpdateOutSideMaterial(float rate) { Reveal(outside_, rate); }
void TeamSkillBackgroundController::UpdateInSideMaterial(float rate) { Reveal(inside_, rate); }

}  // namespace Ovani::Battle
