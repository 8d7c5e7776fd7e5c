// The wind boss's send and hurricane on the whole road, in a room of two through the real
// director and the scripted players: the follower groups' sends fill each world's own gauge, the
// full gauge blows one hurricane that kills the ball on both worlds and leaves the obstacle at
// the ball's paused place under one Guid; two groups filling the gauge at once give one
// hurricane; a boss gone during the flight leaves the field as it was; a hurricane that cannot
// start in time is stocked; held-back relays leave the gauges alike; a world that has not grouped
// the sending followers groups them again; a turn action with a routine name or a part count of
// its own does nothing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/ChargeBossRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemyskill/ActuateEnemySkillWindSendAndHurricane.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace {

using battle_test::BattleRoom;
using battle_test::BattleSetup;
using battle_test::EnemiesOf;
using AeolusSendBoss = Ovani::Battle::EnemyTheAeolusController;
using Follower = Ovani::Battle::EnemyTheAeolusFollowerController;

constexpr uint32_t kQuest = 9017;
constexpr uint32_t kOneGroupWave = 111001;
constexpr uint32_t kTwoGroupWave = 111002;
constexpr int32_t kSpike = 143;  // the hurricane obstacle's object

AeolusSendBoss* BossOf(BattleSetup& s) {
    auto bosses = EnemiesOf<AeolusSendBoss>(s);
    return bosses.empty() ? nullptr : bosses.front();
}

// What one world showed of its hurricanes, frame by frame.
struct WorldLog {
    std::vector<int32_t> gauges;  // the gauge each time it changed
    int32_t lastGauge = 0;
    int hurricanes = 0;           // the hurricane's motion begun
    bool performing = false;
    int cycles = 0;               // the followers sent off to attack
    bool attacking = false;
    std::vector<Engine::Vector3> pausedBalls;  // the ball's place as each hurricane began
    std::vector<Engine::Guid> carriedBalls;
    std::map<std::string, Engine::Vector3> obstacles;  // the hurricane's obstacles, by Guid
    bool ballAliveAfterObstacle = false;
};

void Watch(BattleSetup& s, WorldLog& log) {
    AeolusSendBoss* boss = BossOf(s);
    if (!boss) return;
    if (boss->currentWindGauge != log.lastGauge) {
        log.lastGauge = boss->currentWindGauge;
        log.gauges.push_back(boss->currentWindGauge);
    }
    const bool performing = boss->flags.IsPerformingHurricane();
    if (performing && !log.performing) {
        ++log.hurricanes;
        if (Ovani::BallBaseController* ball = s.balls->CurrentBallController()) {
            log.pausedBalls.push_back(ball->position());
            log.carriedBalls.push_back(ball->guid());
        }
    }
    log.performing = performing;
    // The groups' followers are sent off together, so a frame in which any of them enters Attack
    // while none was attacking starts one cycle; the groups go on sending after one's follower is
    // killed, so the cycle is not read from one follower alone.
    bool attacking = false;
    for (const Follower* f : EnemiesOf<Follower>(s)) attacking = attacking || f->IsState(Ovani::ObjectState::Attack);
    if (attacking && !log.attacking) ++log.cycles;
    log.attacking = attacking;
    for (const auto& ref : s.registry->lists()) {
        if (!ref || static_cast<int32_t>(ref->objectID) != kSpike) continue;
        const std::string id = ref->guid().ToString();
        if (log.obstacles.count(id)) continue;
        log.obstacles.emplace(id, ref->position());
        for (Ovani::BallBaseController* ball : s.balls->Balls()) {
            if (!log.carriedBalls.empty() && ball->guid() == log.carriedBalls.back() && !ball->IsState(Ovani::ObjectState::Dead)) {
                log.ballAliveAfterObstacle = true;
            }
        }
    }
}

struct Played {
    battle_test::GalleryRun run;
    std::vector<WorldLog> worlds = std::vector<WorldLog>(2);
};

Played Play(uint32_t wave, int64_t relayDelayMs, long long frames,
            const std::function<void(BattleRoom&, long long, std::vector<WorldLog>&)>& extra = {}) {
    Played p;
    p.run = battle_test::PlayGalleryRoom(2, kQuest, {wave}, frames, battle_test::GalleryScript(), [&](BattleRoom& room, long long frame) {
        if (frame == 1 && relayDelayMs > 0) room.rooms().SetRelayDelayMs(relayDelayMs);
        for (size_t i = 0; i < 2; ++i) Watch(room.battle(i), p.worlds[i]);
        if (extra) extra(room, frame, p.worlds);
    });
    return p;
}

