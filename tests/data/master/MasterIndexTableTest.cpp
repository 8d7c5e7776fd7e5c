// Every derived index through its lookup, on a hit and on a miss. Each table holds the row the
// lookup must find and a decoy whose other fields carry the looked-up key: an index keyed by the
// wrong field finds the decoy, and misses on the right row's own id.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MasterTestSupport.h"
#include "data/master/RewardRecords.h"
#include "engine/core/Debug.h"

namespace {

using namespace Ovani::Master;
using master_test::Array;
using master_test::Ids;
using master_test::Make;


// An item-set row: the item sets group by ItemSetId.
template <class T>
T ItemSet(uint32_t id, uint32_t itemSetId, uint32_t itemId) {
    // T needs these four fields. ItemSet<CardAddExpCostItemSet>(905, 105, 1) is the right row for
    // key 105, and (105, 705, 105) its decoy, which carries 105 as its id and its item id but
    // belongs to set 705.
    return Make<T>([&](T& r) {
        r.Id = id;
        r.ItemSetId = itemSetId;
        r.ItemCategory = ItemCategory::Coin;
        r.ItemId = itemId;
    });
}

// A row keyed by GroupId with a second field.
template <class T>
T Grouped(uint32_t id, uint32_t groupId) {
    // The remaining fields keep their defaults. Grouped<CardAddGradeTrade>(909, 109) is found
    // under 109; its decoy (109, 709) has 109 only as its id.
    return Make<T>([&](T& r) {
        r.Id = id;
        r.GroupId = groupId;
    });
}

// GoogleTest makes a new fixture object for each test, so the tables below are loaded and indexed
// before each test body. A test that needs other rows loads them over these.
class MasterIndexTableTest : public master_test::MasterTest {
protected:
    MasterIndexTableTest() {
        // Key 1nn is looked up; the right row's id is 9nn, the decoy's key 7nn.
        Load("abilities", Array(Make<Ability>([](Ability& a) { a.Id = 301; }), Make<Ability>([](Ability& a) { a.Id = 101; })));
        // This lookup goes through two tables: card 101 leads to the set row 901, which names
        // ability 301. An index keyed by the set's own id would reach the decoy row 101 and return
        // ability 101. That ability exists in the table above, so the mistake shows up as a wrong
        // id and not just as an empty list.
        Load("ability_sets", Array(Make<AbilitySet>([](AbilitySet& s) {
                                       s.Id = 901;
                                       s.CardId = 101;
                                       s.AbilityId = 301;
                                   }),
                                   Make<AbilitySet>([](AbilitySet& s) {
                                       s.Id = 101;
                                       s.CardId = 701;
                                       s.AbilityId = 101;
                                   })));
        Load("ability_effects", Array(Make<AbilityEffect>([](AbilityEffect& e) { e.Id = 302; }),
                                      Make<AbilityEffect>([](AbilityEffect& e) { e.Id = 102; })));
        // The same chain one step on: ability 102 leads to effect 302 through row 902. The decoy
        // would lead to effect 102, which is also loaded.
        Load("ability_effect_sets", Array(Make<AbilityEffectSet>([](AbilityEffectSet& s) {
                                              s.Id = 902;
                                              s.AbilityId = 102;
                                              s.AbilityEffectId = 302;
                                          }),
                                          Make<AbilityEffectSet>([](AbilityEffectSet& s) {
                                              s.Id = 102;
                                              s.AbilityId = 702;
                                              s.AbilityEffectId = 102;
                                          })));
        Load("special_moves", Array(Make<SpecialMove>([](SpecialMove& s) { s.Id = 303; }),
                                    Make<SpecialMove>([](SpecialMove& s) { s.Id = 103; })));
        Load("player_skills", Array(Make<PlayerSkill>([](PlayerSkill& s) { s.Id = 403; }),
                                    Make<PlayerSkill>([](PlayerSkill& s) { s.Id = 103; })));
        // One row serves two lookups. Card 103 at level 2 gives special move 303 and player skill
        // 403. The decoy has 103 as its id, level, special move and skill, everywhere but in the
        // card field. Only the first skill is set, so the expected skill list has a single entry.
        Load("player_skill_sets", Array(Make<PlayerSkillSet>([](PlayerSkillSet& s) {
                                            s.Id = 903;
                                            s.CardId = 103;
                                            s.SkillLevel = 2;
                                            s.SpecialMoveId = 303;
                                            s.Skill1Id = 403;
                                        }),
                                        Make<PlayerSkillSet>([](PlayerSkillSet& s) {
                                            s.Id = 103;
                                            s.CardId = 703;
                                            s.SkillLevel = 103;
                                            s.SpecialMoveId = 103;
                                            s.Skill1Id = 103;
                                        })));
        Load("card_add_exp_cost_item_sets",
             Array(ItemSet<CardAddExpCostItemSet>(905, 105, 1), ItemSet<CardAddExpCostItemSet>(105, 705, 105)));
        // Items are found by category and ItemId, not by Id. Both rows share the category, so only
        // the id field can tell them apart: Coin with 106 must give row 906, while the decoy has
        // 106 as its Id.
        Load("items", Array(Make<Item>([](Item& i) {
                                i.Id = 906;
                                i.ItemCategory = ItemCategory::Coin;
                                i.ItemId = 106;
                            }),
                            Make<Item>([](Item& i) {
                                i.Id = 106;
                                i.ItemCategory = ItemCategory::Coin;
                                i.ItemId = 706;
                            })));
        // CurrentSkillLevel is the inner key of this index: group 107 holds a dictionary in which
        // level 3 leads to row 907. The decoy has 107 as its id, level and cost set, but sits in
        // group 707.
        Load("card_skill_level_up_trades", Array(Make<CardSkillLevelUpTrade>([](CardSkillLevelUpTrade& t) {
                                                     t.Id = 907;
                                                     t.GroupId = 107;
                                                     t.CurrentSkillLevel = 3;
                                                 }),
                                                 Make<CardSkillLevelUpTrade>([](CardSkillLevelUpTrade& t) {
                                                     t.Id = 107;
                                                     t.GroupId = 707;
                                                     t.CurrentSkillLevel = 107;
                                                     t.CostItemSetId = 107;
                                                 })));
        Load("card_skill_level_up_cost_item_sets",
             Array(ItemSet<CardSkillLevelUpCostItemSet>(908, 108, 1), ItemSet<CardSkillLevelUpCostItemSet>(108, 708, 108)));
        Load("card_add_grade_trades", Array(Grouped<CardAddGradeTrade>(909, 109), Grouped<CardAddGradeTrade>(109, 709)));
        Load("card_sell_trade_item_sets",
             Array(ItemSet<CardSellTradeItemSet>(910, 110, 1), ItemSet<CardSellTradeItemSet>(110, 710, 110)));
        Load("card_grade_bonuses", Array(Grouped<CardGradeBonus>(911, 111), Grouped<CardGradeBonus>(111, 711)));
        // Unlike the card abilities, this lookup returns the set rows themselves, so the expected
        // id is 912 and no matching ability has to be loaded.
        Load("charm_ability_sets", Array(Make<CharmAbilitySet>([](CharmAbilitySet& s) {
                                             s.Id = 912;
                                             s.CharmId = 112;
                                         }),
                                         Make<CharmAbilitySet>([](CharmAbilitySet& s) {
                                             s.Id = 112;
                                             s.CharmId = 712;
                                             s.Grade = 112;
                                             s.AbilityId = 112;
                                         })));
        Load("quest_first_clear_reward_item_sets", Array(ItemSet<QuestFirstClearRewardItemSet>(913, 113, 1),
                                                         ItemSet<QuestFirstClearRewardItemSet>(113, 713, 113)));
        Load("charm_sell_trade_item_sets",
             Array(ItemSet<CharmSellTradeItemSet>(914, 114, 1), ItemSet<CharmSellTradeItemSet>(114, 714, 114)));
        Load("charm_add_grade_trades", Array(Grouped<CharmAddGradeTrade>(915, 115), Grouped<CharmAddGradeTrade>(115, 715)));
        Load("quest_bonus_reward_lotteries",
             Array(Grouped<QuestBonusRewardLottery>(916, 116), Grouped<QuestBonusRewardLottery>(116, 716)));
        // Also used by two lookups: rarity 117 with level 4 for the single record, and rarity 117
        // alone for the list.
        Load("card_levels", Array(Make<CardLevel>([](CardLevel& l) {
                                      l.Id = 917;
                                      l.Rarity = 117;
                                      l.Level = 4;
                                  }),
                                  Make<CardLevel>([](CardLevel& l) {
                                      l.Id = 117;
                                      l.Rarity = 717;
                                      l.Level = 117;
                                  })));
        // Comes after all the loads, because the derived indexes are built from the rows present
        // at this moment, and some of them join two tables.
        m().CreateInnterMaster();
    }
};

TEST_F(MasterIndexTableTest, EveryIndexFindsItsRowByItsKeyAndNothingByAnotherField) {
    using List = std::vector<uint32_t>;
    const MasterDataManager& d = m();
    // The lookups are stored as functions and not as results, so they run in the loop below, once
    // the log capture is in place. A case passes when hit gives exactly the expected ids and
    // missed returns true, meaning that nothing was found.
    struct Case {
        const char* index;
        std::function<List()> hit;  // the ids found by the right key
        List expected;
        std::function<bool()> missed;  // by the right row's own id, or its second key
    };
    // Turns a single record into a list of one id, so that all cases compare the same way. A null
    // record gives an empty list, which fails the comparison instead of being dereferenced.
    auto id = [](const auto& rec) { return rec ? List{rec->Id} : List{}; };
    // Collects the ids of a dictionary's records and drops the keys. The order is that of the
    // container, which does not matter here because the looked-up group has one entry.
    auto values = [](const auto& dictionary) {
        List ids;
        if (dictionary) {
            for (const auto& [key, rec] : *dictionary) ids.push_back(rec->Id);
        }
        return ids;
    };
    // The lambdas capture the locals above by reference, so the array must not outlive this test
    // body. Where a lookup takes two keys, missed spoils one at a time: the special move is asked
    // for as (903, 2) and as (103, 903), so an index that ignored either part would still answer
    // and fail the case.
    const Case cases[] = {
        {"card abilities", [&] { return Ids(d.GetCardAbilities(101)); }, {301}, [&] { return !d.GetCardAbilities(901); }},
        {"ability effects", [&] { return Ids(d.GetAbilityEffect(102)); }, {302}, [&] { return !d.GetAbilityEffect(902); }},
        {"special move by card and level", [&] { return id(d.GetSpecialMove(103, 2)); }, {303},
         [&] { return !d.GetSpecialMove(903, 2) && !d.GetSpecialMove(103, 903); }},
        {"player skills by card and level", [&] { return Ids(d.GetPlayerSkill(103, 2)); }, {403},
         [&] { return !d.GetPlayerSkill(903, 2) && !d.GetPlayerSkill(103, 903); }},
        {"card exp cost item sets", [&] { return Ids(d.GetCardAddExpCostItemSets(105)); }, {905},
         [&] { return !d.GetCardAddExpCostItemSets(905); }},
        {"items by category and item id", [&] { return id(d.GetItem(ItemCategory::Coin, 106)); }, {906},
         [&] { return !d.GetItem(ItemCategory::Coin, 906) && !d.GetItem(ItemCategory::Card, 106); }},
        {"skill level up trades by level", [&] { return values(d.GetCardSkillLevelUpTrades(107)); }, {907},
         [&] {
             // The group itself must be found here, since the inner key is what is being checked:
             // level 3 is present and the row's id 907 is not taken for a level. The pointer is
             // tested before it is used.
             auto trades = d.GetCardSkillLevelUpTrades(107);
             return !d.GetCardSkillLevelUpTrades(907) && trades && trades->count(3) == 1 && trades->count(907) == 0;
         }},
        {"skill level up cost item sets", [&] { return Ids(d.GetCardSkillLevelUpCostItemSets(108)); }, {908},
         [&] { return !d.GetCardSkillLevelUpCostItemSets(908); }},
        {"card grade trades", [&] { return Ids(d.GetCardAddGradeTrades(109)); }, {909}, [&] { return !d.GetCardAddGradeTrades(909); }},
        {"card sell item sets", [&] { return Ids(d.GetCardSellTradeItemSets(110)); }, {910},
         [&] { return !d.GetCardSellTradeItemSets(910); }},
        {"card grade bonuses", [&] { return Ids(d.GetCardGradeBonuses(111)); }, {911}, [&] { return !d.GetCardGradeBonuses(911); }},
        {"charm ability sets", [&] { return Ids(d.GetCharmAbilitySets(112)); }, {912}, [&] { return !d.GetCharmAbilitySets(912); }},
        {"first clear rewards", [&] { return Ids(d.GetQuestFirstClearRewardList(113)); }, {913},
         [&] { return !d.GetQuestFirstClearRewardList(913); }},
        {"charm sell item sets", [&] { return Ids(d.GetCharmSellTradeItemSets(114)); }, {914},
         [&] { return !d.GetCharmSellTradeItemSets(914); }},
        {"charm grade trades", [&] { return Ids(d.GetCharmAddGradeTrades(115)); }, {915},
         [&] { return !d.GetCharmAddGradeTrades(915); }},
        {"bonus reward lotteries", [&] { return Ids(d.GetQuestBonusRewardLotteries(116)); }, {916},
         [&] { return !d.GetQuestBonusRewardLotteries(916); }},
        {"card level by rarity and level", [&] { return id(d.GetCardLevel(117, 4)); }, {917},
         [&] { return !d.GetCardLevel(917, 4) && !d.GetCardLevel(117, 917); }},
        {"card levels by rarity", [&] { return Ids(d.GetCardLevels(117)); }, {917}, [&] { return !d.GetCardLevels(917); }},
    };
    Engine::LogCapture log;  // the misses log their lines
    // EXPECT lets the loop go on after a failure, and the label names the index that went wrong,
    // so one run reports every broken index.
    for (const Case& c : cases) {
        EXPECT_EQ(c.hit(), c.expected) << c.index;
        EXPECT_TRUE(c.missed()) << c.index;
    }
}

}  // namespace

