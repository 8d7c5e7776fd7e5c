// The ball a card's turn makes: the table of the card's first special-move effect with the shot's
// ball skill, and the normal ball for a card whose special move has no effects, whatever the shot
// had chosen.
#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/CardBall.h"
#include "battle/flow/GameManager.h"
#include "engine/json/JsonUtility.h"
#include "net/room/AppNetworkEvents.h"

namespace {

using Ovani::Battle::BallOfCard;

constexpr int32_t kNapalm = 5;

TEST(CardBall, TheFirstEffectNamesTheTableAndACardWithoutOneMakesTheNormalBall) {
    struct Case {
        std::optional<uint32_t> firstEffect;
        int32_t chosen;
        int32_t ballSkill;
        uint32_t table;
    };
    for (const Case& c : {Case{std::nullopt, kNapalm, 1, 1}, Case{std::nullopt, 1, 1, 1}, Case{9801u, kNapalm, kNapalm, 9801u},
                          Case{9801u, 1, 1, 9801u}}) {
        const auto ball = BallOfCard(c.firstEffect, c.chosen);
        EXPECT_EQ(ball.ballSkillID, c.ballSkill);
        EXPECT_EQ(ball.ballSkillTableID, c.table);
    }
}

TEST(CardBall, TheDirectorMakesTheTurnBallOfTheCurrentCard) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto created = battle.Do([&] {
        return battle_test::EventTap<Ovani::CreateParameter>::On(Ovani::AppNetworkEventCode::CreateObject);
    });
    battle.Do([&] {
        auto& cards = battle.standIns->quest->cards;
        cards[0].specialMove = std::nullopt;  // a special move without effects
        cards[1].specialMove = 9801u;
        battle.director->gameShotController->ballSkillID = kNapalm;
        battle.director->CreateBallsWithPosition(0.0f, 2500, 0.0f, {1, 0, -2}, 0.0f);
        battle.director->cardIndex_ = 1;
        battle.director->CreateBallsWithPosition(90.0f, 2500, 0.0f, {-1, 0, -2}, 0.0f);
    });
    ASSERT_EQ(created->seen.size(), 2u);
    struct Want {
        uint32_t table;
        int32_t card;
    };
    const Want want[] = {{1, 0}, {9801, 1}};
    for (size_t i = 0; i < 2; ++i) {
        const Ovani::CreateParameter& p = created->seen[i];
        ASSERT_TRUE(p.CustomParams);
        const auto param = Engine::JsonUtility::FromJson<Ovani::BallCreateParam>(*p.CustomParams);
        EXPECT_EQ(param.BallSkillTableID, want[i].table);
        EXPECT_EQ(param.CardIndex, want[i].card);
        EXPECT_EQ(param.Life, 2500);
        EXPECT_EQ(param.State, Ovani::ObjectState::Wait);
    }
}

// The opening's turn ball is the turn card's: made once, by the turn player's client, of the
// ball kind of the shot (the normal ball), the table of the card's first special-move effect, and
// the card's ball time.
TEST(CardBall, TheOpeningMakesTheTurnCardsBallWithItsBallTime) {
    struct Case {
        const char* name;
        std::optional<uint32_t> specialMove;
        uint32_t table;
    };
    for (const Case& c : {Case{"a card without effects", std::nullopt, 1}, Case{"a card with a special move", 9801u, 9801u}}) {
        SCOPED_TRACE(c.name);
        battle_test::BattleWorld battle;
        battle.Start();
        auto created = battle.Do([&] {
            battle.standIns->quest->cards[0].specialMove = c.specialMove;
            return battle_test::EventTap<Ovani::CreateParameter>::On(Ovani::AppNetworkEventCode::CreateObject);
        });
        for (int i = 0; i < 400 && battle.director->CurrentState() != Ovani::GameStateID::EnemyAppear; ++i) battle.Frames(1);
        ASSERT_EQ(battle.director->CurrentState(), Ovani::GameStateID::EnemyAppear);
        std::vector<Ovani::CreateParameter> balls;
        for (const auto& p : created->seen) {
            if (p.ObjectType == static_cast<int32_t>(Ovani::ObjectTypeID::Ball)) balls.push_back(p);
        }
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_EQ(balls[0].ObjectId, static_cast<int32_t>(Ovani::ObjectIDs::Ball_Normal));
        ASSERT_TRUE(balls[0].CustomParams);
        const auto param = Engine::JsonUtility::FromJson<Ovani::BallCreateParam>(*balls[0].CustomParams);
        EXPECT_EQ(param.BallSkillTableID, c.table);
        EXPECT_EQ(param.CardIndex, 0);
        EXPECT_EQ(param.State, Ovani::ObjectState::Wait);
        // No life of its own: every client gives it its card's ball time.
        EXPECT_EQ(param.Life, 0);
        EXPECT_EQ(param.LifeMax, 0);
    }
}

}  // namespace
