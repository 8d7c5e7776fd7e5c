/*
 * Checks that work queued on the shared pool runs on a pool thread with the queuing thread's world
 * and channel current, and that an exception thrown by one item ends up in the log.
 */
#include "engine/loop/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {
template <class F>
bool WaitFor(F done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // Gives up after five seconds, so work that never runs fails the test instead of hanging
        // it.
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}
}  // namespace

TEST(ThreadPool, WorkCarriesItsWorldAndAThrowingItemIsLogged) {
    LogCapture log;
    World world;
    World::Scope scope(world);
    std::shared_ptr<MainThreadChannel> expected = world.Get<MainThreadQueue>().channel();
    std::atomic<World*> seenWorld{nullptr};
    std::atomic<bool> sameChannel{false}, onPool{false}, after{false};
    ThreadPool::Shared().QueueUserWorkItem([] { throw std::runtime_error("worker failed"); });
    ThreadPool::Shared().QueueUserWorkItem([&] {
        seenWorld = World::CurrentOrNull();
        sameChannel = ThreadPool::CurrentChannel() == expected;
        onPool = ThreadPool::IsPoolThread();
        // Stored last: once the waiting thread reads true here, the three results above are
        // visible to it too.
        after = true;
    });
    // Waits for both items, as the second finishing does not prove the first one's exception has
    // been logged yet.
    ASSERT_TRUE(WaitFor([&] { return after.load() && log.Contains("worker failed"); }));
    EXPECT_EQ(seenWorld.load(), &world);
    EXPECT_TRUE(sameChannel.load());
    EXPECT_TRUE(onPool.load());
    EXPECT_FALSE(ThreadPool::IsPoolThread());
}