namespace {

// The grade lists sort by the grades as values: grades 2^31 and more apart stay in order, and
// equal grades keep the table's order.
TEST_F(MasterIndexTableTest, GradeListsSortByTheGradeValues) {
    // Every row goes into group 1, so they all land in one list and only the grade decides the
    // order. The ids are numbered in table order, which makes ties readable in the result.
    auto bonus = [](uint32_t id, uint32_t grade) {
        return Make<CardGradeBonus>([&](CardGradeBonus& b) {
            b.Id = id;
            b.GroupId = 1;
            b.Grade = grade;
        });
    };
    auto charm = [](uint32_t id, uint32_t grade) {
        return Make<CharmAbilitySet>([&](CharmAbilitySet& s) {
            s.Id = id;
            s.CharmId = 1;
            s.Grade = grade;
        });
    };
    // By grade the rows are 0, 5, 5, 0x80000001, 0xFFFFFFFF, so the ids come out as 2, 3, 5, 1, 4.
    // A comparison that subtracts and looks at a signed result would see 0x80000001 minus 0 as
    // negative and put row 1 before row 2. Rows 3 and 5 tie at grade 5 and must stay in that
    // order, which needs a stable sort.
    Load("card_grade_bonuses", Array(bonus(1, 0x80000001u), bonus(2, 0), bonus(3, 5), bonus(4, 0xFFFFFFFFu), bonus(5, 5)));
    // The same for charms: grades 1, 1, 0x80000000, 0xFFFFFFFF give the ids 2, 4, 3, 1, with rows
    // 2 and 4 tied.
    Load("charm_ability_sets", Array(charm(1, 0xFFFFFFFFu), charm(2, 1), charm(3, 0x80000000u), charm(4, 1)));
    // The fixture has already built the indexes once from its own rows, so they are built again
    // before the sorted lists are read.
    m().CreateInnterMaster();
    EXPECT_EQ(Ids(m().GetCardGradeBonuses(1)), (std::vector<uint32_t>{2, 3, 5, 1, 4}));
    EXPECT_EQ(Ids(m().GetCharmAbilitySets(1)), (std::vector<uint32_t>{2, 4, 3, 1}));
}

}  // namespace

