// The enemy skills on whole formation groups, each run as the room's message would run it, in a
// battle built the shipping way on a wave of four groups (tests/fixtures/waves/write_wave.py
// groupskills): group 0's enemy casts; groups 1 and 2 hold one enemy each; group 3 goes back and
// forth between two formations; group 4 re-forms from its top.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyGroupOperations.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/GameManager.h"
#include "engine/math/Random.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
namespace Skill = Ovani::Battle::EnemySkill;

// Turn skill rows of tests/fixtures/master/quest.
constexpr uint32_t kRevive = 9207, kHealNone = 9203, kHealFull = 9213, kObstacle = 9202, kRootBack = 9206,
                   kRootTopShuffle = 9205, kEliminationMulti = 9211, kGeneralEliminationMulti = 9212, kBuff = 9214,
                   kDeckAttack = 9201;

class EnemyGroupSkills : public ::testing::Test {
protected:
    EnemyGroupSkills() : host_(WaveBytes("groupskills", 51)) {
        battle.Start();
        UseWave(battle, host_);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest"); });
        started_ = StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400);
    }
    void SetUp() override { ASSERT_TRUE(started_); }

    // The standing enemies of group g.
    std::vector<EnemyBaseController*> Standing(int32_t g) {
        std::vector<EnemyBaseController*> out;
        for (const auto& r : battle.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == g && !e->IsDown()) out.push_back(e);
        }
        return out;
    }
    EnemyBaseController* Caster() { return Standing(0).empty() ? nullptr : Standing(0)[0]; }
    ActuateSkillParam Param(uint32_t skill, std::optional<std::vector<int32_t>> groups, int32_t seed = 0) {
        ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = skill;
        p.targetGroupIndices = std::move(groups);
        p.groupCount = p.targetGroupIndices ? static_cast<int32_t>(p.targetGroupIndices->size()) : 0;
        p.randSeed = seed;
        if (EnemyBaseController* c = Caster()) p.guidString = c->guid().ToString();
        return p;
    }
    void Run(Ovani::ActuateSkillBase&& actuator, const ActuateSkillParam& p) { battle.Do([&] { actuator.Exec(battle.world(), p); }); }
    void Kill(EnemyBaseController& e) {
        battle.ForcePlay();
        battle.Do([&] {
            Ovani::AppNetworkManager::Current().EnemyDamage(e, e.life, false, Engine::Vector3(),
                                                            static_cast<int32_t>(Ovani::AttributeID::Red), false, 0, true, true,
                                                            std::nullopt);
        });
    }
    void Seconds(float s) { battle.Frames(static_cast<int>(s / kFrame) + 2); }

    BattleWorld battle;
    OneWaveHost host_;
    bool started_ = false;
};

TEST_F(EnemyGroupSkills, ReviveBringsTheGroupBackAfterASecondAndHoldsTheCasterUntilThen) {
    ASSERT_EQ(Standing(1).size(), 1u);
    Kill(*Standing(1)[0]);
    ASSERT_TRUE(Standing(1).empty());
    Run(Ovani::Battle::ActuateEnemySkillRevive{}, Param(kRevive, std::vector<int32_t>{1}));
    EXPECT_TRUE(Caster()->IsProcessingTurnSkill());
    battle.Frames(15);
    EXPECT_TRUE(Standing(1).empty());
    EXPECT_TRUE(Caster()->IsProcessingTurnSkill());
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return !Standing(1).empty(); }, 60));
    EXPECT_FALSE(Caster()->IsProcessingTurnSkill());
}

// A boss's revive gives its whole life back to the battle screen's boss gauge, which its death
// had emptied of it.
TEST_F(EnemyGroupSkills, ARevivedBossGivesItsLifeBackToTheBossGauge) {
    ASSERT_EQ(Standing(1).size(), 1u);
    EnemyBaseController* boss = Standing(1)[0];
    battle.Do([&] { boss->bossMarking.bossGauge = true; });
    const int32_t maxLife = boss->maxlife;
    ASSERT_GT(maxLife, 0);
    Kill(*boss);
    auto& ui = *battle.standIns->ui;
    const int32_t before = ui.bossGaugeHeal;
    battle.Do([&] { battle.standIns->enemies->ReviveGroup(1); });
    EXPECT_EQ(ui.bossGaugeHeal - before, maxLife);
}

