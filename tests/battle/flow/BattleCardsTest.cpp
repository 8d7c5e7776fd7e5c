// The battle cards in play are the quest's: their master ids, their panel kind and their special
// moves' costs; a released special shot pays its card's cost from the shared gauge once, through
// the card manager, which shows it on the card. The Just-range support item puts the battle's
// judge guide into its wider form, so the ball's approach is measured to the Early zone. The
// cards' pictures go with the battle scene.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ports/BattleScene.h"
#include "battle/skill/BallKinds.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/player/CardManager.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/ports/CardPorts.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PortStandIns.h"
#include "engine/scene/SceneObject.h"

namespace {

using battle_test::BattleWorld;
using Ovani::GameStateID;

bool StepTo(BattleWorld& s, GameStateID state, int maxFrames) {
    return battle_test::StepUntil(s.world(), [&] { return s.director->CurrentState() == state; }, maxFrames);
}

TEST(BattleCards, TheCardsAreTheQuestsAndASpecialShotPaysItsCardsCostOnce) {
    BattleWorld s;
    s.Start();
    s.Frames(3);
    s.Do([&] {
        auto& card = s.standIns->quest->cards[0];
        card.specialMove = 9901;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
        card.specialMoveCost = 3;
        s.director->specialShotParameter.Max();
    });
    const auto cards = s.Do([&] {
        const auto dealt = s.world().Find<Ovani::Battle::Ports::ICardBattle>()->InGameCards();
        return std::vector<Ovani::Battle::Ports::BattleCardInfo>(dealt.begin(), dealt.end());
    });
    ASSERT_EQ(cards.size(), 4u);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].CardID, 1001u + i) << i;
        EXPECT_EQ(cards[i].ObjectID, 14) << i;
        EXPECT_EQ(cards[i].SpecialMoveCost, i == 0 ? 3u : 2u) << i;
    }
    s.EnterBall({0, 0, -5}, 0.0f, 3000, 0.0f, Ovani::ObjectState::Wait);
    s.Do([&] { s.director->GoShot(); });
    s.Frames(31);
    ASSERT_EQ(s.director->CurrentState(), GameStateID::ServiceShot);
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    battle_test::ReleaseShot(s);
    ASSERT_TRUE(StepTo(s, GameStateID::Play, 150));
    EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, 4000 - 3000);
    auto* panels = dynamic_cast<Ovani::Battle::CardPanelsStandIn*>(s.world().Find<Ovani::Battle::Ports::ICardViews>());
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->panels[0].gauge, 3);
    EXPECT_TRUE(panels->panels[0].turnCard);
    // A spend the gauge cannot pay leaves it whole and says so.
    EXPECT_FALSE(s.Do([&] { return s.world().Find<Ovani::Battle::Ports::ICardBattle>()->UseSpecialShotGauge(2, true); }));
    EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, 1000);
}

TEST(BattleCards, TheJustRangeSupportItemWidensTheJudgeGuideToTheEarlyZone) {
    for (bool support : {false, true}) {
        SCOPED_TRACE(support ? "with the item" : "without it");
        BattleWorld battle;
        auto waves = battle_test::UseFixtureQuest(battle);
        battle.Do([&] { EXPECT_EQ(OvaniTest::UseFlowGame(battle_test::kFixtureQuestId), ""); });
        if (support) battle.standIns->quest->supportItems = {{Ovani::BattlePorts::SupportItemEffectID::JustHitRangeUp, 0}};
        battle.Start();
        ASSERT_TRUE(StepTo(battle, GameStateID::ServiceShot, 900));
        Engine::SceneObject* o = battle.director->judgeGuideObject.get();
        auto* guide = o ? o->GetComponent<Ovani::Battle::JudgeGuideController>() : nullptr;
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->IsNormalMode(), !support);
        ASSERT_TRUE(guide->planeSupport && guide->planeNormal);
        EXPECT_EQ(guide->planeSupport->activeSelf(), support);
        EXPECT_EQ(guide->planeNormal->activeSelf(), !support);
        // A ball far up the field: its distance to the Just zone is the Early zone's with the item.
        const Engine::Vector3 ball = guide->transform()->position() + Engine::Vector3(0.3f, 0.0f, 4.0f);
        const float just = guide->GetJustDistance(ball), early = guide->GetEarlyDistance(ball);
        if (support) {
            EXPECT_FLOAT_EQ(just, early);
        } else {
            EXPECT_NE(just, early);
        }
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
}

// Leaving the battle scene gives the battle cards' pictures back.
TEST(BattleCards, TheCardsPicturesGoWithTheBattleScene) {
    BattleWorld s;
    s.Start();
    auto* cards = s.Do([] { return Ovani::Battle::CardManager::Instance(); });
    ASSERT_NE(cards, nullptr);
    Engine::Task<void> load = s.Do([&] { return cards->LoadInGameCardResources({1001, 1002}); });
    ASSERT_TRUE(battle_test::StepUntil(s.world(), [&] { return load.IsCompleted(); }, 120));
    // Four pictures a card: its icon, panel, combo illustration and combo background.
    ASSERT_EQ(cards->HeldCount(), 8u);
    s.Do([&] { s.world().Find<Ovani::IBattleScene>()->UnloadCardResources(); });
    EXPECT_EQ(cards->HeldCount(), 0u);
}

}  // namespace
