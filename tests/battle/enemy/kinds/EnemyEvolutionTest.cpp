// The evolving boss in two worlds of one room: the two forms share one life and only the shown
// one is in reach; the threshold is a whole percent; an evolution asked for while the shot is not
// live waits in its reservation, and a hit without a state change asks for none; the evolution's
// steps swap the forms and give the second form back its saved direction; weak-point damage is
// scaled for both the life and the cancel count, body damage never cancels; a lone form logs and
// skips what needs its partner. The resume records go through python3's json.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/EnemyEvolutionParts.h"
#include "battle/field/BallManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/scene/Transform.h"
#include "WoodRoom.h"

namespace {

using battle_test::BattleSetup;
using First = Ovani::Battle::EnemyEvolution1stController;
using Second = Ovani::Battle::EnemyEvolution2ndController;
using Shield = Ovani::Battle::EnemyEvolutionShieldController;
using WeakPoint = Ovani::Battle::EnemyEvolutionWeakPointController;
using Ovani::ObjectState;
using Ovani::Battle::EnemyFlags;

struct EvolutionRoom : battle_test::WoodRoom {
    // Both forms on one spot, the second with two shields and its weak point (or a lone form).
    bool Start(bool withFirst = true, bool withSecond = true) {
        std::vector<std::pair<int32_t, Engine::Vector3>> enemies;
        if (withFirst) enemies.push_back({First::kObjectId, {0, 0, 4}});
        if (withSecond) {
            for (int32_t kind : {Second::kObjectId, Shield::kObjectId, Shield::kObjectId, WeakPoint::kObjectId}) {
                enemies.push_back({kind, {0, 0, 4}});
            }
        }
        const bool started = WoodRoom::Start(enemies, [](BattleSetup& s) {
            auto forms = battle_test::EnemiesOf<Second>(s);
            if (forms.empty()) return;
            for (auto* shield : battle_test::EnemiesOf<Shield>(s)) forms[0]->AddChild(shield);
            for (auto* weak : battle_test::EnemiesOf<WeakPoint>(s)) forms[0]->AddChild(weak);
        });
        // The forms find each other once they have a life.
        if (started) w.room.Frames(2);
        return started;
    }
    First& first(BattleSetup& s) { return One<First>(s); }
    Second& second(BattleSetup& s) { return One<Second>(s); }
};

std::shared_ptr<Ovani::Master::EnemyParameter> Row(int32_t p1, int32_t p2 = 0, int32_t p3 = 0) {
    auto row = std::make_shared<Ovani::Master::EnemyParameter>();
    row->Param1 = p1;
    row->Param2 = p2;
    row->Param3 = p3;
    return row;
}

TEST(EvolvingBoss, TheFormsShareOneLifeAndOnlyTheShownOneIsInReach) {
    EvolutionRoom r;
    ASSERT_TRUE(r.Start());
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        First& f = r.first(*s);
        Second& g = r.second(*s);
        EXPECT_EQ(f.evo2ndEnemy, &g);
        EXPECT_EQ(g.evo1stEnemy, &f);
        EXPECT_TRUE(f.IsShown());
        EXPECT_TRUE(f.isHit);
        EXPECT_FALSE(f.isOutOfTurnAttackList);
        // The second form, its shields and its weak point are hidden and out of reach.
        EXPECT_FALSE(g.IsShown());
        EXPECT_FALSE(g.weakPointRenderer->enabled());
        EXPECT_FALSE(g.isHit);
        EXPECT_TRUE(g.isOutOfTurnAttackList);
        for (auto* shield : battle_test::EnemiesOf<Shield>(*s)) EXPECT_FALSE(shield->isHit);
        EXPECT_FALSE(r.One<WeakPoint>(*s).isHit);
        // One shield took each side.
        EXPECT_TRUE(r.One<Shield>(*s, 0).IsLeftCollider);
        EXPECT_FALSE(r.One<Shield>(*s, 1).IsLeftCollider);
        EXPECT_TRUE(r.One<Shield>(*s, 1).hasSide);
        EXPECT_EQ(g.setShieldColliderCount, 2);
    }
    r.Both([&](BattleSetup& s) {
        r.first(s).Damage(700, Engine::Vector3(), true, true);
        // A shield takes no damage, and neither form loses life by it.
        r.One<Shield>(s).Damage(900, Engine::Vector3(), true, true);
    });
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.first(*s).life, 4300);
        EXPECT_EQ(r.second(*s).life, 4300);
    }
    r.w.room.Frames(5);
    r.ExpectAlike();
    // The second form's hit is copied back; one that empties the life kills both.
    r.Both([&](BattleSetup& s) { r.second(s).Damage(5000, Engine::Vector3(), true, true); });
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.first(*s).life, 0);
        EXPECT_TRUE(r.first(*s).IsState(ObjectState::Dead));
        EXPECT_TRUE(r.second(*s).IsState(ObjectState::Dead));
    }
}

