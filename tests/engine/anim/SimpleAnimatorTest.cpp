#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;

namespace {

// A character with an animator and a simple animator over three clips, stepped at 0.1 s a frame.
class SimpleAnimatorTest : public ::testing::Test {
protected:
    SimpleAnimatorTest() : scope_(world_) {
        world_.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.1));
        SceneObject* obj = SceneObject::Create(world_.Get<SceneManager>().GetActiveScene(), "Hero");
        obj->AddComponent<Animator>();
        obj->SetActive(false);  // set up as the editor would, before it wakes
        anim = obj->AddComponent<SimpleAnimator>();
        anim->clipList = {std::make_shared<AnimationClip>("wait_loop", 1.0f, true),
                          std::make_shared<AnimationClip>("atk_normal_1st_r", 0.5f, false),
                          std::make_shared<AnimationClip>("mat_face", 0.4f, true)};
        obj->SetActive(true);
    }
    void Step(int frames = 1) { world_.Get<PlayerLoop>().Run(frames); }
    static float W(const AnimationLayer& l, int input) { return l.Mixer().GetInputWeight(input); }

    World world_;
    World::Scope scope_;
    SimpleAnimator* anim = nullptr;
};

// The clips by hash, many of them: each is found by its name's hash (of two clips of one name,
// by hash the later, by name the first), and a hash of no clip plays nothing.
TEST(SimpleAnimatorClips, EveryClipIsFoundByItsHashTheLaterOfTwoNamesakes) {
    World world;
    World::Scope scope(world);
    SceneObject* obj = SceneObject::Create(world.Get<SceneManager>().GetActiveScene(), "Crowd");
    obj->AddComponent<Animator>();
    obj->SetActive(false);
    auto* anim = obj->AddComponent<SimpleAnimator>();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("clip_" + std::to_string(i * 7919 % 1000));
    for (const std::string& name : names) anim->clipList.push_back(std::make_shared<AnimationClip>(name, 1.0f, true));
    auto firstTwin = std::make_shared<AnimationClip>("twin", 1.0f, true);
    auto laterTwin = std::make_shared<AnimationClip>("twin", 2.0f, true);
    anim->clipList.insert(anim->clipList.begin() + 5, firstTwin);
    anim->clipList.push_back(nullptr);
    anim->clipList.push_back(laterTwin);
    obj->SetActive(true);
    for (const std::string& name : names) {
        ASSERT_TRUE(anim->IsExist(SimpleAnimator::StringToHash(name))) << name;
        anim->Play(0, SimpleAnimator::StringToHash(name));
        EXPECT_EQ(anim->AnimationName(0), name);
        EXPECT_EQ(anim->Layer(0)->CurrentAnimationClip()->name(), name);
    }
    anim->Play(0, SimpleAnimator::StringToHash("twin"));
    EXPECT_EQ(anim->Layer(0)->CurrentAnimationClip(), laterTwin);
    EXPECT_EQ(anim->AnimationName(0), "twin");
    anim->Play(0, std::string("twin"));
    EXPECT_EQ(anim->Layer(0)->CurrentAnimationClip(), firstTwin);
    const int none = SimpleAnimator::StringToHash("no_such_clip");
    EXPECT_FALSE(anim->IsExist(none));
    anim->Play(0, none);
    EXPECT_EQ(anim->Layer(0)->CurrentAnimationClip(), firstTwin);
}

