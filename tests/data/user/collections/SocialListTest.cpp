// Friend and rental orderings (descending reverses the whole Ability result), items, titles and
// the setting families.
#include <gtest/gtest.h>

#include "CollectionFixture.h"
#include "data/master/HomeRecords.h"
#include "data/master/ShopRecords.h"

namespace {

using namespace coll_test;
using namespace Ovani::Utility;
using Order = ListSortOrder;

// The id is moved into UserId first, so the later lines read f.UserId; the parameter must not be
// used after the move. With 300 exp the cards of rarity 3 to 5 all stand at level 3.
UserFriendInfo Friend(std::string id, uint32_t signedInAt, uint32_t cardId, uint32_t exp = 0) {
    UserFriendInfo f;
    f.UserId = std::move(id);
    f.SignedInAt = signedInAt;
    f.Exp = exp;
    f.MyCard.Card = MakeCard("card-" + f.UserId, cardId, 300, 0, 0, false, f.UserId);
    return f;
}

std::string FriendIds(const ClientUserFriendList& list) {
    std::string out;
    for (const auto& e : list.SortedFriendList()) {
        out += (out.empty() ? "" : " ") + e.Info->UserId + (e.Card->sortDataIndex ? "'" : "");
    }
    return out;
}

struct FriendCase {
    const char* name;
    UserFriendListSortType sort;
    Order order;
    std::vector<uint32_t> abilityFilter;
    const char* expected;
    // Friends, not entries: f1 and f4 appear twice under the Ability sort and still count once.
    int count;
};

class FriendListTest : public CollectionTest, public ::testing::WithParamInterface<FriendCase> {};

TEST_P(FriendListTest, Orders) {
    const auto& c = GetParam();
    // f3 and f4 signed in at the same time: the card id decides, larger first in either order.
    user().SetFriendData({Friend("f1", 100, 101, 50), Friend("f2", 300, 104, 2000), Friend("f3", 200, 102, 150),
                          Friend("f4", 200, 101, 0)});
    // The setting is changed before GetFriendList, which filters and sorts by the settings in
    // force when it is called.
    auto setting = coll().FriendListFilterSortSettingList().GetFilterSortSetting(UserFriendListType::FriendList);
    setting->SortSetting.SortType = c.sort;
    setting->SortSetting.SortOrder = c.order;
    setting->FilterSetting.FilterCardAbilityIds = c.abilityFilter;
    auto list = coll().GetFriendList(UserFriendListType::FriendList);
    EXPECT_EQ(FriendIds(list), c.expected);
    EXPECT_EQ(list.SortedFriendCount(), c.count);
}

// PlayerRank compares ranks, not exp: 50 and 0 are both rank 1, and f4 comes ahead of f1 although
// f1 has more exp. Ability ascending is f3 (category 5), f1 and f4 (10), then f1', f4' and f2
// (20). With filter 200 the category 20 entries move to the front, while f1 and f4 keep their
// category 10 entries: the filter drops friends, not single entries. Each descending Ability row
// is the exact reverse, ties included.
const FriendCase kFriendCases[] = {
    {"last login desc", UserFriendListSortType::LastLogin, Order::Descending, {}, "f2 f3 f4 f1", 4},
    {"last login asc", UserFriendListSortType::LastLogin, Order::Ascending, {}, "f1 f3 f4 f2", 4},
    {"rank desc", UserFriendListSortType::PlayerRank, Order::Descending, {}, "f2 f3 f4 f1", 4},
    {"ability asc", UserFriendListSortType::Ability, Order::Ascending, {}, "f3 f1 f4 f1' f4' f2", 4},
    {"ability desc reverses all", UserFriendListSortType::Ability, Order::Descending, {}, "f2 f4' f1' f4 f1 f3", 4},
    // Chosen categories first; f3's card has no ability of category 200 and is filtered out.
    {"ability chosen first", UserFriendListSortType::Ability, Order::Ascending, {200}, "f1' f4' f2 f1 f4", 3},
    {"ability chosen last desc", UserFriendListSortType::Ability, Order::Descending, {200}, "f4 f1 f2 f4' f1'", 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, FriendListTest, ::testing::ValuesIn(kFriendCases), CaseName);

// Each list type reads its own source: FormRentalList the friends, ApplyingList the sent requests,
// ApprovalList the received ones. The Green filter is set for ApprovalList alone and keeps r2,
// whose card 105 is green, but not r1 with the blue 104. An unknown type gives a list with no
// friends.
TEST_F(CollectionTest, FriendListsReadTheirSourceAndFilter) {
    user().SetFriendData({Friend("f1", 1, 101)});
    user().SetReceivedRequestFriend({Friend("r1", 1, 104), Friend("r2", 2, 105)});
    user().SetSendRequestFriendData({Friend("s1", 1, 102)});
    EXPECT_EQ(FriendIds(coll().GetFriendList(UserFriendListType::FormRentalList)), "f1");
    EXPECT_EQ(FriendIds(coll().GetFriendList(UserFriendListType::ApplyingList)), "s1");
    auto approval = coll().FriendListFilterSortSettingList().GetFilterSortSetting(UserFriendListType::ApprovalList);
    approval->FilterSetting.FilterCardAttributes = {CardAttribute::Green};
    EXPECT_EQ(FriendIds(coll().GetFriendList(UserFriendListType::ApprovalList)), "r2");
    EXPECT_EQ(coll().GetFriendList(static_cast<UserFriendListType>(7)).SortedFriendCount(), 0);
}

UserRentalCard Rental(std::string owner, uint32_t cardId, uint64_t exp) {
    UserRentalCard r;
    r.PlayerName = owner;
    r.Card.Card = MakeCard("rc-" + owner, cardId, exp, 0, 0, false, owner);
    return r;
}

// Level separates r3 (exp 0, level 1) from r1 and r2 (exp 300, level 3), and the tie goes to card
// 104 over 101 in both directions. The Ability sort instead turns as a whole: keys 0, 10, 20, 20
// for r3, r1, r1', r2, then exactly backwards.
TEST_F(CollectionTest, RentalOrders) {
    user().SetUserRentalCardList({Rental("r1", 101, 300), Rental("r2", 104, 300), Rental("r3", 103, 0)});
    auto setting = coll().RentalCardFilterSortSettingList().GetFilterSortSetting(UserRentalCardListType::FormRentalList);
    // Asks for the list again on each call, so a setting changed between two checks takes effect.
    auto ids = [&] {
        std::string out;
        const auto list = coll().GetRentalCardList();
        for (const auto& e : list.sortedRentalCardList()) {
            out += (out.empty() ? "" : " ") + e.Record->PlayerName + (e.Card->sortDataIndex ? "'" : "");
        }
        return out;
    };
    EXPECT_EQ(ids(), "r2 r1 r3");  // level descending, equal levels by card id descending
    setting->SortSetting.SortOrder = Order::Ascending;
    EXPECT_EQ(ids(), "r3 r2 r1");  // the fall-backs keep their direction
    setting->SortSetting.SortType = UserRentalCardListSortType::Ability;
    EXPECT_EQ(ids(), "r3 r1 r1' r2");  // a card without abilities stays, keyed 0
    setting->SortSetting.SortOrder = Order::Descending;
    EXPECT_EQ(ids(), "r2 r1' r1 r3");
    // Filter 100 keeps r1 as a card, so its category 20 entry stays too. r2 has category 20 alone
    // and r3 has no ability, so both go.
    setting->FilterSetting.FilterCardAbilityIds = {100};
    setting->SortSetting.SortOrder = Order::Ascending;
    EXPECT_EQ(ids(), "r1 r1'");

    // Every entry carries a copy of its record of its own.
    auto list = coll().GetRentalCardList();
    ASSERT_EQ(list.sortedRentalCardList().size(), 2u);
    EXPECT_NE(list.sortedRentalCardList()[0].Record, list.sortedRentalCardList()[1].Record);
}

TEST_F(CollectionTest, ItemsSkipZeroCountsAndSortByIdValue) {
    auto item = [](uint32_t category, uint32_t id, uint64_t count) {
        UserItem i;
        i.ItemCategory = category;
        i.ItemId = id;
        i.Count = count;
        return i;
    };
    Load("items", Array(Make<Item>([](Item& i) { i.Id = 1; i.ItemCategory = ItemCategory::CardExpUp; i.ItemId = 1; i.Name = "書"; i.Rarity = 2; })));
    m().CreateInnterMaster();
    // Categories 6 and 4 are read back as CardExpUp and Coin. Id 7 has count 0 and is left out,
    // while id 3000000000 has no master row and is still listed.
    user().SetUserItems({item(6, 3000000000u, 1), item(6, 1, 5), item(6, 7, 0), item(4, 0, 100)});  // what an item refetch calls
    const auto& items = coll().clientUserItemList();
    EXPECT_EQ(items.GetItem(ItemCategory::CardExpUp, 7), nullptr);
    ASSERT_TRUE(items.GetItem(ItemCategory::Coin, 0));
    EXPECT_EQ(items.GetItem(ItemCategory::Coin, 0)->Count, 100u);
    // Starts with a stale entry: GetItems replaces the contents, and a category without items
    // leaves the vector empty.
    std::vector<ClientUserItemPtr> list{nullptr};
    items.GetItems(ItemCategory::CardExpUp, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->ItemId, 1u);  // a difference in 32 bits would put 3000000000 first
    EXPECT_EQ(list[0]->Name, "書");
    EXPECT_EQ(list[0]->Rarity, 2u);
    EXPECT_EQ(list[1]->ItemId, 3000000000u);
    items.GetItems(ItemCategory::Charm, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(CollectionTest, TitlesSortSetAndChange) {
    // The rows are typed Special so that the Normal seen on the title without a row cannot have
    // come from one of them.
    auto title = [](uint32_t id) { return Make<ProfileTitle>([&](ProfileTitle& t) { t.Id = id; t.Name = "t" + std::to_string(id); t.Type = ProfileTitleType::Special; }); };
    Load("profile_titles", Array(title(5), title(3)));
    m().CreateInnterMaster();
    auto item = [](uint32_t id) {
        UserItem i;
        i.ItemCategory = 21;
        i.ItemId = id;
        i.Count = 1;
        return i;
    };
    user().SetUserItems({item(5), item(9), item(3)});
    UserProfile profile;
    profile.ProfileTitleId = 5;
    user().SetUserProfile(profile);
    user().SavedData().NewAcquiredProfileTitleIds = {3};
    // Fetched once its sources are in place: the items give the owned titles, the profile says
    // which one is set, and the saved ids mark the new ones. Title 9 has no row, becomes id 0 and
    // so sorts ahead of 3 and 5.
    auto titles = coll().GetTitleList();
    const auto& sorted = titles.SortedClientTitle();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->Id, 0u);  // no master row: id 0, normal, empty
    EXPECT_EQ(sorted[0]->Type, ProfileTitleType::Normal);
    EXPECT_EQ(sorted[1]->Id, 3u);
    EXPECT_TRUE(sorted[1]->IsNew);
    EXPECT_EQ(sorted[2]->Name, "t5");
    ASSERT_TRUE(titles.SetClientTitle());
    EXPECT_EQ(titles.SetClientTitle()->Id, 5u);
    // Changes the views in place: sorted still refers to the same entries, where title 5 loses its
    // mark as title 3 gains it.
    titles.ChangeSetTitle(*sorted[1]);
    EXPECT_EQ(titles.SetClientTitle()->Id, 3u);
    EXPECT_FALSE(sorted[2]->IsSet);
}

// Picked ids sit inside the filter setting but follow rules of their own: IsDefault ignores them,
// Copy drops them and Reset leaves them in place. A caller that copies a setting and needs the
// picks has to carry them over itself.
TEST(FilterSortSettingTest, CopyResetDefaultAndCaptions) {
    ClientUserCardListFilterSortSetting card;
    EXPECT_TRUE(card.IsDefault());
    card.FilterSetting.ExtraSelectUserCardIds = {{"c1"}};
    EXPECT_TRUE(card.IsDefault());  // picked cards are not a filter
    card.FilterSetting.FilterCardRarities = {5};
    card.FilterSetting.FilterCardName = "x";
    card.SortSetting.SortType = ClientUserCardListSortType::Get;
    auto copy = card.Copy();
    EXPECT_FALSE(copy->FilterSetting.ExtraSelectUserCardIds.has_value());
    EXPECT_EQ(copy->FilterSetting.FilterCardRarities, std::vector<uint32_t>{5});
    copy->FilterSetting.FilterCardRarities.push_back(4);
    EXPECT_EQ(card.FilterSetting.FilterCardRarities.size(), 1u);  // deep
    EXPECT_EQ(copy->SortSetting.SortTypeString(), "入手順");
    card.Reset();
    EXPECT_TRUE(card.IsDefault());
    EXPECT_TRUE(card.FilterSetting.ExtraSelectUserCardIds.has_value());

    ClientUserCharmListFilterSortSetting charm;
    EXPECT_EQ(charm.SortSetting.SortOrder, Order::Descending);
    EXPECT_EQ(charm.SortSetting.SortTypeString(), "レアリティ");
    // Charms default to descending, so choosing ascending is enough to make the setting differ
    // from its default.
    charm.SortSetting.SortOrder = Order::Ascending;
    EXPECT_FALSE(charm.IsDefault());
    charm.Reset();
    EXPECT_TRUE(charm.IsDefault());

    UserRentalCardListFilterSortSetting rental;
    EXPECT_EQ(rental.SortSetting.SortType, UserRentalCardListSortType::Level);
    rental.FilterSetting.FilterCardSeriesId = 3;
    EXPECT_FALSE(rental.IsDefault());
    EXPECT_EQ(rental.Copy()->FilterSetting.FilterCardSeriesId, 3u);

    struct Caption {
        std::string_view (*fn)(int32_t);
        int32_t type;
        std::string_view text;
    };
    // The functions take a raw number, so the rows test the bounds as well: for cards 12 is the
    // last with a caption and 13 is past the end, for rentals 10 and 11 are. The value -1 tests
    // the lower bound.
    const Caption captions[] = {
        {CardSortCaption, 0, "アビリティ"}, {CardSortCaption, 12, "スキルLv"}, {CardSortCaption, 13, ""}, {CardSortCaption, -1, ""},
        {CharmSortCaption, 2, "効果"},      {CharmSortCaption, 4, ""},        {RentalSortCaption, 10, "スキルLv"},
        {RentalSortCaption, 11, ""},        {FriendSortCaption, 10, "ログイン"}, {FriendSortCaption, 11, "ランク"},
        {FriendSortCaption, 13, ""},
    };
    for (const auto& c : captions) EXPECT_EQ(c.fn(c.type), c.text) << c.type;

    UserFriendListFilterSortSettingList friends;
    EXPECT_TRUE(friends.GetFilterSortSetting(UserFriendListType::ApprovalList)->IsDefault());
    // The list holds this same object, so later edits through mine also change the stored setting.
    auto mine = std::make_shared<UserFriendListFilterSortSetting>();
    EXPECT_TRUE(friends.SetFilterSortSetting(UserFriendListType::ApprovalList, mine));
    EXPECT_EQ(friends.GetFilterSortSetting(UserFriendListType::ApprovalList), mine);  // kept, not copied
    // Count and negative values lie outside the list; Set reports this with false and Get with
    // null.
    EXPECT_FALSE(friends.SetFilterSortSetting(UserFriendListType::Count, mine));
    EXPECT_EQ(friends.GetFilterSortSetting(static_cast<UserFriendListType>(-3)), nullptr);
}

}  // namespace
