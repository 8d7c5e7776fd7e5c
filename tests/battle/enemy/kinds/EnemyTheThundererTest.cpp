// The thunder boss in two worlds of one room: the turn player's commands (room event 1077) move
// the gauge, the update state and the follower countdowns alike on both; the commands wait in
// the boss's queue and apply in arrival order, die with the boss, and a command's bad values are
// skipped one at a time; a device's application pause cuts its routines. Its resume records are
// read and written by python3's json, and 1077 by python3-msgpack.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/InterruptedRecordsJson.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/scene/SceneManager.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/ExternalTool.h"
#include "serialization/PythonMsgpack.h"
#include "ChargeBossRoom.h"

namespace {

using battle_test::BattleSetup;
using ThundererKindBoss = Ovani::Battle::EnemyTheThundererController;
using Follower = Ovani::Battle::EnemyTheThundererFollowerController;
using Ovani::EnemyRaijinThunderParam;
using Command = EnemyRaijinThunderParam::Command;

constexpr uint32_t kGroupA = 93001, kGroupB = 93002;
constexpr float kOneFrame = 1.0f / 30.0f;

using battle_test::ThunderCommand;

struct ThunderRoom : battle_test::ChargeBossRoom<ThundererKindBoss, Follower> {
    // Alice sends the command as the routines will; each world takes it in the update after it
    // arrives (the other world's a few frames later).
    void Send(const EnemyRaijinThunderParam& p) {
        w.a->Do([&] { Ovani::AppNetworkManager::Current().SendEnemyRaijinThunder(p); });
        w.room.Frames(8);
    }
    void ExpectBoth(int32_t gauge, int32_t auras, ThundererKindBoss::UpdateState state) {
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            EXPECT_EQ(boss(*s).CurrentElectricGauge(), gauge);
            EXPECT_EQ(boss(*s).eftAuras.Lit(), auras);
            EXPECT_EQ(boss(*s).GetUpdateState(), state);
            EXPECT_EQ(s->standIns->ui->chargeGauge.now, gauge);
            EXPECT_EQ(s->standIns->ui->chargeGauge.animating, gauge == 100);
        }
    }
};

