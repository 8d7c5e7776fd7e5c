// A battle in a room of four client worlds (in-memory transport, one virtual clock): all four
// load, open together and play the first player's turn, the others following by the room's
// events alone. At every barrier the room passes, each client's digest of the shared state is
// the same, and no honest event is refused by a receiver's checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/BattleDigest.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerStage.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {
namespace {

using Framework::Touch::TouchGesture;
using Ovani::GameStateID;
using Ovani::Battle::BasicEnemyStandIn;
using Ovani::Battle::BattleDigestRecorder;

constexpr uint32_t kDeckAttack = 9201;  // 120 to the deck (tests/fixtures/master/battle)

BasicEnemyStandIn* EnemyOf(BattleSetup& s) {
    const auto& enemies = s.standIns->enemies->objects();
    return enemies.empty() ? nullptr : dynamic_cast<BasicEnemyStandIn*>(enemies.back().get());
}

void Aim(BattleSetup& battle, TouchGesture g, float x, float y) {
    battle.Do([&] {
        Framework::Touch::TouchParameter t(0, {x, y});
        t.Gesture = g;
        battle.director->gameShotController->OnTouchEvent(t);
    });
}

// The barriers passed so far by client i, as "name=digest" lines.
std::vector<std::string> Digests(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& d : s.Do([&] { return BattleDigestRecorder::Install(s.world()).digests(); })) {
        out.push_back(d.barrier + " " + d.state);
    }
    return out;
}

bool All(BattleRoom& room, GameStateID state) {
    for (size_t i = 0; i < room.size(); ++i) {
        if (room.battle(i).director->CurrentState() != state) return false;
    }
    return true;
}

