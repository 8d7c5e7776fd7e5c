#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/effects/RandomFallObjectGenerator.h"

using namespace Engine;
using namespace effects_test;
using Effect::InGame::FallObjects;
using Effect::InGame::InstanceObject;
using Effect::InGame::RandomFallObjectGenerator;

namespace {

class FallGeneratorTest : public EffectTest {
protected:
    static std::shared_ptr<Material> FadeMaterial() {
        return std::make_shared<Material>("Fade", std::vector<std::string>{"_Transparency"});
    }
    // A template with a fading mesh, at the given height under a stage root (or a root itself).
    static SceneObject* MakeTemplate(float height, bool underStage = true) {
        SceneObject* leaf = underStage ? SceneObject::Create("stage")->CreateChild("leaf") : SceneObject::Create("leaf");
        leaf->transform()->set_position({0, height, 0});
        leaf->CreateChild("mesh")->AddComponent<MeshRenderer>()->set_sharedMaterial(FadeMaterial());
        return leaf;
    }
    // A generator whose settings are made before it wakes.
    template <typename Setup>
    static RandomFallObjectGenerator* MakeGenerator(SceneObject* leaf, int count, Setup setup) {
        SceneObject* obj = Dormant("generator");
        auto* gen = obj->AddComponent<RandomFallObjectGenerator>();
        gen->targetTemplates = {leaf};
        gen->instanceMax = count;
        setup(*gen);
        obj->SetActive(true);
        return gen;
    }
};

}  // namespace

TEST_F(FallGeneratorTest, ZeroSplittersAreRefusedWithAWarning) {
    struct Case {
        float respawn, fade;
    } cases[] = {{0, 6}, {10, 0}};
    for (const Case& c : cases) {
        LogCapture log;
        auto* gen = MakeGenerator(MakeTemplate(10), 3, [&](RandomFallObjectGenerator& g) {
            g.reSpawnTimingSpliter = c.respawn;
            g.easeInOutTimingSpliter = c.fade;
        });
        Step(3);
        ASSERT_TRUE(gen->fallObject);
        EXPECT_TRUE(gen->fallObject->Instances.empty());
        EXPECT_TRUE(log.Contains(LogType::Warning, "TimingSpliter"));
        Destroy(gen->sceneObject());
        Step();
    }
}

// A template at the top of its hierarchy: the clones stand beside it, never inside it, so later
// clones do not copy the earlier ones.
TEST_F(FallGeneratorTest, RootTemplateClonesStayFlat) {
    SceneObject* leaf = MakeTemplate(10, false);
    auto* gen = MakeGenerator(leaf, 4, [](RandomFallObjectGenerator&) {});
    ASSERT_EQ(gen->fallObject->Instances.size(), 4u);
    EXPECT_EQ(leaf->childCount(), 1u);
    for (auto& clone : gen->fallObject->Instances) {
        EXPECT_EQ(clone.Instance->parent(), nullptr);
        EXPECT_EQ(clone.Instance->childCount(), 1u);
        EXPECT_EQ(clone.Instance->name(), "leaf(Clone)");
    }
}

// Descendants depth first, a node before its own; particle-system nodes left out but passed through.
TEST_F(FallGeneratorTest, ChildrenAndTheFadingMaterial) {
    SceneObject* clone = SceneObject::Create("clone");
    SceneObject* sparks = clone->CreateChild("sparks");
    sparks->AddComponent<ParticleSystem>();
    sparks->AddComponent<MeshRenderer>()->set_sharedMaterial(FadeMaterial());  // skipped with its node
    SceneObject* spark = sparks->CreateChild("spark");
    SceneObject* body = clone->CreateChild("body");
    SceneObject* skin = body->CreateChild("skin");
    auto shared = FadeMaterial();
    skin->AddComponent<MeshRenderer>()->set_sharedMaterial(shared);

    std::vector<SceneObject*> all;
    InstanceObject::GetChildren(clone, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], spark);
    EXPECT_EQ(all[1], body);
    EXPECT_EQ(all[2], skin);
    InstanceObject::GetChildren(nullptr, all);
    EXPECT_EQ(all.size(), 3u);

    InstanceObject instance;
    instance.Instance = clone;
    instance.GetShader();
    ASSERT_TRUE(instance.mat);
    EXPECT_EQ(instance.mat, skin->GetComponent<MeshRenderer>()->material());
    EXPECT_NE(instance.mat, shared);  // the renderer's own copy, not the shared one
}

// Every respawn draws a new turn, scale and landing point inside the settings' ranges.
TEST_F(FallGeneratorTest, ResetDrawsWithinTheSettings) {
    SceneObject* leaf = MakeTemplate(10);
    leaf->transform()->set_localScale({2, 4, 6});
    auto* gen = MakeGenerator(leaf, 5, [](RandomFallObjectGenerator& g) {
        g.floorHeight = 3;
        g.scaleBaseCoeff = 0.5f;
        g.scaleCoeffMinMax = {2, 3};
        g.rotateMax = {5, 90, 15};
    });
    for (int round = 0; round < 3; ++round) {
        for (InstanceObject& o : gen->fallObject->Instances) {
            o.Reset();
            const Vector3 s = o.Instance->transform()->localScale();
            const float k = s.x / 1.0f;  // 2 * 0.5 * k
            EXPECT_GE(k, 2.0f);
            EXPECT_LE(k, 3.0f);
            EXPECT_NEAR(s.y, 2 * k, 1e-4f);
            EXPECT_NEAR(s.z, 3 * k, 1e-4f);
            for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(o.StartAngle[a]), 30.0f);
            EXPECT_LE(std::fabs(o.EndAngle.x), 5.0f);
            EXPECT_LE(std::fabs(o.EndAngle.y), 90.0f);
            EXPECT_LE(std::fabs(o.EndAngle.z), 15.0f);
            EXPECT_LE(std::fabs(o.EndPosition.x - o.StartPosition.x), 1.0f);
            EXPECT_LE(std::fabs(o.EndPosition.y - 3.0f), 1.0f);
            EXPECT_LE(std::fabs(o.EndPosition.z - o.StartPosition.z), 1.0f);
            EXPECT_EQ(o.currentAlpha, 0.0f);
            EXPECT_EQ(o.Instance->transform()->position(), o.StartPosition);
        }
    }
}

