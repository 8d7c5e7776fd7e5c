// The out-game's timed pieces on the frame clock: the parts' transition events, the fade cover
// and the tempo-synced decorations.
#include <gtest/gtest.h>

#include "OutGameFixture.h"
#include "app/ui/UiKit.h"
#include "outgame/window/OutGameTempoAnimationManager.h"
#include "outgame/window/OutGameUIFade.h"
#include "outgame/window/OutGameUITransitionEvent.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;

// Checks three kinds of timed interface pieces by stepping the frame loop by hand: entrance and
// loop clips of grouped parts, the fade cover, and decorations that play on musical beats. Each
// case builds its objects in code, starts them and counts steps or beats. Most checks concern work
// still waiting on a delay: it must not start after a stop, hold up a newer entrance or reach a
// destroyed view. A step has to run after the objects are built and before they are used.
class OutGameAnimationTest : public OutGameTest {
protected:
    // A part with an entrance and a loop clip, in a group on its own view node.
    struct Part {
        OutGameUITransitionEventGroup* group;
        OutGameUITransitionEventAnimation* event;
        Engine::Animation* clips;
    };
    // The view carries the group and a child node carries the clips and the event, so destroying
    // the group's object takes the part with it. The delays are in seconds and are held by the
    // group's setting, not by the event.
    Part MakePart(bool synced, float inDelay, float loopDelay) {
        Engine::SceneObject* view = Engine::SceneObject::CreateUI(scene(), "View");
        Engine::SceneObject* node = Ovani::Ui::Node(view, "Part");
        auto* clips = Ovani::Ui::ClipPlayer(node, {Ovani::Ui::Clip("In", 0.2f), Ovani::Ui::Clip("Loop", 1.0f, true)});
        auto* event = node->AddComponent<OutGameUITransitionEventAnimation>();
        event->animationComponent = Engine::Ref<Engine::Animation>(clips);
        event->inAnimationClipName = "In";
        event->loopAnimationClipName = "Loop";
        auto* group = view->AddComponent<OutGameUITransitionEventGroup>();
        group->partsEventSettings.push_back(std::make_shared<OutGameUITransitionEventSetting>(event, synced, inDelay, loopDelay));
        loop().Step();
        return {group, event, clips};
    }
};

TEST_F(OutGameAnimationTest, EntrancesFollowTheirSyncAndDelayAndALoopStoppedInItsDelayNeverStarts) {
    Part a = MakePart(true, 0.0f, 0.5f);
    a.group->InWithAnimation(false);
    // The argument picks which parts start: false leaves a synced part alone, and true starts it.
    EXPECT_EQ(a.group->animationCount(), 0) << "a synced part waits for the synced start";
    a.group->InWithAnimation(true);
    EXPECT_EQ(a.group->animationCount(), 1);
    EXPECT_TRUE(a.clips->IsPlaying("In"));
    Engine::Task<void> wait = a.group->WaitInAnimation();
    ASSERT_TRUE(StepUntil([&] { return wait.IsCompleted(); }, 60));
    EXPECT_EQ(a.group->animationCount(), 0);

    a.group->PlayLoop();
    // Ten steps end inside the 0.5 s loop delay and the sixty after the stop run past it, so a
    // start that ignored the stop would show up.
    for (int i = 0; i < 10; ++i) loop().Step();
    a.group->StopLoop();
    for (int i = 0; i < 60; ++i) loop().Step();
    EXPECT_FALSE(a.clips->IsPlaying("Loop")) << "stopped inside its loop delay";
    // A stop cancels the pending start but does not block a later one.
    a.group->PlayLoop();
    ASSERT_TRUE(StepUntil([&] { return a.clips->IsPlaying("Loop"); }, 60));

    // A loop start still pending when the entrance plays again does not hold the entrance open.
    a.group->PlayLoop();
    // The entrance starts while the loop start from the line above still waits on its delay. The
    // wait has to complete even though the part is then told to loop directly.
    a.group->InWithAnimation(true);
    Engine::Task<void> again = a.group->WaitInAnimation();
    for (int i = 0; i < 20; ++i) loop().Step();
    a.event->PlayLoop();
    EXPECT_TRUE(StepUntil([&] { return again.IsCompleted(); }, 60));
}