TEST(TheThundererRoom, SupplyCyclesAndCommandsLeaveBothWorldsAlike) {
    ThunderRoom r;
    r.Start({kGroupA, kGroupB}, 2, 1.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    // What the routine does on the other world as it begins: its record of the cycle starts there.
    const auto routineBegins = [&](uint32_t group) {
        b.Do([&] { r.boss(b).CheckAndSyncState(ThundererKindBoss::UpdateState::Normal, group); });
    };
    // A second of play: each group's countdown ends on the turn player's world, which alone asks
    // for the supply routine, once per group, and records the cycle. The other world, which plays
    // the turn at the pace its relays come in, counted none. The followers wait for the routine to
    // have them attack.
    r.w.room.Frames(25);
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(r.boss(*s).SupplyInfoOf(kGroupA) != nullptr, s == &a);
        EXPECT_EQ(r.boss(*s).SupplyInfoOf(kGroupB) != nullptr, s == &a);
        for (Follower* f : r.followers(*s)) {
            EXPECT_EQ(f->supplyTimer->finished, s == &a);
            if (s == &b) {
                EXPECT_EQ(f->supplyTimer->time, 0.0f);
            }
            EXPECT_TRUE(f->IsState(Ovani::ObjectState::Wait));
        }
    }
    EXPECT_EQ(r.boss(a).routineRequests, 2);
    EXPECT_EQ(r.boss(b).routineRequests, 0);
    routineBegins(kGroupA);
    routineBegins(kGroupB);
    ASSERT_NE(r.boss(b).SupplyInfoOf(kGroupA), nullptr);
    r.ExpectAlike();

    const ThundererKindBoss& boss = r.boss(a);
    r.Send(ThunderCommand(boss, Command::Supply, kGroupA, 39));
    r.ExpectBoth(39, 1, ThundererKindBoss::UpdateState::Normal);
    r.Send(ThunderCommand(boss, Command::Supply, kGroupB, 1));
    r.ExpectBoth(40, 2, ThundererKindBoss::UpdateState::Normal);
    EXPECT_TRUE(r.boss(b).IsReceivedElectricityFrom(kGroupA));

    // What the routine does on every world: each follower able to attacks, supplies and waits again.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (Follower* f : r.followers(*s)) {
                if (f->IsAbleToAttack()) f->Attack();
                EXPECT_TRUE(f->IsPreparedSupplyElectricity());
                f->StartElectricSupply();
                f->EndElectricSupply();
            }
        });
        for (Follower* f : r.followers(*s)) EXPECT_TRUE(f->IsState(Ovani::ObjectState::Wait));
    }
    // A cycle in which none of the group succeeded comes round after a frame; one with a success
    // after the group's own countdown.
    r.Send(ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupA, 40, 0, kOneFrame, 0));
    r.Send(ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupB, 40, 0, 1.0f, 0));
    for (BattleSetup* s : {&a, &b}) {
        const auto followers = r.followers(*s);
        EXPECT_FLOAT_EQ(followers[0]->supplyTimer->length, kOneFrame);
        EXPECT_FLOAT_EQ(followers[2]->supplyTimer->length, 1.0f);
        EXPECT_EQ(r.boss(*s).SupplyInfoOf(kGroupB), nullptr);
    }
    r.ExpectAlike();

    // A supply past the top stops at 100 with all five auras and the screen's gauge flickering;
    // the cycle's thunder was cancelled, so every world stocks it.
    r.w.room.Frames(2);
    ASSERT_NE(r.boss(a).SupplyInfoOf(kGroupA), nullptr);
    EXPECT_EQ(r.boss(b).SupplyInfoOf(kGroupA), nullptr);
    routineBegins(kGroupA);
    r.Send(ThunderCommand(boss, Command::Supply, kGroupA, 500));
    r.ExpectBoth(100, 5, ThundererKindBoss::UpdateState::Normal);
    r.Send(ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupA, 100, 1, 1.0f, 1));
    r.ExpectBoth(100, 5, ThundererKindBoss::UpdateState::ThunderStocked);
    r.ExpectAlike();
    // Without a master row the stock time is a frame: the turn player fires "ThunderOnly" at once.
    EXPECT_FLOAT_EQ(r.boss(b).ThunderStockFireTime, kOneFrame);
    EXPECT_EQ(r.boss(a).routineRequests, 4);
    EXPECT_EQ(r.boss(b).routineRequests, 0);

    // The thunder struck: its finish empties the gauge on both and stops the flicker.
    r.Send(ThunderCommand(boss, Command::FinishThunderOnly, 0, 100, 0, 0.0f, 2));
    r.ExpectBoth(0, 0, ThundererKindBoss::UpdateState::Normal);
    for (BattleSetup* s : {&a, &b}) EXPECT_EQ(r.boss(*s).ThunderState, ThundererKindBoss::ThunderExecuteState::NotEnoughPower);
    r.ExpectAlike();
}

TEST(TheThundererRoom, TheStockTimeCountsLivePlayFromEachTurnOnTheTurnPlayerOnly) {
    ThunderRoom r;
    r.Start({kGroupA}, 1, 100.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            r.boss(*s).ThunderStockFireTime = 1.0f;
            r.boss(*s).StockThunder();
        });
    }
    r.w.room.Frames(10);
    EXPECT_EQ(r.boss(a).routineRequests, 0);
    // While the enemies' movement is paused the countdown holds.
    auto pause = [&](bool on) {
        for (BattleSetup* s : {&a, &b}) {
            s->Do([&] {
                auto* enemies = Ovani::Battle::EnemyManager::Of(s->world());
                on ? enemies->MovePausedAll(1) : enemies->MoveUnPausedAll(1);
            });
        }
    };
    pause(true);
    r.w.room.Frames(40);
    EXPECT_EQ(r.boss(a).routineRequests, 0);
    pause(false);
    // A new turn starts the countdown afresh: half a second already counted is forgotten.
    for (BattleSetup* s : {&a, &b}) s->Do([&] { Ovani::Battle::EnemyManager::Of(s->world())->NotifyGameStateExitWaitNextTurn(); });
    r.w.room.Frames(15);
    EXPECT_EQ(r.boss(a).routineRequests, 0);
    r.w.room.Frames(10);
    EXPECT_EQ(r.boss(a).routineRequests, 1);
    EXPECT_EQ(r.boss(b).routineRequests, 0);
    EXPECT_FALSE(r.boss(a).thunderStockTimer.has_value());
}

