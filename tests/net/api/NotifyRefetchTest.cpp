// A reply's notifies refetch, one at a time and in order, what they name, into the user data;
// the request itself completes after the last one.
#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "net/api/notify/NotifyRefetcher.h"
#include "net/api/user/UserDataRequests.h"

namespace api_test {
namespace {

using namespace Ovani::Api;

// Sells one card, with a reply that carries a list of notify numbers, and checks both the requests
// that follow and the user data they fill. The refetcher is provided to the client's world before
// the request runs, and the completed request is the signal that the captured paths and the user
// data can be read.
TEST_F(ApiTest, EveryNotifyRefetchesItsListIntoTheUserData) {
    client_.world().Provide<Ovani::Network::INotifyRefetcher>(std::make_shared<Notify::CatalogueNotifyRefetcher>());
    OvaniTest::GameApiServer::Script script;
    // The first 17 numbers each lead to one request below, so 1 gives /user/get and 21 gives
    // /user_mission/list. The last, 99, adds no request and does not fail the sale.
    script.notifies = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 20, 21, 99};
    server_.Push("/user_card/sell", script);

    auto r = Run<User::UserCardSellRequest>([](auto& q) { q.body.UserCardIds = {"C-9"}; });
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->IsSucceeded());

    std::vector<std::string> paths;
    for (const auto& c : server_.captured()) paths.push_back(c.path);
    // Comparing the whole list catches a missing, doubled or reordered refetch: the sale itself
    // and then 17 paths, 18 in all.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "/user_card/sell", "/user/get", "/user_item/list", "/user_card/list", "/user_stamina/get",
                         "/user_quest/list", "/user_present_box/list", "/user_special_box/get", "/user_scenario/list",
                         "/user_charm/list", "/user_box_gacha/list", "/user_friend/list",
                         "/user_my_card/get", "/user_kizuna_reward/get_info", "/user_charm/max_graded",
                         "/user_rental_reward/list", "/user_shop_trade_history/list", "/user_mission/list"}));

    // ASSERT rather than EXPECT, because the next line dereferences the pointer and a null would
    // crash the run.
    ASSERT_NE(user().PlayerUserProfile(), nullptr);
    EXPECT_EQ(user().PlayerUserProfile()->ProfileTitleId, 6u);
    EXPECT_EQ(user().UserItems().size(), 2u);
    EXPECT_EQ(user().MaxGradeCardIds(), (std::vector<uint32_t>{1003}));
    ASSERT_NE(user().userStamina(), nullptr);
    EXPECT_EQ(user().userStamina()->RecoverStartAt, 940u);
    EXPECT_EQ(user().GetALLPresentBoxList().size(), 3u);
    EXPECT_NE(user().userSpecialBox(), nullptr);
    EXPECT_EQ(user().FriendInfoList().size(), 1u);
    EXPECT_NE(user().userMyCard(), nullptr);
    EXPECT_EQ(user().KizunaSeasonId(), 5u);
    EXPECT_EQ(user().MaxGradeCharmIds(), (std::vector<uint32_t>{501}));
    EXPECT_EQ(user().RewardReceivableFriendIds().size(), 2u);
    EXPECT_EQ(user().GetShopTradeCount(31, 3), 2u);
    EXPECT_EQ(user().GetUserMissionList().size(), 2u);
    ASSERT_NE(user().GetUserQuest(102), nullptr);
    ASSERT_NE(user().GetUserScenario(7), nullptr);
    EXPECT_NE(user().GetUserBoxGacha(7), nullptr);
    EXPECT_EQ(user().GetUserBoxGachaDrawHistoryList(2).size(), 1u);
}

}  // namespace
}  // namespace api_test