TEST_F(EnemyGroupSkills, ReviveOrHealWithoutGroupsOrCasterLeavesNoMark) {
    for (uint32_t skill : {kRevive, kHealFull}) {
        SCOPED_TRACE(skill);
        for (auto groups : {std::optional<std::vector<int32_t>>{}, std::optional<std::vector<int32_t>>{std::vector<int32_t>{}}}) {
            const ActuateSkillParam p = Param(skill, groups);
            battle.Do([&] {
                if (skill == kRevive) Ovani::Battle::ActuateEnemySkillRevive{}.Exec(battle.world(), p);
                else Ovani::Battle::ActuateEnemySkillHeal{}.Exec(battle.world(), p);
            });
            EXPECT_FALSE(Caster()->IsProcessingTurnSkill());
            EXPECT_FALSE(battle.standIns->enemies->IsProcessingTurnSkill());
        }
        // A Guid text that is no Guid names no caster: nothing runs, nothing is marked.
        ActuateSkillParam bad = Param(skill, std::vector<int32_t>{1});
        for (const char* text : {"not-a-guid", "", "00000000-0000-0000-0000-00000000000g"}) {
            bad.guidString = text;
            Run(Ovani::Battle::ActuateEnemySkillRevive{}, bad);
            EXPECT_FALSE(battle.standIns->enemies->IsProcessingTurnSkill());
        }
    }
}

TEST_F(EnemyGroupSkills, HealGivesWholeThousandsOfTheMaximumAndNothingBelowAThousand) {
    EnemyBaseController* target = Standing(1)[0];
    for (const auto& [skill, healed] : std::vector<std::pair<uint32_t, bool>>{{kHealNone, false}, {kHealFull, true}}) {
        SCOPED_TRACE(skill);
        battle.Do([&] { target->life = 100; });
        Run(Ovani::Battle::ActuateEnemySkillHeal{}, Param(skill, std::vector<int32_t>{1}));
        EXPECT_TRUE(Caster()->IsProcessingTurnSkill());
        battle.Frames(10);
        EXPECT_EQ(target->life, 100);
        Seconds(1.2f);
        // Type 1 at 1000: a whole maximum, held to the maximum.
        EXPECT_EQ(target->life, healed ? target->maxlife : 100);
        EXPECT_FALSE(Caster()->IsProcessingTurnSkill());
    }
}

TEST_F(EnemyGroupSkills, BuffRaisesEveryLivingEnemyOfTheGroups) {
    EnemyBaseController* a = Standing(1)[0];
    EnemyBaseController* b = Standing(2)[0];
    const int32_t before = b->attackPower;
    battle.Do([&] { a->attackPower = a->defaultAttackPower = 100; });
    Run(Ovani::Battle::ActuateEnemySkillBuffAttack{}, Param(kBuff, std::vector<int32_t>{1}));
    EXPECT_EQ(a->attackPower, 150);
    EXPECT_EQ(a->lastBuffTurnCount, 2);
    EXPECT_EQ(b->attackPower, before);
}

TEST_F(EnemyGroupSkills, ObstacleWithoutGroupsIsTheCastersAtOnceAndWithGroupsTheirsAfterASecond) {
    const auto placements = [&] { return battle.Do([&] { return battle.standIns->placements->objects().size(); }); };
    const size_t before = placements();
    Run(Ovani::Battle::ActuateEnemySkillObstacle{}, Param(kObstacle, std::vector<int32_t>{}));
    battle.Frames(3);
    EXPECT_EQ(placements(), before + 1);
    // Groups 1 and 2 exist; 7 names none and is skipped.
    Run(Ovani::Battle::ActuateEnemySkillObstacle{}, Param(kObstacle, std::vector<int32_t>{1, 7, 2}));
    battle.Frames(10);
    EXPECT_EQ(placements(), before + 1);
    Seconds(1.2f);
    EXPECT_EQ(placements(), before + 3);
}

TEST_F(EnemyGroupSkills, RootBackStepsAGroupBackAFormationAndAnEmptyRootListLeavesIt) {
    auto& formations = *battle.standIns->positions;
    ASSERT_EQ(Standing(3).size(), 1u);
    Kill(*Standing(3)[0]);
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return formations.GetEnemyPositonGroup(3)->RootIndex() == 1 && !Standing(3).empty(); }, 90));
    ActuateSkillParam empty = Param(kRootBack, std::vector<int32_t>{3});
    empty.targetRootIndices = std::vector<int32_t>{};
    Run(Ovani::Battle::ActuateEnemySkillRootBack{}, empty);
    Seconds(1.2f);
    EXPECT_EQ(formations.GetEnemyPositonGroup(3)->RootIndex(), 1);
    Run(Ovani::Battle::ActuateEnemySkillRootBack{}, Param(kRootBack, std::vector<int32_t>{3}));
    Seconds(1.2f);
    EXPECT_EQ(formations.GetEnemyPositonGroup(3)->RootIndex(), 0);
    EXPECT_FALSE(Caster()->IsProcessingTurnSkill());
}

