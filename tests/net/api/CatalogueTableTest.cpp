// Each request of the catalogue sent once against its fixture answer: the body the server saw,
// decoded by python3-msgpack, and the request's effect on the user data (or none, for those
// whose effect comes back through notifies).
#include <gtest/gtest.h>

#include <functional>

#include "ApiFixture.h"
#include "net/api/card/CardRequests.h"
#include "net/api/deck/DeckRequests.h"
#include "net/api/gacha/GachaRequests.h"
#include "net/api/game/GameRequests.h"
#include "net/api/friend/FriendRequests.h"
#include "net/api/system/ServerAddresses.h"
#include "net/api/system/SystemRequests.h"
#include "net/api/user/UserDataRequests.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/PythonMsgpack.h"

namespace api_test {
namespace {

using namespace Ovani::Api;
using Ovani::Network::GameRequestCore;
using Ovani::Utility::UserDataManager;

// One request of a table. The path is compared with the request's ApiName and labels failures;
// check runs right after the reply has been applied, before the next row is sent, and gets the
// user data and the finished request.
struct Row {
    const char* path;
    // Takes the fixture as ApiTest, since the row type is declared before CatalogueTest.
    std::function<std::shared_ptr<GameRequestCore>(ApiTest&)> send;
    // Typed text: {str:1:int:8} is a map whose key is the string 1 and whose value is the integer
    // 8, so a body with an integer key would fail. An empty string means no bytes at all, which
    // differs from {}, an empty map that was sent, as in the two friend list rows.
    std::string body;  // python's reading of the body; "" for none
    std::function<void(const UserDataManager&, const GameRequestCore&)> check;
};

// The cast to a reference throws std::bad_cast when a check names another request type than its
// row sends, so a mismatch shows as a failure instead of a misread reply.
template <class R>
const R& As(const GameRequestCore& r) {
    return dynamic_cast<const R&>(r);
}

class CatalogueTest : public ApiTest {
public:
    // Packs a request type and its fill function into one sender, so that rows of different
    // requests fit one table. Nothing is sent until RunRows calls it.
    template <class R, class Fill>
    static std::function<std::shared_ptr<GameRequestCore>(ApiTest&)> Send(Fill fill) {
        // fill is captured by value because the sender outlives this call. The cast is needed
        // because Run is protected in ApiTest and can be reached here only through CatalogueTest;
        // it holds because RunRows passes *this.
        return [fill](ApiTest& t) -> std::shared_ptr<GameRequestCore> { return static_cast<CatalogueTest&>(t).Run<R>(fill); };
    }
    template <class R>
    static std::function<std::shared_ptr<GameRequestCore>(ApiTest&)> Send() {
        return Send<R>([](R&) {});
    }