TEST(EvolvingBoss, TheThresholdIsAWholePercentAndOnlyAStateChangingHitAsksForTheEvolution) {
    EvolutionRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    First& f = r.first(a);
    a.Do([&] {
        f.Parameter = Row(30500);
        f.SetParameter();
        EXPECT_EQ(f.evolutionHP, 1500);  // 30 % of 5000, not 30.5 %
        // A hit that asks for no state change never asks for the evolution, even past the mark.
        f.Damage(3600, Engine::Vector3(), false, true);
        EXPECT_EQ(f.life, 1400);
        EXPECT_FALSE(f.isReservationOneTimeActiveSkill);
        EXPECT_FALSE(f.isEvolutionRequested);
        // One that does, while the ball is held, waits in the one-time reservation.
        Ovani::BallManager::Instance()->CurrentBallController()->isPaused = true;
        f.Damage(10, Engine::Vector3(), true, true);
        EXPECT_TRUE(f.isReservationOneTimeActiveSkill);
        EXPECT_FALSE(f.isEvolutionRequested);
    });
    r.w.room.Frames(10);
    // Still not live: it keeps waiting, and the start of play leaves it out of a charge.
    a.Do([&] { f.NotifyGameStateInitPlay(); });
    EXPECT_TRUE(f.isReservationOneTimeActiveSkill);
    EXPECT_FALSE(f.isEvolutionRequested);
    EXPECT_FALSE(f.IsState(ObjectState::Event));
    // The first live frame sends it, once.
    a.Do([&] { Ovani::BallManager::Instance()->CurrentBallController()->isPaused = false; });
    r.w.room.Frames(1);
    EXPECT_TRUE(f.isEvolutionRequested);
    EXPECT_FALSE(f.isReservationOneTimeActiveSkill);
    // A single hit that empties the life kills the first form without asking.
    a.Do([&] {
        f.isReservationOneTimeActiveSkill = false;
        f.Damage(5000, Engine::Vector3(), true, true);
    });
    EXPECT_TRUE(f.IsState(ObjectState::Dead));
    EXPECT_FALSE(f.isReservationOneTimeActiveSkill);
}

TEST(EvolvingBoss, TheEvolutionsStepsSwapTheFormsAndTheSecondLooksInItsSavedDirection) {
    EvolutionRoom r;
    ASSERT_TRUE(r.Start());
    const Engine::Quaternion saved = Engine::Quaternion::Euler(0.0f, 40.0f, 0.0f);
    r.Both([&](BattleSetup& s) {
        r.second(s).transformCache()->set_localRotation(saved);
        r.first(s).ExecActiveSkillResetParam();
        r.first(s).Attack();
    });
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_TRUE(r.first(*s).IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
        EXPECT_TRUE(r.first(*s).isActuateActiveSkill);
        // The second form faces the players while the first plays its skill.
        EXPECT_GT(Engine::Quaternion::Angle(r.second(*s).transformCache()->localRotation(), saved), 1.0f);
    }
    r.Both([&](BattleSetup& s) { r.first(s).HideModel(); });
    EXPECT_FALSE(r.first(*r.w.a).IsShown());
    r.Both([&](BattleSetup& s) { r.first(s).EvolutionSkill(); });
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        Second& g = r.second(*s);
        EXPECT_TRUE(g.IsShown());
        EXPECT_TRUE(g.weakPointRenderer->enabled());
        EXPECT_FALSE(g.isOutOfTurnAttackList);
        EXPECT_TRUE(r.first(*s).isOutOfTurnAttackList);
        EXPECT_TRUE(g.IsState(ObjectState::Attack));
        EXPECT_EQ(g.motion, Second::MotionTypes::evolution);
        EXPECT_TRUE(r.One<WeakPoint>(*s).isHit);
    }
    r.w.room.Frames(5);
    r.Both([&](BattleSetup& s) { r.first(s).ExitEvolutionSkill(); });
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        Second& g = r.second(*s);
        EXPECT_FALSE(r.first(*s).IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
        EXPECT_TRUE(g.IsState(ObjectState::Wait));
        EXPECT_LT(Engine::Quaternion::Angle(g.transformCache()->localRotation(), saved), 0.5f);
        EXPECT_TRUE(g.isHit);
        for (auto* shield : battle_test::EnemiesOf<Shield>(*s)) EXPECT_TRUE(shield->isHit);
    }
    r.ExpectAlike();
}

