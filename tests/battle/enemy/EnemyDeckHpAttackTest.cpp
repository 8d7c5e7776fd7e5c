// An enemy's deck-HP attack in a loaded solo battle: its countdown falls due in the director's
// enemy turn, the enemy turns to the players and fires the deck-HP bullet (attack x the turn
// skill's percentage, at least 1), the deck HP falls once, the turn waits for the bullet and the
// countdown starts again; and its attack buff for a number of turns.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kDeckHpAttack = 9301;  // 30 % of the attack (tests/fixtures/master/quest)

struct DeckHpBattle {
    BattleWorld battle;
    EnemyBaseController* enemy = nullptr;

    explicit DeckHpBattle(int32_t attack) {
        battle.Start();
        battle.Frames(3);
        enemy = battle.Do([&]() -> EnemyBaseController* {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
            battle.director->deckHp->InitDeckHp(1000);
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            const auto& enemies = battle.standIns->enemies->objects();
            auto* e = enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
            if (!e) return nullptr;
            Ovani::Table::EnemyTurnAttackInfo a;
            a.Param->EnemyTurnSkillTableID = kDeckHpAttack;
            a.Param->Interval = 1;
            a.TargetGroupIndexes = std::vector<int32_t>{0};
            a.GroupCount = 1;
            // No attribute: the cards take the bullet's attack as it is.
            e->SetUp(500, AttributeID::None, 0, 0, OvaniTest::KeptAttacks({a}));
            e->attackPower = e->defaultAttackPower = attack;
            e->ReappearTurnAttack();
            return e;
        });
    }

    // One enemy turn, entered as the item move leaves it; the deck HP seen at each frame.
    std::vector<int32_t> EnemyTurn() {
        std::vector<int32_t> deck;
        battle.Do([&] { battle.director->ChangeState(GameStateID::WaitItemNextPosition); });
        battle.Frames(1);
        battle.Do([&] { battle.director->ExitItemNextPosition(GameStateID::EnemyAttack); });
        battle.Frames(1);
        for (int i = 0; i < 300 && battle.director->CurrentState() == GameStateID::EnemyAttack; ++i) {
            battle.Frames(1);
            if (enemy->IsState(Ovani::ObjectState::TurnAttack)) sawTurnAttack = true;
            deck.push_back(battle.director->deckHp->DeckHp);
        }
        return deck;
    }
    bool sawTurnAttack = false;
};

TEST(EnemyDeckHpAttack, TheBulletCarriesAttackTimesThePercentageAndTheDeckFallsOnce) {
    for (const auto& [attack, loss] : std::vector<std::pair<int32_t, int32_t>>{{250, 75}, {3, 1}}) {
        SCOPED_TRACE(attack);
        DeckHpBattle b(attack);
        ASSERT_NE(b.enemy, nullptr);
        const std::vector<int32_t> deck = b.EnemyTurn();
        EXPECT_EQ(b.battle.director->CurrentState(), GameStateID::WaitNextTurn);
        ASSERT_FALSE(deck.empty());
        EXPECT_EQ(deck.back(), 1000 - loss);
        // One fall: the deck HP takes two values over the turn.
        int falls = 0;
        for (size_t i = 1; i < deck.size(); ++i) falls += deck[i] != deck[i - 1];
        EXPECT_EQ(falls + (deck.front() != 1000), 1);
        EXPECT_TRUE(b.sawTurnAttack);
        EXPECT_TRUE(b.enemy->IsDeckHPAttack());
        EXPECT_FALSE(b.enemy->IsProcessingTurnSkill());
        // Fired and started again from its interval.
        EXPECT_EQ(b.enemy->turnAttack.TurnAttackWorks[0].countDownToShot, 1);
    }
}

TEST(EnemyDeckHpAttack, ABuffRaisesTheAttackForItsTurnsThenEnds) {
    DeckHpBattle b(120);
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] {
        b.enemy->SetBuffAttack(1500, 2);
        EXPECT_EQ(b.enemy->attackPower, 180);
        b.enemy->CheckBuffAttack();
        EXPECT_EQ(b.enemy->attackPower, 180);
        b.enemy->CheckBuffAttack();
        EXPECT_EQ(b.enemy->attackPower, 120);
        EXPECT_EQ(b.enemy->lastBuffTurnCount, 0);
    });
}

}  // namespace
