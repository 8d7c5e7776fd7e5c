// The scene tone with overlapping requesters of darkness, and the layers the event camera takes
// from the game camera during a performance.
#include <gtest/gtest.h>

#include "battle/flow/GameSceneTone.h"
#include "battle/player/BattleWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::GameEffectLayer;
using Ovani::GameSceneTone;

// Checks tone changes by stepping a GameSceneTone through time and reading the red channel of its
// filter as the brightness. Requesters are bits in one shared flag: a darkening sets its bit, a
// lightening clears it, and the tone moves when the first arrives and the last leaves. The camera
// tests then compare culling masks before, during and after a performance, since starting one
// moves layer bits from the game camera to the event camera and ending it gives them back.
float Level(const GameSceneTone& tone) { return tone.filterColor().r; }

void RunFor(GameSceneTone& tone, float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number loses
    // none: 0.5 s gives 15 updates, 0.2 s gives 6.
    for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) tone.UpdateDarkenOrLighten3DScene(1.0f / 30.0f);
}

TEST(GameSceneTone, TwoRequestersDarkenOnceAndLightenWhenTheLastHasEnded) {
    GameSceneTone tone;
    EXPECT_TRUE(tone.UpdateBGTone(1.0f / 30.0f));  // nothing running: finished at once
    struct Step {
        float start, end;
        uint32_t bit;
        uint32_t bits;  // the requesters afterwards
        bool moves;     // the tone starts a change
        float level;    // after the change has run
    } steps[] = {
        {1.0f, 0.3f, GameEffectLayer::Skill, 2, true, 0.3f},
        {1.0f, 0.3f, GameEffectLayer::EnemySkill, 10, false, 0.3f},
        {0.3f, 1.0f, GameEffectLayer::Skill, 8, false, 0.3f},
        {0.3f, 1.0f, GameEffectLayer::EnemySkill, 0, true, 1.0f},
    };
    // The rows share one tone and depend on their order: Skill sets 2, EnemySkill makes it 2 + 8 =
    // 10, clearing Skill leaves 8 and the scene stays at 0.3 until that bit goes too.
    for (const Step& s : steps) {
        tone.StartDarkenOrLighten3DScene(s.start, s.end, 0.5f, s.bit);
        EXPECT_EQ(tone.bitFlag(), s.bits);
        EXPECT_EQ(tone.IsBusyDarkenOrLighten3DScene(), s.moves) << s.bits;
        RunFor(tone, 0.5f);
        EXPECT_FALSE(tone.IsBusyDarkenOrLighten3DScene());
        EXPECT_FLOAT_EQ(Level(tone), s.level) << s.bits;
    }
}

TEST(GameSceneTone, AnUnforcedChangeWaitsForTheDarknessOfAPerformanceAndAResetClearsAll) {
    GameSceneTone tone;
    tone.StartDarkenOrLighten3DScene(1.0f, 0.4f, 0.2f, GameEffectLayer::EnemySkill);
    RunFor(tone, 0.2f);
    // The EnemySkill bit from the darkening above is still set, so this unforced call is dropped,
    // not queued: the level is still 0.4 after its whole duration.
    tone.InitBGTone(0.4f, 1.0f, 0.2f, false);  // a special shot's own tone
    EXPECT_FALSE(tone.IsBusyDarkenOrLighten3DScene());
    RunFor(tone, 0.2f);
    EXPECT_FLOAT_EQ(Level(tone), 0.4f);
    tone.InitBGTone(0.4f, 0.7f, 0.2f, true);
    // Half of the 0.2 s has passed, so the forced change stands halfway: 0.4 + 0.3 * 0.5 = 0.55.
    tone.UpdateBGTone(0.1f);
    EXPECT_NEAR(Level(tone), 0.55f, 1e-6);
    tone.ResetDarkenOrLighten3DScene();
    EXPECT_EQ(tone.bitFlag(), 0u);
    EXPECT_FLOAT_EQ(Level(tone), 1.0f);
    EXPECT_TRUE(tone.UpdateBGTone(0.1f));
}

class GameEventCameraTest : public OvaniTest::BattleWorldTest {
protected:
    GameEventCameraTest() {
        auto& layers = world_.Get<Engine::Layers>();
        // The tests build their expected masks from these same numbers, so a layer moved here must
        // move there too.
        layers.SetLayerName(8, "Enemy");
        layers.SetLayerName(9, "Player");
        layers.SetLayerName(10, "Bullet");
        layers.SetLayerName(11, "Ball");
        game_ = Make("GameCamera")->AddComponent<Engine::Camera>();
        game_->fieldOfView = 35.0f;
        game_->sceneObject()->transform()->set_position({1.0f, 9.0f, -4.0f});
        auto* holder = Make("EventCamera");
        event_ = holder->AddComponent<Engine::Camera>();
        // Starts empty, so the bits found later can only come from the start of the performance.
        event_->cullingMask = 0;
        holder->SetActive(false);
    }
    Engine::Camera* game_ = nullptr;
    Engine::Camera* event_ = nullptr;
};

TEST_F(GameEventCameraTest, APerformanceMovesItsLayersToTheEventCameraAndBack) {
    Ovani::GameEventCamera cameras(event_, game_);
    const int performance = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (1 << Engine::LayerMask::NameToLayer("TransparentFX"));
    ASSERT_TRUE(cameras.StartLayerSelectiveEventCamera());
    EXPECT_TRUE(cameras.IsBusyLayerSelectiveEventCamera());
    // The game camera had every bit set, so losing the performance layers leaves exactly their
    // complement.
    EXPECT_EQ(game_->cullingMask, ~performance);
    EXPECT_EQ(event_->cullingMask, performance);
    EXPECT_FLOAT_EQ(event_->fieldOfView, 35.0f);
    EXPECT_FLOAT_EQ(event_->sceneObject()->transform()->position().y, 9.0f);
    EXPECT_FALSE(cameras.StartLayerSelectiveEventCamera());  // already running
    cameras.EndLayerSelectiveEventCamera();
    EXPECT_FALSE(cameras.IsBusyLayerSelectiveEventCamera());
    EXPECT_EQ(game_->cullingMask, -1);

    // The return shot lifts fewer layers.
    event_->cullingMask = 0;
    ASSERT_TRUE(cameras.StartLayerSelectiveEventCamera(Ovani::GameEventCamera::kShotLayers));
    // Enemy (8) and Bullet (10) are not lifted here, so the game camera goes on drawing the
    // enemies.
    EXPECT_EQ(event_->cullingMask, (1 << 9) | (1 << 11) | (1 << Engine::LayerMask::NameToLayer("TransparentFX")));
    EXPECT_TRUE(game_->cullingMask & (1 << 8));
}

TEST(GameEventCamera, WithoutAnEventCameraNothingHappens) {
    Ovani::GameEventCamera cameras(nullptr, nullptr);
    EXPECT_FALSE(cameras.StartLayerSelectiveEventCamera());
    EXPECT_FALSE(cameras.IsBusyLayerSelectiveEventCamera());
    // These two calls have no result to check; the test holds that they return normally with null
    // cameras.
    cameras.EndLayerSelectiveEventCamera();
    cameras.SetEventCameraCullingMask(4);
}

}  // namespace
