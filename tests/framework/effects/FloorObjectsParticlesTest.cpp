#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/render/ParticleSystem.h"
#include "framework/effects/GenerateFloorObjectsParticles.h"

using namespace Engine;
using namespace effects_test;
using Effect::InGame::GenerateFloorObjectsParticles;
using Effect::InGame::VfxObject;

namespace {

class FloorParticlesTest : public EffectTest {
protected:
    struct Rig {
        ParticleSystem* ps;
        GenerateFloorObjectsParticles* floor;
    };
    // A quiet system (no emission of its own) driven by the component.
    static Rig Make(std::vector<int> counts, int kind, float length = 0, float gap = 0, int axis = 0) {
        SceneObject* obj = Dormant("floor");
        auto* ps = obj->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        auto* floor = obj->AddComponent<GenerateFloorObjectsParticles>();
        floor->Obj = obj;
        floor->RunningCount = std::move(counts);
        floor->Kind = kind;
        floor->zLength = length;
        floor->Gap = gap;
        floor->Axis = axis;
        obj->SetActive(true);
        return {ps, floor};
    }
    static std::vector<Particle> Live(const ParticleSystem* ps) {
        std::vector<Particle> out(static_cast<size_t>(ps->main.maxParticles) + 8);
        out.resize(static_cast<size_t>(ps->GetParticles(out)));
        return out;
    }
};

}  // namespace

// Fewer points than live particles: the figure keeps one particle per point, the rest leave.
TEST_F(FloorParticlesTest, ShortFigureKeepsOneParticlePerPoint) {
    Rig rig = Make({8}, 2, 1, 0.5f);
    rig.ps->Emit(8);
    Step();
    const auto live = Live(rig.ps);
    ASSERT_EQ(live.size(), 2u);
    ExpectVec(live[0].position, {0, 0, 0});
    ExpectVec(live[1].position, {0, 0, 0.5f});
}

// More points than the buffer: the extra points get no particle.
TEST_F(FloorParticlesTest, FiguresBeyondTheBufferAreCut) {
    Rig rig = Make({4}, 0);
    rig.ps->main.maxParticles = 3;
    rig.floor->vfx.GetParticles();
    rig.floor->RunningCount = {8};
    Step();
    const auto live = Live(rig.ps);
    ASSERT_EQ(live.size(), 3u);
    const Vector3 want[] = {{-1, 0, -1}, {0, 0, -1}, {-1, 0, 1}};
    for (int i = 0; i < 3; ++i) ExpectVec(live[i].position, want[i]);
}

// A line asking for a billion points places the particles the buffer holds and no more.
TEST_F(FloorParticlesTest, HugeLineFillsOnlyTheBuffer) {
    Rig rig = Make({5}, 2, 1e6f, 1e-3f);
    Step(3);
    const auto live = Live(rig.ps);
    ASSERT_EQ(live.size(), 5u);
    for (int k = 0; k < 5; ++k) ExpectVec(live[k].position, {0, 0, k * 1e-3f}, 1e-6f);
}

// A zero gap cannot divide a line: the particles are left alone and the log says so once, not
// every frame.
TEST_F(FloorParticlesTest, ZeroGapWarnsOnce) {
    LogCapture log;
    Rig rig = Make({4}, 2, 3, 0);
    rig.ps->Emit(4);
    Step(30);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "gap"));
    EXPECT_EQ(rig.ps->particleCount(), 4);
}

// Each element of the counts appends a figure: two spirals, each from two steps up.
TEST_F(FloorParticlesTest, CountsAppendFiguresInOrder) {
    Rig rig = Make({3, 3}, 3, 6, 0.5f, 1);
    Step();
    const auto live = Live(rig.ps);
    ASSERT_EQ(live.size(), 6u);
    for (int figure = 0; figure < 2; ++figure) {
        for (int k = 0; k < 3; ++k) {
            const float radius = 5 * std::sin(k * 0.5f);
            const float theta = k / 3.0f * 6.2831853f * 6;
            ExpectVec(live[figure * 3 + k].position, {radius * std::sin(theta), (k + 2) * 2.0f, radius * std::cos(theta)},
                      1e-3f);
        }
    }
    // The line ignores its count: every element lays the same line again.
    EXPECT_EQ(VfxObject::LineCalc(1, 2, 1).size(), VfxObject::LineCalc(50, 2, 1).size());
    // A circle of 7 points has radius 3 and ends at a full turn.
    const auto circle = VfxObject::CircleCalc(7);
    ASSERT_EQ(circle.size(), 7u);
    ExpectVec(circle.back(), {3, 0, 0}, 1e-4f);
    ExpectVec(circle.front(), {3 * std::cos(6.2831853f / 7), 0, 3 * std::sin(6.2831853f / 7)}, 1e-4f);
}

TEST_F(FloorParticlesTest, StopEndsEmission) {
    Rig rig = Make({4}, 1);
    rig.ps->Play();
    ASSERT_TRUE(rig.ps->isEmitting());
    rig.floor->vfx.Stop();
    EXPECT_FALSE(rig.ps->isEmitting());
    // Without a system there is nothing to stop.
    VfxObject empty(nullptr, {3});
    empty.Stop();
    EXPECT_EQ(empty.Count, 0);
}
