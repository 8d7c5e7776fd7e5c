// The deck-HP attack bullet on a loaded solo battle: made through the bullet manager's enemy
// port, it charges for the normal or the strong shot time, flies and hits; the deck HP falls by
// its attack once, with the turn skill's second parameter as the damage parameter; it stops
// counting as a live deck-HP bullet 0.15 s after the hit and leaves the field 1.5 s after it.
// Its charge, flight and hit visuals show in their phases and go back to the pools however it
// leaves.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/EnemyAttackVisualsProbe.h"
#include "battle/actuator/BulletEnemyAttackDeckHPController.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/standin/BattleStandIns.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BulletEnemyAttackDeckHPController;

// A loaded solo battle with the quest's turn skills and a deck of 1000 that the deck-HP event
// lowers; the tap keeps what the bullets sent.
auto StartWithADeck(BattleWorld& battle) {
    battle.Start();
    battle.Frames(3);
    return battle.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
        battle.director->deckHp->InitDeckHp(1000);
        return battle_test::EventTap<Ovani::DecrementDeckHpParameter>::On(
            Ovani::AppNetworkEventCode::DecrementDeckHp, [&](const Ovani::DecrementDeckHpParameter& p) {
                battle.director->deckHp->DecDeckHp(p.decValue, static_cast<Ovani::AttributeID>(p.attributeId), p.damageParam);
            });
    });
}

// An enemy's deck-HP attack of 75 for `turnSkill`, through entry `index` of Enemy_Base's bullets.
void Shoot(Ovani::BattlePorts::IEnemyBullets& bullets, uint32_t turnSkill, int32_t index) {
    Ovani::BulletCreateParam param;
    param.IsEnemy = true;
    param.AttackPower = 75;
    param.LeftTime = 10.0f;
    param.Attribute = static_cast<int32_t>(Ovani::AttributeID::None);
    param.EnemyTurnSkillTableID = turnSkill;
    bullets.CreateBullet(static_cast<Ovani::ObjectID>(Ovani::BattlePorts::kEnemyBaseBulletObjectID), index, {0, 1, 6}, {0, 0, 0},
                         param);
}

TEST(BulletEnemyAttackDeckHP, HitsTheDeckOnceAfterItsShotTimeThenLeaves) {
    struct Case {
        uint32_t turnSkill;  // tests/fixtures/master/quest: 9301 normal, 9302 strong (Param2 1)
        bool strong;
        float shotTime;
    };
    for (const Case& c : std::vector<Case>{{9301, false, 1.0f}, {9302, true, 1.0f}}) {
        SCOPED_TRACE(c.turnSkill);
        BattleWorld battle;
        auto deck = StartWithADeck(battle);
        Ovani::BattlePorts::IEnemyBullets* bullets = nullptr;
        battle.Do([&] {
            bullets = battle.world().Find<Ovani::BattlePorts::IEnemyBullets>();
            ASSERT_NE(bullets, nullptr);
            Shoot(*bullets, c.turnSkill, 0);
            // An enemy-extra entry without a bullet makes nothing.
            Shoot(*bullets, c.turnSkill, 1);
        });
        ASSERT_NE(bullets, nullptr);
        battle.Frames(1);
        ASSERT_TRUE(bullets->IsExistAttackDeckHp());
        ASSERT_EQ(battle.standIns->bullets->objects().size(), 1u);
        auto* bullet = dynamic_cast<BulletEnemyAttackDeckHPController*>(battle.standIns->bullets->objects().front().get());
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->IsStrongAttack, c.strong);
        EXPECT_FALSE(bullet->FadeFlag());
        // The charge holds it at the shooter for the shot time; the arc takes 0.3 s more.
        battle.Frames(static_cast<int>(c.shotTime * 30) - 6);
        EXPECT_TRUE(bullet->IsState(Ovani::ObjectState::Appear));
        EXPECT_TRUE(deck->seen.empty());
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return !deck->seen.empty(); }, 40));
        EXPECT_EQ(battle.director->deckHp->DeckHp, 1000 - 75);
        EXPECT_EQ(deck->seen[0].damageParam, c.strong ? 1 : 0);
        EXPECT_TRUE(bullets->IsExistAttackDeckHp());
        battle.Frames(6);
        EXPECT_FALSE(bullets->IsExistAttackDeckHp());
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 60));
        EXPECT_EQ(deck->seen.size(), 1u);
        EXPECT_EQ(battle.director->deckHp->DeckHp, 1000 - 75);
    }
}

TEST(BulletEnemyAttackDeckHP, ShowsItsChargeFlightAndHitInTurnAndGivesThemBackHoweverItLeaves) {
    using battle_test::Hidden;
    using battle_test::Shows;
    for (bool removedAtTheWavesEnd : {false, true}) {
        SCOPED_TRACE(removedAtTheWavesEnd);
        BattleWorld battle;
        auto deck = StartWithADeck(battle);
        battle.Do([&] { Shoot(*battle.world().Find<Ovani::BattlePorts::IEnemyBullets>(), 9301, 0); });
        battle.Frames(1);
        ASSERT_EQ(battle.standIns->bullets->objects().size(), 1u);
        auto* bullet = dynamic_cast<BulletEnemyAttackDeckHPController*>(battle.standIns->bullets->objects().front().get());
        ASSERT_NE(bullet, nullptr);
        // The turn skill's resource at 0, 1, 2: the flight, the charge, the hit.
        const battle_test::AttackVisuals visuals = battle_test::VisualsUnder(*bullet->sceneObject());
        ASSERT_EQ(visuals.size(), 3u);
        const auto& flight = visuals[0];
        const auto& charge = visuals[1];
        const auto& hit = visuals[2];
        EXPECT_TRUE(Shows(charge));
        EXPECT_TRUE(Hidden(flight));
        EXPECT_TRUE(Hidden(hit));
        if (removedAtTheWavesEnd) {
            battle.Do([&] { Ovani::BulletManager::Of(battle.world())->RemoveAll(true); });
            ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 10));
            battle_test::ExpectGivenBack(visuals);
            continue;
        }
        // The shot (at 1 s) shows the flight while the charge still shows (to 1.2 s).
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return bullet->IsState(Ovani::ObjectState::Move); }, 40));
        EXPECT_TRUE(Shows(flight));
        EXPECT_TRUE(Shows(charge));
        EXPECT_TRUE(Hidden(hit));
        // The hit stops the flight and shows itself; the charge has gone.
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return !deck->seen.empty(); }, 40));
        EXPECT_TRUE(Hidden(charge));
        EXPECT_FALSE(Shows(flight));
        EXPECT_TRUE(Shows(hit));
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 60));
        battle_test::ExpectGivenBack(visuals);
    }
}

}  // namespace
