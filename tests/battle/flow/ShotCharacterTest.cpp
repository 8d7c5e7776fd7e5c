// The turn character through the service shot, with the characters the registry builds from the
// player template: it takes its stance when the pull begins and waits again, facing the front,
// when the pull is cancelled; on the release it faces the front, plays its serve and back to
// waiting, and its racket is locked for the first shot's moment (no return for 0.3 s, no run for
// 0.2 s; a pause holds the lock). A swing under that lock returns nothing; once it lifts, the Just
// swing returns the serve at 16. In a room the other world's copy of the character takes the
// same stance and serve, facing the front, from the room's events.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/player/PlayerAnimID.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerStage.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using battle_test::BattleSetup;
using Framework::Touch::TouchGesture;
using Ovani::GameStateID;
using Ovani::ObjectState;
using Ovani::PlayerBaseController;
using Ovani::Battle::PlayerAnimID;

using battle_test::Aim;

// The clip layer 0 plays now (0 when it has stopped).
int Clip(const PlayerBaseController& p) {
    const Engine::SimpleAnimator* a = p.Animator();
    return a && a->IsPlaying(0) ? p.playerAnimHashID[0] : 0;
}
int Hash(PlayerAnimID id) { return Ovani::Battle::HashOf(id); }

bool FacesFront(const PlayerBaseController& p) {
    const Engine::Quaternion front = Engine::Quaternion::identity();
    return Engine::Quaternion::Angle(p.transform()->rotation(), front) < 0.01f &&
           Engine::Quaternion::Angle(p.nextRotation, front) < 0.01f;
}

// The player template in the pools and a player manager in each world; `host` creates the
// characters of `count` slots, which the room's creation events build in every world.
std::vector<Ovani::PlayerManager*> MakePlayers(const std::vector<BattleSetup*>& worlds, BattleSetup& host, int count,
                                               const std::function<bool(const std::function<bool()>&)>& until) {
    std::vector<Engine::Task<void>> loads;
    std::vector<Ovani::PlayerManager*> managers;
    for (BattleSetup* s : worlds) {
        loads.push_back(s->Do([&] {
            return s->pools->LoadSceneObject(Ovani::Battle::StandInIDs::Player,
                                             Framework::Utility::ObjectPool::PoolType::Temporary, true);
        }));
        managers.push_back(s->Do([] { return Engine::SceneObject::Create("PlayerManager")->AddComponent<Ovani::PlayerManager>(); }));
    }
    EXPECT_TRUE(until([&] {
        for (auto& l : loads) {
            if (!l.IsCompleted()) return false;
        }
        return true;
    }));
    const int32_t kind = static_cast<int32_t>(Ovani::Battle::StandInIDs::Player);
    std::vector<int32_t> ids, kinds;
    for (int i = 0; i < count; ++i) {
        ids.push_back(101 + 100 * i);
        kinds.push_back(kind);
    }
    Ovani::PlayerManager* hostManager = managers[static_cast<size_t>(&host == worlds.front() ? 0 : 1)];
    host.Do([&] { hostManager->CreatePlayers(ids, kinds); });
    EXPECT_TRUE(until([&] {
        for (auto* m : managers) {
            if (m->Count() != count) return false;
        }
        return true;
    }));
    return managers;
}

// Slot 0's character has the turn in `s` (its own when `mine`): current, at the origin, with a
// judge guide, the field sloping back toward it and the turn's ball waiting at its feet.
PlayerBaseController* GiveTurn(BattleSetup& s, Ovani::PlayerManager& m, bool mine) {
    return s.Do([&] {
        m.SetCurrentPlayerController(0);
        PlayerBaseController* p = m.Players().front();
        p->SetJudgeGuide(OvaniTest::MakeJudgeGuide());
        p->isMyTurn = mine;
        p->transform()->set_position(Engine::Vector3());
        s.balls->addForce = Engine::Vector3(0, 0, 6);
        return p;
    });
}

// A solo battle at its service shot, the floor hint's second over, with slot 0's character.
struct SoloShot {
    battle_test::BattleWorld battle;
    PlayerBaseController* player = nullptr;
    Ovani::PlayerManager* manager = nullptr;
    Ovani::BallBaseController* ball = nullptr;

