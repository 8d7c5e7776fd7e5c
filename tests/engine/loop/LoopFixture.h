#pragma once
// A world of the test's own, current for the test's length, with its loop; and stepping until
// work handed to other threads has come back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/loop/MainThreadQueue.h"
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

// Records the thread on which the last owner of it (a coroutine frame it was moved into) freed it.
struct FreedOn {
    explicit FreedOn(std::atomic<std::thread::id>& where) : where_(&where) {}
    FreedOn(FreedOn&& o) noexcept : where_(std::exchange(o.where_, nullptr)) {}
    FreedOn(const FreedOn&) = delete;
    FreedOn& operator=(const FreedOn&) = delete;
    ~FreedOn() {
        if (where_) where_->store(CurrentThreadId());
    }
    std::atomic<std::thread::id>* where_;
};

// A world service that raises its flag as it goes, first of all the world's services: the flag
// says the world has begun to end, before the end waits for the pool work it holds up.
struct WorldEnding {
    explicit WorldEnding(Engine::World& world) { world.EndFirst<WorldEnding>(Engine::WorldEndStage::PoolWork - 1); }
    std::atomic<bool>* flag = nullptr;
    ~WorldEnding() {
        if (flag) flag->store(true);
    }
};

// A world service that members join and leave; the flag falls as it goes.
struct Roster {
    std::atomic<bool>* alive = nullptr;
    int members = 0;
    ~Roster() {
        if (alive) alive->store(false);
    }
};

// A frame's local that leaves its roster as the frame goes, as a scene object leaves its manager.
struct RosterMember {
    RosterMember(Roster& roster, std::atomic<bool>& alive, int& leftWhileThere)
        : roster_(&roster), alive_(&alive), leftWhileThere_(&leftWhileThere) {
        ++roster_->members;
    }
    RosterMember(const RosterMember&) = delete;
    RosterMember& operator=(const RosterMember&) = delete;
    ~RosterMember() {
        if (!alive_->load()) return;  // the roster went first: leaving it now would touch freed memory
        --roster_->members;
        ++*leftWhileThere_;
    }
    Roster* roster_;
    std::atomic<bool>* alive_;
    int* leftWhileThere_;
};

// Makes a world of its own current, runs start(world) in it and lets the world go; release is
// raised from another thread only once the world has begun to end, so work held on it comes back
// to a world that is going.
template <class Start>
void EndWorldThenRelease(std::atomic<bool>& release, Start start) {
    std::atomic<bool> ending{false};
    std::thread releaser;
    {
        Engine::World world;
        Engine::World::Scope scope(world);
        start(world);
        world.Get<WorldEnding>().flag = &ending;
        releaser = std::thread([&ending, &release] {
            while (!ending.load()) std::this_thread::yield();
            release.store(true);
        });
    }
    releaser.join();
}

class LoopTest : public ::testing::Test {
protected:
    LoopTest() : scope_(world_) {}
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }

    Engine::World world_;
    Engine::World::Scope scope_;
};

}  // namespace loop_test