TEST(EvolvingBoss, WeakPointDamageIsScaledForLifeAndCancelAndBodyDamageNeverCancels) {
    EvolutionRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    Second& g = r.second(a);
    WeakPoint& weak = r.One<WeakPoint>(a);
    a.Do([&] {
        g.Parameter = Row(2000, 5000, 2000);
        g.SetParameter();
        EXPECT_FLOAT_EQ(g.weakDamageRate, 2.0f);
        EXPECT_FLOAT_EQ(g.activeSkillTime, 5.0f);
        EXPECT_EQ(g.activeSkillCancelWeakDamageLimit, 100);  // 2 % of 5000
        // Hidden at the turn's start, it reserves nothing.
        g.isActiveSkillDataInDataList = true;
        g.NotifyGameStateExitPlayerChange();
        EXPECT_FALSE(g.isReservationEveryTimeActiveSkill);
        g.Evolution(true);
        r.first(a).Evolution(true);
        g.NotifyGameStateExitPlayerChange();
        EXPECT_TRUE(g.isReservationEveryTimeActiveSkill);
        g.NotifyGameStateInitPlay();
        ASSERT_TRUE(g.IsState(ObjectState::Event));
        EXPECT_TRUE(g.isEnableActiveSkill);
        weak.Damage(30, Engine::Vector3(), true, true);
        EXPECT_EQ(g.life, 4940);
        EXPECT_EQ(r.first(a).life, 4940);
        EXPECT_EQ(g.activeSkillCancelWeakTakeDamage, 60);
        g.Damage(500, Engine::Vector3(), true, true);
        EXPECT_EQ(g.activeSkillCancelWeakTakeDamage, 60);
        EXPECT_FALSE(g.isActiveSkillCancel);
        weak.Damage(20, Engine::Vector3(), true, true);
        EXPECT_EQ(g.activeSkillCancelWeakTakeDamage, 100);
        EXPECT_TRUE(g.isActiveSkillCancel);
        EXPECT_FALSE(g.isEnableActiveSkill);
    });
    // The cancel motion ends the charge: the form waits again.
    r.w.room.Frames(90);
    EXPECT_TRUE(g.IsState(ObjectState::Wait));
    EXPECT_EQ(g.life, 4400);
}

TEST(EvolvingBoss, ALoneFormLogsAndSkipsWhatNeedsItsPartner) {
    for (const bool firstOnly : {true, false}) {
        SCOPED_TRACE(firstOnly ? "first form alone" : "second form alone");
        EvolutionRoom r;
        ASSERT_TRUE(r.Start(firstOnly, !firstOnly));
        BattleSetup& a = *r.w.a;
        if (firstOnly) {
            First& f = r.first(a);
            EXPECT_EQ(f.evo2ndEnemy, nullptr);
            a.Do([&] {
                f.Damage(100, Engine::Vector3(), true, true);
                f.EvolutionSkill();
                f.ExitEvolutionSkill();
            });
            EXPECT_EQ(f.life, 4900);
            EXPECT_EQ(f.skippedSteps, 2);
            EXPECT_TRUE(f.IsShown());
        } else {
            Second& g = r.second(a);
            a.Do([&] {
                g.Damage(100, Engine::Vector3(), true, true);
                g.Wait();
            });
            EXPECT_EQ(g.life, 4900);
            EXPECT_GE(g.skippedSteps, 2);
        }
    }
}

TEST(EvolvingBoss, ResumeRecordsRoundTripThroughPythonsJson) {
    EvolutionRoom r;
    ASSERT_TRUE(r.Start());
    BattleSetup& a = *r.w.a;
    First& f = r.first(a);
    Second& g = r.second(a);
    a.Do([&] { f.StackInterruptedData(); });
    const std::string firstLine = a.registry->interruptedRecords().back().second;
    a.Do([&] { g.StackInterruptedData(); });
    const std::string secondLine = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(battle_test::PythonJson(firstLine, "print(r['objectID'], r['isEvolution'], 'activeExecTimer' in r)\n"), "260 False True\n");
    EXPECT_EQ(battle_test::PythonJson(secondLine, "print(r['objectID'], r['isReservationEveryTimeActiveSkill'])\n"), "261 False\n");
    const std::string firstTheirs =
        battle_test::PythonJson(firstLine, "r['isEvolution'] = True\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const std::string secondTheirs =
        battle_test::PythonJson(secondLine, "r['isReservationEveryTimeActiveSkill'] = True\nprint(json.dumps(r))\n");
    a.Do([&] {
        f.LoadInterruptedData(firstTheirs);
        f.SetInterruptedData();
        g.LoadInterruptedData(secondTheirs);
        g.SetInterruptedData();
        f.NotifyInterruptedFinishAppear();
    });
    // Resumed evolved: the second form shows, the first is hidden and will not evolve again.
    EXPECT_FALSE(f.IsShown());
    EXPECT_TRUE(f.isActuateActiveSkill);
    EXPECT_TRUE(g.IsShown());
    EXPECT_TRUE(g.isReservationEveryTimeActiveSkill);
    // A line of another kind leaves the first form as it comes on.
    a.Do([&] {
        f.LoadInterruptedData(secondLine);
        f.NotifyInterruptedFinishAppear();
    });
    EXPECT_TRUE(f.IsShown());
    EXPECT_FALSE(g.IsShown());
}

}  // namespace
