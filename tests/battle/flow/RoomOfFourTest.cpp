// Battles in a room of four client worlds (in-memory transport, one virtual clock). The four
// load and open together and each plays its own turn while the others follow by the room's
// events alone; the fixture quest plays to its result with each client's scripted driver on
// its own turns; and when the turn player's client leaves, the others go on solo. At every
// barrier the room passes each client's digest of the shared state is the same, and no honest
// event is refused by a receiver's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/BattleRoom.h"
#include "battle/FixtureQuest.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/BarrierNames.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerStage.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace battle_test {
namespace {

using Framework::Touch::TouchGesture;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::BattleDigestRecorder;

constexpr uint32_t kDeckAttack = 9201;  // 120 to the deck (tests/fixtures/master/battle)

EnemyBaseController* EnemyOf(BattleSetup& s) {
    const auto& enemies = s.standIns->enemies->objects();
    return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
}

using battle_test::Aim;

using battle_test::Digests;

bool All(BattleRoom& room, GameStateID state) {
    for (size_t i = 0; i < room.size(); ++i) {
        if (room.battle(i).director->CurrentState() != state) return false;
    }
    return true;
}

// Four clients in a room with the battle loaded and the opening passed: the wave's enemy
// (entered by the host's client, as the appearance does) and the four players (the host's
// creation events build the four slots on every client).
class RoomOfFourBattle {
public:
    // Enough to stand four turns of about four Just hits each.
    static constexpr int32_t kEnemyLife = 30000;

    RoomOfFourBattle() : room(4) {
        for (size_t i = 0; i < room.size(); ++i) {
            BattleSetup& s = room.battle(i);
            s.Do([&] { BattleDigestRecorder::Install(s.world()); });
        }
    }

    void Open() {
        room.Start();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Through the barriers of Wait and Start and the first appearance to the first shot.
        ASSERT_TRUE(room.Until([&] { return AtTheShot(0); }, 400));
        room.Frames(10);
        for (size_t i = 0; i < room.size(); ++i) {
            BattleSetup& s = room.battle(i);
            s.Do([&] {
                OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
                // The field's slope toward the players, which brings a served ball back to the racket.
                s.balls->addForce = Engine::Vector3(0, 0, 6);
            });
            ASSERT_EQ(s.balls->Count(), 1u) << "the turn's ball, made by the turn player's client, on client " << i;
        }
        BattleSetup& host = room.battle(0);
        host.Do([&] {
            host.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0,
                                 std::nullopt);
        });
        ASSERT_TRUE(room.Until([&] {
            for (size_t i = 0; i < room.size(); ++i) {
                if (!EnemyOf(room.battle(i))) return false;
            }
            return true;
        }, 60));
        for (size_t i = 0; i < room.size(); ++i) {
            EnemyBaseController* enemy = EnemyOf(room.battle(i));
            ASSERT_NE(enemy, nullptr) << "client " << i;
            Ovani::Table::EnemyTurnAttackInfo attack;
            attack.Param->EnemyTurnSkillTableID = kDeckAttack;
            attack.Param->Interval = 1;
            attack.TargetGroupIndexes = std::vector<int32_t>{0};
            attack.GroupCount = 1;
            room.battle(i).Do([&] {
                enemy->SetUp(kEnemyLife, Ovani::AttributeID::Blue, 0, 0, OvaniTest::KeptAttacks({attack}));
                enemy->attackPower = enemy->defaultAttackPower = 100;
            });
        }
        std::vector<Engine::Task<void>> loads;
        for (size_t i = 0; i < room.size(); ++i) {
            BattleSetup& s = room.battle(i);
            loads.push_back(s.Do([&] {
                return s.pools->LoadSceneObject(Ovani::Battle::StandInIDs::Player,
                                                Framework::Utility::ObjectPool::PoolType::Temporary, true);
            }));
            managers.push_back(
                s.Do([] { return Engine::SceneObject::Create("PlayerManager")->AddComponent<Ovani::PlayerManager>(); }));
        }
        ASSERT_TRUE(room.Until([&] {
            for (auto& l : loads) {
                if (!l.IsCompleted()) return false;
            }
            return true;
        }, 60));
        const int32_t kind = static_cast<int32_t>(Ovani::Battle::StandInIDs::Player);
        host.Do([&] { managers[0]->CreatePlayers({101, 201, 301, 401}, {kind, kind, kind, kind}); });
        ASSERT_TRUE(room.Until([&] {
            for (auto* m : managers) {
                if (m->Count() != 4) return false;
            }
            return true;
        }, 30));
    }

    // The turn of card slot `slot`, whose owner is client `slot`: its character stands at the
    // origin with the turn's ball, serves straight ahead, swings Just as the ball comes back,
    // hits the enemy, and the ball drains out; then the item move and the enemy's turn, to the
    // change of player. The other clients follow by the room's events alone.
    void PlayTurn(size_t slot) {
        Ovani::BallBaseController* ball = nullptr;
        ServeAndHit(slot, &ball);
        if (::testing::Test::HasFatalFailure()) return;
        EndTurn(slot, ball);
    }

