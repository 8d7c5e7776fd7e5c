// A pending deep link taken up by the home frame at the end of the arrival chain, in the client
// as it boots over the embedded stand-ins (game API and real-time server): the server's
// verification, then the room joined and its lobby, or the player found, and every failure as
// its notice; what acts is only what the server verified.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "SessionSupport.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/WaitClock.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "net/api/game/GameRequests.h"
#include "net/room/AppNetworkManager.h"
#include "net/api/user/UserRequests.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameUIManager.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace {

using OvaniClient::ClientSession;
using Ovani::OutGame::OutGameUIHomeFrameWindowPresenter;
using Ovani::OutGame::OutGameUISimpleTextDialogWindowPresenter;
using Ovani::Utility::SchemeMethodType;
using Ovani::Utility::UserDataManager;

constexpr uint64_t kMyCode = 123456789;

template <class Record>
std::vector<uint8_t> Packed(const Record& record) {
    Framework::MsgPackWriter writer;
    record.Pack(writer);
    return {writer.Written().begin(), writer.Written().end()};
}

// The room the get-room reply describes.
std::vector<uint8_t> RoomReply(const std::string& id, uint32_t questId) {
    Ovani::Api::Game::GetRoomResponse reply;
    reply.Room = std::make_shared<Ovani::Api::Game::Room>();
    reply.Room->Id = id;
    reply.Room->QuestId = questId;
    reply.Room->PlayerMax = 4;
    return Packed(reply);
}

// Quest 101's group 10 open now, with a daily limit of 3 clears.
std::vector<uint8_t> OpenQuestGroup(ClientSession& client) {
    Ovani::Master::QuestDailyScheduleResponse reply;
    const std::vector<uint8_t> fixture = client.standIns()->api().FixtureData("/quest/daily_schedule");
    Framework::MsgPackReader reader(fixture);
    reply.Unpack(reader);
    Ovani::Master::QuestGroupSchedule open;
    open.Id = 99;
    open.QuestGroupId = 10;
    open.StartAt = 0;
    open.EndAt = 0xFFFFFFFFu;
    open.DailyClearLimit = 3;
    reply.QuestGroupSchedules.insert(reply.QuestGroupSchedules.begin(), open);
    return Packed(reply);
}

// The sign-in with the player's clears of group 10 today, as the account of that user id.
std::vector<uint8_t> SignInWithClears(ClientSession& client, uint32_t clears, const std::string& userId = "") {
    Ovani::Utility::UserSignInResponse reply;
    const std::vector<uint8_t> fixture = client.standIns()->api().FixtureData("/user/sign_in");
    Framework::MsgPackReader reader(fixture);
    reply.Unpack(reader);
    if (!userId.empty() && reply.Account) reply.Account->Id = userId;
    Ovani::Utility::UserQuestGroup group;
    group.Id = "QG-10";
    group.QuestGroupId = 10;
    group.DailyClearCount = clears;
    reply.UserQuestGroups.push_back(group);
    return Packed(reply);
}

// A room link the real-time stand-in can take: the player signs in as its user uA (the stand-in
// admits its own players), the room's quest group open today.
void AdmittedToTheRoom(ClientSession& client) {
    auto& api = client.standIns()->api();
    Ovani::Api::User::UserAuthorizeResponse authorized;
    authorized.Token = "tokA";
    api.SetFixtureData("/user/authorize", Packed(authorized));
    api.SetFixtureData("/user/sign_in", SignInWithClears(client, 0, "uA"));
    api.SetFixtureData("/game/get_room", RoomReply("lobby", 101));
    api.SetFixtureData("/quest/daily_schedule", OpenQuestGroup(client));
}

struct Outcome {
    std::string notice;  // "title: body" of the notice shown, "" for none
    bool lobby = false;
    bool friendFound = false;
    bool linkKept = false;
};

class HomeDeepLink : public ::testing::Test {
protected:
    HomeDeepLink() : client(e2e_test::FixtureOptions()) {}