// A device put in the background cuts the routines its boss and followers run, each follower
// noting why; coming back gives each a new source for the next ones. The other device plays on.
TEST(TheThundererRoom, AnApplicationPauseCutsTheRoutinesAndItsReturnGivesNewSources) {
    ThunderRoom r;
    r.Start({kGroupA}, 2, 100.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    r.w.room.Frames(2);
    std::vector<Engine::CancellationToken> tokens;
    const auto take = [&](const std::unique_ptr<Engine::CancellationTokenSource>& source) {
        ASSERT_NE(source, nullptr);
        tokens.push_back(source->Token());
    };
    take(r.boss(a).ActiveAttackCancellationTokenSource);
    for (Follower* f : r.followers(a)) take(f->ActiveAttackCancellationTokenSource);
    const auto pause = [&](bool paused) { a.Do([&] { a.world().Get<Engine::SceneManager>().SendApplicationPause(paused); }); };

    pause(true);
    for (const Engine::CancellationToken& t : tokens) EXPECT_TRUE(t.IsCancellationRequested());
    EXPECT_EQ(r.boss(a).ActiveAttackCancellationTokenSource, nullptr);
    for (Follower* f : r.followers(a)) {
        EXPECT_EQ(f->ActiveAttackCancellationTokenSource, nullptr);
        EXPECT_EQ(f->ActiveAttackCancelDescription, Follower::CancelDesc::ApplicationPaused);
        EXPECT_FALSE(f->IsAbleToAttack());
    }
    EXPECT_NE(r.boss(b).ActiveAttackCancellationTokenSource, nullptr);

    pause(false);
    ASSERT_NE(r.boss(a).ActiveAttackCancellationTokenSource, nullptr);
    EXPECT_FALSE(r.boss(a).ActiveAttackCancellationTokenSource->IsCancellationRequested());
    for (Follower* f : r.followers(a)) {
        ASSERT_NE(f->ActiveAttackCancellationTokenSource, nullptr);
        EXPECT_EQ(f->ActiveAttackCancelDescription, Follower::CancelDesc::Invalid);
        EXPECT_TRUE(f->IsAbleToAttack());
    }
}

TEST(TheThundererRoom, QueuedCommandsApplyInOrderAndBadValuesAreSkippedOneByOne) {
    ThunderRoom r;
    r.Start({kGroupA}, 2, 100.0f);
    BattleSetup& a = *r.w.a;
    ThundererKindBoss& boss = r.boss(a);
    struct Case {
        const char* what;
        EnemyRaijinThunderParam command;
        int32_t gauge;
        ThundererKindBoss::UpdateState state;
        float timer;  // the group's countdown length after it
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a supply adds", ThunderCommand(boss, Command::Supply, kGroupA, 30), 30, ThundererKindBoss::UpdateState::Normal, 100.0f},
        {"a negative supply adds nothing", ThunderCommand(boss, Command::Supply, kGroupA, -50), 30, ThundererKindBoss::UpdateState::Normal, 100.0f},
        {"a huge supply fills and does not wrap", ThunderCommand(boss, Command::Supply, kGroupA, std::numeric_limits<int32_t>::max()), 100,
         ThundererKindBoss::UpdateState::Normal, 100.0f},
        {"a bad update state keeps the state, the gauge still forced",
         ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupA, 20, 7, 2.0f, 0), 20, ThundererKindBoss::UpdateState::Normal, 2.0f},
        {"a bad thunder state keeps the gauge, the state still set",
         ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupA, 90, 1, 3.0f, 9), 100, ThundererKindBoss::UpdateState::ThunderStocked, 3.0f},
        {"a bad countdown keeps the countdowns", ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupA, 50, 0, nan, 0), 50,
         ThundererKindBoss::UpdateState::Normal, 3.0f},
        {"a negative countdown keeps them too", ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroupA, 50, 0, -1.0f, 0), 50,
         ThundererKindBoss::UpdateState::Normal, 3.0f},
        {"an unknown command changes nothing", ThunderCommand(boss, static_cast<Command>(7), kGroupA, 0, 1, 9.0f, 2), 50,
         ThundererKindBoss::UpdateState::Normal, 3.0f},
        {"an unknown group resets no follower", ThunderCommand(boss, Command::FinishSupplyAndThunder, 5, 10, 0, 4.0f, 0), 10,
         ThundererKindBoss::UpdateState::Normal, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.Do([&] {
            boss.AddFreshSupplyInfo(kGroupA);
            boss.AddEnemyRaijinThunderParam(c.command);
        });
        r.w.room.Frames(1);
        EXPECT_EQ(boss.CurrentElectricGauge(), c.gauge);
        EXPECT_EQ(boss.GetUpdateState(), c.state);
        EXPECT_FLOAT_EQ(r.followers(a)[0]->supplyTimer->length, c.timer);
    }

    // In arrival order: the force between the two supplies sets the gauge they add to.
    a.Do([&] {
        boss.SetUpdateState(0);
        boss.AddFreshSupplyInfo(kGroupA);
        boss.AddEnemyRaijinThunderParam(ThunderCommand(boss, Command::Supply, kGroupA, 30));
        boss.AddEnemyRaijinThunderParam(ThunderCommand(boss, Command::FinishThunderOnly, 0, 10, 0, 0.0f, 0));
        boss.AddEnemyRaijinThunderParam(ThunderCommand(boss, Command::Supply, kGroupA, 25));
    });
    EXPECT_EQ(boss.receivedEnemyRaijinThunderParams.size(), 3u);
    r.w.room.Frames(1);
    EXPECT_EQ(boss.CurrentElectricGauge(), 35);

    // A boss that dies with commands queued drops them; its auras and the screen's gauge go out.
    a.Do([&] {
        boss.AddEnemyRaijinThunderParam(ThunderCommand(boss, Command::Supply, kGroupA, 100));
        boss.Dead(boss.life, Engine::Vector3());
    });
    r.w.room.Frames(1);
    EXPECT_TRUE(boss.receivedEnemyRaijinThunderParams.empty());
    EXPECT_EQ(boss.CurrentElectricGauge(), 0);
    EXPECT_EQ(boss.eftAuras.Lit(), 0);
}

