#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Quaternion.h"
#include "engine/device/Screen.h"
#include "framework/effects/RandomSway.h"

using namespace Engine;
using namespace effects_test;
using namespace Ovani;

namespace {

class RandomSwayTest : public EffectTest {
protected:
    RandomSway* MakeSway(const char* name, const Vector3& position = Vector3::zero()) {
        SceneObject* obj = Dormant(name);
        obj->transform()->set_position(position);
        return obj->AddComponent<RandomSway>();
    }
    static void Wake(RandomSway* sway) { sway->sceneObject()->SetActive(true); }
};

// Same rotation up to the sign of the quaternion.
void ExpectSameRotation(const Quaternion& got, const Quaternion& want) {
    EXPECT_GT(std::fabs(Quaternion::Dot(got, want)), 0.99999f)
        << got.x << " " << got.y << " " << got.z << " " << got.w;
}

}  // namespace

// The rest pose plus the waves: position by sine on each axis's own speed, rotation as added Euler
// angles, scale divided by the correction.
TEST_F(RandomSwayTest, RestPoseFollowsTheWaves) {
    RandomSway* sway = MakeSway("Drift", {1, 2, 3});
    sway->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
    sway->transform()->set_localScale({2, 2, 2});
    sway->basePos = {1, 0.5f, 0};
    sway->basePosSpeed = {2, 3, 0};
    sway->baseRot = {0, 30, 0};
    sway->baseRotSpeed = {0, 1, 0};
    sway->baseScl = {1, 1, 1};
    sway->baseSclSpeed = {4, 4, 4};
    sway->sclCorrect = 2;
    sway->moveTypeScl = MoveType::Saw;
    sway->qValFixScl = QuickValFixScl::Enable;
    Wake(sway);
    for (int frame = 0; frame < 3; ++frame) {
        Step(7);
        const float t = Time::time();
        ExpectVec(sway->transform()->position(), {1 + std::sin(2 * t), 2 + 0.5f * std::sin(3 * t), 3}, 1e-4f);
        ExpectSameRotation(sway->transform()->localRotation(), Quaternion::Euler(0, 90 + 30 * std::sin(t), 0));
        // Uniform saw pulse of the x speed, halved by the correction.
        const float saw = (2 * std::fmod(4 * t, 1.0f) - 1) / 2;
        ExpectVec(sway->transform()->localScale(), {2 + saw, 2 + saw, 2 + saw}, 1e-4f);
    }
}

TEST_F(RandomSwayTest, ZeroScaleCorrectionLeavesTheScaleAtRestWithOneWarning) {
    LogCapture log;
    RandomSway* sway = MakeSway("Flat");
    sway->transform()->set_localScale({1, 2, 3});
    sway->baseScl = {1, 1, 1};
    sway->baseSclSpeed = {1, 1, 1};
    sway->sclCorrect = 0;
    Wake(sway);
    Step(10);
    EXPECT_EQ(sway->transform()->localScale(), Vector3(1, 2, 3));
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "sclCorrect"));
    // Setting a divisor again brings the pulse back.
    sway->sclCorrect = 1;
    Step(5);
    EXPECT_NE(sway->transform()->localScale(), Vector3(1, 2, 3));
}

// Which settings a quick value replaces: the other channels keep what the editor gave them.
TEST_F(RandomSwayTest, QuickValuesReplaceOnlyTheirChannels) {
    struct Case {
        QuickVal quick;
        bool pos, rot, scl;
    } cases[] = {
        {QuickVal::Disable, false, false, false}, {QuickVal::Pos, true, false, false},
        {QuickVal::Rot, false, true, false},      {QuickVal::Scl, false, false, true},
        {QuickVal::PosRot, true, true, false},    {QuickVal::PosScl, true, false, true},
        {QuickVal::RotScl, false, true, true},    {QuickVal::All, true, true, true},
    };
    const Vector3 marker(7, 7, 7);
    for (const Case& c : cases) {
        RandomSway* sway = MakeSway("Quick");
        sway->basePos = sway->baseRot = sway->baseScl = marker;
        sway->basePosSpeed = sway->baseRotSpeed = sway->baseSclSpeed = marker;
        sway->sclCorrect = 3;
        sway->quickVal = c.quick;
        sway->qValFixScl = QuickValFixScl::Enable;
        sway->autoRandomTime = 0.2f;
        Wake(sway);
        Step(6);
        EXPECT_EQ(sway->basePos, marker) << int(c.quick);  // not yet: 0.1 s have passed
        Step(12);
        const std::string label = "quick " + std::to_string(int(c.quick));
        EXPECT_EQ(sway->basePos != marker, c.pos) << label;
        EXPECT_EQ(sway->basePosSpeed != marker, c.pos) << label;
        EXPECT_EQ(sway->baseRot != marker, c.rot) << label;
        EXPECT_EQ(sway->baseRotSpeed != marker, c.rot) << label;
        EXPECT_EQ(sway->baseScl != marker, c.scl) << label;
        EXPECT_EQ(sway->sclCorrect, c.scl ? 5.0f : 3.0f) << label;
        if (c.pos) {
            for (float v : {sway->basePos.x, sway->basePos.y, sway->basePos.z}) EXPECT_TRUE(v >= 0 && v <= 1) << label;
        }
        if (c.rot) {
            for (float v : {sway->baseRot.x, sway->baseRot.y, sway->baseRot.z}) EXPECT_TRUE(v >= 0 && v <= 30) << label;
        }
        if (c.scl) {
            // The fixed scale is one draw on all three axes.
            EXPECT_EQ(sway->baseScl.x, sway->baseScl.y) << label;
            EXPECT_EQ(sway->baseScl.x, sway->baseScl.z) << label;
        }
        Destroy(sway->sceneObject());
        Step();
    }
}

