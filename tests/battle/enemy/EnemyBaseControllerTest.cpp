// The enemy base on a loaded solo battle: entered through the registry, its deck attack falls
// due in the director's enemy turn and lands on the deck at its attribute's rate, its countdown
// starts again, and the room's damage events take its life until it dies and leaves the field,
// clearing the wave.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/FormationWave.h"
#include "battle/standin/TurnPresentationStandIn.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kDeckAttack = 9201;  // 120 to the deck (tests/fixtures/master/battle)

Ovani::Table::EnemyTurnAttackInfo DeckAttack(uint32_t interval) {
    Ovani::Table::EnemyTurnAttackInfo a;
    a.Param->EnemyTurnSkillTableID = kDeckAttack;
    a.Param->Interval = interval;
    a.TargetGroupIndexes = std::vector<int32_t>{0};
    a.GroupCount = 1;
    return a;
}

struct EnemyBattle {
    BattleWorld battle;
    EnemyBaseController* enemy = nullptr;

    explicit EnemyBattle(uint32_t interval) {
        battle.Start();
        battle.Frames(3);
        enemy = battle.Do([&]() -> EnemyBaseController* {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.director->deckHp->InitDeckHp(1000);
            battle.standIns->positions->SetupEnemyPosition(OvaniTest::KeptWave(battle_test::GroupsWave(1)));
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0,
                                   std::nullopt);
            const auto& enemies = battle.standIns->enemies->objects();
            auto* e = enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
            if (e) {
                e->SetUp(500, AttributeID::Blue, 0, 0, OvaniTest::KeptAttacks({DeckAttack(interval)}));
                // The deck attack's bullet carries attack x the skill's percentage (100 x 120%).
                e->attackPower = e->defaultAttackPower = 100;
                e->ReappearTurnAttack();
            }
            return e;
        });
    }

    // The enemy at life 5000, 3 ahead of a ball of attack 1234 rolled at it in play; `ready`
    // gives the ball its rules before it rolls. The ball.
    Ovani::BallBaseController* RollBallAtIt(const std::function<void(Ovani::BallBaseController&)>& ready) {
        battle.Do([&] {
            // Red, as the ball: a plain hit, neither weak nor resisted.
            enemy->SetUp(5000, AttributeID::Red, 0, 0, OvaniTest::KeptAttacks({DeckAttack(3)}));
            enemy->transform()->set_position({0, 0, 3});
        });
        battle.ForcePlay();
        Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 20000, 10.0f);
        if (ball) {
            battle.Do([&] {
                ball->attackPower = 1234;
                ready(*ball);
            });
        }
        return ball;
    }

    // One enemy turn, entered as the item move leaves it; the state it ends in.
    GameStateID EnemyTurn() {
        battle.Do([&] { battle.director->ChangeState(GameStateID::WaitItemNextPosition); });
        battle.Frames(1);
        battle.Do([&] { battle.director->ExitItemNextPosition(GameStateID::EnemyAttack); });
        battle.Frames(1);
        for (int i = 0; i < 150 && battle.director->CurrentState() == GameStateID::EnemyAttack; ++i) battle.Frames(1);
        return battle.director->CurrentState();
    }
};

TEST(EnemyBaseController, ItsDeckAttackFallsDueByItsCountdownAndLandsAtItsAttributeRate) {
    EnemyBattle b(2);
    ASSERT_NE(b.enemy, nullptr);
    // First turn: the countdown goes from 2 to 1, nothing is due.
    EXPECT_EQ(b.EnemyTurn(), GameStateID::WaitNextTurn);
    EXPECT_EQ(b.battle.director->deckHp->DeckHp, 1000);
    EXPECT_EQ(b.enemy->turnAttack.TurnAttackWorks[0].countDownToShot, 1);
    // Second turn: due; a blue attacker against the red cards lands at 800 (120 -> 96), and the
    // countdown starts again from the interval.
    b.battle.Do([&] { b.battle.director->ChangeState(GameStateID::Play); });
    EXPECT_EQ(b.EnemyTurn(), GameStateID::WaitNextTurn);
    EXPECT_EQ(b.battle.director->deckHp->DeckHp, 1000 - 96);
    EXPECT_TRUE(b.enemy->isDeckHpAttack);
    EXPECT_EQ(b.enemy->turnAttack.TurnAttackWorks[0].countDownToShot, 2);
}

