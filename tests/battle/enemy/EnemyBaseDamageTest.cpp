// An enemy of the shipping battle taking the room's hits: the critical, attribute and combo
// factors of a hit with its score number, an enemy without a maximum life that takes nothing,
// the multi-hit's blows with the balls held through them, a blow that leaves the enemy at 1, and
// the death's vanish with the pauses the director waits for.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;

// Holds one battle and the enemy a test strikes. The enemy pointer is borrowed from the enemy
// manager's object list and is not deleted here. It stays null when the set-up fails, so each test
// checks it with ASSERT_NE before using it.
struct HitBattle {
    BattleWorld battle;
    EnemyBaseController* enemy = nullptr;

    // The order matters: the battle is started and run for three frames, then the fixtures are
    // loaded, and the enemy is entered only after that. A last frame runs once it has been set up.
    explicit HitBattle(int32_t life, AttributeID attribute) {
        battle.Start();
        battle.Frames(3);
        enemy = battle.Do([&]() -> EnemyBaseController* {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            const auto& enemies = battle.standIns->enemies->objects();
            // Entry's result is not used, so the newest object in the manager's list is taken as
            // the enemy. An empty list or an object of another type gives null, which the
            // constructor passes on because gtest's ASSERT macros cannot be used in a constructor.
            auto* e = enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
            if (e) {
                e->SetUp(life, attribute, 0, 0, {});
                // A hit takes life only while maxlife is not zero, so maxlife is set together with
                // the life. The test of an enemy without a maximum life sets it back to 0.
                e->maxlife = life;
            }
            return e;
        });
        battle.Frames(1);
    }

    uint32_t Combo() { return battle.Do([&] { return battle.director->deckHp->ComboCount(); }); }

    // Sends the hit through the network manager's EnemyDamage rather than changing the enemy
    // directly, so a test sees the life, combo and score event that follow from a room hit. One
    // frame has passed by the time it returns.
    void Hit(int32_t damage, bool critical, AttributeID attacker) {
        battle.Do([&] {
            Ovani::AppNetworkManager::Current().EnemyDamage(*enemy, damage, critical, {}, static_cast<int32_t>(attacker), true, 0,
                                                            true, true, std::nullopt);
        });
        battle.Frames(1);
    }
};

// Runs each row in a battle of its own against a green enemy of 1000 life, so neither life nor
// combo carries over from the row before.
TEST(EnemyBaseDamage, AHitTakesTheReceiversFactorsAddsItsComboAndShowsItsNumber) {
    struct Case {
        const char* name;
        int32_t damage;
        bool critical;
        AttributeID attacker;
        int32_t taken;
        Ovani::InGameDamageCondition condition;
        uint32_t combo;
    };
    // The first row turns 100 into 195, a joint factor of 1.95 for critical and weak. The second
    // makes 10 into 19.5 and expects 19, so the result is cut down, not rounded. A hit that is
    // both critical and weak reports Critical, and the critical rows add 5 to the combo where the
    // others add 1.
    const Case cases[] = {
        {"critical on a weak enemy", 100, true, AttributeID::Red, 195, Ovani::InGameDamageCondition::Critical, 5},
        {"critical, weak, one truncation", 10, true, AttributeID::Red, 19, Ovani::InGameDamageCondition::Critical, 5},
        {"resisted", 10, false, AttributeID::Blue, 7, Ovani::InGameDamageCondition::Resist, 1},
        {"plain", 10, false, AttributeID::Green, 10, Ovani::InGameDamageCondition::Normal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitBattle b(1000, AttributeID::Green);
        ASSERT_NE(b.enemy, nullptr);
        std::vector<Ovani::AddScoreParameter> scores;
        // The callback writes into scores by reference. The tap is declared after both scores and
        // b, so it is destroyed before either of them.
        auto tap = b.battle.Do([&] {
            return battle_test::EventTap<Ovani::AddScoreParameter>::On(
                Ovani::AppNetworkEventCode::AddScore, [&](const Ovani::AddScoreParameter& p) { scores.push_back(p); });
        });
        // The combo is compared as a difference, so the check does not depend on the count the
        // battle starts with.
        const uint32_t before = b.Combo();
        b.Hit(c.damage, c.critical, c.attacker);
        EXPECT_EQ(b.enemy->life, 1000 - c.taken);
        EXPECT_EQ(b.Combo() - before, c.combo);
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].Damage, c.taken);
        EXPECT_EQ(scores[0].Score, 0);
        EXPECT_EQ(scores[0].DamageCondition, static_cast<int32_t>(c.condition));
        EXPECT_FALSE(b.enemy->IsCritical());  // the mark is spent
    }
}

