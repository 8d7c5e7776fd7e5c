// The talk scenes as the home frame plays them: each asset loaded once, scenes that run their
// events from the end of the in clip, voices that last their cue lengths, balloons that come back
// to their queue, and Stop or Destory at any point leaving everything at rest.
#include <gtest/gtest.h>

#include "HomeTalkFixture.h"
#include "engine/core/Debug.h"
#include "engine/scene/Transform.h"

namespace {

using home_test::HomeTalkTest;
using Ovani::OutGame::OutGameHomeAdventureManager;

// Drives the talk scene manager through its life on the frame clock: load, play, stop and
// teardown. Each case loads scenes by id, starts one, steps a counted number of frames and
// compares sounds, balloons, sprites and parents with the times in the scene's events. Sixty
// frames make one second, so the frame counts are the events' times turned into steps. The manager
// is one shared instance that Destory removes, so a reference to it must not be used after that
// call. Sounds, textures and faces are copied out before a stop because the manager lets go of
// them.
class OutGameHomeAdventureManagerTest : public HomeTalkTest {
protected:
    // Null for a null component as well as for an object at the root, so a comparison with an
    // expected parent fails instead of crashing.
    static Engine::SceneObject* Parent(Engine::Component* c) {
        Engine::Transform* p = c ? c->sceneObject()->transform()->parent() : nullptr;
        return p ? p->sceneObject() : nullptr;
    }
    // Needs a running scene, since it reads the current frame. The result refers into that frame's
    // settings; callers copy it so that they can still look at the images after the scene has
    // stopped.
    static const Ovani::OutGame::OutGameHomeAdventureCharacterSetting& Face(Manager& m, size_t i) {
        return m.currentFrame()->CharacterSettings()[i];
    }
};

TEST_F(OutGameHomeAdventureManagerTest, SharedFramesBuddiesAndBalloonsLoadOnceAndASecondLoadSkipsWhatIsThere) {
    // Id 70 is listed twice on purpose: four ids give three settings.
    Manager& m = Load({70, 71, 80, 70});
    EXPECT_EQ(m.settingCount(), 3u);
    EXPECT_EQ(m.frameCount(), 1u) << "three scenes share frame 1";
    EXPECT_EQ(m.buddyCount(), 1u);
    EXPECT_EQ(m.balloonTemplateCount(), 1u);
    EXPECT_EQ(m.parkedBalloons(1), Manager::BalloonCreateCount);
    ASSERT_TRUE(m.cacheRoot());
    EXPECT_FALSE(m.cacheRoot()->activeSelf());
    // Setting ids are padded to four digits and buddy ids to seven: 12 becomes advs0012 and 1001
    // becomes cha0001001.
    EXPECT_EQ(Manager::SettingAddress(12), "HomeAdventure/Settings/advs0012/advs0012.asset");
    EXPECT_EQ(Manager::BuddyAddress(1001), "HomeAdventure/BuddyAIs/cha0001001/cha0001001.prefab");

    // Again with one new scene on the same frame and balloon: nothing is made twice.
    Manager& again = Load({70, 9004});
    EXPECT_EQ(&again, &m);
    EXPECT_EQ(m.settingCount(), 4u);
    EXPECT_EQ(m.frameCount(), 1u);
    EXPECT_EQ(m.balloonTemplateCount(), 1u);
    EXPECT_EQ(m.parkedBalloons(1), Manager::BalloonCreateCount);
    EXPECT_TRUE(m.IsLoaded(9004));
}

TEST_F(OutGameHomeAdventureManagerTest, ASceneWithoutEventsOrWithANoneEventGoesStraightToItsOutClip) {
    Manager& m = Load({9001, 9002});
    for (uint32_t id : {9001u, 9002u}) {
        ASSERT_TRUE(m.Play(id, false));
        auto* frame = m.currentFrame();
        EXPECT_EQ(Parent(frame), showRoot);
        EXPECT_EQ(frame->FrameImage()->sprite(), frame->FrameSetSprite());
        // The in clip (0.4 s) and the out clip (0.3 s) and no more: the None event's 5 s delay
        // is not waited.
        const int frames = FramesUntilIdle(m);
        // 0.4 s and 0.3 s are 24 and 18 frames, 42 together. Waiting for the None event's delay
        // would add 300 frames, far outside the tolerance of 4.
        EXPECT_NEAR(frames, 42, 4) << id;
        EXPECT_FALSE(m.IsPlay());
        EXPECT_EQ(Parent(frame), m.cacheRoot()->transform()->Find("FrameChache")->sceneObject()) << "parked again";
    }
}

TEST_F(OutGameHomeAdventureManagerTest, OverlappingVoicesKeepTheTextUpUntilTheLastEndsShowingTheLaterLine) {
    Manager& m = Load({9003});
    PlayToEvents(m, 9003);
    auto* frame = m.currentFrame();
    auto* area = frame->textAreaCanvasGroup.get();
    Frames(30);  // 0.5 s: both voices (1.8 s from 0, 1.2 s from 0.3 s)
    EXPECT_EQ(m.activeSounds().size(), 2u);
    EXPECT_EQ(frame->text->text(), "second");
    EXPECT_EQ(frame->textShowCount(), 2);
    // 96 frames since the events began. The second voice ran from 0.3 s to 1.5 s and is over,
    // while the first lasts until 1.8 s; its own line does not come back.
    Frames(66);  // 1.6 s: the second has ended
    EXPECT_EQ(m.activeSounds().size(), 1u);
    EXPECT_EQ(area->alpha(), 1.0f);
    EXPECT_EQ(frame->text->text(), "second");
    Frames(18);  // 1.9 s: both ended
    EXPECT_TRUE(m.activeSounds().empty());
    EXPECT_EQ(area->alpha(), 0.0f);
    // The count holds one show for each running voice. The text area goes dark when it reaches 0,
    // not when the first voice ends.
    EXPECT_EQ(frame->textShowCount(), 0);
    EXPECT_TRUE(StepUntil([&] { return !m.IsPlay(); }, 40));
}

TEST_F(OutGameHomeAdventureManagerTest, ABalloonShowsFromItsDelayForItsIntervalThenGoesBackToItsQueue) {
    Manager& m = Load({9004});
    PlayToEvents(m, 9004);
    Engine::SceneObject* locator = m.currentFrame()->BalloonLocators()[0].get();
    Frames(114);  // 1.9 s
    EXPECT_TRUE(m.activeBalloons().empty());
    Frames(12);  // 2.1 s
    ASSERT_EQ(m.activeBalloons().size(), 1u);
    // The view is kept by pointer because the entry leaves the active list at the end, while the
    // view itself goes back to the queue and can still be checked.
    auto* balloon = m.activeBalloons()[0].View.get();
    EXPECT_EQ(Parent(balloon), locator);
    EXPECT_EQ(m.parkedBalloons(1), 3);
    // 114 + 12 + 168 frames are 294, or 4.9 s. With a delay of 2 s and an interval of 3 s the
    // balloon is due back at 5 s, so this check and the next stand on either side of that moment.
    Frames(168);  // 4.9 s
    EXPECT_EQ(m.activeBalloons().size(), 1u);
    EXPECT_TRUE(balloon->rootAnimation->IsPlaying("BalloonLoop"));
    Frames(12);  // 5.1 s
    EXPECT_TRUE(m.activeBalloons().empty());
    EXPECT_EQ(m.parkedBalloons(1), 4);
    EXPECT_EQ(balloon->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(balloon->rootAnimation->isPlaying());
}

TEST_F(OutGameHomeAdventureManagerTest, StopDuringTheInClipParksTheFrameAtOnceAndNothingStarts) {
    Manager& m = Load({9009});
    ASSERT_TRUE(m.Play(9009, true));
    Frames(5);
    auto* frame = m.currentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->backgroundImage->sprite(), frame->backgroundNightSprite);
    m.Stop();
    EXPECT_FALSE(m.IsPlay());
    EXPECT_FALSE(m.currentFrame());
    EXPECT_NE(Parent(frame), showRoot);
    // 90 frames outlast the in clip, so events still waiting for its end would have started by
    // now.
    Frames(90);
    EXPECT_TRUE(m.activeSounds().empty());
    EXPECT_TRUE(m.activeBalloons().empty());
    EXPECT_FALSE(frame->RootAnimation()->IsPlaying("Out")) << "a stopped scene vanishes without its out clip";
    EXPECT_EQ(frame->FaceCanvasGroup()->alpha(), 0.0f);
    m.Stop();  // harmless when idle
}

TEST_F(OutGameHomeAdventureManagerTest, StopWhileAVoicePlaysSilencesItRestsTheMouthsAndReturnsBalloonAndBuddy) {
    Manager& m = Load({9009});
    PlayToEvents(m, 9009);
    Frames(20);
    // A copy, because Stop empties the manager's own list and the sounds' state is checked after
    // it.
    auto sounds = m.activeSounds();
    ASSERT_EQ(sounds.size(), 2u) << "the voice and the buddy's voice";
    ASSERT_EQ(m.activeBalloons().size(), 1u);
    auto* buddy = m.currentBuddy();
    ASSERT_TRUE(buddy && buddy->RenderTexture());
    auto texture = buddy->RenderTexture();
    auto* frame = m.currentFrame();
    EXPECT_EQ(frame->BuddyRawImage()->texture, texture);
    EXPECT_TRUE(buddy->mouthAnimation->IsPlaying("Mouth_Talk"));
    const auto face = Face(m, 0);

    m.Stop();
    Frames(1);
    for (const auto& so : sounds) EXPECT_TRUE(so->IsRemoved());
    EXPECT_TRUE(m.activeSounds().empty());
    EXPECT_EQ(m.parkedBalloons(1), 4);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_FALSE(buddy->RenderTexture());
    EXPECT_FALSE(frame->BuddyRawImage()->texture);
    EXPECT_FALSE(buddy->spriteRoot->activeSelf());
    Frames(10);  // the talk tasks see the cancel at their next check
    EXPECT_EQ(face.mouthImage->sprite(), face.mouthDefaultSprite);
    EXPECT_EQ(face.rightEyeImage->sprite(), face.rightEyeDefaultSprite);
}

TEST_F(OutGameHomeAdventureManagerTest, ATalkingMouthNeverShowsTheSameShapeTwiceInARow) {
    Manager& m = Load({9009});
    PlayToEvents(m, 9009);
    const auto face = Face(m, 0);
    Engine::Image* mouth = face.mouthImage.get();
    // Counting writes as well as comparing sprites catches a shape that is set again: the sprite
    // would look unchanged, but the counter would move.
    int writes = mouth->spriteWrites, changes = 0;
    auto last = mouth->sprite();
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        if (mouth->spriteWrites == writes) continue;
        EXPECT_EQ(mouth->spriteWrites, writes + 1);
        EXPECT_NE(mouth->sprite(), last) << "frame " << i;
        EXPECT_NE(mouth->sprite(), face.mouthDefaultSprite);
        last = mouth->sprite();
        writes = mouth->spriteWrites;
        ++changes;
    }
    // The longest hold, 0.13 s, is just under 8 frames, so 100 frames hold at least 12 changes.
    EXPECT_GE(changes, 12) << "a shape every 0.10 to 0.13 s";
}

