/*
 * Checks the helpers that measure and run effects, and the spiral mesh together with the plotter
 * that places objects along it. Components that do their work on waking sit on a Dormant object:
 * their fields are set first, and SetActive(true) then sets them going. Frames pass only through
 * Step, at 60 a second, so counts of routine passes can be exact. Destroyed objects are followed
 * through Ref, which compares equal to null once its object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "engine/core/Debug.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/effects/EffectGeneralPurpose.h"
#include "framework/effects/RoutineHandler.h"
#include "framework/effects/SkillCardInEffectController.h"
#include "framework/effects/Spiral.h"

using namespace Engine;
using namespace effects_test;
using Ovani::EffectGeneralPurpose;

namespace {
// Adds one whenever it is resumed and then waits a frame, so the count tells how often a runner
// has driven it. It never ends by itself, and `n` must stay valid for as long as it runs.
Enumerator CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_yield nullptr;
    }
}
}  // namespace

TEST_F(EffectTest, ChildrenDepthFirstParentsFirst) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* x = root->CreateChild("x");
    x->CreateChild("z");
    root->CreateChild("y");
    std::vector<SceneObject*> list;
    EffectGeneralPurpose::GetChildren(root, list);
    // The root itself is left out, and z comes before y because x's branch is finished first;
    // going level by level would give x, y, z.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->name(), "x");
    EXPECT_EQ(list[1]->name(), "z");
    EXPECT_EQ(list[2]->name(), "y");
    // A null root adds nothing and does not clear what the list already holds.
    EffectGeneralPurpose::GetChildren(nullptr, list);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(EffectTest, EffectTimeFromParticlesAndAnimators) {
    struct Case {
        float delay, duration, lifetime, want;
    } cases[] = {{0.5f, 2, 1, 2.5f}, {0.5f, 1, 3, 3.5f}, {0, 2, 0, 0}, {0.25f, 0, 0, 0.25f}};
    // The wanted times follow delay plus the longer of duration and lifetime: 0.5 + max(2, 1) =
    // 2.5 and 0.5 + max(1, 3) = 3.5. With a lifetime of 0 the duration does not count, which
    // leaves just the delay, 0 or 0.25.
    for (const Case& c : cases) {
        SceneObject* fx = SceneObject::Create("fx");
        auto* ps = fx->CreateChild("p")->AddComponent<ParticleSystem>();
        ps->main.startDelay = c.delay;
        ps->main.duration = c.duration;
        ps->main.startLifetime = c.lifetime;
        EXPECT_FLOAT_EQ(EffectGeneralPurpose().GetEffectTime(fx), c.want) << c.duration << " " << c.lifetime;
    }
    SceneObject* fx = SceneObject::Create("fx");
    auto controller = std::make_shared<RuntimeAnimatorController>();
    // The longest clip decides, 1.2, not the sum of 2.0.
    controller->animationClips = {std::make_shared<AnimationClip>("a", 1.2f), std::make_shared<AnimationClip>("b", 0.8f)};
    fx->CreateChild("anim")->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
    fx->CreateChild("bare")->AddComponent<Animator>();  // no controller: counts 0
    EXPECT_FLOAT_EQ(EffectGeneralPurpose().GetEffectTime(fx), 1.2f);
    SceneObject* alone = SceneObject::Create("alone");
    alone->AddComponent<ParticleSystem>();
    EXPECT_EQ(EffectGeneralPurpose().GetEffectTime(alone), 0.0f);  // the object itself is not examined
}

TEST_F(EffectTest, SharedRunnerIsMadeOnceAndAgainAfterDestruction) {
    auto* first = Ovani::RoutineHandler::instance();
    EXPECT_EQ(Ovani::RoutineHandler::instance(), first);
    // The id is kept as a number because `first` must not be read after its object is destroyed,
    // and a new runner could even be given the same address.
    const int firstId = first->GetInstanceID();
    Ref<Ovani::RoutineHandler> firstRef(first);
    EXPECT_EQ(first->sceneObject()->scene(), &SceneManager::Current().dontDestroyOnLoadScene());
    int frames = 0;
    Ovani::RoutineHandler::StartStaticRoutine(CountFrames(&frames));
    Step(2);
    // Starting the routine runs it to its first yield at once, so the count is 1 before the two
    // frames add 2.
    EXPECT_EQ(frames, 3);
    // A scene change keeps the runner and its routines.
    SceneManager::Current().RegisterScene("Next", [](Scene&) {});
    SceneManager::Current().LoadScene("Next");
    Step(3);
    EXPECT_EQ(Ovani::RoutineHandler::instance(), first);
    EXPECT_EQ(frames, 6);
    first->set_enabled(false);  // disabling destroys the runner's object
    // The destruction is checked after one more frame; `firstRef` can be asked safely where
    // `first` cannot.
    Step();
    EXPECT_TRUE(firstRef == nullptr);
    auto* second = Ovani::RoutineHandler::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
}

TEST_F(EffectTest, SkillCardParticleAngle) {
    SceneObject* card = SceneObject::Create("card");
    auto* controller = card->AddComponent<Ovani::SkillCardInEffectController>();
    controller->SetParticleAngleZ(30);  // no particle: nothing happens
    SceneObject* particle = card->CreateChild("particle");
    controller->particle = particle->transform();
    controller->SetParticleAngleZ(30);
    ExpectVec(particle->transform()->localEulerAngles(), {0, 0, 30}, 1e-3f);
}

TEST_F(EffectTest, SpiralRibbonDefaults) {
    SceneObject* obj = Dormant("spiral");
    obj->AddComponent<MeshFilter>();
    auto* spiral = obj->AddComponent<Ovani::Spiral>();
    obj->SetActive(true);
    // A ring has four vertices, so 426 rings give the 1704 below. The size is asserted because
    // later lines index into the list.
    ASSERT_EQ(spiral->radiusSurfaceVertices.size(), 426u);
    EXPECT_EQ(spiral->vertices.size(), 1704u);
    EXPECT_EQ(spiral->triangles.size(), 10236u);
    // The test added just a MeshFilter; the spiral brings its own renderer.
    EXPECT_NE(obj->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_TRUE(spiral->mesh);
    EXPECT_EQ(obj->GetComponent<MeshFilter>()->mesh, spiral->mesh);
    EXPECT_EQ(spiral->mesh->vertexCount(), 1704);
    EXPECT_EQ(spiral->mesh->recalculateNormalsCount, 1);
    // Ring 45 lies one full turn above ring 0.
    const Vector3 r0 = spiral->radiusSurfaceVertices[0], r45 = spiral->radiusSurfaceVertices[45];
    EXPECT_NEAR(r45.x, r0.x, 1e-3f);
    EXPECT_NEAR(r45.z, r0.z, 1e-3f);
    EXPECT_NEAR(r45.y - r0.y, 2.0f, 1e-4f);
    // These two corners of ring 0 lie 1.5 apart in radius and 0.5 in height.
    ExpectVec(spiral->vertices[1], {5.75f, 0, 0});
    ExpectVec(spiral->vertices[2], {4.25f, -0.5f, 0});
    // The ribbon is closed: the last ring is joined and capped.
    const int last = 4 * 425;
    int uses = 0;
    for (int i : spiral->triangles) uses += i >= last ? 1 : 0;
    EXPECT_GT(uses, 0);
    const size_t n = spiral->triangles.size();
    // The six indices of the cap stand before the final 24, so they begin at 10236 - 30 = 10206.
    EXPECT_EQ(spiral->triangles[n - 24 - 6], last + 1);  // the end cap (v+1, v, v+2) on the last ring

    // Placements at the two ends.
    auto start = spiral->GetPlacementAlongLength(0);
    ExpectVec(start.position, spiral->radiusSurfaceVertices[0]);
    auto end = spiral->GetPlacementAlongLength(1);
    // Integer division gives 1699 / 4 = 424, so the far end of the length lies on the ring before
    // the last one.
    ExpectVec(end.position, spiral->radiusSurfaceVertices[(1704 - 5) / 4]);
    EXPECT_NEAR(end.angle.magnitude(), 1.0f, 1e-4f);
}

TEST_F(EffectTest, SpiralPlotterMapsSlicesAndPlacesMarkers) {
    // This object has no Spiral, so the plotter falls back to (1, 1, 1) for both position and
    // angle, and the marker takes these as its place and its up direction.
    SceneObject* lone = Dormant("plotter");
    auto* plotter = lone->AddComponent<Ovani::SpiralPlotter>();
    auto* plot = lone->AddComponent<Ovani::SpiralPlot>();
    SceneObject* marker = SceneObject::Create("marker");
    plot->plots.emplace_back("m", 0.3f, marker->transform());
    lone->SetActive(true);
    ExpectVec(marker->transform()->position(), {1, 1, 1});
    ExpectVec(marker->transform()->up(), Vector3(1, 1, 1).normalized(), 1e-3f);
    ExpectVec(plotter->GetSpiralPlacement(0.5f).angle, {1, 1, 1});

    SceneObject* obj = Dormant("spiral");
    obj->AddComponent<MeshFilter>();
    auto* spiral = obj->AddComponent<Ovani::Spiral>();
    auto* mapped = obj->AddComponent<Ovani::SpiralPlotter>();
    obj->SetActive(true);
    // The slice covers the last 10 of 100 units. A value of 0.95 is 95, halfway from 90 to 100, so
    // it maps to 0.5 along the spiral; 0.85 lies before the slice and is held at its start.
    mapped->mappedLength = 100;
    mapped->mappedSlice = 10;
    ExpectVec(mapped->GetSpiralPlacement(0.85f).position, spiral->GetPlacementAlongLength(0).position);
    ExpectVec(mapped->GetSpiralPlacement(0.95f).position, spiral->GetPlacementAlongLength(0.5f).position);
}

TEST_F(EffectTest, SpiralWithoutSidesOrSliceWarnsInsteadOfDividingByZero) {
    Engine::LogCapture log;
    SceneObject* obj = Dormant("spiral");
    obj->AddComponent<MeshFilter>();
    auto* spiral = obj->AddComponent<Ovani::Spiral>();
    spiral->sides = 0;
    auto* plotter = obj->AddComponent<Ovani::SpiralPlotter>();
    obj->SetActive(true);
    EXPECT_TRUE(spiral->radiusSurfaceVertices.empty());
    EXPECT_TRUE(spiral->triangles.empty());
    EXPECT_TRUE(log.Contains("sides must be at least 1"));

    spiral->sides = 45;
    // Changing `sides` alone rebuilds nothing; this call makes the rings that the placements below
    // read.
    spiral->OnValidate();
    plotter->mappedLength = 100;
    // A slice without width leaves no room for a fraction: values short of the end go to the start
    // of the spiral and 1.0 goes to its end.
    plotter->mappedSlice = 0;
    ExpectVec(plotter->GetSpiralPlacement(0.5f).position, spiral->GetPlacementAlongLength(0).position);
    ExpectVec(plotter->GetSpiralPlacement(1.0f).position, spiral->GetPlacementAlongLength(1).position);
    EXPECT_TRUE(log.Contains("mappedSlice must be above 0"));
}
