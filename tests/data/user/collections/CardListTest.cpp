// The player's card and charm lists: every filter, every sort with its tie-breaks, the Ability
// copies, the event sort with and without an open event, the picked cards that survive every
// filter, deck marks, newly acquired ids and the rebuilds that replace the views.
#include <gtest/gtest.h>

#include <functional>

#include "CollectionFixture.h"
#include "data/master/SkillRecords.h"
#include "data/user/collections/UserCardUtil.h"
#include "engine/core/Debug.h"

namespace {

using namespace coll_test;
using namespace Ovani::Utility;
using Flag = ListFilterFlag;
using Sort = ClientUserCardListSortType;
using Order = ListSortOrder;

// One row of the card table. The filter edits a setting that starts at its defaults, so a row
// states just the conditions it tests.
struct CardCase {
    const char* name;
    std::function<void(ClientUserCardListFilterSetting&)> filter;
    Sort sort;
    Order order;
    bool eventOpen;
    // Card ids in display order. An apostrophe marks a further copy of a card under the Ability
    // sort: c2' is c2 entered again for its second ability.
    const char* expected;
    // Distinct cards, not entries: the ability asc row shows 12 entries, since c1 to c4 appear
    // twice, yet counts 8.
    int unique;
};

// The default order runs attribute, rarity descending, series, level descending, grade descending,
// then sequence descending, so c2 (sequence 5) leads c1 (sequence 1). Bonus is the grade plus the
// summed rates: c8 has 2, c3 has 1 + 5 = 6, c1 and c2 have 2 + 5 = 7, c4 and c5 have 3 + 5 + 10 =
// 18. Ability filter 100 also lets c5 in, because category 5 maps to filter 100 just as category
// 10 does.
const CardCase kCardCases[] = {
    {"default", [](auto&) {}, Sort::Attribute, Order::Ascending, false, "c2 c1 c3 c4 c5 c6 c7 c8", 8},
    // The order turns the key only: the tie-breaks keep their own direction.
    {"attribute desc", [](auto&) {}, Sort::Attribute, Order::Descending, false, "c8 c7 c2 c1 c3 c4 c5 c6", 8},
    {"level desc", [](auto&) {}, Sort::Level, Order::Descending, false, "c2 c1 c3 c5 c8 c4 c7 c6", 8},
    {"level asc", [](auto&) {}, Sort::Level, Order::Ascending, false, "c6 c4 c7 c2 c1 c3 c5 c8", 8},
    // A sequence 2^31 and more above the others still sorts first.
    {"get desc", [](auto&) {}, Sort::Get, Order::Descending, false, "c4 c3 c8 c2 c7 c6 c5 c1", 8},
    {"grade desc", [](auto&) {}, Sort::Grade, Order::Descending, false, "c4 c5 c2 c1 c8 c3 c6 c7", 8},
    {"bonus asc", [](auto&) {}, Sort::Bonus, Order::Ascending, false, "c6 c7 c8 c3 c2 c1 c4 c5", 8},
    // One entry per ability, ordered by the ability's category; cards without abilities key 0.
    {"ability asc", [](auto&) {}, Sort::Ability, Order::Ascending, false, "c6 c8 c5 c2 c1 c3 c4 c2' c1' c3' c4' c7", 8},
    // The event bonus rate alone, the rest in list order.
    {"event open", [](auto&) {}, Sort::Event, Order::Descending, true, "c5 c8 c1 c2 c3 c4 c6 c7", 8},
    // No open event: the attribute order.
    {"event closed", [](auto&) {}, Sort::Event, Order::Descending, false, "c8 c7 c2 c1 c3 c4 c5 c6", 8},

    {"attribute red", [](auto& f) { f.FilterCardAttributes = {CardAttribute::Red}; }, Sort::Attribute, Order::Ascending, false,
     "c2 c1 c3 c4 c5 c6", 6},
    {"ability filter 100", [](auto& f) { f.FilterCardAbilityIds = {100}; }, Sort::Attribute, Order::Ascending, false,
     "c2 c1 c3 c4 c5", 5},
    {"ability filter all of 100 and 200", [](auto& f) { f.FilterCardAbilityIds = {100, 200}; }, Sort::Attribute,
     Order::Ascending, false, "c2 c1 c3 c4", 4},
    {"rarity", [](auto& f) { f.FilterCardRarities = {4, 3}; }, Sort::Attribute, Order::Ascending, false, "c6 c8", 2},
    {"grade at max", [](auto& f) { f.FilterCardGradeFlag = Flag::True; }, Sort::Attribute, Order::Ascending, false,
     "c4 c5 c8", 3},
    {"grade below max", [](auto& f) { f.FilterCardGradeFlag = Flag::False; }, Sort::Attribute, Order::Ascending, false,
     "c2 c1 c3 c6 c7", 5},
    {"no charm slot", [](auto& f) { f.FilterCardCharmFlag = Flag::False; }, Sort::Attribute, Order::Ascending, false,
     "c6 c7 c8", 3},
    {"both flags test nothing", [](auto& f) { f.FilterCardCharmFlag = Flag::Both; f.FilterCardGradeFlag = static_cast<Flag>(9); },
     Sort::Attribute, Order::Ascending, false, "c2 c1 c3 c4 c5 c6 c7 c8", 8},
    {"locked", [](auto& f) { f.FilterCardLockFlag = Flag::True; }, Sort::Attribute, Order::Ascending, false, "c3 c8", 2},
    {"series", [](auto& f) { f.FilterCardSeriesId = 2; }, Sort::Attribute, Order::Ascending, false, "c5", 1},
    {"keyword in hiragana", [](auto& f) { f.FilterCardName = "ぶる"; }, Sort::Attribute, Order::Ascending, false, "c7", 1},
    {"keyword full-width", [](auto& f) { f.FilterCardName = "Ａ Ｂ"; }, Sort::Attribute, Order::Ascending, false, "c8", 1},
    {"event cards", [](auto& f) { f.FilterCardEventFlag = Flag::True; }, Sort::Attribute, Order::Ascending, true, "c5 c8", 2},
    {"event cards, none open", [](auto& f) { f.FilterCardEventFlag = Flag::True; }, Sort::Attribute, Order::Ascending,
     false, "", 0},
    // Picked cards stay whatever the conditions say, also under the Ability copies.
    {"picked survive", [](auto& f) { f.FilterCardAttributes = {CardAttribute::Green}; f.ExtraSelectUserCardIds = {{"c7", "c1"}}; },
     Sort::Ability, Order::Ascending, false, "c8 c1 c1' c7", 3},
    {"picked survive no event", [](auto& f) { f.FilterCardEventFlag = Flag::True; f.ExtraSelectUserCardIds = {{"c6"}}; },
     Sort::Attribute, Order::Ascending, false, "c6", 1},
};

class CardListTest : public CollectionTest, public ::testing::WithParamInterface<CardCase> {};

// Drives one row through the Sell list. FilterAndSortList is called by hand because SetUserCards
// builds the list before the row's setting is stored. The event has to be open before that call,
// since the event sort and the event filter depend on it.
TEST_P(CardListTest, FilterAndSort) {
    const auto& c = GetParam();
    if (c.eventOpen) OpenEvent();
    user().SetUserCards(FixtureCards());
    auto setting = std::make_shared<ClientUserCardListFilterSortSetting>();
    c.filter(setting->FilterSetting);
    setting->SortSetting.SortType = c.sort;
    setting->SortSetting.SortOrder = c.order;
    // Stores the pointer itself; the check on SortType further down relies on the list writing
    // into this same object.
    ASSERT_TRUE(coll().CardListFilterSortSettingList().SetFilterSortSetting(ClientUserCardListType::Sell, setting));
    auto& list = *coll().clientUserCardList();
    list.FilterAndSortList(ClientUserCardListType::Sell);
    const auto* shown = list.GetCardList(ClientUserCardListType::Sell);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Ids(shown->CardList()), c.expected);
    EXPECT_EQ(shown->UniqueCount(), c.unique);
    // With no open event the list falls back to Attribute and writes that into the setting, so the
    // stored choice changes and not just this one result. The direction is kept, which is why the
    // event closed row expects the same string as attribute desc.
    if (c.sort == Sort::Event && !c.eventOpen) {
        EXPECT_EQ(setting->SortSetting.SortType, Sort::Attribute);
    }
    // The other lists keep their own (default) settings.
    EXPECT_EQ(Ids(list.GetCardList(ClientUserCardListType::DeckForm)->CardList()), "c2 c1 c3 c4 c5 c6 c7 c8");
}

