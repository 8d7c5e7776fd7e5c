// The tree boss and its present boxes in two worlds of one room: a box's charge raises the tree's
// gauge only through the turn player's room event (1078), which every world applies alike; the
// turn player keeps what it sent until it comes back, so two charges within one round trip add
// up. 1078 is read and written by python3-msgpack, and the resume records by python3's json.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleRoom.h"
#include "battle/flow/GameManager.h"
#include "support/MasterFixtureLoader.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/ExternalTool.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/resolvers/GeneratedResolver.h"
#include "serialization/PythonMsgpack.h"
#include "BakuKindTable.h"
#include "ChargeBossRoom.h"

namespace {

using battle_test::BattleSetup;
using battle_test::EnemiesOf;
using Box = Ovani::Battle::EnemyXmasPresentBoxController;
using Tree = Ovani::Battle::EnemyXmasTreeController;

constexpr uint32_t kHeal = 98011, kCharge = 98012;
// XmasTreeCharge, XmasTreeHeal.
constexpr int32_t kChargeSkill = 44, kHealSkill = 45;

std::vector<Ovani::Table::EnemyActiveAttackInfo> Attacks(uint32_t skill) {
    Ovani::Table::EnemyActiveAttackInfo info;
    info.EnemySkillTableID = skill;
    return {info};
}

struct TreeRoom {
    battle_test::HarnessBattles w;

    // A high tree behind two of its boxes, made by the turn player, standing on both worlds, in play.
    void Start() {
        ASSERT_TRUE(w.Start());
        w.LoadMasterAndDeck(1000);
        // The gallery's rows: the heal (a delay of 1.5 s) and the charge (every 3 s, 40000).
        for (BattleSetup* s : {w.a.get(), w.b.get()}) s->Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
        // The tree's and boxes' templates, which no wave's load brings here (BakuKindTable.h).
        for (BattleSetup* s : {w.a.get(), w.b.get()}) ASSERT_TRUE(battle_test::UseBakuKindTemplates(s->world()));
        w.a->Do([&] {
            w.a->registry->Entry(Ovani::ObjectID(Tree::kHighObjectId), Ovani::ObjectTypeID::Enemy, {0, 0, 6}, {0, 180, 0}, 0, std::nullopt);
            for (float x : {-1.5f, 1.5f}) {
                w.a->registry->Entry(Ovani::ObjectID(Box::kHighObjectId), Ovani::ObjectTypeID::Enemy, {x, 0, 3}, {0, 180, 0}, 0, std::nullopt);
            }
        });
        w.room.Frames(3);
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            ASSERT_EQ(EnemiesOf<Tree>(*s).size(), 1u);
            ASSERT_EQ(EnemiesOf<Box>(*s).size(), 2u);
            s->Do([&] {
                // No parameter rows here: each gets a life, so that the boxes see a living tree.
                for (auto* e : Ovani::Battle::EnemyManager::Of(s->world())->Lists()) e->life = e->maxlife = 1000;
                Ovani::Battle::CopySlotList(tree(*s).activeAttackInfos, Attacks(kHeal));
                for (Box* b : EnemiesOf<Box>(*s)) Ovani::Battle::CopySlotList(b->activeAttackInfos, Attacks(kCharge));
                for (auto* e : Ovani::Battle::EnemyManager::Of(s->world())->Lists()) e->Appear();
            });
        }
        w.room.Frames(30);
        w.a->ForcePlay();
        w.b->ForcePlay();
    }
    Tree& tree(BattleSetup& s) { return *EnemiesOf<Tree>(s).front(); }
    Box& box(BattleSetup& s, size_t i = 0) { return *EnemiesOf<Box>(s).at(i); }
    // A box's charge as the charge skill's routine makes it, on world s, then the room's frames.
    void Charge(BattleSetup& s, int32_t value, int times = 1) {
        s.Do([&] {
            for (int i = 0; i < times; ++i) box(s).ChargeGauge(value);
        });
        w.room.Frames(8);
    }
    // The turn player's box or tree starts its skill as its timer would: the room's enemy-turn
    // action (1050), which every world's actuator runs.
    void Actuate(Ovani::Battle::EnemyExecActiveSkillBaseController& caster, int32_t skill) {
        w.a->Do([&] { caster.ActuateActiveSkill(skill); });
    }
    // World s takes the turn change: the other player's (index 1) turn.
    void PassTurn(BattleSetup& s) {
        s.Do([&] { s.director->playerTurnIndex_ = 1; });
    }
    void ExpectBoth(int32_t gauge) {
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            EXPECT_EQ(tree(*s).gaugeValue, gauge);
            EXPECT_EQ(s->standIns->ui->chargeGauge.now, gauge);
            EXPECT_EQ(s->standIns->ui->chargeGauge.max, Tree::MaxGaugeValue);
        }
    }
};