    // Sends each row once, checks its effect, then decodes every body in one python run.
    void RunRows(const std::vector<Row>& rows) {
        // These two grow together, and only for rows with a body, so entry n of one belongs to
        // entry n of the other. Rows without a body are checked on the spot.
        std::vector<OvaniTest::Bytes> bodies;
        std::vector<std::string> expected;
        // Rows run from top to bottom on the same user data, so a check may rest on what earlier
        // rows left. A failed ASSERT here ends RunRows: later rows are not sent and no body is
        // decoded.
        for (const auto& row : rows) {
            SCOPED_TRACE(row.path);
            const size_t before = server_.captured().size();
            auto r = row.send(*this);
            // Run gives null when the request never completed, so this comes before the first use
            // of r.
            ASSERT_NE(r, nullptr);
            ASSERT_TRUE(r->IsSucceeded());
            EXPECT_EQ(r->ApiName(), row.path);
            // An ASSERT that fails inside check leaves only that check; the loop itself goes on.
            row.check(user(), *r);
            const auto captured = server_.captured();
            // Exactly one more: a request sent twice would fail here, and only then is back() sure
            // to be this row's capture.
            ASSERT_EQ(captured.size(), before + 1);
            if (row.body.empty()) {
                EXPECT_TRUE(captured.back().body.empty());
            } else {
                bodies.push_back(captured.back().body);
                expected.push_back(row.body);
            }
        }
        // Outside the loop no row's trace is active, so a mismatch is found by its text, not by a
        // path.
        EXPECT_EQ(OvaniTest::PythonDecode(bodies), expected);
    }
};

// Checks nothing by itself: a row with it covers path, success and body, and makes no claim that
// the user data stayed the same.
void NoEffect(const UserDataManager&, const GameRequestCore&) {}

// The friend rows and the deck rows build on each other, so moving one changes what the checks of
// those below it must expect.
TEST_F(CatalogueTest, EachRequestSendsItsKeyMapAndAppliesItsReply) {
    // A player already signed in, so that "unchanged" can be told from "replaced".
    Ovani::Utility::UserAccount account;
    account.Id = "U-0001";
    account.Name = "前の名前";
    // The rename row changes this record's name, which works because the account is U-0001;
    // RenameForAnotherAccountIsIgnored shows the same request with another id signed in.
    user().SetUserAccount(account);
    Ovani::Utility::UserDeckInfo deck;
    // Slot 4 is filled so that the delete row at the end has something to clear; without it, null
    // there would prove nothing.
    deck.DeckIndex = 4;
    deck.UserDeckId = "D-5";
    ASSERT_TRUE(user().SetUserDeck(deck));
    auto crash = std::make_shared<RecordingCrashReporter>();
    // Provided before the rows run, as the rename row expects the new name in this reporter's
    // metadata as well as in the account.
    client_.world().Provide<System::ICrashReporter>(crash);

    using namespace User;
    using namespace Friend;
    using namespace Deck;
    // The rename check captures crash by reference, so both have to live in this test body until
    // RunRows returns.
    const std::vector<Row> rows = {
        {"/user/validate_name", Send<UserValidateNameRequest>([](auto& r) { r.body.Name = "ボール"; }), "{str:1:str:ボール}",
         [](auto&, auto& r) { EXPECT_TRUE(As<UserValidateNameRequest>(r).ResponseData.Valid); }},
        {"/user/rename", Send<UserRenameRequest>([](auto& r) { r.body.Name = "新しい名前"; }), "{str:1:str:新しい名前}",
         [&](auto& u, auto&) {
             EXPECT_EQ(u.PlayerUserAccount()->Name, "新しい名前");
             EXPECT_EQ(crash->metadata["user_name"], "新しい名前");
         }},
        {"/user_profile/title_update", Send<UserProfileTitleUpdateRequest>([](auto& r) { r.body.ProfileTitleId = 8; }),
         "{str:1:int:8}", [](auto& u, auto&) { EXPECT_EQ(u.PlayerUserProfile()->ProfileTitleId, 8u); }},
        {"/user_item/list", Send<UserItemGetListRequest>(), "",
         [](auto& u, auto&) { ASSERT_EQ(u.UserItems().size(), 2u); EXPECT_EQ(u.UserItems()[0].Count, 300u); }},
        {"/user_charm/list", Send<UserCharmGetListRequest>(), "", [](auto& u, auto&) { EXPECT_TRUE(u.UserCharms().empty()); }},
        {"/user_my_card/get", Send<UserMyCardGetRequest>(), "", [](auto& u, auto&) {
             ASSERT_NE(u.userMyCard(), nullptr);
             // The empty second slot is kept as an empty string, so a charm's place in the list
             // stays its slot.
             EXPECT_EQ(u.userMyCard()->CharmSlots, (std::vector<std::string>{"M-1", ""}));
         }},
        {"/user_rental_card/get_list", Send<UserRentalCardGetListRequest>(), "", [](auto& u, auto&) {
             ASSERT_EQ(u.userRentalCardList().size(), 1u);
             EXPECT_EQ(u.userRentalCardList()[0].Card.Card.CardId, 2001u);
             EXPECT_EQ(u.userRentalCardList()[0].Type, Ovani::Utility::RentalCardType::Friend);  // default kept
         }},
        {"/user_rental_reward/list", Send<UserRentalRewardGetListRequest>(), "",
         [](auto& u, auto&) { EXPECT_EQ(u.RewardReceivableFriendIds().size(), 2u); }},
        {"/user_present_box/list", Send<UserPresentBoxGetListRequest>(), "", [](auto& u, auto&) {
             ASSERT_EQ(u.GetALLPresentBoxList().size(), 3u);
             for (const auto& p : u.GetALLPresentBoxList()) EXPECT_EQ(p.State, Ovani::Utility::PresentBoxState::Unreceived);
         }},
        {"/user_special_box/get", Send<UserSpecialBoxGetRequest>(), "",
         [](auto& u, auto&) { ASSERT_NE(u.userSpecialBox(), nullptr); EXPECT_EQ(u.userSpecialBox()->CurrentSpecialPoint, 40u); }},
        {"/user_kizuna_reward/get_info", Send<UserKizunaRewardGetInfoRequest>(), "",
         [](auto& u, auto&) { EXPECT_EQ(u.KizunaSeasonId(), 5u); EXPECT_EQ(u.KizunaLastReceivedPoint(), 100u); }},
        {"/user_shop_trade_history/list", Send<UserShopTradeHistoryGetListRequest>(), "",
         [](auto& u, auto&) { EXPECT_EQ(u.GetShopTradeCount(31, 3), 2u); }},
        {"/user_quest/list", Send<UserQuestGetListRequest>(), "",
         [](auto& u, auto&) { ASSERT_NE(u.GetUserQuest(102), nullptr); EXPECT_EQ(u.GetUserQuest(102)->ClearCount, 4u); }},
        {"/user_scenario/list", Send<UserScenarioGetListRequest>(), "",
         [](auto& u, auto&) { ASSERT_NE(u.GetUserScenario(7), nullptr); EXPECT_EQ(u.GetUserScenario(7)->ClearCount, 2u); }},
        {"/user_box_gacha/list", Send<UserBoxGachaGetListRequest>(), "", [](auto& u, auto&) {
             ASSERT_NE(u.GetUserBoxGacha(7), nullptr);
             EXPECT_EQ(u.GetUserBoxGacha(7)->CurrentStep, 2u);
             ASSERT_EQ(u.GetUserBoxGachaDrawHistoryList(2).size(), 1u);
             EXPECT_EQ(u.GetUserBoxGachaDrawHistoryList(2)[0].DrawCount, 3u);
         }},
        {"/user_card/list", Send<UserCardGetListRequest>(), "", [](auto& u, auto&) {
             EXPECT_EQ(u.UserCards().size(), 2u);
             // The same reply fills a second list beside UserCards, and it holds card master ids
             // rather than user card ids such as C-1.
             EXPECT_EQ(u.MaxGradeCardIds(), (std::vector<uint32_t>{1003})) << "card master ids";
         }},
        {"/user_mission/receive", Send<UserMissionReceiveRequest>([](auto& r) { r.body.MissionIds = {11, 12}; }),
         "{str:1:[int:11,int:12]}", NoEffect},
        {"/user_card/sell", Send<UserCardSellRequest>([](auto& r) { r.body.UserCardIds = {"C-7"}; }), "{str:1:[str:C-7]}",
         NoEffect},
        {"/user_charm/sell", Send<UserCharmSellRequest>([](auto& r) { r.body.UserCharmIds = {"M-7", "M-8"}; }),
         "{str:1:[str:M-7,str:M-8]}", NoEffect},
        {"/user_charm/protect", Send<UserCharmProtectRequest>([](auto& r) { r.body.UserCharmId = "M-1"; r.body.IsProtect = true; }),
         "{str:1:str:M-1,str:2:true}", NoEffect},
        {"/user_card/protect", Send<UserCardProtectRequest>([](auto& r) { r.body.UserCardId = "C-1"; }),
         "{str:1:str:C-1,str:2:false}", NoEffect},
        {"/user_box/expand_card", Send<UserItemExpandCardRequest>([](auto& r) { r.body.Times = 2; }), "{str:1:int:2}", NoEffect},
        {"/user_box/expand_charm", Send<UserItemExpandCharmRequest>([](auto& r) { r.body.Times = 1; }), "{str:1:int:1}", NoEffect},
        {"/user_my_card/update",
         Send<UserMyCardUpdateRequest>([](auto& r) { r.body.UserCardId = "C-1"; r.body.CharmSlots = {"M-1", "", ""}; }),
         "{str:1:str:C-1,str:2:[str:M-1,str:,str:]}", NoEffect},
        {"/user_stamina/recover_with_item",
         Send<UserStaminaRecoverWithItemRequest>([](auto& r) { r.body.StaminaRecoveryItemId = 3; r.body.Count = 2; }),
         "{str:1:int:3,str:2:int:2}", NoEffect},
        {"/user_stamina/recover_with_crystal", Send<UserStaminaRecoverWithCrystalRequest>(), "", NoEffect},
        {"/user_scenario/start_scenario", Send<UserScenarioStartScenarioRequest>([](auto& r) { r.body.ScenarioId = 7; }),
         "{str:1:int:7}", NoEffect},
        {"/user_friend/list", Send<FriendGetListRequest>(), "{}",
         [](auto& u, auto&) { ASSERT_EQ(u.FriendInfoList().size(), 1u); EXPECT_EQ(u.FriendInfoList()[0].Name, "フレンド"); }},
        {"/user_friend/request_list", Send<FriendGetRequestListRequest>(), "{}", [](auto& u, auto&) {
             // Starting counts for the rows below: sent requests go 1, 2, 1 and received ones 2,
             // 1, 0 as requests are made, taken back, accepted and rejected.
             EXPECT_EQ(u.SendRequestFriendInfos().size(), 1u);
             EXPECT_EQ(u.ReceivedRequestFriendInfos().size(), 2u);
         }},
        {"/user_friend/delete", Send<FriendDeleteRequest>([](auto& r) { r.body.UserId = "U-0002"; }), "{str:1:str:U-0002}",
         [](auto& u, auto&) { EXPECT_TRUE(u.FriendInfoList().empty()); }},
        {"/user_friend/search", Send<FriendSearchRequest>([](auto& r) { r.body.UserCode = 120034568; }),
         "{str:1:int:120034568}", [](auto& u, auto& r) {
             // The user found comes back in the reply alone; the null check guards the read on the
             // next line.
             ASSERT_NE(As<FriendSearchRequest>(r).ResponseData.Result, nullptr);
             EXPECT_EQ(As<FriendSearchRequest>(r).ResponseData.Result->UserId, "U-0009");
             EXPECT_TRUE(u.FriendInfoList().empty());  // a search changes nothing
         }},
        {"/user_friend/request", Send<FriendRequestRequest>([](auto& r) { r.body.UserId = "U-0009"; }), "{str:1:str:U-0009}",
         [](auto& u, auto&) { EXPECT_EQ(u.SendRequestFriendInfos().size(), 2u); }},
        {"/user_friend/delete_request", Send<FriendDeleteRequestRequest>([](auto& r) { r.body.UserId = "U-0003"; }),
         "{str:1:str:U-0003}", [](auto& u, auto&) { EXPECT_EQ(u.SendRequestFriendInfos().size(), 1u); }},
        {"/user_friend/accept", Send<FriendAcceptRequest>([](auto& r) { r.body.UserId = "U-0004"; }), "{str:1:str:U-0004}",
         [](auto& u, auto&) {
             // The search row saw this list empty, yet it holds two now, so accepting brings in
             // more than U-0004 alone.
             EXPECT_EQ(u.FriendInfoList().size(), 2u);
             EXPECT_TRUE(u.IsFriend("U-0004"));
             EXPECT_EQ(u.ReceivedRequestFriendInfos().size(), 1u);
         }},
        {"/user_friend/reject", Send<FriendRejectRequest>([](auto& r) { r.body.UserIds = {"U-0005"}; }),
         "{str:1:[str:U-0005]}", [](auto& u, auto&) { EXPECT_TRUE(u.ReceivedRequestFriendInfos().empty()); }},
        {"/deck/create", Send<DeckCreateRequest>([](auto& r) { r.body.DeckIndex = 1; r.body.DeckName = "攻め"; }),
         "{str:1:int:1,str:2:str:攻め,str:3:[]}", [](auto& u, auto&) {
             // DeckIndex is the position in UserDeckArray: deck 1 goes to [1]. The null check is
             // needed because unused slots hold null. Key 3 of the body goes out as an empty list
             // although the row sets none.
             ASSERT_NE(u.UserDeckArray()[1], nullptr);
             EXPECT_EQ(u.UserDeckArray()[1]->DeckName, "攻め");
         }},
        {"/deck/update", Send<DeckUpdateRequest>([](auto& r) { r.body.DeckIndex = 1; r.body.DeckName = "守り"; }),
         "{str:1:int:1,str:2:str:守り,str:3:[]}",
         [](auto& u, auto&) { EXPECT_EQ(u.UserDeckArray()[1]->DeckName, "守り"); }},
        {"/deck/rename", Send<DeckRenameRequest>([](auto& r) { r.body.DeckIndex = 1; r.body.DeckName = "改名"; }),
         "{str:1:int:1,str:2:str:改名}", [](auto& u, auto& r) {
             // Rests on the update row above, which gave the slot this name; the new one is found
             // in the reply only.
             EXPECT_EQ(u.UserDeckArray()[1]->DeckName, "守り");  // the caller puts it in place
             EXPECT_EQ(As<DeckRenameRequest>(r).ResponseData.UserDeck->DeckName, "改名");
         }},
        {"/deck/delete", Send<DeckDeleteRequest>([](auto& r) { r.body.DeckIndex = 4; }), "{str:1:int:4}",
         [](auto& u, auto&) { EXPECT_EQ(u.UserDeckArray()[4], nullptr); }},
    };

    RunRows(rows);
}

TEST_F(CatalogueTest, RepliesMissingKeysKeepDefaultsAndLeaveSingleRecordsAlone) {
    Ovani::Utility::UserAccount account;
    account.Id = "U-0001";
    account.Name = "前の名前";
    user().SetUserAccount(account);
    Framework::MsgPackWriter w;
    // An empty map is a valid reply with none of its keys, which differs from no data at all.
    w.WriteMapHeader(0);
    for (const char* path : {"/user/rename", "/user_profile/title_update", "/user/validate_name", "/deck/create",
                             "/user_card/list"}) {
        // One scripted answer per path, put in before its request is sent, takes the place of the
        // usual answer for it.
        OvaniTest::GameApiServer::Script script;
        script.data = w.ToArray();
        server_.Push(path, script);
    }
    ASSERT_TRUE(Run<User::UserRenameRequest>()->IsSucceeded());
    // With no account in the reply, the old one must stay whole: replacing it with a default
    // record would empty the name.
    EXPECT_EQ(user().PlayerUserAccount()->Name, "前の名前");
    ASSERT_TRUE(Run<User::UserProfileTitleUpdateRequest>()->IsSucceeded());
    // No profile was set in this test, and a reply without one must not create a default profile.
    EXPECT_EQ(user().PlayerUserProfile(), nullptr);
    auto valid = Run<User::UserValidateNameRequest>();
    ASSERT_TRUE(valid->IsSucceeded());
    EXPECT_FALSE(valid->ResponseData.Valid);  // a missing verdict is no
    ASSERT_TRUE(Run<Deck::DeckCreateRequest>()->IsSucceeded());
    // A reply without a deck must not place a default one in any slot.
    for (const auto& d : user().UserDeckArray()) EXPECT_EQ(d, nullptr);
    ASSERT_TRUE(Run<User::UserCardGetListRequest>()->IsSucceeded());
    EXPECT_TRUE(user().UserCards().empty());
}

TEST_F(CatalogueTest, RenameForAnotherAccountIsIgnored) {
    Ovani::Utility::UserAccount account;
    account.Id = "U-0042";
    account.Name = "別人";
    user().SetUserAccount(account);
    // The request still succeeds: a reply for an account other than the one signed in is passed
    // over, not treated as an error.
    ASSERT_TRUE(Run<User::UserRenameRequest>([](auto& r) { r.body.Name = "x"; })->IsSucceeded());
    EXPECT_EQ(user().PlayerUserAccount()->Name, "別人");
}

// Requests whose reply is for the caller (result screens, room joining, links) and leaves the
// user data to the notifies.
TEST_F(CatalogueTest, ReplyOnlyRequestsReadTheirRecords) {
    using namespace Gacha;
    using namespace Card;
    using namespace Game;
    using Ovani::ItemCategory;
    // No account or deck is set up first: these checks read ResponseData, and the two that look at
    // the user data expect it still empty.
    const std::vector<Row> rows = {
        {"/gacha/emission_rate", Send<GachaEmissionRateRequest>([](auto& r) { r.body.GachaEventId = 2; r.body.GachaId = 3; }),
         "{str:1:int:2,str:2:int:3}", [](auto&, auto& r) {
             // A reference into the request, which stays alive for the whole check since RunRows
             // holds r.
             const auto& info = As<GachaEmissionRateRequest>(r).ResponseData.EmissionRateInfo;
             ASSERT_EQ(info.LotteryInfo.size(), 2u);
             EXPECT_TRUE(info.LotteryInfo[0].Pickup);
             EXPECT_FALSE(info.LotteryInfo[1].Pickup);
             // at(0) throws on an empty list and so fails the test, where [0] would read past the
             // end.
             EXPECT_EQ(info.RarityInfo.at(0).Percent, "3.000%");
         }},
        {"/box_gacha/pull", Send<BoxGachaPullRequest>([](auto& r) {
             // Starts from a default body, then sets the five fields that become keys 1 to 5 in
             // the expected text.
             r.body = {};
             r.body.BoxGachaScheduleId = 1;
             r.body.BoxGachaId = 7;
             r.body.BoxGachaTradeId = 2;
             r.body.DrawCount = 10;
             r.body.StepNumber = 1;
         }),
         "{str:1:int:1,str:2:int:7,str:3:int:2,str:4:int:10,str:5:int:1}", [](auto&, auto& r) {
             const auto& items = As<BoxGachaPullRequest>(r).ResponseData.AcquiredItems;
             ASSERT_EQ(items.size(), 2u);
             // FieldId names the key that a reward was filled under: 1 for UserCard, 2 for Item, 3
             // for UserCharm. Read it before choosing a pointer, as this row does with a coin and
             // a charm.
             EXPECT_EQ(items[0].FieldId(), "2");
             EXPECT_EQ(items[0].Item->ItemCategory, ItemCategory::Coin);
             EXPECT_EQ(items[1].FieldId(), "3");
             EXPECT_EQ(items[1].UserCharm->CharmId, 502u);
         }},
        {"/box_gacha/proceed_step",
         Send<BoxGachaProceedStepRequest>([](auto& r) { r.body.BoxGachaScheduleId = 1; r.body.BoxGachaId = 7; r.body.NextStepNumber = 2; }),
         "{str:1:int:1,str:2:int:7,str:3:int:2}", NoEffect},
        {"/shop/trade", Send<ShopTradeRequest>([](auto& r) { r.body.ShopTradeEventId = 3; r.body.ShopTradeId = 31; r.body.TradeCount = 1; }),
         "{str:1:int:3,str:2:int:31,str:3:int:1}", [](auto&, auto& r) {
             const auto& items = As<ShopTradeRequest>(r).ResponseData.AcquiredItems;
             ASSERT_EQ(items.size(), 1u);
             EXPECT_EQ(items[0].FieldId(), "1");
             EXPECT_EQ(items[0].UserCard->CardId, 1005u);
         }},
        {"/user_special_box/open", Send<UserSpecialBoxOpenRequest>(), "",
         [](auto&, auto& r) { EXPECT_EQ(As<UserSpecialBoxOpenRequest>(r).ResponseData.AcquiredItems.at(0).Item->Count, 50u); }},
        {"/user_rental_reward/receive", Send<UserRentalRewardReceiveRequest>([](auto& r) { r.body.UserId = "U-0002"; }),
         "{str:1:str:U-0002}", [](auto&, auto& r) {
             ASSERT_NE(As<UserRentalRewardReceiveRequest>(r).ResponseData.RewardItem, nullptr);
             EXPECT_EQ(As<UserRentalRewardReceiveRequest>(r).ResponseData.RewardItem->Count, 10u);
         }},
        {"/user_kizuna_reward/receive", Send<UserKizunaRewardReceiveRequest>(), "",
         [](auto&, auto& r) { EXPECT_EQ(As<UserKizunaRewardReceiveRequest>(r).ResponseData.RewardItems.size(), 2u); }},
        {"/user_card/add_exp", Send<UserCardAddExpRequest>([](auto& r) {
             r.body.UserCardId = "C-1";
             // Makes one default trade first, so that index 0 exists when its fields are set.
             r.body.Trades = {Trade{}};
             r.body.Trades[0].TradeId = 9;
             r.body.Trades[0].Count = 3;
         }),
         "{str:1:str:C-1,str:2:[{str:1:int:9,str:2:int:3}]}", [](auto& u, auto& r) {
             EXPECT_EQ(As<UserCardAddExpRequest>(r).ResponseData.UserCard->Exp, 400u);
             EXPECT_EQ(As<UserCardAddExpRequest>(r).ResponseData.BonusIds, (std::vector<uint32_t>{2, 5}));
             EXPECT_TRUE(u.UserCards().empty());  // the card list follows by notify
         }},
        {"/user_card/skill_level_up", Send<UserCardSkillLevelUpRequest>([](auto& r) { r.body.UserCardId = "C-1"; r.body.TradeId = 4; }),
         "{str:1:str:C-1,str:2:int:4}", NoEffect},
        {"/user_card/add_grade", Send<UserCardAddGradeRequest>([](auto& r) { r.body.UserCardId = "C-1"; r.body.SourceUserCardIds = {"C-5"}; }),
         "{str:1:str:C-1,str:2:[],str:3:[str:C-5]}",
         [](auto&, auto& r) { EXPECT_EQ(As<UserCardAddGradeRequest>(r).ResponseData.UserCard->Grade, 3u); }},
        {"/user_charm/add_grade", Send<UserCharmAddGradeRequest>([](auto& r) { r.body.UserCharmId = "M-1"; r.body.SourceUserCharmIds = {"M-2"}; }),
         "{str:1:str:M-1,str:2:[str:M-2],str:3:[]}",
         [](auto&, auto& r) { EXPECT_EQ(As<UserCharmAddGradeRequest>(r).ResponseData.UserCharm->Grade, 2u); }},
        {"/user_present_box/receive", Send<UserPresentBoxReceiveRequest>([](auto& r) { r.body.UserPresentBoxIds = {"P-1", "P-0"}; }),
         "{str:1:[str:P-1,str:P-0]}", [](auto& u, auto& r) {
             // Two ids go out, and the reply sorts its answer by outcome: one entry under
             // Receives, one under Expireds.
             const auto& reply = As<UserPresentBoxReceiveRequest>(r).ResponseData;
             EXPECT_EQ(reply.Receives.size(), 1u);
             EXPECT_EQ(reply.AcquiredItems.size(), 1u);
             EXPECT_TRUE(reply.Receiveds.empty());  // absent: empty
             EXPECT_EQ(reply.Expireds.size(), 1u);
             EXPECT_TRUE(u.GetALLPresentBoxList().empty());  // the list follows by notify
         }},
        {"/game/game_start", Send<GameGameStartRequest>([](auto& r) {
             // Leaves RoomId, UserRentalCard and RentalCardIndex unset: the expected body stops at
             // key 4, so unset optional fields are left out, not sent as null. The empty second
             // card id is still written.
             r.body.QuestId = 101;
             r.body.UserIds = {"U-0001"};
             r.body.UserDeckCardIds = {"C-1", ""};
             r.body.UseItems = {UseItem{}};
             r.body.UseItems[0].ItemId = 12;
             r.body.UseItems[0].IsItem = true;
         }),
         "{str:1:int:101,str:2:[str:U-0001],str:3:[str:C-1,str:],str:4:[{str:1:int:12,str:2:true}]}",
         [](auto&, auto& r) { EXPECT_EQ(As<GameGameStartRequest>(r).ResponseData.GameId, "G-78"); }},
        {"/game/game_start", Send<GameGameStartRequest>([](auto& r) {
             // The same path a second time, now with the optional fields. Lists left empty still
             // go out, as [] under keys 2 to 4.
             r.body.QuestId = 101;
             r.body.RoomId = "R-2";
             // A default card with one field set is written whole, down to its nested records,
             // with default values for the rest.
             r.body.UserRentalCard = std::make_shared<Ovani::Utility::UserRentalCard>();
             r.body.UserRentalCard->PlayerName = "フレンド";
             // 0 is a value here, not unset: it appears as key 7, which the row above does not
             // send.
             r.body.RentalCardIndex = 0;
         }),
         "{str:1:int:101,str:2:[],str:3:[],str:4:[],str:5:str:R-2,str:6:{str:1:{str:1:str:,str:2:str:,str:3:{str:1:str:,"
         "str:2:str:,str:3:int:0,str:4:int:0,str:5:int:0,str:6:int:0,str:7:false,str:8:int:0},str:4:[]},str:2:int:1,"
         "str:3:str:フレンド,str:4:int:0,str:5:false,str:6:int:0,str:7:false,str:8:int:0,str:9:int:0},str:7:int:0}",
         NoEffect},
        {"/tutorial/start", Send<System::TutorialStartRequest>([](auto& r) { r.body.InstallId = "install-1"; r.body.InstallTime = 1234; }),
         "{str:1:str:install-1,str:2:int:1234}", NoEffect},
        {"/game/game_finish", Send<GameGameFinishRequest>([](auto& r) {
             r.body.GameId = "G-78";
             // The empty inner list is kept as [], so later entries would keep their places.
             r.body.EnemyDropIds = {{1, 2}, {}};
             r.body.ClearTime = 83000;
             r.body.ClearPlayerIds = {"U-0001", "U-0002"};
         }),
         "{str:1:str:G-78,str:2:[[int:1,int:2],[]],str:3:int:83000,str:4:[str:U-0001,str:U-0002]}", [](auto&, auto& r) {
             const auto& result = As<GameGameFinishRequest>(r).ResponseData.GameResult;
             // Two pointers to pass, the result and its GameInfo, before the fields below can be
             // read.
             ASSERT_NE(result, nullptr);
             ASSERT_NE(result->GameInfo, nullptr);
             EXPECT_EQ(result->GameInfo->PlayerInfos.at(0).UserName, "テストユーザー");
             EXPECT_EQ(result->QuestRewardBase.size(), 2u);
             EXPECT_EQ(result->QuestRewardBase[0].Item->ItemCategory, Ovani::ItemCategory::UserExp);
             EXPECT_EQ(result->KizunaPointInfo.KizunaPoints.at(0).AfterPoint, 25u);
             EXPECT_EQ(result->UserInfos.size(), 2u);  // a room battle
             EXPECT_EQ(result->EarnedStarPoint, 12u);
             EXPECT_TRUE(result->ChapterCompleteRewards.empty());
             // Kept for the result screen, which takes it once.
             EXPECT_EQ(Ovani::Api::Game::GameResultStore::Instance().Take(), result);
             // Take hands the result over and empties the store. The store is one shared instance,
             // so a result left in it would be carried into later tests.
             EXPECT_EQ(Ovani::Api::Game::GameResultStore::Instance().gameResultInfo, nullptr);
         }},
        {"/game/game_info", Send<GameGameInfoRequest>([](auto& r) { r.body.GameId = "G-77"; }), "{str:1:str:G-77}",
         [](auto&, auto& r) { EXPECT_EQ(As<GameGameInfoRequest>(r).ResponseData.UserGameInfo->ContinueCount, 2u); }},
        {"/game/retire", Send<GameRetireRequest>([](auto& r) { r.body.GameId = "G-77"; }), "{str:1:str:G-77}", NoEffect},
        {"/game/continue", Send<GameContinueRequest>([](auto& r) { r.body.GameId = "G-77"; r.body.ContinueCount = 3; }),
         "{str:1:str:G-77,str:2:int:3}",
         [](auto&, auto& r) { EXPECT_EQ(As<GameContinueRequest>(r).ResponseData.ContinueCount, 3u); }},
        {"/game/continue_for_guest", Send<GameContinueForGuestRequest>([](auto& r) { r.body.GameId = "G-77"; r.body.ContinueCount = 1; }),
         "{str:1:str:G-77,str:2:int:1}",
         [](auto&, auto& r) { EXPECT_EQ(r.ErrorHandle, Ovani::ErrorHandleType::Nothing); (void)As<GameContinueForGuestRequest>(r); }},
        {"/game/get_room", Send<GameGetRoomRequest>([](auto& r) { r.body.RoomId = "R-1"; }), "{str:1:str:R-1}", [](auto&, auto& r) {
             const auto& room = As<GameGetRoomRequest>(r).ResponseData.Room;
             ASSERT_NE(room, nullptr);
             EXPECT_EQ(room->HostUserId, "U-0002");
             EXPECT_TRUE(room->Private);
         }},
        {"/game/issue_room_id", Send<GameIssueRoomIdRequest>(), "",
         [](auto&, auto& r) { EXPECT_EQ(As<GameIssueRoomIdRequest>(r).ResponseData.RoomId, "R-2"); }},
        {"/game/search_room", Send<GameSearchRoomRequest>([](auto& r) { r.body.StageId = 101; }), "{str:1:int:101}",
         [](auto&, auto& r) { EXPECT_EQ(As<GameSearchRoomRequest>(r).ResponseData.RoomId, "R-3"); }},
        {"/deep_link/verify_signed_uri", Send<DeepLinkVerifySignedUriRequest>([](auto& r) { r.body.Uri = "https://link.example/x"; }),
         "{str:1:str:https://link.example/x}",
         [](auto&, auto& r) { EXPECT_TRUE(As<DeepLinkVerifySignedUriRequest>(r).ResponseData.Valid); }},
        {"/deep_link/build_signed_uri", Send<DeepLinkBuildSignedUriRequest>([](auto& r) {
             // Path is set first but sent as key 2: the body follows the key numbers, not the
             // order of assignment.
             r.body.Path = "/room";
             r.body.Params = {UriParameter{}};
             r.body.Params[0].Key = "id";
             r.body.Params[0].Value = "R-2";
         }),
         "{str:1:[{str:1:str:id,str:2:str:R-2}],str:2:str:/room}", [](auto&, auto& r) {
             const auto& reply = As<DeepLinkBuildSignedUriRequest>(r).ResponseData;
             EXPECT_EQ(reply.QrUri, "https://link.example/qr/R-2");
             EXPECT_EQ(reply.TwitterUri, "");  // absent: empty
         }},
    };
    RunRows(rows);
}

TEST_F(CatalogueTest, GachaPullReadsEveryKindOfReward) {
    // Two replies as python literals. The first fills keys 1 to 4 with a card and an item, a
    // charm, the point and one new item; the second holds a reward with both a card and an item,
    // and one with nothing.
    const auto data = OvaniTest::PythonEncode(
        "[({'1': [{'1': {'1': 'C-3', '2': 'U-0001', '3': 1007}}, {'2': {'1': 5, '2': 1, '3': 1}}], "
        "'2': [{'3': {'1': 'M-4', '2': 'U-0001', '3': 503}}], '3': {'2': {'1': 3, '2': 1, '3': 10}}, "
        "'4': [{'1': 1, '2': 1007}]}, False), ({'1': [{'1': {'1': 'C-3'}, '2': {'1': 5}}, {}]}, False)]");
    // Both data[0] and data[1] are read below, so a failed encoding has to stop the test here.
    ASSERT_EQ(data.size(), 2u);
    OvaniTest::GameApiServer::Script script;
    script.data = data[0];
    server_.Push("/gacha/pull", script);
    auto r = Run<Gacha::GachaPullRequest>([](auto& q) { q.body.GachaEventId = 1; q.body.GachaId = 2; q.body.GachaTradeId = 3; });
    ASSERT_TRUE(r && r->IsSucceeded());
    const auto& reply = r->ResponseData;
    ASSERT_EQ(reply.AcquiredItems.size(), 2u);
    EXPECT_EQ(reply.AcquiredItems[0].FieldId(), "1");
    EXPECT_EQ(reply.AcquiredItems[1].FieldId(), "2");
    EXPECT_EQ(reply.OmakeAcquiredItems.at(0).FieldId(), "3");
    ASSERT_NE(reply.AcquiredGachaPoint, nullptr);
    // The point is itself a reward of the item kind, sent under key 2 inside key 3, so its
    // category is read through Item.
    EXPECT_EQ(reply.AcquiredGachaPoint->Item->ItemCategory, Ovani::ItemCategory::StarPoint);
    ASSERT_EQ(reply.NewItems.size(), 1u);
    EXPECT_EQ(reply.NewItems[0].ItemId, 1007u);

    // A reward naming two kinds, or none, is no reward the screens may show.
    script.data = data[1];
    server_.Push("/gacha/pull", script);
    // Assigning r lets go of the first request. reply refers into it, so the checks below go
    // through r again.
    r = Run<Gacha::GachaPullRequest>();
    ASSERT_TRUE(r && r->IsSucceeded());
    // Both entries stay in the list with an empty FieldId, the first for naming two kinds and the
    // second for naming none. The count of rewards alone does not show how many can be displayed.
    EXPECT_EQ(r->ResponseData.AcquiredItems.at(0).FieldId(), "");
    EXPECT_EQ(r->ResponseData.AcquiredItems.at(1).FieldId(), "");
}

}  // namespace
}  // namespace api_test
