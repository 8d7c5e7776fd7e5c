#pragma once
// A world of the test's own, current for the test's length, with its loop; and stepping until
// work handed to other threads has come back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/loop/PlayerLoop.h"
#include "engine/core/World.h"

namespace loop_test {

// The calling thread's id, read afresh. In a coroutine that changes threads a compiler may keep
// the id it read before a suspension, since the C library declares the call behind it constant;
// a call that may touch memory is read again each time.
[[gnu::noinline]] inline std::thread::id CurrentThreadId() {
    asm volatile("" ::: "memory");
    return std::this_thread::get_id();
}

// Steps the loop until done() holds; false when that takes more than a few seconds (a hang is
// a failure, not a stuck test run).
template <class F>
bool StepUntil(Engine::PlayerLoop& loop, F done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        loop.Step();
        std::this_thread::yield();
    }
    return true;
}

class LoopTest : public ::testing::Test {
protected:
    LoopTest() : scope_(world_) {}
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }

    Engine::World world_;
    Engine::World::Scope scope_;
};

}  // namespace loop_test
