#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/loop/Task.h"
#include "framework/effects/GrowthSpiralAggregation.h"
#include "framework/effects/TimeSpanExt.h"

using namespace Engine;
using namespace effects_test;
using Effect::TimeSpanExt;
using Effect::InGame::GraduallyGrows;
using Effect::InGame::ParticleSpiralMove;
using Effect::InGame::RandomAggregation;

namespace {

class GrowthSpiralAggregationTest : public EffectTest {};

Task<void> WaitSpan(std::chrono::milliseconds span, int& resumed) {
    co_await TimeSpanExt::GetAwaiter(span);
    ++resumed;
}

}  // namespace

// A sixtieth of a second is 17 whole milliseconds: at 60 frames a second the wait ends in the
// second frame after it began, not the first.
TEST_F(GrowthSpiralAggregationTest, SpanWaitsItsWholeMilliseconds) {
    EXPECT_EQ(TimeSpanExt::FromSeconds(1.0 / 60.0), std::chrono::milliseconds(17));
    EXPECT_EQ(TimeSpanExt::FromSeconds(0.25), std::chrono::milliseconds(250));
    int resumed = 0;
    Task<void> task = WaitSpan(TimeSpanExt::FromSeconds(1.0 / 60.0), resumed);
    Step();
    EXPECT_EQ(resumed, 0);
    Step();
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(task.IsCompleted());
}

// The span is a timer delay in real time: paused or slowed game time does not stretch it.
TEST_F(GrowthSpiralAggregationTest, SpanWaitsRealTimeWhateverTheTimeScale) {
    for (float scale : {0.0f, 0.5f, 1.0f, 3.0f}) {
        clock().set_timeScale(scale);
        int resumed = 0;
        Task<void> task = WaitSpan(TimeSpanExt::FromSeconds(1.0 / 60.0), resumed);
        Step();
        EXPECT_EQ(resumed, 0) << "time scale " << scale;
        Step();
        EXPECT_EQ(resumed, 1) << "time scale " << scale;
    }
}

// Each tick moves the scale toward full by frame time x the time since the reset over the growth
// time. The observed ticks are checked against that recurrence, computed here on its own.
TEST_F(GrowthSpiralAggregationTest, GrowthFollowsItsProgressRate) {
    SceneObject* target = SceneObject::Create("seed");
    target->transform()->set_localScale({2, 2, 2});
    SceneObject* obj = Dormant("grower");
    auto* grow = obj->AddComponent<GraduallyGrows>();
    grow->second = 0.5f;
    grow->targetObjects = {target};
    obj->SetActive(true);
    const float start = Time::timeSinceLevelLoad();
    double expected = 0.2;
    EXPECT_FLOAT_EQ(target->transform()->localScale().x, 0.2f);
    int ticks = 0;
    float previous = 0.2f;
    for (int frame = 0; frame < 900 && grow->running(); ++frame) {
        Step();
        const float now = target->transform()->localScale().x;
        if (now == previous) continue;
        ++ticks;
        const double rate = (Time::timeSinceLevelLoad() - start) / 0.5;
        expected += (2.0 - expected) * std::min(1.0, Time::deltaTime() * rate);
        EXPECT_NEAR(now, expected, 1e-4) << "tick " << ticks;
        previous = now;
    }
    EXPECT_FALSE(grow->running());
    EXPECT_TRUE(target->transform()->localScale() == Vector3(2, 2, 2));
    EXPECT_GT(ticks, 10);
}

