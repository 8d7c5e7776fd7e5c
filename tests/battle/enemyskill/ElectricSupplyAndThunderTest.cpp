// The thunder boss's enemy skill in a room of two, on the shipping road: the boss's charging
// group asks for the routine through the enemy-turn action (1050), both worlds run it from the
// message they receive, and only the turn player sends the commands (1077), takes the deck HP and
// writes the boss's states. The commands are read back from the room server's frames by
// python3-msgpack and python3-lz4.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/enemy/kinds/ChargeBossRoom.h"
#include "battle/enemyskill/ActuateEnemySkillElectricSupplyAndThunder.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/ExternalTool.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using ThundererSupplyBoss = Ovani::Battle::EnemyTheThundererController;
using Follower = Ovani::Battle::EnemyTheThundererFollowerController;

// tests/fixtures/master/gallery/supply: the supply group's turn skill and the thunder's obstacle
// (object 58).
constexpr uint32_t kGroup = 110012, kThunderSkill = 110011, kObstacle = 110031;
constexpr int32_t kObstacleObject = 58;
constexpr int32_t kDeck = 1000;

// The supply family's tables (its folder without the gallery's own file), in a folder of their own.
std::string SupplyTables() {
    static const std::string folder = [] {
        const auto from = std::filesystem::path(OVANI_FIXTURES_DIR) / "master/gallery/supply";
        const auto to = std::filesystem::temp_directory_path() / ("ovani-supply-tables-" + std::to_string(::getpid()));
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            if (entry.path().filename() != "gallery.json") {
                std::filesystem::copy_file(entry.path(), to / entry.path().filename(), std::filesystem::copy_options::overwrite_existing);
            }
        }
        return to.string();
    }();
    return folder;
}

struct SupplyRoom : battle_test::ChargeBossRoom<ThundererSupplyBoss, Follower> {
    // `perGroup` followers of one group, each delivering `amount`, the first cycle `first` seconds
    // into play and the next ones far off (one cycle per test); the boss strikes with 150.
    void Begin(int perGroup, int32_t amount, float first, uint32_t obstacle = kObstacle) {
        Start({kGroup}, perGroup, first);
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            s->Do([&] {
                OvaniTest::LoadMasterFixtures(SupplyTables());
                s->director->deckHp->InitDeckHp(kDeck);
                ThundererSupplyBoss& b = boss(*s);
                b.attackPower = 100;
                b.ThunderPowerMultiplier = 1.5f;
                b.ThunderEnemyObstacleTableID = obstacle;
                b.thunderDelayTimeInSec = 0.2f;
                for (Follower* f : followers(*s)) {
                    f->ElectricChargeAmount = amount;
                    f->ElectricChargeTimer = 100.0f;
                }
            });
        }
    }
    int32_t Deck(BattleSetup& s) { return s.director->deckHp->DeckHp; }
    // Every world's boss.
    template <class Fn>
    void OnBoth(Fn fn) {
        for (BattleSetup* s : {w.a.get(), w.b.get()}) s->Do([&] { fn(*s, boss(*s)); });
    }
    // Until no supply cycle runs on either world.
    bool Settle(int maxFrames = 600) {
        return w.room.Until([&] { return boss(*w.a).nowSupplyingInfos.empty() && boss(*w.b).nowSupplyingInfos.empty(); }, maxFrames);
    }
    // The 1077 commands the room server received, as python3-msgpack reads their payloads: one
    // line each, "command group value updateState timer thunderState boss?".
    std::vector<std::string> Commands() {
        OvaniTest::TempFile log;
        std::string text;
        for (const auto& line : w.room.rooms().FrameLog()) text += line + "\n";
        log.WriteText(text);
        const std::string script = R"(import json, msgpack, lz4.block
boss = ')" + boss(*w.a).guid().ToString() + R"('
def un(v):
    if isinstance(v, bytes): v = msgpack.unpackb(v, raw=False)
    if isinstance(v, msgpack.ExtType) and v.code == 99:
        # An lz4 block: its length as a MessagePack int 32, then the block.
        n = msgpack.unpackb(v.data[:5])
        v = msgpack.unpackb(lz4.block.decompress(v.data[5:], uncompressed_size=n), raw=False)
    return v
for line in open(')" + log.path() + R"('):
    f = json.loads(line)
    if f.get('dir') != 'in' or f.get('event') != 'game_event_binary': continue
    outer = msgpack.unpackb(bytes.fromhex(f['payload']['bin']), raw=False)
    body = un(outer['3'])
    events = [(outer['2'], body)]
    if outer['2'] == 1:
        # Combined events: each one's code and length, their payloads one after another.
        events, at = [], 0
        for e in body['events']:
            events.append((e['eventCode'], un(body['bytes'][at:at + e['length']])))
            at += e['length']
    for code, r in events:
        if code != 1077: continue
        if not isinstance(r, dict) or len(r) != 7: print('bad', r); continue
        print(r['_command'], r['_followerSkillTableId'], r['_electricChargeAmountOrForceValue'], r['_raijinUpdateState'],
              '%.4f' % r['_followerElectricChargeTimer'], r['_raijinThunderState'], str(r['_guidRaijin']) == boss)
)";
        std::vector<std::string> out;
        std::string all = OvaniTest::RunPython(script), one;
        for (char c : all) {
            if (c == '\n') {
                out.push_back(one);
                one.clear();
            } else {
                one += c;
            }
        }
        return out;
    }
    // The obstacles of object 58 on world s, by guid.
    std::vector<std::string> Obstacles(BattleSetup& s) {
        std::vector<std::string> out;
        for (const auto& ref : s.registry->lists()) {
            if (ref && static_cast<int32_t>(ref->objectID) == kObstacleObject && dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get())) {
                out.push_back(ref->guid().ToString());
            }
        }
        return out;
    }
};

