#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationPlayables.h"
#include "engine/anim/Animator.h"
#include "engine/anim/MoviePlayer.h"
#include "engine/loop/Task.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// Notes each event it receives with the clock's time.
class EventLog : public Component, public IAnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& e) override { seen.push_back({e.functionName, Time::time()}); }
    std::vector<std::pair<std::string, float>> seen;
    int count(const std::string& name) const {
        int n = 0;
        for (auto& s : seen) n += s.first == name;
        return n;
    }
};

class AnimationTest : public ui_test::UiTest {
protected:
    static std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
        return std::make_shared<AnimationClip>(name, length, loop);
    }
};

TEST_F(AnimationTest, ClipEventsFireOnceAtTheirTimes) {
    auto in = Clip("In", 1.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) in->AddEvent(t, "at" + std::to_string(int(t * 10)));
    auto loop = Clip("Loop", 1.0f, true);
    loop->AddEvent(0.25f, "lap");

    SceneObject* obj = SceneObject::Create(scene(), "Animated");
    auto* log = obj->AddComponent<EventLog>();
    auto* anim = obj->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(in, "In");
    anim->AddClip(loop, "Loop");
    ASSERT_TRUE(anim->Play("In"));
    const float start = Time::time();
    Step(120);
    ASSERT_EQ(log->seen.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const float at = start + 0.5f * static_cast<float>(i);
        EXPECT_GE(log->seen[i].second, at - 1e-4f) << log->seen[i].first;
        EXPECT_LE(log->seen[i].second, at + 1.0f / 60.0f + 1e-4f) << log->seen[i].first;
    }
    EXPECT_FALSE(anim->isPlaying());  // once: stopped at its end and rewound
    EXPECT_EQ(anim->state("In")->time, 0);

    // A loop sends its event once a lap: 0.25, 1.25 and 2.25 within 2.4 s.
    anim->Play("Loop");
    Step(144);
    EXPECT_EQ(log->count("lap"), 3);
    EXPECT_TRUE(anim->IsPlaying("Loop"));

    // The animator sends its clip's events the same way.
    auto controller = std::make_shared<RuntimeAnimatorController>();
    auto attack = Clip("Attack", 0.5f);
    attack->AddEvent(0.3f, "hit");
    controller->animationClips = {Clip("Idle", 1.0f, true), attack};
    auto* animator = obj->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    animator->Play("Attack");
    Step(60);
    EXPECT_EQ(log->count("hit"), 1);
}