TEST(EnemyBaseController, TheRoomsDamageTakesItsLifeUntilItDiesAndLeavesTheField) {
    EnemyBattle b(1);
    ASSERT_NE(b.enemy, nullptr);
    const Engine::Guid guid = b.enemy->guid();
    auto hit = [&](int32_t damage) {
        b.battle.Do([&] {
            Ovani::AppNetworkManager::Current().EnemyDamage(*b.enemy, damage, false, Engine::Vector3(),
                                                            static_cast<int32_t>(AttributeID::Blue), false, 0, true, true,
                                                            std::nullopt);
        });
    };
    b.battle.ForcePlay();
    hit(200);
    EXPECT_EQ(b.enemy->life, 300);
    EXPECT_FALSE(b.enemy->IsState(Ovani::ObjectState::Dead));
    EXPECT_FALSE(b.battle.director->isWaveClear);
    ASSERT_TRUE(b.battle.standIns->enemies->GetAliveEnemies(0).has_value());
    EXPECT_EQ(b.battle.standIns->enemies->GetAliveEnemies(0)->size(), 1u);
    EXPECT_FALSE(b.battle.standIns->enemies->GetAliveEnemies(1).has_value());  // one formation group
    // The question without the list answers alike, on its root or on any.
    const int32_t root = b.enemy->enemyRootIndex();
    EXPECT_TRUE(b.battle.standIns->enemies->HasAliveEnemy(0, -1));
    EXPECT_TRUE(b.battle.standIns->enemies->HasAliveEnemy(0, root));
    EXPECT_FALSE(b.battle.standIns->enemies->HasAliveEnemy(0, root + 1));
    EXPECT_FALSE(b.battle.standIns->enemies->HasAliveEnemy(1, -1));

    hit(400);  // more than is left: dies at 0
    EXPECT_EQ(b.enemy->life, 0);
    EXPECT_TRUE(b.enemy->IsState(Ovani::ObjectState::Dead));
    // A dead enemy has no attack due, whatever the caller's list held.
    std::vector<Ovani::BattlePorts::ITurnAttackEnemy::TurnAttackInfo> due(2);
    b.enemy->GetTurnAttackInfos(due);
    EXPECT_TRUE(due.empty());
    // The formation's only enemy is gone: the wave is cleared and the ball's play ends.
    EXPECT_TRUE(b.battle.director->isWaveClear);
    EXPECT_FALSE(b.battle.director->isPlay());
    // Its vanish over, it has left the field.
    for (int i = 0; i < 60 && !b.enemy->IsState(Ovani::ObjectState::DisAppear); ++i) b.battle.Frames(1);
    EXPECT_TRUE(b.enemy->IsState(Ovani::ObjectState::DisAppear));
    EXPECT_EQ(b.battle.registry->FindObject(guid), b.enemy);
    EXPECT_TRUE(b.battle.standIns->enemies->GetAliveEnemies(0)->empty());
    EXPECT_FALSE(b.battle.standIns->enemies->HasAliveEnemy(0, -1));
    // A dead enemy's attack never falls due: the enemy turn leaves the deck alone.
    EXPECT_EQ(b.EnemyTurn(), GameStateID::WaitNextTurn);
    EXPECT_EQ(b.battle.director->deckHp->DeckHp, 1000);
}