TEST_F(SimpleAnimatorTest, PlaysByNameAndHashAndCrossFadesLinearly) {
    anim->Play(0, "wait_loop", 0.0f, 0.5f);
    const AnimationLayer& base = *anim->Layer(0);
    EXPECT_DOUBLE_EQ(base.CurrentPlayable().GetTime(), 0.5);  // half its length, at once
    EXPECT_FLOAT_EQ(W(base, 0), 1.0f);
    EXPECT_FLOAT_EQ(W(base, 1), 0.0f);
    EXPECT_EQ(anim->AnimationName(0), "wait_loop");
    EXPECT_EQ(anim->AnimationNameHash(0), SimpleAnimator::StringToHash("wait_loop"));
    EXPECT_FLOAT_EQ(anim->LayerMixer().GetInputWeight(0), 1.0f);

    const int swing = SimpleAnimator::StringToHash("atk_normal_1st_r");
    ASSERT_TRUE(anim->IsExist(swing));
    anim->Play(0, swing, 0.4f, 0.0f);
    EXPECT_EQ(anim->AnimationName(0), "atk_normal_1st_r");
    EXPECT_TRUE(anim->IsBlend(0));
    EXPECT_EQ(base.PrePlayable().GetAnimationClip()->name(), "wait_loop");
    // Linear in scaled time: the previous clip's weight falls from 1 to 0 over the 0.4 s.
    const std::vector<float> previous = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (size_t frame = 0; frame < previous.size(); ++frame) {
        EXPECT_NEAR(W(base, 1), previous[frame], 1e-4) << "frame " << frame;
        EXPECT_NEAR(W(base, 0), 1.0f - previous[frame], 1e-4) << "frame " << frame;
        Step();
    }
    EXPECT_FALSE(anim->IsBlend(0));

    // A blended play during a blend replaces it: the new fade runs on its own time.
    anim->Play(0, "wait_loop", 0.4f, 0.0f);
    Step();
    anim->Play(0, "atk_normal_1st_r", 0.2f, 0.0f);
    EXPECT_NEAR(W(base, 1), 1.0f, 1e-4);
    Step();
    EXPECT_NEAR(W(base, 1), 0.5f, 1e-4);
    Step();
    EXPECT_FALSE(anim->IsBlend(0));
    EXPECT_NEAR(W(base, 0), 1.0f, 1e-4);
}

// While the clock stands (time scale 0) a fade holds its weights and the layers still read their
// clips; a fade started at that standing time begins at its own first step, not where the one it
// replaced stood; and the fade moves on once the clock does.
TEST_F(SimpleAnimatorTest, AFadeStandsWithTheClockAndOneStartedMeanwhileBeginsAfresh) {
    anim->Play(0, "wait_loop");
    Step();
    anim->Play(0, "atk_normal_1st_r", 0.4f, 0.0f);
    const AnimationLayer& base = *anim->Layer(0);
    Step();
    EXPECT_NEAR(W(base, 1), 0.75f, 1e-4);
    Time::set_timeScale(0.0f);
    Step(3);
    EXPECT_NEAR(W(base, 1), 0.75f, 1e-4);
    EXPECT_NEAR(W(base, 0), 0.25f, 1e-4);
    EXPECT_TRUE(anim->IsBlend(0));
    EXPECT_NEAR(anim->CurrentTime(0), 0.1f, 1e-5);
    anim->SetTime(0, 0.3f);  // a jump is read in the next frame even though the clock stands
    Step();
    EXPECT_NEAR(anim->CurrentTime(0), 0.3f, 1e-5);

    anim->Play(0, "wait_loop", 0.2f, 0.0f);
    EXPECT_NEAR(W(base, 1), 1.0f, 1e-4);
    EXPECT_NEAR(W(base, 0), 0.0f, 1e-4);
    Step(2);
    EXPECT_NEAR(W(base, 1), 1.0f, 1e-4);
    Time::set_timeScale(1.0f);
    Step();
    EXPECT_NEAR(W(base, 1), 0.5f, 1e-4);
    EXPECT_NEAR(W(base, 0), 0.5f, 1e-4);
    Step();
    EXPECT_FALSE(anim->IsBlend(0));
    EXPECT_NEAR(W(base, 0), 1.0f, 1e-4);
}

