#pragma once
// The socket layer's main-thread command queue: work that must not run inside a socket callback
// (a held-back push, the handling of a close or an error) is pushed here from any thread and
// runs in the world's frame step, one command per frame, in push order.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/loop/PlayerLoop.h"

namespace Engine {
class World;
}

namespace Ovani {

class CommandHandler {
public:
    explicit CommandHandler(Engine::World& world);
    ~CommandHandler();
    CommandHandler(const CommandHandler&) = delete;
    CommandHandler& operator=(const CommandHandler&) = delete;

    // Appends the command; safe from any thread, returns at once.
    void PushCommand(std::function<void()> command);
    // Runs after each command that returned normally. Main thread only.
    void AddOnFinish(std::function<void()> action) { onFinish_.push_back(std::move(action)); }
    size_t pending() const;

    // The frame step: takes the oldest command, if any, and runs it outside the lock. A command
    // that throws is logged here (the frame goes on) and OnFinish does not fire for it.
    void Step();

private:
    Engine::World& world_;
    Engine::PlayerLoop::HandlerId handler_ = 0;
    mutable std::mutex lockObject_;
    std::deque<std::function<void()>> commandQueue_;
    std::vector<std::function<void()>> onFinish_;
};

}  // namespace Ovani