TEST_F(AnimationTest, CrossFadeEndsAtItsLength) {
    SceneObject* obj = SceneObject::Create(scene(), "Animated");
    auto* anim = obj->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(Clip("Walk", 1.0f, true), "Walk");
    anim->AddClip(Clip("Run", 1.0f, true), "Run");
    anim->Play("Walk");
    Step(10);
    anim->CrossFade("Run", 0.3f);
    Step(9);  // half-way
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    EXPECT_NEAR(anim->state("Run")->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(anim->state("Walk")->weight + anim->state("Run")->weight, 1.0f, 1e-3f);
    Step(9);  // 0.3 s
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ(anim->state("Run")->weight, 1.0f);
    EXPECT_NEAR(anim->state("Run")->time, 0.3f, 1e-3f);
}

TEST_F(AnimationTest, LegacyPlayerRulesAndTracks) {
    SceneObject* obj = SceneObject::Create(scene(), "Panel");
    SceneObject* badge = obj->CreateChild("Badge");
    badge->SetActive(false);
    auto in = Clip("In", 0.5f);
    // The badge appears half-way through the clip.
    in->tracks.push_back({"Badge", "m_IsActive", AnimationCurve({Keyframe(0, 0), Keyframe(0.25f, 0), Keyframe(0.2501f, 1)}),
                          [](SceneObject& o, float v) { o.SetActive(v > 0.5f); }});
    auto* anim = obj->AddComponent<Animation>();
    anim->clip = in;
    anim->playAutomatically = true;
    obj->SetActive(false);
    obj->SetActive(true);  // plays the default clip on enable
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FALSE(anim->Play(""));
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(anim->isPlaying());  // an unknown name stops nothing either
    Step(10);
    EXPECT_FALSE(badge->activeSelf());
    Step(10);
    EXPECT_TRUE(badge->activeSelf());
    Step(20);
    EXPECT_FALSE(anim->isPlaying());

    // Sample applies the state's current time without advancing.
    badge->SetActive(false);
    anim->Play("In");
    anim->state("In")->time = 0.4f;
    anim->Sample();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FLOAT_EQ(anim->state("In")->time, 0.4f);
    anim->Stop();
    EXPECT_EQ(anim->state("In")->time, 0);
    EXPECT_FALSE(anim->isPlaying());

    // A zero-length clip has stopped by the next frame; speed scales the clock.
    anim->AddClip(Clip("Flash", 0.0f), "Flash");
    anim->Play("Flash");
    Step(1);
    EXPECT_FALSE(anim->isPlaying());
    anim->state("In")->speed = 2;
    anim->Play("In");
    Step(15);
    EXPECT_FALSE(anim->isPlaying());
}

// Stops a named clip of its object's Animation when an event arrives.
class StopOnEvent : public Component, public IAnimationEventReceiver {
public:
    std::string target;
    void OnAnimationEvent(const AnimationEvent&) override { sceneObject()->GetComponent<Animation>()->Stop(target); }
};

TEST_F(AnimationTest, ManyClipsAtOnceAdvanceAndAnEventCanStopALaterOne) {
    SceneObject* obj = SceneObject::Create(scene(), "Crowd");
    auto* anim = obj->AddComponent<Animation>();
    anim->playAutomatically = false;
    obj->AddComponent<StopOnEvent>()->target = "C11";
    // More clips playing than the step keeps on the stack: the rest are stepped all the same.
    constexpr int kClips = 12;
    for (int i = 0; i < kClips; ++i) {
        auto clip = Clip("C" + std::to_string(i), 1.0f, true);
        if (i == 0) clip->AddEvent(0.05f, "stop");
        anim->AddClip(clip, "C" + std::to_string(i));
    }
    for (int i = 0; i < kClips; ++i) anim->state("C" + std::to_string(i))->enabled = true;
    anim->Advance(0.1f);
    for (int i = 0; i < kClips - 1; ++i) EXPECT_FLOAT_EQ(anim->state("C" + std::to_string(i))->time, 0.1f) << i;
    // Stopped by the first clip's event before its own turn: rewound, not stepped.
    EXPECT_FALSE(anim->IsPlaying("C11"));
    EXPECT_EQ(anim->state("C11")->time, 0.0f);
}

// Steps a disabled legacy player by hand every frame, so that it never leaves the passes.
class LegacyStepper : public Component {
public:
    Animation* target = nullptr;
    void Update() override {
        if (target) target->Advance(Time::deltaTime());
    }
};

// One legacy player that may sleep while nothing plays and one stepped by hand every frame take
// the same inputs between frames: plays, cross-fades, stops, a state enabled and moved through
// the state handed out, a disable and enable. Every frame both show the same states, tracks and
// events, to the bit; the first did sleep.
TEST_F(AnimationTest, AnIdleLegacyPlayerThatSleepsShowsWhatOneThatRanShowsFrameByFrame) {
    struct Side {
        Animation* anim = nullptr;
        EventLog* log = nullptr;
        float track = 0.0f;
        // Taken once: reading through them wakes nothing.
        std::vector<const AnimationState*> states;
    };
    Side sides[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* obj = SceneObject::Create(scene(), i == 0 ? "Sleeper" : "Runner");
        sides[i].log = obj->AddComponent<EventLog>();
        auto* anim = obj->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->set_enabled(i == 0);
        float* track = &sides[i].track;
        auto in = Clip("In", 0.5f);
        in->AddEvent(0.0f, "in0");
        in->AddEvent(0.3f, "in3");
        in->tracks.push_back({"", "x", AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1)}), [track](SceneObject&, float v) { *track = v; }});
        auto loop = Clip("Loop", 0.4f, true);
        loop->AddEvent(0.1f, "lap");
        anim->AddClip(in, "In");
        anim->AddClip(loop, "Loop");
        sides[i].anim = anim;
        sides[i].states = {anim->state("In"), anim->state("Loop")};
    }
    SceneObject::Create(scene(), "Stepper")->AddComponent<LegacyStepper>()->target = sides[1].anim;

    using Input = void (*)(Animation&);
    const std::vector<std::pair<int, Input>> inputs = {
        {3, [](Animation& a) { a.Play("In"); }},
        {50, [](Animation& a) { a.state("In")->enabled = true; }},
        {80, [](Animation& a) { a.CrossFade("Loop", 0.2f); }},
        {100, [](Animation& a) { a.CrossFade("In", 0.1f); }},
        {150, [](Animation& a) { a["In"]->speed = 0.5f; }},
        {152, [](Animation& a) { a.Play(); }},
        {160, [](Animation& a) { a.Play("In"); }},
        {170, [](Animation& a) { a.Stop(); }},
        {200, [](Animation& a) {
             a.state("Loop")->time = 0.05f;
             a.state("Loop")->enabled = true;
             a.state("Loop")->weight = 1.0f;
         }},
        {230, [](Animation& a) { a.Stop("Loop"); }},
    };
    int asleepFrames = 0;
    size_t next = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (; next < inputs.size() && inputs[next].first == frame; ++next) {
            for (Side& side : sides) inputs[next].second(*side.anim);
        }
        if (frame == 260) sides[0].anim->set_enabled(false);
        if (frame == 262) {
            sides[0].anim->set_enabled(true);
            for (Side& side : sides) side.anim->Play("Loop");
        }
        Step(1);
        std::string seen[2];
        for (int i = 0; i < 2; ++i) {
            for (const AnimationState* st : sides[i].states) {
                const std::string& name = st->name();
                char line[160];
                std::snprintf(line, sizeof line, "%s t=%a w=%a on=%d|", name.c_str(), static_cast<double>(st->time),
                              static_cast<double>(st->weight), st->enabled ? 1 : 0);
                seen[i] += line;
            }
            char track[40];
            std::snprintf(track, sizeof track, "x=%a|", static_cast<double>(sides[i].track));
            seen[i] += track;
            for (const auto& e : sides[i].log->seen) seen[i] += e.first + ",";
        }
        ASSERT_EQ(seen[0], seen[1]) << "frame " << frame;
        if (sides[0].anim->stepsAsleep()) ++asleepFrames;
    }
    EXPECT_GT(asleepFrames, 100);
    EXPECT_FALSE(sides[1].anim->stepsAsleep());
}

