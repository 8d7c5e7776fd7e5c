// The turn player's touches on a battle of the director's: a real ball in the Just zone of the
// player's judge guide, a drag and a tap, and what the release does to the ball and the swing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/player/PlayerStage.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "net/ports/SkillPorts.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Framework::Touch::TouchGesture;
using Ovani::JudgeID;
using Ovani::ObjectState;
using Ovani::PlayerBaseController;
using Ovani::Battle::PlayerAnimID;
using OvaniTest::Touch;

struct Stage {
    PlayerBaseController* player = nullptr;
    Ovani::Battle::JudgeGuideController* guide = nullptr;
};

Stage MakeStage() {
    Stage s;
    s.guide = OvaniTest::MakeJudgeGuide();
    s.player = OvaniTest::MakeSwingPlayer(s.guide);
    return s;
}

TEST(PlayerControlTest, ADragPullsTheStickAndATapSwingsAtTheJustBallAtFullStrength) {
    BattleWorld battle;
    battle.Start();
    // Loading done: the room is in play and this solo client has the turn.
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
    battle.ForcePlay();
    Stage s = battle.Do([] { return MakeStage(); });
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 180.0f, 3000, 0.0f);
    ASSERT_NE(ball, nullptr);

    battle.Do([&] {
        s.player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        s.player->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
        const Ovani::PlayerControl& control = s.player->Control();
        // The stick's centre stays its 20 px radius behind the finger.
        EXPECT_EQ(control.BeginDragPosition(), Vector2(130, 100));
        EXPECT_EQ(s.player->dragDirection, Vector2(-20, 0));
        EXPECT_TRUE(s.player->isDragDirection);

        ball->speedPower = 30.0f;
        s.player->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(150, 100)));
        EXPECT_EQ(control.HitBallLists().size(), 1u);
        EXPECT_TRUE(s.player->IsState(ObjectState::Attack));
        EXPECT_EQ(s.player->attackJudgeID, JudgeID::Just);
        // The Just tap returned the ball: exactly the Just speed, the racket stop under way,
        // the judgement spent.
        EXPECT_FLOAT_EQ(ball->speedPower, 16.0f);
        EXPECT_TRUE(ball->IsStopTimer());
        EXPECT_FLOAT_EQ(ball->controlInvalidTimer, ball->controlInvalidTime);
        EXPECT_EQ(ball->judgeID(), JudgeID::None);
        EXPECT_EQ(s.player->playerAnimHashID[0], Ovani::Battle::HashOf(PlayerAnimID::atk_normal_1st_r));
        EXPECT_EQ(s.player->dragDirection, Vector2());
        EXPECT_FALSE(s.player->isDragDirection);

        // Within the Just's window a release asks for the continued attack and judges nothing.
        ball->set_judgeID(JudgeID::None);
        s.player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        s.player->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(100, 100)));
        EXPECT_EQ(ball->judgeID(), JudgeID::None);
        EXPECT_TRUE(s.player->IsContinuousAttack());
    });
}

TEST(PlayerControlTest, AReleaseWithNoBallInTheZonesSwingsAtNothingUnlessLockedAndOtherGesturesCancel) {
    BattleWorld battle;
    battle.Start();
    // Loading done: the room is in play and this solo client has the turn.
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
    battle.ForcePlay();
    Stage s = battle.Do([] { return MakeStage(); });
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 9}, 180.0f, 3000, 0.0f);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        s.player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        s.player->OnTouchEvent(Touch(TouchGesture::Flick, Vector2(10, 60)));
        EXPECT_TRUE(s.player->Control().HitBallLists().empty());
        EXPECT_TRUE(s.player->IsState(ObjectState::Attack));
        EXPECT_EQ(s.player->AttackJudgeID(), JudgeID::Invalid);

        s.player->Wait();
        s.player->InitAnimationCancelTimer(JudgeID::Just);
        EXPECT_FALSE(s.player->IsShotReturnOK());
        s.player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        s.player->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(10, 10)));
        EXPECT_TRUE(s.player->IsState(ObjectState::Wait));

        s.player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        EXPECT_TRUE(s.player->Control().IsBeginDrag());
        s.player->OnTouchEvent(Touch(TouchGesture::LongPress, Vector2(10, 10)));
        EXPECT_FALSE(s.player->Control().IsBeginDrag());

        // The lock runs out with the frames.
        for (int i = 0; i < 16; ++i) s.player->UpdateObject(1.0f / 30.0f);
        EXPECT_TRUE(s.player->IsShotReturnOK());
    });
}

