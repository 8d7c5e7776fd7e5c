// Where the engine's own handlers run inside a phase does not depend on which service a program
// used first: ranks place them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/loop/Timer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;

namespace {

using Trace = std::vector<std::string>;

class Host : public Component {};

Enumerator RoutineEveryFrame(Trace* trace) {
    for (;;) {
        co_yield nullptr;
        trace->push_back("routine");
    }
}

Enumerator RoutineAtEndOfFrame(Trace* trace) {
    for (;;) {
        co_yield std::make_shared<WaitForEndOfFrame>();
        trace->push_back("routine end of frame");
    }
}

Task<void> TaskEveryFrame(Trace* trace, LoopPhase phase, std::string name) {
    for (;;) {
        co_await NextFrame(phase);
        trace->push_back(name);
    }
}

}  // namespace

TEST(PlayerLoopRanks, LowerRanksFirstEqualRanksInOrderAddedAndLateAdditionsWait) {
    World world;
    PlayerLoop& loop = world.Get<PlayerLoop>();
    Trace trace;
    auto mark = [&](std::string name, int rank) {
        return loop.AddHandler(LoopPhase::Update, [&trace, name] { trace.push_back(name); }, rank);
    };
    mark("default a", LoopRank::Default);
    mark("late rank", 900);
    PlayerLoop::HandlerId doomed = mark("removed by early", 50);
    loop.AddHandler(LoopPhase::Update, [&] {
        trace.push_back("early");
        if (world.Get<FrameClock>().frameCount() == 1) {
            loop.RemoveHandler(doomed);
            mark("added while running", 1);  // first from the next frame on
        }
    }, 10);
    mark("default b", LoopRank::Default);
    loop.Step();
    EXPECT_EQ(trace, (Trace{"early", "default a", "default b", "late rank"}));
    trace.clear();
    loop.Step();
    EXPECT_EQ(trace, (Trace{"added while running", "early", "default a", "default b", "late rank"}));
}

// Task waits and plain handlers are set up before the scene manager exists, a timer before the
// main-thread queue; each phase still runs posted work before timers, and invokes, then routines,
// then task waits, then unranked handlers.
TEST(PassOrder, EnginePassesKeepTheirPlacesWhicheverServiceCameFirst) {
    World world;
    World::Scope scope(world);
    PlayerLoop& loop = world.Get<PlayerLoop>();
    loop.SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0));
    Trace trace;
    Task<void> update = TaskEveryFrame(&trace, LoopPhase::UpdateContinuations, "task");
    Task<void> end = TaskEveryFrame(&trace, LoopPhase::EndOfFrame, "task end of frame");
    loop.AddHandler(LoopPhase::UpdateContinuations, [&] { trace.push_back("handler"); });
    Timer timer([&] { trace.push_back("timer"); }, 0, Timer::Infinite);
    world.Get<MainThreadQueue>();

    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(RoutineEveryFrame(&trace));
    host->StartCoroutine(RoutineAtEndOfFrame(&trace));
    host->Invoke("tick", [&] { trace.push_back("invoke"); }, 0.0f);
    auto channel = MainThreadQueue::Current().channel();
    channel->Post([&] { trace.push_back("posted"); });

    loop.Step();
    EXPECT_EQ(trace, (Trace{"posted", "timer", "invoke", "routine", "task", "handler", "routine end of frame",
                            "task end of frame"}));
}
