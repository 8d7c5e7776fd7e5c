#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/anim/Playable.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class StandInTest : public ::testing::Test {
protected:
    StandInTest() : scope_(world_) {
        world_.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.1));
        world_.Get<SceneManager>();
    }
    void Step(int frames = 1) { world_.Get<PlayerLoop>().Run(frames); }
    World world_;
    World::Scope scope_;
};

struct Journal : PlayableBehaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void OnGraphStart(Playable&) override { log->push_back(id + ":start"); }
    void OnGraphStop(Playable&) override { log->push_back(id + ":stop"); }
    void OnBehaviourPlay(Playable&, const FrameData&) override { log->push_back(id + ":play"); }
    void OnBehaviourPause(Playable&, const FrameData&) override { log->push_back(id + ":pause"); }
};

struct JournalAsset : PlayableAsset {
    std::vector<std::string>* log;
    std::string id;
    JournalAsset(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    Playable CreatePlayable(PlayableGraph& graph, SceneObject*) override {
        Playable p = ScriptPlayable<Journal>::Create(graph);
        p.GetBehaviour<Journal>()->log = log;
        p.GetBehaviour<Journal>()->id = id;
        return p;
    }
};

}  // namespace

TEST_F(StandInTest, ParticleSystemEndsAfterDurationPlusLifetimeUnlessLooping) {
    auto* obj = SceneObject::Create("Fx");
    obj->SetActive(false);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 10.0f;
    obj->SetActive(true);  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    Step(5);
    EXPECT_EQ(ps->particleCount(), 5);  // 10 per second for 0.5 s, none died yet (lifetime 0.5)
    Step(9);                             // 1.4 s
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->isEmitting());
    Step(2);  // past 1.5 s
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());

    ps->main.loop = true;
    ps->Play();
    Step(40);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_LE(ps->particleCount(), 6);  // lifetime 0.5 s at 10 per second
}

TEST_F(StandInTest, ParticleBufferReadAndWrittenBack) {
    auto* obj = SceneObject::Create("Fx");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 4;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 4);
    std::vector<Particle> buffer(3);
    EXPECT_EQ(ps->GetParticles(buffer), 3);
    buffer[1].position = {1, 2, 3};
    ps->SetParticles(buffer, 2);
    EXPECT_EQ(ps->particleCount(), 2);
    std::vector<Particle> back(8);
    ASSERT_EQ(ps->GetParticles(back), 2);
    EXPECT_EQ(back[1].position, Vector3(1, 2, 3));
    ps->SetParticles(std::vector<Particle>(9));
    EXPECT_EQ(ps->particleCount(), 4);  // never above the limit
}

// Each step moves every particle by its velocity and ends those whose lifetime ran out, wherever
// they stand in the buffer; the others keep their order. A step that ends none keeps them all.
TEST_F(StandInTest, ParticlesMoveAndEndByTheirOwnLifetimes) {
    auto* obj = SceneObject::Create("Fx");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->emission.enabled = false;
    std::vector<Particle> buffer(4);
    const float lifetimes[4] = {0.35f, 0.05f, 0.25f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        buffer[i].velocity = {static_cast<float>(i + 1), 0, 0};
        buffer[i].remainingLifetime = lifetimes[i];
    }
    ps->SetParticles(buffer);
    Step();  // 0.1 s: the second and the fourth end
    std::vector<Particle> back(8);
    ASSERT_EQ(ps->GetParticles(back), 2);
    EXPECT_FLOAT_EQ(back[0].position.x, 0.1f);
    EXPECT_FLOAT_EQ(back[1].position.x, 0.3f);
    EXPECT_FLOAT_EQ(back[0].remainingLifetime, 0.25f);
    EXPECT_FLOAT_EQ(back[1].remainingLifetime, 0.15f);
    Step();  // 0.2 s: none ends
    ASSERT_EQ(ps->GetParticles(back), 2);
    EXPECT_FLOAT_EQ(back[0].position.x, 0.2f);
    EXPECT_FLOAT_EQ(back[1].position.x, 0.6f);
    Step(2);  // 0.4 s: both have ended
    EXPECT_EQ(ps->particleCount(), 0);
}