TEST_F(OutGameHomeAdventureManagerTest, DestoryWhilePlayingStopsTheVoicesAndDestroysTheCaches) {
    Manager& m = Load({9009});
    PlayToEvents(m, 9009);
    Frames(10);
    auto sounds = m.activeSounds();
    ASSERT_FALSE(sounds.empty());
    // This reference turns false once the object is destroyed, which shows the end of the cache
    // without going through the manager.
    Engine::Ref<Engine::SceneObject> cache(m.cacheRoot());
    Manager::Destory();
    EXPECT_FALSE(Manager::Instance());
    Frames(2);
    EXPECT_FALSE(cache) << "the parked frames and balloons go with their root";
    for (const auto& so : sounds) EXPECT_TRUE(so->IsRemoved());
    Frames(300);  // the scene's tasks end on their cancelled token without touching the manager
    // A second call with no instance left has to do nothing.
    Manager::Destory();
}

TEST_F(OutGameHomeAdventureManagerTest, DestoryDuringTheLoadLeavesTheLoadsToEndOnTheirOwn) {
    Manager::Init(showRoot, locator3d);
    // Starts the load by hand instead of through Load, because the manager has to be destroyed
    // while the task is still running.
    auto load = Manager::Instance()->LoadResource({70, 71});
    Frames(3);  // the settings are in; the frame, buddy and balloon are on their way
    Manager::Destory();
    EXPECT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    EXPECT_FALSE(load.IsFaulted());
    Frames(30);
    // A load that finishes late must not bring the manager back.
    EXPECT_FALSE(Manager::Instance());
}