Task<void> WaitForState(Animator* animator, int64_t& endedFrame) {
    co_await WaitUntil([animator] { return !animator->IsPlayingState(); });
    endedFrame = Time::frameCount();
}

TEST_F(AnimationTest, AWaitOnAnAnimatorStateEndsWhenItsClipEnds) {
    auto controller = std::make_shared<RuntimeAnimatorController>();
    controller->animationClips = {Clip("Idle", 1.0f, true), Clip("Jump", 0.5f)};
    controller->parameters = {AnimatorControllerParameter::Make("Jump", AnimatorControllerParameterType::Trigger),
                              AnimatorControllerParameter::Make("Speed", AnimatorControllerParameterType::Float)};
    AnimatorStateTransition jump;
    jump.from = "Idle";
    jump.to = "Jump";
    AnimatorCondition onJump;
    onJump.parameter = "Jump";
    jump.conditions.push_back(onJump);
    AnimatorStateTransition back;
    back.from = "Jump";
    back.to = "Idle";
    back.hasExitTime = true;
    controller->transitions = {jump, back};
    SceneObject* obj = SceneObject::Create(scene(), "Hero");
    auto* animator = obj->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    animator->Play("Idle");
    EXPECT_EQ(animator->parameterCount(), 2);

    animator->SetTrigger("Jump");
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Jump"));
    EXPECT_FALSE(animator->GetBool("Jump"));  // used up by its transition
    EXPECT_EQ(animator->triggerLog(), std::vector<std::string>{"Jump"});
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().shortNameHash, Animator::StringToHash("Jump"));

    // With the exit transition removed, a wait on the state ends with the clip.
    controller->transitions.pop_back();
    animator->Play("Jump");
    const int64_t started = Time::frameCount();
    int64_t ended = -1;
    Task<void> wait = WaitForState(animator, ended);
    Step(29);
    EXPECT_FALSE(wait.IsCompleted());  // 29/60 s of 0.5 s
    Step(2);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(ended - started, 30);

    // An untaken trigger stays set until reset.
    animator->SetTrigger("Other");
    EXPECT_TRUE(animator->GetBool("Other"));
    animator->ResetTrigger("Other");
    EXPECT_FALSE(animator->GetBool("Other"));
}