// Strikes the same enemy twice: first with maxlife at 0, where life stays at 500 while the combo
// still rises by 5, then with maxlife restored and the damage value hidden, where life drops but
// no score event comes.
TEST(EnemyBaseDamage, AnEnemyWithoutAMaximumLifeTakesOnlyTheComboAndAHiddenValueShowsNoNumber) {
    HitBattle b(500, AttributeID::Blue);
    ASSERT_NE(b.enemy, nullptr);
    std::vector<Ovani::AddScoreParameter> scores;
    auto tap = b.battle.Do([&] {
        return battle_test::EventTap<Ovani::AddScoreParameter>::On(
            Ovani::AppNetworkEventCode::AddScore, [&](const Ovani::AddScoreParameter& p) { scores.push_back(p); });
    });
    b.battle.Do([&] { b.enemy->maxlife = 0; });
    const uint32_t before = b.Combo();
    b.Hit(100, true, AttributeID::Red);
    EXPECT_EQ(b.enemy->life, 500);
    EXPECT_EQ(b.Combo() - before, 5u);
    EXPECT_TRUE(scores.empty());
    // It kept its critical mark; hurt again, a hidden value raises no score.
    b.battle.Do([&] {
        EXPECT_TRUE(b.enemy->IsCritical());
        b.enemy->maxlife = 500;
        b.enemy->SetEnemyFlags(EnemyFlags::HideDamageValue);
    });
    b.battle.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(*b.enemy, 100, false, {}, static_cast<int32_t>(AttributeID::Blue), true,
                                                        0, true, true, std::nullopt);
    });
    b.battle.Frames(1);
    // 500 - 100 = 400: the critical mark left over from the first hit does not enlarge this one,
    // which was sent as not critical.
    EXPECT_EQ(b.enemy->life, 400);
    EXPECT_TRUE(scores.empty());
}

// The room's multi-hit start on `target` (the battle's enemy when none), `num` blows, with the
// first blow's damage and the landing's.
void StartMultiHit(HitBattle& b, int32_t first, int32_t num, int32_t launchDamage, EnemyBaseController* target = nullptr) {
    // Every phase below takes its guid from this reference, so with a target given the whole
    // multi-hit names that target and not the battle's enemy.
    EnemyBaseController& enemy = target ? *target : *b.enemy;
    b.battle.Do([&] {
        // There are three phases whatever num is: index 0 carries the first blow's damage, index 1
        // the landing's, and index 2 has none. With first 40 and launchDamage 100 the damages are
        // 40, 100 and 0.
        std::vector<std::optional<Ovani::EnemyDamageParameter>> phases(3);
        for (size_t i = 0; i < phases.size(); ++i) {
            Ovani::EnemyDamageParameter p;
            p.Guid = enemy.guid();
            p.Damage = i == 0 ? first : i == 1 ? launchDamage : 0;
            p.AttackAttributeId = static_cast<int32_t>(AttributeID::Green);
            p.DamageEffectType = static_cast<int32_t>(Ovani::DamageEffectType::Randa);
            phases[i] = p;
        }
        Ovani::AppNetworkManager::Current().EnemyDamageRenda(enemy, num, 0.25f, 1.0f, phases, std::nullopt);
    });
}