INSTANTIATE_TEST_SUITE_P(Cases, CardListTest, ::testing::ValuesIn(kCardCases), CaseName);

using CardViewTest = CollectionTest;

// Reads the views back through c4, whose 100 exp put it at level 2 (thresholds 0, 100, 300) and
// whose grade 3 takes in both bonus rows of group 1.
TEST_F(CardViewTest, ViewsCarryLevelsStatsBonusesAndAbilities) {
    user().SetUserCards(FixtureCards());
    const auto& list = *coll().clientUserCardList();
    EXPECT_EQ(list.HolderCardCount(), 8);
    auto c4 = list.GetCard("c4");
    ASSERT_TRUE(c4);
    EXPECT_EQ(c4->Level, 2u);
    EXPECT_EQ(c4->MaxLevel, 3u);
    EXPECT_FALSE(c4->IsMaxLevel());
    // The step from level 2 to level 3 is 300 - 100 = 200. With exactly 100 exp none of it is
    // earned yet, and level 3 is the top, so both remaining figures are 200 as well.
    EXPECT_EQ(c4->NextLevelExp, 200u);
    EXPECT_EQ(c4->NextLevelRemainingExp, 200u);
    EXPECT_EQ(c4->MaxLevelRemainingExp, 200u);
    // The arguments are c4's level 2 and card 101's rarity 5, personality 100 and base value.
    // Expecting the helper's own result checks that the view passes the right inputs, not the
    // growth formula itself.
    EXPECT_EQ(c4->Attack, UserCardUtil::CalculateAttack(2, 5, 100, 1000));
    EXPECT_EQ(c4->Hp, UserCardUtil::CalculateHp(2, 5, 100, 5000));
    // Grade 3, plus rate 5 from the grade 1 row and rate 10 from the grade 3 row. The same two
    // rows give one charm slot each, hence the 2 below.
    EXPECT_EQ(c4->Bonus, 3u + 5 + 10);
    EXPECT_EQ(c4->CharmSlotCount, 2u);
    EXPECT_EQ(c4->MaxCharmSlotCount, 2u);
    EXPECT_EQ(c4->MaxGrade, 3u);
    EXPECT_EQ(c4->SeriesName, "作品1");
    EXPECT_TRUE(c4->IsMine());
    ASSERT_EQ(c4->Abilities().size(), 2u);
    ASSERT_TRUE(c4->GetAbilityCategory(20));
    EXPECT_EQ(c4->GetAbilityFilterCategory(20)->Id, 200u);
    // Category 5 exists in the master but belongs to card 102's ability, so c4 answers null.
    EXPECT_EQ(c4->GetAbilityCategory(5), nullptr);

    // Starts with a stale entry to show that GetCards replaces the vector's contents instead of
    // appending. The result follows record order, c1 before c2, not the display order.
    std::vector<ClientUserCardPtr> same{nullptr};
    list.GetCards(101, same);
    EXPECT_EQ(Ids(same), "c1 c2 c3 c4");
    list.GetCards(999, same);
    EXPECT_TRUE(same.empty());
    EXPECT_EQ(list.GetCard("zz"), nullptr);
    EXPECT_EQ(list.GetAll().size(), 8u);

    // Another player's card.
    ClientUserCard theirs(MakeCard("x", 101, 0, 0, 0, false, "them"), &m(), user().MyId());
    EXPECT_FALSE(theirs.IsMine());
}