TEST_F(RandomSwayTest, DirectionsTurnTheChosenAxisOntoTheTarget) {
    const Vector3 from(1, 1, 1), to(4, 5, 1);
    const Vector3 want = (to - from).normalized();
    struct Case {
        FollowDirection d;
        Vector3 axis;
    } cases[] = {
        {FollowDirection::Forward, {0, 0, 1}}, {FollowDirection::Right, {1, 0, 0}}, {FollowDirection::Left, {-1, 0, 0}},
        {FollowDirection::Back, {0, 0, -1}},   {FollowDirection::Up, {0, 1, 0}},    {FollowDirection::Down, {0, -1, 0}},
        {static_cast<FollowDirection>(9), {0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RandomSway::AllowDirection(c.d), c.axis) << int(c.d);
        ExpectVec(RandomSway::MvDirection(from, to, c.d) * c.axis, want, 1e-5f);
    }
    // A follower standing on its target keeps a valid rotation instead of a NaN one.
    const Quaternion same = RandomSway::MvDirection(from, from, FollowDirection::Up);
    EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.w));
}

// Flying along its own forward axis at the replica's speed; the position sway is not applied.
TEST_F(RandomSwayTest, ForwardFollowerFliesAtItsReplicaSpeed) {
    SceneObject* target = SceneObject::Create("target");
    target->transform()->set_position({10, 0, 0});
    RandomSway* sway = MakeSway("Bee");
    sway->followTarget = FollowTarget::Enable;
    sway->moveOn = MoveOn::Forward;
    sway->TargetObject = target;
    sway->followMinSpeed = 1;
    sway->followSpeedCoeff = 2;
    sway->replicate = 4;
    sway->index = 2;  // 1 + 2 * 2 / 0.4 = 11 units a second
    sway->basePos = {5, 5, 5};
    sway->basePosSpeed = {1, 1, 1};
    Wake(sway);
    Step(30);
    const Vector3 p = sway->transform()->position();
    EXPECT_NEAR(p.x, 11.0f * 29 / 60.0f, 0.2f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    ExpectVec(sway->transform()->forward(), {1, 0, 0}, 1e-4f);
    EXPECT_TRUE(sway->SwayList.empty());  // replicate alone does not replicate
}

TEST_F(RandomSwayTest, RingReplicasLieInTheRingAlongTheirAxis) {
    struct Case {
        RangeAxis axis;
        int u, w, h;  // components of the offset holding the ring and the height
    } cases[] = {{RangeAxis::X, 1, 2, 0}, {RangeAxis::Y, 0, 2, 1}, {RangeAxis::Z, 0, 1, 2}};
    const Vector3 origin(10, 20, 30);
    for (const Case& c : cases) {
        RandomSway* sway = MakeSway("Ring", origin);
        sway->autoReplicate = AutoReplicate::Enable;
        sway->rangeType = RangeType::Cylinderical;
        sway->rangeAxis = c.axis;
        sway->replicate = 6;
        sway->replicateRange = 2;
        sway->cylindericalRange = {2, 4, 3};  // radii 1 to 2, height 3
        Wake(sway);
        Step();
        ASSERT_EQ(sway->SwayList.size(), 6u) << int(c.axis);
        for (const auto& replica : sway->SwayList) {
            const Vector3 d = replica.Obj->transform()->position() - origin;
            const float ring = std::hypot(d[c.u], d[c.w]);
            EXPECT_GT(ring, 1.0f) << int(c.axis);
            EXPECT_LT(ring, 2.0f) << int(c.axis);
            EXPECT_GE(d[c.h], 0.0f) << int(c.axis);
            EXPECT_LE(d[c.h], 3.0f) << int(c.axis);
        }
        for (auto& replica : sway->SwayList) Destroy(replica.Obj.get());
        Destroy(sway->sceneObject());
        Step();
    }
}

// The source dies after its delay; its replicas are separate objects that it does not take along.
TEST_F(RandomSwayTest, DeathTakesTheSourceOnly) {
    RandomSway* sway = MakeSway("Moth");
    sway->autoReplicate = AutoReplicate::Enable;
    sway->replicate = 2;
    sway->replicateRange = 1;
    Wake(sway);
    Step();
    ASSERT_EQ(sway->SwayList.size(), 2u);
    Ref<SceneObject> first(sway->SwayList[0].Obj);
    sway->deathTime = 0.25f;
    sway->autoReplicate = AutoReplicate::Disable;
    sway->Init();  // the same start, now with a delay
    Ref<SceneObject> source(sway->sceneObject());
    Step(10);
    EXPECT_FALSE(source == nullptr);
    Step(10);
    EXPECT_TRUE(source == nullptr);
    ASSERT_FALSE(first == nullptr);
    EXPECT_EQ(first->name(), "Moth(Clone)_0");

    // No delay: never destroyed by the component.
    RandomSway* stay = MakeSway("Stay");
    Wake(stay);
    Ref<SceneObject> kept(stay->sceneObject());
    Step(120);
    EXPECT_FALSE(kept == nullptr);
}

// The helix offsets per axis, the object's z counted as the helix start on every axis.
TEST_F(RandomSwayTest, HelixOffsetsPerAxis) {
    const Vector3 origin(1, 2, 3);
    const int n = 4;
    const Vector3 range(2, 1.5f, 8);  // radius, turns, length
    for (RangeAxis axis : {RangeAxis::X, RangeAxis::Y, RangeAxis::Z}) {
        RandomSway* sway = MakeSway("Helix", origin);
        sway->autoReplicate = AutoReplicate::Enable;
        sway->rangeType = RangeType::Spiral;
        sway->rangeAxis = axis;
        sway->replicate = n;
        sway->spiralRange = range;
        Wake(sway);
        Step();
        ASSERT_EQ(sway->SwayList.size(), size_t(n));
        for (int k = 0; k < n; ++k) {
            const double angle = double(k) / n * 2 * 3.14159265358979 * range.y;
            const float a = float(range.x * std::sin(angle)), b = float(range.x * std::cos(angle));
            const float h = origin.z + k * range.z / n;
            const Vector3 offset = axis == RangeAxis::Z   ? Vector3(a, b, h)
                                   : axis == RangeAxis::Y ? Vector3(a, h, b)
                                                          : Vector3(h, b, a);
            ExpectVec(sway->SwayList[k].Obj->transform()->position(), origin + offset, 1e-4f);
            EXPECT_EQ(sway->SwayList[k].Index, k);
        }
        for (auto& replica : sway->SwayList) Destroy(replica.Obj.get());
        Destroy(sway->sceneObject());
        Step();
    }
}

// With a grid, the cube placement draws its positions from the grid points.
TEST_F(RandomSwayTest, GridReplicasStandOnGridPoints) {
    Screen::SetResolution(800, 600);
    RandomSway* sway = MakeSway("Tile", {0, 0, 5});
    sway->autoReplicate = AutoReplicate::Enable;
    sway->replicate = 6;
    sway->coordinateSplit = {4, 2, 0};
    sway->startCoordinate = {10, 20, 0};
    sway->endCoordinate = {0, 1000, 0};
    Wake(sway);
    Step();
    ASSERT_EQ(sway->Coordinate.size(), 8u);
    EXPECT_EQ(sway->Coordinate[5], Vector3(210, 320, 5));
    ASSERT_EQ(sway->SwayList.size(), 6u);
    for (const auto& replica : sway->SwayList) {
        const Vector3 p = replica.Obj->transform()->position();
        EXPECT_NE(std::find(sway->Coordinate.begin(), sway->Coordinate.end(), p), sway->Coordinate.end())
            << p.x << " " << p.y << " " << p.z;
    }
    // A wave setting outside the known ones stands still.
    SwayControl control;
    EXPECT_EQ(control.MoveSway({1, 1, 1}, {1, 1, 1}, static_cast<MoveType>(42), QuickValFixScl::Disable),
              Vector3::zero());
}

// A sway is a look, shown on this client only and on its own clock: waking one, seeded or not,
// leaves the room's shared sequence where it was. A seeded one sways the same way every time and
// leaves the looks' sequence where it was, so the next effect draws as if it had not started.
TEST_F(RandomSwayTest, ASwayKeepsOffTheSharedSequenceAndASeededOneOffTheLooksToo) {
    Random& shared = Random::Current();
    Random& looks = PresentationRandom::Current();
    shared.InitState(11);
    looks.InitState(23);
    const Random::State sharedBefore = shared.state();
    auto wake = [&](const char* name, int seed) {
        RandomSway* sway = MakeSway(name);
        sway->randomSeed = seed;
        sway->posRnd = {1, 1, 1};
        sway->rotRnd = {10, 10, 10};
        sway->speedRnd = {1, 2};
        Wake(sway);
        Step(1);
        return sway->swayObj.RndPos;
    };
    const Random::State looksBefore = looks.state();
    const Vector3 first = wake("Seeded", 5);
    EXPECT_EQ(looks.state(), looksBefore);
    ExpectVec(wake("SeededAgain", 5), first, 0.0f);
    EXPECT_EQ(looks.state(), looksBefore);
    wake("Free", 0);
    EXPECT_NE(looks.state(), looksBefore);
    EXPECT_EQ(shared.state(), sharedBefore);
}