// Follows one multi-hit from launch to landing on an enemy that survives it. The tap's callback
// has to call ApplyRandaDamage itself, because the life checked at the end comes from the blows it
// applies.
TEST(EnemyBaseDamage, AMultiHitOfOneBlowHasTheFirstAndTheLandingHitWithTheBallsHeldMeanwhile) {
    HitBattle b(1000, AttributeID::Green);
    ASSERT_NE(b.enemy, nullptr);
    std::vector<Ovani::RandaDamageParameter> blows;
    auto tap = b.battle.Do([&] {
        return battle_test::EventTap<Ovani::RandaDamageParameter>::On(
            Ovani::AppNetworkEventCode::RandaDamage, [&](const Ovani::RandaDamageParameter& p) {
                blows.push_back(p);
                b.enemy->ApplyRandaDamage(p.Damage, p.IsCritical, p.IsKill);  // the room's handler, taken over
            });
    });
    StartMultiHit(b, 40, 1, 100);
    b.battle.Frames(1);
    ASSERT_TRUE(b.enemy->IsState(ObjectState::RandaDamage));
    // The hold shows in two places, the ball manager's pause and the enemy's BallPause flag. Both
    // must be set during the multi-hit and both cleared after it.
    EXPECT_TRUE(b.battle.Do([] { return Ovani::BallManager::Instance()->IsPaused(); }));
    EXPECT_TRUE(b.enemy->IsEnemyFlags(EnemyFlags::BallPause));
    // The launch (0.25 + 1.5 s), the landing, then the ball's second of vanishing.
    for (int i = 0; i < 120 && b.enemy->IsState(ObjectState::RandaDamage); ++i) b.battle.Frames(1);
    // The loop also stops at its cap, so this check tells a finished multi-hit from one that is
    // stuck. At 30 frames a second 120 frames are 4 s, against 1.75 s of launch plus 1 s of
    // vanishing.
    EXPECT_FALSE(b.enemy->IsState(ObjectState::RandaDamage));
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_EQ(blows[0].Damage, 40);
    EXPECT_FALSE(blows[0].IsKill);
    EXPECT_GE(blows[1].Damage, 100);
    EXPECT_LE(blows[1].Damage, 104);
    // IsKill marks the last blow of the multi-hit, not a death: the enemy still has more than 850
    // life here.
    EXPECT_TRUE(blows[1].IsKill);
    // The landing may be anywhere from 100 to 104, so the life is worked out from the damage
    // reported. A landing of 102 leaves 1000 - 40 - 102 = 858.
    EXPECT_EQ(b.enemy->life, 1000 - 40 - blows[1].Damage);
    EXPECT_FALSE(b.battle.Do([] { return Ovani::BallManager::Instance()->IsPaused(); }));
    EXPECT_FALSE(b.enemy->IsEnemyFlags(EnemyFlags::BallPause));
}

// A blow of 50 on 30 life would go below zero. Without the kill mark, life stops at 1 and
// AfterDead is set while the enemy is not yet Dead. The same blow with the kill mark then takes
// life to 0, not below, and the state to Dead.
TEST(EnemyBaseDamage, ABlowThatIsNotTheKillingOneLeavesTheEnemyAtOne) {
    HitBattle b(30, AttributeID::Green);
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] { b.enemy->ApplyRandaDamage(50, false, false); });
    EXPECT_EQ(b.enemy->life, 1);
    EXPECT_TRUE(b.enemy->IsEnemyFlags(EnemyFlags::AfterDead));
    EXPECT_FALSE(b.enemy->IsState(ObjectState::Dead));
    b.battle.Do([&] { b.enemy->ApplyRandaDamage(50, false, true); });
    EXPECT_EQ(b.enemy->life, 0);
    EXPECT_TRUE(b.enemy->IsState(ObjectState::Dead));
}