// The turn passing while a skill the turn player started plays, in a fresh room for each order
// the two worlds may take the change in: `play(room, the world taking it first, the other)`.
template <class Play>
void ForEachTurnPass(Play play) {
    struct Case {
        const char* what;
        bool turnPlayerPassesFirst;
    };
    for (const Case& c : {Case{"the turn player passes the turn first", true}, Case{"the next player takes the turn first", false}}) {
        SCOPED_TRACE(c.what);
        TreeRoom r;
        r.Start();
        if (::testing::Test::HasFatalFailure()) return;
        BattleSetup &a = *r.w.a, &b = *r.w.b;
        play(r, c.turnPlayerPassesFirst ? a : b, c.turnPlayerPassesFirst ? b : a);
    }
}

TEST(XmasTreeRoom, ChargesReachEveryWorldThroughTheTurnPlayer) {
    TreeRoom r;
    r.Start();
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    // Each box found its tree on both worlds.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            EXPECT_EQ(r.box(*s, 0).PairingTree(), &r.tree(*s));
            EXPECT_EQ(r.box(*s, 1).PairingTree(), &r.tree(*s));
        });
    }
    struct Step {
        const char* what;
        BattleSetup* from;
        int32_t value;
        int times;
        int32_t gauge;
    };
    const Step steps[] = {
        {"a charge from the turn player", &a, 40000, 1, 40000},
        // Without the pending value the second would overwrite the first: 70000, not 100000.
        {"two charges within one round trip", &a, 30000, 2, 100000},
        {"a charge on a full gauge sends nothing", &a, 40000, 1, 100000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        r.Charge(*step.from, step.value, step.times);
        r.ExpectBoth(step.gauge);
        EXPECT_FALSE(r.tree(a).pendingGaugeValue.has_value());
    }
    EXPECT_EQ(Tree::MaxGaugeValue, 100000);
    // The heal empties the gauge on every world (what its routine sends).
    a.Do([&] { r.tree(a).SendGaugeValue(0); });
    r.w.room.Frames(8);
    r.ExpectBoth(0);
    // A charge past the top stops at exactly 100000.
    r.Charge(a, 70000);
    r.Charge(a, 70000);
    r.ExpectBoth(100000);
    r.Charge(a, -100000);  // nothing lowers a full gauge
    r.ExpectBoth(100000);
    a.Do([&] { r.tree(a).SendGaugeValue(0); });
    r.w.room.Frames(8);

    // The other world never sends: its charge changes nothing anywhere.
    r.Charge(b, 40000);
    r.ExpectBoth(0);
    EXPECT_FALSE(r.tree(b).pendingGaugeValue.has_value());

    // A charge arriving while the heal plays is dropped.
    a.Do([&] { r.tree(a).Attack(); });
    r.Charge(a, 40000);
    r.ExpectBoth(0);
    a.Do([&] { r.tree(a).Wait(); });
    r.Charge(a, 40000);
    r.ExpectBoth(40000);
    EXPECT_EQ(r.tree(a).DigestState(), r.tree(b).DigestState());
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
}

