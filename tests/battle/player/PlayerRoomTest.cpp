// A swing in a room of two worlds: the host's creation events build the four players on both,
// the turn player's touches judge a ball in the Just zone and swing, and the other world replays
// the swing on its copy and follows the run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <vector>

#include "battle/BattleRoom.h"
#include "battle/field/BallBaseController.h"
#include "battle/player/PlayerStage.h"
#include "battle/player/EventCharacterControllers.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/math/Half.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Framework::Touch::TouchGesture;
using Ovani::JudgeID;
using Ovani::ObjectState;
using Ovani::PlayerBaseController;
using Ovani::PlayerManager;
using Ovani::Battle::PlayerAnimID;
using OvaniTest::Touch;

// A position's floats as they are (the vectors' == allows a small distance).
std::array<float, 3> Bits(const Vector3& v) { return {v.x, v.y, v.z}; }

// Alice's and Bob's worlds in play with the four players built by the host's events, slot 0 (Alice's)
// in play and at the origin on both, holding the judge guide.
struct PlayersInPlay {
    BattleRoom room;
    PlayerManager* managers[2] = {};
    PlayerBaseController* mine = nullptr;  // Alice's character in play
    PlayerBaseController* copy = nullptr;  // Bob's copy of it

    void Open() {
        room.Start();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        BattleSetup& alice = room.battle(0);
        BattleSetup& bob = room.battle(1);
        ASSERT_TRUE(room.Until([&] {
            return alice.director->CurrentState() == Ovani::GameStateID::Start &&
                   bob.director->CurrentState() == Ovani::GameStateID::Start;
        }));
        // The host's wave turns reach the other world first, so that the count set below holds
        // on both.
        room.Frames(3);
        alice.ForcePlay();
        bob.ForcePlay();
        // The players' template joins the pools, as the battle's preload takes a deck's characters.
        std::vector<Engine::Task<void>> loads;
        for (int w = 0; w < 2; ++w) {
            loads.push_back(room.battle(w).Do([&] {
                return room.battle(w).pools->LoadSceneObject(Ovani::Battle::StandInIDs::Player,
                                                             Framework::Utility::ObjectPool::PoolType::Temporary, true);
            }));
        }
        ASSERT_TRUE(room.Until([&] { return loads[0].IsCompleted() && loads[1].IsCompleted(); }, 60));
        ASSERT_FALSE(loads[0].IsFaulted() || loads[1].IsFaulted());
        for (int w = 0; w < 2; ++w) {
            managers[w] =
                room.battle(w).Do([] { return Engine::SceneObject::Create("PlayerManager")->AddComponent<PlayerManager>(); });
        }

        // The host creates the four slots; only its events build them, on both worlds, in slot order.
        const int32_t kind = static_cast<int32_t>(Ovani::Battle::StandInIDs::Player);
        bob.Do([&] { managers[1]->CreatePlayers({101, 201, 301, 401}, {kind, kind, kind, kind}); });
        alice.Do([&] { managers[0]->CreatePlayers({101, 201, 301, 401}, {kind, kind, kind, kind}); });
        ASSERT_TRUE(room.Until([&] { return managers[0]->Count() == 4 && managers[1]->Count() == 4; }, 30));
        room.Frames(2);
        EXPECT_EQ(managers[0]->Count(), 4);
        EXPECT_EQ(managers[1]->Count(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(managers[1]->Players()[static_cast<size_t>(i)]->orderIndex, i);
            EXPECT_EQ(managers[1]->Players()[static_cast<size_t>(i)]->guid(), managers[0]->Players()[static_cast<size_t>(i)]->guid());
        }

        mine = managers[0]->Players()[0];
        copy = managers[1]->Players()[0];
        for (int w = 0; w < 2; ++w) {
            room.battle(w).Do([&] {
                managers[w]->SetCurrentPlayerController(0);
                PlayerBaseController* p = managers[w]->Players()[0];
                p->SetJudgeGuide(OvaniTest::MakeJudgeGuide());
                p->isMyTurn = true;
                p->transform()->set_position(Vector3());
            });
        }
    }
};

TEST(PlayerRoom, TheTurnPlayersSwingAndRunAreReplayedOnTheOtherWorld) {
    PlayersInPlay w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleRoom& room = w.room;
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    PlayerBaseController* mine = w.mine;
    PlayerBaseController* copy = w.copy;

    // The ball waits a unit to the right, where the run toward the finger brings the player under it.
    Ovani::BallBaseController* ball = alice.EnterBall({1, 0, 0}, 180.0f, 3000, 0.0f);
    ASSERT_NE(ball, nullptr);
    Ovani::BallBaseController* ballCopy = nullptr;
    ASSERT_TRUE(room.Until([&] {
        ballCopy = dynamic_cast<Ovani::BallBaseController*>(bob.registry->FindObject(ball->guid()));
        return ballCopy != nullptr;
    }, 10));

    alice.Do([&] {
        mine->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        mine->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
    });
    room.Frames(3);
    EXPECT_GT(alice.Do([&] { return mine->transform()->position().x; }), 0.5f);
    alice.Do([&] {
        ball->speedPower = 30.0f;
        mine->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(150, 100)));
    });
    // The Just swing returned the ball at the Just speed and spent its judgement.
    EXPECT_EQ(mine->attackJudgeID, JudgeID::Just);
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f);
    EXPECT_EQ(ball->judgeID(), JudgeID::None);
    EXPECT_EQ(mine->playerAnimHashID[0], Ovani::Battle::HashOf(PlayerAnimID::atk_normal_1st_r));

    ASSERT_TRUE(room.Until([&] { return copy->IsState(ObjectState::Attack); }, 10));
    EXPECT_EQ(copy->playerAnimHashID[0], Ovani::Battle::HashOf(PlayerAnimID::atk_normal_1st_r));
    EXPECT_EQ(ballCopy->judgeID(), JudgeID::Just);
    // Both copies of the Just ball pierce.
    EXPECT_TRUE(ball->isForceTransfix);
    EXPECT_TRUE(ballCopy->isForceTransfix);
    // The return's ball information turns the copy to the hit angle.
    const float heading = alice.Do([&] { return ball->transform()->eulerAngles().y; });
    EXPECT_TRUE(room.Until([&] {
        return bob.Do([&] { return std::abs(ballCopy->transform()->eulerAngles().y - heading) < 1e-3f; });
    }, 10));

    // The run: the copy took the stick's vector and the moves, and rests where the player does.
    room.Frames(30);
    const Vector3 a = alice.Do([&] { return mine->transform()->position(); });
    const Vector3 b = bob.Do([&] { return copy->transform()->position(); });
    EXPECT_EQ(Engine::HalfRounded(a.x), Engine::HalfRounded(b.x));
    EXPECT_EQ(Engine::HalfRounded(a.z), Engine::HalfRounded(b.z));
}