// A step ends exactly the particles whose lifetime left is at most zero, wherever they stand (at
// the front, in runs, scattered) and however many there are (odd or even, fewer or more than the
// lifetimes aged eight and four at a time), moving the others as a plain step would, bit for bit
// and in their order: one
// that lives to the step's very end (left at zero) ends, one whose lifetime is a NaN never does,
// and a still particle at a negative zero stands at zero after the step.
TEST_F(StandInTest, AStepEndsExactlyTheParticlesWhoseLifetimeRanOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float dt = 0.1f;
    auto* obj = SceneObject::Create("Fx");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->emission.enabled = false;
    for (int count = 0; count <= 13; ++count) {
        for (unsigned ending = 0; ending < (1u << count); ++ending) {  // which ones end
            for (const float endingLeft : {dt, 0.05f, -1.0f}) {
                std::vector<Particle> buffer(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i) {
                    buffer[i].position = {0.5f * static_cast<float>(i), -0.0f, 3.0f};
                    buffer[i].velocity = {1.0f + static_cast<float>(i), i % 2 == 0 ? 0.0f : 0.25f, -2.0f};  // -0 + 0 is +0
                    buffer[i].remainingLifetime = (ending >> i) & 1u ? endingLeft : (i % 2 == 0 ? 1.0f + static_cast<float>(i) : nan);
                }
                std::vector<Particle> wanted;
                for (Particle p : buffer) {
                    p.position += p.velocity * dt;
                    p.remainingLifetime -= dt;
                    if (!(p.remainingLifetime <= 0.0f)) wanted.push_back(p);
                }
                ps->SetParticles(buffer);
                ps->Simulate(dt);
                std::vector<Particle> back(16);
                ASSERT_EQ(ps->GetParticles(back), static_cast<int>(wanted.size())) << count << " particles, ending " << ending;
                for (size_t i = 0; i < wanted.size(); ++i) {
                    EXPECT_EQ(std::memcmp(&back[i], &wanted[i], sizeof(Particle)), 0) << count << " particles, ending " << ending << ", at " << i;
                }
            }
        }
    }
}

// Over many steps of births and endings (the oldest first, or a short-lived one among longer
// lived ones), up to the limit of particles and down to none, the buffer reads back as a plain
// list would: born at the back, aged each step, the ended taken out, the others in their order.
TEST_F(StandInTest, ParticlesBornAndEndedOverManyStepsReadBackInOrder) {
    const float dt = 0.05f;
    auto* obj = SceneObject::Create("Fx");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->emission.enabled = false;
    ps->main.maxParticles = 12;  // reached now and then
    std::vector<Particle> wanted;
    for (int step = 0; step < 400; ++step) {
        // One lifetime for 200 steps, none born for a while, then now and then a shorter one,
        // which ends before those born earlier.
        const bool pause = step >= 200 && step < 215;
        const int born = pause ? 0 : step % 7 == 0 ? 5 : step % 3 == 0 ? 1 : 0;
        ps->main.startLifetime = step >= 215 && step % 11 == 0 ? 0.12f : step >= 215 ? 0.5f + 0.01f * static_cast<float>(step % 5) : 0.5f;
        ps->main.startSize = static_cast<float>(step);
        ps->Emit(born);
        for (int i = 0; i < born && static_cast<int>(wanted.size()) < ps->main.maxParticles; ++i) {
            Particle p;
            p.position = obj->transform()->position();
            p.startLifetime = p.remainingLifetime = ps->main.startLifetime.constant();
            p.startSize = ps->main.startSize.constant();
            wanted.push_back(p);
        }
        ps->Simulate(dt);
        std::vector<Particle> kept;
        for (Particle p : wanted) {
            p.remainingLifetime -= dt;
            if (!(p.remainingLifetime <= 0.0f)) kept.push_back(p);
        }
        wanted = kept;
        std::vector<Particle> back(64);
        ASSERT_EQ(ps->GetParticles(back), static_cast<int>(wanted.size())) << "step " << step;
        ASSERT_EQ(ps->IsAlive(), ps->isPlaying() || !wanted.empty());
        for (size_t i = 0; i < wanted.size(); ++i) {
            ASSERT_EQ(std::memcmp(&back[i], &wanted[i], sizeof(Particle)), 0) << "step " << step << ", at " << i;
        }
    }
}

