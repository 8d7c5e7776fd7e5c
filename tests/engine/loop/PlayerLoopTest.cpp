/*
 * Steps a PlayerLoop by hand and checks what its handlers saw: the order of phases, the number of
 * fixed steps in a frame, changes to the handler list during a phase, and which World is current.
 * The tests share one pattern: get the loop from a World, register handlers that write to local
 * state, call Step, then compare that state. Where timing matters, a fixed time source is set
 * before the first Step, so the counts don't depend on the real clock.
 */
#include "engine/loop/PlayerLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

struct Traced {
    World world;
    std::vector<std::string> trace;

    PlayerLoop& loop() { return world.Get<PlayerLoop>(); }
    // The handler keeps a pointer to this Traced, so the object must stay where it is once marked.
    // The name is copied in because the handler outlives the call.
    void Mark(LoopPhase phase, std::string name) {
        loop().AddHandler(phase, [this, name] { trace.push_back(name); });
    }
};

}  // namespace

// dt 1/30 with the fixed step 1/60: two fixed steps, each FixedUpdate, physics, continuations,
// then the rest of the frame in its documented order.
TEST(PlayerLoop, PhasesRunInTheDocumentedOrder) {
    Traced t;
    t.loop().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 30.0));
    const std::pair<LoopPhase, const char*> phases[] = {
        {LoopPhase::SceneLoading, "scene"},   {LoopPhase::EndOfFrame, "eof"},
        {LoopPhase::Render, "render"},        {LoopPhase::DestroyPass, "destroy"},
        {LoopPhase::LateContinuations, "lc"}, {LoopPhase::LateUpdate, "late"},
        {LoopPhase::UpdateContinuations, "uc"}, {LoopPhase::Update, "update"},
        {LoopPhase::FixedContinuations, "fc"}, {LoopPhase::Physics, "physics"},
        {LoopPhase::FixedUpdate, "fixed"},    {LoopPhase::StartPass, "start"},
        {LoopPhase::Input, "input"},          {LoopPhase::MainThreadQueue, "queue"},
    };
    for (const auto& [phase, name] : phases) t.Mark(phase, name);  // registration order does not matter
    t.loop().Step();
    // "start" was marked once but is expected twice: the start pass runs before the fixed steps
    // and again before update.
    const std::vector<std::string> expected = {"queue", "input", "start", "fixed",  "physics", "fc",
                                               "fixed", "physics", "fc",  "start",  "update",  "uc",
                                               "late",  "lc",      "destroy", "render", "eof", "scene"};
    EXPECT_EQ(t.trace, expected);
}

TEST(PlayerLoop, FixedStepsFollowScaledTimeWithinTheMaximumStep) {
    struct Case {
        double dt;
        float scale;
        std::vector<int> stepsPerFrame;
    };
    // Steps per frame are dt * scale / (1/60), with the remainder carried over: at 1/120 each
    // frame adds half a step, giving 0, 1, 0, 1. The capped stall gives (1/3) / (1/60) = 20.
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, {1, 1, 1}},
        {1.0 / 30.0, 1.0f, {2, 2, 2}},
        {1.0 / 120.0, 1.0f, {0, 1, 0, 1}},
        {1.0 / 30.0, 0.5f, {1, 1}},
        {1.0 / 30.0, 0.0f, {0, 0}},
        {1.0, 1.0f, {20, 20}},  // a one-second stall counts as at most 1/3 s
    };
    for (const Case& c : cases) {
        // A new world for each case keeps carried-over time and the time scale from reaching the
        // next one.
        Traced t;
        t.loop().SetTimeSource(std::make_unique<FixedFrameTimeSource>(c.dt));
        t.world.Get<FrameClock>().set_timeScale(c.scale);
        int steps = 0;
        t.loop().AddHandler(LoopPhase::FixedUpdate, [&] { ++steps; });
        std::vector<int> seen;
        for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            steps = 0;
            t.loop().Step();
            seen.push_back(steps);
        }
        EXPECT_EQ(seen, c.stepsPerFrame) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST(PlayerLoop, HandlerChangesDuringAPhaseAndFailures) {
    Traced t;
    LogCapture log;
    // Declared ahead of the first handler, which captures it by reference; the real id is assigned
    // below, before Step can read it.
    PlayerLoop::HandlerId second = 0;
    t.loop().AddHandler(LoopPhase::Update, [&] {
        t.trace.push_back("first");
        // True only in the first Step, so the second frame neither removes nor throws.
        if (t.world.Get<FrameClock>().frameCount() == 1) {
            t.loop().RemoveHandler(second);  // removed before its turn: it does not run
            t.Mark(LoopPhase::Update, "added");  // starts with the next frame
            throw std::runtime_error("update failed");
        }
    });
    second = t.loop().AddHandler(LoopPhase::Update, [&] { t.trace.push_back("second"); });
    t.Mark(LoopPhase::Update, "third");
    t.loop().Step();
    EXPECT_EQ(t.trace, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "update failed"));
    t.trace.clear();
    t.loop().Step();
    EXPECT_EQ(t.trace, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(PlayerLoop, StepMakesItsWorldCurrent) {
    World a, b;
    World* seenA = nullptr;
    World* seenB = nullptr;
    a.Get<PlayerLoop>().AddHandler(LoopPhase::Update, [&] { seenA = World::CurrentOrNull(); });
    b.Get<PlayerLoop>().AddHandler(LoopPhase::Update, [&] { seenB = World::CurrentOrNull(); });
    a.Get<PlayerLoop>().Step();
    b.Get<PlayerLoop>().Step();
    EXPECT_EQ(seenA, &a);
    EXPECT_EQ(seenB, &b);
    // Step leaves no world current behind it, as before the call.
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
    {
        World::Scope s(a);
        EXPECT_EQ(&PlayerLoop::Current(), &a.Get<PlayerLoop>());
    }
}