TEST_F(CardViewTest, BadMasterDataLogsAndStaysSafe) {
    // Capturing starts before SetUserCards so that errors logged while the list is built are
    // caught too.
    Engine::LogCapture logs;
    // Three kinds of bad data, one per card: master 106 has personality 0, master 107 has rarity 9
    // with no level rows, and 999 has no row at all. Each card still gets a view: p0 keeps its
    // base stats although 300 exp is level 3, and nolv stays at level 1 with nothing remaining.
    user().SetUserCards({MakeCard("p0", 106, 300, 0, 1), MakeCard("nolv", 107, 50, 0, 2), MakeCard("gone", 999, 0, 0, 3)});
    const auto& list = *coll().clientUserCardList();
    auto p0 = list.GetCard("p0");
    EXPECT_EQ(p0->BallTime, 300u);  // no growth instead of a division by zero
    EXPECT_EQ(p0->Hp, 5000u);
    auto nolv = list.GetCard("nolv");
    EXPECT_EQ(nolv->Level, 1u);
    EXPECT_EQ(nolv->NextLevelRemainingExp, 0u);
    auto gone = list.GetCard("gone");
    EXPECT_EQ(gone->Name, "");
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "personality 0"));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "no card level"));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "999 has no master row"));
    // A list type that names no list.
    EXPECT_EQ(list.GetCardList(static_cast<ClientUserCardListType>(42)), nullptr);
}

