// The crystal boss in two worlds of one room: a hit that takes a protector exactly to 0 breaks it
// and passes its share on with the protector-break motion; breaking a broken protector does
// nothing; broken protectors grow back after the set number of revival calls, the tail's covering
// the weak part again, and a call with nothing broken ends the turn skill at once; the revival
// goes through the room (1050) from the turn player and runs alike on both worlds; a boss missing
// a part logs and skips. The protector's resume record goes through python3's json.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/EnemyCrystalParts.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "net/room/AppNetworkManager.h"
#include "WoodRoom.h"

namespace {

using battle_test::BattleSetup;
using Crystal = Ovani::Battle::EnemyCrystalController;
using Protecter = Ovani::Battle::EnemyCrystalProtecterController;
using Weak = Ovani::Battle::EnemyCrystalWeakController;
using Ovani::ObjectState;

// The revival row of the crystal family's gallery (tests/fixtures/master/gallery/crystal).
constexpr uint32_t kRevivalSkill = 113011;

struct CrystalRoom : battle_test::WoodRoom {
    bool Start(bool withTail = true) {
        std::vector<std::pair<int32_t, Engine::Vector3>> enemies{{Crystal::kObjectId, {0, 0, 4}},
                                                                 {Weak::kObjectId, {0, 0, 4}},
                                                                 {Protecter::kLeftObjectId, {0, 0, 4}},
                                                                 {Protecter::kRightObjectId, {0, 0, 4}}};
        if (withTail) enemies.push_back({Protecter::kWeakObjectId, {0, 0, 4}});
        if (!WoodRoom::Start(enemies, [](BattleSetup& s) {
                Crystal* boss = battle_test::EnemiesOf<Crystal>(s).at(0);
                boss->AddChild(battle_test::EnemiesOf<Weak>(s).at(0));
                for (auto* p : battle_test::EnemiesOf<Protecter>(s)) boss->AddChild(p);
            })) {
            return false;
        }
        // Armour of 100 passing half of each hit on; broken ones grow back at the next call.
        Both([&](BattleSetup& s) {
            for (auto* p : battle_test::EnemiesOf<Protecter>(s)) {
                p->maxProtectHP = p->protectHP = 100;
                p->damageRate = 0.5f;
            }
        });
        w.room.Frames(2);
        return true;
    }
    Crystal& boss(BattleSetup& s) { return One<Crystal>(s); }
    Protecter& part(BattleSetup& s, Protecter::ProtectType type) {
        for (auto* p : battle_test::EnemiesOf<Protecter>(s)) {
            if (p->protectType == type) return *p;
        }
        throw std::runtime_error("no such protector");
    }
};

TEST(CrystalBoss, AHitTakingAProtectorExactlyToZeroBreaksItAndPassesItsShare) {
    CrystalRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Crystal& boss = r.boss(a);
    ASSERT_TRUE(boss.HasAllParts());
    Protecter& left = r.part(a, Protecter::ProtectType::Left);
    EXPECT_FALSE(r.One<Weak>(a).isHit);  // the tail starts covered
    a.Do([&] { left.Damage(198, Engine::Vector3(), true, true); });
    EXPECT_EQ(left.protectHP, 1);
    EXPECT_TRUE(left.isHit);
    EXPECT_EQ(boss.life, 4901);
    a.Do([&] { left.Damage(2, Engine::Vector3(), true, true); });
    EXPECT_EQ(left.protectHP, 0);
    EXPECT_FALSE(left.isHit);
    EXPECT_FALSE(boss.leftProtectRenderer->enabled());
    EXPECT_EQ(boss.life, 4900);
    EXPECT_TRUE(boss.IsState(ObjectState::Damage));
    EXPECT_EQ(Ovani::Battle::SimpleKindBody::CurrentHash(boss), Crystal::clips().protectBreakDamage);
    EXPECT_FALSE(boss.isProtectDeadDamage);
    // Breaking it again does nothing; breaking the tail's exposes the weak part.
    a.Do([&] {
        left.reviveProtectTurn = 5;
        left.Broken();
        r.part(a, Protecter::ProtectType::Weak).Broken();
    });
    EXPECT_EQ(left.reviveProtectTurn, 5);
    EXPECT_TRUE(r.One<Weak>(a).isHit);
}

TEST(CrystalBoss, BrokenProtectorsGrowBackAfterTheirRevivalCalls) {
    struct Case {
        int32_t turnCount;
        int32_t callsToRevive;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.turnCount);
        CrystalRoom r;
        ASSERT_TRUE(r.Start());
        BattleSetup& a = *r.w.a;
        Crystal& boss = r.boss(a);
        Protecter& tail = r.part(a, Protecter::ProtectType::Weak);
        a.Do([&] {
            boss.reviveProtectTurnCount = c.turnCount;
            tail.Broken();
        });
        ASSERT_TRUE(r.One<Weak>(a).isHit);
        for (int32_t call = 1; call <= c.callsToRevive; ++call) {
            a.Do([&] {
                boss.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::CrystalProtectRevival);
                boss.UpdateReviveProtectSkill();
            });
            const bool revived = call == c.callsToRevive;
            EXPECT_EQ(tail.isHit, revived) << "call " << call;
            // Until something grows back the turn skill ends at once.
            EXPECT_EQ(boss.IsProcessingTurnSkill(), revived) << "call " << call;
        }
        EXPECT_EQ(tail.protectHP, 100);
        EXPECT_TRUE(boss.tailProtectRenderer->enabled());
        EXPECT_FALSE(r.One<Weak>(a).isHit);
        EXPECT_EQ(Ovani::Battle::SimpleKindBody::CurrentHash(boss), Crystal::clips().skill);
    }
}