// The turn passes while a charge flies, each world taking the change at its own frame: the
// gauge still rises once, alike on both. Sent as the charge landed, it was lost when the old turn
// player had passed the turn before its charge landed (neither world held the turn in its own
// eyes at its landing).
TEST(XmasTreeRoom, AChargeFlyingAsTheTurnPassesRaisesTheGaugeOnceOnEveryWorld) {
    ForEachTurnPass([](TreeRoom& r, BattleSetup& first, BattleSetup& second) {
        BattleSetup &a = *r.w.a, &b = *r.w.b;
        r.Actuate(r.box(a), kChargeSkill);
        r.w.room.Frames(10);
        // Before the landing (0.4 s of lead and 0.75 s of flight), one world has the turn change.
        r.PassTurn(first);
        r.w.room.Frames(120);
        r.ExpectBoth(40000);
        // The other world takes the change too; the box's mark and timer are its own.
        r.PassTurn(second);
        r.w.room.Frames(8);
        r.ExpectBoth(40000);
        const auto digest = [&r](BattleSetup& s) { return s.Do([&] { return r.tree(s).DigestState() + r.box(s).DigestState(); }); };
        EXPECT_EQ(digest(a), digest(b));
    });
}

// The turn passes while the heal plays, each world taking the change at its own frame: the tree
// still heals once and its gauge empties, alike on both, and a later full gauge makes a heal due
// again. Sent at the heal's own step, both went missing: when the turn player had passed the turn
// by then, it could no longer send them and nobody else would (the gauge stayed full and no heal
// became due again); when the next player had taken the turn first, the old one sent them and the
// other world refused them from a sender no longer holding the turn.
TEST(XmasTreeRoom, AHealPlayingAsTheTurnPassesHealsOnceAndEmptiesTheGaugeOnEveryWorld) {
    ForEachTurnPass([](TreeRoom& r, BattleSetup& first, BattleSetup& second) {
        BattleSetup &a = *r.w.a, &b = *r.w.b;
        for (BattleSetup* s : {&a, &b}) s->Do([&] { r.tree(*s).life = 500; });
        r.Charge(a, 100000);
        for (BattleSetup* s : {&a, &b}) ASSERT_TRUE(r.tree(*s).isReadyExecActiveSkill);
        r.Actuate(r.tree(a), kHealSkill);
        // Both worlds play the heal (its darkening, 0.2 s, then 1.35 s up to its heal); within it,
        // one world has the turn change, then the other.
        r.w.room.Frames(10);
        r.PassTurn(first);
        ASSERT_TRUE(r.w.room.Until([&] { return r.tree(a).IsHealing() && r.tree(b).IsHealing(); }, 100));
        r.PassTurn(second);
        ASSERT_TRUE(r.w.room.Until([&] { return !r.tree(a).IsHealing() && !r.tree(b).IsHealing(); }, 400));
        r.w.room.Frames(8);
        // Param1 2500 of a life of 1000: 20, once.
        for (BattleSetup* s : {&a, &b}) {
            EXPECT_EQ(r.tree(*s).life, 520);
            EXPECT_FALSE(r.tree(*s).isReadyExecActiveSkill);
        }
        r.ExpectBoth(0);
        EXPECT_EQ(battle_test::DigestNow(a), battle_test::DigestNow(b));
        // The new turn player fills the gauge again, and the heal is due again everywhere.
        r.Charge(b, 100000);
        r.ExpectBoth(100000);
        for (BattleSetup* s : {&a, &b}) EXPECT_TRUE(r.tree(*s).isReadyExecActiveSkill);
        EXPECT_EQ(r.tree(a).DigestState(), r.tree(b).DigestState());
    });
}

// The full gauge makes the heal due as it arrives, on every world at one place of the room's
// order: asked at the charge's end of each world's own play, a world whose ball had ended marked
// it due and one whose ball still flew did not.
TEST(XmasTreeRoom, TheFullGaugeMakesTheHealDueOnEveryWorldAsItArrives) {
    TreeRoom r;
    r.Start();
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    r.Charge(a, 60000);
    for (BattleSetup* s : {&a, &b}) EXPECT_FALSE(r.tree(*s).isReadyExecActiveSkill);
    r.Charge(a, 60000);
    r.ExpectBoth(100000);
    for (BattleSetup* s : {&a, &b}) EXPECT_TRUE(r.tree(*s).isReadyExecActiveSkill);
    EXPECT_EQ(r.tree(a).DigestState(), r.tree(b).DigestState());
    // A tree without the heal among its skills has none due.
    a.Do([&] { r.tree(a).SendGaugeValue(0); });
    r.w.room.Frames(8);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            r.tree(*s).ExecActiveSkillResetParam();
            Ovani::Battle::ClearSlotList(r.tree(*s).activeAttackInfos);
        });
    }
    r.Charge(a, 100000);
    r.ExpectBoth(100000);
    for (BattleSetup* s : {&a, &b}) EXPECT_FALSE(r.tree(*s).isReadyExecActiveSkill);
}