    // The turn up to its first hit on the enemy; `*ballOut` is the turn's ball.
    void ServeAndHit(size_t slot, Ovani::BallBaseController** ballOut) {
        BattleSetup& turn = room.battle(slot);
        // The change of player goes through the trigger sign, the items and the prank to the shot.
        ASSERT_TRUE(room.Until([&] { return AtTheShot(slot); }, 400)) << "slot " << slot;
        for (size_t i = 0; i < room.size(); ++i) {
            room.battle(i).Do([&] {
                managers[i]->SetCurrentPlayerController(static_cast<int32_t>(slot));
                Ovani::PlayerBaseController* p = managers[i]->Players()[slot];
                p->SetJudgeGuide(OvaniTest::MakeJudgeGuide());
                p->isMyTurn = i == slot;
                p->transform()->set_position(Engine::Vector3());
            });
        }
        // The opening makes the first turn's ball; a later turn's ball is made here, by the turn
        // player's client and for the whole room, while the change of player does not make it.
        turn.Do([&] {
            if (turn.balls->ControlBallCount() == 0) {
                turn.balls->Create(Ovani::ObjectIDs::Ball_Normal, turn.director->cardIndex(), {0, 0, 0}, {0, 0, 0}, 3000,
                                   Ovani::ObjectState::Wait, 0, 0.0f, 3000, 0.0f, 0, 0.0f);
            }
        });
        room.Until([&] {
            for (size_t i = 0; i < room.size(); ++i) {
                if (room.battle(i).balls->Count() != 1) return false;
            }
            return true;
        }, 10);
        ASSERT_EQ(turn.Do([&] { return turn.balls->ControlBallCount(); }), 1) << "slot " << slot;
        for (size_t i = 0; i < room.size(); ++i) ASSERT_EQ(room.battle(i).balls->Count(), 1u) << "slot " << slot << " client " << i;
        Ovani::BallBaseController* ball = turn.Do([&] { return turn.balls->ControlBalls().front(); });
        turn.Do([&] { ball->attackPower = 1234; });
        for (size_t i = 0; i < room.size(); ++i) {
            BattleSetup& s = room.battle(i);
            s.Do([&] { s.balls->Balls().front()->set_position({0, 0, 0}); });
        }
        const int32_t lifeBefore = EnemyOf(turn)->life;

        room.Frames(30);  // the floor hint's second
        Aim(turn, TouchGesture::Began, 540, 900);
        Aim(turn, TouchGesture::Drag, 540, 700);
        Aim(turn, TouchGesture::Tap, 540, 700);
        ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::Play); }, 10));
        ASSERT_TRUE(room.Until([&] { return ball->forward().z < 0.0f && ball->position().z < 0.5f; }, 60));
        Ovani::PlayerBaseController* player = managers[slot]->Players()[slot];
        // The serve locks the racket a moment; the swing comes once it is free.
        ASSERT_TRUE(room.Until([&] { return player->IsShotReturnOK(); }, 15)) << "slot " << slot;
        turn.Do([&] {
            player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Engine::Vector2(100, 100)));
            player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Engine::Vector2(100, 100)));
        });
        EXPECT_FLOAT_EQ(ball->speedPower, 16.0f) << "slot " << slot;
        ASSERT_TRUE(room.Until([&] {
            for (size_t i = 0; i < room.size(); ++i) {
                const EnemyBaseController* enemy = EnemyOf(room.battle(i));
                if (enemy && enemy->life >= lifeBefore) return false;
            }
            return true;
        }, 120)) << "slot " << slot;
        *ballOut = ball;
    }

    // The rest of the turn: the ball drains out, the item move and the enemy's turn, to the
    // change of player.
    void EndTurn(size_t slot, Ovani::BallBaseController* ball) {
        BattleSetup& turn = room.battle(slot);
        // The stage's edge check that ends a lifeless ball is not on this field: the turn
        // player's client ends it as that check does.
        ASSERT_TRUE(room.Until([&] { return ball->IsBuzzerBeater(); }, 1200)) << ball->life();
        turn.Do([&] { ball->SetDead(); });
        // The item move, decided by the turn player once every client is there, and the enemy turn.
        ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::WaitItemNextPosition); }, 60)) << "slot " << slot;
        ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::PlayerChange); }, 400)) << "slot " << slot;
        room.Frames(2);
    }

    // The turn player's client serves, the others wait for its shot.
    bool AtTheShot(size_t slot) {
        for (size_t i = 0; i < room.size(); ++i) {
            const GameStateID want = i == slot ? GameStateID::ServiceShot : GameStateID::ServiceShotWait;
            if (room.battle(i).director->CurrentState() != want) return false;
        }
        return true;
    }

    BattleRoom room;
    std::vector<Ovani::PlayerManager*> managers;
};

TEST(RoomOfFour, EachClientPlaysItsTurnWithEqualDigestsAtEveryBarrier) {
    Engine::LogCapture logs;
    RoomOfFourBattle w;
    BattleRoom& room = w.room;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (size_t slot = 0; slot < 4; ++slot) {
        w.PlayTurn(slot);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        for (size_t i = 0; i < room.size(); ++i) {
            EXPECT_EQ(room.battle(i).director->playerTurnIndex(), static_cast<int32_t>((slot + 1) % 4)) << "client " << i;
        }
    }
    BattleSetup& alice = room.battle(0);

    // Every client passed the same barriers holding the same state.
    const std::vector<std::string> first = Digests(alice);
    std::vector<std::string> barriers;
    for (const auto& line : first) barriers.push_back(line.substr(0, line.find(' ')));
    std::vector<std::string> expected = {"Ovani.GameStateID.Wait", "Ovani.GameStateID.Start"};
    for (int turn = 0; turn < 4; ++turn) {
        // The first turn starts at the wave's appearance (whose barrier writes no digest: each
        // enemy's appearance runs on its client's clock from its creation) and deals the panels;
        // every later one passes the change of player's cut and the trigger sign and deals the
        // panels of a turn after a shot.
        const std::vector<std::string> before =
            turn == 0 ? std::vector<std::string>{"Ovani.GameStateID.ItemAppear", "Ovani.GameStateItemAppear+ItemAppearState.Appear"}
                      : std::vector<std::string>{"Ovani.GameStatePlayerChange+PlayerChangeSubState.EndBreakCutWait", "Ovani.GameStateID.EnemyActiveSkillTriggerSign",
                                                 "Ovani.GameStateID.ItemAppear",
                                                 "Ovani.GameStateItemAppear+ItemAppearState.AppearNextWait",
                                                 "Ovani.GameStateItemAppear+ItemAppearState.AppearNextOtherWait"};
        expected.insert(expected.end(), before.begin(), before.end());
        expected.push_back("Ovani.GameStateID.EnemyPrank");
        expected.push_back("Ovani.GameStateEnemyPrank+EnemyPrankState.ExitWait");
        // The enemy turn's skills run on through its TurnAttackEndWait barrier, so no digest is
        // written there.
        for (const char* b : {"Ovani.GameStateID.WaitItemNextPosition", "Ovani.GameManager+EnemyAttackSubState.AttackWait",
                              "Ovani.GameManager+EnemyAttackSubState.Attack", "Ovani.GameManager+EnemyAttackSubState.ExitWait",
                              "Ovani.GameStateID.WaitNextTurn"}) {
            expected.push_back(b);
        }
    }
    EXPECT_EQ(barriers, expected);
    for (const auto& b : barriers) EXPECT_TRUE(Ovani::IsBarrierNameInUse(b)) << b << " is not a barrier of the table";
    for (size_t i = 1; i < room.size(); ++i) EXPECT_EQ(Digests(room.battle(i)), first) << "client " << i;
    // The turns left their mark on what was compared: the enemy's lost life and the deck's.
    EXPECT_LT(EnemyOf(room.battle(2))->life, RoomOfFourBattle::kEnemyLife);
    // The enemy's entry: guid, kind 2 (enemy), state, its life as it stands now, and where it stands.
    const std::string& last = first.back();
    const size_t at = last.find(EnemyOf(alice)->guid().ToString() + ":2:");
    ASSERT_NE(at, std::string::npos) << last;
    // (The enemy's flags and countdowns follow from its '!'.)
    const std::string entry = last.substr(at, std::min(last.find(',', at), last.find('!', at)) - at);
    const std::string lifeAndPlace = ":" + std::to_string(EnemyOf(alice)->life) + "@0/0/4";
    EXPECT_EQ(entry.substr(entry.size() - lifeAndPlace.size()), lifeAndPlace) << entry;
    EXPECT_NE(first.back().find(" deck=" + std::to_string(alice.director->deckHp->DeckHp) + "/"), std::string::npos);
    for (const Engine::LogEntry& e : logs.Entries()) {
        EXPECT_EQ(e.message.find(" dropped: "), std::string::npos) << "a receiver refused an honest event: " << e.message;
    }
}