TEST(CrystalBoss, TheRevivalGoesThroughTheRoomFromTheTurnPlayerAndRunsAlike) {
    CrystalRoom r;
    ASSERT_TRUE(r.Start());
    r.Both([&](BattleSetup& s) {
        r.part(s, Protecter::ProtectType::Left).Damage(200, Engine::Vector3(), false, true);
        r.part(s, Protecter::ProtectType::Right).Damage(120, Engine::Vector3(), false, true);
    });
    const std::string guid = r.boss(*r.w.a).guid().ToString();
    const auto send = [&](BattleSetup& from) {
        from.Do([&] {
            Ovani::ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = kRevivalSkill;
            p.guidString = guid;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
    };
    // Bob has no turn: what he would send is not sent.
    send(*r.w.b);
    r.w.room.Frames(10);
    EXPECT_FALSE(r.part(*r.w.a, Protecter::ProtectType::Left).isHit);
    send(*r.w.a);
    r.w.room.Frames(10);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_TRUE(r.part(*s, Protecter::ProtectType::Left).isHit);
        EXPECT_EQ(r.part(*s, Protecter::ProtectType::Left).protectHP, 100);
        EXPECT_EQ(r.part(*s, Protecter::ProtectType::Right).protectHP, 40);
        EXPECT_TRUE(r.boss(*s).IsProcessingTurnSkill());
    }
    r.ExpectAlike();
}

TEST(CrystalBoss, ABossMissingAPartLogsAndSkipsWhatNeedsAllFour) {
    CrystalRoom r;
    ASSERT_TRUE(r.Start(false));
    BattleSetup& a = *r.w.a;
    Crystal& boss = r.boss(a);
    EXPECT_FALSE(boss.HasAllParts());
    a.Do([&] {
        boss.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::CrystalProtectRevival);
        boss.UpdateReviveProtectSkill();
        boss.NotifyFinishedCreateObject();
    });
    EXPECT_FALSE(boss.IsProcessingTurnSkill());
    EXPECT_EQ(boss.skippedSteps, 2);
    // Its other protectors still wear down and pass their share on.
    a.Do([&] { r.part(a, Protecter::ProtectType::Left).Damage(100, Engine::Vector3(), false, true); });
    EXPECT_EQ(boss.life, 4950);
}

TEST(CrystalBoss, TheProtectorsResumeRecordRoundTripsThroughPythonsJson) {
    CrystalRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Protecter& left = r.part(a, Protecter::ProtectType::Left);
    a.Do([&] {
        left.Damage(60, Engine::Vector3(), false, true);
        left.StackInterruptedData();
    });
    const std::string line = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(battle_test::PythonJson(line, "print(r['objectID'], r['protectHP'], r['reviveProtectTurn'])\n"), "266 70 0\n");
    const std::string broken = battle_test::PythonJson(line, "r['protectHP'] = 0\nr['reviveProtectTurn'] = 2\nprint(json.dumps(r))\n");
    a.Do([&] {
        left.LoadInterruptedData(broken);
        left.SetInterruptedData();
    });
    EXPECT_EQ(left.protectHP, 0);
    EXPECT_EQ(left.reviveProtectTurn, 2);
    EXPECT_FALSE(left.isHit);
}

}  // namespace