    // Boots a returning player with the link pending and plays the arrival chain through; the
    // outcome once the chain has ended.
    Outcome Run(const std::string& link) {
        Engine::World::Scope scope(client.world());
        client.world().Get<Engine::ApplicationState>().ActivateDeepLink(link);
        EXPECT_TRUE(client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", kMyCode, 3));
        client.Launch();
        client.SetPlayerEnabled(true);
        EXPECT_TRUE(client.RunUntil([&] { return client.Reached("OutGameUIScene") && Home(); }, 900))
            << "stopped in " << client.activeScene();
        Outcome out;
        EXPECT_TRUE(client.RunUntil([&] { return Settled(out); }, 6000)) << e2e_test::ErrorLines(log);
        out.linkKept = UserDataManager::Instance().schemeType != SchemeMethodType::None;
        return out;
    }
    OutGameUIHomeFrameWindowPresenter* Home() const {
        auto* manager = Ovani::OutGame::OutGameUIManager::Instance();
        return manager ? dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter) : nullptr;
    }
    static std::string Shown(OutGameUISimpleTextDialogWindowPresenter* dialog) {
        auto* shell = dialog ? dialog->dialogWindow() : nullptr;
        if (!shell || !shell->canvasGroup || shell->canvasGroup->alpha() < 1.0f || !dialog->bodyView()) return "";
        return shell->titleText->text() + ": " + dialog->bodyView()->bodyText->text();
    }
    int Calls(const std::string& call) {
        const auto& calls = client.world().Get<Ovani::OutGame::OutGameStandInState>().calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The chain has ended and what it led to has shown.
    bool Settled(Outcome& out) {
        OutGameUIHomeFrameWindowPresenter* home = Home();
        if (!home) return false;
        if (home->IsArrivalChainRunning()) chainSeen = true;
        if (!chainSeen || home->IsArrivalChainRunning()) return false;
        // From here the player would go on with its tour.
        client.SetPlayerEnabled(false);
        out.notice = Shown(home->roomErrorDialog());
        if (out.notice.empty()) out.notice = Shown(home->searchErrorDialog());
        out.lobby = Calls("RoomLobby.OnShowModal") > 0;
        out.friendFound = Calls("FriendSearchResult.OnShowDialog") > 0;
        if (!out.notice.empty() || out.lobby || out.friendFound) return true;
        // A room's join answers over the real-time server's socket, in real time.
        auto* loading = Ovani::LoadingWindowManager::Instance();
        if (loading && loading->loadingCount() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }
        // Nothing to show: the chain ended with the link dropped or kept; a few frames more prove
        // that nothing follows.
        return ++quietFrames > 60;
    }
    size_t Requests(const std::string& path) { return client.standIns()->api().CountFor(path); }

    Engine::LogCapture log;
    ClientSession client;
    int quietFrames = 0;
    bool chainSeen = false;
};

const std::string kNotFound = "ルーム検索: ルームが見つかりませんでした";
const std::string kSearchError = "検索エラー: プレイヤーIDが間違っているか\n検索したプレイヤーが存在しません";

TEST_F(HomeDeepLink, ALinkTheServerDoesNotVerifyIsDroppedWithoutAMessage) {
    Ovani::Api::Game::ValidResponse invalid;
    invalid.Valid = false;
    client.standIns()->api().SetFixtureData("/deep_link/verify_signed_uri", Packed(invalid));
    const Outcome out = Run("ovani://app/room?roomid=lobby");
    EXPECT_EQ(out.notice, "");
    EXPECT_FALSE(out.lobby);
    EXPECT_FALSE(out.linkKept);
    EXPECT_EQ(Requests("/game/get_room"), 0u);
}

TEST_F(HomeDeepLink, AVerifiedRoomLinkJoinsTheRoomAndOpensTheLobby) {
    AdmittedToTheRoom(client);
    const Outcome out = Run("ovani://app/room?roomid=lobby&_tr=1");
    EXPECT_TRUE(out.lobby) << out.notice << e2e_test::ErrorLines(log);
    EXPECT_EQ(out.notice, "");
    EXPECT_FALSE(out.linkKept);
}

// The links whose outcome is a notice, or nothing, as one table: each row a fresh device.
struct LinkCase {
    const char* name;
    std::function<void(ClientSession&)> setup;
    const char* link;
    std::string notice;
    bool linkKept;
    size_t searches;  // friend searches sent
};

const std::vector<LinkCase>& LinkCases() {
    static const std::vector<LinkCase> cases = {
        {"GroupClosed", [](ClientSession& c) { c.standIns()->api().SetFixtureData("/game/get_room", RoomReply("lobby", 101)); },
         "ovani://app/room?roomid=lobby", kNotFound, false, 0},
        {"DailyLimit",
         [](ClientSession& c) {
             auto& api = c.standIns()->api();
             api.SetFixtureData("/game/get_room", RoomReply("lobby", 101));
             api.SetFixtureData("/quest/daily_schedule", OpenQuestGroup(c));
             api.SetFixtureData("/user/sign_in", SignInWithClears(c, 3));
         },
         "ovani://app/room?roomid=lobby",
         "確認: 挑戦できる回数に制限のあるステージです\n\n本日挑戦できる回数の制限に達しました\nこのステージに挑戦できません"
         "\n\n<size=20>※AM5:00を過ぎると挑戦回数がリセットされます</size>",
         false, 0},
        {"QuestNotInThePlayersData",
         [](ClientSession& c) {
             c.standIns()->api().SetFixtureData("/game/get_room", RoomReply("lobby", 4242));
             c.standIns()->api().SetFixtureData("/quest/daily_schedule", OpenQuestGroup(c));
         },
         "ovani://app/room?roomid=lobby", kNotFound, false, 0},
        {"ReplyNamesAnotherRoom",
         [](ClientSession& c) {
             c.standIns()->api().SetFixtureData("/game/get_room", RoomReply("other", 101));
             c.standIns()->api().SetFixtureData("/quest/daily_schedule", OpenQuestGroup(c));
         },
         "ovani://app/room?roomid=lobby", kNotFound, false, 0},
        // The join starts, and the room refuses it (full): the room's leave takes the not-found step.
        {"TheRoomRefusesTheJoin",
         [](ClientSession& c) {
             AdmittedToTheRoom(c);
             c.standIns()->realtime().FailNext("phx_join", {3002, OvaniTest::StatusEncoding::Uint32});
         },
         "ovani://app/room?roomid=lobby", kNotFound, false, 0},
        // A forwarded link keeps its inner address, whose room is not the one stored: dropped.
        {"VerifiedAddressNamesAnotherRoom", [](ClientSession&) {},
         "ovani://app/room?roomid=lobby&af_dp=ovani%3A%2F%2Fapp%2Froom%3Froomid%3Dother", "", false, 0},
        {"OwnCode", [](ClientSession&) {}, "ovani://app/friend?usercode=123456789", kSearchError, false, 0},
        {"PlayerNotFound",
         [](ClientSession& c) {
             OvaniTest::GameApiServer::Script notFound;
             notFound.status = 11002;
             c.standIns()->api().Push("/user_friend/search", notFound);
         },
         "ovani://app/friend?usercode=987654321", kSearchError, false, 1},
        // Kept as designed: another error leaves the link for the next arrival chain.
        {"AnotherErrorKeepsTheLink",
         [](ClientSession& c) {
             OvaniTest::GameApiServer::Script other;
             other.status = 3001;
             c.standIns()->api().Push("/user_friend/search", other);
         },
         "ovani://app/friend?usercode=987654321", "", true, 1},
    };
    return cases;
}

class HomeDeepLinkTable : public HomeDeepLink, public ::testing::WithParamInterface<size_t> {};

TEST_P(HomeDeepLinkTable, EndsInItsNoticeWithTheIndicatorReleased) {
    const LinkCase& c = LinkCases()[GetParam()];
    c.setup(client);
    const Outcome out = Run(c.link);
    EXPECT_EQ(out.notice, c.notice);
    EXPECT_FALSE(out.lobby);
    EXPECT_FALSE(out.friendFound);
    EXPECT_EQ(out.linkKept, c.linkKept);
    EXPECT_EQ(Requests("/user_friend/search"), c.searches);
    Engine::World::Scope scope(client.world());
    auto* loading = Ovani::LoadingWindowManager::Instance();
    EXPECT_EQ(loading ? loading->loadingCount() : 0, 0) << "the loading indicator is released";
    EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "987654321")) << "no log line names the player";
    auto* network = client.world().FindOptional<Ovani::AppNetworkManager>();
    EXPECT_FALSE(network && network->IsMultiplay()) << "no room stays joined";
}

