/*
 * Runs falling objects, swaying objects, shape emitters and model flipping frame by frame and
 * checks where things are, whether they are shown and when they go away. Timings rest on the
 * fixture's fixed step, so 30 frames are half a second, and a tolerance mostly covers a frame at
 * the start or end. Components are set up on inactive objects, because waking them already clones,
 * spawns or reads their settings. Random results are checked by range, by ratio or against a
 * second object with the same seed. Destroyed copies are looked for after a further Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/device/Screen.h"
#include "framework/effects/RandomFallObjectGenerator.h"
#include "framework/effects/RandomSway.h"
#include "framework/effects/ShapeEmitterModelAnimation.h"

using namespace Engine;
using namespace effects_test;

namespace {

// A leaf template under a stage root, with a fading mesh below it.
SceneObject* MakeLeafTemplate(bool withMaterial = true) {
    // The stage exists to be the parent: clones hang beside the leaf, so tests count them through
    // the leaf's parent.
    SceneObject* stage = SceneObject::Create("stage");
    SceneObject* leaf = stage->CreateChild("leaf");
    // The height sets the length of the fall, since objects spawned around y = 10 land around y =
    // 0.
    leaf->transform()->set_position({0, 10, 0});
    SceneObject* mesh = leaf->CreateChild("mesh");
    if (withMaterial) {
        mesh->AddComponent<MeshRenderer>()->set_sharedMaterial(
            std::make_shared<Material>("Fade", std::vector<std::string>{"_Transparency"}));
    }
    return leaf;
}

// Activation comes last because enabling the generator makes the clones at once from these fields.
// A `loopLimit` of 0 lets it run without end.
Effect::InGame::RandomFallObjectGenerator* MakeGenerator(SceneObject* leaf, int count, int loopLimit = 0) {
    SceneObject* obj = SceneObject::Create("generator");
    obj->SetActive(false);
    auto* gen = obj->AddComponent<Effect::InGame::RandomFallObjectGenerator>();
    gen->targetTemplates = {leaf};
    gen->instanceMax = count;
    gen->loopLimit = loopLimit;
    obj->SetActive(true);
    return gen;
}

}  // namespace

TEST_F(EffectTest, FallObjectsStaggerFallFadeAndRespawn) {
    SceneObject* leaf = MakeLeafTemplate();
    auto* gen = MakeGenerator(leaf, 30);
    ASSERT_TRUE(gen->fallObject);
    // Refers to the running generation's own list, so it shows changes as frames pass but is valid
    // only until that generation is stopped or re-created.
    auto& clones = gen->fallObject->Instances;
    ASSERT_EQ(clones.size(), 30u);
    EXPECT_EQ(leaf->parent()->childCount(), 31u);  // the clones hang under the template's root
    for (auto& c : clones) {
        EXPECT_GE(c.Interval, 0.2f);
        EXPECT_LE(c.Interval, 0.3f);
        EXPECT_LE(std::fabs(c.StartPosition.x), 10.0f);
        EXPECT_LE(std::fabs(c.StartPosition.y - 10.0f), 2.5f);
    }
    Step(2);
    EXPECT_TRUE(clones[0].Instance->activeSelf());
    EXPECT_FALSE(clones[29].Instance->activeSelf());  // hidden until 29 intervals have passed
    EXPECT_GT(clones[0].currentAlpha, 0.0f);          // fading in near the top
    auto mat = clones[0].mat;
    ASSERT_TRUE(mat);
    // The alpha kept in the clone and the one given to its material must agree.
    EXPECT_EQ(mat->GetFloat("_Transparency"), clones[0].currentAlpha);
    EXPECT_NE(mat, clones[1].mat);  // every clone fades on its own

    // Falling toward a landing point within one unit of the floor below the spawn point.
    Effect::InGame::InstanceObject& first = clones[0];
    const Vector3 spawn = first.StartPosition;
    EXPECT_NEAR(first.EndPosition.x, spawn.x, 1.0f);
    EXPECT_NEAR(first.EndPosition.y, 0.0f, 1.0f);
    const float y0 = first.currentPosition.y;
    Step(60);
    EXPECT_LT(first.currentPosition.y, y0);
    // By the end of its life (10 s) every clone has respawned at least once.
    bool respawned = false;
    // The fall lowers y, so a rise of more than half a unit within one frame is taken as the jump
    // back to the top. The limit of 700 frames is about 11.7 s, enough for a life of 10 s.
    for (int i = 0; i < 700 && !respawned; ++i) {
        const float before = first.currentPosition.y;
        Step();
        respawned = first.currentPosition.y > before + 0.5f;
    }
    EXPECT_TRUE(respawned);
    // A respawn goes back to the same spawn point instead of drawing a new one.
    EXPECT_EQ(first.StartPosition, spawn);
}

TEST_F(EffectTest, FallObjectsLoopLimitStopAndRestart) {
    SceneObject* leaf = MakeLeafTemplate();
    auto* gen = MakeGenerator(leaf, 3, 10);
    // A tick waits 17 ms: every other frame at 60 frames a second.
    int frames = 0;
    // A frame lasts about 16.7 ms, so a wait of 17 ms needs two. Ten waits before the 11th tick
    // make about 20 frames. The cap of 100 ends the loop if the generator does not stop.
    while (gen->fallObject && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(gen->fallObject);  // stopped at its 11th tick
    EXPECT_EQ(gen->loopCount, 10);
    EXPECT_NEAR(frames, 20, 2);
    // The clones leave the stage after a further frame, and then the template is the one child
    // left.
    Step();
    EXPECT_EQ(leaf->parent()->childCount(), 1u);
    // The count survives: a re-creation stops again at its first tick.
    gen->ReCreate();
    EXPECT_FALSE(gen->fallObject);
    Step();
    EXPECT_EQ(leaf->parent()->childCount(), 1u);

    // Stop, then an enable builds a new generation with a fresh source.
    gen->loopLimit = 0;
    gen->Stop();
    // Stop does not start anything again, so the component is switched off and on to build the
    // next generation.
    gen->set_enabled(false);
    gen->set_enabled(true);
    ASSERT_TRUE(gen->fallObject);
    EXPECT_EQ(gen->fallObject->Instances.size(), 3u);
    EXPECT_TRUE(gen->running());
    // A second enable reuses the running routine.
    const int ticks = gen->loopCount;
    gen->set_enabled(false);
    gen->set_enabled(true);
    Step(20);
    // Twenty frames hold ten ticks of one routine; a second one running beside it would make about
    // twenty.
    EXPECT_NEAR(gen->loopCount - ticks, 10, 1);
}

TEST_F(EffectTest, FallObjectsWithoutMaterialStillMoveAndZeroLifeIsRefused) {
    SceneObject* leaf = MakeLeafTemplate(false);
    auto* gen = MakeGenerator(leaf, 2);
    Step(30);
    auto& first = gen->fallObject->Instances[0];
    // With no renderer on the template there is no material to fade, yet the clone still falls.
    EXPECT_FALSE(first.mat);
    EXPECT_LT(first.currentPosition.y, first.StartPosition.y);

    LogCapture log;
    SceneObject* obj = SceneObject::Create("idle");
    obj->SetActive(false);
    auto* idle = obj->AddComponent<Effect::InGame::RandomFallObjectGenerator>();
    idle->targetTemplates = {MakeLeafTemplate()};
    idle->lifeTime = 0;
    obj->SetActive(true);
    Step(3);
    EXPECT_TRUE(log.Contains(LogType::Warning, "lifeTime"));
    // The generation object exists even when the life of 0 is refused; it just holds no clones.
    EXPECT_TRUE(idle->fallObject->Instances.empty());
}

TEST_F(EffectTest, SwayWavesTable) {
    using Ovani::SwayControl;
    // t = 0.5 s of game time.
    Step(30);
    const float t = Time::time();
    ASSERT_NEAR(t, 0.5f, 1e-4f);
    // At t = 0.5 the square wave compares the sine with 0.5: sin 0.5 is about 0.48 and gives -1,
    // while a speed chosen to make the sine 0.9 gives 1. The saw at speed 1.5 has phase 0.75 and
    // yields 2 * 0.75 - 1 = 0.5. The triangle falls in the first half of its cycle and rises in
    // the second, so phases 0.25 and 0.75 both yield 0.5.
    struct Case {
        float got, want;
    } cases[] = {
        {SwayControl::CurveSin(2), std::sin(t * 2)},
        {SwayControl::CurveCos(2, 3), std::cos(t * 6)},
        {SwayControl::CurveConstant(1), -1.0f},            // sin 0.5 < 0.5
        {SwayControl::CurveConstant(std::asin(0.9f) / 0.5f), 1.0f},
        {SwayControl::CurveSaw(1.5f), 2 * 0.75f - 1},
        {SwayControl::CurveTriangular(0.5f), 1 - 2 * 0.25f},  // sin(pi/2) >= 0
        {SwayControl::CurveTriangular(1.5f), 2 * 0.75f - 1},  // sin(1.5 pi) < 0
        {SwayControl::TSpeed(4), 2.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(cases[i].got, cases[i].want, 1e-5f) << i;
    // Speed 2.9 gives phase 1.45, where only the fraction may count: 1 - 2 * 0.45 = 0.1, whereas
    // the full phase would give -1.9.
    for (float s : {0.3f, 1.7f, 2.9f}) EXPECT_GE(SwayControl::CurveTriangular(s), 0.0f);

    SwayControl control;
    const Vector3 c(1, 2, 3), sp(2, 4, 6);
    // On a circle y follows the speed of x, 2, and not its own 4, since sine and cosine must run
    // at one rate to close the loop; z keeps its 6.
    Vector3 circle = control.MoveSway(c, sp, Ovani::MoveType::Circle, Ovani::QuickValFixScl::Disable);
    ExpectVec(circle, {std::sin(t * 2), 2 * std::cos(t * 2), 3 * std::sin(t * 6)}, 1e-5f);
    // Here y runs at 8, four times the rate of x.
    Vector3 inf = control.MoveSway(c, sp, Ovani::MoveType::Infinity, Ovani::QuickValFixScl::Enable);
    ExpectVec(inf, {std::sin(t * 2), 2 * std::cos(t * 8), 3 * std::sin(t * 6)}, 1e-5f);
    // With the fix enabled, the plain sine uses the speed of x on every axis, so the motion stays
    // on the line through `c`.
    Vector3 fixed = control.MoveSway(c, sp, Ovani::MoveType::Sin, Ovani::QuickValFixScl::Enable);
    ExpectVec(fixed, c * std::sin(t * 2), 1e-5f);
}

TEST_F(EffectTest, SwaySeededAmplitudesAndQuickScale) {
    // Both objects get the same seed and settings, so any difference between them would come from
    // a shared random source.
    auto make = [&](const char* name) {
        SceneObject* obj = Dormant(name);
        auto* sway = obj->AddComponent<Ovani::RandomSway>();
        sway->randomSeed = 7;
        sway->posRnd = {1, 2, 4};
        sway->quickVal = Ovani::QuickVal::Scl;
        sway->autoRandomTime = 0.1f;
        sway->basePos = {0.5f, 0.5f, 0.5f};
        obj->SetActive(true);
        return sway;
    };
    auto* a = make("a");
    auto* b = make("b");
    Step();
    const Vector3 r = a->swayObj.RndPos;
    // One random factor scales the whole of `posRnd`, which keeps its 1 : 2 : 4 ratio: a factor of
    // 0.3 would give (0.3, 0.6, 1.2).
    EXPECT_NEAR(r.y, 2 * r.x, 1e-5f);
    EXPECT_NEAR(r.z, 4 * r.x, 1e-5f);
    EXPECT_LE(std::fabs(r.x), 1.0f);
    EXPECT_EQ(b->swayObj.RndPos, r);
    // Ten frames are about 0.17 s, enough to pass the 0.1 s after which values are drawn anew.
    Step(10);
    EXPECT_EQ(a->sclCorrect, 5.0f);
    for (float v : {a->baseScl.x, a->baseScl.y, a->baseSclSpeed.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Scale was the quantity chosen for the quick draw, so the position settings stay as they were
    // given.
    EXPECT_EQ(a->basePos, Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(EffectTest, SwayReplicasByPlacement) {
    SceneObject* obj = Dormant("Leaf");
    auto* sway = obj->AddComponent<Ovani::RandomSway>();
    sway->autoReplicate = Ovani::AutoReplicate::Enable;
    sway->replicate = 3;
    sway->replicateRange = 4;
    obj->SetActive(true);
    Step(2);
    ASSERT_EQ(sway->SwayList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = sway->SwayList[i].Obj.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "Leaf(Clone)_" + std::to_string(i));
        auto* theirs = copy->GetComponent<Ovani::RandomSway>();
        EXPECT_EQ(theirs->index, i);
        // Copies must not replicate in turn, or each would make three more.
        EXPECT_EQ(theirs->autoReplicate, Ovani::AutoReplicate::Disable);
        EXPECT_TRUE(theirs->SwayList.empty());
        const Vector3 p = theirs->swayObj.DefPos;
        // A range of 4 is the full edge of the cube, so a coordinate lies at most 2 from the
        // centre.
        EXPECT_LE(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}), 2.0f);
    }

    // A helix on the z axis from an object at z = 3.
    SceneObject* helix = Dormant("Helix");
    helix->transform()->set_position({0, 0, 3});
    auto* h = helix->AddComponent<Ovani::RandomSway>();
    h->autoReplicate = Ovani::AutoReplicate::Enable;
    h->rangeType = Ovani::RangeType::Spiral;
    h->rangeAxis = Ovani::RangeAxis::Z;
    h->replicate = 5;
    h->spiralRange = {1, 1, 10};
    helix->SetActive(true);
    Step();
    ASSERT_EQ(h->SwayList.size(), 5u);
    // The range of 10 along z is shared by five replicas, which puts them 2 apart, at 6, 8, 10, 12
    // and 14.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(h->SwayList[k].Obj->transform()->position().z, 6.0f + 2 * k, 1e-4f);

    // Spherical: replicate - 1 replicas indexed from 1.
    SceneObject* ball = Dormant("Ball");
    auto* s = ball->AddComponent<Ovani::RandomSway>();
    s->autoReplicate = Ovani::AutoReplicate::Enable;
    s->rangeType = Ovani::RangeType::Spherical;
    s->replicate = 5;
    s->replicateRange = 2;
    ball->SetActive(true);
    Step();
    ASSERT_EQ(s->SwayList.size(), 4u);
    EXPECT_EQ(s->SwayList.front().Index, 1);
    // The range is a diameter here, so 2 allows a distance of 1 from the centre.
    EXPECT_LE(s->SwayList.back().Obj->transform()->position().magnitude(), 1.0f + 1e-4f);
}

TEST_F(EffectTest, SwayGridAndImpossibleRing) {
    Screen::SetResolution(1080, 1920);
    SceneObject* obj = Dormant("Star");
    auto* sway = obj->AddComponent<Ovani::RandomSway>();
    sway->coordinateSplit = {4, 3, 0};
    sway->endCoordinate = {0, 700, 0};
    obj->SetActive(true);
    Step();
    sway->SplitCoordinate();
    // The screen is cut into 1080 / 4 = 270 by 1920 / 3 = 640. Four columns fit, and the rows at 0
    // and 640 stay within the end height of 700 while 1280 does not, so there are 8 points. They
    // run along x first: index 3 is the last of the first row and index 4 starts the second.
    ASSERT_EQ(sway->Coordinate.size(), 8u);
    EXPECT_EQ(sway->Coordinate[3], Vector3(810, 0, 0));
    EXPECT_EQ(sway->Coordinate[4], Vector3(0, 640, 0));

    // A ring that no point of the square reaches ends with a warning instead of hanging.
    LogCapture log;
    SceneObject* ring = Dormant("Ring");
    auto* r = ring->AddComponent<Ovani::RandomSway>();
    r->autoReplicate = Ovani::AutoReplicate::Enable;
    r->rangeType = Ovani::RangeType::Cylinderical;
    r->replicate = 2;
    // Points in a square of edge 1 are at most about 0.71 from its centre, far short of the 10 and
    // 12 asked for below.
    r->replicateRange = 1;
    r->cylindericalRange = {10, 12, 1};
    ring->SetActive(true);
    Step();
    EXPECT_TRUE(r->SwayList.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "ring"));

    // An empty grid falls back to the cube.
    SceneObject* empty = Dormant("Empty");
    auto* e = empty->AddComponent<Ovani::RandomSway>();
    e->autoReplicate = Ovani::AutoReplicate::Enable;
    e->replicate = 2;
    e->coordinateSplit = {2, 2, 0};
    e->startCoordinate = {0, 100, 0};
    empty->SetActive(true);
    Step();
    EXPECT_EQ(e->SwayList.size(), 2u);
}

TEST_F(EffectTest, SwayFollowAndDeath) {
    SceneObject* target = SceneObject::Create("target");
    target->transform()->set_position({0, 0, 10});
    SceneObject* obj = Dormant("Bee");
    auto* sway = obj->AddComponent<Ovani::RandomSway>();
    sway->followTarget = Ovani::FollowTarget::Enable;
    sway->moveOn = Ovani::MoveOn::Toward;
    sway->followMinSpeed = 6;  // replicate 0: the minimum speed, not 0/0
    sway->TargetObject = target;
    sway->deathTime = 0.5f;
    sway->baseScl = {1, 0, 0};
    sway->baseSclSpeed = {1, 0, 0};
    obj->SetActive(true);
    Step(15);
    const Vector3 p = obj->transform()->position();
    EXPECT_TRUE(std::isfinite(p.z));
    // The first of the 15 frames does not move the object, so 14 frames at 6 units a second give
    // 1.4. The tolerance is one and a half frames of travel.
    EXPECT_NEAR(p.z, 6.0f * 14 / 60.0f, 0.15f);
    ExpectVec(obj->transform()->forward(), {0, 0, 1}, 1e-3f);
    Ref<SceneObject> ref(obj);
    // Now 45 frames or 0.75 s have passed, beyond the death time of 0.5 s.
    Step(30);
    EXPECT_TRUE(ref == nullptr);

    // Follow on without a target: only the scale sways.
    SceneObject* lone = Dormant("Lone");
    lone->transform()->set_position({1, 2, 3});
    auto* l = lone->AddComponent<Ovani::RandomSway>();
    l->followTarget = Ovani::FollowTarget::Enable;
    l->basePos = {5, 5, 5};
    l->basePosSpeed = {1, 1, 1};
    lone->SetActive(true);
    Step(20);
    // The position settings alone would make it sway, so an exactly unchanged position shows that
    // they are ignored without a target.
    EXPECT_EQ(lone->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(EffectTest, ShapeEmitterSpawnsTintedCopiesForItsTime) {
    SceneObject* obj = Dormant("emitter");
    SceneObject* root = obj->CreateChild("Root");
    root->CreateChild("model");  // nothing that plays
    auto* emitter = obj->AddComponent<Effect::RandomShapeEmitter>();
    emitter->randomStart = false;
    obj->SetActive(true);
    // Effect time 0 below the emitter: each copy dies as soon as it is made, and the first pass
    // already drops the first shape for the second.
    ASSERT_EQ(emitter->ObjectList.size(), 1u);
    EXPECT_TRUE(emitter->ObjectList[0]->Dead);
    // The copy is already marked dead, but its object is gone only after this frame; the entry in
    // the list outlives it.
    Step();
    EXPECT_EQ(emitter->ObjectList[0]->InstObject, nullptr);
    // About one second in, well short of the three seconds of emission.
    Step(60);
    EXPECT_TRUE(emitter->emitting());
    Step(125);  // past 3 s
    EXPECT_FALSE(emitter->emitting());
    // Once emission has ended, ten more frames must not make the list longer.
    const size_t count = emitter->ObjectList.size();
    Step(10);
    EXPECT_EQ(emitter->ObjectList.size(), count);
    // Enabling again adds one shape and stops at once (the first step compares with the old start).
    emitter->set_enabled(false);
    emitter->set_enabled(true);
    Step(5);
    EXPECT_FALSE(emitter->emitting());

    // The pairs are read as base 16: 06 is 6, E9 is 14 * 16 + 9 = 233 and FF is 255. The text has
    // no alpha; the result gets 0.7.
    Color cyan = Effect::RandomShapeEmitter::MasterObject::RandomColor::HexDecToColor("#06E9FF");
    EXPECT_NEAR(cyan.r, 6 / 255.0f, 1e-6f);
    EXPECT_NEAR(cyan.g, 233 / 255.0f, 1e-6f);
    EXPECT_NEAR(cyan.b, 1.0f, 1e-6f);
    EXPECT_NEAR(cyan.a, 0.7f, 1e-6f);
}

TEST_F(EffectTest, ShapeEmitterCopiesLiveForTheEffectTime) {
    SceneObject* obj = Dormant("emitter");
    obj->transform()->set_position({0, 1, 0});
    SceneObject* root = obj->CreateChild("Root");
    auto* ps = root->CreateChild("spark")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 0.1f;
    // This child keeps its own colour while `spark` is tinted. Its shorter duration also shows
    // that the longest effect, 0.2 s, sets the life of the copy.
    auto* keep = root->CreateChild("efx_cyan")->AddComponent<ParticleSystem>();
    keep->main.playOnAwake = false;
    keep->main.duration = 0.1f;
    keep->main.startLifetime = 0.1f;
    keep->main.startColor = Color(0.1f, 0.2f, 0.3f, 1);
    auto* emitter = obj->AddComponent<Effect::RandomShapeEmitter>();
    emitter->EndTimeSeconds = 0;  // never ends while enabled
    obj->SetActive(true);
    auto first = emitter->ObjectList[0];
    EXPECT_FLOAT_EQ(first->endTime, 0.2f);
    SceneObject* copy = first->InstObject.get();
    ASSERT_NE(copy, nullptr);
    const Vector3 p = copy->transform()->position();
    EXPECT_LE(std::fabs(p.x), 20.0f);
    // The emitter stands at y = 1, so the copies do not take their height from it.
    EXPECT_EQ(p.y, 0.0f);
    Color tint = copy->FindChild("spark")->GetComponent<ParticleSystem>()->main.startColor;
    EXPECT_EQ(tint.a, 0.7f);
    EXPECT_EQ(copy->FindChild("efx_cyan")->GetComponent<ParticleSystem>()->main.startColor, Color(0.1f, 0.2f, 0.3f, 1));
    Step(20);  // 0.33 s: the first shape's 0.2 s are counted
    EXPECT_TRUE(first->Dead);
    EXPECT_EQ(first->InstObject, nullptr);
    // In all 320 frames or about 5.3 s have passed, beyond the default three seconds.
    Step(300);
    EXPECT_TRUE(emitter->emitting());
}

TEST_F(EffectTest, ShapeEmitterDefaultsEmitForThreeSeconds) {
    SceneObject* obj = Dormant("emitter");
    SceneObject* root = obj->CreateChild("Root");
    auto* ps = root->CreateChild("spark")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // It also keeps the copies alive for the loop at the end, which reads the position of each
    // one.
    ps->main.duration = 10;  // every shape outlives the emission
    auto* emitter = obj->AddComponent<Effect::RandomShapeEmitter>();
    obj->SetActive(true);
    Step(200);
    EXPECT_FALSE(emitter->emitting());
    // One shape per wait of 1/60 s, which at 60 frames a second ends every frame, over 3 s,
    // plus the first shape and those of the frames that straddle the start and the end.
    const size_t shapes = emitter->ObjectList.size();
    EXPECT_GE(shapes, 180u);
    EXPECT_LE(shapes, 184u);
    for (const auto& shape : emitter->ObjectList) {
        const Vector3 p = shape->InstObject->transform()->position();
        EXPECT_LE(std::fabs(p.x), 20.0f);
        EXPECT_LE(std::fabs(p.z), 20.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(EffectTest, ModelAnimationFlipsThroughModels) {
    SceneObject* obj = Dormant("flip");
    SceneObject* a = obj->CreateChild("a");
    SceneObject* b = obj->CreateChild("b");
    obj->CreateChild("fx")->AddComponent<ParticleSystem>();
    auto* anim = obj->AddComponent<Effect::ModelAnimation>();
    anim->timeOut = 0.1f;
    obj->SetActive(true);
    // The child with the particle system is not counted as a model, so flipping never lands on it.
    EXPECT_EQ(anim->AllChild.size(), 2u);
    Step();  // Start: a shown, b hidden
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // A wait of 0.1 s is six frames, so seven pass one change but not a second.
    Step(7);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Disabled it pauses; enabled it goes on.
    anim->set_enabled(false);
    // A third of a second would bring several changes if the flipping went on while disabled.
    Step(20);
    EXPECT_TRUE(b->activeSelf());
    anim->set_enabled(true);  // goes on after its last wait: the next model at once
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    Step(7);
    EXPECT_TRUE(b->activeSelf());

    SceneObject* single = Dormant("single");
    SceneObject* only = single->CreateChild("only");
    single->AddComponent<Effect::ModelAnimation>()->timeOut = 0.05f;
    single->SetActive(true);
    // Several waits of 0.05 s go by. With one model the next is the same one, which must end up
    // shown and not hidden as the previous.
    Step(10);
    EXPECT_TRUE(only->activeSelf());
}