// Runs the same death twice in separate battles. An ordinary enemy gives the director a wave
// result wait of 1.75 s and no finish wait, the final boss no wave result wait and a finish wait
// of 0.8 s.
TEST(EnemyBaseDamage, ADeathVanishesTheEnemyAndTimesTheDirectorsPause) {
    for (const bool finalBoss : {false, true}) {
        SCOPED_TRACE(finalBoss ? "the final boss" : "an ordinary enemy");
        HitBattle b(500, AttributeID::Blue);
        ASSERT_NE(b.enemy, nullptr);
        // The quest stand-in's one wave is the final one; the last enemy's event death marks it.
        if (finalBoss) b.battle.Do([&] { b.enemy->SetEnemyFlags(EnemyFlags::DeadAsTheLastEnemy); });
        // Blue on blue has no attribute factor, so 500 damage takes exactly the 500 life. For the
        // boss the flag has to be set before this hit, since the death it causes reads it.
        b.Hit(500, false, AttributeID::Blue);
        EXPECT_TRUE(b.enemy->IsState(ObjectState::Dead));
        EXPECT_EQ(b.enemy->life, 0);
        EXPECT_TRUE(b.battle.director->isWaveClear);
        b.battle.Frames(2);
        EXPECT_FLOAT_EQ(b.battle.director->WaitWaveResultTime, finalBoss ? 0.0f : 1.75f);
        EXPECT_FLOAT_EQ(b.battle.director->WaitFinishTime, finalBoss ? 0.8f : 0.0f);
        // The vanish: 0.25 s (0.3 s, a whiteout of 0.25 s for the boss), then the effect shrinks
        // the enemy away over 0.25 s (0.5 s), and it leaves the field.
        bool vanished = false;
        int frames = 0;
        for (; frames < 60 && !b.enemy->IsState(ObjectState::DisAppear); ++frames) {
            b.battle.Frames(1);
            // Remembers the effect from whichever frame shows it, so the check after the loop does
            // not need it to be still there when the enemy disappears.
            vanished = vanished || b.enemy->hasVanishEffect;
        }
        EXPECT_TRUE(vanished);
        EXPECT_TRUE(b.enemy->IsState(ObjectState::DisAppear));
        // The ordinary enemy takes 0.25 + 0.25 = 0.5 s, the boss 0.3 + 0.25 + 0.5 = 1.05 s. The 2
        // adds the frames run before the loop, and the tolerance of 0.1 s is three frames.
        EXPECT_NEAR((frames + 2) * battle_test::kFrame, finalBoss ? 1.05 : 0.5, 0.1);
    }
}

}  // namespace

namespace {

// The counterpart of the multi-hit that is survived, where the balls are free once RandaDamage
// ends. Here the first blow leaves 90 of 100 life, the landing of 500 kills, and the hold goes on
// through the Dead state.
TEST(EnemyBaseDamage, AKillingLandingKeepsTheBallsHeldUntilTheEnemyLeavesDead) {
    HitBattle b(100, AttributeID::Green);
    ASSERT_NE(b.enemy, nullptr);
    auto tap = b.battle.Do([&] {
        return battle_test::EventTap<Ovani::RandaDamageParameter>::On(
            Ovani::AppNetworkEventCode::RandaDamage,
            [&](const Ovani::RandaDamageParameter& p) { b.enemy->ApplyRandaDamage(p.Damage, p.IsCritical, p.IsKill); });
    });
    StartMultiHit(b, 10, 1, 500);
    for (int i = 0; i < 120 && !b.enemy->IsState(ObjectState::Dead); ++i) b.battle.Frames(1);
    ASSERT_TRUE(b.enemy->IsState(ObjectState::Dead));
    EXPECT_TRUE(b.enemy->IsEnemyFlags(EnemyFlags::BallPause));
    EXPECT_TRUE(b.battle.Do([] { return Ovani::BallManager::Instance()->IsPaused(); }));
    for (int i = 0; i < 60 && b.enemy->IsState(ObjectState::Dead); ++i) b.battle.Frames(1);
    EXPECT_FALSE(b.enemy->IsState(ObjectState::Dead));
    EXPECT_FALSE(b.enemy->IsEnemyFlags(EnemyFlags::BallPause));
    EXPECT_FALSE(b.battle.Do([] { return Ovani::BallManager::Instance()->IsPaused(); }));
}

// Checks both directions of the parent and child link: a multi-hit on the child leaves the parent
// out, while one on the parent takes the child along.
TEST(EnemyBaseDamage, AChildThatTakesMultiHitsAloneLaunchesAloneAndAParentCarriesItsChildren) {
    HitBattle b(1000, AttributeID::Green);
    ASSERT_NE(b.enemy, nullptr);
    EnemyBaseController* child = b.battle.Do([&]() -> EnemyBaseController* {
        b.battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {2, 0, 8}, {0, 180, 0}, 0, std::nullopt);
        auto* c = dynamic_cast<EnemyBaseController*>(b.battle.standIns->enemies->objects().back().get());
        if (c) {
            c->SetUp(1000, AttributeID::Green, 0, 0, {});
            // The link is made from both sides, the child's parent and the parent's list of
            // children.
            c->SetParentObject(b.enemy);
            b.enemy->AddChild(c);
        }
        return c;
    });
    ASSERT_NE(child, nullptr);
    b.battle.Frames(1);
    auto tap = b.battle.Do([&] {
        // Without a callback the blows are not applied by this test, which looks at states and not
        // at life.
        return battle_test::EventTap<Ovani::RandaDamageParameter>::On(Ovani::AppNetworkEventCode::RandaDamage);
    });
    // Alone: the parent stays as it was.
    b.battle.Do([&] { child->SetEnemyFlags(EnemyFlags::ChildOnlyRanda); });
    StartMultiHit(b, 10, 1, 10, child);
    b.battle.Frames(1);
    EXPECT_TRUE(child->IsState(ObjectState::RandaDamage));
    EXPECT_FALSE(b.enemy->IsState(ObjectState::RandaDamage));
    // The child has to be out of its own multi-hit before the parent is struck, or its RandaDamage
    // state below could be left over from the first one.
    for (int i = 0; i < 120 && child->IsState(ObjectState::RandaDamage); ++i) b.battle.Frames(1);
    // The parent hit: its child rides along without blows of its own.
    StartMultiHit(b, 10, 1, 10);
    b.battle.Frames(1);
    EXPECT_TRUE(b.enemy->IsState(ObjectState::RandaDamage));
    EXPECT_TRUE(child->IsState(ObjectState::RandaDamage));
    // The LaunchNoEffect phase tells a child that is carried along from one that is struck itself.
    // The test does not clear ChildOnlyRanda first, so that flag does not keep the child from
    // following its parent.
    EXPECT_EQ(child->randa.phase, Ovani::DamageEffectType::LaunchNoEffect);
}