// Both worlds arrive at a barrier; the digest each recorded as the room passed it.
std::pair<std::string, std::string> PassBarrier(BattleRoom& room) {
    constexpr const char* kBarrier = "Ovani.GameStateID.Check";
    for (size_t c = 0; c < 2; ++c) {
        room.battle(c).Do([&] {
            Ovani::Battle::BattleDigestRecorder::Install(room.battle(c).world());
            Ovani::AppNetworkManager::Current().StartWaitingState(kBarrier);
        });
    }
    const bool passed = room.Until([&] {
        for (size_t c = 0; c < 2; ++c) {
            if (!room.battle(c).Do([&] { return Ovani::AppNetworkManager::Current().IsWaitingStateReady(kBarrier); })) return false;
        }
        return true;
    }, 30);
    EXPECT_TRUE(passed);
    for (size_t c = 0; c < 2; ++c) room.battle(c).Do([&] { Ovani::AppNetworkManager::Current().EndWaitingState(kBarrier); });
    const std::vector<std::string> a = Digests(room.battle(0));
    const std::vector<std::string> b = Digests(room.battle(1));
    if (a.empty() || b.empty()) return {"no digest", ""};
    return {a.back(), b.back()};
}

// The copy runs on its own frames between the stick's events, which reach it a flush (0.1 s)
// late; runs of every length, a change of the stick halfway, and far-late dives at a ball whose
// copy lags end where the turn player's character stands, to the bit, at every barrier.
TEST(PlayerRoom, RunsOfAnyLengthAndFarLateDivesEndAtTheSameSpotOnBothWorlds) {
    PlayersInPlay w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleRoom& room = w.room;
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    PlayerBaseController* mine = w.mine;
    PlayerBaseController* copy = w.copy;
    // This test passes barriers in play, which a battle never does: the gauge's recovery in play,
    // which the turn player sends as it goes, is left out of it.
    for (size_t c = 0; c < 2; ++c) room.battle(c).Do([&] { room.battle(c).director->specialShotGaugeRecoverNum = 0; });
    // The room's next barrier: both digests the same, and the character where it stands on both.
    auto both = [&](const char* what) {
        const auto [da, db] = PassBarrier(room);
        EXPECT_NE(da.find(mine->guid().ToString() + ":1:"), std::string::npos) << da;
        EXPECT_EQ(da, db) << what;
        const Vector3 a = alice.Do([&] { return mine->position(); });
        const Vector3 b = bob.Do([&] { return copy->position(); });
        EXPECT_EQ(Bits(a), Bits(b)) << what;
        return a;
    };

    Vector3 last;
    for (int frames = 1; frames <= 8; ++frames) {
        SCOPED_TRACE(::testing::Message() << "a run of " << frames << " frames");
        // Back and forth across the field, at full speed toward the finger's side.
        const float side = frames % 2 == 1 ? 1.0f : -1.0f;
        alice.Do([&] {
            mine->OnTouchEvent(Touch(TouchGesture::Began, Vector2(500, 500)));
            mine->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(500 + 50 * side, 500)));
        });
        room.Frames(frames / 2 + frames % 2);
        if (frames >= 4) {
            alice.Do([&] { mine->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(500 + 50 * side, 530))); });
        }
        room.Frames(frames / 2);
        alice.Do([&] { mine->OnTouchEvent(Touch(TouchGesture::None, Vector2(500 + 50 * side, 530))); });
        const Vector3 at = both("after the run");
        EXPECT_GT(std::abs(at.x - last.x), 0.1f) << "the character ran";
        last = at;
        room.Frames(12);
        EXPECT_EQ(Bits(at), Bits(alice.Do([&] { return mine->position(); }))) << "the stop holds";
        EXPECT_EQ(Bits(at), Bits(bob.Do([&] { return copy->position(); })));
    }

    // Far-late dives at a ball behind and to the side, whose copy on Bob's world lags behind it.
    for (const float dx : {2.0f, -2.5f}) {
        SCOPED_TRACE(::testing::Message() << "a dive " << dx << " to the side");
        const Vector3 from = alice.Do([&] { return mine->position(); });
        const Vector3 spot = from + Vector3(dx, 0, -1.5f);
        Ovani::BallBaseController* ball = alice.EnterBall(spot, 0.0f, 3000, 0.0f, ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        Ovani::BallBaseController* ballCopy = nullptr;
        ASSERT_TRUE(room.Until([&] {
            ballCopy = dynamic_cast<Ovani::BallBaseController*>(bob.registry->FindObject(ball->guid()));
            return ballCopy != nullptr;
        }, 10));
        bob.Do([&] { ballCopy->set_position(spot + Vector3(-0.6f * dx / std::abs(dx), 0, 0.8f)); });
        alice.Do([&] {
            ball->set_judgeID(JudgeID::LateBackFar);
            mine->Attack(false, ball, 0.0f);
        });
        EXPECT_EQ(mine->attackJudgeID, JudgeID::LateBackFar);
        ASSERT_TRUE(room.Until([&] { return copy->IsState(ObjectState::Attack); }, 10));
        EXPECT_EQ(copy->attackJudgeID, JudgeID::LateBackFar);
        // The ball goes once both have swung (its own course is not this test's, and the
        // character would run after it).
        alice.Do([&] { ball->SetDead(); });
        ASSERT_TRUE(room.Until([&] { return mine->IsState(ObjectState::Wait) && copy->IsState(ObjectState::Wait); }, 200));
        const Vector3 end = both("after the dive");
        EXPECT_GT((end - from).magnitude(), 1.0f) << "the character dove";
    }
}