TEST(TheThundererRoom, CommandsWrittenByPythonApplyInArrivalOrder) {
    ThunderRoom r;
    r.Start({kGroupA}, 1, 100.0f);
    BattleSetup& b = *r.w.b;
    ThundererKindBoss& boss = r.boss(b);
    b.Do([&] { boss.AddFreshSupplyInfo(kGroupA); });
    const std::string guid = boss.guid().ToString();
    auto command = [&](int c, int value, int state, const char* timer, int thunder, uint32_t group) {
        return "({'_guidRaijin': '" + guid + "', '_followerSkillTableId': " + std::to_string(group) + ", '_command': " + std::to_string(c) +
               ", '_electricChargeAmountOrForceValue': " + std::to_string(value) + ", '_raijinUpdateState': " + std::to_string(state) +
               ", '_followerElectricChargeTimer': " + timer + ", '_raijinThunderState': " + std::to_string(thunder) + "}, True)";
    };
    const auto bytes = OvaniTest::PythonEncode("[" + command(1, 30, 0, "0.0", 0, kGroupA) + ", " + command(3, 10, 0, "0.0", 0, 0) + ", " +
                                               command(1, 25, 0, "0.0", 0, kGroupA) + ", " + command(2, 60, 0, "2.5", 0, kGroupA) + "]");
    ASSERT_EQ(bytes.size(), 4u);
    // They come from the turn player, all before the boss's next update.
    b.Do([&] {
        for (const auto& item : bytes) {
            Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::EnemyRaijinThunder, item, "uA");
        }
        EXPECT_EQ(boss.receivedEnemyRaijinThunderParams.size(), 4u);
        EXPECT_EQ(boss.CurrentElectricGauge(), 0);
    });
    r.w.room.Frames(1);
    // 30, forced to 10, 35, then forced to 60 with the group's next countdown of 2.5 s.
    EXPECT_EQ(boss.CurrentElectricGauge(), 60);
    EXPECT_FLOAT_EQ(r.followers(b)[0]->supplyTimer->length, 2.5f);
    EXPECT_EQ(boss.SupplyInfoOf(kGroupA), nullptr);
}

