// The director's enemy turn on a loaded solo battle, entered as the item move leaves it: with no
// attack due the turn passes behind its barriers to the next turn, or to the turnover when the
// deck is empty; the deck attack of an enemy's turn action lands on the deck at the attribute
// rate, sent once by the turn player.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/flow/GameEnemyAttack.h"
#include "support/MasterFixtureLoader.h"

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

TEST(DirectorEnemyAttack, TheDeckAttackActionSendsOneDeckDamageAtTheAttributeRate) {
    using Ovani::AttributeID;
    const auto enemy = Engine::Guid::Parse("00000000-0000-0000-0000-0000000000e1");
    struct Case {
        uint32_t turnSkill;  // 9201: a deck attack of 120; 9203: a heal
        AttributeID enemyAttribute;
        std::optional<std::string> guids;
        int32_t sent;  // -1: nothing sent
        int32_t deckHp;
    };
    // The cards are red: a blue attacker lands at 800, a green one at 1200.
    const Case cases[] = {
        {9201, AttributeID::Blue, enemy.ToString(), 120, 1000 - 96},
        {9201, AttributeID::Green, enemy.ToString() + ",not-a-guid", 120, 1000 - 144},
        {9201, AttributeID::Blue, std::string("not-a-guid"), 120, 1000 - 120},
        {9203, AttributeID::Blue, enemy.ToString(), -1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnSkill);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        auto tap = battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.director->deckHp->InitDeckHp(1000);
            // The attacker stands on the field under its guid, with its attribute.
            auto* attacker = battle.registry->LocalEntry(enemy, Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4},
                                                         {0, 180, 0}, std::nullopt, false);
            if (attacker) attacker->attributeID = c.enemyAttribute;
            auto t = battle_test::EventTap<Ovani::DecrementDeckHpParameter>::On(
                Ovani::AppNetworkEventCode::DecrementDeckHp, [&](const Ovani::DecrementDeckHpParameter& p) {
                    battle.director->deckHp->DecDeckHp(p.decValue, static_cast<AttributeID>(p.attributeId), p.damageParam);
                });
            Ovani::ActuateSkillParam action;
            action.isEnemy = true;
            action.skillTableID = c.turnSkill;
            action.guidString = c.guids;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(action);
            return t;
        });
        if (c.sent < 0) {
            EXPECT_TRUE(tap->seen.empty());
        } else {
            ASSERT_EQ(tap->seen.size(), 1u);
            EXPECT_EQ(tap->seen[0].decValue, c.sent);
            EXPECT_FALSE(tap->seen[0].isDamageStack);
        }
        EXPECT_EQ(battle.director->deckHp->DeckHp, c.deckHp);
    }
}

}  // namespace
