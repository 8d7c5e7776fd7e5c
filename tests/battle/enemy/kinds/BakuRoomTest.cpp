// The baku's tea drinking in two worlds of one room: the cups the turn player made stand on both,
// become drinkable at the player change on both, and the drinking called on both with the turn
// action's seed picks the same cup there, leaving each world's shared random sequence where it was.
#include <gtest/gtest.h>

#include <vector>

#include "BakuKindTable.h"
#include "ChargeBossRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"
#include "engine/math/Random.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using battle_test::EnemiesOf;
using Baku = Ovani::Battle::EnemyBakuController;
using Cup = Ovani::Battle::EnemyBakuTeaCupController;

TEST(BakuRoom, BothWorldsDrinkTheSameCupAndKeepTheirSharedSequence) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        s->Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
        ASSERT_TRUE(battle_test::UseBakuKindTemplates(s->world()));
    }
    w.a->Do([&] {
        w.a->registry->Entry(Ovani::ObjectID(Baku::kHighObjectId), Ovani::ObjectTypeID::Enemy, {0, 0, 6}, {0, 180, 0}, 0, std::nullopt);
        for (int i = 0; i < 4; ++i) {
            w.a->registry->Entry(Ovani::ObjectID(Cup::kHighObjectId), Ovani::ObjectTypeID::Enemy,
                                 {-3.0f + 2.0f * static_cast<float>(i), 0, 2}, {0, 180, 0}, 0, std::nullopt);
        }
    });
    w.room.Frames(3);
    std::vector<int32_t> groups;
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        ASSERT_EQ(EnemiesOf<Baku>(*s).size(), 1u);
        ASSERT_EQ(EnemiesOf<Cup>(*s).size(), 4u);
        s->Do([&] {
            for (auto* e : Ovani::Battle::EnemyManager::Of(s->world())->Lists()) {
                e->life = e->maxlife = 1000;
                e->Appear();
            }
        });
    }
    w.room.Frames(30);
    for (Cup* c : EnemiesOf<Cup>(*w.a)) groups.push_back(c->enemyGroupIndex());
    // Drinkable only after the player change, on both.
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        s->Do([&] { Ovani::Battle::EnemyManager::Of(s->world())->OnGameStateExitPlayerChange.Invoke(); });
        for (Cup* c : EnemiesOf<Cup>(*s)) EXPECT_TRUE(c->IsTargetCup);
    }
    std::vector<Engine::Guid> chosen;
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        s->Do([&] {
            Engine::Random& shared = s->world().Get<Engine::Random>();
            Engine::Random copy;
            copy.set_state(shared.state());
            Baku& baku = *EnemiesOf<Baku>(*s).front();
            baku.Attack(groups, 4242, 1500, 2);
            EXPECT_EQ(shared.NextUInt(), copy.NextUInt());
            ASSERT_NE(baku.TargetTeaCup(), nullptr);
            chosen.push_back(baku.TargetTeaCup()->guid());
        });
    }
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], chosen[1]);
    EXPECT_EQ(EnemiesOf<Baku>(*w.a).front()->DigestState(), EnemiesOf<Baku>(*w.b).front()->DigestState());
}

}  // namespace