TEST_F(OutGameAnimationTest, AViewDestroyedDuringAnInDelayIsNeverTouchedAgain) {
    Part a = MakePart(false, 0.3f, 0.0f);
    a.group->InWithAnimation(false);
    // Both an entrance and a loop start are pending when the view goes. The test has no value to
    // compare; it passes if the sixty steps run without touching freed memory.
    a.group->PlayLoop();
    Engine::Destroy(a.group->sceneObject());
    for (int i = 0; i < 60; ++i) loop().Step();  // ASan reports a continuation that touches the part
    SUCCEED();
}

TEST_F(OutGameAnimationTest, AFadeOfDurationZeroEndsInTheCallAndALongerOneOvershootsOnceThenEndsExactly) {
    Engine::SceneObject* node = Engine::SceneObject::CreateUI(scene(), "Fade");
    auto* fade = node->AddComponent<OutGameUIFade>();
    fade->_canvasGroup = Engine::Ref<Engine::CanvasGroup>(node->AddComponent<Engine::CanvasGroup>());
    fade->_canvasGroup->set_alpha(0.0f);
    loop().Step();
    int done = 0;
    // With duration 0 the callback runs inside the call, so everything is checked without a step.
    fade->FadeIn(0.0f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade->isFading());
    EXPECT_EQ(fade->_canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(fade->_canvasGroup->blocksRaycasts());

    fade->FadeOut(0.04f, [&] { ++done; });
    std::vector<float> alphas = {fade->_canvasGroup->alpha()};
    // The limit of ten samples ends the loop if the fade never finishes.
    while (fade->isFading() && alphas.size() < 10) {
        loop().Step();
        alphas.push_back(fade->_canvasGroup->alpha());
    }
    // One sample right after the call and three after steps. The third is already at or below 0,
    // and the fourth is the exact end value, written together with the callback.
    ASSERT_EQ(alphas.size(), 4u);
    EXPECT_LE(alphas[2], 0.0f) << "the step past the duration writes the ratio as computed (the group clamps it)";
    EXPECT_EQ(alphas[3], 0.0f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(fade->_canvasGroup->blocksRaycasts());
    Engine::Task<void> wait = fade->WaitFade();
    EXPECT_TRUE(wait.IsCompleted()) << "no fade runs";
}

TEST_F(OutGameAnimationTest, TempoGroupsPlayOnTheirBeatsAndFollowTheMusicsTempo) {
    Engine::SceneObject* host = Engine::SceneObject::Create("Tempo");
    auto* manager = host->AddComponent<OutGameTempoAnimationManager>();
    Engine::SceneObject* node = Engine::SceneObject::CreateUI(scene(), "Deco");
    auto clip = Ovani::Ui::Clip("Pulse", 0.1f);
    auto* animation = Ovani::Ui::ClipPlayer(node, {clip}, clip);
    auto* group = node->AddComponent<OutGameTempoAnimationGroup>();
    group->animations.emplace_back(animation);
    group->type = OutGameTempoAnimationGroup::Timing::Beat;
    group->delay = 2;
    group->loop = 4;
    group->interval = 1;
    loop().Step();
    EXPECT_EQ(manager->speedRate, 1.0f) << "groups start at rate 1";
    group->Play();
    std::vector<int> played;
    Framework::Sound::SoundParameter parameter;
    // With delay 2, loop 4 and interval 1 the first play falls on beat 6, which is 2 + 4, and the
    // next ones follow 4 + 1 = 5 beats apart, on 11 and 16. If bars were counted too, the plays
    // would come on earlier beats.
    for (int beat = 1; beat <= 16; ++beat) {
        manager->OnTempoEvent(parameter, Framework::Sound::CallBackTiming::Bar);  // not counted
        manager->OnTempoEvent(parameter, Framework::Sound::CallBackTiming::Beat);
        if (animation->isPlaying()) played.push_back(beat);
        // Stopped after each beat, so that a clip still running from an earlier beat is not
        // recorded as a new play.
        animation->Stop();
    }
    EXPECT_EQ(played, (std::vector<int>{6, 11, 16}));
    OutGameTempoAnimationManager::SetBPM(180.0);
    // A tempo of 180 gives rate 1.5, so rate 1 belongs to 120.
    EXPECT_FLOAT_EQ(animation->state("Pulse")->speed, 1.5f);
    group->Stop();
}

}  // namespace
}  // namespace outgame_test
