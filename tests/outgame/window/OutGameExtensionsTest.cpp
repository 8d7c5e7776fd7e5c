// The step sequence that lasts while an animator's first layer plays.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "outgame/window/OutGameExtensions.h"

namespace {

using Ovani::OutGame::OutGameExtensions;

// An animator with a 0.5 s clip, stepped at 0.1 s a frame.
class OutGameExtensionsTest : public ::testing::Test {
protected:
    OutGameExtensionsTest() : scope_(world_) {
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.1));
        Engine::SceneObject* obj = Engine::SceneObject::Create(world_.Get<Engine::SceneManager>().GetActiveScene(), "Part");
        obj->AddComponent<Engine::Animator>();
        obj->SetActive(false);
        anim = obj->AddComponent<Engine::SimpleAnimator>();
        anim->clipList = {std::make_shared<Engine::AnimationClip>("in", 0.5f, false)};
        obj->SetActive(true);
    }
    // Advances the sequence once per frame; the number of steps that yielded.
    int Run(Engine::Enumerator sequence) {
        int yields = 0;
        while (sequence.MoveNext()) {
            ++yields;
            world_.Get<Engine::PlayerLoop>().Run(1);
            if (yields > 100) break;
        }
        return yields;
    }

    Engine::World world_;
    Engine::World::Scope scope_;
    Engine::SimpleAnimator* anim = nullptr;
};

TEST_F(OutGameExtensionsTest, YieldsOnceThenWhileTheFirstLayerPlays) {
    // Not playing: the one frame only.
    EXPECT_EQ(Run(OutGameExtensions::WlidePlaying(Engine::Ref<Engine::SimpleAnimator>(anim))), 1);
    anim->Play(0, "in");
    ASSERT_TRUE(anim->IsPlaying(0));
    const int yields = Run(OutGameExtensions::WlidePlaying(Engine::Ref<Engine::SimpleAnimator>(anim)));
    EXPECT_FALSE(anim->IsPlaying(0));
    // The clip lasts 5 frames: the first yield, then one per frame it was still found playing.
    EXPECT_GE(yields, 5);
    EXPECT_LE(yields, 7);
}

TEST_F(OutGameExtensionsTest, ADestroyedAnimatorEndsTheSequence) {
    anim->Play(0, "in");
    Engine::Enumerator sequence = OutGameExtensions::WlidePlaying(Engine::Ref<Engine::SimpleAnimator>(anim));
    ASSERT_TRUE(sequence.MoveNext());
    Engine::Destroy(anim->sceneObject());
    world_.Get<Engine::PlayerLoop>().Run(1);
    EXPECT_FALSE(sequence.MoveNext());
}

}  // namespace
