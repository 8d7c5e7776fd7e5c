// The item move after an ordinary turn: the wait every client passes together, the marker's
// glide, and the turn player's choice of the enemy attack or, with the deck HP gone, the turnover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/player/BattleWorld.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::GameStateID;

TEST(ItemMove, TheTurnPlayerHandsOnToTheEnemyAttackOrWithNoDeckHpLeftToTheTurnover) {
    struct Case {
        int32_t deckHp;
        GameStateID next;
    } cases[] = {{500, GameStateID::EnemyAttack}, {0, GameStateID::Turnover}};
    for (const Case& c : cases) {
        battle_test::BattleWorld battle;
        battle.Start();
        battle.Frames(2);
        battle.Do([&] {
            battle.director->deckHp->DeckHpMax = 1000;
            battle.director->deckHp->DeckHp = c.deckHp;
            battle.director->lastBallPosition = {1.0f, 0.0f, -2.0f};
            battle.director->ChangeState(GameStateID::WaitItemNextPosition);
        });
        std::vector<GameStateID> trace;
        for (int i = 0; i < 60 && trace.size() < 3; ++i) {
            battle.Frames(1);
            const GameStateID s = battle.director->CurrentState();
            if (trace.empty() || trace.back() != s) trace.push_back(s);
        }
        EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::WaitItemNextPosition, GameStateID::ItemNextPosition, c.next}))
            << c.deckHp;
    }
}

class MarkerTest : public OvaniTest::BattleWorldTest {};

TEST_F(MarkerTest, TheMarkerEasesOutToItsNextPositionAndKeepsTurning) {
    auto* marker = Make("Marker")->AddComponent<Ovani::LastBallPositionMarkerController>();
    marker->SetPosition({0.0f, 0.0f, 0.0f});
    marker->NextPosition({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(marker->IsMovePosition());
    Step(8);  // 0.2667 s of 0.5: sin(0.533 x 90 degrees)
    EXPECT_NEAR(marker->sceneObject()->transform()->position().x, 3.0f * std::sin(8.0f / 15.0f * 3.14159265f / 2.0f), 1e-3);
    Step(8);
    EXPECT_FALSE(marker->IsMovePosition());
    EXPECT_FLOAT_EQ(marker->sceneObject()->transform()->position().x, 3.0f);
    EXPECT_NEAR(marker->sceneObject()->transform()->rotation().eulerAngles().y, 3.0f * 16.0f / 30.0f, 1e-2);
    marker->SetActive(false);
    EXPECT_FALSE(marker->IsActive());
}

}  // namespace

namespace {

TEST(WaveClear, ThePauseEndsInTheWaveResultAndTheItemMoveOnToThePlayerChangeAtNormalPace) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    battle.Do([&] {
        sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current());
        battle.director->WaitFinishTime = 0.0f;
        battle.director->WaitWaveResultTime = 0.5f;
        battle.director->waveClearTimer = 700;
        Ovani::AppNetworkManager::Current().WaitWaveResult({2.0f, 0.0f, -1.0f});
    });
    EXPECT_FLOAT_EQ(battle.Do([] { return Engine::Time::timeScale(); }), 1.0f);
    std::vector<GameStateID> trace;
    for (int i = 0; i < 120 && trace.size() < 4; ++i) {
        battle.Frames(1);
        const GameStateID s = battle.director->CurrentState();
        if (trace.empty() || trace.back() != s) trace.push_back(s);
    }
    EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::WaitWaveResult, GameStateID::ItemNextPosition,
                                               GameStateID::PlayerChange, GameStateID::EnemyAppear}));
    // The wave result moved the wave's time to the stage clock.
    EXPECT_EQ(battle.director->waveClearTimer, 0);
    EXPECT_EQ(battle.director->stageClearTimer, 700);
    EXPECT_FLOAT_EQ(battle.Do([] { return Engine::Time::timeScale(); }), 1.0f);
    // The cleared wave's ambience and effect through the battle's sound port, once each.
    EXPECT_EQ(sound->Count("Bgs(500006)"), 1);
    EXPECT_EQ(sound->Count("SE(80004)"), 1);
}

}  // namespace