// The pool hands a killed enemy out again as a new one: alive, hittable at once by a ball (no
// invincibility left from its death), in the formation's living enemies, and its formation is
// not cleared until it dies again.
TEST(EnemyBaseController, AKilledEnemyHandedOutAgainByThePoolIsHittableAndCountsToTheClear) {
    EnemyBattle b(1);
    ASSERT_NE(b.enemy, nullptr);
    EnemyBaseController* first = b.enemy;
    auto kill = [&](EnemyBaseController& e) {
        b.battle.Do([&] {
            Ovani::AppNetworkManager::Current().EnemyDamage(e, e.life, false, Engine::Vector3(),
                                                            static_cast<int32_t>(AttributeID::Blue), false, 0, true, true,
                                                            std::nullopt);
        });
    };
    b.battle.ForcePlay();
    kill(*first);
    ASSERT_TRUE(first->IsState(Ovani::ObjectState::Dead));
    // Its vanish over, the registry takes it back into the pool.
    for (int i = 0; i < 60 && !first->IsState(Ovani::ObjectState::DisAppear); ++i) b.battle.Frames(1);
    b.battle.Do([&] { b.battle.registry->Remove(first); });
    b.battle.Frames(2);
    EnemyBaseController* again = b.battle.Do([&]() -> EnemyBaseController* {
        b.battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0,
                                 std::nullopt);
        const auto& enemies = b.battle.standIns->enemies->objects();
        return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
    });
    ASSERT_EQ(again, first) << "the pool hands out the killed instance";
    EXPECT_FALSE(again->IsState(Ovani::ObjectState::Dead));
    EXPECT_TRUE(again->isHit);
    EXPECT_FALSE(again->Isinvincible());
    EXPECT_EQ(again->life, 0) << "nothing of its last life until its set-up";
    EXPECT_FALSE(again->turnAttack.HasTurnAttack());
    b.battle.Do([&] { again->SetUp(500, AttributeID::Blue, 0, 0, OvaniTest::KeptAttacks({DeckAttack(1)})); });
    ASSERT_TRUE(b.battle.standIns->enemies->GetAliveEnemies(0).has_value());
    EXPECT_EQ(b.battle.standIns->enemies->GetAliveEnemies(0)->size(), 1u);
    EXPECT_FALSE(b.battle.standIns->enemies->IsFormationCleared());
    // A ball rolled at it hits it.
    Ovani::BallBaseController* ball = b.RollBallAtIt([](Ovani::BallBaseController&) {});
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 60 && again->life == 5000; ++i) b.battle.Frames(1);
    EXPECT_LT(again->life, 5000);
    // Its second death clears the formation again.
    b.battle.Do([&] { b.battle.director->isWaveClear = false; });
    kill(*again);
    EXPECT_TRUE(again->IsState(Ovani::ObjectState::Dead));
    EXPECT_TRUE(b.battle.standIns->enemies->IsFormationCleared());
    EXPECT_TRUE(b.battle.director->isWaveClear);
}

TEST(EnemyBaseController, ABallOnItDealsTheDrawnDamageAndCountsOneCombo) {
    EnemyBattle b(3);
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] {
        b.enemy->SetUp(5000, AttributeID::Red, 0, 0, OvaniTest::KeptAttacks({DeckAttack(3)}));
        b.enemy->transform()->set_position({0, 0, 3});
    });
    b.battle.ForcePlay();
    Ovani::BallBaseController* ball = b.battle.EnterBall({0, 0, 0}, 0.0f, 20000, 10.0f);
    ASSERT_NE(ball, nullptr);
    b.battle.Do([&] { ball->attackPower = 1234; });
    for (int i = 0; i < 60 && b.enemy->life == 5000; ++i) b.battle.Frames(1);
    b.battle.Frames(3);  // through it: still one hit
    // Attack 1234 at the combo's 1000 with a spread below 50 per mille.
    const int32_t dealt = 5000 - b.enemy->life;
    EXPECT_GE(dealt, 1234);
    EXPECT_LE(dealt, 1294);
    EXPECT_EQ(b.battle.director->deckHp->ComboCount(), 1u);
    EXPECT_EQ(b.battle.director->deckHp->TotalHitDamage(), static_cast<uint32_t>(dealt));
}