TEST_F(OutGameHomeAdventureManagerTest, APlayOfAnIdNotLoadedPlaysNothing) {
    Manager& m = Load({70});
    Engine::LogCapture log;
    EXPECT_FALSE(m.Play(71, false));
    EXPECT_FALSE(m.IsPlay());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "71 is not loaded"));
}

TEST_F(OutGameHomeAdventureManagerTest, TheFacesBlinkWhileTheSceneRunsAndRestWhenItEnds) {
    Manager& m = Load({9004});
    PlayToEvents(m, 9004);
    const auto face = Face(m, 1);
    bool blinked = false;
    for (int i = 0; i < 240 && !blinked; ++i) {
        Frames(1);
        // The third eye sprite marks the blink. The loop ends in the frame where the right eye
        // shows it, so the left eye can be compared in that same frame.
        blinked = face.rightEyeImage->sprite() == face.rightEyeSprites[2];
    }
    EXPECT_TRUE(blinked) << "a blink comes within 1 to 3 s";
    EXPECT_EQ(face.leftEyeImage->sprite(), face.leftEyeSprites[2]) << "both eyes together";
    FramesUntilIdle(m);
    EXPECT_EQ(face.rightEyeImage->sprite(), face.rightEyeDefaultSprite);
}

}  // namespace
