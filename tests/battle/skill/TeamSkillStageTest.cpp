// The team-skill stage and the cut-ins as the battle's templates make them: the stage's rise in
// front of a camera with its inside wall following, the ball-up move with its eye-catch and the
// camera's turn, the tints per attribute, and the cut-in's voice sets drawn on its own generator.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleWorld.h"
#include "battle/flow/GameManager.h"
#include "battle/skill/TeamSkillController.h"
#include "battle/skill/TeamSkillCutinController.h"
#include "battle/skill/TeamSkillEffectIds.h"
#include "engine/math/Random.h"

namespace team_skill_stage_test {

using Ovani::AttributeID;
using Ovani::Battle::TeamSkillController;
using Ovani::Battle::TeamSkillCutinController;
using Presentation = Ovani::GameManager::Presentation;
namespace FX = Ovani::Battle::TeamSkillEffects;

// Steps of a thirtieth of a second. Events are noticed only after a whole step, so the timing
// checks below allow a step or two of slack.
constexpr float kDt = 1.0f / 30.0f;

// The enum value is the index into the director's list. The pointer is borrowed: the director's
// slot keeps ownership, and an empty slot gives null.
Engine::SceneObject* Object(battle_test::BattleSetup& s, Presentation p) {
    return s.director->presentationObjects[static_cast<size_t>(p)].get();
}

TEST(TeamSkillStage, RisesInFrontOfTheCameraAndRevealsItsWalls) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        auto* stage = Object(battle, Presentation::TeamSkill)->GetComponent<TeamSkillController>();
        ASSERT_NE(stage, nullptr);
        Engine::Camera* camera = battle.standIns->cameras->gameCamera.get();
        ASSERT_NE(camera, nullptr);
        stage->StartEvent(camera);
        const Engine::Transform* view = camera->transform();
        // Five units along the camera's view. The point is kept because the finished rise is
        // measured from it as well.
        const Engine::Vector3 start = view->position() + view->forward() * 5.0f;
        EXPECT_LT(Engine::Vector3::Distance(stage->transform()->position(), start), 1e-4f);
        const auto& inside = stage->backgroundController->insideMaterial();
        const auto& outside = stage->backgroundController->outsideMaterial();
        ASSERT_TRUE(inside && outside);
        // -1 means "not seen yet", so each time is recorded once. The 90 frames (3 s) bound the
        // loop: a stage that never finishes leaves -1 and fails the check instead of hanging.
        float insideFrom = -1.0f, finishedAt = -1.0f;
        for (int f = 1; f <= 90 && finishedAt < 0; ++f) {
            stage->Step(kDt);
            if (insideFrom < 0 && inside->GetFloat("_frameIn") > 0.0f) insideFrom = static_cast<float>(f) * kDt;
            if (stage->IsFinishEvent()) finishedAt = static_cast<float>(f) * kDt;
        }
        // The inside wall starts at 0.4 of the 2 s rise and ends 1.2 s later.
        EXPECT_NEAR(insideFrom, 0.8f, kDt + 1e-3f);
        // 0.8 s + 1.2 s = 2.0 s, which is frame 60: the inside wall is the last to end, together
        // with the rise.
        EXPECT_NEAR(finishedAt, 2.0f, 2 * kDt + 1e-3f);
        EXPECT_FLOAT_EQ(outside->GetFloat("_frameIn"), 1.0f);
        EXPECT_FLOAT_EQ(inside->GetFloat("_FrameInLine"), 7.0f);
        // The rise is 10 units along the camera's own up, not the world's, so a tilted camera
        // shifts the end point sideways too.
        EXPECT_LT(Engine::Vector3::Distance(stage->transform()->position(), start + view->up() * 10.0f), 1e-3f);
        // The stage takes its place from the camera but not its turn; it stays aligned with the
        // world.
        EXPECT_LT(Engine::Quaternion::Angle(stage->transform()->rotation(), Engine::Quaternion::identity()), 1e-2f);
    });
}

