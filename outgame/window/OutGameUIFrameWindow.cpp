/*
 * Shows and hides a footer page by its canvas group and passes the presenter's calls on to the
 * shell it loaded. LoadWindow has to run first: until it has set the shell, the forwarding calls
 * do nothing and Show and Hide run just their hooks. The shell's Show and Hide finish before they
 * return, so their tasks are already complete when awaited.
 */
#include "outgame/window/OutGameUIFrameWindow.h"

#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

Engine::Task<void> OutGameUIFrameWindow::Show(bool isAnimation) {
    if (!isAnimation) {
        SetVisible(true);
    } else if (canvasGroup) {
        // Taps are closed while the alpha changes and opened last, so the page takes input only
        // once it is opaque.
        canvasGroup->set_blocksRaycasts(false);
        canvasGroup->set_alpha(1.0f);
        canvasGroup->set_blocksRaycasts(true);
    }
    return Engine::CompletedTask();
}

Engine::Task<void> OutGameUIFrameWindow::Hide(bool isAnimation) {
    if (!isAnimation) {
        SetVisible(false);
    } else {
        if (canvasGroup) {
            canvasGroup->set_blocksRaycasts(false);
            canvasGroup->set_alpha(0.0f);
        }
        // Outside the canvas group test, so the loop also ends for a shell that has no group.
        StopLoop();
    }
    return Engine::CompletedTask();
}

Engine::Task<void> OutGameUIFrameWindowPresenter::LoadWindow() {
    Engine::Task<OutGameUIFrameWindow*> load = LoadShell<OutGameUIFrameWindow>(OutGameResourceID::OutGameUIFrameWindow);
    OutGameUIFrameWindow* shell = co_await load;
    frameWindow_ = Engine::Ref<OutGameUIFrameWindow>(shell);
    SetWindow(shell);
    // The shell joins the manager before its content is loaded, so it already has its place when
    // LoadView, which leads to LoadFrameView, fills it.
    if (auto* manager = OutGameUIManager::Instance()) manager->AddFrame(shell);
    Engine::Task<void> view = LoadView();
    co_await view;
}

// Unlike the full-screen presenter's Show, this does not await OnWillShow; OnShow alone follows
// the shell.
Engine::Task<void> OutGameUIFrameWindowPresenter::Show(bool isAnimation) {
    if (frameWindow_) {
        Engine::Task<void> show = frameWindow_->Show(isAnimation);
        co_await show;
    }
    OnShow();
}

Engine::Task<void> OutGameUIFrameWindowPresenter::Hide(bool isAnimation) {
    if (frameWindow_) {
        Engine::Task<void> hide = frameWindow_->Hide(isAnimation);
        co_await hide;
    }
    OnHide();
}

Engine::Task<void> OutGameUIFrameWindowPresenter::OnWillHide() {
    // The frame's own hook finishes before the base class's step starts.
    Engine::Task<void> frame = OnWillHideFrame();
    co_await frame;
    Engine::Task<void> base = OutGameUIBaseWindowPresenter::OnWillHide();
    co_await base;
}

void OutGameUIFrameWindowPresenter::Dispose() {
    // The base is disposed while the shell still exists. The Ref is cleared last because the lines
    // between still reach the shell through it.
    OutGameUIBaseWindowPresenter::Dispose();
    if (frameWindow_) {
        frameWindow_->Dispose();
        Engine::Destroy(frameWindow_->sceneObject());
    }
    frameWindow_.reset();
}

void OutGameUIFrameWindowPresenter::InitializeViewIn() {
    if (frameWindow_) frameWindow_->InitializeViewIn();
}
void OutGameUIFrameWindowPresenter::InWithAnimation(bool isInEventSyncWindowAni) {
    if (frameWindow_) frameWindow_->InWithAnimation(isInEventSyncWindowAni);
}
void OutGameUIFrameWindowPresenter::In() {
    if (frameWindow_) frameWindow_->In();
}
Engine::Task<void> OutGameUIFrameWindowPresenter::WaitInAnimations() {
    // With no shell there is nothing to wait for; a completed task lets the caller await the
    // result either way.
    if (!frameWindow_) return Engine::CompletedTask();
    return frameWindow_->WaitInAnimations();
}
void OutGameUIFrameWindowPresenter::PlayLoop() {
    if (frameWindow_) frameWindow_->PlayLoop();
}
void OutGameUIFrameWindowPresenter::StopLoop() {
    if (frameWindow_) frameWindow_->StopLoop();
}

}  // namespace Ovani::OutGame
