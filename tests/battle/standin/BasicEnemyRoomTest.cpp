// Two client worlds in one room with a basic enemy built from the turn player's creation event:
// the turn player's hit and deck attack leave both worlds with the same enemy life, combo, deck
// HP and object table, the deck damage sent once though both clients run the enemy's action.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "net/room/RoomHarness.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using Ovani::AttributeID;
using Ovani::Battle::BasicEnemyStandIn;

BasicEnemyStandIn* EnemyOf(BattleSetup& s) {
    const auto& enemies = s.standIns->enemies->objects();
    return enemies.empty() ? nullptr : dynamic_cast<BasicEnemyStandIn*>(enemies.back().get());
}

std::vector<std::string> ObjectTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& ref : s.registry->lists()) {
        if (ref) out.push_back(ref->guid().ToString() + ":" + std::to_string(static_cast<int32_t>(ref->objectID)));
    }
    return out;
}

TEST(BasicEnemyRoom, BothWorldsHoldTheSameEnemyComboDeckAndObjects) {
    OvaniTest::RoomHarness room;
    room.Add("tokA", "uA", "Alice");
    room.Add("tokB", "uB", "Bob");
    ASSERT_TRUE(room.MakeRoom());
    room.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uA", "Alice"}, {"uB", "Bob"}});
    BattleSetup a(room.A().world, false), b(room.B().world, false);
    a.Load([&] { room.Frames(1); });
    b.Load([&] { room.Frames(1); });
    room.Frames(2);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            s->director->deckHp->InitDeckHp(1000);
        });
    }
    a.Do([&] {
        a.registry->Entry(Ovani::Battle::StandInIDs::BasicEnemy, Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
    });
    room.Frames(5);
    Ovani::Table::EnemyTurnAttackInfo deck;
    deck.Param->EnemyTurnSkillTableID = 9201;  // 120 to the deck
    deck.Param->Interval = 1;
    deck.TargetGroupIndexes = std::vector<int32_t>{0};
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_NE(EnemyOf(*s), nullptr);
        s->Do([&] { EnemyOf(*s)->SetUp(5000, AttributeID::Blue, 0, 0, {deck}); });
    }
    ASSERT_EQ(EnemyOf(a)->guid(), EnemyOf(b)->guid());

    a.Do([&] {
        auto& net = Ovani::AppNetworkManager::Current();
        net.EnemyDamage(*EnemyOf(a), 1300, false, Engine::Vector3(), static_cast<int32_t>(AttributeID::Red), false, 0, true, true,
                        std::nullopt);
        Ovani::ActuateSkillParam action;
        action.isEnemy = true;
        action.skillTableID = 9201;
        action.guidString = EnemyOf(a)->guid().ToString();
        action.targetGroupIndices = std::vector<int32_t>{0};
        net.EnemyTurnAction(action);
    });
    room.Frames(20);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            EXPECT_EQ(EnemyOf(*s)->life, 3700);
            EXPECT_EQ(s->director->deckHp->ComboCount(), 1u);
            // Blue against the red cards: 120 at 800, once.
            EXPECT_EQ(s->director->deckHp->DeckHp, 1000 - 96);
        });
    }
    EXPECT_EQ(ObjectTable(a), ObjectTable(b));
}

}  // namespace
