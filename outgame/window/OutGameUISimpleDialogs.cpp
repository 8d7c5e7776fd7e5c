/*
 * Fills a dialog shell with one body text and a footer, and routes its buttons and the back key to
 * the subclass. The base presenter does the loading and the back-key registration; FooterButtons
 * and BackKey supply what differs. The text dialog closes itself, while the action dialog only
 * calls its callbacks and stays open unless they hide it.
 */
#include "outgame/window/OutGameUISimpleDialogs.h"

#include "outgame/window/OutGameUISound.h"

namespace Ovani::OutGame {

void OutGameUISimpleBodyDialogWindowPresenter::SetBodyText(const std::string& text) {
    if (OutGameUISimpleTextDialogWindowView* view = bodyView_.get()) {
        view->SetText(text);
    } else {
        // Only the last early text survives: setting "A" and then "B" before the view arrives
        // shows "B".
        pendingBody_ = text;
    }
}

Engine::Task<void> OutGameUISimpleBodyDialogWindowPresenter::LoadDialogView() {
    Engine::Task<OutGameUISimpleTextDialogWindowView*> load =
        LoadContent<OutGameUISimpleTextDialogWindowView>(OutGameResourceID::OutGameUISimpleTextDialogView);
    OutGameUISimpleTextDialogWindowView* view = co_await load;
    bodyView_ = view;
    if (OutGameUIDialogWindow* shell = dialogWindow()) {
        shell->SetView(view);
        // The subclass's buttons are laid out once, at load. Their handlers capture the presenter,
        // so it must outlive any click.
        shell->LayoutFooterButtons(FooterButtons());
    }
    // Tests for a stored value rather than for content, so an early empty text is applied too.
    if (pendingBody_) {
        view->SetText(*pendingBody_);
        pendingBody_.reset();
    }
}

void OutGameUISimpleBodyDialogWindowPresenter::OnShowDialog() {
    if (auto* backKey = BackKeyActionManager::Instance()) backKey->SetOverrideAction(BackKey());
}

void OutGameUISimpleBodyDialogWindowPresenter::OnHideDialog() {
    // BackKey() builds a new Action here, so it must name the same object and method as at show
    // time for the removal to match.
    if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveOverrideAction(BackKey());
}

void OutGameUISimpleBodyDialogWindowPresenter::Dispose() {
    // A dialog disposed while shown never reaches its hide hook; its back-key action must not
    // outlive it.
    OnHideDialog();
    OutGameUIDialogWindowPresenter::Dispose();
    bodyView_.reset();
    pendingBody_.reset();
}

void OutGameUISimpleTextDialogWindowPresenter::OnClickOK() {
    PlayOutGameSE(SoundID::se_sys_tap01);
    Hide(true).Forget("[OutGame] ");
}

std::vector<OutGameUIDialogButtonParam> OutGameUISimpleTextDialogWindowPresenter::FooterButtons() {
    return {{OutGameUIDialogButtonType::Positive, "OK", [this] { OnClickOK(); }}};
}

void OutGameUISimpleActionDialogWindowPresenter::SetAction(Callback okAction, Callback cancelAction) {
    okAction_ = std::move(okAction);
    cancelAction_ = std::move(cancelAction);
}

void OutGameUISimpleActionDialogWindowPresenter::OnClickOK() {
    PlayOutGameSE(SoundID::se_sys_tap01);
    // A copy: the callback may set new ones or dispose the dialog.
    if (Callback ok = okAction_) ok(*this);
}

// With no cancel callback the sound still plays, but the dialog stays open. The callback is copied
// for the same reason as in OnClickOK.
void OutGameUISimpleActionDialogWindowPresenter::OnClickCancel() {
    PlayOutGameSE(SoundID::se_sys_cancel);
    if (Callback cancel = cancelAction_) cancel(*this);
}

void OutGameUISimpleActionDialogWindowPresenter::BackKeyAction() {
    if (Callback cancel = cancelAction_) cancel(*this);
}

void OutGameUISimpleActionDialogWindowPresenter::Dispose() {
    OutGameUISimpleBodyDialogWindowPresenter::Dispose();
    // Drops whatever the callbacks captured. A callback that is disposing the dialog keeps running
    // on the copy its caller holds.
    okAction_ = nullptr;
    cancelAction_ = nullptr;
}

std::vector<OutGameUIDialogButtonParam> OutGameUISimpleActionDialogWindowPresenter::FooterButtons() {
    return {{OutGameUIDialogButtonType::Negative, "キャンセル", [this] { OnClickCancel(); }},
            {OutGameUIDialogButtonType::Positive, "OK", [this] { OnClickOK(); }}};
}

}  // namespace Ovani::OutGame
