// The deck-HP attack bullet on a loaded solo battle: made through the bullet manager's enemy
// port, it charges for the normal or the strong shot time, flies and hits; the deck HP falls by
// its attack once, with the turn skill's second parameter as the damage parameter; it stops
// counting as a live deck-HP bullet 0.15 s after the hit and leaves the field 1.5 s after it.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/actuator/BulletEnemyAttackDeckHPController.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/standin/BattleStandIns.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BulletEnemyAttackDeckHPController;

TEST(BulletEnemyAttackDeckHP, HitsTheDeckOnceAfterItsShotTimeThenLeaves) {
    struct Case {
        uint32_t turnSkill;  // tests/fixtures/master/quest: 9301 normal, 9302 strong (Param2 1)
        bool strong;
        float shotTime;
    };
    for (const Case& c : std::vector<Case>{{9301, false, 1.0f}, {9302, true, 1.0f}}) {
        SCOPED_TRACE(c.turnSkill);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        Ovani::BattlePorts::IEnemyBullets* bullets = nullptr;
        auto deck = battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
            battle.director->deckHp->InitDeckHp(1000);
            return battle_test::EventTap<Ovani::DecrementDeckHpParameter>::On(
                Ovani::AppNetworkEventCode::DecrementDeckHp, [&](const Ovani::DecrementDeckHpParameter& p) {
                    battle.director->deckHp->DecDeckHp(p.decValue, static_cast<Ovani::AttributeID>(p.attributeId), p.damageParam);
                });
        });
        battle.Do([&] {
            bullets = battle.world().Find<Ovani::BattlePorts::IEnemyBullets>();
            ASSERT_NE(bullets, nullptr);
            Ovani::BulletCreateParam param;
            param.IsEnemy = true;
            param.AttackPower = 75;
            param.LeftTime = 10.0f;
            param.Attribute = static_cast<int32_t>(Ovani::AttributeID::None);
            param.EnemyTurnSkillTableID = c.turnSkill;
            bullets->CreateBullet(static_cast<Ovani::ObjectID>(Ovani::BattlePorts::kEnemyBaseBulletObjectID), 0, {0, 1, 6},
                                  {0, 0, 0}, param);
            // An enemy-extra entry without a bullet makes nothing.
            bullets->CreateBullet(static_cast<Ovani::ObjectID>(Ovani::BattlePorts::kEnemyBaseBulletObjectID), 1, {0, 1, 6},
                                  {0, 0, 0}, param);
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

}  // namespace