// The heal on the whole road (1050 from the turn player, the actuator on both worlds), the other
// world held off the room meanwhile, and a hit on the tree sent right after the turn player's heal
// gave its life back. The late world's heal came after the hit it heard first: near its full life,
// the two ended apart (healed locally, 940 + 20 there against min(990 + 20, 1000) - 50 here).
TEST(XmasTreeRoom, TheHealGivesItsLifeBackThroughTheRoomInItsPlaceAmongTheHits) {
    TreeRoom r;
    r.Start();
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    for (BattleSetup* s : {&a, &b}) s->Do([&] { r.tree(*s).life = 990; });
    r.Charge(a, 100000);
    bool bHeld = true;
    r.w.room.held = [&bHeld](size_t client) { return bHeld && client == 1; };
    r.Actuate(r.tree(a), kHealSkill);
    // Param1 2500 of a life of 1000: 20, up to the full life, given back as the heal starts.
    ASSERT_TRUE(r.w.room.Until([&] { return r.tree(a).life == 1000 && r.tree(a).IsHealing(); }, 400));
    a.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(r.tree(a), 50, false, Engine::Vector3(), static_cast<int32_t>(r.tree(a).attributeID),
                                                        true, 0, true, true, std::nullopt);
    });
    r.w.room.Frames(60);
    EXPECT_EQ(r.tree(a).life, 950);
    bHeld = false;
    ASSERT_TRUE(r.w.room.Until([&] { return !r.tree(a).IsHealing() && !r.tree(b).IsHealing(); }, 600));
    r.w.room.Frames(30);
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(r.tree(*s).life, 950);
        EXPECT_EQ(r.tree(*s).gaugeValue, 0);
        EXPECT_FALSE(r.tree(*s).isReadyExecActiveSkill);
    }
    EXPECT_EQ(r.tree(a).DigestState(), r.tree(b).DigestState());
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
}

// A heal that begins while the tree's turn attack plays leaves that attack playing (the enemy
// turn waits for it) and ends without sending the tree to its wait: the heal took the attack's
// place and ended in the wait.
TEST(XmasTreeRoom, AHealBegunInTheTurnAttackLeavesTheTurnAttackPlaying) {
    TreeRoom r;
    r.Start();
    BattleSetup& a = *r.w.a;
    Tree& tree = r.tree(a);
    r.Charge(a, 100000);
    a.Do([&] {
        tree.turnAttackTime = 60.0f;
        tree.TurnAttack();
    });
    r.w.room.Frames(2);
    ASSERT_TRUE(tree.IsState(Ovani::ObjectState::TurnAttack));
    r.Actuate(tree, kHealSkill);
    ASSERT_TRUE(r.w.room.Until([&] { return tree.IsHealing(); }, 100));
    ASSERT_TRUE(r.w.room.Until([&] { return !tree.IsHealing(); }, 400));
    r.w.room.Frames(2);
    EXPECT_TRUE(tree.IsState(Ovani::ObjectState::TurnAttack));
    EXPECT_EQ(tree.gaugeValue, 0);
    // From its wait it takes the heal's pose, compared at the barriers as the wait, and waits again.
    r.Charge(a, 100000);
    a.Do([&] { tree.Wait(); });
    r.w.room.Frames(2);
    r.Actuate(tree, kHealSkill);
    ASSERT_TRUE(r.w.room.Until([&] { return tree.IsState(Ovani::ObjectState::Attack); }, 100));
    EXPECT_EQ(tree.BarrierState(), Ovani::ObjectState::Wait);
    ASSERT_TRUE(r.w.room.Until([&] { return !tree.IsHealing(); }, 400));
    r.w.room.Frames(2);
    EXPECT_TRUE(tree.IsState(Ovani::ObjectState::Wait));
}