namespace {

TEST(PlayerChange, AfterAClearedWaveTheResultHealsTheDeckAndTheNextWaveOpensByItsClearCondition) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    battle.Do([&] {
        Ovani::GameManager& d = *battle.director;
        d.deckHp->DeckHpMax = 2000;
        d.deckHp->DeckHp = 999;
        d.waveClearTimer = 30000;
        d.stageClearTimer = 45000;
        d.isWaveClear = true;
        d.isDispResult = true;
        d.ChangeState(GameStateID::PlayerChange);
    });
    std::vector<GameStateID> trace;
    for (int i = 0; i < 90 && trace.size() < 2; ++i) {
        battle.Frames(1);
        const GameStateID s = battle.director->CurrentState();
        if (trace.empty() || trace.back() != s) trace.push_back(s);
    }
    // The fixture's current wave is cleared by its formation, not a boss: the enemies come next.
    EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::PlayerChange, GameStateID::EnemyAppear}));
    EXPECT_EQ(battle.director->deckHp->DeckHp, 1499);
    EXPECT_EQ(battle.director->stageClearTimer, 75000);
    EXPECT_EQ(battle.director->waveClearTimer, 0);
    EXPECT_FALSE(battle.director->isWaveClear);
    EXPECT_FALSE(battle.director->isDispResult);
    // The panel showed the clear time so far and the heal, and went with the change.
    const auto& calls = battle.standIns->ui->calls;
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    const auto shown = at("ShowPlayerChangeResult(75000,0,0,0)");
    ASSERT_LT(shown, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_LT(at("ShowWaveClearBonus(2000,999,1499,50,20)"), static_cast<std::ptrdiff_t>(calls.size()));
    const auto hidden = at("HidePlayerChangeResult()");
    ASSERT_LT(hidden, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_LT(shown, hidden);
}

// A ball that ended outside the item area gets an arrow from where it ended toward the next
// items, on the effect layer; it is stopped once the marker has arrived (at once here: the rig has
// no marker). Inside the area there is none.
TEST(ItemMove, ABallOutsideTheItemAreaGetsAGuideArrowUntilTheMarkerArrives) {
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside);
        battle_test::BattleWorld battle;
        battle.Start();
        battle.Frames(2);
        battle.Do([&] {
            battle.standIns->items->nextItemPositions = {{3.0f, 1.0f, 4.0f}};
            battle.standIns->items->isLastBallPositionOutOfRange = outside;
            battle.balls->lastPosition = {0.0f, 0.0f, 0.0f};
            battle.director->deckHp->DeckHp = 500;
            battle.director->itemNextState = GameStateID::EnemyAttack;
            battle.director->ItemNextPosition({0.0f, 0.0f, 0.0f});
        });
        battle.Frames(2);
        const auto arrows = battle.standIns->effects->Of(Ovani::EffectID(29));
        if (!outside) {
            EXPECT_TRUE(arrows.empty());
            continue;
        }
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_FLOAT_EQ(arrows[0]->position.y, 0.2f);
        EXPECT_NEAR(arrows[0]->rotation.y, std::atan2(3.0f, 4.0f) * 57.29578f, 1e-3f);
        EXPECT_EQ(arrows[0]->layer, "TransparentFX");
        // The marker glides to the items at floor height.
        EXPECT_FLOAT_EQ(battle.director->lastBallPosition.y, 0.0f);
        EXPECT_FLOAT_EQ(battle.director->lastBallPosition.x, 3.0f);
        ASSERT_TRUE(battle_test::StepUntil(
            battle.world(), [&] { return battle.director->CurrentState() != GameStateID::ItemNextPosition; }, 90));
        EXPECT_TRUE(arrows[0]->stopped);
    }
}

}  // namespace
