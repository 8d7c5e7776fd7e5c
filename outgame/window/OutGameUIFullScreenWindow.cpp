/*
 * Opens and closes windows that cover the screen, with the manager doing the actual showing and
 * hiding. A presenter loads its shell, registers it with the manager and then loads the content;
 * each later Show or Hide awaits the "will" hook, then the manager, then runs the closing hook.
 * Dispose undoes the registration before the shell is destroyed.
 */
#include "outgame/window/OutGameUIFullScreenWindow.h"

#include "engine/device/Screen.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

void OutGameUIFullScreenWindowView::SetCanvasScale() {
    // Fitted from the screen size at the moment of the call; a later change of size needs another
    // call.
    if (contentsRectTransform) {
        FitContentsToSafeArea(contentsRectTransform->rectTransform(), Engine::Screen::width(), Engine::Screen::height());
    }
}

Engine::Task<void> OutGameUIPlainWindow::Show(bool isAnimation) {
    // Without a canvas group the animated request falls back to SetVisible, so the window still
    // appears. Hide mirrors this.
    if (!isAnimation || !canvasGroup) {
        SetVisible(true);
    } else {
        canvasGroup->set_blocksRaycasts(false);
        canvasGroup->set_alpha(1.0f);
        canvasGroup->set_blocksRaycasts(true);
    }
    return Engine::CompletedTask();
}

Engine::Task<void> OutGameUIPlainWindow::Hide(bool isAnimation) {
    if (!isAnimation || !canvasGroup) {
        SetVisible(false);
    } else {
        // Taps are closed before the window turns transparent, since an alpha of 0 alone does not
        // stop a canvas group from catching them.
        canvasGroup->set_blocksRaycasts(false);
        canvasGroup->set_alpha(0.0f);
    }
    return Engine::CompletedTask();
}

void OutGameUIFullScreenWindow::SetWindowView(OutGameUIFullScreenWindowView* view) {
    AttachView(view);
    // The fit comes after the view is attached. A null view is passed to AttachView but has
    // nothing to fit.
    if (view) view->SetCanvasScale();
}

Engine::Task<void> OutGameUIFullScreenWindowPresenter::LoadWindow() {
    Engine::Task<OutGameUIFullScreenWindow*> load =
        LoadShell<OutGameUIFullScreenWindow>(OutGameResourceID::OutGameUIFullScreenWindow);
    OutGameUIFullScreenWindow* shell = co_await load;
    fullScreenWindow_ = Engine::Ref<OutGameUIFullScreenWindow>(shell);
    SetWindow(shell);
    if (auto* manager = OutGameUIManager::Instance()) manager->AddFullScreen(shell);
    Engine::Task<void> view = LoadView();
    co_await view;
}

Engine::Task<void> OutGameUIFullScreenWindowPresenter::Show(bool isAnimation) {
    Engine::Task<void> will = OnWillShow();
    co_await will;
    // If there is no manager the window is not shown, yet both hooks still run, so a subclass
    // cannot take OnShowFullScreen as proof of visibility.
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> show = manager->ShowFullScreen(this, fullScreenWindow_.get(), isAnimation);
        co_await show;
    }
    OnShow();
}

Engine::Task<void> OutGameUIFullScreenWindowPresenter::Hide(bool isAnimation) {
    Engine::Task<void> will = OnWillHide();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> hide = manager->HideFullScreen(this, fullScreenWindow_.get(), isAnimation);
        co_await hide;
    }
    OnHide();
}

Engine::Task<void> OutGameUIFullScreenWindowPresenter::OnWillHide() {
    // The window's own hook completes before the base class's step.
    Engine::Task<void> own = OnWillHideFullScreen();
    co_await own;
    Engine::Task<void> base = OutGameUIBaseWindowPresenter::OnWillHide();
    co_await base;
}

void OutGameUIFullScreenWindowPresenter::Dispose() {
    OutGameUIBaseWindowPresenter::Dispose();
    auto* manager = OutGameUIManager::Instance();
    if (manager && fullScreenWindow_) {
        if (manager->IsFullScreenShown(fullScreenWindow_.get())) {
            // A window disposed while open is first closed through the manager, without animation.
            // It goes to the manager directly and not through Hide, so Hide's two hooks are not
            // run from here. Dispose cannot await, hence Forget.
            manager->HideFullScreen(this, fullScreenWindow_.get(), false).Forget("[OutGame] ");
        }
        // Done before the destroy below, so the manager is not left listing a shell that is gone.
        manager->RemoveFullScreen(fullScreenWindow_.get());
    }
    if (fullScreenWindow_) {
        fullScreenWindow_->Dispose();
        Engine::Destroy(fullScreenWindow_->sceneObject());
    }
    fullScreenWindow_.reset();
}

}  // namespace Ovani::OutGame