TEST_F(SimpleAnimatorTest, StoppingTheOverlayFadesIntoTheBasePoseThenEmptiesIt) {
    anim->Play(0, "wait_loop");
    anim->Play(1, "mat_face");
    Step(3);
    anim->Stop(1, 0.3f);
    EXPECT_EQ(anim->AnimationName(1), "");  // at once
    const AnimationLayer& overlay = *anim->Layer(1);
    ASSERT_NE(overlay.CurrentAnimationClip(), nullptr);
    EXPECT_EQ(overlay.CurrentAnimationClip()->name(), "wait_loop");  // the base layer's pose
    EXPECT_NEAR(overlay.CurrentPlayable().GetTime(), anim->CurrentTime(0), 1e-5);
    EXPECT_TRUE(anim->IsBlend(1));

    int frames = 0;
    while (anim->IsBlend(1) && frames < 10) {
        EXPECT_TRUE(anim->IsPlaying(1)) << "still fading at frame " << frames;
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 3);  // 0.3 s of 0.1 s frames
    EXPECT_TRUE(anim->IsPlaying(1));  // emptied only in the next frame
    Step();
    EXPECT_FALSE(anim->IsPlaying(1));
    EXPECT_FLOAT_EQ(anim->GetDuration(1), 0.0f);
    EXPECT_TRUE(anim->IsPlaying(0));

    anim->Stop(0, 0.3f);  // the base layer never fades out
    EXPECT_FALSE(anim->IsPlaying(0));
    EXPECT_FALSE(anim->IsBlend(0));
    EXPECT_EQ(anim->GetState(0), 0);
    EXPECT_FLOAT_EQ(anim->GetPlaySpeed(0), 1.0f);
}

TEST_F(SimpleAnimatorTest, ReportsStartsEndsOnceAndEveryWrap) {
    std::vector<std::string> seen;
    auto note = [&seen](const char* what) {
        return AnimationLayer::LayerEvent::DelegateType(
            [&seen, what](int layer, AnimationLayer& l) { seen.push_back(std::string(what) + std::to_string(layer) + ":" + l.CurrentAnimationClip()->name()); });
    };
    anim->AddStartEvent(note("start"));
    anim->AddStopEvent(note("stop"));
    auto loop = note("loop");
    anim->AddLoopEvent(loop);

    anim->Play(0, "atk_normal_1st_r");
    Step(10);  // 1 s over a 0.5 s clip
    EXPECT_EQ(seen, (std::vector<std::string>{"start0:atk_normal_1st_r", "stop0:atk_normal_1st_r"}));
    EXPECT_FALSE(anim->IsPlaying(0));
    EXPECT_TRUE(anim->Layer(0)->IsPlayFinish());
    EXPECT_NEAR(anim->CurrentTime(0), 0.5f, 1e-5);  // held at its end

    seen.clear();
    anim->Play(1, "mat_face");  // 0.4 s, looping
    Step(13);                   // 1.3 s: it comes round three times
    EXPECT_EQ(seen, (std::vector<std::string>{"start1:mat_face", "loop1:mat_face", "loop1:mat_face", "loop1:mat_face"}));
    EXPECT_TRUE(anim->IsPlaying(1));
    anim->RemoveLoopEvent(loop);
    seen.clear();
    Step(5);
    EXPECT_TRUE(seen.empty());
}

TEST_F(SimpleAnimatorTest, PauseHaltsBothLayersAndManualTimeMovesOnlyByAddTime) {
    anim->Play(0, "wait_loop");
    anim->Play(1, "mat_face");
    Step(2);
    const double base = anim->Layer(0)->CurrentPlayable().GetTime();
    const double overlay = anim->Layer(1)->CurrentPlayable().GetTime();
    anim->Pause(0);
    EXPECT_TRUE(anim->IsPaused(0));
    EXPECT_FALSE(anim->IsPaused(1));
    Step(3);
    EXPECT_DOUBLE_EQ(anim->Layer(0)->CurrentPlayable().GetTime(), base);
    EXPECT_DOUBLE_EQ(anim->Layer(1)->CurrentPlayable().GetTime(), overlay);
    anim->Resume(0);
    Step();
    EXPECT_NEAR(anim->Layer(0)->CurrentPlayable().GetTime(), base + 0.1, 1e-6);

    anim->TimeUpdateModeManual();
    EXPECT_FALSE(anim->IsTimeUpdateModeNormal());
    const double before0 = anim->Layer(0)->CurrentPlayable().GetTime();
    const double before1 = anim->Layer(1)->CurrentPlayable().GetTime();
    Step(4);
    EXPECT_DOUBLE_EQ(anim->Layer(0)->CurrentPlayable().GetTime(), before0);
    anim->AddTime(0, 0.1f);  // every layer moves
    EXPECT_NEAR(anim->Layer(0)->CurrentPlayable().GetTime(), before0 + 0.1, 1e-6);
    EXPECT_NEAR(anim->Layer(1)->CurrentPlayable().GetTime(), before1 + 0.1, 1e-6);
    anim->TimeUpdateModeNormal();
    Step();
    EXPECT_NEAR(anim->Layer(0)->CurrentPlayable().GetTime(), before0 + 0.2, 1e-6);
}