// Particles at rest are stepped as a plain step would, bit for bit, over many steps: a negative
// zero becomes zero and a signalling NaN quiet on the first, a NaN step makes NaNs. One given
// a velocity afterwards moves again, and one born at a negative zero among them is moved to zero.
TEST_F(StandInTest, ParticlesAtRestStayWhereAPlainStepPutsThem) {
    const float dt = 0.1f;
    auto* obj = SceneObject::Create("Fx");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->emission.enabled = false;
    std::vector<Particle> wanted(5);
    wanted[0].position = {-0.0f, 1.0f, 2.0f};
    wanted[1].position = {std::numeric_limits<float>::signaling_NaN(), -0.0f, 3.0f};
    wanted[2].position = {std::numeric_limits<float>::quiet_NaN(), 0.5f, -4.0f};
    wanted[3].position = {1.0e-40f, -1.0e-40f, 7.0f};  // subnormals are kept too
    wanted[3].velocity = {-0.0f, 0.0f, -0.0f};
    wanted[4].position = {2.0f, 0.0f, -0.0f};
    for (Particle& p : wanted) p.remainingLifetime = 100.0f;
    const auto plainStep = [&wanted](float seconds) {
        for (Particle& p : wanted) {
            p.position += p.velocity * seconds;
            p.remainingLifetime -= seconds;
        }
    };
    const auto expectWanted = [&](const char* when) {
        std::vector<Particle> back(16);
        ASSERT_EQ(ps->GetParticles(back), static_cast<int>(wanted.size())) << when;
        for (size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(std::memcmp(&back[i], &wanted[i], sizeof(Particle)), 0) << when << ", particle " << i;
        }
    };
    const auto steps = [&](int count, float seconds, const char* when) {
        for (int i = 0; i < count; ++i) {
            ps->Simulate(seconds);
            plainStep(seconds);
            expectWanted(when);
        }
    };
    ps->SetParticles(wanted);
    steps(4, dt, "at rest");

    // Given a velocity (a rewrite of the buffer), a particle moves from the next step on.
    std::vector<Particle> given(wanted);
    given[4].velocity = {0.0f, 0.0f, 1.0f};
    wanted = given;
    ps->SetParticles(given);
    steps(3, dt, "one moving");
    given = wanted;
    given[4].velocity = {};
    wanted = given;
    ps->SetParticles(given);
    steps(3, dt, "at rest again");

    // Born at a negative zero: the next step moves it to zero.
    obj->transform()->set_position({-0.0f, 0.0f, 5.0f});
    ps->Emit(2);
    for (int i = 0; i < 2; ++i) {
        Particle born;
        born.position = {-0.0f, 0.0f, 5.0f};
        born.startLifetime = born.remainingLifetime = ps->main.startLifetime.constant();
        born.startSize = ps->main.startSize.constant();
        born.startColor = ps->main.startColor;
        wanted.push_back(born);
    }
    expectWanted("born");
    steps(3, dt, "born at a negative zero");

    // A step of NaN seconds makes every position NaN; finite steps keep them so.
    steps(1, std::numeric_limits<float>::quiet_NaN(), "a NaN step");
    for (Particle& p : wanted) p.remainingLifetime = 1.0f;
    ps->SetParticles(wanted);
    steps(3, dt, "after a NaN step");
}

TEST_F(StandInTest, RendererMaterialIsOwnCopyAlsoForClones) {
    auto shared = std::make_shared<Material>("Fade", std::vector<std::string>{"_Transparency"});
    auto* obj = SceneObject::Create("Shape");
    auto* r = obj->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(shared);
    EXPECT_TRUE(shared->HasProperty("_Transparency"));
    EXPECT_FALSE(shared->HasProperty("_Color"));
    auto own = r->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(r->material(), own);
    own->SetFloat("_Transparency", 0.25f);
    EXPECT_EQ(shared->GetFloat("_Transparency"), 0.0f);

    auto* copy = Instantiate(obj);
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    auto theirs = cr->material();
    EXPECT_NE(theirs, own);
    theirs->SetFloat("_Transparency", 0.75f);
    EXPECT_EQ(own->GetFloat("_Transparency"), 0.25f);
    EXPECT_EQ(own->mainTextureScale(), Vector2(1, 1));
}

