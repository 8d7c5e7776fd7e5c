/*
 * Pins how many passes each kind of flow needs, and what a coroutine-driven flow does with the
 * things its routine can yield. Each pass begins a frame of a chosen length on the frame clock and
 * then executes the queue, so timed waits depend only on numbers in the test. A routine moves only
 * inside a pass: the first one takes it to its first yield, and later ones ask whether that wait
 * is over. Whether a flow has ended is read from the queue's count of runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Enumerator.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/World.h"
#include "framework/sequence/CommonFlow.h"
#include "framework/sequence/EnumeratorFlow.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "framework/sequence/WaitFlow.h"
#include "framework/sequence/SequenceTestFlows.h"

using namespace SequenceTest;
using KORVA::Sequence::Flow::EnumeratorFlow;
using KORVA::Sequence::Flow::WaitFlow;
using KORVA::Sequence::Flow::WaitTimeFlow;

namespace {

// An operation whose end the test controls: it reads the caller's flag afresh each time it is
// asked.
class FakeOperation : public Engine::AsyncOperation {
public:
    explicit FakeOperation(const bool& done) : done_(done) {}
    bool isDone() const override { return done_; }

private:
    // A reference, so that setting the flag after the yield is seen; the flag has to outlive the
    // operation.
    const bool& done_;
};

// Steps one flow in a queue of its own, one pass per frame on a stepped clock.
class FlowKindsTest : public WorldTest {
protected:
    // Only registers the flow and puts it in line; nothing of it runs before the first Pass().
    void Run(std::shared_ptr<KORVA::Sequence::IFlow> flow) {
        queue.RegisterFlow(0, std::move(flow));
        queue.RunFlow(0);
    }
    // One frame of dt seconds, then one pass; answers whether the run is still there.
    bool Pass(double dt = 0.25) {
        // The frame begins before the queue runs, so the flow sees this frame's time. Quarter
        // seconds are exact in binary, so repeated subtraction reaches 0 without a rounding rest.
        clock().BeginFrame(dt);
        queue.Execute();
        return queue.RunFlowCount() > 0;
    }
    Engine::FrameClock& clock() { return world.Get<Engine::FrameClock>(); }

    FlowQueueSystem queue{1, 2};
    std::vector<std::string> log;
};

// One routine and the number of passes it should take. The flag belongs to the case, and
// setFlagBefore stays empty where the routine does not use it.
struct WaitCase {
    const char* name;
    std::function<Engine::Enumerator(std::vector<std::string>& log, bool& flag)> routine;
    // Before pass i (0-based): whether to set the flag first.
    std::vector<bool> setFlagBefore;
    int passesUntilComplete;
};

// Passes 1 to 3 each stop at a yield, and pass 4 runs from the last one to the end.
Engine::Enumerator YieldsEmptyThreeTimes(std::vector<std::string>& log, bool&) {
    co_yield nullptr;
    co_yield nullptr;
    co_yield nullptr;
    log.push_back("end");
}

Engine::Enumerator InnerEndsAtOnce(std::vector<std::string>& log) {
    log.push_back("i1");
    co_return;
}
// Pass 1 stops at the yield, before the inner routine has run at all; pass 2 runs the inner one
// and the rest of this one.
Engine::Enumerator OuterWithNested(std::vector<std::string>& log, bool&) {
    log.push_back("o1");
    co_yield InnerEndsAtOnce(log);
    log.push_back("o2");
}

Engine::Enumerator SecondsWait(std::vector<std::string>& log, bool&) {
    co_yield Engine::WaitForSeconds(0.5f);
    log.push_back("after");
}

// Takes one pass more than an empty yield would: pass 1 reaches the wait, pass 2 sits it out and
// pass 3 ends the routine.
Engine::Enumerator EndOfFrameWait(std::vector<std::string>&, bool&) { co_yield Engine::WaitForEndOfFrame(); }

// The flag goes up before the fourth pass, and that same pass completes the flow.
Engine::Enumerator OperationWait(std::vector<std::string>&, bool& done) { co_yield FakeOperation(done); }

// Captures the flag by reference; a copy would stay false and the wait would never end.
Engine::Enumerator CustomWait(std::vector<std::string>&, bool& done) {
    co_yield Engine::WaitUntil([&done] { return done; });
}

// The count starts when a pass first sees the wait, not when it is yielded. Pass 4 comes at 1.0 s,
// short of 1.1 s, so pass 5 at 1.25 s is the one that ends it.
Engine::Enumerator RealtimeWait(std::vector<std::string>&, bool&) { co_yield Engine::WaitForSecondsRealtime(0.6f); }

// Yields the plain base type, which names no condition. It costs the same as an empty yield, and
// the flow must not hang on it.
Engine::Enumerator UnknownWait(std::vector<std::string>&, bool&) { co_yield Engine::YieldInstruction(); }

TEST_F(FlowKindsTest, EnumeratorWaitsInScenePasses) {
    const std::vector<WaitCase> cases = {
        // The first pass advances to the first yield; every empty yield costs one pass.
        {"three empty yields", YieldsEmptyThreeTimes, {}, 4},
        // The nested routine ends at its first advance; the outer goes on in the same pass.
        {"nested routine", OuterWithNested, {}, 2},
        // Seen first in pass 2 (no subtraction), 0.25 left in pass 3, 0 in pass 4.
        {"seconds wait 0.5 at 0.25 per frame", SecondsWait, {}, 4},
        {"end of frame costs one pass", EndOfFrameWait, {}, 3},
        {"async operation waits for done", OperationWait, {false, false, false, true}, 4},
        {"custom wait asks keepWaiting", CustomWait, {false, false, true}, 3},
        // 0.25 s of real time per frame: seen at 0.5 s, waits until 1.1 s.
        {"real-time seconds", RealtimeWait, {}, 5},
        {"an unknown instruction does not wait", UnknownWait, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case, so its frame clock starts afresh and time from the case before
        // cannot shift a wait.
        Engine::World caseWorld;
        Engine::World::Scope caseScope(caseWorld);
        FlowQueueSystem caseQueue(1, 1);
        bool flag = false;
        std::vector<std::string> caseLog;
        // The inner lambda keeps its own copy of the routine, while the log and the flag are
        // shared by reference.
        auto routine = c.routine;
        caseQueue.RegisterFlow(0, std::make_shared<EnumeratorFlow>([&, routine] { return routine(caseLog, flag); }));
        caseQueue.RunFlow(0);
        int pass = 0;
        // The limit turns a wait that never ends into a wrong count, and so a failed check, where
        // the test would otherwise hang.
        while (caseQueue.RunFlowCount() > 0 && pass < 20) {
            // The list may be shorter than the run, hence the size check. Once raised, the flag
            // stays raised.
            if (static_cast<size_t>(pass) < c.setFlagBefore.size() && c.setFlagBefore[pass]) flag = true;
            caseWorld.Get<Engine::FrameClock>().BeginFrame(0.25);
            caseQueue.Execute();
            ++pass;
        }
        EXPECT_EQ(pass, c.passesUntilComplete);
    }
}

TEST_F(FlowKindsTest, NestedRoutineEndHandsOverToTheOuterInTheSamePass) {
    bool unused = false;
    Run(std::make_shared<EnumeratorFlow>([&] { return OuterWithNested(log, unused); }));
    EXPECT_TRUE(Pass());
    EXPECT_EQ(log, (std::vector<std::string>{"o1"}));
    EXPECT_FALSE(Pass());
    EXPECT_EQ(log, (std::vector<std::string>{"o1", "i1", "o2"}));
}

// Adds nothing of its own; it is there to have a component on which StartCoroutine() can be
// called.
class RoutineHost : public Engine::Component {};

Engine::Enumerator ThreeFrames() {
    co_yield nullptr;
    co_yield nullptr;
    co_yield nullptr;
}

TEST_F(FlowKindsTest, WaitsForAnEngineRunRoutineToEnd) {
    auto& loop = world.Get<Engine::PlayerLoop>();
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    auto* host = Engine::SceneObject::Create("Host")->AddComponent<RoutineHost>();
    // The engine runs this routine, not the flow; the flow only watches the handle.
    std::shared_ptr<Engine::Coroutine> handle = host->StartCoroutine(ThreeFrames());
    // A lambda coroutine reads its captures from the closure object and not from its own frame, so
    // the closure must live as long as the routine does.
    Run(std::make_shared<EnumeratorFlow>([handle]() -> Engine::Enumerator { co_yield handle; }));
    std::vector<std::pair<bool, bool>> passes;  // (routine ended before the pass, flow still running)
    loop.AddHandler(Engine::LoopPhase::Update, [&] {
        // Read before the queue runs, so it is what the flow itself finds during this pass.
        const bool ended = handle->isDone();
        queue.Execute();
        passes.push_back({ended, queue.RunFlowCount() > 0});
    });
    // Stops once the flow has gone, or after eight frames if it never does.
    for (int frame = 0; frame < 8 && (passes.empty() || passes.back().second); ++frame) loop.Step();
    ASSERT_GE(passes.size(), 3u);
    EXPECT_FALSE(passes[0].first);  // still running when the flow first saw it
    // The flow must end in the first pass that finds the routine finished, neither a pass early
    // nor one late.
    for (size_t i = 0; i < passes.size(); ++i) EXPECT_EQ(passes[i].second, !passes[i].first) << "pass " << i + 1;
}

TEST_F(FlowKindsTest, FixedStepWaitEndsOnceAFixedStepHasRun) {
    // The outer lambda calls the inner one and returns its routine. The inner one captures
    // nothing, so the routine needs nothing from that short-lived closure.
    Run(std::make_shared<EnumeratorFlow>([] { return [](void) -> Engine::Enumerator { co_yield Engine::WaitForFixedUpdate(); }(); }));
    EXPECT_TRUE(Pass());   // advanced to the wait
    EXPECT_TRUE(Pass());   // first seen
    EXPECT_TRUE(Pass());   // no fixed step since
    // Begins and ends a fixed step between two passes, with no frame time added. The wait follows
    // the fixed steps and not the length of the frames.
    clock().BeginFixedStep();
    clock().EndFixedStep();
    EXPECT_FALSE(Pass());
}

TEST_F(FlowKindsTest, SecondsWaitRestartsFreshAfterTheRunWasCleared) {
    Run(std::make_shared<EnumeratorFlow>([] { return [](void) -> Engine::Enumerator { co_yield Engine::WaitForSeconds(1.0f); }(); }));
    EXPECT_TRUE(Pass());
    EXPECT_TRUE(Pass());  // seen: 1 s to go
    EXPECT_TRUE(Pass());  // 0.75 s
    // Drops the run with 0.75 s still to wait. RunFlow() then asks for a new routine, so nothing
    // of the old wait may carry over.
    queue.Clear();
    queue.RunFlow(0);
    int passes = 0;
    while (Pass()) ++passes;
    // advance, seen, 0.75, 0.5, 0.25, 0 -> the full second again
    EXPECT_EQ(passes + 1, 6);
}

TEST_F(FlowKindsTest, ErrorsFromTheRoutineReachTheCallerOfThePass) {
    Run(std::make_shared<EnumeratorFlow>([] {
        return [](void) -> Engine::Enumerator {
            co_yield nullptr;
            throw std::runtime_error("broken step");
        }();
    }));
    EXPECT_TRUE(Pass());
    // Does by hand what Pass() does, so that the throw is tied to Execute() itself.
    clock().BeginFrame(0.25);
    EXPECT_THROW(queue.Execute(), std::runtime_error);
    // The run whose routine threw is still counted, so catching the error does not take it out of
    // the queue.
    EXPECT_EQ(queue.RunFlowCount(), 1);
}

TEST_F(FlowKindsTest, EnumeratorFlowCallbacksAndMissingEnumerator) {
    std::vector<std::string> calls;
    // Without an enumerator there is nothing to wait for: all three callbacks run, in order,
    // within the entry pass.
    Run(std::make_shared<EnumeratorFlow>(nullptr, [&](auto&) { calls.push_back("entry"); },
                                         [&](auto&) { calls.push_back("execute"); },
                                         [&](auto&) { calls.push_back("exit"); }));
    EXPECT_FALSE(Pass());
    EXPECT_EQ(calls, (std::vector<std::string>{"entry", "execute", "exit"}));
}

TEST_F(FlowKindsTest, CommonFlowWithOnlyAnEntryCompletesInItsEntryPass) {
    int entries = 0;
    // With no execute callback nothing holds the flow back.
    Run(std::make_shared<CommonFlow<>>([&](auto&) { ++entries; }));
    EXPECT_FALSE(Pass());
    EXPECT_EQ(entries, 1);
}

TEST_F(FlowKindsTest, CommonFlowExecuteDecidesAndTypedFormPassesItsParameter) {
    std::vector<int> seen;
    int steps = 0;
    // The parameter 7 is handed to each callback. End keeps the flow for another pass and Complete
    // finishes it: calls 1 and 2 return End, call 3 returns Complete, and the exit then adds -7 in
    // the same pass.
    Run(std::make_shared<CommonFlow<int>>(
        7, nullptr,
        [&](auto&, int p) {
            seen.push_back(p);
            return ++steps < 3 ? FlowStatus::End : FlowStatus::Complete;
        },
        [&](auto&, int p) { seen.push_back(-p); }));
    EXPECT_TRUE(Pass());
    EXPECT_TRUE(Pass());
    EXPECT_FALSE(Pass());
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 7, -7}));
}

TEST_F(FlowKindsTest, WaitFlowWaitsUntilReleasedAndIsNotRearmed) {
    auto wait = std::make_shared<WaitFlow>();
    Run(wait);
    EXPECT_TRUE(Pass());
    EXPECT_TRUE(Pass());
    // Takes effect at the next pass; until then the flow is still in the queue.
    wait->SetWait(false);
    EXPECT_FALSE(Pass());
    queue.RunFlow(0);  // Wait stays false: the next run completes at once
    EXPECT_FALSE(Pass());
}

TEST_F(FlowKindsTest, WaitTimeFlowSubtractsFromItsEntryPass) {
    auto wait = std::make_shared<WaitTimeFlow>(0.5f);
    Run(wait);
    // The entry pass already takes its 0.25 s off, leaving 0.25. A WaitForSeconds inside a routine
    // differs: the pass that first sees it subtracts nothing.
    EXPECT_TRUE(Pass());
    EXPECT_FLOAT_EQ(wait->RemainTime(), 0.25f);
    EXPECT_FALSE(Pass());
    // The flow ends in the pass that brings the rest to 0, not in the one after.
    EXPECT_EQ(wait->RemainTime(), 0.0f);
}

}  // namespace