// The end of play cuts a run short while the stick is still held: each world takes its character
// out of the run on its own (the event state is not sent), the copy's world later than the turn
// player's, and the copy runs on whatever stick it holds until then: it stops at the run's last
// spot, not past it.
TEST(PlayerRoom, ARunCutShortByTheEndOfPlayEndsAtTheSameSpotOnBothWorlds) {
    PlayersInPlay w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = w.room.battle(0);
    BattleSetup& bob = w.room.battle(1);
    alice.Do([&] {
        w.mine->OnTouchEvent(Touch(TouchGesture::Began, Vector2(500, 500)));
        w.mine->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(550, 500)));
    });
    w.room.Frames(4);
    ASSERT_TRUE(bob.Do([&] { return w.copy->IsState(ObjectState::Move); }));
    // Play ends on the turn player's world, the finger still down; the copy's world plays on.
    alice.Do([&] {
        alice.director->set_isPlay(false);
        w.mine->Event();
    });
    w.room.Frames(12);
    const Vector3 a = alice.Do([&] { return w.mine->position(); });
    EXPECT_GT(a.x, 0.1f) << "the character ran";
    EXPECT_EQ(Bits(a), Bits(bob.Do([&] { return w.copy->position(); })));
    bob.Do([&] {
        bob.director->set_isPlay(false);
        w.copy->Event();
    });
    w.room.Frames(3);
    EXPECT_EQ(Bits(a), Bits(bob.Do([&] { return w.copy->position(); })));
    EXPECT_EQ(Bits(a), Bits(alice.Do([&] { return w.mine->position(); })));
}

// The start makes the stage mascot through the battle scene's event character manager: the host
// alone creates it, and its creation event builds it on both worlds with one Guid.
TEST(PlayerRoom, TheHostsMascotIsBuiltOnBothWorldsAndOnlyTheHostCreatesIt) {
    BattleRoom room;
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Ovani::EventCharacterManager* managers[2] = {};
    for (int w = 0; w < 2; ++w) managers[w] = room.battle(w).Do([] { return Ovani::EventCharacterManager::Instance(); });
    ASSERT_TRUE(managers[0] && managers[1]);
    ASSERT_TRUE(room.Until([&] { return managers[0]->Count() == 1 && managers[1]->Count() == 1; }, 300));
    room.Frames(2);
    EXPECT_EQ(managers[0]->Count(), 1);
    EXPECT_EQ(managers[1]->Count(), 1);
    auto* mascot = dynamic_cast<Ovani::EventCharacterMascotController*>(managers[1]->CurrentCharacter());
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->guid(), managers[0]->CurrentCharacter()->guid());
    EXPECT_EQ(mascot->transform()->position(), Vector3(-200, 0, 0));
    room.battle(1).Do([&] { managers[1]->StageStartEvent(nullptr, nullptr); });
    EXPECT_TRUE(mascot->openingEffect->activeSelf());
}

}  // namespace
}  // namespace battle_test
