// The simple kinds in two client worlds of one room, made from the turn player's creation events:
// a push on the bumper and a guard of the shield bumpo sent by the turn player leave both worlds
// with the same field, the kinds' bit sets (two-motion idle, spring, shield and guard) included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemyBumperController.h"
#include "battle/enemy/kinds/EnemyShieldBumpoController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "net/room/AppNetworkManager.h"

namespace {

using battle_test::BattleSetup;
using Ovani::Battle::EnemyBaseController;

template <class Kind>
Kind* Find(BattleSetup& s) {
    for (const auto& o : s.standIns->enemies->objects()) {
        if (auto* k = dynamic_cast<Kind*>(o.get())) return k;
    }
    return nullptr;
}

std::string Field(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::SharedBattleState("check", *s.director, s.registry); });
}

TEST(SimpleKindsRoom, BothWorldsHoldTheSameKindsAndTheirBitSets) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    // A bumpo, a shield bumpo and a bumper, raised by the turn player.
    a.Do([&] {
        for (auto [id, x] : {std::pair{101, -2.0f}, std::pair{103, 0.0f}, std::pair{109, 2.0f}}) {
            a.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, {x, 0, 4}, {0, 180, 0}, 0, std::nullopt);
        }
    });
    w.room.Frames(5);
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_EQ(s->standIns->enemies->objects().size(), 3u);
        s->Do([&] {
            for (const auto& o : s->standIns->enemies->objects()) {
                auto* e = static_cast<EnemyBaseController*>(o.get());
                e->SetUp(5000, Ovani::AttributeID::Red, 0, 0, {});
                e->Appear();
            }
        });
    }
    w.room.Frames(40);
    a.Do([&] {
        auto& net = Ovani::AppNetworkManager::Current();
        net.EnemyDamage(*Find<Ovani::Battle::EnemyBumperController>(a), 300, false, Engine::Vector3(2, 0, 0),
                        static_cast<int32_t>(Ovani::AttributeID::Red), false, 0, true, true, std::nullopt);
        Ovani::DispGuardUIParameter guard;
        guard.guid = Find<Ovani::Battle::EnemyShieldBumpoController>(a)->guid();
        net.SendDispGuardUI(guard);
    });
    w.room.Frames(60);
    const std::string fieldA = Field(a), fieldB = Field(b);
    EXPECT_EQ(fieldA, fieldB);
    EXPECT_NE(fieldA.find("|bumpo1"), std::string::npos) << fieldA;
    EXPECT_NE(fieldA.find("|shield3"), std::string::npos) << fieldA;
    EXPECT_NE(fieldA.find("|bumper1"), std::string::npos) << fieldA;
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(Find<Ovani::Battle::EnemyBumperController>(*s)->life, 4700);
        EXPECT_EQ(Find<Ovani::Battle::EnemyShieldBumpoController>(*s)->guardCount, 1);
    }
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
}

}  // namespace