// The fixture quest in a room of four, each client's scripted driver playing only its own turns
// with the real characters on the sloping field, with the room's relays held back by `relayDelayMs(frame)` (0: prompt). What each client
// passed and ended with, for the tests below to compare.
struct FixtureQuestRun {
    std::vector<std::vector<std::string>> digests;    // per client: "barrier state" lines
    std::vector<std::vector<std::string>> finishIds;  // per client: the finish request's players
    std::vector<std::string> traces;                  // per client: its states with their frames
    std::vector<int> shots, swings, justSwings;
    std::vector<bool> won;
    std::vector<GameStateID> states;
    std::vector<int32_t> waves, scores;
    std::vector<std::vector<std::string>> uiCalls;  // per client: the battle screen's calls
    std::vector<int> finishes;                      // per client: the finish requests it sent
    std::vector<bool> solo;                          // per client: it ended out of the room
};

// What goes wrong in a room of the fixture quest, looked at once a frame after the frame has run:
// it sets `gone[i]` for a client whose process is gone (its driver plays no more and the run does
// not wait for it), and may enter client i's battle scene again with `reload(i)`, as a lost
// room's answered dialog does.
using RoomHarm = std::function<void(BattleRoom& room, std::vector<bool>& gone, const std::function<void(size_t)>& reload)>;

// The characters' entrance clip made `seconds` long on client `s`.
void SetEntranceLength(BattleSetup& s, float seconds) {
    s.Do([&] {
        const Ovani::PlayerManager* players = Ovani::PlayerManager::Instance();
        if (!players) return;
        for (Ovani::PlayerBaseController* p : players->Players()) {
            Engine::SimpleAnimator* animator = p->Animator();
            if (!animator) continue;
            for (const auto& clip : animator->clipList) {
                if (clip->name() == "stagein") clip->length = seconds;
            }
        }
    });
}

// `firstWave`, when given, is the wave asset the quest opens with on every client; the drivers
// answer the continue questions with `continueAnswers` (only the host's client is asked); an
// `entranceSeconds` above 0 is the length of the characters' entrance.
FixtureQuestRun PlayFixtureQuest(const std::function<int64_t(long long)>& relayDelayMs,
                                 const std::function<bool(size_t, long long)>& held = {}, uint32_t firstWave = 0,
                                 const std::deque<bool>& continueAnswers = {}, float entranceSeconds = 0.0f,
                                 const RoomHarm& harm = {}) {
    FixtureQuestRun run;
    BattleRoom room(4);
    run.finishIds.resize(room.size());
    run.finishes.assign(room.size(), 0);
    const auto useQuest = [&](BattleSetup& s) {
        auto waves = UseFixtureQuest(s);
        if (firstWave != 0) waves->waves[kFixtureQuestWaves[0]] = FixtureWaveAsset(firstWave);
    };
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        useQuest(s);
        s.Do([&] {
            BattleDigestRecorder::Install(s.world());
            s.world().Get<Ovani::BattleFinishService>().finishGame = [&run, i](const Ovani::Api::Game::GameFinishBody& body)
                -> Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> {
                run.finishIds[i] = body.ClearPlayerIds;
                ++run.finishes[i];
                auto reply = std::make_shared<Ovani::Api::Game::GameFinishResponse>();
                reply->GameId = body.GameId;
                reply->GameResult = std::make_shared<Ovani::Api::Game::GameResultInfo>();
                co_return reply;
            };
        });
    }
    // Guids from a seeded source per client, so that two runs name their objects alike.
    for (size_t i = 0; i < room.size(); ++i) room.client(i).world.Get<Engine::GuidSource>().Seed(i + 1);
    room.Start();
    if (::testing::Test::HasFatalFailure()) return run;
    std::vector<std::unique_ptr<OvaniClient::BattleDriver>> drivers;
    const auto drive = [&](size_t i, long long frame) {
        drivers[i] = std::make_unique<OvaniClient::BattleDriver>(room.client(i).world,
                                                                 OvaniClient::BattleScript{{0.0f, 10.0f, -10.0f}, continueAnswers, 2, true, {}});
        drivers[i]->Observe(frame);
    };
    drivers.resize(room.size());
    for (size_t i = 0; i < room.size(); ++i) drive(i, 0);
    // A client whose process is gone runs no more frames.
    std::vector<bool> gone(room.size(), false);
    room.held = [&](size_t client, long long frame) { return gone[client] || (held && held(client, frame)); };
    long long frame = 0;
    // The battle entered again gets a player of its own, as the client's restart gives it.
    const auto reload = [&](size_t i) {
        drivers[i].reset();
        room.Reload(i, useQuest);
        drive(i, frame);
    };
    auto over = [&] {
        for (size_t i = 0; i < drivers.size(); ++i) {
            if (!gone[i] && !drivers[i]->IsOver()) return false;
        }
        return true;
    };
    // Long enough for the slowest schedule below (a client playing one frame in three).
    for (frame = 1; frame <= 36000 && !over(); ++frame) {
        room.rooms().SetRelayDelayMs(relayDelayMs(frame));
        // A client sitting the frame out plays no part in it, its driver neither.
        std::vector<bool> stepped;
        for (size_t i = 0; i < drivers.size(); ++i) stepped.push_back(!room.Held(i) && !gone[i]);
        for (size_t i = 0; i < drivers.size(); ++i) {
            if (entranceSeconds > 0.0f) SetEntranceLength(room.battle(i), entranceSeconds);
            if (stepped[i]) drivers[i]->BeforeFrame();
        }
        room.Frames(1);
        for (size_t i = 0; i < drivers.size(); ++i) {
            if (stepped[i]) drivers[i]->Observe(frame);
        }
        if (harm) harm(room, gone, reload);
    }
    for (size_t i = 0; i < room.size(); ++i) {
        std::string trace;
        for (const auto& c : drivers[i]->trace()) trace += std::string(Ovani::GameStateName(c.state)) + "@" + std::to_string(c.frame) + " ";
        run.traces.push_back(trace);
        run.digests.push_back(Digests(room.battle(i)));
        run.shots.push_back(drivers[i]->shots());
        run.swings.push_back(drivers[i]->swings());
        run.justSwings.push_back(drivers[i]->justSwings());
        run.won.push_back(drivers[i]->IsWon());
        run.states.push_back(room.battle(i).director->CurrentState());
        run.waves.push_back(room.battle(i).director->gameWaveController->WaveIndex);
        run.scores.push_back(room.battle(i).director->deckHp->Score());
        run.uiCalls.push_back(room.battle(i).standIns->ui->calls);
        run.solo.push_back(!room.client(i).room->IsMultiplay());
    }
    return run;
}