TEST_F(SimpleAnimatorTest, UnknownClipsPlayNothingAndSayWhich) {
    anim->Play(0, "wait_loop");
    LogCapture log;
    anim->Play(0, "no_such_clip");
    anim->Play(1, SimpleAnimator::StringToHash("no_such_clip"));
    anim->Play(2, "wait_loop");  // no third layer
    EXPECT_EQ(anim->AnimationName(0), "wait_loop");
    EXPECT_FALSE(anim->IsPlaying(1));
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no_such_clip"));
}

TEST_F(SimpleAnimatorTest, RetargetingBuildsAFreshGraphAndKeepsTheClips) {
    int starts = 0;
    anim->AddStartEvent([&starts](int, AnimationLayer&) { ++starts; });
    anim->Play(0, "wait_loop");
    PlayableGraph* old = anim->Graph();
    SceneObject* model = anim->sceneObject()->CreateChild("HighModel");
    model->AddComponent<Animator>();
    anim->SetupAnimator(model);
    EXPECT_NE(anim->Graph(), old);
    EXPECT_EQ(anim->animator()->sceneObject(), model);
    EXPECT_EQ(anim->Output().GetTarget(), anim->animator());
    EXPECT_TRUE(anim->Output().GetSourcePlayable().IsNull());  // until the next play
    EXPECT_FALSE(anim->IsPlaying(0));
    anim->Play(0, "atk_normal_1st_r");
    EXPECT_TRUE(anim->IsPlaying(0));
    EXPECT_EQ(starts, 1);  // the old layers' listeners went with them
}

TEST_F(SimpleAnimatorTest, ManyPlaysKeepTheGraphSmall) {
    // Every play makes a clip node and destroys the one before the previous; the slots are
    // reused, and handles to destroyed nodes stay dead.
    anim->Play(0, "wait_loop");
    const AnimationClipPlayable first = anim->Layer(0)->CurrentPlayable();
    for (int i = 0; i < 500; ++i) {
        anim->Play(i % 2, i % 3 ? "wait_loop" : "mat_face", 0.0f, 0.0f);
        if (i % 7 == 0) anim->Stop(i % 2);
        Step();
    }
    EXPECT_FALSE(first.IsValid());
    EXPECT_LT(anim->Graph()->nodes().nodes.size(), 16u);
    EXPECT_EQ(anim->Graph()->GetPlayableCount(), static_cast<int>(anim->Graph()->nodes().nodes.size() -
                                                                    anim->Graph()->nodes().freeSlots.size()));
}

}  // namespace