TEST_F(AnimationTest, PlayableGraphAdvancesClipsThroughMixers) {
    auto graph = PlayableGraph::Create("Hero");
    auto clip = Clip("Attack", 0.5f);
    AnimationClipPlayable a = AnimationClipPlayable::Create(*graph, clip);
    AnimationClipPlayable b = AnimationClipPlayable::Create(*graph, nullptr);
    AnimationMixerPlayable mixer = AnimationMixerPlayable::Create(*graph, 2);
    AnimationLayerMixerPlayable layers = AnimationLayerMixerPlayable::Create(*graph, 2);
    ASSERT_TRUE(graph->Connect(a, 0, mixer, 0));
    ASSERT_TRUE(graph->Connect(b, 0, mixer, 1));
    EXPECT_FALSE(graph->Connect(b, 0, mixer, 1));  // the port is taken
    ASSERT_TRUE(graph->Connect(mixer, 0, layers, 0));
    mixer.SetInputWeight(0, 0.25f);
    EXPECT_FLOAT_EQ(mixer.GetInputWeight(0), 0.25f);
    auto mask = std::make_shared<AvatarMask>("UpperBody");
    layers.SetLayerMaskFromAvatarMask(1, mask);
    EXPECT_EQ(layers.GetLayerMask(1), mask);
    SceneObject* obj = SceneObject::Create(scene(), "Hero");
    auto output = AnimationPlayableOutput::Create(*graph, "Hero", obj->AddComponent<Animator>());
    output.SetSourcePlayable(layers);
    EXPECT_DOUBLE_EQ(a.GetDuration(), 0.5);

    Step(6);  // not playing yet
    EXPECT_DOUBLE_EQ(a.GetTime(), 0);
    graph->Play();
    a.SetSpeed(2);
    Step(6);
    EXPECT_NEAR(a.GetTime(), 0.2, 1e-6);
    EXPECT_NEAR(b.GetTime(), 0.1, 1e-6);
    mixer.Pause();  // holds its inputs
    Step(6);
    EXPECT_NEAR(a.GetTime(), 0.2, 1e-6);
    mixer.Play();
    graph->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    Step(6);
    EXPECT_NEAR(a.GetTime(), 0.2, 1e-6);
    graph->Evaluate(0.2f);
    EXPECT_NEAR(a.GetTime(), 0.6, 1e-6);
    EXPECT_TRUE(a.IsDone());

    graph->Disconnect(mixer, 0);
    a.Destroy();
    EXPECT_FALSE(a.IsValid());
    EXPECT_DOUBLE_EQ(a.GetTime(), 0);  // a stale handle reads neutral values
    EXPECT_TRUE(mixer.GetInput(0).IsNull());
    graph->Destroy();
    EXPECT_FALSE(b.IsValid());
    EXPECT_FALSE(output.IsOutputValid());
}