// Group 4 re-forms from its top; with its second formation down, a shuffle of that group alone
// leaves it, one of two groups brings its top back.
TEST_F(EnemyGroupSkills, TopShuffleForcesTheTopOnlyForMoreThanOneGroup) {
    auto& formations = *battle.standIns->positions;
    ASSERT_EQ(Standing(4).size(), 1u);
    Kill(*Standing(4)[0]);
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return formations.GetEnemyPositonGroup(4)->RootIndex() == 1 && !Standing(4).empty(); }, 90));
    Kill(*Standing(4)[0]);
    battle.Frames(3);
    Run(Ovani::Battle::ActuateEnemySkillRootTopShuffle{}, Param(kRootTopShuffle, std::vector<int32_t>{4}));
    Seconds(1.2f);
    EXPECT_TRUE(Standing(4).empty());
    Run(Ovani::Battle::ActuateEnemySkillRootTopShuffle{}, Param(kRootTopShuffle, std::vector<int32_t>{4, 1}));
    Seconds(1.2f);
    EXPECT_EQ(formations.GetEnemyPositonGroup(4)->RootIndex(), 0);
    EXPECT_TRUE(StepUntil(battle.world(), [&] { return Standing(4).size() == 1u; }, 90));
}

// The multi-eliminations walk the groups in the seeded order and take as many as their count:
// EliminationMulti the message's group count (0 or 1: one), GeneralEliminationMulti a seeded
// draw in its first..second parameter (here 1..2).
TEST_F(EnemyGroupSkills, MultiEliminationsTakeTheSeededGroupsAndCount) {
    struct Case {
        uint32_t skill;
        int32_t groupCount, seed;
    };
    const std::vector<int32_t> targets{1, 2};
    for (const Case& c : std::vector<Case>{{kEliminationMulti, 0, 7}, {kEliminationMulti, 2, 11}, {kGeneralEliminationMulti, 0, 5}}) {
        SCOPED_TRACE(c.skill * 100 + c.groupCount);
        // Every group standing again for the next case, once the last one's have left.
        Seconds(1.5f);
        battle.Do([&] {
            for (int32_t g : targets) battle.standIns->enemies->ReviveGroup(g);
        });
        ASSERT_TRUE(StepUntil(battle.world(), [&] { return Standing(1).size() == 1u && Standing(2).size() == 1u; }, 120));
        ActuateSkillParam p = Param(c.skill, targets, c.seed);
        p.groupCount = c.groupCount;
        int32_t expected = c.groupCount <= 1 ? 1 : c.groupCount;
        if (c.skill == kGeneralEliminationMulti) expected = battle.Do([&] { return Skill::SeededDraw(c.seed, 1, 2); });
        const auto order = battle.Do([&] {
            std::vector<int32_t> out;
            Ovani::Battle::EnemyGroupOperations::EliminationOrder(targets, c.seed, true, out);
            return out;
        });
        if (c.skill == kEliminationMulti) Run(Ovani::Battle::ActuateEnemySkillEliminationMulti{}, p);
        else Run(Ovani::Battle::ActuateEnemySkillGeneralEliminationMulti{}, p);
        battle.Frames(3);
        for (size_t i = 0; i < order.size(); ++i) {
            const bool gone = static_cast<int32_t>(i) < expected;
            EXPECT_EQ(Standing(order[i]).empty(), gone) << "group " << order[i];
        }
    }
}