// The clip a cross-fade left behind sits at no weight but keeps its time, to the bit, past its
// length without wrapping or reporting; the clip that fades in over it, and the overlay whose
// weight rises from nothing as it fades into the base pose, read the same times and send the
// same reports as ever.
TEST_F(SimpleAnimatorTest, ClipsAtNoWeightKeepTheirTimesExactly) {
    std::vector<std::string> seen;
    anim->AddLoopEvent(AnimationLayer::LayerEvent::DelegateType(
        [&seen](int layer, AnimationLayer& l) { seen.push_back("loop" + std::to_string(layer) + ":" + l.CurrentAnimationClip()->name()); }));
    anim->AddStopEvent(AnimationLayer::LayerEvent::DelegateType(
        [&seen](int layer, AnimationLayer& l) { seen.push_back("stop" + std::to_string(layer) + ":" + l.CurrentAnimationClip()->name()); }));
    anim->Play(0, "wait_loop");
    Step(3);
    anim->Play(0, "atk_normal_1st_r", 0.2f, 0.0f);
    const AnimationLayer& base = *anim->Layer(0);
    const AnimationClipPlayable left = base.PrePlayable();
    ASSERT_EQ(left.GetAnimationClip()->name(), "wait_loop");
    double expected = left.GetTime();
    const double frame = static_cast<double>(0.1f);
    for (int i = 0; i < 25; ++i) {
        Step();
        expected += frame;
        ASSERT_EQ(left.GetTime(), expected) << "frame " << i;
    }
    EXPECT_EQ(W(base, 1), 0.0f);
    EXPECT_GT(left.GetTime(), 1.0);  // past its length: not wrapped while it does not count
    EXPECT_EQ(seen, (std::vector<std::string>{"stop0:atk_normal_1st_r"}));
    EXPECT_NEAR(anim->GetNormalizedTime(0), 1.0f, 1e-6);

    // The overlay, stopped with a fade, plays the base pose at a weight that rises from zero.
    seen.clear();
    anim->Play(0, "wait_loop");
    anim->Play(1, "mat_face");
    Step(2);
    anim->Stop(1, 0.3f);
    const AnimationLayer& overlay = *anim->Layer(1);
    EXPECT_EQ(W(overlay, 0), 0.0f);
    double rising = overlay.CurrentPlayable().GetTime();
    double readInUpdate = rising;
    for (int i = 0; i < 3; ++i) {
        readInUpdate = rising;
        Step();
        rising += frame;
        EXPECT_GT(W(overlay, 0), 0.0f);
        ASSERT_EQ(overlay.CurrentPlayable().GetTime(), rising) << "frame " << i;
    }
    // The layer reads its clip's time in the frame's Update, before the graph moves on.
    EXPECT_EQ(anim->GetNormalizedTime(1), static_cast<float>(readInUpdate));  // a 1 s clip
    Step();
    EXPECT_FALSE(anim->IsPlaying(1));
    EXPECT_TRUE(seen.empty());
}

namespace {

// Steps a disabled simple animator by hand every frame, so that it never leaves the passes.
class LayerStepper : public Component {
public:
    SimpleAnimator* target = nullptr;
    void Update() override {
        if (target) target->UpdateLayers();
    }
};

// What a frame shows of a simple animator: per layer its times, play state, fade weights and the
// starts, ends and wraps it reported.
std::string SimpleAnimatorFrame(const SimpleAnimator& a, const std::vector<std::string>& reports) {
    std::string s;
    for (int i = 0; i < SimpleAnimator::kLayerCount; ++i) {
        const AnimationLayer& l = *a.Layer(i);
        char line[256];
        std::snprintf(line, sizeof line, "L%d t=%a node=%a n=%a st=%d play=%d fin=%d blend=%d w=%a/%a lw=%a|", i,
                      static_cast<double>(a.CurrentTime(i)), l.CurrentPlayable().GetTime(),
                      static_cast<double>(a.GetNormalizedTime(i)), a.GetState(i), a.IsPlaying(i) ? 1 : 0,
                      l.IsPlayFinish() ? 1 : 0, a.IsBlend(i) ? 1 : 0, static_cast<double>(l.Mixer().GetInputWeight(0)),
                      static_cast<double>(l.Mixer().GetInputWeight(1)), static_cast<double>(a.LayerMixer().GetInputWeight(i)));
        s += line;
    }
    for (const std::string& r : reports) s += r + ",";
    return s;
}

// An animator on its own object over three clips, noting its layers' reports; a disabled one is
// stepped by a LayerStepper.
SimpleAnimator* MakeSleepSide(World& world, const char* name, bool enabled, std::vector<std::string>& reports) {
    SceneObject* obj = SceneObject::Create(world.Get<SceneManager>().GetActiveScene(), name);
    obj->AddComponent<Animator>();
    obj->SetActive(false);
    auto* a = obj->AddComponent<SimpleAnimator>();
    a->set_enabled(enabled);
    a->clipList = {std::make_shared<AnimationClip>("wait_loop", 1.0f, true),
                   std::make_shared<AnimationClip>("atk_normal_1st_r", 0.5f, false),
                   std::make_shared<AnimationClip>("mat_face", 0.4f, true)};
    obj->SetActive(true);
    auto note = [&reports](const char* what) {
        return AnimationLayer::LayerEvent::DelegateType([&reports, what](int layer, AnimationLayer& l) {
            reports.push_back(std::string(what) + std::to_string(layer) + ":" + l.CurrentAnimationClip()->name());
        });
    };
    a->AddStartEvent(note("start"));
    a->AddStopEvent(note("stop"));
    a->AddLoopEvent(note("loop"));
    return a;
}

// Every node of an animator's graph: times, done flags and play states of each layer's clips
// (the current and the previous) and mixer, and of the layer mixer.
std::string SimpleAnimatorGraph(const SimpleAnimator& a) {
    std::string s;
    auto node = [&s](const char* what, const PlayableHandle& h) {
        char line[128];
        std::snprintf(line, sizeof line, "%s t=%a d=%d p=%d|", what, h.GetTime(), h.IsDone() ? 1 : 0,
                      static_cast<int>(h.GetPlayState()));
        s += line;
    };
    for (int i = 0; i < SimpleAnimator::kLayerCount; ++i) {
        node("cur", a.Layer(i)->CurrentPlayable());
        node("pre", a.Layer(i)->PrePlayable());
        node("mix", a.Layer(i)->Mixer());
    }
    node("layers", a.LayerMixer());
    return s;
}

// The inputs of this frame (from `next` on, by frame), given to both animators alike.
using SleepInput = void (*)(SimpleAnimator&);
void GiveBothTheirInputs(const std::vector<std::pair<int, SleepInput>>& inputs, size_t& next, int frame, SimpleAnimator& a,
                         SimpleAnimator& b) {
    for (; next < inputs.size() && inputs[next].first == frame; ++next) {
        inputs[next].second(a);
        inputs[next].second(b);
    }
}

}  // namespace

