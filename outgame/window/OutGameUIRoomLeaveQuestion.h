#pragma once
// The question a bar asks before a tap leaves a room lobby: "退室確認" / "ルームから退室しますか？"
// with OK and Cancel. Each bar keeps its own, made on the first locked tap and reused. Cancel
// closes it and keeps the room; OK runs the bar's continuation, which closes it itself.
#include <functional>
#include <memory>

#include "engine/loop/Task.h"

namespace Ovani::OutGame {

class OutGameUIBaseWindowPresenter;

class OutGameUIRoomLeaveQuestion {
public:
    static constexpr const char* Title = "退室確認";
    static constexpr const char* Body = "ルームから退室しますか？";

    OutGameUIRoomLeaveQuestion();
    ~OutGameUIRoomLeaveQuestion();

    // Opens the question (made and loaded on first use); OK runs onOk.
    Engine::Task<void> Ask(std::function<Engine::Task<void>()> onOk);
    // Closes it with its animation.
    Engine::Task<void> Hide();
    // What OK does first in both bars: the bar drops its own room lock (kept as designed: before
    // the day check; the room screen's close drops it from both bars again), the day check, then
    // the question closes. False when the day has changed (the return to the title has begun).
    Engine::Task<bool> LeaveRoom(std::function<void()> dropOwnLock);
    // The dialog once made.
    OutGameUIBaseWindowPresenter* dialog() const;
    void Dispose();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Ovani::OutGame
