// The talk scenes' buddy: body motions and winks replace the running one, blinks wait for a
// wink, and the render texture exists once and only while it is wanted.
#include <gtest/gtest.h>

#include "HomeTalkFixture.h"
#include "engine/scene/Templates.h"

namespace {

using Ovani::OutGame::OutGameHomeAdventureBuddyAIController;

class OutGameHomeAdventureBuddyTest : public home_test::HomeTalkTest {
protected:
    OutGameHomeAdventureBuddyTest() {
        Engine::SceneObject* made = Engine::Instantiate("homeadventure/buddyais/cha0001001/cha0001001");
        buddy = made ? made->GetComponent<OutGameHomeAdventureBuddyAIController>() : nullptr;
        if (buddy) {
            buddy->Initialize();
            buddy->CreateRenderTexture();
            buddy->Show();
        }
    }
    // Frames until the predicate holds (or the limit).
    template <class F>
    int FramesUntil(F done, int limit = 300) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    OutGameHomeAdventureBuddyAIController* buddy = nullptr;
};

TEST_F(OutGameHomeAdventureBuddyTest, ABlinkDuringAWinkDoesNothingAndTheNextAfterItPlays) {
    ASSERT_TRUE(buddy);
    EXPECT_TRUE(buddy->spriteRoot->activeSelf());
    EXPECT_TRUE(buddy->renderCamera->enabled());
    buddy->EyeWink();
    Frames(6);
    buddy->EyeBlink();
    EXPECT_FALSE(buddy->eyeAnimation->IsPlaying("Eye_Blink"));
    // The wink clip (0.4 s), 0.5 s held, then back to normal.
    const int frames = FramesUntil([&] { return !buddy->IsWinking(); });
    EXPECT_NEAR(frames, 24 + 30 - 6, 8);
    EXPECT_TRUE(buddy->eyeAnimation->IsPlaying("Eye_Normal"));
    buddy->EyeBlink();
    EXPECT_TRUE(buddy->eyeAnimation->IsPlaying("Eye_Blink"));
}

TEST_F(OutGameHomeAdventureBuddyTest, ASecondWinkReplacesTheFirstWhichNeverRestoresTheEyes) {
    ASSERT_TRUE(buddy);
    buddy->EyeWink();
    Frames(30);  // the first's wink clip has ended; it holds the eyes until 0.9 s
    buddy->EyeWink();
    Frames(30);
    EXPECT_TRUE(buddy->IsWinking()) << "the first never restores the eyes";
    EXPECT_FALSE(buddy->eyeAnimation->IsPlaying("Eye_Normal"));
    const int frames = FramesUntil([&] { return !buddy->IsWinking(); });
    EXPECT_NEAR(30 + frames, 24 + 30, 8) << "0.5 s after the second's wink clip ended";
    EXPECT_TRUE(buddy->eyeAnimation->IsPlaying("Eye_Normal"));
}

TEST_F(OutGameHomeAdventureBuddyTest, GutsDuringANodCancelsTheNodsReturnAndReturnsToIdleItself) {
    ASSERT_TRUE(buddy);
    Engine::Animation* body = buddy->bodyAnimation.get();
    buddy->Nod();
    Frames(10);
    EXPECT_TRUE(body->IsPlaying("Body_Nod"));
    buddy->Guts();
    EXPECT_TRUE(body->IsPlaying("Body_Guts"));
    Frames(24);  // the nod and the idle pose have faded out
    bool idleMeanwhile = false;
    for (int i = 0; i < 30; ++i) {  // the nod would have gone back to idle in this span
        Frames(1);
        idleMeanwhile = idleMeanwhile || body->IsPlaying("Body_Wait");
    }
    EXPECT_FALSE(idleMeanwhile);
    EXPECT_FALSE(body->IsPlaying("Body_Nod"));
    EXPECT_TRUE(StepUntil([&] { return body->IsPlaying("Body_Wait"); }, 60)) << "back to idle after the guts clip";
}

TEST_F(OutGameHomeAdventureBuddyTest, TheRenderTextureIsMadeOnceAndReleasedWithTheBuddy) {
    ASSERT_TRUE(buddy);
    auto first = buddy->RenderTexture();
    ASSERT_TRUE(first);
    buddy->CreateRenderTexture();
    auto second = buddy->RenderTexture();
    EXPECT_FALSE(first->IsCreated());
    ASSERT_TRUE(second && second->IsCreated());
    EXPECT_EQ(second->width(), second->height());
    EXPECT_EQ(second->depth(), 0);
    EXPECT_EQ(buddy->renderCamera->targetTexture, second);
    buddy->Initialize();
    EXPECT_FALSE(buddy->renderCamera->enabled());
    EXPECT_FALSE(buddy->spriteRoot->activeSelf());
    Engine::Destroy(buddy->sceneObject());
    Frames(1);
    EXPECT_FALSE(second->IsCreated());
}

}  // namespace