// A ball's hit as the enemy's rules and the ball's card make it: a guard turns it away with no
// damage or combo, a damage change scales the base before the spread, and the card's critical
// chance (the special move's for a special ball) marks the hit critical or never.
TEST(EnemyBaseController, ABallsHitFollowsTheGuardTheDamageChangeAndTheCardsCriticalChance) {
    struct Case {
        const char* name;
        bool guard;
        Ovani::Network::Ports::IEnemy::DamageChangeRate change;
        float cardCritical, specialCritical;
        int32_t ballSkill;
        int32_t least, most;  // the damage dealt
        bool critical;
    };
    const Case cases[] = {
        {"guarded at its front", true, {}, 1.0f, 1.0f, 1, 0, 0, false},
        {"damage change of a half", false, {true, 0.5f}, 0.0f, 0.0f, 1, 617, 647, false},
        {"damage change off", false, {false, 0.5f}, 0.0f, 0.0f, 1, 1234, 1294, false},
        // A critical hit takes half as much again (1234..1294 x 1.5) and five to the combo.
        {"card critical always", false, {}, 1.0f, 0.0f, 1, 1851, 1941, true},
        {"a special ball takes the special move's chance", false, {}, 1.0f, 0.0f, 5, 1234, 1294, false},
        {"special move critical always", false, {}, 0.0f, 1.0f, 5, 1851, 1941, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBattle b(3);
        ASSERT_NE(b.enemy, nullptr);
        b.battle.Do([&] {
            b.enemy->isGuardFront = c.guard;
            b.enemy->damageChange = c.change;
            auto& card = b.battle.standIns->quest->cards[0];
            card.criticalRate = c.cardCritical;
            card.specialMoveCriticalRate = c.specialCritical;
        });
        ASSERT_NE(b.RollBallAtIt([&](Ovani::BallBaseController& ball) { ball.ballSkillID = c.ballSkill; }), nullptr);
        for (int i = 0; i < 60 && b.enemy->life == 5000 && b.enemy->guardCount == 0; ++i) b.battle.Frames(1);
        b.battle.Frames(3);
        const int32_t dealt = 5000 - b.enemy->life;
        EXPECT_GE(dealt, c.least);
        EXPECT_LE(dealt, c.most);
        // A guarded ball is shown a guard.
        if (c.guard) {
            EXPECT_GE(b.enemy->guardCount, 1);
        } else {
            EXPECT_EQ(b.enemy->guardCount, 0);
        }
        EXPECT_EQ(b.battle.director->deckHp->ComboCount(), c.guard ? 0u : c.critical ? 5u : 1u);
        EXPECT_FALSE(b.enemy->IsCritical());  // the hit spent its mark
    }
}

// A ball's course off the enemy, guarded or not: it bounces straight back off a head-on hit
// unless it pierces (forced piercing, or an enemy that lets balls through), and a piercing ball
// still bounces off an enemy immune to it. A guard takes the damage away, not the bounce.
TEST(EnemyBaseController, ABallBouncesOffItGuardedOrNotAndPassesThroughOnlyWhenItPierces) {
    struct Case {
        const char* name;
        bool guard, forceTransfix, enemyReflect, immune;
        bool bounces, damaged;
    };
    const Case cases[] = {
        {"unguarded", false, false, true, false, true, true},
        {"guarded", true, false, true, false, true, false},
        {"forced piercing", false, true, true, false, false, true},
        {"forced piercing, guarded", true, true, true, false, false, false},
        {"an enemy that lets balls through", false, false, false, false, false, true},
        {"forced piercing on an immune enemy", false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBattle b(3);
        ASSERT_NE(b.enemy, nullptr);
        b.battle.Do([&] {
            b.enemy->isGuardFront = c.guard;
            b.enemy->isReflect = c.enemyReflect;
            b.enemy->isImmuneTransfix = c.immune;
        });
        Ovani::BallBaseController* ball =
            b.RollBallAtIt([&](Ovani::BallBaseController& rolled) { rolled.SetForceTransFix(c.forceTransfix); });
        ASSERT_NE(ball, nullptr);
        for (int i = 0; i < 60 && b.enemy->life == 5000 && b.enemy->guardCount == 0; ++i) b.battle.Frames(1);
        ASSERT_TRUE(b.enemy->life < 5000 || b.enemy->guardCount > 0) << "the ball never reached the enemy";
        const float atContact = ball->position().z;
        b.battle.Frames(3);  // well before a piercing ball reaches the far wall
        EXPECT_EQ(b.enemy->life < 5000, c.damaged);
        if (c.bounces) {
            EXPECT_NEAR(ball->forward().z, -1.0f, 1e-4f);
            EXPECT_LT(ball->position().z, atContact);
        } else {
            EXPECT_NEAR(ball->forward().z, 1.0f, 1e-4f);
            EXPECT_GT(ball->position().z, atContact);
        }
        EXPECT_FALSE(ball->IsState(Ovani::ObjectState::Dead));
    }
}

// A ball whose time is up ends on the first enemy it meets that gives no special-shot charge;
// one that gives a charge turns it away like any other.
TEST(EnemyBaseController, ALifelessBallDiesOnAnEnemyThatGivesNoCharge) {
    for (const uint32_t charge : {0u, 10u}) {
        SCOPED_TRACE(charge);
        EnemyBattle b(3);
        ASSERT_NE(b.enemy, nullptr);
        // Its first frame takes its kind's charge; the test's comes after.
        b.battle.Frames(1);
        b.battle.Do([&] {
            b.enemy->transform()->set_position({0, 0, 3});
            b.enemy->chargeValue = charge;
        });
        b.battle.ForcePlay();
        Ovani::BallBaseController* ball = b.battle.EnterBall({0, 0, 0}, 0.0f, 20000, 10.0f);
        ASSERT_NE(ball, nullptr);
        b.battle.Do([&] {
            ball->attackPower = 100;
            ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::BuzzerBeater));
        });
        for (int i = 0; i < 60 && b.enemy->life == 500; ++i) b.battle.Frames(1);
        ASSERT_LT(b.enemy->life, 500);
        EXPECT_EQ(ball->IsState(Ovani::ObjectState::Dead), charge == 0);
        if (charge != 0) {
            EXPECT_LT(ball->forward().z, 0.0f);
        }
    }
}