namespace {

// A list these lookups hand out is still held when the statement that asked for it has ended
// (a loop over `*GetCardLevels(r)` keeps no temporary alive), and the same call gives the same
// list until its table or index is built again.
TEST_F(MasterIndexTableTest, ListsFromTheLookupsOutliveTheCall) {
    // The fixture does not load this table or the next one. No index build follows either: both
    // lookups answer from the loaded tables directly.
    Load("kizuna_rewards", Array(Make<KizunaReward>([](KizunaReward& r) {
        r.Id = 1;
        r.SeasonId = 4;
    })));
    Load("quest_consume_item_sets", Array(ItemSet<QuestConsumeItemSet>(2, 5, 1)));
    // Weak pointers, because they own nothing. Each temporary shared pointer is gone at the end of
    // its statement, so a list is still there only if something behind the lookup holds it. A
    // shared pointer here would keep the list alive by itself and prove nothing.
    const std::weak_ptr<const RecordList<CardLevel>> levels = m().GetCardLevels(117);
    const std::weak_ptr<const RecordList<KizunaReward>> rewards = m().GetKizunaRewardsForSeasonID(4);
    const std::weak_ptr<const RecordList<QuestConsumeItemSet>> consumed = m().GetConsumeItemSetList(5);
    // Placed after the hits and before the first miss, so the count further down starts from zero.
    Engine::LogCapture log;
    // Set 6 has no rows. The answer is an empty list, not null, and that list has to stay alive
    // like the others.
    const std::weak_ptr<const RecordList<QuestConsumeItemSet>> none = m().GetConsumeItemSetList(6);
    // Stops the test if any list is gone, since lock would then return null and the emptiness
    // check below would dereference it.
    ASSERT_FALSE(levels.expired() || rewards.expired() || consumed.expired() || none.expired());
    EXPECT_EQ(Ids(levels.lock()), (std::vector<uint32_t>{917}));
    EXPECT_EQ(Ids(rewards.lock()), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Ids(consumed.lock()), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(none.lock()->empty());
    // Comparing shared pointers compares addresses, so this asks for the very same list object and
    // not for an equal copy.
    EXPECT_EQ(m().GetConsumeItemSetList(5), consumed.lock());
    // A miss still logs at every call.
    m().GetConsumeItemSetList(6);
    // One error from the first request for set 6 and one from its repeat just above. The repeated
    // request for set 5 in between is a hit and adds none.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);

    // A new table: the lookups answer from it.
    Load("kizuna_rewards", Array(Make<KizunaReward>([](KizunaReward& r) {
        r.Id = 3;
        r.SeasonId = 4;
    })));
    // The new row has the same season but another id, so a list kept from the old table would
    // still show 1 here. Loading the table is enough, with no index build in between.
    EXPECT_EQ(Ids(m().GetKizunaRewardsForSeasonID(4)), (std::vector<uint32_t>{3}));
}

}  // namespace