    void Open() {
        battle.Start();
        battle.Frames(3);
        auto until = [&](const std::function<bool()>& done) { return battle_test::StepUntil(battle.world(), done, 60); };
        manager = MakePlayers({&battle}, battle, 1, until).front();
        ASSERT_EQ(manager->Count(), 1);
        player = GiveTurn(battle, *manager, true);
        ball = battle.EnterBall({0, 0, 0}, 0.0f, 3000, 0.0f, ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] { battle.director->GoShot(); });
        battle.Frames(31);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::ServiceShot);
        ASSERT_TRUE(battle.director->gameShotController->isActive);
    }
    // Pulled down and to the right, and held a few frames: the body turns to the aim the guide
    // drew (the pose follows the guide drawn at the drag before).
    void Pull() {
        Aim(battle, TouchGesture::Began, 540, 900);
        Aim(battle, TouchGesture::Drag, 600, 700);
        Aim(battle, TouchGesture::Drag, 600, 700);
        battle.Frames(5);
    }
};

TEST(ShotCharacter, StanceOnThePullFrontAndWaitOnACancel) {
    SoloShot w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayerBaseController& p = *w.player;
    w.Pull();
    EXPECT_TRUE(p.IsState(ObjectState::ShotWait));
    EXPECT_EQ(Clip(p), Hash(PlayerAnimID::atk_hold_start));
    ASSERT_FALSE(FacesFront(p));
    // The stance's start plays once, then its loop holds.
    ASSERT_TRUE(battle_test::StepUntil(w.battle.world(), [&] { return Clip(p) == Hash(PlayerAnimID::atk_hold_loop); }, 20));
    // Released pulling up, past the limit: cancelled.
    Aim(w.battle, TouchGesture::Tap, 540, 1100);
    EXPECT_TRUE(p.IsState(ObjectState::Wait));
    EXPECT_TRUE(FacesFront(p));
    EXPECT_TRUE(p.IsShotReturnOK());
    EXPECT_EQ(w.battle.director->CurrentState(), GameStateID::ServiceShot);
}

TEST(ShotCharacter, TheReleaseFacesFrontServesAndLocksTheRacketForTheFirstShot) {
    SoloShot w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayerBaseController& p = *w.player;
    w.Pull();
    ASSERT_FALSE(FacesFront(p));
    Aim(w.battle, TouchGesture::Tap, 600, 700);
    EXPECT_TRUE(FacesFront(p));
    EXPECT_TRUE(p.IsState(ObjectState::Shot));
    EXPECT_EQ(Clip(p), Hash(PlayerAnimID::atk_hold_atk));
    EXPECT_FALSE(p.IsShotReturnOK());
    EXPECT_FALSE(p.Control().IsMovePlayer());

    // Frame by frame: the run and the return are free after 0.3 s (the run waits for both locks,
    // the attack lock's 0.2 s and the animation lock's 0.3 s); the serve plays meanwhile and ends
    // in the wait pose, at the latest when its half-second clip ends.
    int runFree = -1, returnFree = -1, waiting = -1;
    bool servedWhileLocked = true;
    for (int frame = 1; frame <= 20; ++frame) {
        w.battle.Frames(1);
        if (runFree < 0 && p.Control().IsMovePlayer()) runFree = frame;
        if (returnFree < 0 && p.IsShotReturnOK()) returnFree = frame;
        if (waiting < 0 && p.IsState(ObjectState::Wait)) waiting = frame;
        if (returnFree < 0 && !p.IsState(ObjectState::Shot)) servedWhileLocked = false;
    }
    EXPECT_GE(returnFree, 9);
    EXPECT_LE(returnFree, 10);
    EXPECT_EQ(runFree, returnFree);
    EXPECT_TRUE(servedWhileLocked);
    EXPECT_GE(waiting, returnFree);
    EXPECT_LE(waiting, 17);
    EXPECT_EQ(Clip(p), Hash(PlayerAnimID::wait_loop));
    EXPECT_EQ(w.battle.director->CurrentState(), GameStateID::Play);
}

TEST(ShotCharacter, APauseHoldsTheLockAndASpecialShotLeavesTheServeToItsPerformance) {
    SoloShot w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayerBaseController& p = *w.player;
    w.battle.Do([&] {
        w.battle.director->SetupShot(true);
        w.manager->PausedAll();
    });
    EXPECT_TRUE(FacesFront(p));
    EXPECT_FALSE(p.IsState(ObjectState::Shot));
    EXPECT_TRUE(w.battle.director->isFirstSpecialShot);
    EXPECT_FALSE(p.IsShotReturnOK());
    w.battle.Frames(20);
    EXPECT_FALSE(p.IsShotReturnOK());
    w.battle.Do([&] { w.manager->UnPausedAll(); });
    EXPECT_TRUE(battle_test::StepUntil(w.battle.world(), [&] { return p.IsShotReturnOK(); }, 10));
}