TEST(TeamSkillStage, TheFirstBallFliesUpAndTheCameraSettlesOnItsPitch) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        auto* stage = Object(battle, Presentation::TeamSkill)->GetComponent<TeamSkillController>();
        ASSERT_NE(stage, nullptr);
        const auto& effects = *battle.standIns->effects;
        stage->StartEvent(battle.standIns->cameras->gameCamera.get());
        stage->PlayBall(0, true);
        // Asked before any step, so that the finish recorded in the loop is a real change and not
        // a state left from the start.
        EXPECT_FALSE(stage->IsFinishBallUpEvent());
        // These pointers are read again after later calls and show the effect's current state: the
        // same ball reads as not stopped here and as stopped after StopBall.
        const auto* eyeCatch = effects.Of(FX::EyeCatch).at(0);
        const auto* ball = effects.Of(FX::Ball(0)).at(0);
        EXPECT_TRUE(ball->active);
        EXPECT_FALSE(ball->stopped);
        float flashAt = -1.0f, upAt = -1.0f;
        auto& camera = *stage->cameraController;
        for (int f = 1; f <= 60; ++f) {
            stage->Step(kDt);
            // The camera controller is advanced by its own Step, with the same time as the stage
            // in each frame. The 60 frames (2 s) run well past the 0.7 s move.
            camera.Step(kDt);
            if (flashAt < 0 && eyeCatch->active) flashAt = static_cast<float>(f) * kDt;
            if (upAt < 0 && stage->IsFinishBallUpEvent()) upAt = static_cast<float>(f) * kDt;
        }
        // 0.32 s falls between frame 9 (0.300) and frame 10 (0.333), so it can't be met exactly.
        EXPECT_NEAR(flashAt, 0.32f, kDt);
        EXPECT_NEAR(upAt, 0.7f, kDt);
        // The turn to -20 degrees ends exactly there.
        EXPECT_EQ(camera.angle, -20.0f);
        const Engine::Vector3 at = camera.objectCamera->transform()->localPosition();
        // An arm of 5 pitched by 20 degrees gives a height of 5 · sin 20° ≈ 1.71. Only the size is
        // compared, not the sign.
        EXPECT_NEAR(std::fabs(at.y), 5.0f * std::sin(20.0f * 3.14159265f / 180.0f), 1e-3f);
        // A member's stop: its ball fades, its power-up plays, the next ball lights.
        stage->StopBall(0);
        stage->PlayPowerup(0);
        stage->PlayBall(1, false);
        EXPECT_TRUE(ball->stopped);
        EXPECT_TRUE(effects.Of(FX::Powerup(0)).at(0)->active);
        EXPECT_TRUE(effects.Of(FX::Ball(1)).at(0)->active);
        // Hiding differs from stopping: it clears the active flag, and for all five balls,
        // including ball 1 that was lit just above.
        stage->HideBalls();
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(effects.Of(FX::Ball(i)).at(0)->active);
    });
}

TEST(TeamSkillStage, TintsFollowTheColourAttributesOnly) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        auto* stage = Object(battle, Presentation::TeamSkill)->GetComponent<TeamSkillController>();
        ASSERT_NE(stage, nullptr);
        const auto& balls = *stage->teamSkillBallController;
        const auto& colours = *balls.ballColorController;
        ASSERT_EQ(balls.ballParticleColors().size(), 5u);
        ASSERT_EQ(balls.poweupParticleColors().size(), 4u);
        // The first particle system speaks for its whole group. An empty group gives a default
        // colour instead of reading past the end.
        const auto groupColour = [&](size_t ball, size_t group) {
            const auto systems = balls.ballParticleColors()[ball].Group(group);
            return systems.empty() ? Engine::Color() : systems.front()->main.startColor;
        };
        stage->SetColor(AttributeID::Green);
        // Groups count from 0 and the colours from 1, so group 0 takes Color1 and group 4 takes
        // Color5.
        EXPECT_EQ(groupColour(4, 0), colours.MaterialColorGreen.Color1);
        EXPECT_EQ(groupColour(0, 4), colours.MaterialColorGreen.Color5);
        // front() on an empty list is undefined, so the group must be known to have a system
        // first.
        ASSERT_FALSE(balls.poweupParticleColors()[3].Group(2).empty());
        EXPECT_EQ(balls.poweupParticleColors()[3].Group(2).front()->main.startColor, colours.MaterialColorGreen.Color3);
        // Depends on the green set above: neither value may replace the tint already shown.
        for (AttributeID keeps : {AttributeID::None, AttributeID::Invalid}) {
            stage->SetColor(keeps);
            EXPECT_EQ(groupColour(2, 1), colours.MaterialColorGreen.Color2);
        }
        // The same ball and group change again here, so the green that stayed was kept on purpose
        // and the tint was not stuck.
        stage->SetColor(AttributeID::Purple);
        EXPECT_EQ(groupColour(2, 1), colours.MaterialColorPurple.Color2);
    });
}

TEST(TeamSkillCutin, VoiceSetsAreDrawnOnTheCutinsOwnGenerator) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        Engine::SceneObject* all = Object(battle, Presentation::TeamSkillCutin);
        ASSERT_NE(all, nullptr);
        const auto cutins = all->GetComponentsInChildren<TeamSkillCutinController>(true);
        ASSERT_EQ(cutins.size(), 4u);
        TeamSkillCutinController& c = *cutins[1];
        // Taken before the first draw; a single number drawn from the shared generator would make
        // the later comparison fail.
        const Engine::Random::State shared = Engine::Random::Current().state();
        int ones = 0, twos = 0;
        // Enough draws to see both sets: if they are equally likely, 40 alike come up about twice
        // in 2^40 runs.
        for (int i = 0; i < 40; ++i) {
            // The call both picks the set and writes PlayVoiceIndex, so the index must be read
            // after it.
            const auto* set = c.GetVoiceParam(0);
            if (c.PlayVoiceIndex == 1) {
                ++ones;
                // Compares addresses: the result points at the controller's own member, not at a
                // copy.
                EXPECT_EQ(set, &c.voiceParams1);
            } else {
                ++twos;
                EXPECT_EQ(c.PlayVoiceIndex, 2);
                EXPECT_EQ(set, &c.voiceParams2);
            }
        }
        EXPECT_GT(ones, 0);
        EXPECT_GT(twos, 0);
        // The room's shared sequence is untouched.
        EXPECT_EQ(Engine::Random::Current().state(), shared);
        // An argument with no voice set gives null, so a caller has to check before using the
        // result.
        EXPECT_EQ(c.GetVoiceParam(3), nullptr);
        // The cut-in plays its animation once.
        c.SetActive(true);
        c.StartAnimations();
        EXPECT_TRUE(c.IsPlayingCurrentAnimation());
    });
}

}  // namespace