INSTANTIATE_TEST_SUITE_P(Links, HomeDeepLinkTable, ::testing::Range<size_t>(0, LinkCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(LinkCases()[info.param].name); });

TEST_F(HomeDeepLink, AJoinThatIsNeverAnsweredGivesUpOnTheWaitClock) {
    auto& api = client.standIns()->api();
    Ovani::Api::User::UserAuthorizeResponse authorized;
    authorized.Token = "tokA";
    api.SetFixtureData("/user/authorize", Packed(authorized));
    api.SetFixtureData("/game/get_room", RoomReply("lobby", 101));
    api.SetFixtureData("/quest/daily_schedule", OpenQuestGroup(client));
    // The server admits the socket as its user uA, never as this account: the join is never
    // answered as ours. The wait clock is the test's.
    double waited = 0;
    client.world().Get<Engine::WaitClock>().Set([&] { return waited; });
    client.SetPerFrame([&](ClientSession& c) {
        Engine::World::Scope scope(c.world());
        auto* loading = Ovani::LoadingWindowManager::Instance();
        if (loading && loading->loadingCount() > 0 && UserDataManager::Instance().schemeType == SchemeMethodType::None) {
            waited += 0.05;  // the join has started: time passes for the player
        }
    });
    const Outcome out = Run("ovani://app/room?roomid=lobby");
    client.SetPerFrame(nullptr);
    EXPECT_EQ(out.notice, kNotFound);
    EXPECT_FALSE(out.lobby);
    EXPECT_GE(waited, 10.0);
    EXPECT_LT(waited, 11.0) << "it gave up at its time-out";
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the room join was not answered in time"));
}

