// The director's enemy turn on a loaded solo battle, entered as the item move leaves it: with no
// attack due the turn passes behind its barriers to the next turn, or to the turnover when the
// deck is empty.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/flow/GameEnemyAttack.h"

namespace {

using battle_test::BattleWorld;
using Ovani::GameStateID;

TEST(DirectorEnemyAttack, TheEnemyTurnEndsInTheNextTurnOrTheTurnover) {
    struct Case {
        int32_t deckHp;
        GameStateID expected;
    };
    for (const Case c : {Case{500, GameStateID::WaitNextTurn}, Case{0, GameStateID::Turnover}}) {
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            battle.director->deckHp->InitDeckHp(1000);
            battle.director->deckHp->DeckHp = c.deckHp;
            battle.director->ChangeState(GameStateID::WaitItemNextPosition);
        });
        battle.Frames(1);
        battle.Do([&] { battle.director->ExitItemNextPosition(GameStateID::EnemyAttack); });
        battle.Frames(1);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::EnemyAttack);
        for (int i = 0; i < 90 && battle.director->CurrentState() == GameStateID::EnemyAttack; ++i) battle.Frames(1);
        EXPECT_EQ(battle.director->CurrentState(), c.expected) << c.deckHp;
    }
}

}  // namespace
