/*
 * Checks particle figures laid out by a floor component, then timeline clips that spawn copies of
 * a prefab. The figure tests activate a configured object, step a frame and compare particle
 * positions with points worked out by hand, or call the static point functions directly. Most clip
 * tests build a director through a shared helper, start it with Play and step the clock across the
 * clip's start and end, watching the parent's child count. The fixture supplies the stepping and
 * vector comparison that both halves use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/scene/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/anim/Playable.h"
#include "framework/effects/GenerateFloorObjectsParticles.h"
#include "framework/effects/TimelineSpawnClips.h"

using namespace Engine;
using namespace effects_test;
using Effect::InGame::GenerateFloorObjectsParticles;
using Effect::InGame::VfxObject;

// Kind 0 shares its count among four sides: 8 gives two points a side, so the corner (-1, 0, -1)
// appears twice. Kind 1 is a circle whose radius is half the count in whole numbers, its first
// point one step past angle zero: 3 gives radius 1 starting at 120 degrees, 6 gives radius 3
// starting at 60. Kind 2 is a line that takes its number of points from length and gap, not from
// the count.
TEST_F(EffectTest, FloorFiguresTable) {
    struct Case {
        int kind;
        std::vector<int> counts;
        float length, gap;
        int axis;
        std::vector<Vector3> want;
    } cases[] = {
        {0, {8}, 0, 0, 0, {{-1, 0, -1}, {0, 0, -1}, {-1, 0, 1}, {0, 0, 1}, {-1, 0, -1}, {-1, 0, 0}, {1, 0, -1}, {1, 0, 0}}},
        {1, {4}, 0, 0, 0, {{0, 0, 2}, {-2, 0, 0}, {0, 0, -2}, {2, 0, 0}}},
        {2, {5}, 1, 0.4f, 0, {{0, 0, 0}, {0, 0, 0.4f}}},  // 2.5 rounds to the even 2
        {1, {3, 6}, 0, 0, 0, {{-0.5f, 0, 0.8660254f}, {-0.5f, 0, -0.8660254f}, {1, 0, 0}, {1.5f, 0, 2.5980762f},
                              {-1.5f, 0, 2.5980762f}, {-3, 0, 0}, {-1.5f, 0, -2.5980762f}, {1.5f, 0, -2.5980762f}, {3, 0, 0}}},
    };
    for (const Case& c : cases) {
        SceneObject* obj = Dormant("floor");
        auto* ps = obj->AddComponent<ParticleSystem>();
        auto* floor = obj->AddComponent<GenerateFloorObjectsParticles>();
        floor->Obj = obj;
        floor->RunningCount = c.counts;
        floor->Kind = c.kind;
        floor->zLength = c.length;
        floor->Gap = c.gap;
        floor->Axis = c.axis;
        // The fields are filled before activation, and the totals below are checked before any
        // frame runs, so activation alone must size the system. For counts {3, 6} the total is 9.
        obj->SetActive(true);
        int total = 0;
        for (int n : c.counts) total += n;
        EXPECT_EQ(ps->main.maxParticles, total);
        EXPECT_EQ(ps->emission.rateOverTime.constant(), float(total));
        EXPECT_EQ(floor->vfx.Count, total);
        Step();
        // The four spare slots let surplus particles show up in the returned count instead of
        // being cut off by the buffer. The line case expects 2 although its total is 5.
        std::vector<Particle> out(size_t(total) + 4);
        ASSERT_EQ(ps->GetParticles(out), int(c.want.size())) << c.kind;
        // Order matters: particle i must sit on point i, and the figures of several counts follow
        // one another.
        for (size_t i = 0; i < c.want.size(); ++i) ExpectVec(out[i].position, c.want[i], 1e-4f);
    }
}

TEST_F(EffectTest, FloorSpiralAndFiguresWithoutPoints) {
    auto spiral = VfxObject::SpiralCalc(4, 8, 2, 1.0f);
    ASSERT_EQ(spiral.size(), 4u);
    // k = 1: radius 5 sin 1, angle 1/4 of six turns (a multiple of a turn plus half), height 3 steps.
    const float r = 5 * std::sin(1.0f);
    // This comes to 3 pi, so the sine is about 0 and the cosine -1. With a height step of 8 / 4 =
    // 2, the point is near (0, -4.21, 6).
    const float theta = 0.25f * 6.2831855f * 6;
    ExpectVec(spiral[1], {r * std::sin(theta), r * std::cos(theta), 6.0f}, 1e-3f);
    // The axis argument picks the coordinate that carries the height: 2 puts it in z, 1 in y. An
    // axis such as 5 yields no points at all.
    ExpectVec(VfxObject::SpiralCalc(4, 8, 1, 1.0f)[1], {r * std::sin(theta), 6.0f, r * std::cos(theta)}, 1e-3f);
    EXPECT_TRUE(VfxObject::SpiralCalc(4, 8, 5, 1.0f).empty());

    // No points: the particles are left as the system moves them.
    SceneObject* obj = Dormant("floor");
    auto* ps = obj->AddComponent<ParticleSystem>();
    auto* floor = obj->AddComponent<GenerateFloorObjectsParticles>();
    floor->Obj = obj;
    floor->RunningCount = {6};
    floor->Kind = 3;
    floor->Axis = 5;
    obj->SetActive(true);
    ps->Emit(3);
    Step();
    // The system's own emission is not switched off here, so the check allows more than the three
    // particles emitted by hand.
    EXPECT_GE(ps->particleCount(), 3);

    // A zero gap on a line would ask for endless points: none, with a warning.
    LogCapture log;
    EXPECT_TRUE(VfxObject::LineCalc(3, 1, 0).empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "gap"));
}

namespace {
struct TimelineRig {
    SceneObject* owner;
    PlayableDirector* director;
    std::shared_ptr<TimelineAsset> timeline = std::make_shared<TimelineAsset>();
};
// Builds the director on an inactive owner so that its asset and flags are in place before
// activation. With playOnAwake off, time starts at the test's own Play call, which lets a test
// move the owner or bind references first.
TimelineRig MakeDirector(std::shared_ptr<PlayableAsset> clip, double start, double duration, bool preview = false) {
    TimelineRig rig;
    rig.owner = SceneObject::Create("player");
    rig.owner->SetActive(false);
    rig.director = rig.owner->AddComponent<PlayableDirector>();
    rig.director->playOnAwake = false;
    rig.director->editorPreview = preview;
    rig.timeline->clips.push_back({start, duration, std::move(clip)});
    rig.director->playableAsset = rig.timeline;
    rig.owner->SetActive(true);
    return rig;
}
}  // namespace

TEST_F(EffectTest, InstantiateClipKeepsOneCopyWhileActive) {
    SceneObject* prefab = SceneObject::Create("Spark");
    prefab->CreateChild("inner");
    auto asset = std::make_shared<Ovani::InstantiateClipAsset>();
    asset->template_ = prefab;
    asset->offsetPosition = {0, 2, 0};
    asset->offsetRotation = {0, 90, 0};
    // The clip covers 0.1 s to 0.3 s. At 60 frames a second, the 5 + 2 + 1 + 12 steps below end at
    // about 0.333 s, just past it.
    auto rig = MakeDirector(asset, 0.1, 0.2);
    rig.owner->transform()->set_position({5, 0, 0});
    rig.director->Play();
    Step(5);  // 0.083 s: before the clip
    EXPECT_EQ(rig.owner->childCount(), 0u);
    Step(2);  // 0.117 s: inside it
    ASSERT_EQ(rig.owner->childCount(), 1u);
    SceneObject* copy = rig.owner->GetChild(0);
    EXPECT_EQ(copy->name(), "Spark(Clone)");
    // The owner's position (5, 0, 0) plus the clip's offset (0, 2, 0).
    ExpectVec(copy->transform()->position(), {5, 2, 0});
    EXPECT_EQ(copy->layer(), 0);
    auto* behaviour = rig.director->playables()[0].GetBehaviour<Ovani::InstantiateClipBehaviour>();
    // Activating again while a copy lives makes no second copy.
    Playable p = rig.director->playables()[0];
    behaviour->OnBehaviourPlay(p, FrameData{});
    Step();
    EXPECT_EQ(rig.owner->childCount(), 1u);
    Step(12);  // past the clip's end
    EXPECT_EQ(behaviour->CreatedObject(), nullptr);
    EXPECT_EQ(rig.owner->childCount(), 0u);
}

TEST_F(EffectTest, InstantiateClipWithoutParentAndInPreview) {
    SceneObject* prefab = SceneObject::Create("Spark");
    auto asset = std::make_shared<Ovani::InstantiateClipAsset>();
    asset->template_ = prefab;
    PlayableGraph graph;
    // With no owner and no director, the test has to drive the behaviour by hand, graph start
    // first and then play.
    Playable p = asset->CreatePlayable(graph, nullptr);
    auto* behaviour = p.GetBehaviour<Ovani::InstantiateClipBehaviour>();
    behaviour->OnGraphStart(p);
    behaviour->OnBehaviourPlay(p, FrameData{});
    ASSERT_NE(behaviour->CreatedObject(), nullptr);
    EXPECT_EQ(behaviour->CreatedObject()->parent(), nullptr);  // at the scene root

    auto preview = MakeDirector(asset, 0, 1, true);
    preview.director->Play();
    // Three steps reach 0.05 s, well inside the one-second clip, so the absence of a copy comes
    // from the preview flag and not from timing.
    Step(3);
    EXPECT_EQ(preview.director->playables()[0].GetBehaviour<Ovani::InstantiateClipBehaviour>()->CreatedObject(), nullptr);
    EXPECT_EQ(preview.owner->childCount(), 0u);
}

TEST_F(EffectTest, VfxEntryClipScalesLayersAndStopsParticles) {
    // The name is registered before the clip runs, since the copy and its child are expected to
    // land on the layer with this name.
    world_.Get<Layers>().SetLayerName(12, "SkillEvent");
    SceneObject* prefab = SceneObject::Create("Burst");
    prefab->transform()->set_localScale({3, 3, 3});
    auto* prefabPs = prefab->AddComponent<ParticleSystem>();
    prefabPs->main.playOnAwake = false;
    prefab->CreateChild("glow");
    SceneObject* anchor = SceneObject::Create("anchor");
    auto asset = std::make_shared<Ovani::VfxEntryClipAsset>();
    asset->template_ = prefab;
    asset->parentObject.exposedName = "anchor";
    auto rig = MakeDirector(asset, 0, 0.5);
    // The asset holds just the name "anchor"; the director maps it to the object, so the copy
    // hangs under the anchor and not under the director's owner.
    rig.director->SetReferenceValue("anchor", anchor);
    rig.director->Play();
    Step();
    ASSERT_EQ(anchor->childCount(), 1u);
    SceneObject* copy = anchor->GetChild(0);
    // The prefab's scale of 3 must not carry over to the copy.
    EXPECT_EQ(copy->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(copy->layer(), 12);
    EXPECT_EQ(copy->GetChild(0)->layer(), 12);
    auto* behaviour = rig.director->playables()[0].GetBehaviour<Ovani::VfxEntryClipBehaviour>();
    ParticleSystem* ps = behaviour->Particles();
    ASSERT_NE(ps, nullptr);
    // Started by hand because playOnAwake is off; otherwise the check after the pause would pass
    // without anything having been stopped.
    ps->Play();
    rig.director->Pause();  // a pause ends the clip: particles stopped, copy destroyed
    // Read before the next step, while the copy still exists; afterwards ps must not be used.
    EXPECT_FALSE(ps->isEmitting());
    Step();
    EXPECT_EQ(anchor->childCount(), 0u);
    rig.director->Play();  // active again: a fresh copy
    // No step comes between, so Play itself must spawn the new copy.
    EXPECT_EQ(anchor->childCount(), 1u);
}
