#pragma once
// The two dialogs every out-game screen uses for its messages and questions: the text dialog
// (one "OK" that closes it) and the action dialog ("キャンセル" and "OK", whose answers go to the
// opener's callbacks, which hide it). Both show one body text; the back key answers the top one
// while it is shown.
//
// Opening one: create it on first use, await LoadWindow, then before each show set the title,
// the body (and for the action dialog SetAction), and await Show(true).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/system/backkey/BackKeyActionManager.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUISimpleTextDialogWindowView.h"

namespace Ovani::OutGame {

// What the two share: the body view, its text, and the back-key action registered exactly while
// the dialog is shown.
class OutGameUISimpleBodyDialogWindowPresenter : public OutGameUIDialogWindowPresenter {
public:
    // A text set before the view has arrived is kept and applied when it does.
    void SetBodyText(const std::string& text);
    OutGameUISimpleTextDialogWindowView* bodyView() const { return bodyView_.get(); }
    void Dispose() override;

protected:
    Engine::Task<void> LoadDialogView() override;
    Engine::Task<void> OnWillShowDialog() override { return Engine::CompletedTask(); }
    void OnShowDialog() override;
    Engine::Task<void> OnWillHideDialog() override { return Engine::CompletedTask(); }
    void OnHideDialog() override;

    virtual std::vector<OutGameUIDialogButtonParam> FooterButtons() = 0;
    virtual BackKeyActionManager::Action BackKey() = 0;

private:
    Engine::Ref<OutGameUISimpleTextDialogWindowView> bodyView_;
    std::optional<std::string> pendingBody_;
};

class OutGameUISimpleTextDialogWindowPresenter final : public OutGameUISimpleBodyDialogWindowPresenter {
public:
    // "OK" and the back key: the confirm sound, then the dialog closes (not awaited by the caller).
    void OnClickOK();

protected:
    std::vector<OutGameUIDialogButtonParam> FooterButtons() override;
    BackKeyActionManager::Action BackKey() override { return {this, &OutGameUISimpleTextDialogWindowPresenter::OnClickOK}; }
};

class OutGameUISimpleActionDialogWindowPresenter final : public OutGameUISimpleBodyDialogWindowPresenter {
public:
    using Callback = std::function<void(OutGameUISimpleActionDialogWindowPresenter&)>;

    // Either may be empty; both stay until the next SetAction or Dispose.
    void SetAction(Callback okAction, Callback cancelAction);
    // The confirm sound, then the ok callback.
    void OnClickOK();
    // The cancel sound, then the cancel callback.
    void OnClickCancel();
    // The cancel callback without a sound.
    void BackKeyAction();
    void Dispose() override;

protected:
    std::vector<OutGameUIDialogButtonParam> FooterButtons() override;
    BackKeyActionManager::Action BackKey() override {
        return {this, &OutGameUISimpleActionDialogWindowPresenter::BackKeyAction};
    }

private:
    Callback okAction_;
    Callback cancelAction_;
};

}  // namespace Ovani::OutGame