// A ball's hit as the field shows it, in order, on the turn player's client: the hit mark with
// its sound and the stop, the camera's shake, the ball stopped for the hit, then the damage. The
// mark follows the attributes (a red ball is weak against green and resisted by blue), a critical
// hit and a piercing ball; a bumper shows no mark and stops nothing; an enemy may take hits
// without the stop or without the mark; a ball that does not shake leaves the camera still.
TEST(EnemyBaseController, ABallsHitShowsItsMarkStopsAndShakesBeforeTheDamage) {
    const std::string kShake = "ShakeGameCamera(0.1,0.3,0.05,0,0,0,1,0,1)";
    struct Case {
        const char* name;
        AttributeID enemy;
        bool critical = false, pierce = false, bumper = false, noStop = false, noMark = false, noShake = false;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"weak", AttributeID::Green, false, false, false, false, false, false,
         {"EffectCreate(74,50014,true)", kShake, "stopped(0.02)", "EnemyDamage(false)"}},
        {"resisted", AttributeID::Blue, false, false, false, false, false, false,
         {"EffectCreate(182,50014,true)", kShake, "stopped(0.02)", "EnemyDamage(false)"}},
        {"plain", AttributeID::Red, false, false, false, false, false, false,
         {"EffectCreate(1,50014,true)", kShake, "stopped(0.02)", "EnemyDamage(false)"}},
        {"critical, on a large gauge", AttributeID::Blue, true, false, false, false, false, false,
         {"EffectCreate(5,50016,true)", kShake, "stopped(0.3)", "EnemyDamage(true)"}},
        {"piercing", AttributeID::Blue, false, true, false, false, false, false,
         {"EffectCreate(185,50015,true)", kShake, "stopped(0.02)", "EnemyDamage(false)"}},
        {"a bumper", AttributeID::Blue, false, false, true, false, false, false, {kShake, "stopped(0)", "EnemyDamage(false)"}},
        {"no stop", AttributeID::Blue, false, false, false, true, false, false,
         {"EffectCreate(182,50014,true)", kShake, "stopped(0)", "EnemyDamage(false)"}},
        {"no mark", AttributeID::Blue, false, false, false, false, true, false, {kShake, "stopped(0.02)", "EnemyDamage(false)"}},
        {"no shake", AttributeID::Blue, false, false, false, false, false, true,
         {"EffectCreate(182,50014,true)", "stopped(0.02)", "EnemyDamage(false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBattle b(3);
        ASSERT_NE(b.enemy, nullptr);
        std::vector<std::string> calls;
        Ovani::BallBaseController* rolled = nullptr;
        auto& cameras = b.battle.standIns->turnPresentation->calls;
        // The camera's lines since the last event, then the event's; the first hit's only (the
        // taken-over damage leaves the enemy hittable in the frame's next step).
        size_t seen = 0;
        bool damaged = false;
        const auto flush = [&] {
            for (; seen < cameras.size(); ++seen) {
                if (cameras[seen].starts_with("ShakeGameCamera(")) calls.push_back(cameras[seen]);
            }
        };
        std::shared_ptr<battle_test::EventTap<Ovani::EffectCreateParameter>> marks;
        std::shared_ptr<battle_test::EventTap<Ovani::EnemyDamageParameter>> damages;
        b.battle.Do([&] {
            seen = cameras.size();
            marks = battle_test::EventTap<Ovani::EffectCreateParameter>::On(
                Ovani::AppNetworkEventCode::EffectCreate, [&](const Ovani::EffectCreateParameter& p) {
                    if (damaged) return;
                    flush();
                    calls.push_back("EffectCreate(" + std::to_string(p.EffectId) + "," + std::to_string(p.SoundId) + "," +
                                    (p.IsHitStop ? "true" : "false") + ")");
                });
            damages = battle_test::EventTap<Ovani::EnemyDamageParameter>::On(
                Ovani::AppNetworkEventCode::EnemyDamage, [&](const Ovani::EnemyDamageParameter& p) {
                    if (damaged) return;
                    damaged = true;
                    flush();
                    calls.push_back(fmt::format("stopped({})", rolled ? rolled->hitStopTimer : -1.0f));
                    calls.push_back(std::string("EnemyDamage(") + (p.IsCritical ? "true" : "false") + ")");
                });
            b.battle.standIns->quest->cards[0].criticalRate = c.critical ? 1.0f : 0.0f;
        });
        rolled = b.RollBallAtIt([&](Ovani::BallBaseController& ball) {
            b.enemy->SetUp(5000, c.enemy, 0, 0, OvaniTest::KeptAttacks({DeckAttack(3)}));
            b.enemy->hpGaugeSize = Ovani::EnemyHpGaugeSize::L;
            b.enemy->isBumper = c.bumper;
            b.enemy->hitStopDisabled = c.noStop;
            b.enemy->hitEffectDisabled = c.noMark;
            ball.SetForceTransFix(c.pierce);
            ball.isHitShake = !c.noShake;
        });
        ASSERT_NE(rolled, nullptr);
        for (int i = 0; i < 60 && b.enemy->hitAffects == 0; ++i) b.battle.Frames(1);
        ASSERT_GE(b.enemy->hitAffects, 1) << "the ball never reached the enemy";
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
