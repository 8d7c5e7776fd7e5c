#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/SystemTimeManager.h"
#include "app/links/Attribution.h"
#include "app/links/NotificationManager.h"
#include "app/links/SchemeController.h"
#include "app/links/WebUrl.h"
#include "app/ports/RoomFacts.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Notifications.h"
#include "engine/scene/SceneObject.h"
#include "framework/deeplink/DeepLinkManager.h"

namespace {

using namespace Ovani;

using Utility::DeepLinkTrackTag;
using Utility::SchemeMethodType;

class LinksTest : public ::testing::Test {
protected:
    Utility::UserDataManager& Pending() { return Utility::UserDataManager::Instance(); }
    Engine::World world;
    Engine::World::Scope scope{world};
};

TEST_F(LinksTest, FriendAndRoomLinksBecomeTheUserDatasPendingLink) {
    Engine::LogCapture log;
    SchemeController::Initialize();
    SchemeController::Initialize();
    EXPECT_TRUE(log.Contains("SchemeController.Initialize. True")) << "a second pass only logs";

    Framework::DeepLinkManager::OnDeepLinkActivated(
        "ovani://app/friend?usercode=4412&_tr=2&af_dp=ovani%3A%2F%2Fapp%2Ffriend%3Fusercode%3D4412");
    EXPECT_EQ(Pending().schemeType, SchemeMethodType::Friend);
    EXPECT_EQ(Pending().schemeParamUserCode, 4412u);
    EXPECT_EQ(Pending().schemeURI, "ovani://app/friend?usercode=4412") << "the decoded inner link";
    EXPECT_EQ(Pending().schemeTrackTag, DeepLinkTrackTag::Line);

    Framework::DeepLinkManager::OnDeepLinkActivated("ovani://app/room?roomid=r-778899&_tr=x1");
    EXPECT_EQ(Pending().schemeType, SchemeMethodType::Room);
    EXPECT_EQ(Pending().schemeParamRoomId, "r-778899");
    EXPECT_EQ(Pending().schemeURI, "ovani://app/room?roomid=r-778899&_tr=x1");
    EXPECT_FALSE(Pending().schemeParamUserCode.has_value()) << "the earlier link is cleared";
    EXPECT_EQ(Pending().schemeTrackTag, DeepLinkTrackTag::Unknown) << "a tag that is no number";

    Framework::DeepLinkManager::OnDeepLinkActivated("ovani://app/room?roomid=1&_tr=42");
    EXPECT_EQ(static_cast<int>(Pending().schemeTrackTag), 42) << "any integer is kept";
}

TEST_F(LinksTest, LinksWithoutAValidIdOrWithAForeignForwardStoreNothingOfIt) {
    SchemeController::Initialize();
    Framework::DeepLinkManager::OnDeepLinkActivated("ovani://app/room?roomid=55");
    Engine::LogCapture log;
    for (const char* url : {"ovani://app/friend?_tr=1", "ovani://app/friend?usercode=a%2Fb",
                            "ovani://app/friend?usercode=<script>", "ovani://app/friend?usercode=12ab",
                            "ovani://app/friend?usercode=-5", "ovani://app/friend?usercode=0",
                            "ovani://app/friend?usercode=18446744073709551616", "ovani://app/room?roomid=",
                            "ovani://app/room?roomid=a/b"}) {
        Framework::DeepLinkManager::OnDeepLinkActivated(url);
        EXPECT_EQ(Pending().schemeType, SchemeMethodType::Room) << url;
        EXPECT_EQ(Pending().schemeParamRoomId, "55") << url;
    }
    EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "<script>")) << "link values stay out of warnings";

    Framework::DeepLinkManager::OnDeepLinkActivated("ovani://app/friend?usercode=18446744073709551615");
    EXPECT_EQ(Pending().schemeParamUserCode, 18446744073709551615u) << "the largest code";
    Framework::DeepLinkManager::OnDeepLinkActivated(
        "ovani://app/friend?usercode=99&af_dp=https%3A%2F%2Fevil.example%2Fpage");
    EXPECT_EQ(Pending().schemeParamUserCode, 99u);
    EXPECT_EQ(Pending().schemeURI, "ovani://app/friend?usercode=99&af_dp=https%3A%2F%2Fevil.example%2Fpage")
        << "a forward to somewhere else is not kept";
}

TEST_F(LinksTest, TheWebViewOpensOnlyServerGivenHttpAddresses) {
    WebUrlFields f;
    f.WebUrlHelp = "https://help.example/faq";
    f.WebUrlTransactionAndroid = "https://example/tx-android";
    f.WebUrlTransactionIOS = "https://example/tx-ios";
    WebUrl::Initialize(f);
    EXPECT_EQ(WebUrl::Transaction(), "https://example/tx-android");
    EXPECT_EQ(WebUrl::Help(), "https://help.example/faq");
    EXPECT_TRUE(WebUrl::IsAllowedForWebView("https://help.example/faq"));
    EXPECT_FALSE(WebUrl::IsAllowedForWebView("https://help.example/other"));
    EXPECT_FALSE(WebUrl::IsAllowedForWebView("")) << "an empty address does nothing";
    WebUrl::RegisterServerAddress("javascript:alert(1)");
    WebUrl::RegisterServerAddress("http://notice.example/1");
    EXPECT_FALSE(WebUrl::IsAllowedForWebView("javascript:alert(1)"));
    EXPECT_TRUE(WebUrl::IsAllowedForWebView("http://notice.example/1"));
    for (const char* bad : {"file:///data/x", "intent://x", "data:text/html,x", "https://", "https://a b"}) {
        EXPECT_FALSE(WebUrl::IsHttpAddress(bad)) << bad;
    }
    WebUrl::Initialize({});
    EXPECT_TRUE(WebUrl::Help().empty()) << "a later reply overwrites all eleven";
}

