// The scripted driver's own turn on a loaded battle: it pulls only once the floor hint has
// unlocked the aim and serves once, along the script's angle; the served ball, brought back by
// the slope, is swung at once when it is in the turn player's Just zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/player/PlayerStage.h"

namespace {

using Ovani::GameStateID;

TEST(BattleDriver, ServesOnceTheAimUnlocksAndSwingsJustAtTheReturningBall) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Ovani::PlayerBaseController* player = nullptr;
    battle.Do([&] {
        player = OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide());
        battle.standIns->players->player = player;
        // The field's slope toward the players brings the served ball back to the racket.
        battle.balls->addForce = Engine::Vector3(0, 0, 6);
    });
    battle.Do([&] { battle.balls->DestroyAll(); });
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 3000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] { battle.director->GoShot(); });

    OvaniClient::BattleScript script;
    script.shotAngles = {10.0f};
    OvaniClient::BattleDriver driver(battle.world(), script);
    driver.Observe(0);
    long long unlockedAt = -1, playAt = -1;
    bool sawJust = false;
    for (long long frame = 1; frame <= 150 && !sawJust; ++frame) {
        if (unlockedAt < 0 && battle.director->gameShotController->isActive) unlockedAt = frame;
        driver.BeforeFrame();
        // Never a pull before the aim is unlocked.
        if (unlockedAt < 0) {
            EXPECT_EQ(driver.shots(), 0) << frame;
        }
        battle.Frames(1);
        driver.Observe(frame);
        if (playAt < 0 && battle.director->CurrentState() == GameStateID::Play) playAt = frame;
        sawJust = player->attackJudgeID == Ovani::JudgeID::Just;
    }
    ASSERT_GT(unlockedAt, 0);
    ASSERT_GT(playAt, unlockedAt);
    EXPECT_EQ(driver.shots(), 1);
    // Served along the script's aim, pulled down and to the right.
    EXPECT_NEAR(battle.director->ShotAngle, -(10.0f + 90.0f + 90.0f), 0.5f);
    ASSERT_TRUE(sawJust);
    EXPECT_EQ(driver.swings(), 1);
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f);
    EXPECT_GT(ball->forward().z, 0.0f);
    const auto& trace = driver.trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[trace.size() - 3].state, GameStateID::ServiceShot);
    EXPECT_EQ(trace[trace.size() - 2].state, GameStateID::PlayWait);
    EXPECT_EQ(trace.back().state, GameStateID::Play);
}

}  // namespace
