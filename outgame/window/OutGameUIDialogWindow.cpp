#include "outgame/window/OutGameUIDialogWindow.h"

#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

void OutGameUIDialogWindow::SetBackGroundVisible(bool isVisible) {
    if (backGround) backGround->SetActive(isVisible);
}

bool OutGameUIDialogWindow::IsBackGroundVisible() const { return backGround && backGround->activeSelf(); }

Engine::Task<void> OutGameUIDialogWindowPresenter::LoadWindow() {
    Engine::Task<OutGameUIDialogWindow*> load = LoadShell<OutGameUIDialogWindow>(OutGameResourceID::OutGameUIDialogWindow);
    OutGameUIDialogWindow* shell = co_await load;
    dialogWindow_ = Engine::Ref<OutGameUIDialogWindow>(shell);
    SetWindow(shell);
    if (auto* manager = OutGameUIManager::Instance()) manager->AddDialog(shell);
    Engine::Task<void> view = LoadView();
    co_await view;
}

Engine::Task<void> OutGameUIDialogWindowPresenter::Show(bool isAnimation) {
    Engine::Task<void> will = OnWillShow();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> show = manager->ShowDialog(this, dialogWindow_.get(), isAnimation);
        co_await show;
    }
    OnShow();
}

Engine::Task<void> OutGameUIDialogWindowPresenter::Hide(bool isAnimation) {
    Engine::Task<void> will = OnWillHide();
    co_await will;
    if (auto* manager = OutGameUIManager::Instance()) {
        Engine::Task<void> hide = manager->HideDialog(this, dialogWindow_.get(), isAnimation);
        co_await hide;
    }
    OnHide();
}

Engine::Task<void> OutGameUIDialogWindowPresenter::OnWillHide() {
    Engine::Task<void> own = OnWillHideDialog();
    co_await own;
    Engine::Task<void> base = OutGameUIBaseWindowPresenter::OnWillHide();
    co_await base;
}

void OutGameUIDialogWindowPresenter::Dispose() {
    OutGameUIBaseWindowPresenter::Dispose();
    auto* manager = OutGameUIManager::Instance();
    if (manager && dialogWindow_) {
        if (manager->IsDialogShown(dialogWindow_.get())) manager->HideDialog(this, dialogWindow_.get(), false).Forget("[OutGame] ");
        manager->RemoveDialog(dialogWindow_.get());
    }
    if (dialogWindow_) {
        dialogWindow_->Dispose();
        Engine::Destroy(dialogWindow_->sceneObject());
    }
    dialogWindow_.reset();
}

}  // namespace Ovani::OutGame
