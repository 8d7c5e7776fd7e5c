/*
 * Runs state machines frame by frame and checks when states are entered, stepped and left. States
 * sit in numbered slots and slot 0 is the first current one. A call to Execute steps the current
 * state, and a change asked for with SetState or Next is carried out after that step. The returned
 * FsmStatus decides the timing: Continue enters the successor in the same call, End leaves it to
 * the next one. Further tests join machines with flow systems, as a state that waits for jobs and
 * as a flow that wraps a machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/core/World.h"
#include "framework/sequence/CommonState.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "framework/sequence/FlowState.h"
#include "framework/sequence/FsmFlow.h"
#include "framework/sequence/FsmSystem.h"
#include "framework/sequence/SequenceTestFlows.h"

using namespace SequenceTest;
using KORVA::Sequence::EnumType;
using KORVA::Sequence::Flow::FsmFlow;
using KORVA::Sequence::Fsm::ImmediateNextState;
using KORVA::Sequence::Fsm::IState;
using KORVA::Sequence::Fsm::WaitTimeState;

namespace {

// The enumerator values are slot numbers, so their order matters: Download is 3, the slot in which
// the fixture registers S3.
enum class MainState { Boot, Branch, Idle, Download, Finish, Done, Count };

// A state that writes "S<", "S" and "S>" into the trace; its Execute answers `answer` and may
// make a request first.
class TraceState : public IState {
public:
    // The answer is fixed for the life of the state. The default End makes a change of state take
    // effect a frame later, which keeps the traces one state per frame.
    TraceState(std::string name, Trace& trace, FsmStatus answer = FsmStatus::End)
        : name_(std::move(name)), trace_(trace), answer_(answer) {}
    void Entry(FsmSystem& fsm) override {
        trace_.Add(name_ + "<");
        if (onEntry) onEntry(fsm);
    }
    FsmStatus Execute(FsmSystem& fsm) override {
        trace_.Add(name_);
        // Runs before the answer is returned, so a request made here is already known to the
        // machine when it looks at the status.
        if (onExecute) onExecute(fsm);
        return answer_;
    }
    void Exit(FsmSystem& fsm) override {
        trace_.Add(name_ + ">");
        if (onExit) onExit(fsm);
    }
    // Optional hooks, skipped while empty. They run after the state's own trace entry, so whatever
    // they add follows it.
    std::function<void(FsmSystem&)> onEntry, onExecute, onExit;

private:
    std::string name_;
    Trace& trace_;
    FsmStatus answer_;
};

// A machine over MainState whose state 0 is a FlowState over a job queue; the job finishes in
// the second frame.
struct FlowStateFixture {
    // The callbacks capture `this`, so a fixture must not be copied or moved once built. The
    // members used here have their initializers below, which run before this body.
    explicit FlowStateFixture(FsmStatus exitStatus) {
        jobs->RegisterFlow(0, job);
        fsm.RegisterState(0, std::make_shared<FlowState>(
                                 jobs, exitStatus, 3, [this](FsmSystem&, auto* flow) {
                                     trace.Add("S0<");
                                     // The job is started on entry, so entering state 0 again
                                     // queues it again.
                                     flow->RunFlow(0);
                                 },
                                 nullptr, [this](FsmSystem&, auto*) { trace.Add("S0>"); }));
        fsm.RegisterState(3, std::make_shared<TraceState>("S3", trace));
    }
    // Stays ahead of `job`, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    Trace trace;
    std::shared_ptr<FlowQueueSystem> jobs = std::make_shared<FlowQueueSystem>(2, 4);
    std::shared_ptr<ScriptedFlow> job = std::make_shared<ScriptedFlow>("J", trace, std::vector<FlowStatus>{End, Complete});
    FsmSystem fsm{EnumType<MainState>{}};
};

TEST(FsmSystemTest, FlowStateWithContinueEntersItsSuccessorInTheFrameTheJobsFinish) {
    FlowStateFixture f(FsmStatus::Continue);
    f.fsm.Execute();
    EXPECT_EQ(f.trace.Take(), "S0< J< J");
    f.fsm.Execute();
    EXPECT_EQ(f.trace.Take(), "J J> S0> S3< S3");
    EXPECT_TRUE(f.fsm.IsState(MainState::Download));
}

TEST(FsmSystemTest, FlowStateWithEndEntersItsSuccessorAFrameLater) {
    FlowStateFixture f(FsmStatus::End);
    f.fsm.Execute();
    EXPECT_EQ(f.trace.Take(), "S0< J< J");
    f.fsm.Execute();
    // The jobs finish and S0 is left in this frame exactly as with Continue; what moves to the
    // third frame is the entry of S3.
    EXPECT_EQ(f.trace.Take(), "J J> S0>");
    f.fsm.Execute();
    EXPECT_EQ(f.trace.Take(), "S3< S3");
}

TEST(FsmSystemTest, RequestsAreCarriedOutAfterTheCurrentStateRanOnce) {
    Trace trace;
    FsmSystem fsm(4);
    auto s0 = std::make_shared<TraceState>("A", trace);
    auto s1 = std::make_shared<TraceState>("B", trace);
    auto s2 = std::make_shared<TraceState>("C", trace);
    fsm.RegisterState(0, s0);
    fsm.RegisterState(1, s1);
    fsm.RegisterState(2, s2);

    // Asked from outside before the first frame: state 0 is entered and run once, then left.
    fsm.SetState(2);
    fsm.Execute();
    EXPECT_EQ(trace.Take(), "A< A A>");
    fsm.Execute();
    EXPECT_EQ(trace.Take(), "C< C");

    // Asking for the current state keeps a request pending for another.
    fsm.SetState(1);
    fsm.SetState(2);
    // The current state is 2, so SetState(2) is no request and does not cancel the one for 1.
    EXPECT_EQ(fsm.NextState(), 1);
    fsm.Execute();
    EXPECT_EQ(trace.Take(), "C C>");
    // The machine already reports the new state here, although B is not entered until the next
    // Execute.
    EXPECT_TRUE(fsm.IsState(1));

    // A request made inside Exit replaces the pending one.
    s1->onExit = [](FsmSystem& m) { m.SetState(0); };
    // The request for 2 starts the change, then the Exit of B asks for 0, and the machine goes
    // there instead.
    fsm.SetState(2);
    fsm.Execute();
    EXPECT_EQ(trace.Take(), "B< B B>");
    EXPECT_TRUE(fsm.IsState(0));
}

TEST(FsmSystemTest, NextAndImmediateNextState) {
    Trace trace;
    FsmSystem fsm(3);
    fsm.RegisterState(0, std::make_shared<ImmediateNextState>(FsmStatus::Continue, [&](FsmSystem&) { trace.Add("I<"); },
                                                             [&](FsmSystem&) { trace.Add("I>"); }));
    fsm.RegisterState(1, std::make_shared<ImmediateNextState>(FsmStatus::End));
    auto last = std::make_shared<TraceState>("L", trace);
    fsm.RegisterState(2, last);
    // Continue: state 1 is entered and run in the same call; it asks for 2 and answers End.
    fsm.Execute();
    // State 1 has no callbacks and leaves no mark in the trace; that it ran shows in the machine
    // standing at 2 after a single call.
    EXPECT_EQ(trace.Take(), "I< I>");
    EXPECT_TRUE(fsm.IsState(2));
    fsm.Execute();
    EXPECT_EQ(trace.Take(), "L< L");
    // In the last slot Next requests nothing.
    fsm.Next();
    EXPECT_EQ(fsm.NextState(), FsmSystem::InvalidStateIndex);
}

TEST(FsmSystemTest, WaitTimeStateCountsScaledFrameTime) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& clock = world.Get<Engine::FrameClock>();
    FsmSystem fsm(2);
    auto wait = std::make_shared<WaitTimeState>(0.5f, FsmStatus::End);
    fsm.RegisterState(0, wait);
    Trace trace;
    fsm.RegisterState(1, std::make_shared<TraceState>("N", trace));
    int frames = 0;
    // The limit of 10 ends the loop if the state never asks for its successor; the count check
    // below then fails instead of the test hanging.
    while (fsm.IsState(0) && frames < 10) {
        // Sets the frame time that the wait state subtracts, so it has to come before Execute in
        // each round.
        clock.BeginFrame(0.2);
        fsm.Execute();
        ++frames;
    }
    EXPECT_EQ(frames, 3);  // 0.3, 0.1, then -0.1 asks for the next state
}

TEST(FsmSystemTest, ClearExitsTheRunningJobThenTheStateAndReturnsToSlotZero) {
    FlowStateFixture f(FsmStatus::Continue);
    f.fsm.SetState(0);
    f.fsm.Execute();
    f.trace.Take();
    f.fsm.Clear();
    // The job exits before the state that started it.
    EXPECT_EQ(f.trace.Take(), "J> S0>");
    EXPECT_TRUE(f.fsm.IsState(0));
    EXPECT_EQ(f.jobs->RunFlowCount(), 0);
    // The next frame enters state 0 afresh.
    f.job->SetScript({End});
    f.fsm.Execute();
    EXPECT_EQ(f.trace.Take(), "S0< J< J");
}

TEST(FsmSystemTest, NestedMachineAlwaysAnswersEndAndIsLeftOnlyOnRequest) {
    Trace trace;
    auto inner = std::make_shared<FsmSystem>(2, [&](FsmSystem&) { trace.Add("M<"); }, nullptr,
                                             [&](FsmSystem&) { trace.Add("M>"); });
    inner->RegisterState(0, std::make_shared<TraceState>("a", trace, FsmStatus::Continue));
    // The cast back is valid because slot 0 was filled with a TraceState just above.
    auto a = std::static_pointer_cast<TraceState>(inner->States()[0]);
    a->onExecute = [](FsmSystem& m) { m.SetState(1); };
    inner->RegisterState(1, std::make_shared<TraceState>("b", trace));
    FsmSystem outer(2);
    outer.RegisterState(0, inner);
    outer.RegisterState(1, std::make_shared<TraceState>("X", trace));
    outer.Execute();
    // The Continue of state a is used up inside the inner machine, which moves on to b in the same
    // call. The outer machine gets End and stays in slot 0.
    EXPECT_EQ(trace.Take(), "M< a< a a> b< b");
    outer.Execute();
    EXPECT_EQ(trace.Take(), "b");
    outer.SetState(1);
    outer.Execute();
    // The inner machine is stepped once more before the request is carried out. Its own exit
    // callback then comes before the exit of its current state, the reverse of the order in a
    // FlowGroup.
    EXPECT_EQ(trace.Take(), "b M> b>");
    EXPECT_TRUE(inner->IsState(0));
    outer.Execute();
    EXPECT_EQ(trace.Take(), "X< X");
}

TEST(FsmSystemTest, FsmFlowCompletesInThePassTheMachineReachesItsExitState) {
    Trace trace;
    auto machine = std::make_shared<FsmSystem>(6);
    for (int i = 0; i < 6; ++i) {
        auto state = std::make_shared<TraceState>("s" + std::to_string(i), trace);
        // States 2 to 4 advance by themselves, one per pass as they answer End. The others never
        // ask for a change, so leaving state 0 is due to the flow's request for its start state.
        if (i >= 2 && i < 5) state->onExecute = [](FsmSystem& m) { m.Next(); };
        machine->RegisterState(i, state);
    }
    auto flow = std::make_shared<FsmFlow>(machine, 2, 5);
    FlowQueueSystem queue(1, 1);
    queue.RegisterFlow(0, flow);
    queue.RunFlow(0);
    queue.Execute();  // asks for 2: state 0 runs once and is left
    EXPECT_EQ(trace.Take(), "s0< s0 s0>");
    queue.Execute();
    queue.Execute();
    EXPECT_EQ(trace.Take(), "s2< s2 s2> s3< s3 s3>");
    EXPECT_EQ(queue.RunFlowCount(), 1);
    queue.Execute();  // 4 -> 5
    // The flow is done as soon as the machine stands at 5; s5 itself is neither entered nor run.
    EXPECT_EQ(trace.Take(), "s4< s4 s4>");
    EXPECT_EQ(queue.RunFlowCount(), 0);
}

TEST(FsmSystemTest, RegistrationRulesAndEmptySlots) {
    Engine::LogCapture log;
    Trace trace;
    FsmSystem fsm(2);
    auto first = std::make_shared<TraceState>("first", trace);
    fsm.RegisterState(0, first);
    fsm.RegisterState(0, std::make_shared<TraceState>("second", trace));
    fsm.RegisterState(7, first);
    EXPECT_EQ(log.Entries().size(), 0u);
    fsm.RegisterState(1, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "state is null."));
    EXPECT_EQ(fsm.States()[0], first);

    // An empty current slot does nothing, and a request stays pending there.
    FsmSystem empty(2);
    empty.Execute();
    empty.SetState(1);
    empty.Execute();
    // Requests are carried out after a step of the current state, and an empty slot has none to
    // step.
    EXPECT_EQ(empty.NextState(), 1);
    // An index outside the table leaves the machine idle instead of reading past it.
    fsm.SetState(9);
    fsm.Execute();
    fsm.Execute();
    EXPECT_EQ(fsm.CurrentState(), 9);
    EXPECT_EQ(trace.Take(), "first< first first>");
}

TEST(FsmSystemTest, CommonStateBranchesFromItsEntry) {
    Trace trace;
    bool saved = true;
    FsmSystem fsm(3);
    // `saved` is captured by reference and read when the state is entered, not when it is
    // registered. Here it is true, so slot 2 is chosen and "new" never appears.
    fsm.RegisterState(0, std::make_shared<CommonState>([&](FsmSystem& m) { m.SetState(saved ? 2 : 1); }));
    fsm.RegisterState(1, std::make_shared<TraceState>("new", trace));
    fsm.RegisterState(2, std::make_shared<TraceState>("resume", trace));
    fsm.Execute();
    fsm.Execute();
    EXPECT_EQ(trace.Take(), "resume< resume");
}

}  // namespace