TEST_F(LinksTest, StaminaNotificationFollowsPauseAndResume) {
    auto& time = Ovani::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return 0.0f; });
    time.SetSystemTime(1709332200);  // 2024-03-01 22:30 UTC
    auto& param = NotificationManager::ScheduleStaminaRecoverParam::Current();
    param.StaminaRecoverTime = 1709332200 + 3600;
    auto* host = Engine::SceneObject::Create("Notifications");
    auto* manager = host->AddComponent<NotificationManager>();
    auto& center = Engine::NotificationCenter::Current();
    auto scheduled = [&] {
        return center.CheckScheduledNotificationStatus(1) == Engine::NotificationStatus::Scheduled;
    };
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(true);
    EXPECT_TRUE(scheduled());
    EXPECT_TRUE(manager->isScheduled());
    manager->OnApplicationPause(false);
    EXPECT_FALSE(scheduled());
    manager->OnApplicationPause(false);  // withdraws also when nothing is scheduled
    EXPECT_FALSE(manager->isScheduled());

    param.IsActive = false;
    manager->OnApplicationPause(true);
    EXPECT_TRUE(manager->isScheduled()) << "marked, but nothing added";
    EXPECT_FALSE(scheduled());
    manager->OnApplicationPause(false);
    param.IsActive = true;
    param.StaminaRecoverTime = 0;  // stamina above its maximum
    manager->OnApplicationPause(true);
    EXPECT_FALSE(scheduled()) << "a past fire time is not scheduled";
    manager->OnApplicationPause(false);
    param.StaminaRecoverTime = 1709332200 + 60;
    manager->OnApplicationQuit();
    EXPECT_TRUE(scheduled());
    manager->OnApplicationPause(false);
    Engine::DestroyImmediate(host);
    EXPECT_TRUE(scheduled()) << "a manager that goes while not scheduled schedules";
}

TEST_F(LinksTest, AManagerLeftAtTheWorldsEndDoesNotFail) {
    auto* host = Engine::SceneObject::Create("Notifications");
    host->AddComponent<NotificationManager>();
}

class Room : public IRoomFacts {
public:
    bool IsRoomPrivate() const override { return isPrivate; }
    std::string HostPlayerUserId() const override { return "host"; }
    std::vector<std::string> PlayerUserIds() const override { return {"me", "host", "guest"}; }
    bool IsFriend(const std::string& id) const override { return friends.count(id) > 0; }
    bool isPrivate = false;
    std::set<std::string> friends;
};

TEST_F(LinksTest, AttributionEventsCarryTheInstallIdAndTheRoom) {
    auto* host = Engine::SceneObject::Create("Attribution");
    host->AddComponent<AttributionObject>()->Start();
    AttributionService& service = AttributionService::Current();
    EXPECT_TRUE(service.started);
    EXPECT_EQ(service.currencyCode, "JPY");
    EXPECT_EQ(service.receiverName, "Attribution");
    EXPECT_EQ(service.developerKey.size(), 22u);

    AdUtility::InstallIdSource() = [] { return "install-1"; };
    AdUtility::LogCommon("first_wake_up");
    ASSERT_EQ(service.events.size(), 1u);
    EXPECT_EQ(service.events[0].name, "first_wake_up");
    EXPECT_EQ(service.events[0].parameters.at("install_id"), "install-1");

    auto shared = std::make_shared<Room>();
    Room& room = *shared;
    Engine::World::Current().Provide<IRoomFacts>(shared);
    struct Case {
        JoinRoute route;
        std::set<std::string> friends;
        bool isPrivate;
        const char* isFriend;
        const char* routeName;
    };
    const Case cases[] = {
        {JoinRoute::Host, {"host"}, true, "1", "Host"},
        {JoinRoute::Host, {"guest"}, false, "0", "Host"},
        {JoinRoute::InputRoomId, {"guest"}, false, "1", "InputRoomId"},
        {JoinRoute::QR, {}, false, "0", "QR"},
    };
    for (const Case& c : cases) {
        room.friends = c.friends;
        room.isPrivate = c.isPrivate;
        AdUtility::MultiJoinRoute() = c.route;
        AdUtility::LogMultiBattleStart();
        const auto& e = service.events.back();
        EXPECT_EQ(e.name, "multi_battle_start");
        EXPECT_EQ(e.parameters.at("is_friend"), c.isFriend) << c.routeName;
        EXPECT_EQ(e.parameters.at("is_private"), c.isPrivate ? "1" : "0");
        EXPECT_EQ(e.parameters.at("join_route"), c.routeName);
        EXPECT_EQ(e.parameters.at("install_id"), "install-1");
    }
}

}  // namespace