// A short life ends before the clone comes near the floor: it respawns on its life alone, having
// faded out toward the end.
TEST_F(FallGeneratorTest, LifeEndsWithAFadeAndARespawn) {
    auto* gen = MakeGenerator(MakeTemplate(20), 1, [](RandomFallObjectGenerator& g) { g.lifeTime = 0.6f; });
    InstanceObject& o = gen->fallObject->Instances[0];
    const float start = o.StartTime;
    float peak = 0;
    float respawnedAt = -1;
    for (int frame = 0; frame < 60 && respawnedAt < 0; ++frame) {
        Step();
        peak = std::max(peak, o.currentAlpha);
        if (o.StartTime != start) respawnedAt = Time::timeSinceLevelLoad();
    }
    ASSERT_GT(respawnedAt, 0.0f);
    EXPECT_NEAR(respawnedAt - start, 0.6f, 0.05f);
    EXPECT_GT(peak, 0.0f);
    EXPECT_EQ(o.currentAlpha, 0.0f);
    EXPECT_EQ(o.currentPosition, o.StartPosition);
}

// While the generator's object is inactive the routine keeps counting but moves nothing.
TEST_F(FallGeneratorTest, InactiveGeneratorCountsButDoesNotMove) {
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* obj = holder->CreateChild("generator");
    obj->SetActive(false);
    auto* gen = obj->AddComponent<RandomFallObjectGenerator>();
    gen->targetTemplates = {MakeTemplate(10)};
    gen->instanceMax = 2;
    obj->SetActive(true);
    Step(10);
    InstanceObject& o = gen->fallObject->Instances[0];
    const Vector3 before = o.currentPosition;
    const int ticks = gen->loopCount;
    // Holding the parent inactive keeps the component enabled, and its routine running.
    holder->SetActive(false);
    Step(20);
    EXPECT_EQ(o.currentPosition, before);
    EXPECT_GE(gen->loopCount - ticks, 9);
    holder->SetActive(true);
    Step(4);
    EXPECT_NE(o.currentPosition, before);
}

// The tick waits real time: pause and slow motion keep it at one tick per 17 ms.
TEST_F(FallGeneratorTest, TicksKeepRealTimeWhateverTheTimeScale) {
    SceneObject* leaf = MakeTemplate(10);
    auto* gen = MakeGenerator(leaf, 2, [](RandomFallObjectGenerator&) {});
    Step(4);
    for (float scale : {0.0f, 0.5f, 2.0f}) {
        clock().set_timeScale(scale);
        const int ticks = gen->loopCount;
        Step(60);
        EXPECT_NEAR(gen->loopCount - ticks, 30, 1) << "time scale " << scale;
    }
}

// A restart while running replaces the clones and the routine instead of leaving the old ones
// behind or running two routines side by side.
TEST_F(FallGeneratorTest, RestartReplacesTheGeneration) {
    SceneObject* leaf = MakeTemplate(10);
    auto* gen = MakeGenerator(leaf, 3, [](RandomFallObjectGenerator&) {});
    Step(10);
    Ref<SceneObject> old(gen->fallObject->Instances[0].Instance);
    gen->ReStart();
    Step();
    EXPECT_TRUE(old == nullptr);
    ASSERT_EQ(gen->fallObject->Instances.size(), 3u);
    EXPECT_EQ(leaf->parent()->childCount(), 4u);  // the template and the three new clones
    const int ticks = gen->loopCount;
    Step(60);
    EXPECT_NEAR(gen->loopCount - ticks, 30, 1);  // one tick every 17 ms

    gen->ReCreate();
    Step(60);
    EXPECT_EQ(leaf->parent()->childCount(), 4u);
    EXPECT_NEAR(gen->loopCount - ticks, 60, 2);

    Destroy(gen->sceneObject());
    Step(2);
    EXPECT_EQ(leaf->parent()->childCount(), 1u);
}

// Clone i stays hidden until i stagger steps have passed, then shows at the next tick.
TEST_F(FallGeneratorTest, ClonesShowOneStaggerStepApart) {
    auto* gen = MakeGenerator(MakeTemplate(10), 8, [](RandomFallObjectGenerator&) {});
    auto& clones = gen->fallObject->Instances;
    const float start = Time::timeSinceLevelLoad();
    std::vector<float> shown(clones.size(), -1);
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        for (size_t i = 0; i < clones.size(); ++i)
            if (shown[i] < 0 && clones[i].Instance->activeSelf()) shown[i] = Time::timeSinceLevelLoad() - start;
    }
    for (size_t i = 0; i < clones.size(); ++i) {
        const float due = clones[i].Interval * clones[i].Index;
        ASSERT_GE(shown[i], 0.0f) << i;
        EXPECT_GE(shown[i], due - 1e-4f) << i;
        EXPECT_LE(shown[i], due + 2.0f / 60 + 1e-4f) << i;  // within one tick (17 ms, two frames)
        EXPECT_FALSE(clones[i].startFlag) << i;
    }
}