TEST(XmasTreeRoom, TheHealFiresInPlayOrWaitsForTheNextTurn) {
    TreeRoom r;
    r.Start();
    BattleSetup& a = *r.w.a;
    Tree& tree = r.tree(a);
    // Below full nothing is due.
    a.Do([&] { tree.TryExecHealSkill(); });
    EXPECT_FALSE(tree.isReadyExecActiveSkill);
    // Full outside live play (no ball in flight here): the heal is due and waits.
    EXPECT_FLOAT_EQ(tree.delayExecTime, 1.5f);
    r.Charge(a, 100000);
    a.Do([&] { tree.TryExecHealSkill(); });
    EXPECT_TRUE(tree.isReadyExecActiveSkill);
    // At the end of the player change its delay starts; at the start of play without a delay it
    // would fire at once.
    a.Do([&] {
        tree.NotifyGameStateInitPlay();
        EXPECT_TRUE(tree.isImmediateExecutionSkill);
        tree.isImmediateExecutionSkill = false;
        tree.NotifyGameStateExitPlayerChange();
    });
    ASSERT_TRUE(tree.delayTimer.has_value());
    EXPECT_FLOAT_EQ(tree.delayTimer->Time(), 1.5f);
    a.Do([&] { tree.NotifyGameStateInitPlay(); });
    EXPECT_FALSE(tree.isImmediateExecutionSkill);
    // The heal's routine resets it on every world.
    a.Do([&] { tree.ExecActiveSkillResetParam(); });
    EXPECT_FALSE(tree.isReadyExecActiveSkill);
    EXPECT_FALSE(tree.delayTimer.has_value());
}

TEST(XmasTreeRoom, ABoxWithoutItsTreeNeverCharges) {
    TreeRoom r;
    r.Start();
    BattleSetup& a = *r.w.a;
    Box& box = r.box(a);
    ASSERT_TRUE(box.chargeTimer.has_value());
    EXPECT_FLOAT_EQ(box.chargeTimer->Time(), 3.0f);
    a.Do([&] { r.tree(a).Dead(r.tree(a).life, Engine::Vector3()); });
    r.w.room.Frames(30);
    a.Do([&] { EXPECT_EQ(box.PairingTree(), nullptr); });
    // Its interval does not run, and a charge has nowhere to go.
    EXPECT_FLOAT_EQ(box.chargeTimer->Timer(), 0.0f);
    a.Do([&] { box.ChargeGauge(40000); });
    r.w.room.Frames(8);
    EXPECT_EQ(r.tree(a).gaugeValue, 0);
}

TEST(XmasTreeRoom, TheChargeBallFliesAnArcOntoTheTree) {
    TreeRoom r;
    r.Start();
    BattleSetup& a = *r.w.a;
    Box& box = r.box(a);
    a.Do([&] {
        const Engine::Vector3 p0 = box.StartChargeEffectPosition(), p2 = r.tree(a).EndChargeEffectRoot();
        EXPECT_EQ(box.GetChargeEffectPosition(0.0f), p0);
        const Engine::Vector3 end = box.GetChargeEffectPosition(1.0f);
        EXPECT_NEAR(end.x, p2.x, 1e-5f);
        EXPECT_NEAR(end.y, p2.y, 1e-5f);
        EXPECT_NEAR(end.z, p2.z, 1e-5f);
        // Half way: a quarter of each end and half the raised midpoint.
        const Engine::Vector3 mid = box.GetChargeEffectPosition(0.5f);
        EXPECT_NEAR(mid.y, 0.25f * p0.y + 0.5f * (p2.y + box.chargeEffectBallHeight) + 0.25f * p2.y, 1e-5f);
        EXPECT_NEAR(mid.x, 0.5f * (p0.x + p2.x), 1e-5f);
    });
}