// An inactive object does not grow; its routine waits on. Destroying the component ends it.
TEST_F(GrowthSpiralAggregationTest, GrowthPausesWhileInactiveAndEndsWithTheComponent) {
    SceneObject* target = SceneObject::Create("seed");
    target->transform()->set_localScale({1, 1, 1});
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* obj = holder->CreateChild("grower");
    obj->SetActive(false);
    auto* grow = obj->AddComponent<GraduallyGrows>();
    grow->second = 5;
    grow->targetObjects = {target};
    obj->SetActive(true);
    Step(6);
    const Vector3 paused = target->transform()->localScale();
    holder->SetActive(false);
    Step(20);
    EXPECT_EQ(target->transform()->localScale(), paused);
    EXPECT_TRUE(grow->running());
    // Enabled again: the targets start over from a tenth, on the same routine.
    holder->SetActive(true);
    Step(2);
    const float again = target->transform()->localScale().x;
    EXPECT_NEAR(again, 0.1f, 1e-3f);
    Step(10);
    EXPECT_GT(target->transform()->localScale().x, again);
    Destroy(grow);
    Step(3);
    const Vector3 stopped = target->transform()->localScale();
    Step(20);
    EXPECT_EQ(target->transform()->localScale(), stopped);
}

// The circle is the object's local rotation applied to (r sin(t s), table height, r cos(t s)),
// around the start position.
TEST_F(GrowthSpiralAggregationTest, AggregationCirclesAroundItsStart) {
    SceneObject* obj = Dormant("orbit");
    obj->transform()->set_position({5, 1, -2});
    obj->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
    auto* agg = obj->AddComponent<RandomAggregation>();
    agg->speedRandomMax = agg->radiusRandomMax = agg->ydistanceRandomMax = 0;
    agg->speed = 2;
    agg->radius = 3;
    agg->lineFrame = 4;
    agg->yDistance = 10;
    agg->ySpeed = 0.5f;
    obj->SetActive(true);
    const float heights[] = {5, 0, -5};
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        const float t = Time::time();
        // A quarter turn about y maps (x, y, z) to (z, y, -x).
        const Vector3 want(5 + 3 * std::cos(2 * t), 1 + heights[frame % 3], -2 - 3 * std::sin(2 * t));
        ExpectVec(obj->transform()->position(), want, 1e-3f);
    }
    EXPECT_EQ(agg->defPosition, Vector3(5, 1, -2));
}

// The particles share one angle on the ring, spread by the split, and face away from the target
// in the horizontal plane.
TEST_F(GrowthSpiralAggregationTest, SpiralParticlesFaceAwayFromTheTarget) {
    SceneObject* obj = Dormant("ring");
    obj->transform()->set_position({1, 0, 1});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 4;
    ps->main.playOnAwake = false;
    auto* move = obj->AddComponent<ParticleSpiralMove>();
    move->speed = 100;  // one radian a second
    move->radius = 2;
    move->targetPosition = {0, 3, 0};
    obj->SetActive(true);
    ps->Emit(4);
    Step(10);
    std::vector<Particle> out(4);
    ASSERT_EQ(ps->GetParticles(out), 4);
    const float phi = std::atan2(out[0].position.x, out[0].position.z);
    EXPECT_NEAR(phi, Time::time(), 0.05f);  // within a tick of the game time
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = out[i].position;
        // Particle i lies i quarter turns on from the first.
        const Vector3 want = Quaternion::Euler(0, 90.0f * i, 0) * Vector3(2 * std::sin(phi), p.y, 2 * std::cos(phi));
        ExpectVec(p, want, 1e-3f);
        const Vector3 facing = Quaternion::Euler(out[i].rotation3D) * Vector3::forward();
        ExpectVec(facing, Vector3(p.x, 0, p.z).normalized(), 1e-3f);
    }
}

// A system without room for particles has no ring to split: nothing moves and the log says so once.
TEST_F(GrowthSpiralAggregationTest, SpiralWithoutParticleRoomWarnsOnce) {
    LogCapture log;
    SceneObject* obj = Dormant("empty ring");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 0;
    ps->main.playOnAwake = false;
    auto* move = obj->AddComponent<ParticleSpiralMove>();
    obj->SetActive(true);
    Step(30);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "ParticleSpiralMove"));
    EXPECT_EQ(move->split, 0.0f);
}