// Newness is judged by id against the previous list. The second SetUserCards changes c1's exp and
// adds c9: c9 is new because its id was not there before, while a changed record such as c1 is no
// acquisition. Charms follow the same rule with m7.
TEST_F(CardViewTest, RebuildsMarkNewCardsAndReplaceViews) {
    user().SetUserCards(FixtureCards());
    EXPECT_FALSE(user().IsNewAcquiredCard("c1"));  // the first build marks nothing
    auto before = coll().clientUserCardList()->GetCard("c1");

    auto cards = FixtureCards();
    cards[0].Exp = 0;
    cards.push_back(MakeCard("c9", 105, 0, 0, 10));
    user().SetUserCards(cards);  // what a card refetch calls
    EXPECT_TRUE(user().IsNewAcquiredCard("c9"));
    EXPECT_FALSE(user().IsNewAcquiredCard("c1"));
    EXPECT_EQ(before->Level, 3u);  // a view taken earlier keeps its values
    EXPECT_EQ(coll().clientUserCardList()->GetCard("c1")->Level, 1u);
    EXPECT_EQ(coll().clientUserCardList()->HolderCardCount(), 9);

    user().SetUserCharms(FixtureCharms());
    auto charms = FixtureCharms();
    charms.push_back(MakeCharm("m7", 203, 0, 8));
    user().SetUserCharms(charms);
    EXPECT_TRUE(user().IsNewAcquiredCharm("m7"));
    EXPECT_FALSE(user().IsNewAcquiredCharm("m1"));
}

