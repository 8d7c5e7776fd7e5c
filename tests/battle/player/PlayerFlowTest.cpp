// What the players read of the director through their ports, on a battle of the director's: its
// own fields answer, the solo entrance marks the player change finished, the union vorch keeps
// the touches out and the turn ball's last minute shows.
#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerStage.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/standin/TutorialScriptStandIn.h"
#include "support/PlayerFakes.h"

namespace battle_test {
namespace {

using Engine::Vector2;
using Framework::Touch::TouchGesture;
using Ovani::GameStateID;
using Ovani::ObjectState;
using OvaniTest::Touch;
namespace FlowPorts = Ovani::Battle::Ports;

TEST(PlayerFlowTest, TheDirectorsOwnFieldsAnswerThePlayers) {
    BattleWorld battle;
    battle.Start();
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
    battle.ForcePlay();
    auto quest = std::make_shared<OvaniTest::FakeBattleQuestData>();
    battle.world().Provide<FlowPorts::IBattleQuestData>(quest);
    Ovani::GameManager* director = battle.director;
    const auto* flags = battle.world().Find<FlowPorts::IPlayerControlFlags>();
    const auto* events = battle.world().Find<FlowPorts::IPlayerEventFlow>();
    ASSERT_NE(flags, nullptr);
    ASSERT_NE(events, nullptr);

    battle.Do([&] {
        EXPECT_TRUE(flags->isEasyPlayerMode());
        director->isEasyPlayerMode = false;
        EXPECT_FALSE(flags->isEasyPlayerMode());
        EXPECT_FALSE(flags->isJustHitRangeUp());
        director->isJustHitRangeUp = true;
        EXPECT_TRUE(flags->isJustHitRangeUp());
        director->isDebugSupportItemJustHit = true;
        EXPECT_TRUE(flags->isDebugSupportItemJustHit());
        EXPECT_FLOAT_EQ(events->BallBeginWaitTime(), 1.0f);
        EXPECT_FALSE(events->IsHideEventCharacter());
        quest->hideNavi = true;
        EXPECT_TRUE(events->IsHideEventCharacter());

    });

    // The solo entrance ends with its clip and tells the director the change is over.
    Ovani::PlayerBaseController* player = battle.Do([&] {
        Ovani::PlayerBaseController* p = OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide());
        director->isFinishPlayerChange = false;
        p->Appear();
        p->UpdateObject(static_cast<float>(kFrame));
        return p;
    });
    EXPECT_FALSE(director->isFinishPlayerChange);
    battle.Frames(5);
    battle.Do([&] {
        player->UpdateObject(static_cast<float>(kFrame));
        EXPECT_TRUE(player->IsState(ObjectState::Wait));
        EXPECT_TRUE(director->isFinishPlayerChange);

        // While the union vorch runs, touches do not reach the control.
        director->currentState = GameStateID::UnionVorchPerformance;
        EXPECT_TRUE(flags->IsUnionVorch());
        player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        EXPECT_FALSE(player->Control().IsBeginDrag());
        director->currentState = GameStateID::Play;
        EXPECT_FALSE(flags->IsUnionVorch());
        player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        EXPECT_TRUE(player->Control().IsBeginDrag());
    });

    // The turn ball's last minute: a life of 299 or less in play.
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 9}, 180.0f, 30000, 0.0f);
    ASSERT_NE(ball, nullptr);
    battle.Frames(1);
    EXPECT_FALSE(events->isLastminute());
    battle.Do([&] { ball->SetLife(299); });
    battle.Frames(1);
    EXPECT_TRUE(events->isLastminute());
}

TEST(PlayerFlowTest, TheTutorialScriptLetsThePlayerRunAndSwingAndCountsItsReturns) {
    BattleWorld battle;
    battle.Start();
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
    battle.ForcePlay();
    auto script = std::make_shared<Ovani::Battle::TutorialScriptStandIn>();
    battle.world().Provide<Ovani::Battle::TutorialScriptStandIn>(script);
    Ovani::PlayerBaseController* player =
        battle.Do([] { return OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide()); });
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 180.0f, 30000, 0.0f);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        // Outside the tutorial battle the script's leave does not count.
        script->isMoveOk = false;
        player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        player->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
        EXPECT_TRUE(player->isDragDirection);
        player->OnTouchEvent(Touch(TouchGesture::LongPress, Vector2(150, 100)));

        battle.director->isTutorialPlay_ = true;
        player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        player->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
        player->OnTouchEvent(Touch(TouchGesture::Stationary, Vector2(150, 100)));
        EXPECT_FALSE(player->isDragDirection);
        EXPECT_EQ(player->dragDirection, Vector2());

        // A swing at nothing waits for the script's leave; a ball in the zone is still returned,
        // and counted when the script asks for tap returns.
        script->isSwingOk = false;
        script->tutorialProgress = Ovani::Battle::TutorialProgress::ReturnTapBall;
        ball->transform()->set_position(Engine::Vector3(0, 0, 20));
        player->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(150, 100)));
        EXPECT_TRUE(player->IsState(ObjectState::Wait));
        ball->transform()->set_position(Engine::Vector3());
        player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        player->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(100, 100)));
        EXPECT_TRUE(player->IsState(ObjectState::Attack));
        EXPECT_EQ(script->counter, 1);
    });
}

}  // namespace
}  // namespace battle_test
