#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/loop/LoopFixture.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/loop/ThreadPool.h"
#include "engine/core/World.h"
#include "framework/threading/AssetBundleCreateRequestAwaiter.h"
#include "framework/threading/TaskUtil.h"

using namespace Framework::Utility::Tasks;

namespace {

using loop_test::CurrentThreadId;
using loop_test::StepUntil;

class ThreadHopTest : public loop_test::LoopTest {
protected:
    ThreadHopTest() { AwaitableMainThreadDispatcher::InitializeContext(); }
};

struct HopTrace {
    std::thread::id start, onPool, back;
    bool continuedInCall = false;
    int64_t poolFrame = 0, backFrame = 0;
};

Engine::Task<void> HopAround(HopTrace& t) {
    t.start = CurrentThreadId();
    co_await TaskUtil::SwitchToMainThreadAsync();  // already there: same call
    t.continuedInCall = true;
    co_await TaskUtil::SwitchToThreadPoolAsync();
    t.onPool = CurrentThreadId();
    co_await TaskUtil::SwitchToMainThreadAsync();
    t.back = CurrentThreadId();
}

}  // namespace

TEST_F(ThreadHopTest, MainThreadSwitchIsInlineOnMainAndAQueueTurnFromThePool) {
    HopTrace trace;
    auto task = HopAround(trace);
    EXPECT_TRUE(trace.continuedInCall);
    ASSERT_TRUE(StepUntil(loop(), [&] { return task.IsCompleted(); }));
    task.Result();
    EXPECT_EQ(trace.start, std::this_thread::get_id());
    EXPECT_NE(trace.onPool, std::this_thread::get_id());
    EXPECT_EQ(trace.back, std::this_thread::get_id());
    EXPECT_EQ(AwaitableMainThreadDispatcher::mainThreadId(), std::this_thread::get_id());
}

// On a pool thread the switch to the pool still queues the continuation rather than running it.
TEST_F(ThreadHopTest, ThreadPoolSwitchNeverCompletesInPlace) {
    std::recursive_mutex m;
    std::atomic<int> state{0};  // 0 pending, 1 ran inline, 2 ran queued
    std::atomic<bool> checked{false};
    bool returned = false;  // guarded by m
    Engine::ThreadPool::Shared().QueueUserWorkItem([&] {
        AwaitableThreadPoolDispatcher::Awaiter awaiter = TaskUtil::SwitchToThreadPoolAsync().GetAwaiter();
        EXPECT_FALSE(awaiter.IsCompleted());
        std::lock_guard lock(m);
        awaiter.OnCompleted([&] {
            std::lock_guard inner(m);
            state = returned ? 2 : 1;
        });
        returned = true;
        checked = true;
    });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((state.load() == 0 || !checked.load()) && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    EXPECT_EQ(state.load(), 2);
}

TEST_F(ThreadHopTest, PostRunsOnTheMainThreadAtTheNextDrain) {
    std::atomic<int> ran{0};
    int value = 5;
    std::thread::id ranOn;
    Engine::ThreadPool::Shared().QueueUserWorkItem([&] {
        AwaitableMainThreadDispatcher::Post(
            [&](void* state) {
                ranOn = std::this_thread::get_id();
                ran = *static_cast<int*>(state);
            },
            &value);
    });
    ASSERT_TRUE(StepUntil(loop(), [&] { return ran.load() != 0; }));
    EXPECT_EQ(ran.load(), 5);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

namespace {

// The catch block runs only when the switch back fails into the frame on the thread it left.
Engine::Task<void> BackFromThePool([[maybe_unused]] loop_test::FreedOn freed, std::atomic<bool>& release,
                                   std::atomic<int>& ranAfter) {
    co_await TaskUtil::SwitchToThreadPoolAsync();
    while (!release.load()) std::this_thread::yield();
    try {
        co_await TaskUtil::SwitchToMainThreadAsync();
        ++ranAfter;
    } catch (...) {
        ++ranAfter;
    }
}

}  // namespace

// A hop back that finds its world going runs none of the rest of the coroutine, neither on the
// main thread nor (with an exception) on the pool: the frame is freed on the world's thread.
TEST(ThreadHopWorldEnd, AHopBackAsTheWorldGoesEndsTheCoroutineOnTheWorldsThread) {
    std::atomic<std::thread::id> freedOn{};
    std::atomic<bool> release{false};
    std::atomic<int> ranAfter{0};
    Engine::Task<void> task;
    loop_test::EndWorldThenRelease(release, [&](Engine::World&) {
        AwaitableMainThreadDispatcher::InitializeContext();
        task = BackFromThePool(loop_test::FreedOn(freedOn), release, ranAfter);
    });
    EXPECT_EQ(freedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(ranAfter.load(), 0);
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Pending);
}

TEST(ThreadHopNoWorld, SwitchWithoutAContextFails) {
    auto task = []() -> Engine::Task<void> { co_await TaskUtil::SwitchToMainThreadAsync(); }();
    // A thread with no world has no main thread: the awaiter says so instead of hanging.
    AwaitableMainThreadDispatcher::Awaiter awaiter;
    EXPECT_FALSE(awaiter.IsCompleted());
    EXPECT_THROW(awaiter.OnCompleted([] {}), std::logic_error);
    EXPECT_THROW(task.Result(), std::logic_error);
}

namespace {
Engine::Task<std::shared_ptr<Engine::AssetBundle>> LoadBundle(Engine::AssetBundleCreateRequest* request, bool& resumed) {
    auto bundle = co_await GetAwaiter(request);
    resumed = true;
    co_return bundle;
}
}  // namespace

TEST(AssetBundleAwaiter, DoneOrMissingGoesOnAtOnceOtherwiseOnCompletion) {
    Engine::World world;
    Engine::World::Scope scope(world);
    // Missing request: done, no bundle.
    bool resumed = false;
    auto missing = LoadBundle(nullptr, resumed);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(missing.Result(), nullptr);

    // Already done.
    Engine::AssetBundleCreateRequest done;
    done.Complete(std::make_shared<Engine::AssetBundle>("ui"));
    resumed = false;
    auto ready = LoadBundle(&done, resumed);
    EXPECT_TRUE(resumed);
    ASSERT_NE(ready.Result(), nullptr);
    EXPECT_EQ(ready.Result()->name(), "ui");

    // Pending: goes on when the request completes.
    Engine::AssetBundleCreateRequest pending;
    resumed = false;
    auto later = LoadBundle(&pending, resumed);
    EXPECT_FALSE(resumed);
    pending.Complete(std::make_shared<Engine::AssetBundle>("battle"));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(later.Result()->name(), "battle");
}