// A rebuild keeps the view of each card whose record, deck mark and master rows are as they
// were, and makes new ones for the rest; its lists are those of a list built afresh.
TEST_F(CardViewTest, RebuildsKeepTheViewsOfUnchangedCards) {
    user().SetUserCards(FixtureCards());
    auto listsOf = [](const ClientUserCardList& list) {
        std::vector<std::string> out;
        for (int32_t t = 0; t < static_cast<int32_t>(ClientUserCardListType::Count); ++t) {
            const auto* shown = list.GetCardList(static_cast<ClientUserCardListType>(t));
            out.push_back(shown ? Ids(shown->CardList()) : "none");
        }
        return out;
    };
    // Every list sorts by level, the sort the changes below move.
    for (int32_t t = 0; t < static_cast<int32_t>(ClientUserCardListType::Count); ++t) {
        // This returns the stored setting object, so the writes below change it in place; the
        // SetUserCards that follows rebuilds the lists under the level sort.
        auto setting = coll().CardListFilterSortSettingList().GetFilterSortSetting(static_cast<ClientUserCardListType>(t));
        setting->SortSetting.SortType = Sort::Level;
        setting->SortSetting.SortOrder = Order::Descending;
    }
    user().SetUserCards(FixtureCards());
    auto view = [&](const char* id) { return coll().clientUserCardList()->GetCard(id); };
    const auto c1 = view("c1"), c2 = view("c2"), c3 = view("c3"), c5 = view("c5");

    auto cards = FixtureCards();
    // Positions follow FixtureCards: index 0 is c1, 2 is c3 and 5 is c6. The records of c2, c4,
    // c5, c7 and c8 stay as they were.
    cards[0].Exp = 0;             // c1 back to level 1
    cards[2].IsProtected = false;  // c3 unlocked
    cards.erase(cards.begin() + 5);  // c6 gone
    cards.push_back(MakeCard("c9", 105, 300, 1, 10));
    // The order is recorded before the rebuild; sorting the earlier list again afterwards has to
    // give the same strings.
    const auto earlier = coll().clientUserCardList();
    const auto earlierLists = listsOf(*earlier);
    user().SetUserCards(cards);
    // The earlier list handed its sort index on: a list a screen still holds sorts as before.
    for (int32_t t = 0; t < static_cast<int32_t>(ClientUserCardListType::Count); ++t) {
        earlier->FilterAndSortList(static_cast<ClientUserCardListType>(t));
    }
    EXPECT_EQ(listsOf(*earlier), earlierLists);
    // These compare pointers: the same object has to be handed on, not an equal copy.
    EXPECT_EQ(view("c2"), c2);
    EXPECT_EQ(view("c5"), c5);
    EXPECT_NE(view("c1"), c1);
    EXPECT_EQ(view("c1")->Level, 1u);
    EXPECT_NE(view("c3"), c3);
    EXPECT_FALSE(view("c3")->IsProtected);
    EXPECT_EQ(view("c6"), nullptr);
    EXPECT_TRUE(user().IsNewAcquiredCard("c9"));
    const std::unordered_set<std::string> noDeck;
    // The collections own this settings object, so the shared_ptr gets a deleter that does
    // nothing; the default one would delete an object it does not own.
    auto settings = std::shared_ptr<ClientUserCardListFilterSortSettingList>(&coll().CardListFilterSortSettingList(),
                                                                            [](auto*) {});
    // Built from scratch with the same records and settings, this list is the reference: an entry
    // that reuse left in the wrong place would make the strings differ.
    const ClientUserCardList fresh(cards, &m(), user().MyId(), noDeck, settings, nullptr);
    EXPECT_EQ(listsOf(*coll().clientUserCardList()), listsOf(fresh));
    // Level 3 comes first: c2, c3, c5, c8, c9, where c8 and c9 share master 105 and grade 2 beats
    // grade 1. Then c4 and c7 at level 2, and c1 last with its exp at 0.
    EXPECT_EQ(Ids(coll().clientUserCardList()->GetCardList(ClientUserCardListType::DeckForm)->CardList()),
              "c2 c3 c5 c8 c9 c4 c7 c1");

    // A deck mark is part of the view: that card alone gets a new one.
    UserDeckInfo deck;
    deck.DeckIndex = 1;
    UserDeckCardSlot slot;
    slot.UserCardId = "c5";
    deck.CardSlots = {slot};
    const auto c2Now = view("c2");
    ASSERT_TRUE(user().SetUserDeck(deck));
    EXPECT_NE(view("c5"), c5);
    EXPECT_TRUE(view("c5")->IsDeckSet());
    EXPECT_EQ(view("c2"), c2Now);

    // Master rows loaded again: every view is built again from them.
    Load("series", Array(Make<Series>([](Series& s) { s.Id = 1; s.Name = "作品一"; })));
    m().CreateInnterMaster();
    // The records equal those of the previous call, so the reloaded master rows are the one reason
    // left to replace c2's view.
    user().SetUserCards(cards);
    EXPECT_NE(view("c2"), c2Now);
    EXPECT_EQ(view("c2")->SeriesName, "作品一");
}

// One deck update reaches both lists: its slot marks c5 as in a deck and m2 as set on a card.
// Index 8 is accepted and 9 refused. Marks appear on newly fetched views, while the view taken
// earlier keeps its old state.
TEST_F(CardViewTest, DeckUpdatesMarkCardsAndCharmsAndRefuseBadIndices) {
    user().SetUserCards(FixtureCards());
    user().SetUserCharms(FixtureCharms());
    auto old = coll().clientUserCardList()->GetCard("c5");
    EXPECT_FALSE(old->IsDeckSet());

    UserDeckInfo deck;
    deck.DeckIndex = 8;
    UserDeckCardSlot slot;
    slot.UserCardId = "c5";
    slot.CharmSlots = {"", "m2", ""};
    deck.CardSlots = {slot, UserDeckCardSlot{}};
    ASSERT_TRUE(user().SetUserDeck(deck));
    EXPECT_TRUE(coll().clientUserCardList()->GetCard("c5")->IsDeckSet());
    EXPECT_FALSE(old->IsDeckSet());
    EXPECT_TRUE(coll().clientUserCharmList()->GetCharm("m2")->IsCardSet);
    EXPECT_FALSE(coll().clientUserCharmList()->GetCharm("m1")->IsCardSet);
    EXPECT_EQ(coll().DeckUserCharmIds().count(""), 0u);
    EXPECT_FALSE(user().IsNewAcquiredCard("c5"));  // deck changes acquire nothing

    Engine::LogCapture logs;
    deck.DeckIndex = 9;
    EXPECT_FALSE(user().SetUserDeck(deck));
    // 4000000000 does not fit a signed 32-bit integer: converted, it would be -294967296 and pass
    // a check of the upper bound alone.
    EXPECT_FALSE(user().DeleteUserDeck(4000000000u));
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 2u);
    // A refused update leaves the deck stored at index 8 as it was. Deleting that deck then clears
    // both marks.
    EXPECT_TRUE(coll().clientUserCardList()->GetCard("c5")->IsDeckSet());

    ASSERT_TRUE(user().DeleteUserDeck(8));
    EXPECT_FALSE(coll().clientUserCardList()->GetCard("c5")->IsDeckSet());
    EXPECT_FALSE(coll().clientUserCharmList()->GetCharm("m2")->IsCardSet);
}

