// The entry point's address checks and the replies of the other start-up requests.
#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "engine/core/Debug.h"
#include "net/api/schedule/ScheduleRequests.h"
#include "net/api/system/ServerAddresses.h"
#include "net/api/system/SystemRequests.h"
#include "net/ports/ContentAddressSink.h"
#include "pipeline/URLSetting.h"
#include "serialization/MsgPackWriter.h"

namespace api_test {
namespace {

using namespace Ovani::Api;
using System::AddressKind;

// Payload for a reply that decodes as a MessagePack map with no entries, so every response field
// is absent. Pushed as a script's data, it tests what a successful reply does when the server
// names nothing.
std::vector<uint8_t> EmptyMap() {
    Framework::MsgPackWriter w;
    w.WriteMapHeader(0);
    return w.ToArray();
}

TEST(ServerAddressCheck, OnlySecureSchemesOffThisMachine) {
    struct Case {
        const char* url;
        AddressKind kind;
        bool allowed;
    };
    const Case cases[] = {
        {"https://assets.example/v3", AddressKind::Web, true},
        {"HTTPS://assets.example/v3", AddressKind::Web, true},
        {"http://assets.example/v3", AddressKind::Web, false},
        {"http://127.0.0.1:8080/v3", AddressKind::Web, true},
        {"http://localhost/v3", AddressKind::Web, true},
        {"ftp://assets.example/", AddressKind::Web, false},
        {"javascript:alert(1)", AddressKind::Web, false},
        {"file:///etc/passwd", AddressKind::Web, false},
        {"https://user:pw@assets.example/", AddressKind::Web, false},
        {"wss://socket.example/socket", AddressKind::Web, false},
        {"wss://socket.example/socket", AddressKind::Socket, true},
        {"ws://socket.example/socket", AddressKind::Socket, false},
        {"ws://127.0.0.1:4000/socket", AddressKind::Socket, true},
        {"https://socket.example/socket", AddressKind::Socket, false},
        {"https://store.example/app", AddressKind::Store, true},
        {"market://details?id=app", AddressKind::Store, true},
        {"itms-apps://apps.example/app", AddressKind::Store, true},
        {"market:", AddressKind::Store, false},
        {"intent://evil", AddressKind::Store, false},
        {"http://store.example/app", AddressKind::Store, false},
        {"market://details?id=app", AddressKind::Web, false},
        {"", AddressKind::Web, false},
        {"no-scheme", AddressKind::Web, false},
    };
    // Streaming the URL into the expectation makes a failure name its row, and EXPECT lets the
    // remaining rows still run.
    for (const auto& c : cases) EXPECT_EQ(System::IsAllowedAddress(c.url, c.kind), c.allowed) << c.url;
}

// Keeps each registration as one string, so a test can compare the number, order and content of
// calls in a single vector comparison.
class RecordingSink : public System::IContentAddressSink {
public:
    void RegisterAddress(const std::string& asset, const std::string& sound) override {
        // An empty sound address still leaves the separator: asset "a" with sound "" is stored as
        // "a ".
        calls.push_back(asset + " " + sound);
    }
    std::vector<std::string> calls;
};

TEST_F(ApiTest, EntrypointLeavesRefusedAddressesOutAndAppliesTheRest) {
    auto& addresses = System::ServerAddresses::Instance();
    auto sink = std::make_shared<RecordingSink>();
    auto crash = std::make_shared<RecordingCrashReporter>();
    client_.world().Provide<System::IContentAddressSink>(sink);
    client_.world().Provide<System::ICrashReporter>(crash);
    // The store and socket defaults have to be set before the reply is applied; otherwise the
    // checks below could not tell a kept default from an overwritten one.
    manager().settings().storeUrl = "https://store.example/default";
    Ovani::Network::URLSetting::Current().SetupDefault("https://api.example");

    System::SystemEntrypointResponse reply;
    reply.AssetUrl = "https://assets.example/v4?sig=secret";
    reply.SoundUrl = "http://sound.example/v4";  // plain http off this machine
    reply.SocketUrl = "ws://socket.example/socket";
    reply.StoreUrl = "javascript:steal()";
    reply.WebUrlHelp = "https://web.example/help";
    reply.WebUrlNews = "http://web.example/news";
    reply.AssetVersion = "4.0.0";
    Engine::LogCapture log;
    // The four refused are SoundUrl, SocketUrl, StoreUrl and WebUrlNews. The return value counts
    // refusals, and the log holds one error for each.
    EXPECT_EQ(System::ApplyEntrypoint(reply), 4);
    // Refusals name the kind of address only, never the address itself.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 4u);
    EXPECT_FALSE(log.Contains("steal"));
    EXPECT_FALSE(log.Contains("sound.example"));

    EXPECT_EQ(addresses.assetUrl, "https://assets.example/v4?sig=secret");
    // A refused sound or web address reads as empty, while a refused socket or store address
    // leaves the earlier default in force.
    EXPECT_EQ(addresses.soundUrl, "");
    // The sink is called once even though the sound address was refused. The trailing space is the
    // separator before that empty sound, and the asset address keeps its query here.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"https://assets.example/v4?sig=secret "}));
    EXPECT_EQ(Ovani::Network::URLSetting::Current().GetSocketUrl(), "wss://api.example");
    EXPECT_EQ(manager().settings().storeUrl, "https://store.example/default");
    EXPECT_EQ(addresses.web.Help, "https://web.example/help");
    EXPECT_EQ(addresses.web.News, "");
    // The crash reporter gets addresses without their query, and the asset version.
    EXPECT_EQ(crash->metadata["asset_url"], "https://assets.example/v4");
    EXPECT_EQ(crash->metadata["asset_version"], "4.0.0");
}

TEST_F(ApiTest, EntrypointReplyWithoutAddressesKeepsTheDefaults) {
    manager().settings().storeUrl = "https://store.example/default";
    Ovani::Network::URLSetting::Current().SetupDefault("https://api.example");
    OvaniTest::GameApiServer::Script script;
    script.data = EmptyMap();
    server_.Push("/system/entrypoint", script);
    auto r = Run<System::SystemEntrypointRequest>();
    // Testing the pointer first stops the test on a null request instead of dereferencing it.
    ASSERT_TRUE(r && r->IsSucceeded());
    EXPECT_EQ(Ovani::Network::URLSetting::Current().GetSocketUrl(), "wss://api.example");
    EXPECT_EQ(manager().settings().storeUrl, "https://store.example/default");
    EXPECT_EQ(System::ServerAddresses::Instance().assetUrl, "");
}

TEST_F(ApiTest, TimeReplyWithoutTimeLeavesTheClock) {
    int calls = 0;
    client_.world().Provide<System::ISystemTimeSink>(std::make_shared<TimeSink>([&](uint64_t) { ++calls; }));
    OvaniTest::GameApiServer::Script script;
    script.data = EmptyMap();
    server_.Push("/system/time", script);
    ASSERT_TRUE(Run<System::SystemTimeRequest>()->IsSucceeded());
    EXPECT_EQ(calls, 0);
    // Nothing is pushed for this second request, so the server's ordinary reply answers it and the
    // count goes from 0 to 1. This proves the sink is connected, so the zero above really came
    // from the missing time.
    ASSERT_TRUE(Run<System::SystemTimeRequest>()->IsSucceeded());
    EXPECT_EQ(calls, 1);
}

TEST_F(ApiTest, TutorialRequestsReadSingleRecordsAndTheCardPool) {
    auto quests = Run<Schedule::TutorialQuestsRequest>();
    ASSERT_TRUE(quests && quests->IsSucceeded());
    // Single records are held by pointer, so this has to be a fatal assertion: the next line
    // dereferences the record. A nil in the reply becomes a null pointer, as Quest shows.
    ASSERT_NE(quests->ResponseData.QuestGroupSchedule, nullptr);
    EXPECT_EQ(quests->ResponseData.QuestGroupSchedule->Id, 900u);
    ASSERT_NE(quests->ResponseData.QuestGroup, nullptr);
    EXPECT_EQ(quests->ResponseData.QuestGroup->Id, 90u);
    EXPECT_EQ(quests->ResponseData.Quest, nullptr);  // nil in the reply

    auto cards = Run<Schedule::TutorialGachaCardListRequest>();
    ASSERT_TRUE(cards && cards->IsSucceeded());
    // Fatal as well, since the checks below index element 1.
    ASSERT_EQ(cards->ResponseData.CardList.size(), 2u);
    EXPECT_EQ(cards->ResponseData.CardList[1].CardId, 1002u);
    EXPECT_TRUE(cards->ResponseData.CardList[1].IsPickup);
    EXPECT_EQ(Ovani::Master::TutorialGachaWeightSum(cards->ResponseData.CardList), 100u);
}

}  // namespace
}  // namespace api_test