// Three waves, the last a boss wave, to the result, with the battle's own appearances. Every
// client passes the same barriers with the same digest, reaches Finish with the same score, and
// sends a finish request that lists the four players.
TEST(RoomOfFour, TheFixtureQuestPlaysToTheResultOnEveryClient) {
    Engine::LogCapture logs;
    const FixtureQuestRun run = PlayFixtureQuest([](long long) { return int64_t{0}; });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 4u);
    // Each played its own turn of the four, and every client won.
    for (size_t i = 0; i < run.digests.size(); ++i) {
        EXPECT_TRUE(run.won[i]) << "client " << i << ": " << run.traces[i];
        EXPECT_EQ(run.states[i], GameStateID::Finish) << "client " << i;
        EXPECT_EQ(run.waves[i], 3) << "client " << i;
        EXPECT_EQ(run.scores[i], run.scores[0]) << "client " << i;
    }
    // The same barriers, with the same shared state at each.
    const std::vector<std::string>& first = run.digests[0];
    std::vector<std::string> barriers;
    for (const auto& line : first) barriers.push_back(line.substr(0, line.find(' ')));
    ASSERT_GE(barriers.size(), 3u);
    EXPECT_EQ(barriers[0], "Ovani.GameStateID.Wait");
    EXPECT_EQ(barriers[1], "Ovani.GameStateID.Start");
    // The boss wave's warning is met while its boss may still be appearing on a late client: it
    // writes no digest; the boss wave's own barriers follow it.
    EXPECT_EQ(std::find(barriers.begin(), barriers.end(), "Ovani.GameStateID.BossWarning"), barriers.end());
    EXPECT_NE(std::find(barriers.begin(), barriers.end(), "Ovani.GameStateID.EnemyActiveSkillTriggerSign"), barriers.end());
    for (const auto& b : barriers) EXPECT_TRUE(Ovani::IsBarrierNameInUse(b)) << b << " is not a barrier of the table";
    // Each member serves on its own turns only, the turns going round the members in seat order:
    // a member serves once more than a later seat, or as often; the first member's serve meets the
    // union-soul holders, and the union vorch that follows brings the rest of the first wave down in
    // that turn. A ball a member swings at as it comes back off the walls is returned Just.
    for (size_t i = 0; i < run.digests.size(); ++i) {
        EXPECT_GE(run.shots[i], 1) << "client " << i << ": " << run.traces[i];
        EXPECT_LE(run.shots[i], run.shots[0]) << "client " << i << ": " << run.traces[i];
        EXPECT_GE(run.shots[i] + 1, run.shots[0]) << "client " << i << ": " << run.traces[i];
        if (i > 0) {
            EXPECT_LE(run.shots[i], run.shots[i - 1]) << "client " << i;
        }
        EXPECT_EQ(run.justSwings[i], run.swings[i]) << "client " << i;
    }
    for (size_t i = 1; i < run.digests.size(); ++i) EXPECT_EQ(run.digests[i], first) << "client " << i;
    // Each client's finish request lists the four players.
    for (size_t i = 0; i < run.digests.size(); ++i) {
        EXPECT_EQ(run.finishIds[i], (std::vector<std::string>{"uA", "uB", "uC", "uD"})) << "client " << i;
    }
    for (const Engine::LogEntry& e : logs.Entries()) {
        EXPECT_EQ(e.message.find(" dropped: "), std::string::npos) << "a receiver refused an honest event: " << e.message;
    }
}

// Every client still playing is at the union vorch's timing gauge, its first member's stop taken.
bool AtTheGaugePastItsFirstStop(BattleRoom& room, const std::vector<bool>& gone) {
    for (size_t i = 0; i < room.size(); ++i) {
        if (gone[i]) continue;
        const auto& ui = *room.battle(i).standIns->ui;
        const auto judges = std::count_if(ui.calls.begin(), ui.calls.end(),
                                          [](const std::string& c) { return c.rfind("GaugeJudgeTeamSkillGauge(", 0) == 0; });
        if (!ui.teamSkillGauge.performing() || judges != 1) return false;
    }
    return true;
}

// Whether client i's screen took a stop of the gauge for member `member`.
bool JudgedFor(const FixtureQuestRun& run, size_t i, int member) {
    const std::string tail = "," + std::to_string(member) + ")";
    return std::any_of(run.uiCalls[i].begin(), run.uiCalls[i].end(), [&](const std::string& c) {
        return c.rfind("GaugeJudgeTeamSkillGauge(", 0) == 0 && c.size() > tail.size() && c.compare(c.size() - tail.size(), tail.size(), tail) == 0;
    });
}