// One animator that may sleep and one stepped by hand every frame take the same inputs between
// frames: plays, fades, stops, times and speeds set on the layers or straight on the clip's node,
// a pause and a play through the node, a held loop set to its end, manual time, a standing clock
// and a disable and enable. Every frame both show the same, to the bit; the first did sleep.
TEST(SimpleAnimatorSleep, ASleepingAnimatorShowsWhatOneThatRanShowsFrameByFrame) {
    World world;
    World::Scope scope(world);
    world.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.1));
    auto make = [&world](const char* name, bool enabled, std::vector<std::string>& reports) {
        return MakeSleepSide(world, name, enabled, reports);
    };
    std::vector<std::string> sleeperReports, runnerReports;
    SimpleAnimator* sleeper = make("Sleeper", true, sleeperReports);
    SimpleAnimator* runner = make("Runner", false, runnerReports);
    SceneObject::Create(world.Get<SceneManager>().GetActiveScene(), "Stepper")->AddComponent<LayerStepper>()->target = runner;

    const std::vector<std::pair<int, SleepInput>> inputs = {
        {0, [](SimpleAnimator& a) { a.Play(0, "atk_normal_1st_r"); }},
        {9, [](SimpleAnimator& a) { a.SetTime(0, 0.2f); }},
        {12, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().Play(); }},
        {20, [](SimpleAnimator& a) { a.Play(1, "mat_face", 0.2f); }},
        {27, [](SimpleAnimator& a) { a.Stop(1, 0.3f); }},
        {36, [](SimpleAnimator& a) { a.SetPlaySpeed(0, 2.0f); }},
        {38, [](SimpleAnimator& a) { a.Play(0, SimpleAnimator::StringToHash("atk_normal_1st_r"), 0.0f, 0.5f); }},
        {39, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().Pause(); }},
        {43, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().SetSpeed(0.5); }},
        {44, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().Play(); }},
        {50, [](SimpleAnimator& a) { a.Play(0, "wait_loop"); }},
        {52, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().Pause(); }},
        {55, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().SetTime(1.0); }},
        {58, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().SetDuration(0.05); }},
        {60, [](SimpleAnimator& a) { a.Play(0, "atk_normal_1st_r", 0.2f); }},
        {70, [](SimpleAnimator& a) { a.TimeUpdateModeManual(); }},
        {71, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().Play(); }},
        {72, [](SimpleAnimator& a) { a.AddTime(0, 0.3f); }},
        {74, [](SimpleAnimator& a) { a.TimeUpdateModeNormal(); }},
        {78, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().SetTime(0.1); }},
        {79, [](SimpleAnimator& a) { a.Layer(0)->CurrentPlayable().Play(); }},
        {90, [](SimpleAnimator& a) { a.Stop(0); }},
        {93, [](SimpleAnimator& a) { a.Play(1, "atk_normal_1st_r"); }},
    };
    int asleepFrames = 0;
    size_t next = 0;
    for (int frame = 0; frame < 110; ++frame) {
        GiveBothTheirInputs(inputs, next, frame, *sleeper, *runner);
        if (frame == 84) Time::set_timeScale(0.0f);
        if (frame == 87) Time::set_timeScale(1.0f);
        if (frame == 100) sleeper->set_enabled(false);
        if (frame == 102) sleeper->set_enabled(true);
        world.Get<PlayerLoop>().Run(1);
        ASSERT_EQ(SimpleAnimatorFrame(*sleeper, sleeperReports), SimpleAnimatorFrame(*runner, runnerReports)) << "frame " << frame;
        if (sleeper->stepsAsleep()) ++asleepFrames;
    }
    EXPECT_GT(asleepFrames, 40);
    EXPECT_FALSE(runner->stepsAsleep());
}