// An enemy that acts after its death takes its killing blow at one place in the room's order and
// leaves its after-death state on its own client's clock: an elimination of its group, on either
// side of that moment, leaves it to die as it would have (its death entry, then off the field).
TEST_F(EnemyGroupSkills, AnEliminationLeavesAnEnemyActingAfterItsDeathToItsDeath) {
    struct Case {
        const char* name;
        bool stillActing;  // the elimination comes while it still acts after its death
    };
    for (const Case& c : {Case{"while it acts", true}, Case{"once dead", false}}) {
        SCOPED_TRACE(c.name);
        Seconds(1.5f);
        battle.Do([&] { battle.standIns->enemies->ReviveGroup(1); });
        ASSERT_TRUE(StepUntil(battle.world(), [&] { return Standing(1).size() == 1u; }, 120));
        EnemyBaseController* e = Standing(1)[0];
        battle.Do([&] { e->SetEnemyFlags(Ovani::Battle::EnemyFlags::SkillAfterDamage); });
        Kill(*e);
        ASSERT_TRUE(e->IsState(Ovani::ObjectState::SkillAfterDead));
        bool died = false;
        const auto step = [&] {
            battle.Frames(1);
            died = died || e->IsState(Ovani::ObjectState::Dead);
        };
        if (!c.stillActing) {
            for (int i = 0; i < 120 && !died; ++i) step();
            ASSERT_TRUE(died);
        } else {
            step();
            ASSERT_TRUE(e->IsState(Ovani::ObjectState::SkillAfterDead));
        }
        // The elimination needs no row of its own: its groups are the message's.
        Run(Ovani::Battle::ActuateEnemySkillElimination{}, Param(0, std::vector<int32_t>{1}));
        EXPECT_EQ(e->IsState(Ovani::ObjectState::SkillAfterDead), c.stillActing);
        for (int i = 0; i < 150 && !e->IsEnemyFlags(Ovani::Battle::EnemyFlags::DisAppeared); ++i) step();
        EXPECT_TRUE(died) << "it left without its death";
        EXPECT_TRUE(e->IsEnemyFlags(Ovani::Battle::EnemyFlags::DisAppeared));
        EXPECT_EQ(e->life, 0);
    }
}

TEST_F(EnemyGroupSkills, SeededDrawsAgreeForASeedAndTakeReversedBoundsInOrder) {
    battle.Do([] {
        for (int32_t seed : {0, 1, 99, 2147483646}) {
            const int32_t a = Skill::SeededDraw(seed, 3, 9);
            EXPECT_EQ(Skill::SeededDraw(seed, 9, 3), a);
            EXPECT_GE(a, 3);
            EXPECT_LE(a, 9);
            EXPECT_EQ(Skill::SeededDraw(seed, 4, 4), 4);
        }
        // The shared generator goes on as if nothing was drawn.
        auto& random = Engine::Random::Current();
        const auto before = random.state();
        Skill::SeededDraw(5, 1, 2);
        EXPECT_EQ(random.state(), before);
    });
}

TEST_F(EnemyGroupSkills, DeckAttackShootsFromTheGroupsFormationOnly) {
    const auto bullets = [&] { return battle.Do([&] { return battle.standIns->bullets->objects().size(); }); };
    ActuateSkillParam p = Param(kDeckAttack, std::vector<int32_t>{1, 9});
    p.targetRootIndices = std::vector<int32_t>{5};
    Run(Ovani::Battle::ActuateEnemySkillAttackDeckHp{}, p);
    EXPECT_FALSE(Standing(1)[0]->IsProcessingTurnSkill());
    Run(Ovani::Battle::ActuateEnemySkillAttackDeckHp{}, Param(kDeckAttack, std::vector<int32_t>{1}));
    EXPECT_TRUE(Standing(1)[0]->IsProcessingTurnSkill());
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return bullets() == 1; }, 60));
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return !Standing(1)[0]->IsProcessingTurnSkill(); }, 200));
}

// A dead enemy stays on the manager's list while its disappearance runs on its client's own clock,
// and keeps its group index into later waves: it fires no deck attack of its old group, so the
// damage the deck takes is the standing enemies' on every client, however far each has got.
TEST_F(EnemyGroupSkills, DeckAttackLeavesOutAGroupsDeadEnemyStillDisappearing) {
    const auto bullets = [&] { return battle.Do([&] { return battle.standIns->bullets->objects().size(); }); };
    ASSERT_EQ(Standing(1).size(), 1u);
    EnemyBaseController* dead = Standing(1)[0];
    Kill(*dead);
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.Do([&] { return dead->IsState(Ovani::ObjectState::DisAppear); }); }, 200));
    ASSERT_EQ(dead->life, 0);
    Run(Ovani::Battle::ActuateEnemySkillAttackDeckHp{}, Param(kDeckAttack, std::vector<int32_t>{1}));
    EXPECT_FALSE(dead->IsProcessingTurnSkill());
    EXPECT_FALSE(battle.standIns->enemies->IsProcessingTurnSkill());
    battle.Frames(60);
    EXPECT_EQ(bullets(), 0u);
    // The group's standing enemy in the same message still fires.
    ASSERT_EQ(Standing(2).size(), 1u);
    Run(Ovani::Battle::ActuateEnemySkillAttackDeckHp{}, Param(kDeckAttack, std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Standing(2)[0]->IsProcessingTurnSkill());
    EXPECT_FALSE(dead->IsProcessingTurnSkill());
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return bullets() == 1; }, 60));
}

}  // namespace
}  // namespace battle_test