// Dave's process dies while the room stands at the union vorch's timing gauge (Carol's, the first
// wave's third turn), his stop still to come. Nobody waits for it: the host stops the gauge for
// him as it plays his slots, and the three left go on in the room to their win, alike, each with
// one finish request.
TEST(RoomOfFour, AMemberLostAtTheTimingGaugeIsStoppedForByTheHost) {
    Engine::LogCapture logs;
    bool killed = false;
    const FixtureQuestRun run = PlayFixtureQuest([](long long) { return int64_t{0}; }, {}, 0, {}, 0.0f,
                                                 [&](BattleRoom& room, std::vector<bool>& gone, const auto&) {
                                                     if (killed || !AtTheGaugePastItsFirstStop(room, gone)) return;
                                                     killed = true;
                                                     gone[3] = true;
                                                     room.rooms().DropConnections("uD");
                                                 });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(killed) << "the room never stood at the gauge";
    for (size_t i : {0u, 1u, 2u}) {
        EXPECT_TRUE(run.won[i]) << "client " << i << ": " << run.traces[i];
        EXPECT_EQ(run.states[i], GameStateID::Finish) << "client " << i;
        EXPECT_EQ(run.finishes[i], 1) << "client " << i;
        EXPECT_FALSE(run.solo[i]) << "client " << i;
        EXPECT_TRUE(JudgedFor(run, i, 3)) << "Dave's stop, client " << i;
        EXPECT_EQ(run.scores[i], run.scores[0]) << "client " << i;
    }
    EXPECT_EQ(run.digests[1], run.digests[0]);
    EXPECT_EQ(run.digests[2], run.digests[0]);
    for (const Engine::LogEntry& e : logs.Entries()) {
        EXPECT_EQ(e.message.find(" dropped: "), std::string::npos) << "a receiver refused an honest event: " << e.message;
    }
}

// Dave's connection is lost while the room stands at the gauge, his stop still to come: his room is
// gone, his player answers the dialog, and his battle starts again solo and plays to its win with
// one finish request; the others, whose host stops for him, play on in the room to theirs.
TEST(RoomOfFour, AMemberWhoseRoomIsLostAtTheTimingGaugePlaysOnSoloToItsWin) {
    bool dropped = false, answered = false;
    size_t dialogs = 0;
    const FixtureQuestRun run = PlayFixtureQuest([](long long) { return int64_t{0}; }, {}, 0, {}, 0.0f,
                                                 [&](BattleRoom& room, std::vector<bool>& gone, const auto& reload) {
                                                     if (!dropped) {
                                                         if (!AtTheGaugePastItsFirstStop(room, gone)) return;
                                                         dropped = true;
                                                         room.rooms().DropConnections("uD");
                                                         return;
                                                     }
                                                     auto& shown = *room.client(3).fakes.dialogs;
                                                     if (answered || shown.dialogs.empty()) return;
                                                     answered = true;
                                                     dialogs = shown.dialogs.size();
                                                     room.client(3).Do([&] { shown.PressOk(); });
                                                     reload(3);
                                                 });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(dropped) << "the room never stood at the gauge";
    ASSERT_TRUE(answered) << "the lost room showed no dialog";
    EXPECT_EQ(dialogs, 1u);
    EXPECT_TRUE(run.won[3]) << run.traces[3];
    EXPECT_EQ(run.states[3], GameStateID::Finish);
    EXPECT_EQ(run.finishes[3], 1);
    EXPECT_TRUE(run.solo[3]);
    for (size_t i : {0u, 1u, 2u}) {
        EXPECT_TRUE(run.won[i]) << "client " << i << ": " << run.traces[i];
        EXPECT_EQ(run.states[i], GameStateID::Finish) << "client " << i;
        EXPECT_EQ(run.finishes[i], 1) << "client " << i;
        EXPECT_FALSE(run.solo[i]) << "client " << i;
        EXPECT_TRUE(JudgedFor(run, i, 3)) << "Dave's stop, client " << i;
    }
    EXPECT_EQ(run.digests[1], run.digests[0]);
    EXPECT_EQ(run.digests[2], run.digests[0]);
}

// A swing still playing when the turn's ball ends: the turn player's client ends it by its own
// clip, the others by theirs or by its event, each at a moment of its own while the room waits at
// WaitItemNextPosition. The character takes its wave-end pose as the ball ends, on every client
// before that barrier, so what the barrier sees does not hang on those moments.
TEST(RoomOfFour, ASwingPlayingAsTheBallEndsLeavesTheSameStateAtTheNextBarrier) {
    struct Case {
        int lead;         // frames between the swing and the ball's end
        int64_t relayMs;  // how late the room's relays come
    };
    for (const Case c : {Case{0, 0}, Case{8, 0}, Case{14, 0}, Case{4, 100}, Case{10, 100}, Case{14, 200}}) {
        SCOPED_TRACE("swing " + std::to_string(c.lead) + " frames before the end, relays late by " + std::to_string(c.relayMs));
        RoomOfFourBattle w;
        BattleRoom& room = w.room;
        w.Open();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        room.rooms().SetRelayDelayMs(c.relayMs);
        Ovani::BallBaseController* ball = nullptr;
        w.ServeAndHit(0, &ball);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        BattleSetup& turn = room.battle(0);
        ASSERT_TRUE(room.Until([&] { return ball->IsBuzzerBeater(); }, 1200));
        Ovani::PlayerBaseController* player = w.managers[0]->Players()[0];
        // Wait for the last return's swing to end, then swing again, at nothing.
        ASSERT_TRUE(room.Until([&] { return player->IsState(Ovani::ObjectState::Wait) && player->IsShotReturnOK(); }, 60));
        turn.Do([&] {
            player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Engine::Vector2(100, 100)));
            player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Engine::Vector2(100, 100)));
        });
        ASSERT_TRUE(player->IsState(Ovani::ObjectState::Attack));
        room.Frames(c.lead);
        turn.Do([&] { ball->SetDead(); });
        ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::WaitItemNextPosition); }, 60));
        ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::PlayerChange); }, 400));
        const std::vector<std::string> first = Digests(room.battle(0));
        const auto at = std::find_if(first.begin(), first.end(), [](const std::string& d) { return d.rfind("Ovani.GameStateID.WaitItemNextPosition ", 0) == 0; });
        ASSERT_NE(at, first.end());
        const std::string entry = player->guid().ToString() + ":1:" + std::to_string(static_cast<int32_t>(Ovani::ObjectState::Event)) + ":";
        EXPECT_NE(at->find(entry), std::string::npos) << "the turn character in its wave-end pose: " << *at;
        for (size_t i = 1; i < room.size(); ++i) EXPECT_EQ(Digests(room.battle(i)), first) << "client " << i;
    }
}