TEST(ElectricSupplyAndThunder, AFullSupplyStrikesOnceLeavesTheObstacleAndItsCommandsDecodeInPython) {
    SupplyRoom r;
    r.Begin(2, 50, 0.5f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    ASSERT_TRUE(r.w.room.Until([&] { return r.Deck(a) < kDeck && r.Deck(b) < kDeck; }, 400));
    ASSERT_TRUE(r.Settle());
    r.w.room.Frames(10);
    // One 1050 from the turn player; the thunder of 100 × 1.5 once, on both worlds.
    EXPECT_EQ(r.boss(a).routineRequests, 1);
    EXPECT_EQ(r.boss(b).routineRequests, 0);
    EXPECT_EQ(r.Deck(a), kDeck - 150);
    EXPECT_EQ(r.Deck(b), r.Deck(a));
    // The finish command took the struck gauge back to 0 and left the lock free.
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) {
        EXPECT_EQ(boss.CurrentElectricGauge(), 0);
        EXPECT_EQ(boss.GetUpdateState(), ThundererSupplyBoss::UpdateState::Normal);
        EXPECT_FALSE(boss.IsThunderLocked());
        EXPECT_FALSE(boss.flags.IsPerformingThunder());
    });
    for (Follower* f : r.followers(a)) EXPECT_EQ(f->SupplyStatus, Follower::ElectricSupplyStatus::NotStarted);
    // The obstacle stands on both worlds under the one Guid the message carried.
    ASSERT_EQ(r.Obstacles(a).size(), 1u);
    EXPECT_EQ(r.Obstacles(b), r.Obstacles(a));
    r.ExpectAlike();
    // Supply of the sum, then the finish with the gauge struck and the followers' own countdown.
    EXPECT_EQ(r.Commands(), (std::vector<std::string>{"1 110012 100 0 0.0000 0 True", "2 110012 100 0 100.0000 2 True"}));
}