TEST(XmasTreeRoom, GaugeEventsWrittenByPythonApplyAndOursDecodeThere) {
    TreeRoom r;
    r.Start();
    BattleSetup& b = *r.w.b;
    Tree& tree = r.tree(b);
    const std::string guid = tree.guid().ToString();
    const auto bytes = OvaniTest::PythonEncode("[({'guid': '" + guid + "', 'gaugeValue': 60000}, True), ({'guid': '" + guid +
                                               "', 'gaugeValue': 250000}, True)]");
    ASSERT_EQ(bytes.size(), 2u);
    b.Do([&] { Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::EnemyXmasTreeGauge, bytes[0], "uA"); });
    EXPECT_EQ(tree.gaugeValue, 60000);
    EXPECT_EQ(b.standIns->ui->chargeGauge.now, 60000);
    // A value past the gauge from the room is clamped, not stored as it came.
    b.Do([&] { Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::EnemyXmasTreeGauge, bytes[1], "uA"); });
    EXPECT_EQ(tree.gaugeValue, Tree::MaxGaugeValue);

    Ovani::EnemyXmasTreeGaugeParam ours;
    ours.guid = tree.guid();
    ours.gaugeValue = 40000;
    Ovani::RegisterBattleEventFormatters();
    Ovani::MessagePackResolverSetup::RegisterResolver();
    const std::string decoded = OvaniTest::PythonDecode({Ovani::MessagePack::MessagePackSerializer::Serialize(ours)})[0];
    EXPECT_NE(decoded.find("str:gaugeValue:int:40000"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("str:guid:"), std::string::npos) << decoded;
}

std::string Python(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

TEST(XmasTreeRoom, ResumeRecordsRoundTripThroughPythonsJson) {
    TreeRoom r;
    r.Start();
    BattleSetup& a = *r.w.a;
    Tree& tree = r.tree(a);
    Box& box = r.box(a);
    r.Charge(a, 70000);
    a.Do([&] {
        tree.isReadyExecActiveSkill = true;
        tree.delayTimer.emplace(2.0f, false, 0.0f);
        tree.delayTimer->Update(0.5f);
        tree.StackInterruptedData();
    });
    const std::string treeLine = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(Python(treeLine, "print(r['objectID'], r['gauge'], r['isReadyExecActiveSkill'], r['isImmediateExecutionSkill'], r['time'])\n"),
              "290 70000 True False 0.5\n");
    a.Do([&] {
        box.chargeTimer->Update(1.25f);
        box.recastChargeSkill = true;
        box.StackInterruptedData();
    });
    const std::string boxLine = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(Python(boxLine, "print(r['objectID'], r['time'], r['recast'])\n"), "291 1.25 True\n");

    // python changes the gauge and writes in its own key order; the tree takes it back whole,
    // its deferred heal's delay advanced by the time it had run.
    const std::string theirs = Python(treeLine, "r['gauge'] = 90000\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const std::string boxTheirs = Python(boxLine, "r['time'] = 2.5\nprint(json.dumps(r))\n");
    a.Do([&] {
        tree.LoadInterruptedData(theirs);
        tree.SetInterruptedData();
        EXPECT_EQ(tree.gaugeValue, 0);
        tree.NotifyFinishedEnemyPositionManagerAdd();
        box.LoadInterruptedData(boxTheirs);
        box.SetInterruptedData();
        box.NotifyFinishedEnemyPositionManagerAdd();
    });
    EXPECT_EQ(tree.gaugeValue, 90000);
    EXPECT_EQ(a.standIns->ui->chargeGauge.now, 90000);
    EXPECT_TRUE(tree.isReadyExecActiveSkill);
    ASSERT_TRUE(tree.delayTimer.has_value());
    EXPECT_FLOAT_EQ(tree.delayTimer->Timer(), 0.5f);
    EXPECT_TRUE(box.recastChargeSkill);
    EXPECT_FLOAT_EQ(box.chargeTimer->Timer(), 2.5f);
    // A record of another kind is not read as the tree's: it keeps what it has.
    a.Do([&] {
        tree.LoadInterruptedData(boxLine);
        tree.SetInterruptedData();
        tree.NotifyFinishedEnemyPositionManagerAdd();
    });
    EXPECT_EQ(tree.gaugeValue, 0);
}

}  // namespace
