/*
 * Checks in which frame a routine resumes and what ends it early. The fixture holds one object
 * with one component; a test starts a routine or delayed call on it, moves time on with Step, and
 * reads counters, log lines or the returned handle. StartCoroutine itself runs the body to its
 * first yield, so counts stand at 1 before a frame has passed. The test of wait kinds builds a
 * fresh world per case, because it compares absolute frame numbers.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectFixture.h"
#include "engine/core/Debug.h"

using namespace Engine;
using namespace testing_objects;

namespace {

class Host : public Component {};

class ManualOperation : public AsyncOperation {
public:
    bool isDone() const override { return done; }
    bool done = false;
};

class RoutineTest : public ObjectTest {
protected:
    RoutineTest() {
        obj_ = SceneObject::Create("Host");
        host_ = obj_->AddComponent<Host>();
    }
    SceneObject* obj_;
    Host* host_;
    std::vector<std::string> log_;
};

// Never ends by itself, so a test must stop it or take away its owner. The count goes up before
// the yield, so it equals the number of times the body was started or resumed.
Enumerator Counter(std::vector<std::string>* log, int* steps) {
    for (;;) {
        ++*steps;
        log->push_back("step " + std::to_string(*steps));
        co_yield nullptr;
    }
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    int steps = 0;
    host_->StartCoroutine(Counter(&log_, &steps));
    EXPECT_EQ(steps, 1);
    Step();
    EXPECT_EQ(steps, 2);
    Step(3);
    EXPECT_EQ(steps, 5);
}

Enumerator EveryFrameOfSixty(int* steps) {
    for (;;) {
        ++*steps;
        co_yield std::make_shared<WaitForSeconds>(1.0f / 60.0f);
    }
}

TEST_F(RoutineTest, AWaitOfOneFrameLengthEndsEveryFrame) {
    // 1/60 as a float is a hair above the clock's 1/60 s frame.
    int steps = 0;
    host_->StartCoroutine(EveryFrameOfSixty(&steps));
    Step(60);
    // One run at the start plus one in each of 60 frames. If the float's tiny excess cost a second
    // frame per wait, the count would be about 31.
    EXPECT_EQ(steps, 61);
}

TEST_F(RoutineTest, StopsWithOwnerDeactivationNotWithDisabledComponent) {
    int steps = 0;
    auto handle = host_->StartCoroutine(Counter(&log_, &steps));
    host_->set_enabled(false);
    Step(2);
    EXPECT_EQ(steps, 3);  // disabled: still running
    obj_->SetActive(false);
    EXPECT_TRUE(handle->isDone());
    obj_->SetActive(true);
    Step(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, RestartedRoutineResumesAfterItsLastWait) {
    int steps = 0;
    // Held by shared pointer so that the suspended body outlives StopCoroutine. Starting the same
    // enumerator again goes on from its last yield at once, taking steps from 2 to 3.
    auto routine = std::make_shared<Enumerator>(Counter(&log_, &steps));
    host_->StartCoroutine(routine);
    Step();
    host_->StopCoroutine(routine);
    Step();
    EXPECT_EQ(steps, 2);
    host_->StartCoroutine(routine);
    EXPECT_EQ(steps, 3);
    host_->StopAllCoroutines();
    Step();
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture capture;
    obj_->SetActive(false);
    int steps = 0;
    auto handle = host_->StartCoroutine(Counter(&log_, &steps));
    // A refused start does not run even the first step, yet it still gives back a handle, already
    // done.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(handle->isDone());
    EXPECT_TRUE(capture.Contains(LogType::Error, "is inactive"));
}

// Each wait kind: the frame in which the routine goes on after it. Frames are 1/60 s.
TEST_F(RoutineTest, WaitsResumeWhereTheyShould) {
    struct Case {
        const char* name;
        std::function<Enumerator(int64_t*)> routine;
        int64_t expectedFrame;  // the frame count seen after the wait
    };
    auto clockFrame = [] { return Time::frameCount(); };
    std::vector<Case> cases = {
        {"next frame",
         [&](int64_t* seen) -> Enumerator {
             co_yield nullptr;
             *seen = clockFrame();
         },
         2},
        {"scaled seconds at half speed",
         [&](int64_t* seen) -> Enumerator {
             // A frame adds 1/120 s of game time and 0.095 * 120 = 11.4, so the 12th frame after
             // frame 1 ends the wait.
             co_yield WaitForSeconds(0.095f);  // game time runs at half speed: 12 more frames
             *seen = clockFrame();
         },
         13},
        {"real seconds ignore the scale",
         [&](int64_t* seen) -> Enumerator {
             // 0.09 s is 5.4 real frames, so the wait ends on the 6th after frame 1. Were it
             // scaled, it would take 11 and end in frame 12.
             co_yield WaitForSecondsRealtime(0.09f);
             *seen = clockFrame();
         },
         7},
        {"end of this frame",
         [&](int64_t* seen) -> Enumerator {
             co_yield WaitForEndOfFrame();
             *seen = clockFrame();
         },
         1},
        {"next fixed step",
         [&](int64_t* seen) -> Enumerator {
             co_yield WaitForFixedUpdate();
             *seen = clockFrame();
         },
         2},
        {"a condition already met is looked at next frame",
         [&](int64_t* seen) -> Enumerator {
             co_yield WaitUntil([] { return true; });
             *seen = clockFrame();
         },
         2},
    };
    for (auto& c : cases) {
        World w;
        World::Scope s(w);
        w.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0));
        w.Get<FrameClock>().set_timeScale(0.5f);
        auto* host = SceneObject::Create("H")->AddComponent<Host>();
        // -1 marks a routine that has not resumed. The cap of 20 frames turns a wait that never
        // ends into a failed expectation instead of a hang.
        int64_t seen = -1;
        // Started inside frame 1's update, as game code would.
        w.Get<PlayerLoop>().AddHandler(LoopPhase::Update, [&, started = false]() mutable {
            if (started) return;
            started = true;
            host->StartCoroutine(c.routine(&seen));
        });
        for (int i = 0; i < 20 && seen < 0; ++i) w.Get<PlayerLoop>().Step();
        EXPECT_EQ(seen, c.expectedFrame) << c.name;
    }
}

TEST_F(RoutineTest, NestedRoutinesOperationsAndHandles) {
    ManualOperation op;
    // The empty deleter is needed because op lives on the stack; the pointer only lends it to the
    // routine.
    auto opPtr = std::shared_ptr<ManualOperation>(&op, [](ManualOperation*) {});
    std::vector<std::string>& log = log_;
    auto inner = [&log]() -> Enumerator {
        log.push_back("inner begin");
        co_yield nullptr;
        log.push_back("inner end");
    };
    // A lambda coroutine's captures live in the lambda object, not in the coroutine frame, so
    // inner and outer must stay named locals while their routines run.
    auto outer = [&]() -> Enumerator {
        log.push_back("outer begin");
        co_yield inner();
        log.push_back("outer after inner");
        co_yield opPtr;
        log.push_back("outer after op");
    };
    host_->StartCoroutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    Step();
    EXPECT_EQ(log.back(), "outer after inner");
    Step(3);
    EXPECT_EQ(log.back(), "outer after inner");
    op.done = true;
    Step();
    EXPECT_EQ(log.back(), "outer after op");

    // Yielding a started routine's handle waits for it to end.
    int steps = 0;
    auto waited = [&]() -> Enumerator {
        co_yield WaitForSeconds(0.05f);
    };
    auto handle = host_->StartCoroutine(waited());
    auto waiter = [&]() -> Enumerator {
        co_yield handle;
        steps = 1;
    };
    host_->StartCoroutine(waiter());
    Step(2);
    EXPECT_EQ(steps, 0);
    // 0.05 s is about 3 frames: the 2 before were too few, and 5 in total leave room for the
    // waiter to go on.
    Step(3);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    LogCapture capture;
    auto bad = []() -> Enumerator {
        co_yield nullptr;
        // Thrown after the first yield, so the exception arises inside Step and must not escape it
        // or leave the routine counted.
        throw std::runtime_error("routine broke");
    };
    auto handle = host_->StartCoroutine(bad());
    Step();
    EXPECT_TRUE(handle->isDone());
    EXPECT_TRUE(capture.Contains(LogType::Exception, "routine broke"));
    EXPECT_EQ(scenes().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineEndsWithItsDestroyedComponent) {
    int steps = 0;
    auto handle = host_->StartCoroutine(Counter(&log_, &steps));
    Destroy(host_);
    Step();
    EXPECT_TRUE(handle->isDone());
    // Read after the destroying frame, so the test does not depend on whether the routine still
    // ran once during it.
    const int after = steps;
    Step(2);
    EXPECT_EQ(steps, after);
}

TEST_F(RoutineTest, InvokeAndInvokeRepeating) {
    LogCapture capture;
    int once = 0;
    int repeated = 0;
    host_->Invoke("Once", [&] { ++once; }, 0.055f);
    host_->InvokeRepeating("Tick", [&] { ++repeated; }, 0.0f, 1.0f / 30.0f);
    EXPECT_TRUE(host_->IsInvoking("Once"));
    EXPECT_TRUE(host_->IsInvoking());
    Step();  // t = 1/60: the repeating call's first time has come
    EXPECT_EQ(repeated, 1);
    Step(2);  // t = 3/60
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeated, 2);
    Step();  // t = 4/60 > 0.055, and the third period of 1/30 s has come
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(host_->IsInvoking("Once"));
    host_->CancelInvoke("Tick");
    EXPECT_FALSE(host_->IsInvoking());
    // Four frames span two more periods of 1/30 s, so a call that survived the cancel would show.
    Step(4);
    EXPECT_EQ(repeated, 3);

    // A rate that would repeat without end in one frame is refused.
    host_->InvokeRepeating("Spin", [] {}, 0.0f, 0.0f);
    EXPECT_FALSE(host_->IsInvoking("Spin"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "repeat rate"));
}