// A room whose deck HP runs out ends: the host's client is asked to continue (the others wait
// for its answer), a yes fills the deck and plays on, the next defeat's no ends every client's
// battle in Gameover, and every client passes the same barriers on the way.
TEST(RoomOfFour, ARoomWhoseDeckRunsOutEndsByTheHostsContinueAnswers) {
    const FixtureQuestRun run =
        PlayFixtureQuest([](long long) { return int64_t{0}; }, {}, kDefeatWaveAsset, std::deque<bool>{true, false});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 4u);
    for (size_t i = 0; i < run.digests.size(); ++i) {
        SCOPED_TRACE(run.traces[i]);
        const std::string& t = run.traces[i];
        EXPECT_EQ(t.substr(t.rfind(' ', t.size() - 2) + 1, 9), "Gameover@") << "client " << i;
        EXPECT_FALSE(run.won[i]) << "client " << i;
        const size_t yes = t.find("ContinueYes@");
        ASSERT_NE(yes, std::string::npos) << "client " << i;
        EXPECT_NE(t.find("Turnover@", yes), std::string::npos) << "client " << i;
        EXPECT_NE(t.find("Gameover@", yes), std::string::npos) << "client " << i;
        const auto& calls = run.uiCalls[i];
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowContinueMulti()"), i == 0 ? 2 : 0) << "client " << i;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowContinueWait()"), i == 0 ? 0 : 2) << "client " << i;
        EXPECT_TRUE(run.finishIds[i].empty()) << "a lost battle sends no finish request, client " << i;
    }
    // Every client passes the same barriers with the same shared state at each.
    ASSERT_GE(run.digests[0].size(), 3u);
    for (size_t i = 1; i < run.digests.size(); ++i) EXPECT_EQ(run.digests[i], run.digests[0]) << "client " << i;
}

// An entrance of three seconds, played by each client's own clock at the opening and at every
// change of player: the barriers after it are met once it is over, so it is over at them on every
// client, with relays prompt or late.
TEST(RoomOfFour, ALongEntranceIsOverOnEveryClientAtTheBarriersAfterIt) {
    const FixtureQuestRun prompt = PlayFixtureQuest([](long long) { return int64_t{0}; }, {}, 0, {}, 3.0f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const FixtureQuestRun late =
        PlayFixtureQuest([](long long frame) { return static_cast<int64_t>((frame * 37) % 5) * 35; }, {}, 0, {}, 3.0f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(prompt.digests.size(), 4u);
    for (size_t i = 0; i < prompt.digests.size(); ++i) {
        EXPECT_EQ(prompt.states[i], GameStateID::Finish) << "client " << i << ": " << prompt.traces[i];
        EXPECT_EQ(late.states[i], GameStateID::Finish) << "client " << i << ": " << late.traces[i];
        EXPECT_EQ(prompt.digests[i], prompt.digests[0]) << "client " << i;
        EXPECT_EQ(late.digests[i], prompt.digests[i]) << "client " << i;
    }
}

// The shared state is the events' alone: however long the relays take and however many frames
// each client waits at its barriers, the room passes the same barriers with the same digests as
// the room with prompt relays, from the wait at the start to the result.
TEST(RoomOfFour, HowLongClientsWaitAtTheBarriersLeavesTheSharedStateAsItIs) {
    const FixtureQuestRun prompt = PlayFixtureQuest([](long long) { return int64_t{0}; });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    struct Schedule {
        const char* name;
        std::function<int64_t(long long)> relayDelayMs;
        std::function<bool(size_t, long long)> held;
    };
    const Schedule schedules[] = {
        // 0 to 140 ms, changing with the frame: the room's queue keeps the relays in order, so
        // every client waits alike, but not alike from one barrier to the next.
        {"relays late by a changing delay", [](long long frame) { return static_cast<int64_t>((frame * 37) % 5) * 35; }, {}},
        // The opening's relays a second and a half late: the host's characters reach the others
        // after their own opening has played, and their game start waits for them.
        {"the opening's relays late by 1.5 s", [](long long frame) { return frame < 200 ? int64_t{1500} : int64_t{0}; }, {}},
        // Each client at a pace of its own (Alice plays one frame in three, Bob one in two, Carol
        // two in three, Dave every one), so the turn player is at times the last to arrive and
        // at times the first, and each waits a different number of frames.
        {"clients at their own paces",
         [](long long) { return int64_t{40}; },
         [](size_t client, long long frame) {
             switch (client) {
                 case 0: return frame % 3 != 0;
                 case 1: return frame % 2 != 0;
                 case 2: return frame % 3 == 0;
                 default: return false;
             }
         }},
    };
    for (const Schedule& schedule : schedules) {
        SCOPED_TRACE(schedule.name);
        const FixtureQuestRun late = PlayFixtureQuest(schedule.relayDelayMs, schedule.held);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(late.digests.size(), prompt.digests.size());
        for (size_t i = 0; i < late.digests.size(); ++i) {
            EXPECT_EQ(late.states[i], GameStateID::Finish) << "client " << i << ": " << late.traces[i];
            // The waits themselves differ: the run is not the prompt one frame for frame.
            EXPECT_NE(late.traces[i], prompt.traces[i]) << "client " << i;
            ASSERT_FALSE(prompt.digests[i].empty()) << "client " << i;
            EXPECT_EQ(prompt.digests[i].front().substr(0, prompt.digests[i].front().find(' ')), "Ovani.GameStateID.Wait");
            EXPECT_EQ(late.digests[i].size(), prompt.digests[i].size()) << "client " << i;
            // The first barrier that differs, with what each run held there.
            for (size_t b = 0; b < std::min(prompt.digests[i].size(), late.digests[i].size()); ++b) {
                if (late.digests[i][b] == prompt.digests[i][b]) continue;
                ADD_FAILURE() << "client " << i << ", barrier " << b << "\n prompt: " << prompt.digests[i][b]
                              << "\n late:   " << late.digests[i][b];
                break;
            }
            EXPECT_EQ(late.scores[i], prompt.scores[i]) << "client " << i;
        }
    }
}

// The turn player's client leaves during Play. The others lose the room with the turn-player-left
// dialog; on its OK each disconnects and enters the battle again, solo, from the opening: a room
// writes no play snapshot, so there is nothing to resume.
TEST(RoomOfFour, WhenTheTurnPlayerLeavesTheOthersGoOnSoloFromTheOpening) {
    Engine::LogCapture logs;
    RoomOfFourBattle w;
    BattleRoom& room = w.room;
    std::vector<std::shared_ptr<Ovani::Battle::BattleSuspendService>> suspend;
    for (size_t i = 0; i < room.size(); ++i) {
        suspend.push_back(room.battle(i).Do([&] { return Ovani::Battle::InstallBattleSuspendService(room.battle(i).world()); }));
    }
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Bob's turn comes second: Alice plays hers, then Bob serves and leaves while his ball is in play.
    w.PlayTurn(0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Ovani::BallBaseController* ball = nullptr;
    w.ServeAndHit(1, &ball);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(All(room, GameStateID::Play));
    room.client(1).Do([] { Ovani::AppNetworkManager::Current().Disconnect(); });

    const std::string leftMessage = Ovani::AppNetworkManager::MSG_TURN_PLAYER_LEFT;
    for (size_t i : {0u, 2u, 3u}) {
        auto& dialogs = *room.client(i).fakes.dialogs;
        ASSERT_TRUE(room.Until([&] { return dialogs.last() == leftMessage; }, 60)) << "client " << i << ": " << dialogs.last();
        EXPECT_FALSE(room.client(i).room->IsMultiplay()) << "client " << i;
        // Nothing to resume: the room battle wrote no play snapshot.
        EXPECT_FALSE(suspend[i]->store().IsExistsPlayInterruptedData()) << "client " << i;
        const int before = room.client(i).fakes.transition->transitions;
        room.client(i).Do([&] { dialogs.PressOk(); });
        EXPECT_TRUE(room.battle(i).director->IsExit()) << "client " << i;
        EXPECT_EQ(room.client(i).fakes.transition->transitions, before + 1) << "client " << i;
    }
    // Each enters the battle scene again, on its own.
    for (size_t i : {0u, 2u, 3u}) {
        room.Reload(i);
        BattleSetup& solo = room.battle(i);
        EXPECT_FALSE(solo.director->isResumePlay) << "client " << i;
        std::vector<GameStateID> states;
        ASSERT_TRUE(room.Until([&] {
            const GameStateID now = solo.director->CurrentState();
            if (states.empty() || states.back() != now) states.push_back(now);
            return now == GameStateID::EnemyAppear;
        }, 400)) << "client " << i;
        EXPECT_EQ(states.front(), GameStateID::Wait) << "client " << i;
        EXPECT_EQ(solo.balls->Count(), 1u) << "the solo player's own ball, client " << i;
        EXPECT_EQ(solo.director->playerTurnIndex(), 0) << "client " << i;
        EXPECT_EQ(solo.director->turnIndex, 0u) << "client " << i;
    }
    for (const Engine::LogEntry& e : logs.Entries()) {
        EXPECT_EQ(e.message.find(" dropped: "), std::string::npos) << "a receiver refused an honest event: " << e.message;
    }
}

// Alice's turn to its first hit, the four clients' union gauges full and their cards of dps
// 1000 to 4000, and Alice's button pressed: the union vorch begins on every client.
void StartUnionVorch(RoomOfFourBattle& w) {
    BattleRoom& room = w.room;
    for (size_t i = 0; i < room.size(); ++i) CachePlayerSkillTable(room.battle(i), [&] { room.Frames(1); });
    Ovani::BallBaseController* ball = nullptr;
    w.ServeAndHit(0, &ball);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] {
            s.director->SetupUnionVorchParameter(4, 4);
            auto& cards = s.standIns->quest->cards;
            for (size_t c = 0; c < cards.size(); ++c) {
                cards[c].attack = static_cast<int32_t>(1000 * (c + 1));
                cards[c].ballTime = 1000;
            }
            // Each member stops the gauge at a score of its own: Alice 100, Bob 90, Carol 80, Dave 70.
            s.standIns->ui->teamSkillGauge.script = {100, 90, 80, 70};
        });
    }
    BattleSetup& alice = room.battle(0);
    ASSERT_TRUE(alice.Do([&] { return alice.director->RequestUnionVorch(); }));
}