struct CharmCase {
    const char* name;
    std::function<void(ClientUserCharmListFilterSetting&)> filter;
    ClientUserCharmListSortType sort;
    Order order;
    const char* expected;
    int unique;
};

// Under rarity asc the two rarity 2 charms move to the front while each rarity keeps its inner
// order, m2 (sequence 4) still ahead of m1 (sequence 1). Ability asc puts m5, which has no
// ability, first, then category 10 (m2, m1, m3), then category 20 (m2', m1', m4, m6): 8 entries, 6
// charms. Grade at max depends on rarity: grade 1 is enough for m4, while m5 needs 2.
const CharmCase kCharmCases[] = {
    {"default", [](auto&) {}, ClientUserCharmListSortType::Rarity, Order::Descending, "m5 m2 m1 m3 m4 m6", 6},
    {"rarity asc", [](auto&) {}, ClientUserCharmListSortType::Rarity, Order::Ascending, "m4 m6 m5 m2 m1 m3", 6},
    {"grade asc", [](auto&) {}, ClientUserCharmListSortType::Grade, Order::Ascending, "m3 m6 m2 m1 m4 m5", 6},
    {"get desc", [](auto&) {}, ClientUserCharmListSortType::Get, Order::Descending, "m3 m6 m2 m5 m4 m1", 6},
    {"ability asc", [](auto&) {}, ClientUserCharmListSortType::Ability, Order::Ascending, "m5 m2 m1 m3 m2' m1' m4 m6", 6},
    {"ability filter", [](auto& f) { f.FilterCharmAbilityIds = {200}; }, ClientUserCharmListSortType::Rarity, Order::Descending,
     "m2 m1 m4 m6", 4},
    {"rarity filter", [](auto& f) { f.FilterCharmRarities = {2}; }, ClientUserCharmListSortType::Rarity, Order::Descending,
     "m4 m6", 2},
    {"grade at max", [](auto& f) { f.FilterCharmGradeFlag = Flag::True; }, ClientUserCharmListSortType::Rarity, Order::Descending,
     "m5 m4", 2},
    {"locked, one picked", [](auto& f) { f.FilterCharmLockFlag = Flag::True; f.ExtraSelectUserCharmIds = {{"m3"}}; },
     ClientUserCharmListSortType::Rarity, Order::Descending, "m3 m4", 2},
};

class CharmListTest : public CollectionTest, public ::testing::WithParamInterface<CharmCase> {};

TEST_P(CharmListTest, FilterAndSort) {
    const auto& c = GetParam();
    user().SetUserCharms(FixtureCharms());
    // Edits the stored setting in place, where the card test stores a new one. The list already
    // exists by now, so it has to be filtered and sorted by hand.
    auto setting = coll().CharmListFilterSortSettingList().GetFilterSortSetting(ClientUserCharmListType::GradeUp);
    c.filter(setting->FilterSetting);
    setting->SortSetting.SortType = c.sort;
    setting->SortSetting.SortOrder = c.order;
    auto& list = *coll().clientUserCharmList();
    list.FilterAndSortList(ClientUserCharmListType::GradeUp);
    // Ids does not fit here: it reads UserCardId and sortDataIndex, while charm entries offer
    // UserCharmId and SortDataIndex().
    std::string ids;
    for (const auto& e : list.GetCharmList(ClientUserCharmListType::GradeUp)->CharmList()) {
        ids += (ids.empty() ? "" : " ") + e->UserCharmId + (e->SortDataIndex() ? "'" : "");
    }
    EXPECT_EQ(ids, c.expected);
    EXPECT_EQ(list.GetCharmList(ClientUserCharmListType::GradeUp)->UniqueCount(), c.unique);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharmListTest, ::testing::ValuesIn(kCharmCases), CaseName);