// While an animator sleeps its graph owes the frames' advances and takes them when a node is next
// looked up: read only now and then, over runs of frames at one step, a change of time scale, a
// standing clock and a rewiring, every node (the previous clips and the mixers, which go on moving
// under held clips) shows what the graph of an animator that never slept shows.
TEST(SimpleAnimatorSleep, AGraphOwingFramesShowsWhatOneThatAdvancedShowsWhenRead) {
    World world;
    World::Scope scope(world);
    world.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.1));
    std::vector<std::string> sleeperReports, runnerReports;
    SimpleAnimator* sleeper = MakeSleepSide(world, "Sleeper", true, sleeperReports);
    SimpleAnimator* runner = MakeSleepSide(world, "Runner", false, runnerReports);
    SceneObject::Create(world.Get<SceneManager>().GetActiveScene(), "Stepper")->AddComponent<LayerStepper>()->target = runner;

    // The looping clip goes on as the previous one under the one-shot that ends and holds; speeds
    // that make the additions round.
    const std::vector<std::pair<int, SleepInput>> inputs = {
        {0, [](SimpleAnimator& a) { a.Play(0, "wait_loop"); }},
        {3, [](SimpleAnimator& a) { a.Play(0, "atk_normal_1st_r", 0.2f); }},
        {4, [](SimpleAnimator& a) { a.Play(1, "mat_face"); }},
        {5, [](SimpleAnimator& a) { a.Play(1, "atk_normal_1st_r"); }},
        {6, [](SimpleAnimator& a) { a.LayerMixer().SetSpeed(1.3); }},
        {60, [](SimpleAnimator& a) { a.Layer(1)->PrePlayable().SetSpeed(-0.7); }},
        {90, [](SimpleAnimator& a) { a.Play(0, "mat_face"); }},
        {91, [](SimpleAnimator& a) { a.Play(0, "atk_normal_1st_r"); }},
        {130, [](SimpleAnimator& a) { a.Stop(1); }},
    };
    const std::vector<int> reads = {2, 30, 31, 59, 75, 89, 120, 129, 150, 170, 199};
    size_t next = 0, read = 0;
    int asleepFrames = 0;
    for (int frame = 0; frame < 200; ++frame) {
        GiveBothTheirInputs(inputs, next, frame, *sleeper, *runner);
        if (frame == 40) Time::set_timeScale(0.5f);
        if (frame == 50) Time::set_timeScale(0.0f);
        if (frame == 55) Time::set_timeScale(1.0f);
        if (frame == 100) world.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.0375));
        world.Get<PlayerLoop>().Run(1);
        if (sleeper->stepsAsleep()) ++asleepFrames;
        if (read < reads.size() && reads[read] == frame) {
            ++read;
            ASSERT_EQ(SimpleAnimatorGraph(*sleeper), SimpleAnimatorGraph(*runner)) << "frame " << frame;
            ASSERT_EQ(SimpleAnimatorFrame(*sleeper, sleeperReports), SimpleAnimatorFrame(*runner, runnerReports))
                << "frame " << frame;
        }
    }
    EXPECT_GT(asleepFrames, 120);
    EXPECT_EQ(read, reads.size());
}