TEST(RoomOfFour, FourClientsOpenAndPlayATurnWithEqualDigestsAtEveryBarrier) {
    Engine::LogCapture logs;
    BattleRoom room(4);
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] { BattleDigestRecorder::Install(s.world()); });
    }
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);

    // Through the barriers of Wait and Start to the first appearance.
    ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::EnemyAppear); }, 400));
    room.Frames(10);
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            s.balls->addForce = Engine::Vector3(0, 0, 6);
        });
        ASSERT_EQ(s.balls->Count(), 1u) << "the turn's ball, made by Alice's client, on client " << i;
    }
    // The wave's enemy, entered by the turn player's client as the appearance does.
    alice.Do([&] {
        alice.registry->Entry(Ovani::Battle::StandInIDs::BasicEnemy, Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0,
                              std::nullopt);
    });
    room.Frames(3);
    for (size_t i = 0; i < room.size(); ++i) {
        BasicEnemyStandIn* enemy = EnemyOf(room.battle(i));
        ASSERT_NE(enemy, nullptr) << "client " << i;
        Ovani::Table::EnemyTurnAttackInfo attack;
        attack.Param->EnemyTurnSkillTableID = kDeckAttack;
        attack.Param->Interval = 1;
        attack.TargetGroupIndexes = std::vector<int32_t>{0};
        attack.GroupCount = 1;
        room.battle(i).Do([&] { enemy->SetUp(5000, Ovani::AttributeID::Blue, 0, 0, {attack}); });
    }
    // The four players: the pools take the players' template, as the battle's preload takes a
    // deck's characters, and the host's creation events build the four slots on every client.
    std::vector<Engine::Task<void>> loads;
    std::vector<Ovani::PlayerManager*> managers;
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        loads.push_back(s.Do([&] {
            return s.pools->LoadSceneObject(Ovani::Battle::StandInIDs::Player, Framework::Utility::ObjectPool::PoolType::Temporary,
                                            true);
        }));
        managers.push_back(s.Do([] { return Engine::SceneObject::Create("PlayerManager")->AddComponent<Ovani::PlayerManager>(); }));
    }
    ASSERT_TRUE(room.Until([&] {
        for (auto& l : loads) {
            if (!l.IsCompleted()) return false;
        }
        return true;
    }, 60));
    const int32_t kind = static_cast<int32_t>(Ovani::Battle::StandInIDs::Player);
    alice.Do([&] { managers[0]->CreatePlayers({101, 201, 301, 401}, {kind, kind, kind, kind}); });
    ASSERT_TRUE(room.Until([&] {
        for (auto* m : managers) {
            if (m->Count() != 4) return false;
        }
        return true;
    }, 30));
    // Alice's slot has the turn; her character stands at the origin on every client.
    for (size_t i = 0; i < room.size(); ++i) {
        room.battle(i).Do([&] {
            managers[i]->SetCurrentPlayerController(0);
            Ovani::PlayerBaseController* p = managers[i]->Players()[0];
            p->SetJudgeGuide(OvaniTest::MakeJudgeGuide());
            p->isMyTurn = true;
            p->transform()->set_position(Engine::Vector3());
        });
    }
    Ovani::PlayerBaseController* player = managers[0]->Players()[0];
    Ovani::BallBaseController* ball = alice.Do([&] { return alice.balls->ControlBalls().front(); });
    alice.Do([&] { ball->attackPower = 1234; });
    // The turn's ball waits at Alice's character, on every client alike.
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] { s.balls->Balls().front()->set_position({0, 0, 0}); });
    }

    // Alice's turn: she serves, the others watch.
    for (size_t i = 0; i < room.size(); ++i) room.battle(i).Do([&] { room.battle(i).director->TurnAnnounce(); });
    ASSERT_TRUE(room.Until([&] {
        if (alice.director->CurrentState() != GameStateID::ServiceShot) return false;
        for (size_t i = 1; i < room.size(); ++i) {
            if (room.battle(i).director->CurrentState() != GameStateID::ServiceShotWait) return false;
        }
        return true;
    }));
    room.Frames(30);  // the floor hint's second
    Aim(alice, TouchGesture::Began, 540, 900);
    Aim(alice, TouchGesture::Drag, 540, 700);
    Aim(alice, TouchGesture::Tap, 540, 700);
    ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::Play); }, 10));
    ASSERT_TRUE(room.Until([&] { return ball->forward().z < 0.0f && ball->position().z < 0.5f; }, 60));
    alice.Do([&] {
        player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Engine::Vector2(100, 100)));
        player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Engine::Vector2(100, 100)));
    });
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f) << ball->position().x << "," << ball->position().z;
    ASSERT_TRUE(room.Until([&] { return EnemyOf(room.battle(3))->life < 5000; }, 120));
    ASSERT_TRUE(room.Until([&] { return ball->IsBuzzerBeater(); }, 1200)) << ball->life();
    alice.Do([&] { ball->SetDead(); });
    ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::WaitItemNextPosition); }, 60));
    alice.Do([&] { Ovani::AppNetworkManager::Current().ExitItemNextPosition(static_cast<int32_t>(GameStateID::EnemyAttack)); });
    ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::PlayerChange); }, 300));
    room.Frames(2);

    // Every client passed the same barriers holding the same state.
    const std::vector<std::string> first = Digests(alice);
    std::vector<std::string> barriers;
    for (const auto& line : first) barriers.push_back(line.substr(0, line.find(' ')));
    const std::vector<std::string> expected = {
        "Ovani.GameStateID.Wait", "Ovani.GameStateID.Start", "WaitItemNextPosition",
        "Ovani.GameManager+EnemyAttackSubState.AttackWait", "Ovani.GameManager+EnemyAttackSubState.TurnAttackEndWait",
        "Ovani.GameManager+EnemyAttackSubState.Attack", "Ovani.GameManager+EnemyAttackSubState.ExitWait",
        "Ovani.GameStateID.WaitNextTurn"};
    EXPECT_EQ(barriers, expected);
    for (size_t i = 1; i < room.size(); ++i) EXPECT_EQ(Digests(room.battle(i)), first) << "client " << i;
    // The turn left its mark on what was compared: the enemy's lost life and the deck's.
    EXPECT_LT(EnemyOf(room.battle(2))->life, 5000);
    EXPECT_NE(first.back().find(EnemyOf(alice)->guid().ToString() + ":2:"), std::string::npos) << first.back();
    EXPECT_NE(first.back().find(" deck=" + std::to_string(alice.director->deckHp->DeckHp) + "/"), std::string::npos);
    for (size_t i = 0; i < room.size(); ++i) {
        EXPECT_EQ(room.battle(i).director->playerTurnIndex(), 1) << "client " << i;
        EXPECT_EQ(room.battle(i).director->deckHp->DeckHp, alice.director->deckHp->DeckHp) << "client " << i;
    }
    for (const Engine::LogEntry& e : logs.Entries()) {
        EXPECT_EQ(e.message.find(" dropped: "), std::string::npos) << "a receiver refused an honest event: " << e.message;
    }
}

}  // namespace
}  // namespace battle_test