// Here the wave set-up leads to DeadAsTheLastEnemy, which the vanish test sets by hand. The first
// death stops in EventDead with the wave already clear, and a separate call brings the enemy to
// Dead.
TEST(EnemyBaseDamage, TheFinalWavesLastEnemyDiesThroughItsEventDeathOnce) {
    HitBattle b(500, AttributeID::Blue);
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] {
        // The wave is cleared by the boss's death and is set up after the enemy has entered,
        // before the hit that kills it.
        Ovani::Table::WaveItem wave;
        wave.WaveClearCondition = Ovani::WaveClearConditions::BossDead;
        wave.GroupIndexes = std::vector<int32_t>{0};
        b.battle.standIns->enemies->SetupEnemyPosition(OvaniTest::KeptWave(wave));
    });
    b.Hit(500, false, AttributeID::Blue);
    EXPECT_TRUE(b.enemy->IsState(ObjectState::EventDead));
    EXPECT_TRUE(b.enemy->IsEnemyFlags(EnemyFlags::SetEventDead));
    EXPECT_TRUE(b.enemy->IsEnemyFlags(EnemyFlags::DeadAsTheLastEnemy));
    EXPECT_TRUE(b.battle.director->isWaveClear);
    // The battle ends the event: the second death is the ordinary one, with the boss's vanish.
    b.battle.Do([&] { b.battle.standIns->enemies->SetLastWaveEnemyStateDead(); });
    EXPECT_TRUE(b.enemy->IsState(ObjectState::Dead));
    EXPECT_FLOAT_EQ(b.battle.director->WaitFinishTime, 0.8f);
}

// With SkillAfterDamage set, a deadly hit leads to SkillAfterDead first. The enemy reaches Dead
// only after a wait, and the flag is cleared by then.
TEST(EnemyBaseDamage, AnEnemyThatActsAfterItsDeathDiesAfterItsTurnAttackTime) {
    HitBattle b(500, AttributeID::Blue);
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] { b.enemy->SetEnemyFlags(EnemyFlags::SkillAfterDamage); });
    b.Hit(500, false, AttributeID::Blue);
    EXPECT_TRUE(b.enemy->IsState(ObjectState::SkillAfterDead));
    EXPECT_FALSE(b.enemy->isHit);
    b.battle.Frames(10);  // 1/3 s
    EXPECT_TRUE(b.enemy->IsState(ObjectState::SkillAfterDead));
    // Together with the 10 frames before, this makes 18 frames or 0.6 s after the hit's own frame,
    // so the wait must end between 1/3 s and 0.6 s.
    b.battle.Frames(8);
    EXPECT_TRUE(b.enemy->IsState(ObjectState::Dead));
    EXPECT_FALSE(b.enemy->IsEnemyFlags(EnemyFlags::SkillAfterDamage));
}

}  // namespace
