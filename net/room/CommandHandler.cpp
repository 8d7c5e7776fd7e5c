/*
 * Hooks Step into the world's Update phase for the object's lifetime; PushCommand and Step share
 * the deque under one mutex, while the finish list has no lock.
 */
#include "net/room/CommandHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani {

CommandHandler::CommandHandler(Engine::World& world) : world_(world) {
    handler_ = world_.Get<Engine::PlayerLoop>().AddHandler(Engine::LoopPhase::Update, [this] { Step(); });
}

CommandHandler::~CommandHandler() {
    // The loop may already be gone from the world, hence Find and the null check.
    if (auto* loop = world_.Find<Engine::PlayerLoop>()) loop->RemoveHandler(handler_);
}

void CommandHandler::PushCommand(std::function<void()> command) {
    std::lock_guard lock(lockObject_);
    commandQueue_.push_back(std::move(command));
}

size_t CommandHandler::pending() const {
    std::lock_guard lock(lockObject_);
    return commandQueue_.size();
}

void CommandHandler::Step() {
    std::function<void()> command;
    {
        // Released before the command runs, so a command may itself call PushCommand without
        // deadlocking; what it pushes waits for a later Step.
        std::lock_guard lock(lockObject_);
        if (commandQueue_.empty()) return;
        command = std::move(commandQueue_.front());
        commandQueue_.pop_front();
    }
    try {
        command();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return;
    } catch (...) {
        Engine::Debug::LogError("[WS] A command failed with an unknown error");
        return;
    }
    // Iterates a copy, since a callback that calls AddOnFinish could reallocate the vector
    // mid-loop.
    const auto finish = onFinish_;
    for (const auto& f : finish) f();
}

}  // namespace Ovani