// The union vorch played to the ball's return (at most `frames` frames), then what every client
// must share: the same strike from the same four scores, the strike's bullet seen on all four,
// the turn player's 1021 and ball return alone, and the same digests, the barrier after the
// strike among them.
void ExpectTheUnionVorchAlikeOnEveryClient(RoomOfFourBattle& w, int frames) {
    BattleRoom& room = w.room;
    std::vector<bool> struck(room.size(), false);
    ASSERT_TRUE(room.Until(
        [&] {
            for (size_t i = 0; i < room.size(); ++i) {
                if (!LiveBullets<Ovani::BulletUnionVorchController>(room.battle(i)).empty()) struck[i] = true;
            }
            return All(room, GameStateID::BallReturn);
        },
        frames));
    BattleSetup& alice = room.battle(0);
    const int32_t power = alice.director->unionVorchAttackPower();
    EXPECT_GT(power, 0);
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        std::string gaugeCalls;
        for (const auto& call : s.standIns->ui->calls) {
            if (call.find("TeamSkill") != std::string::npos) (gaugeCalls += call) += " ";
        }
        EXPECT_EQ(s.standIns->ui->teamSkillGauge.Scores(), (std::vector<int32_t>{100, 90, 80, 70})) << "client " << i << ": " << gaugeCalls;
        EXPECT_EQ(s.director->unionVorchAttackPower(), power) << "client " << i;
        EXPECT_EQ(s.director->unionVorchParameter.ChargeNumber, 0) << "client " << i;
        EXPECT_TRUE(struck[i]) << "client " << i;
        const auto counts = s.world().Get<Engine::Coverage>().Snapshot();
        const auto& sent = counts.Codes(Engine::Coverage::Family::EventSent);
        const auto begun = sent.find(static_cast<int>(Ovani::AppNetworkEventCode::TeamSkillPerformance));
        const auto returned = sent.find(static_cast<int>(Ovani::AppNetworkEventCode::BallReturn));
        EXPECT_EQ(begun == sent.end() ? 0u : begun->second, i == 0 ? 1u : 0u) << "client " << i;
        EXPECT_EQ(returned == sent.end() ? 0u : returned->second, i == 0 ? 1u : 0u) << "client " << i;
    }
    const std::string barrier = "Ovani.GameStateUnionVorchPerformance+UnionVorchPerformanceSubState.WaitEndSkillExecute";
    // The strike attacks on past its barrier, its hits on their way from the turn player: no
    // digest is written there, and the barriers after it compare what it did.
    const auto first = Digests(alice);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(std::find_if(first.begin(), first.end(), [&](const std::string& d) { return d.rfind(barrier, 0) == 0; }), first.end());
    for (const auto& d : first) EXPECT_TRUE(Ovani::IsBarrierNameInUse(d.substr(0, d.find(' ')))) << d;
    for (size_t i = 1; i < room.size(); ++i) EXPECT_EQ(Digests(room.battle(i)), first) << "client " << i;
}