// The ability manager's timers as the swings start them.
struct AbilityTimers final : Ovani::Network::Ports::IAbilityManager {
    std::vector<Ovani::AbilityTriggerID> started;
    void set_EnemyHitInfomation(const std::optional<Ovani::EnemyHitInfomation>&) override {}
    void StartAbilityTimer(Ovani::AbilityTriggerID trigger) override { started.push_back(trigger); }
};

TEST(PlayerControlTest, OnlyAFullStrengthJustEarnsTheJustSpeedStartsItsAbilitiesAndPiercesWhenReturned) {
    struct Case {
        const char* what;
        float z;  // the ball's place in the guide's zones
        JudgeID judged;
        bool locked;  // the animation lock of an earlier swing runs
        float justSpeedRate;
        bool justShot;
        bool returned;  // the ball went back (and, a Just, pierces)
    };
    const std::vector<Case> cases = {
        {"Just tap", 0.0f, JudgeID::Just, false, 1.0f, true, true},
        {"Early tap", 4.0f, JudgeID::Early, false, 0.0f, false, true},
        {"Just tap under the lock", 0.0f, JudgeID::Just, true, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleWorld battle;
        battle.Start();
        battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
        battle.ForcePlay();
        auto abilities = std::make_shared<AbilityTimers>();
        battle.world().Provide<Ovani::Network::Ports::IAbilityManager>(abilities);
        Stage s = battle.Do([] { return MakeStage(); });
        Ovani::BallBaseController* ball = battle.EnterBall({0, 0, c.z}, 180.0f, 3000, 0.0f);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] {
            ASSERT_EQ(s.guide->CheckCollision(ball->position(), ball->GetRadius()), c.judged);
            if (c.locked) s.player->InitAnimationCancelTimer(JudgeID::Just);
            ball->speedPower = 30.0f;
            s.player->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
            s.player->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(100, 100)));
            EXPECT_TRUE(s.player->IsState(ObjectState::Attack));
            EXPECT_EQ(s.player->AttackJudgeID(), c.judged);
            EXPECT_FLOAT_EQ(ball->justSpeedRate, c.justSpeedRate);
            EXPECT_EQ(abilities->started.size(), c.justShot ? 1u : 0u);
            if (c.justShot && !abilities->started.empty()) {
                EXPECT_EQ(abilities->started[0], Ovani::Network::Ports::kAbilityTriggerJustShot);
            }
            const bool pierces = c.returned && c.judged == JudgeID::Just;
            EXPECT_EQ(ball->isForceTransfix, pierces);
            EXPECT_EQ(ball->transfixCounter, pierces ? battle.balls->transfixCount : 0);
            EXPECT_EQ(battle.balls->registers.GetTransfixCountNum(), pierces ? 1 : 0);
            if (c.returned) {
                EXPECT_EQ(ball->judgeID(), JudgeID::None);  // spent by the return
                EXPECT_NE(ball->speedPower, 30.0f);
            } else {
                // Locked: the swing plays, the ball keeps its judgement and its speed.
                EXPECT_EQ(ball->judgeID(), c.judged);
                EXPECT_FLOAT_EQ(ball->judgeRate, 1.0f);
                EXPECT_FLOAT_EQ(ball->speedPower, 30.0f);
            }
            // A second start replaces the ball's register entry instead of adding one.
            if (pierces) {
                ball->InitTransfix();
                EXPECT_EQ(battle.balls->registers.GetTransfixCountNum(), 1);
            }
        });
    }
}

TEST(PlayerControlTest, TheAutomaticMoveCanLeaveABallMovingAwayAndWalkBackToTheMiddle) {
    BattleWorld battle;
    battle.Start();
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
    battle.ForcePlay();
    auto* manager = battle.Do([] { return Engine::SceneObject::Create("PlayerManager")->AddComponent<Ovani::PlayerManager>(); });
    Stage s = battle.Do([] { return MakeStage(); });
    Ovani::BallBaseController* ball = battle.EnterBall({-2, 0, 6}, 0.0f, 30000, 0.0f);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        manager->defaultPlayerPosition = Vector3(3, 0.5f, -18);
        ball->speed = Vector3(0, 0, 5);  // on its way to the enemies
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) s.player->Control().Update(1.0f / 30.0f);
        };
        // By default the character follows the ball whichever way it goes: to the left.
        frames(10);
        EXPECT_GT(s.player->dragDirection.x, 0.0f);
        s.player->set_DragDirection(Vector2());
        // Tuned to leave a ball moving away, it stays put...
        manager->isAutoMoveBallDirection = true;
        frames(10);
        EXPECT_EQ(s.player->dragDirection, Vector2());
        // ...or walks back toward its place, to the right.
        manager->isAutoMoveIdleMoveCenter = true;
        frames(10);
        EXPECT_LT(s.player->dragDirection.x, 0.0f);
    });
}

}  // namespace
}  // namespace battle_test