// Charm abilities depend on the grade: m1 at grade 1 takes sets 2 and 3 of charm 201, m3 at grade
// 0 takes set 1 alone, and m5's charm 203 has no sets.
TEST_F(CardViewTest, CharmViewsTakeTheCurrentAbilitySet) {
    user().SetUserCharms(FixtureCharms());
    const auto& list = *coll().clientUserCharmList();
    EXPECT_EQ(list.HolderCharmCount(), 6);
    auto m1 = list.GetCharm("m1");
    ASSERT_EQ(m1->Abilities().size(), 2u);  // grade 1: the grade-1 group, not the grade-0 one
    EXPECT_EQ(m1->Abilities()[1]->Id, 2u);
    EXPECT_EQ(m1->GetCharmAbilitySetList().size(), 2u);
    EXPECT_EQ(m1->MaxGrade, 2u);
    EXPECT_EQ(list.GetCharm("m3")->Abilities().size(), 1u);
    EXPECT_TRUE(list.GetCharm("m5")->Abilities().empty());
    std::vector<ClientUserCharmPtr> same;
    list.GetCharms(202, same);
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0]->UserCharmId, "m4");
}

}  // namespace

namespace {

using namespace coll_test;
using namespace Ovani::Utility;

// Sends cards, charms, a deck and an item in one reply and expects lists and marks to be ready
// straight after ApplySignIn. Deck marks need both the cards and the decks, so views built without
// the decks would fail here. As this is the first load, nothing counts as newly acquired.
TEST_F(CollectionTest, SignInLeavesEveryCollectionCurrent) {
    UserSignInResponse reply;
    reply.Account = std::make_shared<UserAccount>();
    reply.Account->Id = "me";
    reply.UserCards = FixtureCards();
    reply.UserCharms = FixtureCharms();
    UserDeckInfo deck;
    deck.DeckIndex = 0;
    UserDeckCardSlot slot;
    slot.UserCardId = "c7";
    slot.CharmSlots = {"m6"};
    deck.CardSlots = {slot};
    reply.UserDecks = {deck};
    UserItem coin;
    coin.ItemCategory = 4;
    coin.Count = 12;
    reply.UserItems = {coin};
    user().ApplySignIn(reply);

    ASSERT_TRUE(coll().clientUserCardList());
    EXPECT_EQ(coll().clientUserCardList()->HolderCardCount(), 8);
    EXPECT_TRUE(coll().clientUserCardList()->GetCard("c7")->IsDeckSet());
    EXPECT_TRUE(coll().clientUserCharmList()->GetCharm("m6")->IsCardSet);
    EXPECT_EQ(coll().clientUserItemList().GetItem(ItemCategory::Coin, 0)->Count, 12u);
    EXPECT_FALSE(user().IsNewAcquiredCard("c1"));
    EXPECT_FALSE(user().IsNewAcquiredCharm("m1"));
    EXPECT_EQ(Ids(coll().clientUserCardList()->GetCardList(ClientUserCardListType::MyCardForm)->CardList()),
              "c2 c1 c3 c4 c5 c6 c7 c8");
}

}  // namespace

namespace {

using coll_test::CollectionTest;

// The bonus sums the rows up to the given grade and adds the grade itself: 3 + 5 + 10 = 18 at
// grade 3. At grade 0 no row applies, yet the maximum stays 18 because it is worked out at the
// rarity's top grade. Reusing one object shows that Initialize replaces the earlier figures rather
// than adding to them.
TEST_F(CollectionTest, GradeBonusFromTheMaster) {
    Ovani::Utility::ClientUserCardGradeBonus bonus;
    bonus.Initialize(m(), 101, 3);
    EXPECT_EQ(bonus.Bonus, 18u);
    EXPECT_EQ(bonus.CharmSlotCount, 2u);
    EXPECT_EQ(bonus.MaxBonus, 18u);  // rarity 5's maximum grade 3 + 5 + 10
    EXPECT_EQ(bonus.MaxCharmSlotCount, 2u);
    bonus.Initialize(m(), 101, 0);
    EXPECT_EQ(bonus.Bonus, 0u);
    EXPECT_EQ(bonus.MaxBonus, 18u);
    bonus.Initialize(m(), 999, 2);  // no card row: the grade alone
    EXPECT_EQ(bonus.Bonus, 2u);
    EXPECT_EQ(bonus.MaxCharmSlotCount, 0u);
}

}  // namespace
