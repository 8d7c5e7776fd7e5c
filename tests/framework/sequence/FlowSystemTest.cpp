/*
 * Steps the parallel and the queue flow system through scripted flows and compares what happens
 * with expected text. A test registers flows in numbered slots, starts runs of them with RunFlow,
 * then calls Execute once per pass. The flows write entry, steps and exit into a shared Trace;
 * Take returns that text and empties the trace, so a comparison covers just the events since the
 * previous Take. Engine::LogCapture collects the warnings and errors in the tests that check
 * misuse. Tests that cover both kinds of system with one body work through FlowSystemBase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/sequence/FlowGroup.h"
#include "framework/sequence/FlowQueueGroup.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "framework/sequence/FlowSystem.h"
#include "framework/sequence/SequenceTestFlows.h"

using namespace SequenceTest;
using KORVA::Sequence::ObjectRef;
using KORVA::Sequence::Flow::FlowGroup;
using KORVA::Sequence::Flow::FlowQueueGroup;
using KORVA::Sequence::Flow::FlowSystem;

namespace {

// The position in `scripts` is at once the slot number, the start order and the letter in the
// trace: scripts[2] belongs to slot 2 and prints as C. The size of `passes` decides how often
// Execute is called, so a trailing "" states that one more pass does nothing.
struct StatusCase {
    const char* name;
    bool queue;
    std::vector<std::vector<FlowStatus>> scripts;  // flows A, B, C ... started in that order
    std::vector<std::string> passes;                // the trace of each pass
};

// `slots` is the size of the flow table, `runners` the number of runs that can be pending or
// active at once. The two are independent, since one slot may be started several times.
std::unique_ptr<FlowSystemBase> MakeSystem(bool queue, int slots, int runners) {
    if (queue) return std::make_unique<FlowQueueSystem>(slots, runners);
    return std::make_unique<FlowSystem>(slots, runners);
}

TEST(FlowSystemTest, StatusesAcrossParallelAndSerialSystems) {
    // Example, third case: A answers Continue, Continue, End in pass 1, which gives three steps
    // and no exit. In pass 2 it answers Next, so it exits and B enters at once: "A A> B< B". In
    // the fourth case A has four End answers for three passes on purpose, because a flow whose
    // script is used up answers Complete and would let B in.
    const std::vector<StatusCase> cases = {
        {"queue: Next hands over in the pass, Complete at the next pass", true,
         {{Next}, {Complete}, {Complete}},
         {"A< A A> B< B B>", "C< C C>", ""}},
        {"queue: End keeps the flow for the next pass", true,
         {{End, Complete}, {Complete}},
         {"A< A", "A A>", "B< B B>"}},
        {"queue: Continue steps again within the pass", true,
         {{Continue, Continue, End, Next}, {End}},
         {"A< A A A", "A A> B< B", "B B>"}},
        {"queue: a flow that ends forever holds the queue", true,
         {{End, End, End, End}, {Complete}},
         {"A< A", "A", "A"}},
        {"parallel: every run is stepped each pass, Next and Complete alike", false,
         {{Next}, {Complete}, {End, Complete}},
         {"A< A A> B< B B> C< C", "C C>", ""}},
        {"parallel: Continue steps again within the pass", false,
         {{Continue, End, Complete}, {End, End, Complete}},
         {"A< A A B< B", "A A> B", "B B>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the system and the flows because a ScriptedFlow holds a reference to it;
        // locals are destroyed in reverse order, so the trace outlives them.
        Trace trace;
        const int n = static_cast<int>(c.scripts.size());
        // Eight runners are more than the two or three runs of a case, so running out of runners
        // cannot affect these traces.
        auto system = MakeSystem(c.queue, n, 8);
        std::vector<std::shared_ptr<ScriptedFlow>> flows;
        for (int i = 0; i < n; ++i) {
            flows.push_back(std::make_shared<ScriptedFlow>(std::string(1, char('A' + i)), trace, c.scripts[i]));
            system->RegisterFlow(i, flows.back());
        }
        for (int i = 0; i < n; ++i) system->RunFlow(i);
        for (size_t p = 0; p < c.passes.size(); ++p) {
            system->Execute();
            EXPECT_EQ(trace.Take(), c.passes[p]) << "pass " << p + 1;
        }
    }
}

// R0 (Complete) and R2 (Next) leave during the first pass, from the front and the middle of the
// running set. R1 and R3 must close up without being skipped or stepped twice, and R4, started
// afterwards, must come behind them. The counts follow: 4 - 2 = 2, then 2 + 1 = 3.
TEST(FlowSystemTest, ParallelPassClosesHolesAndKeepsStartOrder) {
    Trace trace;
    FlowSystem system(5, 8);
    std::vector<std::shared_ptr<ScriptedFlow>> flows;
    const std::vector<std::vector<FlowStatus>> scripts = {{Complete}, {End, End, End}, {Next}, {End, End, End}, {End}};
    for (int i = 0; i < 5; ++i) {
        flows.push_back(std::make_shared<ScriptedFlow>("R" + std::to_string(i), trace, scripts[i]));
        system.RegisterFlow(i, flows.back());
    }
    for (int i = 0; i < 4; ++i) system.RunFlow(i);
    system.Execute();
    EXPECT_EQ(trace.Take(), "R0< R0 R0> R1< R1 R2< R2 R2> R3< R3");
    EXPECT_EQ(system.RunFlowCount(), 2);
    system.RunFlow(4);
    system.Execute();
    EXPECT_EQ(trace.Take(), "R1 R3 R4< R4");
    EXPECT_EQ(system.RunFlowCount(), 3);
}

// In the parallel system a run added by a flow is reached before the pass ends. In the queue B has
// to wait for A to exit, and as A leaves with Complete rather than Next, B enters one pass later
// still, in the third.
TEST(FlowSystemTest, RunStartedDuringAPassIsSteppedInParallelAndWaitsInAQueue) {
    for (bool queue : {false, true}) {
        SCOPED_TRACE(queue ? "queue" : "parallel");
        Trace trace;
        auto system = MakeSystem(queue, 2, 4);
        auto a = std::make_shared<ScriptedFlow>("A", trace, std::vector<FlowStatus>{End, Complete});
        auto b = std::make_shared<ScriptedFlow>("B", trace);
        bool started = false;
        a->onExecute = [&](FlowSystemBase& s) {
            // A is stepped twice, first answering End and then Complete. Without the flag the
            // second step would start another run of B and change the later traces.
            if (!started) s.RunFlow(1);
            started = true;
        };
        system->RegisterFlow(0, a);
        system->RegisterFlow(1, b);
        system->RunFlow(0);
        system->Execute();
        EXPECT_EQ(trace.Take(), queue ? "A< A" : "A< A B< B B>");
        system->Execute();
        EXPECT_EQ(trace.Take(), queue ? "A A>" : "A A>");
        system->Execute();
        EXPECT_EQ(trace.Take(), queue ? "B< B B>" : "");
    }
}

// Ten End answers keep the flows from finishing by themselves, so an exit in the trace can come
// from Clear alone. After one pass the queue has entered just A; B and C are dropped without an
// Exit because they had no Entry.
TEST(FlowSystemTest, ClearExitsEnteredRunsOnlyAndFreesEveryRunner) {
    for (bool queue : {false, true}) {
        SCOPED_TRACE(queue ? "queue" : "parallel");
        Trace trace;
        // As many runners as runs: if Clear failed to give back even one, the third start below
        // would be refused and logged.
        auto system = MakeSystem(queue, 3, 3);
        for (int i = 0; i < 3; ++i) {
            system->RegisterFlow(i, std::make_shared<ScriptedFlow>(std::string(1, char('A' + i)), trace,
                                                                   std::vector<FlowStatus>(10, End)));
        }
        for (int i = 0; i < 3; ++i) system->RunFlow(i);
        system->Execute();
        // Throws away the entries and steps of the pass, so that the next Take shows what Clear
        // itself does.
        trace.Take();
        system->Clear();
        EXPECT_EQ(trace.Take(), queue ? "A>" : "A> B> C>");
        EXPECT_EQ(system->RunFlowCount(), 0);
        // Every runner is free again: three new runs start, and without a warning.
        Engine::LogCapture log;
        for (int i = 0; i < 3; ++i) system->RunFlow(i);
        EXPECT_EQ(system->RunFlowCount(), 3);
        EXPECT_EQ(log.Entries().size(), 0u);
    }
}

// A clears the system that is stepping it and then still answers Complete. The system must not
// finish that run a second time on the strength of this answer, or the runner accounting checked
// at the end would be off.
TEST(FlowSystemTest, ClearFromInsideAFlowStopsThePassWithoutLosingRunners) {
    for (bool queue : {false, true}) {
        SCOPED_TRACE(queue ? "queue" : "parallel");
        Trace trace;
        auto system = MakeSystem(queue, 2, 2);
        auto a = std::make_shared<ScriptedFlow>("A", trace, std::vector<FlowStatus>{Complete});
        auto b = std::make_shared<ScriptedFlow>("B", trace, std::vector<FlowStatus>{End, End, End});
        a->onExecute = [](FlowSystemBase& s) { s.Clear(); };
        system->RegisterFlow(0, a);
        system->RegisterFlow(1, b);
        // B is started first, so the parallel pass steps B and then A, and the Clear hits a run
        // already stepped in this pass as well as the one being stepped.
        system->RunFlow(1);
        system->RunFlow(0);
        system->Execute();
        if (queue) system->Execute();  // B holds the front of a queue; A never runs there
        EXPECT_EQ(system->RunFlowCount(), queue ? 2 : 0);
        // Empties the queue, which still holds both runs; the parallel system is already empty
        // here. Both then start the capacity check from zero.
        system->Clear();
        Engine::LogCapture log;
        system->RunFlow(0);
        system->RunFlow(1);
        system->RunFlow(1);  // one more than there are runners
        EXPECT_EQ(system->RunFlowCount(), 2);
        // Errors and warnings are added up because the systems differ in how they report a full
        // set of runners: the queue logs an error, the parallel system a warning. Two starts fit,
        // the third gives exactly one message.
        EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Warning), 1u);
    }
}

TEST(FlowSystemTest, RegistrationRules) {
    Engine::LogCapture log;
    Trace trace;
    FlowQueueSystem system(2, 4);
    auto first = std::make_shared<ScriptedFlow>("first", trace);
    auto second = std::make_shared<ScriptedFlow>("second", trace);
    system.RegisterFlow(0, first);
    system.RegisterFlow(0, second);  // a filled slot keeps its flow
    system.RegisterFlow(5, second);  // outside the table: ignored
    system.RegisterFlow(-1, second);
    // A taken slot and an index outside the table are ignored silently; a null flow is the case
    // that gets a warning.
    EXPECT_EQ(log.Entries().size(), 0u);
    system.RegisterFlow(1, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "flow is null."));
    EXPECT_EQ(system.Flows()[0], first);
    EXPECT_EQ(system.Flows()[1], nullptr);

    // A run of the empty slot finishes at its first step without touching any flow.
    system.RunFlow(1);
    // Started behind the run of the empty slot. That run ends like Complete, not like Next, so
    // `first` is not entered until the second pass.
    system.RunFlow(0);
    EXPECT_TRUE(system.IsRunning(1));
    system.Execute();
    EXPECT_EQ(trace.Take(), "");
    // IsRunning is already true for a run that waits in the queue and has not been entered.
    EXPECT_TRUE(system.IsRunning(0));
    system.Execute();
    EXPECT_EQ(trace.Take(), "first< first first>");
    EXPECT_FALSE(system.IsRunning(0));
}

// A status the system does not know is handled like Continue: 7 leads to a second step in the same
// pass, and the End after it keeps the run alive, hence two steps and no exit.
TEST(FlowSystemTest, UnknownStatusIsReportedAndStepAgain) {
    Engine::LogCapture log;
    Trace trace;
    FlowSystem system(1, 1);
    system.RegisterFlow(0, std::make_shared<ScriptedFlow>("A", trace,
                                                          std::vector<FlowStatus>{static_cast<FlowStatus>(7), End}));
    system.RunFlow(0);
    system.Execute();
    EXPECT_EQ(trace.Take(), "A< A A");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "invalid status.:7"));
}

TEST(FlowSystemTest, UserParameterIsVisibleOnlyWhileItsRunIsStepped) {
    FlowQueueSystem system(1, 4);
    std::vector<int> seen;
    Trace trace;
    auto flow = std::make_shared<ScriptedFlow>("A", trace);
    // static_cast does no check at run time, so each RunFlow of this slot has to pass a shared
    // int; a missing parameter would be dereferenced as null.
    flow->onExecute = [&](FlowSystemBase& s) { seen.push_back(*static_cast<int*>(s.UserParameter().get())); };
    system.RegisterFlow(0, flow);
    system.RunFlow(0, std::make_shared<int>(5));
    // A second run of the same slot with its own parameter. The flow has no script and completes
    // at its first step, so the passes see 5 and then 6.
    system.RunFlow(0, std::make_shared<int>(6));
    system.Execute();
    // The parameter is withdrawn after the pass even though the run carrying 6 is still waiting.
    EXPECT_EQ(system.UserParameter(), nullptr);
    system.Execute();
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

TEST(FlowSystemTest, MisuseIsReportedAndDropped) {
    Engine::LogCapture log;
    Trace trace;
    FlowQueueSystem queue(1, 1);
    queue.RegisterFlow(0, std::make_shared<ScriptedFlow>("A", trace));
    queue.RunFlow(0);
    queue.RunFlow(0);  // no runner left
    queue.RunFlow(3);  // no such slot
    EXPECT_EQ(queue.RunFlowCount(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);

    // Drops the two errors of the queue so the count below covers the parallel system alone.
    log.Clear();
    FlowSystem parallel(1, 2);  // two runners, ring of two
    parallel.RegisterFlow(0, std::make_shared<ScriptedFlow>("B", trace));
    for (int i = 0; i < 3; ++i) parallel.RunFlow(0);
    EXPECT_EQ(parallel.RunFlowCount(), 2);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
}

TEST(FlowSystemTest, FlowGroupStartsAllItsFlowsAndCompletesWithTheLast) {
    Engine::LogCapture log;
    Trace trace;
    std::vector<int> params;
    auto a = std::make_shared<ScriptedFlow>("A", trace, std::vector<FlowStatus>{Complete});
    auto b = std::make_shared<ScriptedFlow>("B", trace, std::vector<FlowStatus>{End, Complete});
    b->onExecute = [&](FlowSystemBase& s) { params.push_back(*static_cast<int*>(s.UserParameter().get())); };
    auto group = std::make_shared<FlowGroup>(std::vector<std::shared_ptr<KORVA::Sequence::IFlow>>{a, b},
                                             [&](FlowSystemBase&) { trace.Add("G<"); }, nullptr,
                                             [&](FlowSystemBase&) { trace.Add("G>"); });
    // A group starts its own flows when it is entered. Starting or registering one from outside is
    // refused with a warning.
    group->RunFlow(0);
    group->RegisterFlow(0, a);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "invalid operation. RunFlow."));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "invalid operation. RegisterFlow."));

    FlowQueueSystem outer(2, 4);
    auto after = std::make_shared<ScriptedFlow>("Z", trace);
    outer.RegisterFlow(0, group);
    outer.RegisterFlow(1, after);
    // The group hands the parameter of its own run down to its flows. B is stepped in two passes
    // and reads 42 both times.
    outer.RunFlow(0, std::make_shared<int>(42));
    outer.RunFlow(1);
    outer.Execute();
    EXPECT_EQ(trace.Take(), "G< A< A A> B< B");
    outer.Execute();
    // The group finishes in the pass of its slowest flow, B, but with Complete, so Z enters one
    // pass later.
    EXPECT_EQ(trace.Take(), "B B> G>");
    outer.Execute();
    EXPECT_EQ(trace.Take(), "Z< Z Z>");
    EXPECT_EQ(params, (std::vector<int>{42, 42}));
}

TEST(FlowSystemTest, FlowQueueGroupCountsDownAndStartsOverWhenRunAgain) {
    Trace trace;
    auto a = std::make_shared<ScriptedFlow>("A", trace, std::vector<FlowStatus>{Complete});
    auto b = std::make_shared<ScriptedFlow>("B", trace, std::vector<FlowStatus>{Next});
    auto c = std::make_shared<ScriptedFlow>("C", trace, std::vector<FlowStatus>{End, Complete});
    auto group = std::make_shared<FlowQueueGroup>(std::vector<std::shared_ptr<KORVA::Sequence::IFlow>>{a, b, c});
    FlowSystem outer(1, 2);
    outer.RegisterFlow(0, group);
    // The count of a queue group is the number of flows still to finish, and it is 3 before the
    // group has been run at all.
    EXPECT_EQ(group->RunFlowCount(), 3);
    outer.RunFlow(0);
    outer.Execute();
    EXPECT_EQ(trace.Take(), "A< A A>");
    EXPECT_EQ(group->RunFlowCount(), 2);
    outer.Execute();
    // B answers Next, so C is entered in the same pass; one flow finished, and the count goes from
    // 2 to 1.
    EXPECT_EQ(trace.Take(), "B< B B> C< C");
    EXPECT_EQ(group->RunFlowCount(), 1);
    EXPECT_EQ(outer.RunFlowCount(), 1);
    outer.Execute();
    EXPECT_EQ(trace.Take(), "C C>");
    EXPECT_EQ(group->RunFlowCount(), 0);
    EXPECT_EQ(outer.RunFlowCount(), 0);  // the group completed in the pass its last flow finished

    a->SetScript({Complete});
    // A finished group can be run again and begins with A, not where the previous run stopped.
    outer.RunFlow(0);
    outer.Execute();
    EXPECT_EQ(trace.Take(), "A< A A>");
}

TEST(FlowSystemTest, ClearReachesIntoNestedSystemsFirst) {
    Trace trace;
    auto inner = std::make_shared<ScriptedFlow>("I", trace, std::vector<FlowStatus>(10, End));
    auto group = std::make_shared<FlowGroup>(std::vector<std::shared_ptr<KORVA::Sequence::IFlow>>{inner}, nullptr,
                                             nullptr, [&](FlowSystemBase&) { trace.Add("G>"); });
    FlowQueueSystem outer(1, 1);
    outer.RegisterFlow(0, group);
    outer.RunFlow(0);
    outer.Execute();
    trace.Take();
    outer.Clear();
    // The inner flow exits before the callback of the group that contains it, so a group's exit
    // can count on its flows having left already.
    EXPECT_EQ(trace.Take(), "I> G>");
    EXPECT_EQ(group->RunFlowCount(), 0);
}

}  // namespace