TEST(ElectricSupplyAndThunder, AGaugeOneSupplyShortStrikesAndACancelledSupplyDoesNot) {
    struct Case {
        const char* what;
        bool cancel;
    };
    for (const Case c : {Case{"the supply completes", false}, Case{"the follower's supply is cancelled in its wind-up", true}}) {
        SCOPED_TRACE(c.what);
        SupplyRoom r;
        r.Begin(1, 50, 0.5f, 0);
        BattleSetup &a = *r.w.a, &b = *r.w.b;
        r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) { boss.SetElectricity(50); });
        ASSERT_TRUE(r.w.room.Until([&] { return r.followers(a)[0]->flags.IsElectricSupplying() && r.followers(b)[0]->flags.IsElectricSupplying(); }, 200));
        if (c.cancel) {
            for (BattleSetup* s : {&a, &b}) s->Do([&] { r.followers(*s)[0]->ActiveAttackCancellationTokenSource->Cancel(); });
        }
        // Until the cycle's finish has come back to the turn player (a failed cycle comes round
        // again at once, so that one runs a fixed while).
        if (c.cancel) {
            r.w.room.Frames(150);
        } else {
            ASSERT_TRUE(r.w.room.Until([&] { return r.boss(a).nowSupplyingInfos.empty(); }, 600));
            r.w.room.Frames(10);
        }
        for (BattleSetup* s : {&a, &b}) {
            // An obstacle id of 0 places nothing; the deck takes the thunder only when the gauge filled.
            EXPECT_EQ(r.Deck(*s), c.cancel ? kDeck : kDeck - 150);
            EXPECT_TRUE(r.Obstacles(*s).empty());
            EXPECT_EQ(r.boss(*s).CurrentElectricGauge(), c.cancel ? 50 : 0);
        }
        // A failed cycle charges again at the next frame (and keeps failing: its follower's
        // supplies stay cancelled); the first cycle's commands lead.
        const std::vector<std::string> commands = r.Commands();
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[0], c.cancel ? "1 110012 0 0 0.0000 0 True" : "1 110012 50 0 0.0000 0 True");
        EXPECT_EQ(commands[1], c.cancel ? "2 110012 50 0 0.0333 0 True" : "2 110012 100 0 100.0000 2 True");
        if (!c.cancel) {
            EXPECT_EQ(commands.size(), 2u);
            r.ExpectAlike();
        }
    }
}

TEST(ElectricSupplyAndThunder, FollowersAllGoneSendASupplyOfNothingAndChargeAgainAtOnce) {
    SupplyRoom r;
    r.Begin(2, 50, 0.5f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    // The followers have left the field before the cycle: the group is empty.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (Follower* f : r.followers(*s)) s->registry->DestroyObjectLocal(f);
        });
    }
    r.w.room.Frames(2);
    // The boss sends the cycle itself (its own countdown needs a follower).
    a.Do([&] { r.boss(a).ReceiveElectricityFrom(r.boss(a).groupIndex, kGroup); });
    r.w.room.Frames(60);
    ASSERT_TRUE(r.Settle());
    EXPECT_EQ(r.Commands(), (std::vector<std::string>{"1 110012 0 0 0.0000 0 True", "2 110012 0 0 0.0333 0 True"}));
    EXPECT_EQ(r.Deck(a), kDeck);
    r.ExpectAlike();
}

TEST(ElectricSupplyAndThunder, ASecondThunderIsTurnedAwayByTheLockAndStrikesNoMore) {
    Engine::LogCapture logs;
    SupplyRoom r;
    r.Begin(1, 50, 100.0f, 0);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) {
        boss.ThunderStockFireTime = 100.0f;
        boss.StockThunder();
    });
    // Two stocked thunders asked for in the same frame.
    a.Do([&] {
        r.boss(a).FireThunder(kThunderSkill);
        r.boss(a).FireThunder(kThunderSkill);
    });
    ASSERT_TRUE(r.w.room.Until([&] { return r.Deck(a) < kDeck && r.Deck(b) < kDeck; }, 400));
    r.w.room.Frames(120);
    EXPECT_EQ(r.Deck(a), kDeck - 150);
    EXPECT_EQ(r.Deck(b), kDeck - 150);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "Thunderが既にLockされていて実行できません。"));
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) {
        EXPECT_FALSE(boss.IsThunderLocked());
        EXPECT_EQ(boss.GetUpdateState(), ThundererSupplyBoss::UpdateState::Normal);
        EXPECT_EQ(boss.CurrentElectricGauge(), 0);
    });
    r.ExpectAlike();
}

