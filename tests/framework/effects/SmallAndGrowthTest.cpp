/*
 * Runs small effect components through engine frames and checks what they leave on transforms,
 * materials, trails and particles. Component tests mostly build an inactive object, set the fields
 * and then activate it, so the start-up code already sees the settings. Checks placed straight
 * after activation cover work done during it, while Step(n) advances n frames of 1/60 s for
 * effects that run over time. Several tests disable and enable a component again to show that its
 * tick, subscription or growth is not started twice. The helper functions and height tables are
 * called directly, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/effects/GrowthSpiralAggregation.h"
#include "framework/effects/SmallEffectBehaviours.h"

using namespace Engine;
using namespace effects_test;
using namespace Effect::InGame;

TEST_F(EffectTest, ChildScaleTileFollowsRootScale) {
    SceneObject* root = SceneObject::Create("root");
    root->transform()->set_localScale({4, 2, 1});
    SceneObject* obj = root->CreateChild("tile");
    obj->SetActive(false);
    auto* pr = obj->CreateChild("p")->AddComponent<ParticleSystemRenderer>();
    auto material = std::make_shared<Material>("Particles");
    material->set_mainTextureScale({1, 3});
    pr->set_sharedMaterial(material);
    auto* tile = obj->AddComponent<ChildScaleTile>();
    tile->IsCircle = true;
    obj->SetActive(true);
    Step();
    // coeff (0.5, 0): x tiling 1 x 0.5 x 4, y as it was.
    EXPECT_EQ(pr->material()->mainTextureScale(), Vector2(2, 3));
    // The component also writes to the root: with IsCircle set, z goes from 1 to the x scale of 4
    // and y stays 2.
    EXPECT_EQ(root->transform()->localScale(), Vector3(4, 2, 4));
    EXPECT_EQ(material->mainTextureScale(), Vector2(1, 3));  // the shared material is untouched
}

TEST_F(EffectTest, BetweenColorBlendsOnTheTimerAndTurns) {
    SceneObject* obj = Dormant("glow");
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<Material>("Glow", std::vector<std::string>{"_Color"}));
    auto* fx = obj->AddComponent<FX_BetweenColor>();
    fx->startColor = Color(1, 0, 0, 0.5f);
    fx->endColor = Color(0, 0, 1, 0.2f);
    fx->timeSpeed = 3.14159265f / 2.0f;  // a quarter period of the sine after one second
    obj->SetActive(true);
    // Made vivid: same hue, saturation 0.8, value 1, opaque.
    EXPECT_NEAR(fx->startColor.g, 0.2f, 1e-5f);
    EXPECT_EQ(fx->startColor.a, 1.0f);
    Step(60);
    // The sine is at 1 here, so the colour is wholly endColor. That was made vivid too: pure blue
    // at saturation 0.8 keeps b at 1 and lifts r from 0 to 0.2.
    Color c = renderer->material()->GetColor("_Color");
    EXPECT_NEAR(c.b, 1.0f, 1e-3f);
    EXPECT_NEAR(c.r, 0.2f, 1e-3f);
    // One tick per 1/60 s, one degree about x each; a second enable adds no second tick.
    const float turned = obj->transform()->eulerAngles().x;
    fx->set_enabled(false);
    fx->set_enabled(true);
    Step(10);
    const float after = obj->transform()->eulerAngles().x;
    // Adding 360 before fmod keeps the difference positive when the angle wraps, for example from
    // 355 to 5: -350 + 360 = 10. The tolerance allows one tick more or less, while a doubled tick
    // would give about 20.
    EXPECT_NEAR(std::fmod(after - turned + 360.0f, 360.0f), 10.0f, 1.5f);
}

TEST_F(EffectTest, ShiftColorGlowsAboveOne) {
    SceneObject* obj = Dormant("shift");
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<Material>());
    obj->AddComponent<FX_ShiftColor>();
    obj->SetActive(true);
    Step(3);
    Color c = renderer->material()->color();
    // Only the brightest channel is checked, so the test holds whatever the hue is at this moment.
    EXPECT_GT(std::max({c.r, c.g, c.b}), 1.9f);
}

TEST_F(EffectTest, ChangeMaterialSwapsOnEnable) {
    auto a = std::make_shared<Material>("A"), b = std::make_shared<Material>("B");
    SceneObject* p1 = SceneObject::Create("p1");
    SceneObject* p2 = SceneObject::Create("p2");
    p1->AddComponent<MeshRenderer>();
    p2->AddComponent<MeshRenderer>();
    SceneObject* obj = Dormant("swap");
    auto* fx = obj->AddComponent<FX_ChangeMaterial>();
    fx->p_01 = p1, fx->p_02 = p2, fx->mat_01 = a, fx->mat_02 = b;
    obj->SetActive(true);
    // No Step comes before these checks, so the swap has to happen inside SetActive. The materials
    // cross over: p_01 receives mat_02 and p_02 receives mat_01.
    EXPECT_EQ(p1->GetComponent<MeshRenderer>()->material(), b);
    EXPECT_EQ(p2->GetComponent<MeshRenderer>()->material(), a);
}

TEST_F(EffectTest, RandomRotationTurnsAndStartsAgain) {
    SceneObject* obj = Dormant("spin");
    auto* rot = obj->AddComponent<RandomRotation>();
    // Equal limits pin the random draw to 1, which makes the timing below predictable.
    rot->speedRandomMin = rot->speedRandomMax = 1;  // 2 turns of the blend per second
    obj->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(rot->speedRandom, 1.0f);
    // After half a second the blend reaches 360 degrees, which equals the start: back to 0.
    float maxLerp = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        maxLerp = std::max(maxLerp, rot->lerpValue);
    }
    // The blend moves 2/60 per frame, so it may pass 1 by about one frame before it restarts.
    // Without a restart, 40 frames would carry it to about 1.33.
    EXPECT_LE(maxLerp, 1.0f + 2.0f / 60.0f);
    // Some ten frames remain after the restart, which puts the blend near a third.
    EXPECT_LT(rot->lerpValue, 0.5f);
}

TEST_F(EffectTest, TrailWidthFollowsScale) {
    SceneObject* trail = SceneObject::Create("trail");
    auto* tr = trail->AddComponent<TrailRenderer>();
    tr->startWidth = 2, tr->endWidth = 0.5f;
    SceneObject* obj = Dormant("scaler");
    obj->transform()->set_localScale({3, 1, 1});
    obj->AddComponent<TrailWidthScaler>()->targetTrail = {trail};
    obj->SetActive(true);
    EXPECT_FLOAT_EQ(tr->startWidth, 6);
    EXPECT_FLOAT_EQ(tr->endWidth, 1.5f);
    obj->transform()->set_localScale({0.5f, 1, 1});
    Step(2);
    // The factor applies to the original width, 2 x 0.5 = 1. Scaling the current width of 6 would
    // give 3.
    EXPECT_FLOAT_EQ(tr->startWidth, 1);
}

TEST_F(EffectTest, UtilityTypes) {
    // A null container counts as empty, so callers need no separate check.
    const std::vector<int>* missing = nullptr;
    std::vector<int> none, some{1};
    EXPECT_TRUE(Effect::IsEmpty(missing));
    EXPECT_TRUE(Effect::IsEmpty(&none));
    EXPECT_FALSE(Effect::IsEmpty(&some));
    std::list<int> ordered;
    EXPECT_TRUE(Effect::OrderIsEmpty(&ordered));
    struct Case {
        int value;
        bool even;
    } cases[] = {{-3, false}, {0, true}, {-4, true}, {7, false}};
    // The negative odd value matters because -3 % 2 is -1 in C++, so a parity test comparing the
    // remainder with 1 would call -3 even.
    for (auto c : cases) EXPECT_EQ(Effect::IsEven(c.value), c.even) << c.value;
    EffectTool::CustomTree<std::string> tree;
    EXPECT_TRUE(tree.Opened);
    EXPECT_TRUE(tree.Childs.empty());
}

TEST_F(EffectTest, GraduallyGrowsFromATenthAndEnds) {
    SceneObject* small = SceneObject::Create("small");
    SceneObject* big = SceneObject::Create("big");
    small->transform()->set_localScale({1, 1, 1});
    big->transform()->set_localScale({10, 10, 10});
    SceneObject* obj = Dormant("grower");
    auto* grow = obj->AddComponent<GraduallyGrows>();
    grow->targetObjects = {small, big};
    obj->SetActive(true);
    // At once, in the same frame: a tenth.
    ExpectVec(small->transform()->localScale(), {0.1f, 0.1f, 0.1f}, 1e-6f);
    ExpectVec(big->transform()->localScale(), {1, 1, 1}, 1e-5f);
    float previous = 0.1f;
    for (int i = 0; i < 20; ++i) {
        Step(6);
        // When small is at 0.55 it has covered (0.55 - 0.1) / 0.9 = 0.5 of its way, and big must
        // then be at 5.5, since (5.5 - 1) / 9 = 0.5.
        const float s = small->transform()->localScale().x;
        EXPECT_GE(s, previous);
        // Both cover the same share of their way.
        EXPECT_NEAR((big->transform()->localScale().x - 1.0f) / 9.0f, (s - 0.1f) / 0.9f, 1e-4f);
        previous = s;
    }
    Step(600);
    EXPECT_FALSE(grow->running());
    EXPECT_LT((big->transform()->localScale() - Vector3(10, 10, 10)).magnitude(), 1e-4f);
    EXPECT_TRUE(small->transform()->localScale() == Vector3(1, 1, 1));
    // The source is spent: enabling again starts nothing and leaves the scale alone.
    grow->set_enabled(false);
    grow->set_enabled(true);
    Step(5);
    // A new run would have cut the scale to 0.1 at once, as the first activation did.
    EXPECT_TRUE(small->transform()->localScale() == Vector3(1, 1, 1));
}

TEST_F(EffectTest, GrowthWithZeroTimeEndsAtOnceWithWarning) {
    LogCapture log;
    SceneObject* target = SceneObject::Create("t");
    target->transform()->set_localScale({2, 2, 2});
    SceneObject* obj = Dormant("grower");
    auto* grow = obj->AddComponent<GraduallyGrows>();
    // With no duration the growth must warn, stop and leave the target at its full 2, not at the
    // 0.2 that a normal start would set.
    grow->second = 0;
    grow->targetObjects = {target};
    obj->SetActive(true);
    Step(2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "GraduallyGrows"));
    EXPECT_EQ(target->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(grow->running());
}

TEST_F(EffectTest, HeightTables) {
    auto brake = RandomAggregation::MoveLineAnime::GetBrake(4, 3, 360, 1);
    auto accel = RandomAggregation::MoveLineAnime::GetAccel(4, 1, 360, 1);
    // The four entries lie 90 degrees apart: the first table matches 3 * sin(i * 90), the second 1
    // - cos(i * 90).
    const float wantBrake[] = {0, 3, 0, -3}, wantAccel[] = {0, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(brake[i], wantBrake[i], 1e-5f) << i;
        EXPECT_NEAR(accel[i], wantAccel[i], 1e-5f) << i;
    }
}

TEST_F(EffectTest, RandomAggregationBobsThroughTheTable) {
    SceneObject* obj = Dormant("bob");
    obj->transform()->set_position({1, 0, 0});
    auto* agg = obj->AddComponent<RandomAggregation>();
    agg->lineFrame = 4;
    agg->yDistance = 3;
    // No random extra distance, so the heights are exactly those of the brake table above.
    agg->ydistanceRandomMax = 0;
    agg->ySpeed = 1;
    obj->SetActive(true);
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        Step();
        heights.push_back(obj->transform()->position().y);
    }
    // Playback begins at entry 1 of {0, 3, 0, -3} and returns there after the last one. Entry 0 is
    // skipped, so a table of four repeats every three frames.
    const float want[] = {3, 0, -3, 3, 0, -3};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(heights[i], want[i], 1e-4f) << i;
    EXPECT_GE(agg->radius, 2.0f);
    EXPECT_LE(agg->radius, 3.0f);
    // A second enable adds no second subscription: still one entry per frame.
    agg->set_enabled(false);
    agg->set_enabled(true);
    Step();
    // Six frames made two full rounds, so the seventh shows entry 1 again. Two subscriptions would
    // advance two entries in this frame and end at 0.
    EXPECT_NEAR(obj->transform()->position().y, 3, 1e-4f);

    LogCapture log;
    SceneObject* flat = Dormant("flat");
    flat->AddComponent<RandomAggregation>()->lineFrame = 1;
    flat->SetActive(true);
    Step(2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "lineFrame"));
}

TEST_F(EffectTest, ParticleSpiralMoveSpreadsOverTheRing) {
    SceneObject* obj = Dormant("ring");
    obj->transform()->set_position({0, 5, 0});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 16;
    // Without automatic play, the eight particles emitted below are the only ones.
    ps->main.playOnAwake = false;
    auto* move = obj->AddComponent<ParticleSpiralMove>();
    obj->SetActive(true);
    ps->Emit(8);
    Step(3);
    // The step comes from maxParticles, 360 / 16 = 22.5 degrees; dividing by the eight live
    // particles would give 45.
    EXPECT_FLOAT_EQ(move->split, 22.5f);
    std::vector<Particle> out(16);
    ASSERT_EQ(ps->GetParticles(out), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(Vector2(out[i].position.x, out[i].position.z).magnitude(), 2.0f, 1e-4f) << i;
        // Every particle keeps its own height: the object's height is not added on each tick.
        EXPECT_NEAR(out[i].position.y, 5.0f, 1e-4f) << i;
    }
    const float a0 = std::atan2(out[0].position.x, out[0].position.z), a1 = std::atan2(out[1].position.x, out[1].position.z);
    // The remainder brings the difference into -pi to pi, so neighbours on either side of the
    // atan2 seam still compare correctly, and fabs accepts either direction around the ring.
    EXPECT_NEAR(std::fabs(std::remainder(a1 - a0, 2 * 3.14159265f)), 22.5f * 3.14159265f / 180.0f, 1e-3f);
}
