// The team attack's power: the cards' attack × ball time ÷ 1000 and the members' gauge scores,
// paired by who owns which card, with a perfect score counted 1.2 times and the room's rate;
// the strike takes the attribute of the turn member's first card.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "battle/field/ObjectBaseController.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/skill/UnionVorchAttackPowerController.h"

namespace {

using Ovani::AttributeID;
using Ovani::Battle::TeamAttackCard;
using Ovani::Battle::UnionVorchAttackPowerController;

// Cards of attack × 1000 ball time, so each card's dps is its attack.
UnionVorchAttackPowerController WithDps(std::vector<uint32_t> dps) {
    UnionVorchAttackPowerController c;
    const AttributeID attributes[] = {AttributeID::Red, AttributeID::Blue, AttributeID::Green, AttributeID::Purple};
    for (size_t i = 0; i < 4; ++i) c.cards[i] = TeamAttackCard{dps[i], 1000, attributes[i]};
    return c;
}

TEST(UnionVorchAttackPower, ScoresAndCardsGiveTheStrikesPower) {
    struct Case {
        const char* name;
        std::vector<uint32_t> dps;
        std::vector<int32_t> scores;
        uint32_t power;
    } cases[] = {
        {"alone, a score of 80", {2500, 2500, 2500, 2500}, {80}, 20000},
        {"alone, a perfect score counts as 120", {2500, 2500, 2500, 2500}, {100}, 30000},
        {"alone, 99 stays 99", {2500, 2500, 2500, 2500}, {99}, 24750},
        // (120·1000 + 120·3000 + 50·2000 + 50·4000) / 100 = 7800; × 2.5 = 19500; × 1.15 = 22425.
        {"two members own cards 0 and 2, 1 and 3", {1000, 2000, 3000, 4000}, {100, 50}, 22425},
        {"two members swapped", {1000, 2000, 3000, 4000}, {50, 100}, 26450},
        // (60·(1000+4000) + 70·2000 + 80·3000) / 100 = 6800; × 2.5 = 17000; × 1.3 = 22100.
        {"three members own cards 0 and 3, 1, 2", {1000, 2000, 3000, 4000}, {60, 70, 80}, 22100},
        // (50·1000 + 60·2000 + 70·3000 + 80·4000) / 100 = 7000; × 2.5 = 17500; × 1.45 = 25375.
        {"four members, one card each", {1000, 2000, 3000, 4000}, {50, 60, 70, 80}, 25375},
        // Alone: 10000 · 80 / 100 = 8000; × 2.5 = 20000. Only a perfect 100 counts 120.
        {"alone at 80", {2500, 2500, 2500, 2500}, {80}, 20000},
        {"alone at 99", {2500, 2500, 2500, 2500}, {99}, 24750},
        {"alone at 100", {2500, 2500, 2500, 2500}, {100}, 30000},
        {"no member", {1000, 2000, 3000, 4000}, {}, 0},
        {"five scores", {1000, 2000, 3000, 4000}, {50, 50, 50, 50, 50}, 0},
        {"a score below 0 counts nothing", {1000, 2000, 3000, 4000}, {-50, 100}, 20700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnionVorchAttackPowerController power = WithDps(c.dps);
        EXPECT_EQ(power.CalcAttackPower(c.scores), c.power);
    }
}

TEST(UnionVorchAttackPower, StrongCardsDoNotWrapAndTheTutorialCountsOnePerfectScore) {
    // Four members of attack 25000 and ball time 10000 with perfect scores: 1.45 × 3,000,000
    // passes 32 bits on its way, which must not wrap.
    UnionVorchAttackPowerController strong;
    for (auto& card : strong.cards) card = TeamAttackCard{25000, 10000, AttributeID::Red};
    EXPECT_EQ(strong.CalcAttackPower({100, 100, 100, 100}), 4350000u);
    // Past every range the power is held at the greatest.
    for (auto& card : strong.cards) card = TeamAttackCard{std::numeric_limits<uint32_t>::max(), 1000000, AttributeID::Red};
    EXPECT_EQ(strong.CalcAttackPower({100}), std::numeric_limits<uint32_t>::max());

    UnionVorchAttackPowerController tutorial = WithDps({2500, 2500, 2500, 2500});
    tutorial.isTutorial = true;
    EXPECT_EQ(tutorial.CalcAttackPower({50}), 30000u);
    EXPECT_EQ(tutorial.CalcAttackPower({}), 30000u);
}

TEST(UnionVorchAttackPower, TheStrikeTakesTheTurnMembersCardAttribute) {
    Ovani::Battle::QuestDataStandIn quest;
    quest.cards[0].attribute = AttributeID::Yellow;
    quest.cards[1].attribute = AttributeID::Blue;
    quest.cards[2].attack = 3000;
    quest.cards[2].ballTime = 2000;
    UnionVorchAttackPowerController power;
    power.SetCards(quest);
    EXPECT_EQ(power.teamAttributeId, AttributeID::None);
    // Card 2's 3000 × 2000 ÷ 1000 = 6000 is the only dps; alone at 50: 6000 · 50 / 100 × 2.5.
    EXPECT_EQ(power.CalcAttackPower({50}), 7500u);
    EXPECT_EQ(power.teamAttributeId, AttributeID::Yellow);
    power.turnMemberIndex = 1;
    power.CalcAttackPower({50, 50});
    EXPECT_EQ(power.teamAttributeId, AttributeID::Blue);
    EXPECT_FLOAT_EQ(power.AttributeDamageRate(Ovani::AttributeUtil::DamageType::Weakness), 1.0f);
}

}  // namespace
