// The derived indices and the card, growth, skill and ability lookups.
#include <gtest/gtest.h>

#include <functional>

#include "MasterTestSupport.h"
#include "data/master/CardRecords.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Debug.h"

namespace {

using namespace Ovani::Master;
using master_test::Array;
using master_test::Ids;
using master_test::Make;


// Each test runs on a fresh fixture whose constructor loads small tables and builds the indices
// once. The rows mix valid links, dangling ids, duplicates and shuffled orders, and the expected
// values in the tests depend on these exact rows. A test that loads further tables has to build
// again before the indexed lookups see them.
class MasterLookupTest : public master_test::MasterTest {
protected:
    MasterLookupTest() {
        auto abilitySet = [](uint32_t id, uint32_t card, uint32_t ability) {
            return Make<AbilitySet>([&](AbilitySet& s) {
                s.Id = id;
                s.CardId = card;
                s.AbilityId = ability;
            });
        };
        // Ability 10 is the only one that exists, so any set row naming 99 points at nothing.
        Load("abilities", Array(Make<Ability>([](Ability& a) { a.Id = 10; })));
        // Card 1 has one row that resolves and one that dangles, card 2 has only a dangling row,
        // and card 3 has none. These give a list holding 10, an empty list and a null pointer.
        Load("ability_sets", Array(abilitySet(1, 1, 10), abilitySet(2, 1, 99), abilitySet(3, 2, 99)));

        auto skillSet = [](uint32_t id, uint32_t card, uint32_t level, uint32_t move, uint32_t s1, uint32_t s2) {
            return Make<PlayerSkillSet>([&](PlayerSkillSet& s) {
                s.Id = id;
                s.CardId = card;
                s.SkillLevel = level;
                s.SpecialMoveId = move;
                s.Skill1Id = s1;
                s.Skill2Id = s2;
            });
        };
        auto move = [](uint32_t id) { return Make<SpecialMove>([&](SpecialMove& s) { s.Id = id; }); };
        auto skill = [](uint32_t id) { return Make<PlayerSkill>([&](PlayerSkill& s) { s.Id = id; }); };
        Load("special_moves", Array(move(7), move(8)));
        Load("player_skills", Array(skill(5), skill(6)));
        // Row 1 loses level 1 because move 42 is not loaded, so row 2 supplies move 7 and skill 5,
        // and its second skill id 0 matches no row. A missing skill does not drop a row as a
        // missing move does: level 2 keeps skill 6 without 77, and level 3 keeps an empty skill
        // list.
        Load("player_skill_sets", Array(skillSet(1, 1, 1, 42, 5, 6),   // special move missing: dropped whole
                                        skillSet(2, 1, 1, 7, 5, 0),    // taken instead
                                        skillSet(3, 1, 1, 8, 6, 6),    // same card and level: later rows lose
                                        skillSet(4, 1, 2, 8, 77, 6),   // first skill missing
                                        skillSet(5, 1, 3, 8, 0, 0)));  // no skills

        auto level = [](uint32_t id, uint32_t rarity, uint32_t lv) {
            return Make<CardLevel>([&](CardLevel& l) {
                l.Id = id;
                l.Rarity = rarity;
                l.Level = lv;
                l.Exp = lv * 100;
            });
        };
        // Ids run against the levels, so an unsorted result would begin with id 1, which is level
        // 3. Ids 2 and 4 both claim level 1.
        Load("card_levels", Array(level(1, 3, 3), level(2, 3, 1), level(3, 3, 2), level(4, 3, 1)));
        auto bonus = [](uint32_t id, uint32_t grade) {
            return Make<CardGradeBonus>([&](CardGradeBonus& b) {
                b.Id = id;
                b.GroupId = 4;
                b.Grade = grade;
            });
        };
        // Grades arrive as 3, 1, 2, so sorting by grade gives ids 2, 3, 1, which neither arrival
        // order nor id order would produce.
        Load("card_grade_bonuses", Array(bonus(1, 3), bonus(2, 1), bonus(3, 2)));
        auto trade = [](uint32_t id, uint32_t current) {
            return Make<CardSkillLevelUpTrade>([&](CardSkillLevelUpTrade& t) {
                t.Id = id;
                t.GroupId = 6;
                t.CurrentSkillLevel = current;
            });
        };
        // Five rows cover only four current levels, since ids 4 and 5 both start from level 4. The
        // lookup is expected to hold one trade per current level, hence a size of 4.
        Load("card_skill_level_up_trades", Array(trade(1, 1), trade(2, 2), trade(3, 3), trade(4, 4), trade(5, 4)));
        auto reward = [](uint32_t id, uint32_t point) {
            return Make<KizunaReward>([&](KizunaReward& r) {
                r.Id = id;
                r.SeasonId = 1;
                r.ReceivePoint = point;
            });
        };
        // Two rewards share 100 points and both must survive, unlike duplicate card levels.
        // Sorting by points puts id 8 first, and the tie keeps its arrival order, 7 before 9.
        Load("kizuna_rewards", Array(reward(7, 100), reward(8, 50), reward(9, 100)));
        // Id and Season differ in both rows, so a lookup by the wrong field shows: season 2 must
        // find id 5, while a search by Id would return the row for season 1.
        Load("kizuna_seasons", Array(Make<KizunaSeason>([](KizunaSeason& s) {
                                         s.Id = 2;
                                         s.Season = 1;
                                     }),
                                     Make<KizunaSeason>([](KizunaSeason& s) {
                                         s.Id = 5;
                                         s.Season = 2;
                                     })));
        // This table is looked up by category and rarity together: Card with 3 finds the row,
        // while Charm with 3 misses.
        Load("grade_max_rewards", Array(Make<GradeMaxReward>([](GradeMaxReward& g) {
            g.ItemCategory = ItemCategory::Card;
            g.Rarity = 3;
            g.Badge = 10;
        })));
        auto filter = [](uint32_t id, bool hidden) {
            return Make<AbilityFilterCategory>([&](AbilityFilterCategory& f) {
                f.Id = id;
                f.IsHideCharmFilter = hidden;
            });
        };
        // The hidden row, id 3, arrives first. Passing true to the lookup leaves it out, passing
        // false keeps it, and both results come back in id order.
        Load("ability_filter_categories", Array(filter(3, true), filter(1, false), filter(2, false)));
        auto effect = [](uint32_t id) { return Make<SpecialMoveEffect>([&](SpecialMoveEffect& e) { e.Id = id; }); };
        auto link = [](uint32_t id, uint32_t move, uint32_t effect) {
            return Make<SpecialMoveEffectSet>([&](SpecialMoveEffectSet& s) {
                s.Id = id;
                s.SpecialMoveId = move;
                s.SpecialMoveEffectId = effect;
            });
        };
        Load("special_move_effects", Array(effect(10), effect(11), effect(12)));
        // Move 7 links to effects 10, 99 and 11. Effect 99 is not loaded and is skipped, which
        // leaves 10 and 11, while the link for move 8 must not leak into that list.
        Load("special_move_effect_sets", Array(link(1, 7, 10), link(2, 8, 12), link(3, 7, 99), link(4, 7, 11)));
        // This has to follow the loads above, because parsing a table does not update the indices
        // built from it.
        m().CreateInnterMaster();
    }
};

TEST_F(MasterLookupTest, JoinsKeepTheirKeysAndSkillSetsTakeTheFirstRowWithASpecialMove) {
    EXPECT_EQ(Ids(m().GetCardAbilities(1)), (std::vector<uint32_t>{10}));
    ASSERT_NE(m().GetCardAbilities(2), nullptr);  // every row dangles: an empty list, not none
    EXPECT_TRUE(m().GetCardAbilities(2)->empty());
    EXPECT_EQ(m().GetCardAbilities(3), nullptr);

    // The fatal assertion ends the test on null, before the next line dereferences the result.
    ASSERT_NE(m().GetSpecialMove(1, 1), nullptr);
    EXPECT_EQ(m().GetSpecialMove(1, 1)->Id, 7u);
    // With two arguments this overload takes a card id and a skill level; the one-argument
    // overload takes a skill id.
    EXPECT_EQ(Ids(m().GetPlayerSkill(1, 1)), (std::vector<uint32_t>{5}));
    EXPECT_EQ(Ids(m().GetPlayerSkill(1, 2)), (std::vector<uint32_t>{6}));
    ASSERT_NE(m().GetPlayerSkill(1, 3), nullptr);
    EXPECT_TRUE(m().GetPlayerSkill(1, 3)->empty());
    // No skill set row exists for level 4, so the answer is null, whereas level 3 has a row
    // without skills and answers with an empty list.
    EXPECT_EQ(m().GetPlayerSkill(1, 4), nullptr);
    EXPECT_EQ(m().GetSpecialMove(2, 1), nullptr);
}

TEST_F(MasterLookupTest, SortedAndGatheredLookups) {
    EXPECT_EQ(Ids(m().GetCardLevels(3)), (std::vector<uint32_t>{2, 3, 1}));  // levels 1, 2, 3; first row of level 1
    EXPECT_EQ(m().GetCardLevel(3, 2)->Id, 3u);
    EXPECT_EQ(Ids(m().GetCardGradeBonuses(4)), (std::vector<uint32_t>{2, 3, 1}));
    EXPECT_EQ(Ids(m().GetKizunaRewardsForSeasonID(1)), (std::vector<uint32_t>{8, 7, 9}));
    EXPECT_EQ(m().GetKizunaSeason(2)->Id, 5u);
    EXPECT_EQ(m().GetCardSkillLevelUpTrades(6)->size(), 4u);  // a maximum skill level of 5
    EXPECT_EQ(m().GetGradeMaxReward(ItemCategory::Card, 3)->Badge, 10u);

    // The returned list is put into a shared list so that Ids receives a pointer, as it does for
    // the other lookups.
    EXPECT_EQ(Ids(std::make_shared<RecordList<AbilityFilterCategory>>(m().GetAllAbilityFilterCategory(true))),
              (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Ids(std::make_shared<RecordList<AbilityFilterCategory>>(m().GetAllAbilityFilterCategory(false))),
              (std::vector<uint32_t>{1, 2, 3}));

    // The list starts with a default record in it, so the expected 10 and 11 also prove that the
    // lookup replaces the contents instead of appending.
    RecordList<SpecialMoveEffect> effects{std::make_shared<SpecialMoveEffect>()};
    m().GetSpecialMoveEffect(7, effects);
    EXPECT_EQ(Ids(&effects), (std::vector<uint32_t>{10, 11}));
    // Move 1 has no links, and the lookup must still clear the 10 and 11 left by the previous
    // call.
    m().GetSpecialMoveEffect(1, effects);
    EXPECT_TRUE(effects.empty());
}

// Every miss answers nothing; those that log write exactly the one line of their kind.
TEST_F(MasterLookupTest, MissesAnswerNothingWithAtMostOneErrorLine) {
    // Each case pairs a check that the lookup finds nothing with its expected error line, where
    // nullptr means no line is logged. The texts must match the logged spelling exactly, including
    // "sceasonId". Card levels exist for rarity 3, yet its maximum level misses, so that value is
    // not derived from them. The largest 32-bit id must print as unsigned, not as -1.
    const std::vector<master_test::MissCase> cases = {
        {[&] { return !m().GetCard(4); }, "[Master] 該当するCardがありません id: 4"},
        {[&] { return m().GetSeriesName(3).empty(); }, "[Master] 該当するSeriesがありません id: 3"},
        {[&] { return !m().GetCardLevels(9); }, "[Master] 該当するCardLevelがありません rarity: 9"},
        {[&] { return !m().GetCardLevel(3, 50); }, "[Master] 該当するCardLevelがありません rarity: 3"},
        {[&] { return !m().GetCardMaxLevel(3); }, "[Master] 該当するCardMaxLevelがありません rarity: 3"},
        {[&] { return !m().GetCardGradeBonuses(1); }, "[Master] 該当するCardGradeBonusesがありません groupId: 1"},
        {[&] { return !m().GetCardSkillLevelUpTrades(7); }, "[Master] 該当するCardSkillLevelUpTradesがありません groupId: 7"},
        {[&] { return !m().GetCardAddExpCostItemSets(2); },
         "[Master] 該当するCardAddExpCostItemSetsがありません itemSetId: 2"},
        {[&] { return !m().GetCardSkillLevelUpCostItemSets(2); },
         "[Master] 該当するCardSkillLevelUpCostItemSetsがありません itemSetId: 2"},
        {[&] { return !m().GetCardAddGradeTrades(2); }, "[Master] 該当するCardAddGradeTradesがありません groupId: 2"},
        {[&] { return !m().GetCardAddGradeCostItemSet(2); },
         "[Master] 該当するCardAddGradeCostItemSetがありません itemSetId: 2"},
        {[&] { return !m().GetCardCardSellTrade(2); }, "[Master] 該当するCardSellTradeがありません sellTradeId: 2"},
        {[&] { return !m().GetCardSellTradeItemSets(2); },
         "[Master] 該当するCardSellTradeItemSetsがありません sellTradeItemSetId: 2"},
        {[&] { return !m().GetKizunaSeason(3); }, "[Master] 該当するKizunaSeasonがありません sceasonId: 3"},
        {[&] { return !m().GetKizunaRewardsForSeasonID(3); },
         "[Master] 該当するKizunaRewardがありません checkSceasonId: 3"},
        {[&] { return !m().GetAbility(99); }, "[Master] 該当するAbilityがありません abilityId: 99"},
        {[&] { return !m().GetAbilityCategory(1); }, "[Master] 該当するAbilityCategoryがありません abilityCategoryId: 1"},
        {[&] { return !m().GetAbilityFilterCategory(4); },
         "[Master] 該当するAbilityFilterCategoryがありません abilityFilterCategoryId: 4"},
        {[&] { return !m().GetPlayerSkill(4294967295u); },
         "[Master] 該当するPlayerSkillがありません playerSkillId: 4294967295"},
        {[&] { return !m().GetPlayerSkillCategory(1); },
         "[Master] 該当するPlayerSkillCategoryがありません playerSkillCategoryId: 1"},
        {[&] { return !m().GetCardAddExpBonus(1); }, nullptr},
        {[&] { return !m().GetGradeMaxReward(ItemCategory::Charm, 3); }, nullptr},
        {[&] { return !m().GetCardAbilities(3); }, nullptr},
        {[&] { return !m().GetAbilityEffect(10); }, nullptr},
        {[&] { return !m().GetSpecialMove(1, 9); }, nullptr},
        {[&] { return !m().GetPlayerSkill(1, 9); }, nullptr},
        {[&] { return !m().GetPlayerSkillEffect(1); }, nullptr},
    };
    master_test::ExpectMisses(cases);
}

TEST_F(MasterLookupTest, RebuildsGiveTheSameContentAndLeaveEarlierViewsAlone) {
    // These results are held across the rebuilds below, so they can be compared with the new
    // content and checked for changes.
    auto abilities = m().GetCardAbilities(1);
    auto levels = m().GetCardGradeBonuses(4);
    m().CreateInnterMaster();
    EXPECT_EQ(Ids(m().GetCardAbilities(1)), Ids(abilities));
    EXPECT_EQ(Ids(m().GetCardGradeBonuses(4)), Ids(levels));
    // A build that appended to the old index instead of replacing it would give 2 here.
    EXPECT_EQ(m().GetPlayerSkill(1, 1)->size(), 1u);

    // A parse alone does not move the indices; the next build does, and old views stay.
    Load("ability_sets", Array(Make<AbilitySet>([](AbilitySet& s) {
        // Id stays at its default here, which keeps the row distinct from the one with Id 1. Both
        // rows join card 1 to ability 10, and the index keeps both without merging them, so the
        // next build yields 2 entries.
        s.CardId = 1;
        s.AbilityId = 10;
    }), Make<AbilitySet>([](AbilitySet& s) {
        s.Id = 1;
        s.CardId = 1;
        s.AbilityId = 10;
    })));
    EXPECT_EQ(m().GetCardAbilities(1)->size(), 1u);
    m().CreateInnterMaster();
    EXPECT_EQ(m().GetCardAbilities(1)->size(), 2u);
    EXPECT_EQ(abilities->size(), 1u);
    // The new table has no row for card 2, so its former empty list becomes null after the build.
    EXPECT_EQ(m().GetCardAbilities(2), nullptr);
}

TEST_F(MasterLookupTest, PlayerSkillEffectsFollowTheirLinksInTheOrderReceived) {
    auto link = [](uint32_t id, uint32_t skill, uint32_t effect) {
        return Make<PlayerSkillEffectSet>([&](PlayerSkillEffectSet& s) {
            s.Id = id;
            s.SkillId = skill;
            s.SkillEffectId = effect;
        });
    };
    auto effect = [](uint32_t id) { return Make<PlayerSkillEffect>([&](PlayerSkillEffect& e) { e.Id = id; }); };
    Load("player_skill_effects", Array(effect(20), effect(21)));
    // Skill 5 owns links 9, 3 and 1 in arrival order. Effect 98 does not exist and is skipped,
    // leaving 21 then 20; sorting by link id or by effect id would reverse them. Link 4 belongs to
    // skill 6.
    Load("player_skill_effect_sets", Array(link(9, 5, 21), link(3, 5, 98), link(4, 6, 20), link(1, 5, 20)));
    RecordList<PlayerSkillEffect> out;
    // No index build follows the two loads, so this lookup has to see newly parsed rows without
    // one, unlike the card ability lookup.
    m().GetPlayerSkillEffect(5, out);
    EXPECT_EQ(Ids(&out), (std::vector<uint32_t>{21, 20}));
}

}  // namespace
