// The raised hand toward a slowed ball, on a battle of the director's: the ball manager's pick
// of the ball to hold, the slow motion's blur and enemy pace, and the hand on the ball's side,
// whole-body while standing and on the upper body while running.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerStage.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::ObjectState;
using Ovani::Battle::HashOf;
using Ovani::Battle::PlayerAnimID;

void Slow(BallBaseController* ball, bool on) {
    ball->decelerationBallSlowSpeedRate = on ? 0.8f : 1.0f;
    ball->SettingBallFlags(Ovani::Flag(Ovani::BallFlags::TriggerBallSlow), on);
}

TEST(PlayerHandUpTest, TheBallToHoldIsTheNearestComingTowardThePlayerWithinReach) {
    BattleWorld battle;
    battle.Start();
    battle.ForcePlay();
    // Yaw 180 comes toward the players (forward -z); yaw 0 goes away.
    BallBaseController* level = battle.EnterBall({1, 0, 0}, 180.0f, 30000, 0.0f);
    BallBaseController* away = battle.EnterBall({0, 0, 2}, 0.0f, 30000, 0.0f);
    BallBaseController* far = battle.EnterBall({0, 0, 8.5f}, 180.0f, 30000, 0.0f);
    ASSERT_TRUE(level && away && far);
    battle.Do([&] {
        const Vector3 player;
        EXPECT_EQ(battle.balls->GetPlayerHoldNearBall(player), nullptr);
        far->transform()->set_position(Vector3(0, 0, 8));  // exactly at the reach
        EXPECT_EQ(battle.balls->GetPlayerHoldNearBall(player), far);
    });
    BallBaseController* nearer = battle.EnterBall({3, 0, 4}, 180.0f, 30000, 0.0f);
    BallBaseController* twin = battle.EnterBall({-3, 0, 4}, 180.0f, 30000, 0.0f);
    battle.Do([&] {
        // Of two equally near balls the later one.
        EXPECT_EQ(battle.balls->GetPlayerHoldNearBall(Vector3()), twin);
        twin->transform()->set_position(Vector3(-3, 0, 4.5f));
        EXPECT_EQ(battle.balls->GetPlayerHoldNearBall(Vector3()), nearer);
    });
}

// In play, the turn player standing at the origin (its stand's blend over) and a ball ahead of it
// to the right, coming toward it.
struct HandUpStage {
    HandUpStage() {
        battle.Start();
        battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
        battle.ForcePlay();
        player = battle.Do([] { return OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide()); });
        ball = battle.EnterBall({1, 0, 3}, 180.0f, 30000, 0.0f);
        battle.Frames(12);
    }
    BattleWorld battle;
    Ovani::PlayerBaseController* player = nullptr;
    BallBaseController* ball = nullptr;
};

TEST(PlayerHandUpTest, ASlowedBallBlursTheCameraAndRaisesTheHandOnItsSide) {
    HandUpStage stage;
    BattleWorld& battle = stage.battle;
    Ovani::PlayerBaseController* player = stage.player;
    BallBaseController* ball = stage.ball;
    ASSERT_NE(ball, nullptr);
    auto& blur = *battle.standIns->blur;
    auto& pace = *battle.standIns->enemyTimeScale;
    Engine::SimpleAnimator* animator = battle.Do([&] { return player->Animator(); });
    auto settle = [&] { battle.Frames(12); };  // past the 0.3 s blends

    battle.Do([&] {
        Slow(ball, true);
        player->UpdateHandUp();
        EXPECT_TRUE(blur.active);
        EXPECT_EQ(blur.begins, 1);
        EXPECT_FLOAT_EQ(pace.Current(), 0.6f);
        EXPECT_EQ(player->blurBall.get(), ball);
        // Standing, to the right: the whole body.
        EXPECT_EQ(player->playerAnimHashID[0], HashOf(PlayerAnimID::atk_normal_hold_loop_r));
        EXPECT_TRUE(player->isHandUp);
        EXPECT_FALSE(player->isHandUpUpperBody);
    });
    settle();
    battle.Do([&] {
        // The slow motion over, the blur ends; the hand stays up while the ball comes on.
        Slow(ball, false);
        player->UpdateHandUp();
        EXPECT_FALSE(blur.active);
        EXPECT_EQ(blur.ends, 1);
        EXPECT_TRUE(player->isHandUp);
        // Running keeps the raised hand where it is until the ball changes side.
        player->Move(player->position());
        player->UpdateHandUp();
        EXPECT_EQ(player->playerAnimHashID[1], 0);
        ball->transform()->set_position(Vector3(-1, 0, 3));
        player->UpdateHandUp();
        EXPECT_EQ(player->handUpAnim, PlayerAnimID::atk_normal_hold_loop_l);
        EXPECT_EQ(player->playerAnimHashID[1], HashOf(PlayerAnimID::atk_normal_hold_loop_l));
        EXPECT_TRUE(player->isHandUpUpperBody);
        EXPECT_TRUE(animator->IsPlaying(1));
    });
    settle();
    battle.Do([&] { player->Wait(); });
    settle();
    battle.Do([&] {
        // Standing, the hand raised on the run stays until the side changes; then the whole body
        // takes it and the upper body's fades out.
        EXPECT_TRUE(animator->IsPlaying(1));
        ball->transform()->set_position(Vector3(1, 0, 3));
        player->UpdateHandUp();
        EXPECT_EQ(player->playerAnimHashID[0], HashOf(PlayerAnimID::atk_normal_hold_loop_r));
        EXPECT_FALSE(player->isHandUpUpperBody);
        EXPECT_TRUE(animator->IsBlend(1));
    });
    settle();
    battle.Do([&] {
        EXPECT_FALSE(animator->IsPlaying(1));
        ball->transform()->set_position(Vector3(1, 0, 30));
        // The ball gone: the hand comes down, the stand returns and the enemies' pace is back.
        player->UpdateHandUp();
        EXPECT_EQ(player->blurBall.get(), nullptr);
        EXPECT_FALSE(player->isHandUp);
        EXPECT_EQ(player->handUpAnim, PlayerAnimID::Invalid);
        EXPECT_FLOAT_EQ(pace.Current(), 1.0f);
        EXPECT_EQ(player->playerAnimHashID[0], HashOf(PlayerAnimID::wait_loop));
        EXPECT_TRUE(animator->IsBlend(0));
        // A forced lowering restores the enemies' pace even without a raised hand.
        pace.timeScales.clear();
        player->StopHandUp(true);
        EXPECT_THAT(pace.timeScales, testing::ElementsAre(1.0f));
    });
}

TEST(PlayerHandUpTest, ASwingEndsTheBlurAndDropsTheHandAtOnce) {
    HandUpStage stage;
    BattleWorld& battle = stage.battle;
    Ovani::PlayerBaseController* player = stage.player;
    BallBaseController* ball = stage.ball;
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        Slow(ball, true);
        player->Move(player->position());
        player->UpdateHandUp();
        ASSERT_TRUE(player->isHandUpUpperBody);
        player->Attack(false, ball, 0.0f);
        EXPECT_FALSE(battle.standIns->blur->active);
        EXPECT_FLOAT_EQ(battle.standIns->enemyTimeScale->Current(), 1.0f);
        EXPECT_FALSE(player->Animator()->IsPlaying(1));
        // Out of Wait and Move the hand is lowered the ordinary way.
        player->UpdateHandUp();
        EXPECT_FALSE(player->isHandUp);
    });
}

}  // namespace
}  // namespace battle_test