class WindRoom : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prompt_ = new Played(Play(kOneGroupWave, 0, 20000));
        held_ = new Played(Play(kOneGroupWave, 170, 20000));
        twoGroups_ = new Played(Play(kTwoGroupWave, 0, 20000));
    }
    static void TearDownTestSuite() {
        delete prompt_;
        delete held_;
        delete twoGroups_;
    }
    static Played* prompt_;
    static Played* held_;
    static Played* twoGroups_;
};
Played* WindRoom::prompt_ = nullptr;
Played* WindRoom::held_ = nullptr;
Played* WindRoom::twoGroups_ = nullptr;

TEST_F(WindRoom, TheHurricaneKillsTheBallOnBothWorldsAndLeavesTheObstacleWhereItWasPaused) {
    const Played& p = *prompt_;
    battle_test::ExpectAllWonAlike(p.run);
    for (size_t i = 0; i < 2; ++i) {
        const WorldLog& w = p.worlds[i];
        ASSERT_GE(w.hurricanes, 1) << "client " << i;
        ASSERT_FALSE(w.obstacles.empty()) << "client " << i;
        EXPECT_FALSE(w.ballAliveAfterObstacle) << "client " << i;
        // Each obstacle stands where the ball it took away was paused on the turn player's world:
        // the other world's ball is its smoothed copy, which may trail the owner's by a little
        // more than the tolerance when the hurricane catches it.
        size_t k = 0;
        for (const auto& [id, at] : w.obstacles) {
            bool matched = false;
            for (const WorldLog& any : p.worlds) {
                for (const Engine::Vector3& paused : any.pausedBalls) matched = matched || (paused - at).magnitude() < 1e-3f;
            }
            EXPECT_TRUE(matched) << "client " << i << " obstacle " << k++ << " at " << at.x << "," << at.z;
        }
        // The two followers' halves arrive together and fill the gauge; the hurricane empties it.
        ASSERT_GE(w.gauges.size(), 2u);
        EXPECT_EQ(w.gauges[0], 100);
        EXPECT_EQ(w.gauges[1], 0);
    }
    // One Guid for each obstacle, given by the message, on both worlds.
    std::vector<std::string> a, b;
    for (const auto& o : p.worlds[0].obstacles) a.push_back(o.first);
    for (const auto& o : p.worlds[1].obstacles) b.push_back(o.first);
    EXPECT_EQ(a, b);
    EXPECT_EQ(p.worlds[0].gauges, p.worlds[1].gauges);
}

TEST_F(WindRoom, HeldBackRelaysLeaveTheGaugesAlike) {
    // Each world moves its own gauge from its own run of the routine; with the relays held back
    // every world still receives every send, late, over the in-memory transport, and the gauges
    // pass through the same values.
    const Played& p = *held_;
    battle_test::ExpectAllWonAlike(p.run);
    EXPECT_EQ(p.worlds[0].gauges, p.worlds[1].gauges);
    EXPECT_EQ(p.worlds[0].hurricanes, p.worlds[1].hurricanes);
    EXPECT_EQ(p.worlds[0].cycles, p.worlds[1].cycles);
    const bool missed = p.worlds[0].gauges != p.worlds[1].gauges || p.worlds[0].cycles != p.worlds[1].cycles;
    ::testing::Test::RecordProperty("a_client_missed_a_send", missed ? "yes" : "no");
    ::testing::Test::RecordProperty("send_cycles", p.worlds[0].cycles);
}

TEST_F(WindRoom, TwoGroupsFillingTheGaugeAtOnceGiveOneHurricane) {
    const Played& p = *twoGroups_;
    battle_test::ExpectAllWonAlike(p.run);
    for (size_t i = 0; i < 2; ++i) {
        const WorldLog& w = p.worlds[i];
        ASSERT_GE(w.cycles, 1) << "client " << i;
        ASSERT_GE(w.hurricanes, 1) << "client " << i;
        // Both groups' cycles start together; the second to find the gauge full finds the lock
        // taken and leaves it to the first.
        EXPECT_LE(w.hurricanes, w.cycles) << "client " << i;
    }
    EXPECT_EQ(p.worlds[0].hurricanes, p.worlds[1].hurricanes);
}