// The union vorch with four members: the turn player's button starts it on every client, each
// computes the same strike from the four members' scores, the strike's bullet stands on all
// four, the barrier after it releases them together and the ball comes back once.
TEST(RoomOfFour, TheUnionVorchPlaysOnceWithFourMembers) {
    RoomOfFourBattle w;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    StartUnionVorch(w);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(w.room.Until([&] { return All(w.room, GameStateID::UnionVorchPerformance); }, 30));
    ExpectTheUnionVorchAlikeOnEveryClient(w, 900);
}

// Where client `s`'s union vorch performance stands.
Ovani::Battle::UnionVorchPerformance::SubState UnionVorchSubState(BattleSetup& s) {
    return static_cast<Ovani::GameStateUnionVorchPerformance&>(s.director->gameStateController->GetGameState(
                                                                     GameStateID::UnionVorchPerformance))
        .performance.subState();
}

// A client that comes late to the timing gauge (its frames held back while the others reach it
// and the first member's stop falls due): the members' turns at the gauge wait for it, so every
// stop reaches it with its gauge there to take it, and the room leaves the union vorch together
// with the same scores, instead of the late client refusing the stops and the room waiting at
// the gauge for ever.
TEST(RoomOfFour, AClientLateToTheTimingGaugeTakesEveryStop) {
    using Sub = Ovani::Battle::UnionVorchPerformance::SubState;
    const auto sub = UnionVorchSubState;
    for (const size_t late : {size_t{0}, size_t{3}}) {
        SCOPED_TRACE("client " + std::to_string(late) + " late");
        RoomOfFourBattle w;
        BattleRoom& room = w.room;
        w.Open();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        bool holding = false;
        room.held = [&](size_t client, long long) { return holding && client == late; };
        StartUnionVorch(w);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Once every client has begun the show, the late one stops while the others reach the
        // gauge, and for long enough after that for the first member's stop to fall due.
        ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::UnionVorchPerformance); }, 30));
        holding = true;
        ASSERT_TRUE(room.Until(
            [&] {
                for (size_t i = 0; i < room.size(); ++i) {
                    if (i != late && sub(room.battle(i)) != Sub::WaitForGaugeInput) return false;
                }
                return true;
            },
            600));
        room.Frames(30);
        EXPECT_NE(sub(room.battle(late)), Sub::WaitForGaugeInput);
        holding = false;
        ExpectTheUnionVorchAlikeOnEveryClient(w, 900);
    }
}

// Dave's connection is lost as the gauge begins: Alice's and Dave's clients have begun it, Bob's
// and Carol's, held back, begin it only after they have heard that he left. Every client's gauge
// still has the four members the slots were dealt to, the host stops for Dave, and the three left
// in the room take the same four stops and strike alike, instead of two gauges of three members
// and two of four waiting at different barriers for ever.
TEST(RoomOfFour, AMemberWhoLeavesAsTheGaugeBeginsIsInEveryClientsGauge) {
    using Sub = Ovani::Battle::UnionVorchPerformance::SubState;
    const auto sub = UnionVorchSubState;
    RoomOfFourBattle w;
    BattleRoom& room = w.room;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    bool holding = false;
    room.held = [&](size_t client, long long) { return holding && (client == 1 || client == 2); };
    StartUnionVorch(w);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] { return All(room, GameStateID::UnionVorchPerformance); }, 30));
    holding = true;
    ASSERT_TRUE(room.Until([&] { return sub(room.battle(0)) == Sub::WaitForGaugeInput && sub(room.battle(3)) == Sub::WaitForGaugeInput; },
                           600));
    room.rooms().DropConnections("uD");
    ASSERT_TRUE(room.Until([&] { return room.client(0).room->Players().size() == 3; }, 30));
    ASSERT_NE(sub(room.battle(1)), Sub::WaitForGaugeInput);
    holding = false;
    ASSERT_TRUE(room.Until(
        [&] {
            for (size_t i : {0u, 1u, 2u}) {
                if (room.battle(i).director->CurrentState() != GameStateID::BallReturn) return false;
            }
            return true;
        },
        900))
        << "Alice in " << static_cast<int>(sub(room.battle(0))) << ", Bob in " << static_cast<int>(sub(room.battle(1)));
    const int32_t power = room.battle(0).director->unionVorchAttackPower();
    EXPECT_GT(power, 0);
    for (size_t i : {0u, 1u, 2u}) {
        BattleSetup& s = room.battle(i);
        EXPECT_EQ(s.standIns->ui->teamSkillGauge.Scores(), (std::vector<int32_t>{100, 90, 80, 70})) << "client " << i;
        EXPECT_EQ(s.director->unionVorchAttackPower(), power) << "client " << i;
    }
    EXPECT_EQ(Digests(room.battle(1)), Digests(room.battle(0)));
    EXPECT_EQ(Digests(room.battle(2)), Digests(room.battle(0)));
}

// The union vorch's attribute is that of the card of the turn's member, counted among the members
// in the order they first hold a slot. Bob's leaving puts his slot on the host; the member count
// of Carol, who holds the turn, stays what every client counted before he left, so a client that
// computes the strike after hearing of it strikes as one that computed it before.
TEST(RoomOfFour, AMemberWhoLeftDoesNotShiftTheTurnMembersAttribute) {
    RoomOfFourBattle w;
    BattleRoom& room = w.room;
    w.Open();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto strike = [&](size_t i) {
        BattleSetup& s = room.battle(i);
        return s.Do([&] {
            auto& cards = s.standIns->quest->cards;
            const Ovani::AttributeID attributes[] = {Ovani::AttributeID::Red, Ovani::AttributeID::Blue, Ovani::AttributeID::Green,
                                                     Ovani::AttributeID::Purple};
            for (size_t c = 0; c < cards.size() && c < 4; ++c) cards[c].attribute = attributes[c];
            const int32_t turn = s.director->playerTurnIndex_;
            s.director->playerTurnIndex_ = 2;
            s.director->CalcUnionVorchAttackPower({100, 90, 80, 70});
            s.director->playerTurnIndex_ = turn;
            return s.director->unionVorchAttributeId;
        });
    };
    const Ovani::AttributeID before = strike(0);
    EXPECT_EQ(before, Ovani::AttributeID::Green);
    room.rooms().DropConnections("uB");
    ASSERT_TRUE(room.Until([&] { return room.client(0).room->Players().size() == 3 && room.client(2).room->Players().size() == 3; }, 30));
    ASSERT_EQ(room.client(0).fakes.order->OrderList()[1].UserId, "uA") << "the host plays Bob's slot";
    for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(strike(i), before) << "client " << i;
}

}  // namespace
}  // namespace battle_test