TEST(ElectricSupplyAndThunder, AThunderWhoseBossCannotAttackInTimeIsStockedAndStrikesNothing) {
    // The boss stands where it cannot attack from the supply on, longer than the thunder waits for
    // it (5 s of real time, which the fixed frame clock drives): the wait times out, the turn
    // player stocks the thunder and its finish command stocks it on both worlds; nothing strikes.
    Engine::LogCapture logs;
    SupplyRoom r;
    r.Begin(2, 50, 0.5f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) { boss.ThunderStockFireTime = 100.0f; });
    ASSERT_TRUE(r.w.room.Until([&] { return r.followers(a)[0]->flags.IsElectricSupplying() && r.followers(b)[0]->flags.IsElectricSupplying(); }, 200));
    for (int frame = 0; frame < 240; ++frame) {
        r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) {
            if (!boss.IsState(Ovani::ObjectState::Stop)) boss.StateChange(Ovani::ObjectState::Stop);
        });
        r.w.room.Frames(1);
    }
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) { boss.StateChange(Ovani::ObjectState::Wait); });
    ASSERT_TRUE(r.Settle());
    r.w.room.Frames(10);
    EXPECT_TRUE(logs.Contains("雷神：Enemy_Raijin:Thunder Cancelled"));
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(r.Deck(*s), kDeck);
        EXPECT_TRUE(r.Obstacles(*s).empty());
    }
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) {
        EXPECT_EQ(boss.GetUpdateState(), ThundererSupplyBoss::UpdateState::ThunderStocked);
        EXPECT_TRUE(boss.IsFullElectricity());
        EXPECT_FALSE(boss.IsThunderLocked());
        EXPECT_FALSE(boss.flags.IsPerformingThunder());
    });
    // The finish carries the stocked state and the cancelled thunder.
    EXPECT_EQ(r.Commands(), (std::vector<std::string>{"1 110012 100 0 0.0000 0 True", "2 110012 100 1 100.0000 1 True"}));
}

TEST(ElectricSupplyAndThunder, ABossKilledMidThunderReleasesThePausesAndStocksIt) {
    SupplyRoom r;
    r.Begin(1, 50, 100.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    r.OnBoth([](BattleSetup&, ThundererSupplyBoss& boss) {
        boss.ThunderStockFireTime = 100.0f;
        boss.StockThunder();
    });
    a.Do([&] { r.boss(a).FireThunder(kThunderSkill); });
    ASSERT_TRUE(r.w.room.Until([&] { return r.boss(a).flags.IsPerformingThunder() && r.boss(b).flags.IsPerformingThunder(); }, 200));
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_TRUE(Ovani::Battle::EnemyManager::Of(s->world())->activeSkillPause.pauseCountActiveSkill > 0);
        // What the boss's death does to its routines: its token goes.
        s->Do([&] { Ovani::Battle::ChargeBoss::Cancel(r.boss(*s).ActiveAttackCancellationTokenSource); });
    }
    r.w.room.Frames(30);
    for (BattleSetup* s : {&a, &b}) {
        auto* enemies = Ovani::Battle::EnemyManager::Of(s->world());
        EXPECT_EQ(enemies->activeSkillPause.pauseCountActiveSkill, 0);
        EXPECT_FALSE(enemies->IsActiveSkillPaused());
        EXPECT_FALSE(r.boss(*s).IsThunderLocked());
        EXPECT_EQ(r.Deck(*s), kDeck);
        // The finish command stocked it again on every world.
        EXPECT_EQ(r.boss(*s).GetUpdateState(), ThundererSupplyBoss::UpdateState::ThunderStocked);
        EXPECT_EQ(r.boss(*s).CurrentElectricGauge(), 100);
    }
    EXPECT_EQ(r.Commands(), (std::vector<std::string>{"3 0 100 1 0.0000 1 True"}));
    r.ExpectAlike();
}

