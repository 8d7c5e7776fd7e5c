// The deck-HP attack bullet on a loaded solo battle: made through the bullet manager's enemy
// port, it charges, flies and hits; the deck HP falls by its attack once, it stops counting as a
// live deck-HP bullet soon after the hit and then leaves the field.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/standin/DeckHpAttackBulletStandIn.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;

TEST(DeckHpAttackBullet, HitsTheDeckOnceThenLeaves) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Ovani::BattlePorts::IEnemyBullets* bullets = nullptr;
    battle.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
        battle.director->deckHp->InitDeckHp(1000);
        bullets = battle.world().Find<Ovani::BattlePorts::IEnemyBullets>();
        ASSERT_NE(bullets, nullptr);
        Ovani::BulletCreateParam param;
        param.IsEnemy = true;
        param.AttackPower = 75;
        param.LeftTime = 10.0f;
        param.Attribute = static_cast<int32_t>(Ovani::AttributeID::None);
        param.EnemyTurnSkillTableID = 9301;
        bullets->CreateBullet(static_cast<Ovani::ObjectID>(Ovani::BattlePorts::kEnemyBaseBulletObjectID), 0, {0, 1, 6}, {0, 0, 0},
                              param);
        // An enemy-extra entry without a bullet makes nothing.
        bullets->CreateBullet(static_cast<Ovani::ObjectID>(Ovani::BattlePorts::kEnemyBaseBulletObjectID), 1, {0, 1, 6}, {0, 0, 0},
                              param);
    });
    battle.Frames(1);
    ASSERT_TRUE(bullets->IsExistAttackDeckHp());
    EXPECT_EQ(battle.standIns->bullets->objects().size(), 1u);
    // The shot comes after 1 s of charge; the arc takes 0.3 s more.
    battle.Frames(25);
    EXPECT_EQ(battle.director->deckHp->DeckHp, 1000);
    battle_test::StepUntil(battle.world(), [&] { return battle.director->deckHp->DeckHp != 1000; }, 30);
    EXPECT_EQ(battle.director->deckHp->DeckHp, 1000 - 75);
    battle.Frames(6);
    EXPECT_FALSE(bullets->IsExistAttackDeckHp());
    battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 60);
    EXPECT_TRUE(battle.standIns->bullets->objects().empty());
    EXPECT_EQ(battle.director->deckHp->DeckHp, 1000 - 75);
}

}  // namespace
