/*
 * Plays a modal's in and out animations and connects its presenter to the manager's modal stack.
 * The presenter loads the shell, registers it with the manager and then loads the view; its Show
 * and Hide run their hooks around the manager's call, which in turn calls the window's Show or
 * Hide with the stack depth. That depth selects the clip, so stacked modals can move differently.
 * LoadWindow has to finish before Show, because without a shell the manager has nothing to
 * display.
 */
#include "outgame/window/OutGameUIModalWindow.h"

#include <string>

#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

// Registers each clip under its base name plus its index, so the second in clip ends in 1. Show
// and Hide build the same names, so both sides must change together.
void OutGameUIModalWindow::Initialize() {
    OutGameUIBaseWindow::Initialize();
    if (!windowAnimation) return;
    for (size_t i = 0; i < inAnimationClips.size(); ++i) {
        windowAnimation->AddClip(inAnimationClips[i], InAnimationName + std::to_string(i));
    }
    for (size_t i = 0; i < outAnimationClips.size(); ++i) {
        windowAnimation->AddClip(outAnimationClips[i], OutAnimationName + std::to_string(i));
    }
}

// Returns at once if there is no animation component or the clip does not start, so a caller never
// hangs on it. The wait also ends if the component is destroyed.
Engine::Task<void> OutGameUIModalWindow::PlayAndWait(const std::string& name) {
    lastClip_ = name;
    Engine::Ref<Engine::Animation> clip = windowAnimation;
    if (!clip || !clip->Play(name)) co_return;
    auto wait = Engine::WaitUntil([clip] { return !clip || !clip->isPlaying(); }, destroyToken()).Quiet();
    co_await wait;
}

Engine::Task<void> OutGameUIModalWindow::Show(bool isAnimation, int activeModalCount) {
    const int clips = static_cast<int>(inAnimationClips.size());
    if (!isAnimation || clips == 0) {
        In();
        SetVisible(true);
        co_return;
    }
    Engine::Ref<OutGameUIModalWindow> self(this);
    // Maps the depth to a clip and wraps round: with three in clips, depth 1 gives 0, depth 3
    // gives 2 and depth 4 gives 0 again. A depth of zero is held at clip 0.
    const int k = (activeModalCount - 1 < 0 ? 0 : activeModalCount - 1) % clips;
    InitializeViewIn();
    // Input stays off until the clip and the part animations have both ended. Alpha goes back to
    // one because an animated Hide leaves it at zero.
    canvasGroup->set_blocksRaycasts(false);
    canvasGroup->set_alpha(1.0f);
    Engine::Task<void> play = PlayAndWait(InAnimationName + std::to_string(k));
    InWithAnimation(true);
    co_await play;
    if (!self) co_return;
    InWithAnimation(false);
    Engine::Task<void> parts = WaitInAnimations();
    co_await parts;
    if (!self) co_return;
    PlayLoop();
    canvasGroup->set_blocksRaycasts(true);
}

Engine::Task<void> OutGameUIModalWindow::Hide(bool isAnimation, int activeModalCount) {
    const int clips = static_cast<int>(outAnimationClips.size());
    if (!isAnimation || clips == 0) {
        SetVisible(false);
        co_return;
    }
    Engine::Ref<OutGameUIModalWindow> self(this);
    // The same mapping as in Show but over the out clips, so in and out pair up by index when both
    // lists have the same length.
    const int k = (activeModalCount - 1 < 0 ? 0 : activeModalCount - 1) % clips;
    canvasGroup->set_blocksRaycasts(false);
    Engine::Task<void> play = PlayAndWait(OutAnimationName + std::to_string(k));
    co_await play;
    if (self) canvasGroup->set_alpha(0.0f);
}

// Not a coroutine itself: input is cut during the call, and only the fade is left to the returned
// task.
Engine::Task<void> OutGameUIModalWindow::CanvasHideAnimation(float time) {
    canvasGroup->set_blocksRaycasts(false);
    return FadeCanvasOut(canvasGroup, time);
}

Engine::Task<void> OutGameUIModalWindowPresenter::LoadWindow() {
    Engine::Task<OutGameUIModalWindow*> load = LoadShell<OutGameUIModalWindow>(OutGameResourceID::OutGameUIModalWindow);
    OutGameUIModalWindow* shell = co_await load;
    modalWindow_ = Engine::Ref<OutGameUIModalWindow>(shell);
    SetWindow(shell);
    // Puts the shell in the stash before the view loads, so the view is built away from the live
    // modal root.
    if (auto* manager = OutGameUIManager::Instance()) manager->AddModal(shell);
    Engine::Task<void> view = LoadView();
    co_await view;
}

// OnWillShow completes before the window enters the stack, and OnShow runs after the in animation.
// Both hooks run even if there is no manager.
Engine::Task<void> OutGameUIModalWindowPresenter::Show(bool isAnimation) {
    Engine::Task<void> will = OnWillShow();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> show = manager->ShowModal(this, modalWindow_.get(), isAnimation);
        co_await show;
    }
    OnShow();
}

Engine::Task<void> OutGameUIModalWindowPresenter::Hide(bool isAnimation, bool isCheckFrameRaycast) {
    Engine::Task<void> will = OnWillHide();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> hide = manager->HideModal(this, modalWindow_.get(), isAnimation, isCheckFrameRaycast);
        co_await hide;
    }
    OnHide();
}

// The modal's own hook finishes before the base class's step begins.
Engine::Task<void> OutGameUIModalWindowPresenter::OnWillHide() {
    Engine::Task<void> modal = OnWillHideModal();
    co_await modal;
    Engine::Task<void> base = OutGameUIBaseWindowPresenter::OnWillHide();
    co_await base;
}

// False means that no background was supplied, so the manager shows the shared one. An override
// that sets its own returns true.
bool OutGameUIModalWindowPresenter::SetOverrideBackground(bool) { return false; }

void OutGameUIModalWindowPresenter::Dispose() {
    OutGameUIBaseWindowPresenter::Dispose();
    auto* manager = OutGameUIManager::Instance();
    if (manager && modalWindow_) {
        // Closes a modal that is still listed without animation, and lets the frame take input
        // again if it was the last. The task is let go because this method cannot wait.
        if (manager->IsModalShown(modalWindow_.get())) manager->HideModal(this, modalWindow_.get(), false, true).Forget("[OutGame] ");
        manager->RemoveModal(modalWindow_.get());
    }
    // Kept apart from the manager test, so the shell is destroyed even when the manager is already
    // gone.
    if (modalWindow_) {
        modalWindow_->Dispose();
        Engine::Destroy(modalWindow_->sceneObject());
    }
    // With the reference cleared, a repeated call skips the window steps above.
    modalWindow_.reset();
}

}  // namespace Ovani::OutGame
