/*
 * Passes a window's animation calls down a chain from shell to content view to event group, and
 * holds the helpers that show, fade and inset a window. The view and the group may each be
 * missing; the play and wait calls then do nothing, and waiting returns a finished task, so a
 * caller can await it either way.
 */
#include "outgame/window/OutGameUIBaseWindow.h"

#include "app/system/CanvasScale.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::OutGame {

void OutGameUIWindowView::InitializeIn() {
    if (eventGroup) eventGroup->Initialize();
}
void OutGameUIWindowView::In() {
    if (eventGroup) eventGroup->In();
}
void OutGameUIWindowView::InWithAnimation(bool isInEventSyncWindowAnim) {
    if (eventGroup) eventGroup->InWithAnimation(isInEventSyncWindowAnim);
}
Engine::Task<void> OutGameUIWindowView::WaitInAnimations() {
    if (!eventGroup) return Engine::CompletedTask();
    return eventGroup->WaitInAnimation();
}
void OutGameUIWindowView::PlayLoop() {
    if (eventGroup) eventGroup->PlayLoop();
}
void OutGameUIWindowView::StopLoop() {
    if (eventGroup) eventGroup->StopLoop();
}
void OutGameUIWindowView::AddOptionalPartsEventSetting(const OutGameUITransitionEventGroup::SettingPtr& setting) {
    // Unlike the calls above, this uses the group without a test, so eventGroup must be set before
    // a part is registered or removed.
    eventGroup->AddOptionalPartsEventSetting(setting);
}
void OutGameUIWindowView::RemoveOptionalPartsEventSetting(const OutGameUITransitionEventGroup::SettingPtr& setting) {
    eventGroup->RemoveOptionalPartsEventSetting(setting);
}

void OutGameUIBaseWindow::Initialize() { SetVisible(false); }

void OutGameUIBaseWindow::SetVisible(bool isVisible) {
    Engine::CanvasGroup* group = canvasGroup.get();
    // A shell without a canvas group stays as it is.
    if (!group) return;
    const float alpha = isVisible ? 1.0f : 0.0f;
    if (group->alpha() != alpha) group->set_alpha(alpha);
    if (group->blocksRaycasts() != isVisible) group->set_blocksRaycasts(isVisible);
}

void OutGameUIBaseWindow::In() {
    if (view_) view_->In();
}
void OutGameUIBaseWindow::InitializeViewIn() {
    if (view_) view_->InitializeIn();
}
void OutGameUIBaseWindow::InWithAnimation(bool isInEventSyncWindowAnim) {
    if (view_) view_->InWithAnimation(isInEventSyncWindowAnim);
}
Engine::Task<void> OutGameUIBaseWindow::WaitInAnimations() {
    if (!view_) return Engine::CompletedTask();
    return view_->WaitInAnimations();
}
void OutGameUIBaseWindow::PlayLoop() {
    if (view_) view_->PlayLoop();
}
void OutGameUIBaseWindow::StopLoop() {
    if (view_) view_->StopLoop();
}

void OutGameUIBaseWindow::AttachView(OutGameUIWindowView* view) {
    // A null view clears the reference. A second view replaces the reference only; the earlier
    // object is neither destroyed nor moved.
    view_ = Engine::Ref<OutGameUIWindowView>(view);
    if (view && viewRoot) view->sceneObject()->SetParent(viewRoot.get(), false);
}

Engine::Task<void> FadeCanvasOut(Engine::Ref<Engine::CanvasGroup> group, float time) {
    float elapsed = 0.0f;
    while (true) {
        co_await Engine::NextFrame();
        // The group may have been destroyed during the wait, so it is tested again after every
        // frame.
        if (!group) co_return;
        elapsed += Engine::Time::deltaTime();
        // Tested before the division below, so a time of 0 ends on the first frame with alpha 0
        // and never divides by zero.
        if (elapsed >= time) {
            group->set_alpha(0.0f);
            co_return;
        }
        // With time 0.5 and 0.1 elapsed the alpha is 0.8. It is computed from 1, not from the
        // group's current alpha, so a half-faded group jumps up first.
        group->set_alpha(1.0f - elapsed / time);
    }
}

void FitContentsToSafeArea(Engine::RectTransform* contents, int screenWidth, int screenHeight) {
    if (!contents) return;
    const bool tall = CanvasScale::MatchFor(screenWidth, screenHeight) == 0.0f;
    Engine::Vector2 min = contents->offsetMin();
    Engine::Vector2 max = contents->offsetMax();
    // The insets are set, not added, so repeated calls do not pile up, and a change to a wider
    // screen clears them. The top one is negative because offsetMax counts upwards from the upper
    // anchor.
    min.y = tall ? 34.0f : 0.0f;
    max.y = tall ? -54.0f : 0.0f;
    contents->set_offsetMin(min);
    contents->set_offsetMax(max);
}

}  // namespace Ovani::OutGame