// The serve comes back down the slope into the Just zone at once; a swing while the racket is
// still locked plays and returns nothing, one after the lock returns it at the Just speed.
TEST(ShotCharacter, ASwingUnderTheFirstShotLockReturnsNothing) {
    struct Case {
        bool waitForTheLock;
        bool returned;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.waitForTheLock ? "after the lock" : "under the lock");
        SoloShot w;
        w.Open();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        PlayerBaseController& p = *w.player;
        Aim(w.battle, TouchGesture::Began, 540, 900);
        Aim(w.battle, TouchGesture::Drag, 540, 700);
        Aim(w.battle, TouchGesture::Tap, 540, 700);
        Ovani::BallBaseController& ball = *w.ball;
        ASSERT_TRUE(battle_test::StepUntil(w.battle.world(), [&] { return ball.forward().z < 0.0f && ball.position().z < 0.5f; }, 60));
        if (c.waitForTheLock) {
            ASSERT_TRUE(battle_test::StepUntil(w.battle.world(), [&] { return p.IsShotReturnOK(); }, 15));
        } else {
            ASSERT_FALSE(p.IsShotReturnOK());
        }
        w.battle.Do([&] {
            p.OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Engine::Vector2(100, 100)));
            p.OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Engine::Vector2(100, 100)));
        });
        EXPECT_TRUE(p.IsState(ObjectState::Attack));  // the swing plays either way
        EXPECT_EQ(ball.speedPower == 16.0f, c.returned) << ball.speedPower;
        EXPECT_EQ(ball.forward().z > 0.0f, c.returned);
    }
}

// Alice serves; Bob's world holds a copy of her character that follows her stance and serve by
// the room's events, facing the front when she releases.
TEST(ShotCharacterRoom, TheWatchersCopyTakesTheStanceAndTheServe) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 60 && !done(); ++i) room.Frames(1);
        return done();
    };
    std::vector<Ovani::PlayerManager*> managers = MakePlayers({&a, &b}, a, 2, until);
    ASSERT_EQ(managers[1]->Count(), 2);
    PlayerBaseController* alice = GiveTurn(a, *managers[0], true);
    PlayerBaseController* copy = GiveTurn(b, *managers[1], false);
    w.ToAlicesServe({.at = {0, 0, 0}, .life = 3000});
    ASSERT_EQ(a.director->CurrentState(), GameStateID::ServiceShot);
    ASSERT_EQ(b.director->CurrentState(), GameStateID::ServiceShotWait);

    Aim(a, TouchGesture::Began, 540, 900);
    Aim(a, TouchGesture::Drag, 600, 700);
    ASSERT_TRUE(until([&] { return copy->IsState(ObjectState::ShotWait); }));
    EXPECT_TRUE(alice->IsState(ObjectState::ShotWait));
    // The mirrored aim turns the copy as it turns Alice.
    EXPECT_FALSE(FacesFront(*copy));
    Aim(a, TouchGesture::Tap, 600, 700);
    ASSERT_TRUE(until([&] { return copy->IsState(ObjectState::Shot); }));
    EXPECT_EQ(Clip(*copy), Hash(PlayerAnimID::atk_hold_atk));
    EXPECT_TRUE(FacesFront(*copy));
    EXPECT_TRUE(FacesFront(*alice));
    ASSERT_TRUE(until([&] { return a.director->CurrentState() == GameStateID::Play && b.director->CurrentState() == GameStateID::Play; }));
    ASSERT_TRUE(until([&] { return alice->IsState(ObjectState::Wait) && copy->IsState(ObjectState::Wait); }));

    // The serve, back at Alice once her racket is free, goes back out Just in both worlds.
    Ovani::BallBaseController* ball = a.Do([&] { return a.balls->ControlBalls().front(); });
    Ovani::BallBaseController* copyBall = b.Do([&] { return b.balls->Balls().front(); });
    ASSERT_TRUE(until([&] { return ball->forward().z < 0.0f && alice->IsShotReturnOK(); }));
    a.Do([&] {
        alice->OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Engine::Vector2(100, 100)));
        alice->OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Engine::Vector2(100, 100)));
    });
    EXPECT_EQ(alice->attackJudgeID, Ovani::JudgeID::Just);
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f);
    EXPECT_TRUE(until([&] { return copyBall->forward().z > 0.0f && copy->IsState(ObjectState::Attack); }));
}

}  // namespace