TEST(WindRoomFlight, ABossGoneDuringTheFlightLeavesTheFieldAsItWas) {
    // Once a world's ball is carried off, both worlds lose the boss.
    bool removed = false;
    long long removedAt = 0;
    std::vector<std::string> after;
    Play(kOneGroupWave, 0, 1500, [&](BattleRoom& room, long long frame, std::vector<WorldLog>& worlds) {
        if (!removed) {
            BattleSetup& a = room.battle(0);
            AeolusSendBoss* boss = BossOf(a);
            Ovani::BallBaseController* ball = a.balls->CurrentBallController();
            if (!boss || !ball || !boss->flags.IsPerformingHurricane() || worlds[0].pausedBalls.empty()) return;
            if ((ball->position() - worlds[0].pausedBalls.back()).magnitude() < 0.05f) return;
            for (size_t i = 0; i < 2; ++i) {
                BattleSetup& s = room.battle(i);
                s.Do([&] {
                    if (AeolusSendBoss* b = BossOf(s)) s.registry->DestroyObjectLocal(b);
                });
            }
            removed = true;
            removedAt = frame;
            return;
        }
        if (frame != removedAt + 3) return;
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            const auto* tone = s.world().Find<Ovani::BattlePorts::ISceneTone>();
            after.push_back(fmt::format("balls paused {} players paused {} event camera {} obstacles {}", s.balls->IsPaused(),
                                        s.playerManager->IsPaused(), tone && tone->IsBusyLayerSelectiveEventCamera(),
                                        worlds[i].obstacles.size()));
        }
    });
    ASSERT_TRUE(removed);
    const std::string restored = "balls paused false players paused false event camera false obstacles 0";
    EXPECT_EQ(after, (std::vector<std::string>{restored, restored}));
}

TEST(WindRoomTimeOut, AHurricaneThatCannotStartInTimeIsStockedAndItsRoutineLeavesOneErrorLineOnEachWorld) {
    // From the moment the followers set off, both bosses stand where they cannot attack for longer
    // than the hurricane waits for them (5 s of real time, which the fixed frame clock drives):
    // the wait times out, the full gauge is stocked on both worlds, no hurricane plays, and each
    // world's routine, which nobody awaits, reports the time-out once at error level.
    Engine::LogCapture logs;
    long long heldAt = -1;
    bool released = false;
    std::vector<std::string> atRelease;
    Play(kOneGroupWave, 0, 1500, [&](BattleRoom& room, long long frame, std::vector<WorldLog>& worlds) {
        if (released) return;
        if (heldAt < 0) {
            bool sending = false;
            for (const Follower* f : EnemiesOf<Follower>(room.battle(0))) sending = sending || f->IsState(Ovani::ObjectState::Attack);
            if (!sending || !BossOf(room.battle(1))) return;
            heldAt = frame;
        }
        const bool release = frame >= heldAt + 240;
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            s.Do([&] {
                AeolusSendBoss* boss = BossOf(s);
                if (!boss) return;
                if (release) {
                    atRelease.push_back(fmt::format("stocked {} full {} hurricanes {}",
                                                    boss->GetUpdateState() == AeolusSendBoss::UpdateState::HurricaneStocked,
                                                    boss->IsFullWindPower(), worlds[i].hurricanes));
                    boss->StateChange(Ovani::ObjectState::Wait);
                } else if (!boss->IsState(Ovani::ObjectState::Stop)) {
                    boss->StateChange(Ovani::ObjectState::Stop);
                }
            });
        }
        released = release;
    });
    ASSERT_TRUE(released);
    EXPECT_EQ(atRelease, (std::vector<std::string>(2, "stocked true full true hurricanes 0")));
    size_t cancelled = 0, failed = 0;
    for (const auto& e : logs.Entries()) {
        cancelled += e.message == "Enemy_Fuujin:Hurricane Cancelled";
        if (e.message.rfind("Enemy_Fuujin:SendAndHurricane: ", 0) == 0) failed += e.type == Engine::LogType::Error ? 1 : 100;
    }
    EXPECT_EQ(cancelled, 2u);
    EXPECT_EQ(failed, 2u);
}

TEST(WindRoomRegroup, AClientThatHasNotGroupedTheSendingFollowersGroupsThemAgain) {
    // The other world forgets its groups after the appearance, as a client does that grouped its
    // followers before they were all set up: the turn player's send still fills both gauges and
    // both worlds get the same obstacles.
    bool forgotten = false;
    const Played p = Play(kOneGroupWave, 0, 1500, [&](BattleRoom& room, long long, std::vector<WorldLog>&) {
        BattleSetup& b = room.battle(1);
        AeolusSendBoss* boss = BossOf(b);
        if (forgotten || !boss || boss->dicSkillTableIdToFollowers.groups().empty()) return;
        b.Do([&] { boss->dicSkillTableIdToFollowers.Clear(); });
        forgotten = true;
    });
    ASSERT_TRUE(forgotten);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_GE(p.worlds[i].gauges.size(), 2u) << "client " << i;
        EXPECT_EQ(p.worlds[i].gauges[0], 100) << "client " << i;
        EXPECT_FALSE(p.worlds[i].obstacles.empty()) << "client " << i;
    }
    EXPECT_EQ(p.worlds[0].gauges, p.worlds[1].gauges);
    std::vector<std::string> a, b;
    for (const auto& o : p.worlds[0].obstacles) a.push_back(o.first);
    for (const auto& o : p.worlds[1].obstacles) b.push_back(o.first);
    EXPECT_EQ(a, b);
}

