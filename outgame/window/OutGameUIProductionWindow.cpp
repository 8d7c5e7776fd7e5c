/*
 * Loads a production's shell and view, then shows and hides it through the manager while calling
 * the subclass's hooks around each step. LoadWindow must finish before Show, because Show hands
 * the manager the shell that LoadWindow stored. Dispose undoes the registration made by LoadWindow
 * and destroys the shell.
 */
#include "outgame/window/OutGameUIProductionWindow.h"

#include "engine/device/Screen.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

// Opt-in through isSetCanvasScale, which starts false. The screen size is read at the time of the
// call, so a later size change has no effect until this runs again.
void OutGameUIProductionWindowView::SetCanvasScale() {
    if (!isSetCanvasScale || !contentsRectTransform) return;
    FitContentsToSafeArea(contentsRectTransform->rectTransform(), Engine::Screen::width(), Engine::Screen::height());
}

void OutGameUIProductionWindow::SetWindowView(OutGameUIProductionWindowView* view) {
    AttachView(view);
    if (view) view->SetCanvasScale();
}

Engine::Task<void> OutGameUIProductionWindowPresenter::LoadWindow() {
    Engine::Task<OutGameUIProductionWindow*> load =
        LoadShell<OutGameUIProductionWindow>(OutGameResourceID::OutGameUIProductionWindow);
    OutGameUIProductionWindow* shell = co_await load;
    productionWindow_ = Engine::Ref<OutGameUIProductionWindow>(shell);
    SetWindow(shell);
    // The shell is registered before its view loads, so the manager can already hold a shell
    // without content. Dispose takes it out again.
    if (auto* manager = OutGameUIManager::Instance()) manager->AddProduction(shell);
    Engine::Task<void> view = LoadView();
    co_await view;
}

Engine::Task<void> OutGameUIProductionWindowPresenter::Show(bool isAnimation) {
    Engine::Task<void> will = OnWillShow();
    co_await will;
    // Without a manager the showing is skipped, but both hooks still run.
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> show = manager->ShowProduction(productionWindow_.get(), isAnimation);
        co_await show;
    }
    OnShow();
}

Engine::Task<void> OutGameUIProductionWindowPresenter::Hide(bool isAnimation) {
    Engine::Task<void> will = OnWillHide();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> hide = manager->HideProduction(productionWindow_.get(), isAnimation);
        co_await hide;
    }
    OnHide();
}

// The production's own hook finishes before the base class's hide work starts.
Engine::Task<void> OutGameUIProductionWindowPresenter::OnWillHide() {
    Engine::Task<void> own = OnWillHideProduction();
    co_await own;
    Engine::Task<void> base = OutGameUIBaseWindowPresenter::OnWillHide();
    co_await base;
}

void OutGameUIProductionWindowPresenter::Dispose() {
    OutGameUIBaseWindowPresenter::Dispose();
    auto* manager = OutGameUIManager::Instance();
    if (manager && productionWindow_) {
        // A shown shell is hidden and then removed while it still exists; destroying it first
        // would leave the manager with a dead shell. The call goes straight to the manager, so
        // OnWillHide and OnHide do not run on this path.
        if (manager->IsProductionShown(productionWindow_.get())) {
            manager->HideProduction(productionWindow_.get(), false).Forget("[OutGame] ");
        }
        manager->RemoveProduction(productionWindow_.get());
    }
    if (productionWindow_) {
        productionWindow_->Dispose();
        Engine::Destroy(productionWindow_->sceneObject());
    }
    productionWindow_.reset();
}

}  // namespace Ovani::OutGame
