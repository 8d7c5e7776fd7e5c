#include "outgame/window/OutGameUIRoomLeaveQuestion.h"

#include "outgame/window/OutGameUIBarSupport.h"

#include "engine/core/Debug.h"
#include "outgame/window/OutGameUIBaseWindowPresenter.h"

namespace Ovani::OutGame {

struct OutGameUIRoomLeaveQuestion::State {
    std::shared_ptr<OutGameUIBaseWindowPresenter> dialog;
};

OutGameUIRoomLeaveQuestion::OutGameUIRoomLeaveQuestion() : state_(std::make_shared<State>()) {}
OutGameUIRoomLeaveQuestion::~OutGameUIRoomLeaveQuestion() = default;

Engine::Task<void> OutGameUIRoomLeaveQuestion::Ask(std::function<Engine::Task<void>()>) {
    Engine::Debug::LogError("[OutGame] the room-leave question has no dialog yet");
    return Engine::CompletedTask();
}

Engine::Task<void> OutGameUIRoomLeaveQuestion::Hide() { return Engine::CompletedTask(); }

Engine::Task<bool> OutGameUIRoomLeaveQuestion::LeaveRoom(std::function<void()> dropOwnLock) {
    if (dropOwnLock) dropOwnLock();
    if (BarDayChanged()) co_return false;
    Engine::Task<void> hide = Hide();
    co_await hide;
    co_return true;
}

OutGameUIBaseWindowPresenter* OutGameUIRoomLeaveQuestion::dialog() const { return state_->dialog.get(); }

void OutGameUIRoomLeaveQuestion::Dispose() {
    if (state_->dialog) state_->dialog->Dispose();
    state_->dialog.reset();
}

}  // namespace Ovani::OutGame