// A colour set in place in a renderer's block is what a copy of the block, the colour set in it
// and the copy set back give: the block's other entries stay, a clone keeps its own block.
TEST_F(StandInTest, APropertyBlockColourSetInPlaceIsTheCopiedRoundTrips) {
    auto* obj = SceneObject::Create("Shape");
    auto* r = obj->AddComponent<MeshRenderer>();
    MaterialPropertyBlock start;
    start.SetFloat("_Cutoff", 0.5f);
    start.SetColor("_Tint", Color(0, 0, 1, 1));
    r->SetPropertyBlock(start);
    auto* copy = Instantiate(obj);
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    for (const Color& c : {Color(1, 0, 0, 1), Color(0.25f, 0.5f, 0, 1), Color(0, 0, 0, 1)}) {
        r->SetPropertyBlockColor("_AddColor", c);
        cr->GetPropertyBlock(start);
        start.SetColor("_AddColor", c);
        cr->SetPropertyBlock(start);
        MaterialPropertyBlock inPlace, roundTrip;
        r->GetPropertyBlock(inPlace);
        cr->GetPropertyBlock(roundTrip);
        EXPECT_EQ(inPlace.colors, roundTrip.colors);
        EXPECT_EQ(inPlace.floats, roundTrip.floats);
        EXPECT_EQ(inPlace.colors.size(), 2u);
    }
}

TEST_F(StandInTest, MeshNormalsFromTriangles) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 3u);
    EXPECT_EQ(mesh.normals[0], Vector3(0, 1, 0));  // clockwise seen from above faces up
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.clearCount, 1);
}

TEST_F(StandInTest, DirectorDrivesClipLifecycle) {
    std::vector<std::string> log;
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->clips.push_back({0.2, 0.3, std::make_shared<JournalAsset>(&log, "a")});
    timeline->clips.push_back({0.4, 0.4, std::make_shared<JournalAsset>(&log, "b")});
    auto* obj = SceneObject::Create("Director");
    obj->SetActive(false);
    auto* director = obj->AddComponent<PlayableDirector>();
    director->playableAsset = timeline;
    obj->SetActive(true);
    EXPECT_NEAR(director->duration(), 0.8, 1e-9);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start"}));
    log.clear();
    Step(3);  // 0.3: a active
    EXPECT_EQ(log, (std::vector<std::string>{"a:play"}));
    log.clear();
    Step(2);  // 0.4: b starts while a still runs; 0.5: a has ended
    EXPECT_EQ(log, (std::vector<std::string>{"b:play", "a:pause"}));
    log.clear();
    Step(4);  // past the end: wrap mode None stops
    EXPECT_EQ(log, (std::vector<std::string>{"b:pause", "a:stop", "b:stop"}));
    EXPECT_FALSE(director->graphBuilt());
}

TEST_F(StandInTest, AnimatorStateTimeAndClips) {
    auto controller = std::make_shared<RuntimeAnimatorController>();
    controller->animationClips = {std::make_shared<AnimationClip>("Idle", 2.0f, true),
                                  std::make_shared<AnimationClip>("Jump", 0.5f)};
    auto* obj = SceneObject::Create("Model");
    auto* animator = obj->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    animator->Play("Jump");
    Step(2);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Jump"));
    EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-5f);
    Step(5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    animator->Play("Nope");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
}

// An emitter's buffer is a recycled block: when the emitter is gone the next one of its size takes
// the block, while one of another size leaves it and gets its own.
TEST_F(StandInTest, AGoneEmittersBufferIsTakenByTheNextOfItsSize) {
    namespace Blocks = RecycledFrames;
    const size_t small = 32 * sizeof(Particle), large = 150 * sizeof(Particle);
    for (const size_t size : {small, large})
        while (Blocks::SpareCount(size) > 0) ::operator delete(Blocks::Allocate(size));
    const auto emitter = [](int most, int burst) {
        auto* ps = SceneObject::Create("Fx")->AddComponent<ParticleSystem>();
        ps->emission.enabled = false;
        ps->main.maxParticles = most;
        ps->Emit(burst);
        return ps;
    };
    ParticleSystem* first = emitter(32, 5);  // room for 32 at the first burst
    EXPECT_EQ(first->particleCount(), 5);
    DestroyImmediate(first->sceneObject());
    EXPECT_EQ(Blocks::SpareCount(small), 1u);
    ParticleSystem* other = emitter(200, 150);
    EXPECT_EQ(other->particleCount(), 150);
    EXPECT_EQ(Blocks::SpareCount(small), 1u);
    ParticleSystem* second = emitter(32, 7);
    EXPECT_EQ(Blocks::SpareCount(small), 0u);
    EXPECT_EQ(second->particleCount(), 7);
    std::vector<Particle> back(8);
    ASSERT_EQ(second->GetParticles(back), 7);
    EXPECT_EQ(back[6].remainingLifetime, second->main.startLifetime.constant());
    DestroyImmediate(other->sceneObject());
    EXPECT_EQ(Blocks::SpareCount(large), 1u);
}