TEST(WindRoomPeer, ATurnActionWithAnUnknownRoutineOrPartCountDoesNothing) {
    Engine::LogCapture logs;
    bool sent = false;
    long long sentAt = 0;
    std::vector<Engine::LogEntry> entries;
    Play(kOneGroupWave, 0, 200, [&](BattleRoom& room, long long frame, std::vector<WorldLog>&) {
        BattleSetup& a = room.battle(0);
        AeolusSendBoss* boss = BossOf(a);
        // What the worlds logged in the frames the texts took to arrive and be read.
        if (sent && frame == sentAt + 10) entries = logs.Entries();
        if (sent || frame < 20 || !boss || !BossOf(room.battle(1))) return;
        sent = true;
        sentAt = frame;
        logs.Clear();
        const std::string g = boss->guid().ToString();
        for (const std::string& text : {"Tornado," + g + "," + g, "HurricaneOnly," + g, "HurricaneOnly," + g + "," + g + "," + g,
                                       "sendandhurricane," + g + "," + g}) {
            Ovani::ActuateSkillParam param;
            param.isEnemy = true;
            param.skillTableID = 111021;
            param.guidString = text;
            a.Do([&] { Ovani::AppNetworkManager::Of(a.world()).EnemyTurnAction(param); });
        }
    });
    ASSERT_TRUE(sent);
    size_t unknown = 0, count = 0, started = 0;
    for (const auto& e : entries) {
        unknown += e.message.find("指定名の関数が存在しません") != std::string::npos;
        count += e.message.find("パラメーターの数が合っていません") != std::string::npos;
        started += e.message.find("HURRICANE ONLY Start") != std::string::npos || e.message.find("SEND And HURRICANE Start") != std::string::npos;
    }
    // Each on both worlds: two names not in the table, two texts of the wrong part count.
    EXPECT_EQ(unknown, 4u);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(started, 0u);
}

}  // namespace

TEST(WindRoomHeldSpot, TheObstacleStandsWhereTheTurnPlayersBallWasPausedThoughItsSpotComesLate) {
    // As the turn player's ball is paused for the first hurricane, the relay starts to hold
    // everything back for longer than the other world's wind-up before it reads the ball's place:
    // that world's copy of the ball is still on its way to the spot. Both worlds still leave the
    // obstacle at the one spot the turn player's ball was paused at.
    size_t turn = 2;
    bool held = false, released = false;
    const Played p = Play(kOneGroupWave, 0, 20000, [&](BattleRoom& room, long long, std::vector<WorldLog>& worlds) {
        // Once both worlds have the obstacle the relay goes back to its pace and the room plays on.
        if (held && !released && !worlds[0].obstacles.empty() && !worlds[1].obstacles.empty()) {
            room.rooms().SetRelayDelayMs(0);
            released = true;
        }
        if (held) return;
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            Ovani::BallBaseController* ball = s.balls->CurrentBallController();
            if (!ball || !ball->isPaused || !s.director->IsMyTurn()) continue;
            turn = i;
            room.rooms().SetRelayDelayMs(1200);
            held = true;
        }
    });
    ASSERT_TRUE(held);
    ASSERT_LT(turn, 2u);
    ASSERT_FALSE(p.worlds[turn].obstacles.empty());
    // Each obstacle stands at one spot on both worlds, the turn player's paused ball's at the
    // room's precision.
    const auto& mine = p.worlds[turn].obstacles;
    const auto& theirs = p.worlds[1 - turn].obstacles;
    ASSERT_EQ(theirs.size(), mine.size());
    for (const auto& [id, at] : mine) {
        bool matched = false;
        for (const Engine::Vector3& paused : p.worlds[turn].pausedBalls) matched = matched || (paused - at).magnitude() < 5e-3f;
        EXPECT_TRUE(matched) << "obstacle " << id << " at " << at.x << "," << at.y << "," << at.z;
        ASSERT_TRUE(theirs.count(id)) << id;
        const Engine::Vector3 other = theirs.at(id);
        EXPECT_TRUE(other.x == at.x && other.y == at.y && other.z == at.z)
            << "obstacle " << id << " at " << at.x << "," << at.y << "," << at.z << " and " << other.x << "," << other.y << "," << other.z;
    }
    battle_test::ExpectAllWonAlike(p.run);
}
