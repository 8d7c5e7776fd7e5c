// The scene tone and the event camera as the director runs them each frame: requesters of the
// field darken through the world's port, the director pushes the colour to the scene, and the
// event camera follows the game camera through the turn's play and goes off with the turn.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleWorld.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"

namespace battle_test {
namespace {

using Ovani::GameEffectLayer;

TEST(DirectorSceneTone, TwoRequestersDarkenTheSceneOnceAndItComesBackWithTheLast) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    auto* tone = battle.standIns->world.Find<Ovani::BattlePorts::ISceneTone>();
    ASSERT_NE(tone, nullptr);
    const auto& pushed = battle.standIns->cameras->filterColors;
    auto level = [&] { return pushed.back().r; };
    ASSERT_FALSE(pushed.empty());
    EXPECT_FLOAT_EQ(level(), 1.0f);

    // An enemy skill darkens over half a second, a frame at a time.
    battle.Do([&] { tone->StartDarkenOrLighten3DScene(1.0f, 0.4f, 0.5f, GameEffectLayer::Skill); });
    const size_t before = pushed.size();
    battle.Frames(20);
    EXPECT_FLOAT_EQ(level(), 0.4f);
    EXPECT_GE(pushed.size() - before, 14u);
    const size_t dark = pushed.size();
    struct Step {
        const char* name;
        float start, end;
        uint32_t bit;
        bool forced;    // a tone change of its own (InitBGTone), else a requester's
        float level;    // after 20 frames
    };
    const Step steps[] = {
        {"a second requester darkens: no change", 1.0f, 0.4f, GameEffectLayer::EnemySkill, false, 0.4f},
        {"a performance's own tone waits for the dark", 0.4f, 1.0f, 0, true, 0.4f},
        {"the first lightens: still dark", 0.4f, 1.0f, GameEffectLayer::Skill, false, 0.4f},
        {"the last lightens: back", 0.4f, 1.0f, GameEffectLayer::EnemySkill, false, 1.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        battle.Do([&] {
            if (s.forced) {
                tone->InitBGTone(s.start, s.end, 0.2f, false);
            } else {
                tone->StartDarkenOrLighten3DScene(s.start, s.end, 0.5f, s.bit);
            }
        });
        battle.Frames(20);
        EXPECT_FLOAT_EQ(level(), s.level);
        if (s.level < 1.0f) {
            EXPECT_EQ(pushed.size(), dark);
        }
    }
    EXPECT_EQ(battle.director->scenePresentation.tone.bitFlag(), 0u);

    // A reset half-way through a darkening brings the normal scene back in the next frame.
    battle.Do([&] { tone->StartDarkenOrLighten3DScene(1.0f, 0.2f, 1.0f, GameEffectLayer::BallSkill); });
    battle.Frames(10);
    EXPECT_LT(level(), 1.0f);
    battle.Do([&] { tone->ResetDarkenOrLighten3DScene(); });
    battle.Frames(1);
    EXPECT_FLOAT_EQ(level(), 1.0f);

    // A picked-up skill panel dims the scene through the same tone for its pause, and brings it
    // back.
    const size_t pickup = pushed.size();
    battle.Do([&] { battle.director->BeginGetSkillItem(nullptr); });
    battle.Frames(30);
    float darkest = 1.0f;
    for (size_t i = pickup; i < pushed.size(); ++i) darkest = std::min(darkest, pushed[i].r);
    EXPECT_GE(darkest, battle.director->getItemFadeAlpha);
    EXPECT_LT(darkest, 0.6f);
    EXPECT_FLOAT_EQ(level(), 1.0f);
}

TEST(DirectorSceneTone, TheEventCameraTakesThePerformanceLayersAndFollowsTheGameCameraInPlay) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    Ovani::GameManager& d = *battle.director;
    Engine::Camera* game = battle.standIns->cameras->gameCamera.get();
    Engine::Camera* event = battle.Do([&] {
        Engine::Camera* made = Engine::SceneObject::Create("EventCamera")->AddComponent<Engine::Camera>();
        made->cullingMask = 0;
        d.scenePresentation.SetUpEventCamera(made, game);
        return made;
    });
    auto* tone = battle.standIns->world.Find<Ovani::BattlePorts::ISceneTone>();
    const int ball = 1 << battle.Do([] { return Engine::LayerMask::NameToLayer("Ball"); });
    const int before = game->cullingMask;
    EXPECT_FALSE(tone->IsBusyLayerSelectiveEventCamera());
    ASSERT_TRUE(battle.Do([&] { return tone->StartLayerSelectiveEventCamera(); }));
    EXPECT_FALSE(battle.Do([&] { return tone->StartLayerSelectiveEventCamera(); }));  // already running
    EXPECT_EQ(game->cullingMask & ball, 0);
    EXPECT_NE(event->cullingMask & ball, 0);

    battle.ForcePlay();
    battle.Do([&] { game->sceneObject()->transform()->set_position({2.0f, 11.0f, -9.0f}); });
    battle.Frames(1);
    EXPECT_FLOAT_EQ(event->sceneObject()->transform()->position().y, 11.0f);

    battle.Do([&] { tone->EndLayerSelectiveEventCamera(); });
    EXPECT_FALSE(tone->IsBusyLayerSelectiveEventCamera());
    EXPECT_EQ(game->cullingMask, before);

    // A camera left running by a performance goes off in the next player change, which flies
    // the wave-start camera in for the next turn without holding it.
    ASSERT_TRUE(battle.Do([&] { return tone->StartLayerSelectiveEventCamera(); }));
    const size_t callsBefore = battle.standIns->cameras->calls.size();
    battle.Do([&] { d.CheckPlayerChange(false); });
    ASSERT_TRUE(StepUntil(battle.standIns->world, [&] { return d.CurrentState() == Ovani::GameStateID::PlayerChange; }));
    ASSERT_TRUE(StepUntil(battle.standIns->world, [&] { return d.CurrentState() != Ovani::GameStateID::PlayerChange; }));
    EXPECT_FALSE(tone->IsBusyLayerSelectiveEventCamera());
    // (the appearance that follows switches back to the game camera)
    const auto& calls = battle.standIns->cameras->calls;
    ASSERT_GT(calls.size(), callsBefore);
    EXPECT_EQ(calls[callsBefore], "StartWaveStartCamera(false)");
}

}  // namespace
}  // namespace battle_test
