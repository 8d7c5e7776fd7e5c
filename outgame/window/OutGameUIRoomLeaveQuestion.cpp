/*
 * Ask fetches the one dialog held in State, fills it with the fixed texts and the current answers,
 * and shows it. OK only starts the continuation passed to Ask; that continuation is expected to go
 * through LeaveRoom, which closes the question.
 */
#include "outgame/window/OutGameUIRoomLeaveQuestion.h"

#include "outgame/window/OutGameUIBarSupport.h"
#include "outgame/window/OutGameUILazyWindow.h"
#include "outgame/window/OutGameUISimpleDialogs.h"

namespace Ovani::OutGame {

struct OutGameUIRoomLeaveQuestion::State {
    OutGameUILazyWindow<OutGameUISimpleActionDialogWindowPresenter> dialog;
};

OutGameUIRoomLeaveQuestion::OutGameUIRoomLeaveQuestion() : state_(std::make_shared<State>()) {}
OutGameUIRoomLeaveQuestion::~OutGameUIRoomLeaveQuestion() = default;

Engine::Task<void> OutGameUIRoomLeaveQuestion::Ask(std::function<Engine::Task<void>()> onOk) {
    // Keeps the state alive across the awaits, even if the question object is destroyed meanwhile.
    std::shared_ptr<State> state = state_;
    Engine::Task<std::shared_ptr<OutGameUISimpleActionDialogWindowPresenter>> get =
        state->dialog.Get([] { return std::make_shared<OutGameUISimpleActionDialogWindowPresenter>(); });
    std::shared_ptr<OutGameUISimpleActionDialogWindowPresenter> dialog = co_await get;
    if (!dialog) co_return;
    dialog->SetTitle(Title);
    // The answers are set on every Ask because the dialog is reused; otherwise OK would run the
    // continuation of an earlier tap.
    dialog->SetBodyText(Body);
    // The dialog plays its own sounds before each answer; the back key answers Cancel.
    dialog->SetAction([onOk](OutGameUISimpleActionDialogWindowPresenter&) {
        if (onOk) onOk().Forget("[OutGame] room leave: ");
    },
                      [](OutGameUISimpleActionDialogWindowPresenter& d) { d.Hide(true).Forget("[OutGame] room leave: "); });
    Engine::Task<void> show = dialog->Show(true);
    co_await show;
}

Engine::Task<void> OutGameUIRoomLeaveQuestion::Hide() {
    // Peek does not make a dialog, so hiding a question that was never asked completes at once.
    auto* dialog = state_->dialog.Peek();
    if (!dialog) return Engine::CompletedTask();
    return dialog->Hide(true);
}

Engine::Task<bool> OutGameUIRoomLeaveQuestion::LeaveRoom(std::function<void()> dropOwnLock) {
    if (dropOwnLock) dropOwnLock();
    // On a changed day the result is false and the question is not closed here, though the bar's
    // lock is already dropped.
    if (BarDayChanged()) co_return false;
    Engine::Task<void> hide = Hide();
    co_await hide;
    co_return true;
}

OutGameUIBaseWindowPresenter* OutGameUIRoomLeaveQuestion::dialog() const { return state_->dialog.Peek(); }

void OutGameUIRoomLeaveQuestion::Dispose() { state_->dialog.Dispose(); }

}  // namespace Ovani::OutGame