std::string Python(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

// The line the enemy stacked last.
std::string LastLine(BattleSetup& s) { return s.registry->interruptedRecords().back().second; }

TEST(TheThundererRoom, ResumeRecordsRoundTripThroughPythonsJson) {
    ThunderRoom r;
    r.Start({kGroupA}, 1, 4.0f);
    BattleSetup& a = *r.w.a;
    ThundererKindBoss& boss = r.boss(a);
    Follower& follower = *r.followers(a)[0];
    // The receiver index goes round the five.
    std::vector<Engine::Vector3> at;
    a.Do([&] {
        for (int i = 0; i < 6; ++i) at.push_back(boss.GetNextReceiverXform());
    });
    EXPECT_EQ(at[5], at[0]);
    EXPECT_NE(at[1], at[0]);
    EXPECT_EQ(boss.currentReceiverIndex, 1);

    a.Do([&] {
        boss.StockThunder();
        boss.StackInterruptedData();
    });
    const std::string bossLine = LastLine(a);
    EXPECT_EQ(Python(bossLine, "print(r['objectID'], r['_updateState'], r['_currentElectricGauge'], r['_currentReceiverIndex'])\n"),
              "150 1 100 1\n");
    a.Do([&] { follower.StackInterruptedData(); });
    const std::string followerLine = LastLine(a);
    EXPECT_EQ(Python(followerLine, "print(r['objectID'], r['_supplyTimer'])\n"), "151 4\n");

    // python moves the receiver and writes in its own key order; the boss takes it back whole.
    const std::string theirs =
        Python(bossLine, "r['_currentReceiverIndex'] = 4\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const std::string followerTheirs = Python(followerLine, "r['_supplyTimer'] = 2.5\nprint(json.dumps(r))\n");
    a.Do([&] {
        boss.SetElectricity(0);
        boss.SetUpdateState(0);
        boss.LoadInterruptedData(theirs);
        boss.NotifyFinishedEnemyPositionManagerAdd();
        follower.LoadInterruptedData(followerTheirs);
        follower.NotifyFinishedEnemyPositionManagerAdd();
    });
    EXPECT_EQ(boss.currentReceiverIndex, 4);
    EXPECT_EQ(boss.CurrentElectricGauge(), 100);
    EXPECT_EQ(boss.GetUpdateState(), ThundererKindBoss::UpdateState::ThunderStocked);
    ASSERT_TRUE(boss.thunderStockTimer.has_value());
    EXPECT_EQ(boss.thunderStockTimer->time, 0.0f);
    EXPECT_FLOAT_EQ(follower.supplyTimer->length, 2.5f);
    EXPECT_FALSE(follower.supplyTimer->finished);

    // A countdown out of range, or a record of another kind, leaves the master's countdown (4 s),
    // not one that has run out, whatever the last resume gave.
    for (const std::string& bad : {Python(followerLine, "r['_supplyTimer'] = -1\nprint(json.dumps(r))\n"),
                                   Python(followerLine, "r['_supplyTimer'] = 1e9\nprint(json.dumps(r))\n"), bossLine}) {
        a.Do([&] {
            follower.LoadInterruptedData(followerTheirs);
            follower.NotifyFinishedEnemyPositionManagerAdd();
            follower.LoadInterruptedData(bad);
            follower.NotifyFinishedEnemyPositionManagerAdd();
        });
        EXPECT_FLOAT_EQ(follower.supplyTimer->length, 4.0f) << bad;
        EXPECT_FALSE(follower.supplyTimer->finished) << bad;
    }

    // A record of another kind is not read through: the boss keeps its defaults.
    a.Do([&] {
        boss.updateStateTmp = ThundererKindBoss::UpdateState::Normal;
        boss.currentElectricGaugeTmp = 0;
        boss.currentReceiverIndexTmp = 0;
        boss.LoadInterruptedData(followerLine);
        boss.NotifyFinishedEnemyPositionManagerAdd();
    });
    EXPECT_EQ(boss.CurrentElectricGauge(), 0);
    EXPECT_EQ(boss.GetUpdateState(), ThundererKindBoss::UpdateState::Normal);
}

}  // namespace
