/*
 * Tests queue steps that wait for something outside the queue: a coroutine task, or a request
 * which the test finishes by hand. Steps are registered under a number, put in line with RunFlow()
 * and moved only by Execute(), so the tests count passes to pin down when a result is noticed. The
 * step in line behind starts one pass after the one in which its predecessor completed. The last
 * test puts such a queue inside a state machine and lets the player loop drive it once per frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/core/World.h"
#include "framework/sequence/ApiRequestFlow.h"
#include "framework/sequence/AsyncTaskFlow.h"
#include "framework/sequence/CommonFlow.h"
#include "framework/sequence/CommonState.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "framework/sequence/FlowState.h"
#include "framework/sequence/FsmSystem.h"
#include "framework/sequence/SequenceTestFlows.h"

using namespace SequenceTest;
using Framework::Flow::ApiRequestFlow;
using Framework::Flow::AsyncTaskFlow;

namespace {

// A request of the tests: the test decides when and how it ends. `sendCompletes` makes Send()
// finish it at once.
struct FakeRequest {
    // Static because the flow creates the request itself, so the test has no object to configure
    // or to ask beforehand.
    static inline int sent = 0;
    static inline bool sendCompletes = false;
    // The request built most recently, which is how a test finishes one that it did not create.
    static inline FakeRequest* last = nullptr;

    FakeRequest() { last = this; }
    ~FakeRequest() {
        // Cleared only by the request it points to; an older one that dies later must not wipe the
        // pointer to a newer one.
        if (last == this) last = nullptr;
    }
    void Send() {
        ++sent;
        if (sendCompletes) Finish(true);
    }
    bool IsCompleted() const { return completed; }
    bool IsSucceeded() const { return succeeded; }
    // A failure is a completion too: Finish(false) ends the wait and leaves only IsSucceeded()
    // false.
    void Finish(bool success) {
        completed = true;
        succeeded = success;
    }

    std::string name;
    bool completed = false;
    bool succeeded = false;
};

class AsyncFlowTest : public WorldTest {
protected:
    void SetUp() override {
        // Statics outlive a test, so both are reset here. `last` needs no reset, as the destructor
        // clears it.
        FakeRequest::sent = 0;
        FakeRequest::sendCompletes = false;
    }
};

TEST_F(AsyncFlowTest, AsyncStepWaitsForItsTask) {
    Engine::TaskCompletionSource<void> source;
    int started = 0;
    FlowQueueSystem queue(2, 4);
    auto flow = std::make_shared<AsyncTaskFlow>(
        [&] {
            // Runs inside the queue's pass, not at registration, and so counts how often the task
            // was started.
            ++started;
            return source.task();
        },
        nullptr, nullptr, [&](auto&) { trace.Add("exit"); });
    queue.RegisterFlow(0, flow);
    queue.RegisterFlow(1, std::make_shared<ScriptedFlow>("next", trace));
    queue.RunFlow(0);
    queue.RunFlow(1);
    queue.Execute();
    EXPECT_EQ(started, 1);  // the task starts in the entry pass
    queue.Execute();
    queue.Execute();
    EXPECT_EQ(trace.Take(), "");
    // Nothing is called back at this moment: the flow looks at its task only during a pass, so the
    // exit callback waits for the next Execute().
    source.SetResult();
    queue.Execute();
    EXPECT_EQ(trace.Take(), "exit");
    EXPECT_TRUE(flow->IsSucceeded());
    queue.Execute();
    EXPECT_EQ(trace.Take(), "next< next next>");
}

TEST_F(AsyncFlowTest, AnAlreadyFinishedTaskStillTakesTwoPasses) {
    FlowQueueSystem queue(1, 1);
    // The entry pass only starts the task; that it has ended is found in the pass after. A request
    // can be quicker and complete in its entry pass, as a test below shows.
    queue.RegisterFlow(0, std::make_shared<AsyncTaskFlow>([] { return Engine::CompletedTask(); }));
    queue.RunFlow(0);
    queue.Execute();
    EXPECT_EQ(queue.RunFlowCount(), 1);
    queue.Execute();
    EXPECT_EQ(queue.RunFlowCount(), 0);
}

TEST_F(AsyncFlowTest, AFailedTaskIsLoggedOnceAndTheRunIsNotASuccess) {
    Engine::LogCapture log;
    Engine::TaskCompletionSource<void> source;
    FlowQueueSystem queue(2, 4);
    std::vector<std::string> failures;
    // The exit callback needs the flow it belongs to, which does not exist yet while the callback
    // is written. It captures this variable by reference and finds it filled in, since no pass
    // runs before that.
    AsyncTaskFlow* raw = nullptr;
    bool faultedAtExit = false;
    auto flow = std::make_shared<AsyncTaskFlow>(
        [&] { return source.task(); }, nullptr, nullptr,
        [&](auto&) { faultedAtExit = raw->IsFaulted(); },
        [&](auto&, std::exception_ptr e) {
            // Rethrowing is the way to reach the message, since an exception_ptr cannot be read
            // directly.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                failures.push_back(ex.what());
            }
        });
    raw = flow.get();
    queue.RegisterFlow(0, flow);
    queue.RegisterFlow(1, std::make_shared<ScriptedFlow>("next", trace));
    queue.RunFlow(0);
    queue.RunFlow(1);
    queue.Execute();
    // Failing the task logs nothing by itself; the flow reports it in the next pass.
    source.SetException(std::make_exception_ptr(std::runtime_error("master table broken")));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
    queue.Execute();
    // Logged once, in the pass that found the task ended, and the step completed in that pass.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("master table broken"));
    EXPECT_EQ(failures, (std::vector<std::string>{"master table broken"}));
    EXPECT_TRUE(faultedAtExit);
    EXPECT_FALSE(flow->IsSucceeded());
    // The failed step has left the queue, so a failure does not hold up the steps behind it.
    EXPECT_FALSE(queue.IsRunning(0));
    queue.Execute();
    EXPECT_EQ(trace.Take(), "next< next next>");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);

    // A new run starts clean.
    Engine::TaskCompletionSource<void> again;
    // The start callback captured source by reference, so assigning here gives the next run a
    // fresh pending task. Otherwise it would be handed the one that has already failed.
    source = again;
    queue.RunFlow(0);
    queue.Execute();
    EXPECT_FALSE(flow->IsFaulted());
}

TEST_F(AsyncFlowTest, ApiStepSendsInItsEntryPassAndWaitsForCompletion) {
    FlowQueueSystem queue(2, 4);
    std::vector<std::string> exits;
    auto api = std::make_shared<ApiRequestFlow<FakeRequest>>(
        [](auto&, FakeRequest* r) { r->name = "entry-filled"; }, nullptr,
        [&](auto&, FakeRequest* r) { exits.push_back(r->name + (r->IsSucceeded() ? ":ok" : ":failed")); });
    queue.RegisterFlow(0, api);
    queue.RegisterFlow(1, std::make_shared<ScriptedFlow>("next", trace));
    queue.RunFlow(0);
    queue.RunFlow(1);
    // By the end of this pass the request has been created, filled in by the entry callback and
    // sent once.
    queue.Execute();
    EXPECT_EQ(FakeRequest::sent, 1);
    ASSERT_NE(api->request(), nullptr);
    EXPECT_EQ(api->request()->name, "entry-filled");
    queue.Execute();
    FakeRequest::last->Finish(false);  // a completion later in the frame is seen at the next pass
    EXPECT_TRUE(exits.empty());
    queue.Execute();
    EXPECT_EQ(exits, (std::vector<std::string>{"entry-filled:failed"}));
    // The flow lets go of the request when the run ends, so whatever is needed from it has to be
    // copied out in the exit callback, as the names are here.
    EXPECT_EQ(api->request(), nullptr);
    // The request failed, yet the next step runs: reacting to a failure is up to the exit
    // callback.
    queue.Execute();
    EXPECT_EQ(trace.Take(), "next< next next>");
}

TEST_F(AsyncFlowTest, ApiStepCompletesInItsEntryPassWhenSendFinishes) {
    // Must be set before the pass, because Send() is called in the entry pass.
    FakeRequest::sendCompletes = true;
    FlowQueueSystem queue(1, 1);
    int exits = 0;
    queue.RegisterFlow(0, std::make_shared<ApiRequestFlow<FakeRequest>>(nullptr, nullptr, [&](auto&, FakeRequest* r) {
        // The sum tells the outcomes apart: 1 is one successful exit, 2 would be two of them and
        // 100 a failed one.
        exits += r->IsSucceeded() ? 1 : 100;
    }));
    queue.RunFlow(0);
    queue.Execute();
    EXPECT_EQ(queue.RunFlowCount(), 0);
    EXPECT_EQ(exits, 1);
}

TEST_F(AsyncFlowTest, ClearingTheQueueHandsTheUnfinishedRequestToTheExitCallback) {
    FlowQueueSystem queue(1, 1);
    std::vector<bool> seen;
    queue.RegisterFlow(0, std::make_shared<ApiRequestFlow<FakeRequest>>(nullptr, nullptr, [&](auto&, FakeRequest* r) {
        seen.push_back(r->IsCompleted());
        // Clear() runs the exit callback for a request still under way, so a callback cannot take
        // its call as proof of an answer and has to look at IsCompleted().
        seen.push_back(r->IsSucceeded());
    }));
    queue.RunFlow(0);
    queue.Execute();
    queue.Clear();
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

enum class Scene { Boot, Branch, Idle, Count };
enum class Job { Version, Master, Notice, Count };

// Keeps a reference to the log across two frame waits, so the vector has to outlive the task. The
// test clears it between frames and never replaces it.
Engine::Task<void> ParseMaster(std::vector<std::string>& log) {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    log.push_back("master parsed");
}

// A start-up scene in small: a machine whose first state runs three jobs in a queue (a request,
// an asynchronous task and a callback job), then branches into the idle state. Stepped by the
// loop once per frame.
TEST_F(AsyncFlowTest, StartUpSceneRunsItsJobsFrameByFrame) {
    auto& loop = world.Get<Engine::PlayerLoop>();
    // A fixed 1/60 s per frame makes the run independent of real time.
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    std::vector<std::string> log;
    auto jobs = std::make_shared<FlowQueueSystem>(KORVA::Sequence::EnumType<Job>{}, 32);
    FsmSystem fsm(KORVA::Sequence::EnumType<Scene>{});

    // Set by the entry callback in frame 1, which is what allows the test to finish the request
    // before frame 2.
    FakeRequest* version = nullptr;
    jobs->RegisterFlow(static_cast<int>(Job::Version),
                       std::make_shared<ApiRequestFlow<FakeRequest>>(
                           [&](auto&, FakeRequest* r) {
                               version = r;
                               log.push_back("version sent");
                           },
                           nullptr,
                           [&](auto&, FakeRequest* r) {
                               log.push_back(r->IsSucceeded() ? "version ok" : "version failed");
                           }));
    jobs->RegisterFlow(static_cast<int>(Job::Master),
                       std::make_shared<AsyncTaskFlow>([&] { return ParseMaster(log); }));
    jobs->RegisterFlow(static_cast<int>(Job::Notice), std::make_shared<CommonFlow<>>([&](auto&) {
                           log.push_back("notice");
                       }));
    // On entry the state puts all three jobs in line. Once the queue has run empty it calls its
    // exit callback and moves on to Branch.
    fsm.RegisterState(Scene::Boot, std::make_shared<FlowState>(
                                       jobs, FsmStatus::Continue, static_cast<int>(Scene::Branch),
                                       [](FsmSystem&, auto* queue) {
                                           queue->RunFlow(static_cast<int>(Job::Version));
                                           queue->RunFlow(static_cast<int>(Job::Master));
                                           queue->RunFlow(static_cast<int>(Job::Notice));
                                       },
                                       nullptr, [&](FsmSystem&, auto*) { log.push_back("boot done"); }));
    fsm.RegisterState(Scene::Branch, std::make_shared<CommonState>([&](FsmSystem& m) {
                          log.push_back("branch");
                          m.SetState(Scene::Idle);
                      }));
    fsm.RegisterState(Scene::Idle, std::make_shared<CommonState>());
    loop.AddHandler(Engine::LoopPhase::Update, [&] { fsm.Execute(); });

    std::vector<std::vector<std::string>> frames;
    for (int frame = 1; frame <= 7; ++frame) {
        // Done before the step, so that the pass of frame 2 already finds the request finished.
        if (frame == 2) version->Finish(true);
        // Empties the log, so each entry of frames holds only what happened in its own frame.
        log.clear();
        loop.Step();
        frames.push_back(log);
    }
    // The last frame packs three things into one pass. Notice completes in its entry pass, which
    // empties the queue, so Boot ends, and Branch is entered without waiting for another frame.
    const std::vector<std::vector<std::string>> expected = {
        {"version sent"},
        {"version ok"},
        {},                 // Master's entry pass starts the task
        {},                 // its first frame wait resumes after this frame's pass
        {"master parsed"},  // the task ends after this frame's pass
        {},                 // the pass that finds it ended completes the step
        {"notice", "boot done", "branch"},
    };
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(fsm.IsState(Scene::Idle));
    // Clears the machine while the locals that its callbacks capture are still alive.
    fsm.Clear();
}

}  // namespace
