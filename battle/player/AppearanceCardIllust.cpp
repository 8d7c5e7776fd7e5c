/*
 * Carries the values an appearance clip animates over to the pictures on screen. The controller
 * restarts the clip and resets the pictures through the component and its view; the component's
 * Update then copies the tint and both visibility flags to the view. Missing references are
 * skipped.
 */
#include "battle/player/AppearanceCardIllust.h"

namespace Ovani::Battle {

void AppearanceCardIllustView::Initialize() {
    if (appearanceRenderer) {
        if (auto material = appearanceRenderer->material()) {
            material->SetInt("SrcBlend", 1);
            material->SetInt("DestBlend", 0);
        }
        appearanceRenderer->set_enabled(false);
    }
    if (cardIllustView) cardIllustView->Initialize();
}

void AppearanceCardIllustView::SetVisible(bool isVisible) {
    if (appearanceRenderer) appearanceRenderer->set_enabled(isVisible);
}

void AppearanceCardIllustAnimationComponent::Initialize() {
    if (appearanceView) appearanceView->Initialize();
}

void AppearanceCardIllustAnimationComponent::Update() {
    AppearanceCardIllustView* view = appearanceView.get();
    if (!view) return;
    if (view->appearanceRenderer) {
        if (auto material = view->appearanceRenderer->material()) {
            material->SetVector("CharaAppearColor", Engine::Vector4(charaAppearColor.r, charaAppearColor.g,
                                                                     charaAppearColor.b, charaAppearColor.a));
        }
    }
    // Repeated every frame, so it relies on CardIllustView::SetVisible not stopping a clip whose
    // picture is already shown.
    if (view->cardIllustView) view->cardIllustView->SetVisible(loopObjectIsActive);
    if (view->appearanceRenderer) view->appearanceRenderer->set_enabled(appearanceObjectIsActive);
}

void AppearanceCardIllustAnimationController::Initialize() {
    if (animationComponent) animationComponent->set_enabled(false);
}

void AppearanceCardIllustAnimationController::PlayAnimation() {
    if (illustAnimation) illustAnimation->Stop();
    // Between Stop and Play, so the restarted clip finds both pictures hidden, not as the last run
    // left them.
    if (animationComponent) animationComponent->Initialize();
    if (illustAnimation) illustAnimation->Play();
}

}  // namespace Ovani::Battle