// Kept as designed: with a room already joined when the chain comes to join the link's, the
// join is refused and the chain takes the not-found step, which leaves the held room too.
TEST_F(HomeDeepLink, AJoinRefusedBecauseARoomIsJoinedShowsNotFoundAndLeavesThatRoom) {
    AdmittedToTheRoom(client);
    // The room's reply is held back a while; meanwhile the player is in another room.
    OvaniTest::GameApiServer::Script slow;
    slow.delayMs = 200;
    slow.data = RoomReply("lobby", 101);
    client.standIns()->api().Push("/game/get_room", slow);
    bool held = false;
    client.SetPerFrame([&](ClientSession& c) {
        if (held || Requests("/game/get_room") == 0) return;
        Engine::World::Scope scope(c.world());
        held = Ovani::AppNetworkManager::Current().JoinRoom("held");
    });
    const Outcome out = Run("ovani://app/room?roomid=lobby");
    client.SetPerFrame(nullptr);
    EXPECT_TRUE(held);
    EXPECT_EQ(out.notice, kNotFound);
    EXPECT_FALSE(out.lobby);
    EXPECT_FALSE(out.linkKept);
    EXPECT_EQ(Requests("/game/get_room"), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "すでに接続中です")) << "refused for the room joined";
    Engine::World::Scope scope(client.world());
    auto* network = client.world().FindOptional<Ovani::AppNetworkManager>();
    EXPECT_FALSE(network && network->IsMultiplay()) << "the held room is left too";
}

TEST_F(HomeDeepLink, AFriendLinkShowsThePlayerTheServerFound) {
    const Outcome out = Run("ovani://app/friend?usercode=987654321&_tr=2");
    EXPECT_TRUE(out.friendFound);
    EXPECT_EQ(Calls("FriendSearchResult.Initialize(U-0009)"), 1);
    EXPECT_FALSE(out.linkKept);
}

}  // namespace
