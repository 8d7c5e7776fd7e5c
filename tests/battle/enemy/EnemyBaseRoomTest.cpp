// Two client worlds in one room with a basic enemy built from the turn player's creation event:
// the turn player's hit and deck attack leave both worlds with the same enemy life, combo, deck
// HP and object table, the deck damage sent once though both clients run the enemy's action; its
// death fills both special-shot gauges by the turn player's reckoning, once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/GaugeRiseAbilities.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/BattleRoom.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleSetup;
using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;

EnemyBaseController* EnemyOf(BattleSetup& s) {
    const auto& enemies = s.standIns->enemies->objects();
    return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
}

TEST(BasicEnemyRoom, BothWorldsHoldTheSameEnemyComboDeckAndObjects) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
    });
    room.Frames(5);
    Ovani::Table::EnemyTurnAttackInfo deck;
    deck.Param->EnemyTurnSkillTableID = 9201;  // 120 to the deck
    deck.Param->Interval = 1;
    deck.TargetGroupIndexes = std::vector<int32_t>{0};
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_NE(EnemyOf(*s), nullptr);
        s->Do([&] {
            EnemyOf(*s)->SetUp(5000, AttributeID::Blue, 0, 0, OvaniTest::KeptAttacks({deck}));
            // Its deck-HP bullet carries attack x the skill's percentage: 100 x 120%.
            EnemyOf(*s)->attackPower = 100;
        });
    }
    ASSERT_EQ(EnemyOf(a)->guid(), EnemyOf(b)->guid());

    a.Do([&] {
        auto& net = Ovani::AppNetworkManager::Current();
        net.EnemyDamage(*EnemyOf(a), 1300, false, Engine::Vector3(), static_cast<int32_t>(AttributeID::Blue), false, 0, true, true,
                        std::nullopt);
        Ovani::ActuateSkillParam action;
        action.isEnemy = true;
        action.skillTableID = 9201;
        action.guidString = EnemyOf(a)->guid().ToString();
        action.targetGroupIndices = std::vector<int32_t>{0};
        net.EnemyTurnAction(action);
    });
    // The bullet charges for a second, flies for a third of one and leaves 1.5 s after its hit.
    room.Frames(120);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            EXPECT_EQ(EnemyOf(*s)->life, 3700);
            EXPECT_EQ(s->director->deckHp->ComboCount(), 1u);
            // Blue against the red cards: 120 at 800, once.
            EXPECT_EQ(s->director->deckHp->DeckHp, 1000 - 96);
        });
    }
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
}

TEST(BasicEnemyRoom, ADeathFillsBothGaugesOnceByTheTurnPlayersReckoning) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    // Only Alice's abilities raise the charge: Bob takes her number, not his own.
    auto rising = std::make_shared<battle_test::GaugeRiseAbilities>();
    rising->rise = 99;
    rising->rate = 2.0f;
    a.Do([&] { a.world().Provide<Ovani::BattlePorts::IEnemyAbilityRates>(rising); });
    // A kind whose death charges 1 (tests/fixtures/master/battle).
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(506), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
    });
    room.Frames(5);
    int32_t before[2] = {};
    int i = 0;
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_NE(EnemyOf(*s), nullptr);
        s->Do([&] {
            EnemyOf(*s)->SetUp(500, AttributeID::Green, 0, 0, {});
            EnemyOf(*s)->Wait();
        });
        before[i++] = s->director->specialShotParameter.ChargeNumber;
    }
    a.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(*EnemyOf(a), 5000, false, Engine::Vector3(),
                                                        static_cast<int32_t>(AttributeID::Blue), false, 0, true, true, std::nullopt);
    });
    room.Frames(30);
    i = 0;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            EXPECT_TRUE(EnemyOf(*s) == nullptr || EnemyOf(*s)->life == 0);
            // (1 + 99) x 2, added once on each.
            EXPECT_EQ(s->director->specialShotParameter.ChargeNumber, before[i] + 200);
        });
        ++i;
    }
}

}  // namespace