// A port's source, weight, mask and additive flag belong to that port: they grow, shrink and die
// with it, and a slot reused after a node's death starts with bare ports.
TEST_F(AnimationTest, LayerPortsKeepTheirSettingsTogether) {
    auto graph = PlayableGraph::Create("Hero");
    AnimationClipPlayable a = AnimationClipPlayable::Create(*graph, nullptr);
    AnimationClipPlayable b = AnimationClipPlayable::Create(*graph, nullptr);
    AnimationLayerMixerPlayable layers = AnimationLayerMixerPlayable::Create(*graph, 1);
    auto mask = std::make_shared<AvatarMask>("UpperBody");
    ASSERT_TRUE(graph->Connect(a, 0, layers, 0));
    layers.SetInputWeight(0, 0.75f);
    layers.SetLayerMaskFromAvatarMask(0, mask);
    layers.SetLayerAdditive(0, true);

    // Connecting past the count grows the ports; the new ones and the skipped one start bare.
    ASSERT_TRUE(graph->Connect(b, 0, layers, 2));
    EXPECT_EQ(layers.GetInputCount(), 3);
    struct Port {
        PlayableHandle source;
        float weight;
        std::shared_ptr<AvatarMask> mask;
        bool additive;
    };
    auto expect = [&](const std::vector<Port>& ports) {
        ASSERT_EQ(layers.GetInputCount(), static_cast<int>(ports.size()));
        for (int i = -1; i <= static_cast<int>(ports.size()); ++i) {
            const bool in = i >= 0 && i < static_cast<int>(ports.size());
            SCOPED_TRACE(i);
            EXPECT_EQ(layers.GetInput(i).index, in ? ports[i].source.index : 0u);
            EXPECT_EQ(layers.GetInput(i).IsNull(), in ? ports[i].source.IsNull() : true);
            EXPECT_EQ(layers.GetInputWeight(i), in ? ports[i].weight : 0.0f);
            EXPECT_EQ(layers.GetLayerMask(i), in ? ports[i].mask : nullptr);
            EXPECT_EQ(layers.IsLayerAdditive(i), in ? ports[i].additive : false);
        }
    };
    expect({{a, 0.75f, mask, true}, {{}, 0.0f, nullptr, false}, {b, 0.0f, nullptr, false}});

    // Writes out of range change nothing; a disconnect keeps the port's blend settings.
    layers.SetInputWeight(3, 1.0f);
    layers.SetLayerAdditive(-1, true);
    layers.SetLayerMaskFromAvatarMask(5, mask);
    graph->Disconnect(layers, 0);
    expect({{{}, 0.75f, mask, true}, {{}, 0.0f, nullptr, false}, {b, 0.0f, nullptr, false}});

    // Shrinking drops the last ports whole; growing again brings them back bare.
    layers.SetInputWeight(2, 0.5f);
    layers.SetInputCount(1);
    layers.SetInputCount(3);
    expect({{{}, 0.75f, mask, true}, {{}, 0.0f, nullptr, false}, {{}, 0.0f, nullptr, false}});

    // The mask is let go with the node, and its reused slot starts bare.
    const uint32_t slot = layers.index;
    layers.Destroy();
    EXPECT_EQ(mask.use_count(), 1);
    layers = AnimationLayerMixerPlayable::Create(*graph, 2);
    ASSERT_EQ(layers.index, slot);
    expect({{{}, 0.0f, nullptr, false}, {{}, 0.0f, nullptr, false}});
}

// A clip taken by two mixers is advanced once a pass, by the speeds on the first path that
// reaches it; a paused clip holds while its siblings go on, and goes on again once played.
TEST_F(AnimationTest, PlayableGraphAdvancesEachClipOncePerPass) {
    auto graph = PlayableGraph::Create("Crowd");
    AnimationClipPlayable shared = AnimationClipPlayable::Create(*graph, nullptr);
    AnimationClipPlayable held = AnimationClipPlayable::Create(*graph, Clip("Wave", 0.75f));
    AnimationMixerPlayable first = AnimationMixerPlayable::Create(*graph, 2);
    AnimationMixerPlayable second = AnimationMixerPlayable::Create(*graph, 1);
    AnimationMixerPlayable inner = AnimationMixerPlayable::Create(*graph, 1);
    AnimationLayerMixerPlayable layers = AnimationLayerMixerPlayable::Create(*graph, 2);
    ASSERT_TRUE(graph->Connect(shared, 0, first, 0));
    ASSERT_TRUE(graph->Connect(held, 0, inner, 0));
    ASSERT_TRUE(graph->Connect(inner, 0, first, 1));
    ASSERT_TRUE(graph->Connect(shared, 0, second, 0));
    ASSERT_TRUE(graph->Connect(first, 0, layers, 0));
    ASSERT_TRUE(graph->Connect(second, 0, layers, 1));
    first.SetSpeed(2);
    second.SetSpeed(3);
    inner.SetSpeed(0.5);
    held.Pause();
    SceneObject* obj = SceneObject::Create(scene(), "Crowd");
    auto output = AnimationPlayableOutput::Create(*graph, "Crowd", obj->AddComponent<Animator>());
    output.SetSourcePlayable(layers);
    graph->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    graph->Play();

    graph->Evaluate(0.25f);
    EXPECT_DOUBLE_EQ(shared.GetTime(), 0.5);  // through `first` only, not again through `second`
    EXPECT_DOUBLE_EQ(held.GetTime(), 0.0);
    held.Play();
    graph->Evaluate(0.25f);
    EXPECT_DOUBLE_EQ(shared.GetTime(), 1.0);
    EXPECT_DOUBLE_EQ(held.GetTime(), 0.25);  // 0.25 s at 2 x 0.5
    EXPECT_FALSE(held.IsDone());
    graph->Evaluate(1.0f);
    EXPECT_DOUBLE_EQ(held.GetTime(), 1.25);
    EXPECT_TRUE(held.IsDone());
    graph->Destroy();
}