// The turn player's cycle reaching the other world all at once, as relays that stalled bring it:
// the routine, its Supply (which filled the gauge) and its finish (the gauge struck back to 0)
// before that world's next frame. Its routine strikes as the turn player's did: the Supply waits
// there until the followers' electricity has arrived, and the finish until the routine has ended.
// Taken as they came, the finish had emptied the gauge and dropped the cycle's record before the
// routine read them, and it struck nothing.
TEST(ElectricSupplyAndThunder, ACycleHeardAllAtOnceStrikesAsTheTurnPlayersDid) {
    Engine::LogCapture logs;
    SupplyRoom r;
    r.Begin(2, 50, 100.0f);
    BattleSetup& b = *r.w.b;
    ThundererSupplyBoss& boss = r.boss(b);
    using Command = Ovani::EnemyRaijinThunderParam::Command;
    b.Do([&] {
        Ovani::ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = kGroup;
        p.guidString = "SupplyAndThunder," + boss.guid().ToString() + ",0f8fad5b-d9cb-469f-a165-70867728950e";
        Ovani::Battle::ActuateEnemySkillElectricSupplyAndThunder().Exec(b.world(), p);
        boss.AddEnemyRaijinThunderParam(battle_test::ThunderCommand(boss, Command::Supply, kGroup, 100));
        boss.AddEnemyRaijinThunderParam(battle_test::ThunderCommand(boss, Command::FinishSupplyAndThunder, kGroup, 100, 0, 100.0f, 2));
    });
    r.w.room.Frames(1);
    // The followers' electricity is on its way: the gauge waits for it.
    EXPECT_EQ(boss.CurrentElectricGauge(), 0);
    bool struck = false;
    ASSERT_TRUE(r.w.room.Until([&] {
        struck = struck || boss.flags.IsPerformingThunder();
        return struck && boss.nowSupplyingInfos.empty();
    }, 600));
    EXPECT_EQ(boss.CurrentElectricGauge(), 0);
    EXPECT_FALSE(boss.IsThunderLocked());
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "今送電中ではありません"));
    EXPECT_TRUE(boss.receivedEnemyRaijinThunderParams.empty());
}

// What a peer may put in the message, as the room carries it to both worlds: the parameter-count
// error alone for a wrong count, the routine-name error alone for a name outside the table, and
// nothing runs.
TEST(ElectricSupplyAndThunder, AMalformedMessageLogsItsOneErrorOnEachWorldAndRunsNothing) {
    SupplyRoom r;
    r.Begin(1, 50, 100.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    const std::string boss = r.boss(a).guid().ToString(), fresh = "0f8fad5b-d9cb-469f-a165-70867728950e";
    struct Case {
        std::string guidString;
        const char* error;
    };
    const Case cases[] = {
        {"SupplyAndThunder," + boss, "雷神：パラメーターの数が合っていません。処理をキャンセルします。"},
        {"SupplyAndThunder," + boss + "," + fresh + "," + fresh, "雷神：パラメーターの数が合っていません。処理をキャンセルします。"},
        {"Forget," + boss + "," + fresh, "指定名の関数が存在しません。"},
        {"SupplyAndThunder,not-a-guid," + fresh, "雷神インスタンスが見つかりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guidString);
        Engine::LogCapture logs;
        a.Do([&] {
            Ovani::ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = kGroup;
            p.guidString = c.guidString;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
        r.w.room.Frames(8);
        EXPECT_EQ(logs.Count(Engine::LogType::Error), 2u);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, c.error));
        for (BattleSetup* s : {&a, &b}) {
            EXPECT_TRUE(r.boss(*s).nowSupplyingInfos.empty());
            EXPECT_FALSE(r.boss(*s).IsThunderLocked());
        }
    }
    EXPECT_TRUE(r.Commands().empty());
}

}  // namespace
