// Start-up against the stand-in over loopback, the way the title runs it: entry point, version,
// time, authorise, sign in, the six daily schedules, the mission list.
#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "engine/core/Debug.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "net/api/login/LoginManager.h"
#include "net/api/schedule/ScheduleRequests.h"
#include "net/api/system/ServerAddresses.h"
#include "net/api/system/SystemRequests.h"
#include "net/api/user/UserRequests.h"
#include "pipeline/URLSetting.h"
#include "serialization/PythonMsgpack.h"

namespace api_test {
namespace {

using namespace Ovani::Api;

TEST_F(ApiTest, StartupSequenceFillsTheUserDataAndSendsTheCatalogueBodies) {
    Engine::LogCapture log;
    uint64_t serverTime = 0;
    client_.world().Provide<System::ISystemTimeSink>(std::make_shared<TimeSink>([&](uint64_t t) { serverTime = t; }));
    auto& login = Login::LoginManager::Instance();
    ASSERT_TRUE(login.InitializeUUID());
    const std::string uuid = user().UUID();

    ASSERT_TRUE(Run<System::SystemEntrypointRequest>()->IsSucceeded());
    ASSERT_TRUE(Run<System::SystemVersionRequest>()->IsSucceeded());
    ASSERT_TRUE(Run<System::SystemTimeRequest>()->IsSucceeded());

    // The login flows run as the title runs them: queued steps, one pass a frame.
    bool authorized = false, signedIn = false;
    KORVA::Sequence::Flow::FlowQueueSystem queue(2, 4);
    queue.RegisterFlow(0, login.CreateAuthorizeFlow([&](bool ok) { authorized = ok; }));
    queue.RegisterFlow(1, login.CreateSignInFlow([&](bool ok) { signedIn = ok; }));
    queue.RunFlow(0);
    queue.RunFlow(1);
    ASSERT_TRUE(client_.StepUntil([&] {
        queue.Execute();
        return signedIn;
    }));
    EXPECT_TRUE(authorized);
    EXPECT_TRUE(signedIn);

    // The six schedules as the title queues them, one after another.
    int schedules = 0;
    auto count = [&](bool ok) { schedules += ok ? 1 : 100; };
    KORVA::Sequence::Flow::FlowQueueSystem daily(6, 6);
    daily.RegisterFlow(0, Schedule::CreateQuestDailyScheduleFlow(count));
    daily.RegisterFlow(1, Schedule::CreateGachaDailyScheduleFlow(count));
    daily.RegisterFlow(2, Schedule::CreateRegularEventDailyScheduleFlow(count));
    daily.RegisterFlow(3, Schedule::CreateShopDailyScheduleFlow(count));
    daily.RegisterFlow(4, Schedule::CreateBannerDailyScheduleFlow(count));
    daily.RegisterFlow(5, Schedule::CreateHomeDailyScheduleFlow(count));
    for (int i = 0; i < 6; ++i) daily.RunFlow(i);
    ASSERT_TRUE(client_.StepUntil([&] {
        daily.Execute();
        return schedules >= 6;
    }));
    EXPECT_EQ(schedules, 6);
    EXPECT_TRUE(Run<User::UserMissionGetListRequest>()->IsSucceeded());

    // The entry point's addresses, the version and the time.
    const auto& addresses = System::ServerAddresses::Instance();
    EXPECT_EQ(addresses.assetUrl, "https://assets.example/v3");
    EXPECT_EQ(addresses.soundUrl, "https://sound.example/v3");
    EXPECT_EQ(addresses.web.HelpBackup, "https://web.example/help-backup");
    EXPECT_EQ(addresses.web.Schedule, "https://web.example/schedule");
    EXPECT_EQ(Ovani::Network::URLSetting::Current().GetSocketUrl(), "wss://socket.example/socket");
    EXPECT_EQ(manager().settings().storeUrl, "https://store.example/app");
    EXPECT_EQ(manager().dataLockVersion, 7u);
    EXPECT_EQ(user().CurrentTermVersion, 3u);
    EXPECT_EQ(serverTime, 1767225600u);

    // The token authorises what follows; the fixture user is signed in.
    EXPECT_EQ(manager().token, "tok-7f3a9c");
    EXPECT_EQ(user().token, "tok-7f3a9c");
    ASSERT_NE(user().PlayerUserAccount(), nullptr);
    EXPECT_EQ(user().PlayerUserAccount()->Name, "テストユーザー");
    ASSERT_NE(user().PlayerUserProfile(), nullptr);
    EXPECT_EQ(user().PlayerUserProfile()->ProfileTitleId, 3u);
    EXPECT_TRUE(user().IsFirstVisitHomeAfterSignIn);
    ASSERT_EQ(user().UserCards().size(), 1u);
    EXPECT_EQ(user().UserCards()[0].CardId, 1001u);
    EXPECT_EQ(user().UserItems().size(), 3u);
    ASSERT_NE(user().GetUserQuest(101), nullptr);
    EXPECT_EQ(user().GetUserQuest(101)->ClearCount, 1u);
    // The schedules are in: quest 101 belongs to group 10, whose window holds server time 1000.
    ASSERT_NE(user().GetQuest(101), nullptr);
    EXPECT_NE(user().GetQuestGroupSchedule(10, now_), nullptr);
    std::vector<Ovani::Master::GachaEvent> events;
    user().GetGachaEventList(events);
    EXPECT_FALSE(events.empty());
    // The mission list replaced the sign-in's one mission with the list reply's two, one achieved.
    ASSERT_EQ(user().GetUserMissionList().size(), 2u);
    EXPECT_EQ(user().GetUserMissionList()[1].MissionId, 12u);
    EXPECT_EQ(user().GetUserMissionList()[1].State, Ovani::Utility::MissionState::Achieved);

    // Every body as the server saw it, decoded by python3-msgpack.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/system/entrypoint", ""},
        {"/system/version", ""},
        {"/system/time", ""},
        {"/user/authorize", "{str:1:str:" + uuid + "}"},
        {"/user/sign_in", "{str:1:int:1}"},
        {"/quest/daily_schedule", ""},
        {"/gacha/daily_schedule", ""},
        {"/regular_event/daily_schedule", ""},
        {"/shop/daily_schedule", ""},
        {"/banner/daily_schedule", ""},
        {"/home/daily_schedule", ""},
        {"/user_mission/list", ""},
    };
    const auto captured = server_.captured();
    ASSERT_EQ(captured.size(), expected.size());
    std::vector<OvaniTest::Bytes> bodies;
    for (size_t i = 0; i < captured.size(); ++i) {
        EXPECT_EQ(captured[i].path, expected[i].first);
        EXPECT_TRUE(captured[i].hashOk) << captured[i].path;
        if (expected[i].second.empty()) EXPECT_TRUE(captured[i].body.empty()) << captured[i].path;
        else bodies.push_back(captured[i].body);
    }
    const auto decoded = OvaniTest::PythonDecode(bodies);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0], expected[3].second);
    EXPECT_EQ(decoded[1], expected[4].second);
    // Only the authorisation carries no token; every request after it does.
    EXPECT_EQ(captured[3].Header("X-Korva-Token"), nullptr);
    // Neither the account UUID nor the token reaches the log.
    EXPECT_FALSE(log.Contains(uuid));
    EXPECT_FALSE(log.Contains("tok-7f3a9c"));
    ASSERT_NE(captured[4].Header("X-Korva-Token"), nullptr);
    EXPECT_EQ(*captured[4].Header("X-Korva-Token"), "tok-7f3a9c");
}

}  // namespace
}  // namespace api_test