namespace {
// The advance a graph's pass makes, walked the plain way from the public handles: each node
// reached from an output once (by the first path), a paused one holding its subtree, each step
// its parent's times its own speed.
struct GraphWalkModel {
    std::map<std::pair<uint32_t, uint32_t>, std::pair<double, bool>> expected;
    std::set<uint32_t> visited;
    void Walk(const PlayableHandle& h, double dt) {
        if (!h.IsValid() || !visited.insert(h.index).second) return;
        if (h.GetPlayState() != PlayState::Playing) return;
        const double step = dt * h.GetSpeed();
        const double time = h.GetTime() + step;
        expected[{h.index, h.generation}] = {time, h.IsDone() || time >= h.GetDuration()};
        for (int i = 0; i < h.GetInputCount(); ++i) Walk(h.GetInput(i), step);
    }
};
}  // namespace

// A long seeded run of rewiring (trees, shared inputs, cycles, dead and reused slots), pauses,
// speeds, times and weights: after every pass each node's time and done flag are exactly what
// the plain walk gives, so the kept plan never outlives the wiring it was made for.
TEST_F(AnimationTest, PlayableGraphPassMatchesThePlainWalkThroughRewiring) {
    auto graph = PlayableGraph::Create("Rewired");
    graph->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    graph->Play();
    std::vector<PlayableHandle> handles;
    auto make = [&](int kind) {
        if (kind == 0) return PlayableHandle(AnimationClipPlayable::Create(*graph, Clip("C", 0.4f + 0.1f * (handles.size() % 5))));
        if (kind == 1) return PlayableHandle(AnimationMixerPlayable::Create(*graph, 2));
        return PlayableHandle(AnimationLayerMixerPlayable::Create(*graph, 2));
    };
    for (int i = 0; i < 10; ++i) handles.push_back(make(i % 3));
    SceneObject* obj = SceneObject::Create(scene(), "Rewired");
    auto* target = obj->AddComponent<Animator>();
    std::vector<AnimationPlayableOutput> outputs{AnimationPlayableOutput::Create(*graph, "A", target),
                                                 AnimationPlayableOutput::Create(*graph, "B", target)};
    outputs[0].SetSourcePlayable(handles[2]);
    uint32_t seed = 0x5eedu;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.013f, 0.0f};
    const double speeds[] = {1.0, 0.5, 2.0, 1.25, -1.0, 0.0};
    int walkedTrees = 0;
    for (int round = 0; round < 400; ++round) {
        const int changes = static_cast<int>(next(3));
        for (int c = 0; c < changes; ++c) {
            PlayableHandle& a = handles[next(static_cast<uint32_t>(handles.size()))];
            PlayableHandle& b = handles[next(static_cast<uint32_t>(handles.size()))];
            switch (next(10)) {
                case 0: case 1: case 2: graph->Connect(a, 0, b, static_cast<int>(next(3))); break;
                case 3: graph->Disconnect(b, static_cast<int>(next(3))); break;
                case 4: a.Destroy(); a = make(static_cast<int>(next(3))); break;
                case 5: next(2) ? a.Pause() : a.Play(); break;
                case 6: a.SetSpeed(speeds[next(6)]); break;
                case 7: a.SetTime(0.05 * next(10)); break;
                case 8: outputs[next(2)].SetSourcePlayable(next(4) ? a : PlayableHandle::Null()); break;
                case 9: b.SetInputWeight(static_cast<int>(next(2)), next(2) ? 0.0f : 0.5f); break;
            }
        }
        GraphWalkModel model;
        const float dt = steps[next(5)];
        for (const auto& o : outputs) model.Walk(o.GetSourcePlayable(), dt);
        std::map<std::pair<uint32_t, uint32_t>, std::pair<double, bool>> before;
        for (const auto& h : handles)
            if (h.IsValid()) before[{h.index, h.generation}] = {h.GetTime(), h.IsDone()};
        graph->Evaluate(dt);
        walkedTrees += graph->nodes().planIsTree;
        for (const auto& h : handles) {
            if (!h.IsValid()) continue;
            const auto key = std::make_pair(h.index, h.generation);
            const auto it = model.expected.find(key);
            const auto want = it != model.expected.end() ? it->second : before[key];
            ASSERT_EQ(h.GetTime(), want.first) << "round " << round << " node " << h.index;
            ASSERT_EQ(h.IsDone(), want.second) << "round " << round << " node " << h.index;
        }
    }
    // Both ways were taken: by plan for trees, walked for shared inputs and cycles.
    EXPECT_GT(walkedTrees, 50);
    EXPECT_LT(walkedTrees, 400);
    graph->Destroy();
}

// The runner drops graphs that were released or destroyed and keeps advancing the others, those
// made after the drop too.
TEST_F(AnimationTest, GraphsGoneFromTheRunnerLeaveTheOthersAdvancing) {
    struct Played {
        std::shared_ptr<PlayableGraph> graph;
        AnimationClipPlayable clip;
    };
    auto make = [this](const std::string& name) {
        Played p{PlayableGraph::Create(name), {}};
        p.clip = AnimationClipPlayable::Create(*p.graph, Clip(name, 10.0f));
        auto output = AnimationPlayableOutput::Create(*p.graph, name, SceneObject::Create(scene(), name)->AddComponent<Animator>());
        output.SetSourcePlayable(p.clip);
        p.graph->Play();
        return p;
    };
    Played released = make("Released"), destroyed = make("Destroyed"), kept = make("Kept");
    Step(3);
    const double afterThree = kept.clip.GetTime();
    ASSERT_GT(afterThree, 0.0);
    released.graph.reset();
    destroyed.graph->Destroy();
    Step(3);
    EXPECT_NEAR(kept.clip.GetTime(), 2 * afterThree, 1e-6);
    Played later = make("Later");
    Step(3);
    EXPECT_NEAR(kept.clip.GetTime(), 3 * afterThree, 1e-6);
    EXPECT_NEAR(later.clip.GetTime(), afterThree, 1e-6);
    EXPECT_DOUBLE_EQ(destroyed.clip.GetTime(), 0);
}

TEST_F(AnimationTest, MoviePlayerReportsStatusesOnRealTime) {
    world_.Get<MovieLibrary>().Register("opening.usm", {90, 30000, 1000});  // 3 s at 30 fps
    SceneObject* obj = SceneObject::Create(scene(), "Movie");
    auto* movie = obj->AddComponent<MovieController>();
    movie->moviePath = "opening.usm";
    std::vector<MovieStatus> seen;
    movie->player().statusChanged.Add([&](MovieStatus s) { seen.push_back(s); });
    Step(5);
    EXPECT_EQ(seen, (std::vector<MovieStatus>{MovieStatus::Dechead, MovieStatus::WaitPrep, MovieStatus::Prep,
                                              MovieStatus::Ready, MovieStatus::Playing}));
    MovieInfo info;
    ASSERT_TRUE(movie->player().GetMovieInfo(info));
    EXPECT_EQ(info.totalFrames, 90u);
    Step(120);  // 2 s of play
    FrameInfo frame;
    ASSERT_TRUE(movie->player().GetFrameInfo(frame));
    EXPECT_EQ(frame.frameNo, 60);
    EXPECT_FLOAT_EQ(float(frame.frameNo) / float(frame.framerateN) / float(frame.framerateD) * 1000000.0f, 2.0f);
    Step(61);
    EXPECT_EQ(movie->player().status(), MovieStatus::PlayEnd);

    // Stopped before its end: StopProcessing, Stop, and no PlayEnd.
    seen.clear();
    movie->Play();
    Step(30);
    movie->Stop();
    Step(200);
    EXPECT_EQ(seen.back(), MovieStatus::Stop);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), MovieStatus::PlayEnd), 0);
    EXPECT_EQ(seen[seen.size() - 2], MovieStatus::StopProcessing);

    movie->moviePath = "missing.usm";
    movie->Play();
    EXPECT_EQ(movie->player().status(), MovieStatus::Error);
}

}  // namespace
