// The network WebSocket client against the stand-in real-time server on loopback (plain and
// TLS): opening, closing with codes, refused and cut-off upgrades, certificate checks, size
// caps, lost connections. Notifications arrive on the client world's main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "LoopbackServer.h"
#include "PhoenixTestClient.h"
#include "RealtimeServer.h"
#include "TestCertificates.h"
#include "engine/core/Debug.h"

using namespace Engine;
using rt_test::Bin;
using rt_test::json;
using rt_test::RawClient;

namespace {

class WebSocketTest : public ::testing::Test {
protected:
    static WebSocketOptions Options(const std::string& base, const std::string& token = "tokA") {
        WebSocketOptions o;
        o.url = base + "/socket/websocket?token=" + token;
        return o;
    }
    // Steps the client's world until done() holds; false after a few seconds.
    template <class F>
    static bool StepUntil(RawClient& c, F done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            c.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    RawClient& Open(const WebSocketOptions& options) {
        RawClient& c = clients_.emplace_back();
        c.Connect(WebSocketConnector::Of(c.world()), options);
        EXPECT_TRUE(StepUntil(c, [&] { return c.opened || c.endings > 0; }));
        return c;
    }
    static bool Ended(RawClient& c) {
        return StepUntil(c, [&] { return c.endings > 0; });
    }
    // Whether the server has taken up a connection of `userId`: the client hears its upgrade
    // answered before the server's side of the accept has ended, so a close or a drop asked for
    // in between would find nothing to end.
    bool Attached(RawClient& c, const std::string& userId) {
        return StepUntil(c, [&] {
            const json snapshot = json::parse(rooms_.Snapshot());
            for (const auto& connection : snapshot["connections"]) {
                if (connection["userId"] == userId) return true;
            }
            return false;
        });
    }

    OvaniTest::RealtimeRooms rooms_{OvaniTest::RealtimeFixtures::Default()};
    OvaniTest::RealtimeServer server_{rooms_};
    std::deque<RawClient> clients_;
};

TEST_F(WebSocketTest, ConnectionOpensTalksAndEndsWithTheClosersCode) {
    RawClient& a = Open(Options(server_.url()));
    ASSERT_TRUE(a.opened);
    EXPECT_EQ(a.socket()->state(), WebSocketState::Open);
    const std::string ref = a.Heartbeat();
    ASSERT_TRUE(a.sendOk);
    ASSERT_TRUE(StepUntil(a, [&] { return !a.frames.empty(); }));
    EXPECT_EQ(a.frames[0].ref, ref);
    EXPECT_EQ(a.frames[0].status(), "ok");

    // Closed by the server with each code the room tells apart, reason and all.
    for (uint16_t code : {uint16_t{1000}, uint16_t{4000}, uint16_t{4001}}) {
        RawClient& c = Open(Options(server_.url(), "tokB"));
        ASSERT_TRUE(c.opened);
        ASSERT_TRUE(Attached(c, "uB"));
        rooms_.CloseConnections("uB", code, "closed " + std::to_string(code));
        ASSERT_TRUE(Ended(c));
        ASSERT_TRUE(c.closed.has_value()) << code;
        EXPECT_EQ(c.closed->first, code);
        EXPECT_EQ(c.closed->second, "closed " + std::to_string(code));
        EXPECT_EQ(c.socket()->state(), WebSocketState::Closed);
        EXPECT_FALSE(c.SendRaw({0xC0}));
    }

    // Closed from here: the server answers with the same code (no reason); without one, 1000.
    a.socket()->Close(4000, "Bye!");
    EXPECT_EQ(a.socket()->state(), WebSocketState::Closing);
    ASSERT_TRUE(Ended(a));
    EXPECT_EQ(*a.closed, (std::pair<uint16_t, std::string>{4000, ""}));
    RawClient& b = Open(Options(server_.url(), "tokC"));
    b.socket()->Close();
    ASSERT_TRUE(Ended(b));
    EXPECT_EQ(b.closed->first, 1000);
    // Every ending came once, and the server let go of every connection.
    for (RawClient& c : clients_) EXPECT_EQ(c.endings, 1);
    EXPECT_TRUE(StepUntil(a, [&] { return json::parse(rooms_.Snapshot())["connections"].empty(); }));
}

// A loop with nothing to do waits on the connections: the first arrival ends the wait, and
// with nothing on the way the wait lasts its limit, not longer, even below a millisecond, and
// not shorter either after a wait that traffic ended.
TEST_F(WebSocketTest, AwaitTrafficEndsAtTheFirstArrivalOrAtItsLimit) {
    using Clock = std::chrono::steady_clock;
    RawClient& a = Open(Options(server_.url()));
    ASSERT_TRUE(a.opened);
    WebSocketConnector& network = WebSocketConnector::Of(a.world());
    constexpr int kWaits = 40;
    constexpr auto kLimit = std::chrono::microseconds(200);
    // Each wait's length: none may end before its limit. A loaded machine may stretch any of
    // them, but a wait rounded up to whole milliseconds never lasts under one, so the shortest
    // tells the rounding apart from the load.
    const auto quietWaits = [&] {
        int traffic = 0;
        Clock::duration shortest = Clock::duration::max();
        for (int i = 0; i < kWaits; ++i) {
            const auto start = Clock::now();
            traffic += network.AwaitTraffic(kLimit) ? 1 : 0;
            const auto took = Clock::now() - start;
            shortest = std::min(shortest, took);
        }
        return std::pair{traffic, shortest};
    };
    const auto [quietTraffic, quiet] = quietWaits();
    EXPECT_EQ(quietTraffic, 0);
    EXPECT_GE(quiet, kLimit);
    EXPECT_LT(quiet, std::chrono::milliseconds(1));

    // A heartbeat's answer ends the waits long before their limit, and is handed over by the
    // frame after them.
    a.Heartbeat();
    ASSERT_TRUE(a.sendOk);
    const auto start = Clock::now();
    for (int i = 0; i < 10 && a.frames.empty(); ++i) {
        const size_t before = a.frames.size();
        EXPECT_TRUE(network.AwaitTraffic(std::chrono::seconds(5)));
        EXPECT_EQ(a.frames.size(), before);
        a.Step();
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(a.frames[0].status(), "ok");

    // A timer left over from the wait that traffic ended would end the next wait at once.
    const auto [afterTraffic, after] = quietWaits();
    EXPECT_EQ(afterTraffic, 0);
    EXPECT_GE(after, kLimit);
}

TEST_F(WebSocketTest, RefusedAndCutOffUpgradesTellWhatHappened) {
    rooms_.SetMaintenance(true);
    RawClient& maintenance = Open(Options(server_.url()));
    ASSERT_TRUE(maintenance.error.has_value());
    EXPECT_EQ(maintenance.error->first, WebSocketError::Upgrade);
    EXPECT_EQ(maintenance.socket()->upgradeStatus(), 400);
    EXPECT_EQ(maintenance.socket()->upgradeBody(),
              (std::vector<uint8_t>{0x81, 0xA6, 's', 't', 'a', 't', 'u', 's', 0xD2, 0x00, 0x00, 0x07, 0xF8}));
    rooms_.SetMaintenance(false);

    RawClient& stranger = Open(Options(server_.url(), "nobody"));
    ASSERT_TRUE(stranger.error.has_value());
    EXPECT_EQ(stranger.error->first, WebSocketError::Upgrade);
    EXPECT_EQ(stranger.socket()->upgradeStatus(), 400);
    EXPECT_FALSE(stranger.socket()->upgradeBody().empty());

    rooms_.AbortNextUpgrade();
    RawClient& cut = Open(Options(server_.url()));
    ASSERT_TRUE(cut.error.has_value());
    EXPECT_EQ(cut.error->first, WebSocketError::Aborted) << cut.error->second;
    EXPECT_EQ(cut.socket()->upgradeStatus(), 0);

    // A server that takes the connection and never answers the upgrade: the upgrade time-out.
    OvaniTest::LoopbackServer silent;
    silent.Route("/socket/websocket", [](const OvaniTest::ServerRequest&) {
        OvaniTest::ServerReply r;
        r.hang = true;
        return r;
    });
    WebSocketOptions slow = Options("ws://127.0.0.1:" + std::to_string(silent.port()));
    slow.upgradeTimeoutMs = 50;
    RawClient& waited = Open(slow);
    ASSERT_TRUE(waited.error.has_value());
    EXPECT_EQ(waited.error->first, WebSocketError::Timeout);

    // Nothing listens: connecting fails.
    uint16_t freePort;
    {
        OvaniTest::LoopbackServer gone;
        freePort = gone.port();
    }
    RawClient& refused = Open(Options("ws://127.0.0.1:" + std::to_string(freePort)));
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->first, WebSocketError::Connect);
    for (RawClient& c : clients_) EXPECT_EQ(c.endings, 1);
}

TEST_F(WebSocketTest, TlsVerifiesTheChainAndTheHostNameAndKeepsTheTokenOutOfErrors) {
    OvaniTest::TestCertificates pki;
    OvaniTest::RealtimeServer secure(rooms_, OvaniTest::TlsIdentity{pki.serverCert(), pki.serverKey()});
    OvaniTest::RealtimeServer wrongHost(rooms_, OvaniTest::TlsIdentity{pki.wrongHostCert(), pki.wrongHostKey()});
    const std::string port = std::to_string(secure.port());
    struct Case {
        std::string base;
        std::string ca;
        WebSocketError expected;
    };
    const std::vector<Case> cases = {
        {"wss://127.0.0.1:" + port, pki.caFile(), WebSocketError::None},
        {"wss://localhost:" + port, pki.caFile(), WebSocketError::None},
        {"wss://127.0.0.1:" + port, "", WebSocketError::Tls},                  // system CAs only
        {"wss://127.0.0.1:" + port, pki.otherCaFile(), WebSocketError::Tls},  // an unknown CA
        {wrongHost.url(), pki.caFile(), WebSocketError::Tls},                 // a certificate for another host
        {"wss://127.0.0.1:" + port, "/nonexistent/ca.pem", WebSocketError::Tls},
    };
    LogCapture log;
    for (const Case& c : cases) {
        WebSocketOptions o = Options(c.base, "tok+D/=");
        o.url = c.base + "/socket/websocket?token=tok%2BD%2F%3D";
        o.trustedCaFile = c.ca;
        RawClient& client = Open(o);
        SCOPED_TRACE(c.base + " ca=" + c.ca);
        if (c.expected == WebSocketError::None) {
            EXPECT_TRUE(client.opened);
            client.Heartbeat();
            EXPECT_TRUE(StepUntil(client, [&] { return !client.frames.empty(); }));
            continue;
        }
        ASSERT_TRUE(client.error.has_value());
        EXPECT_EQ(client.error->first, c.expected) << client.error->second;
        EXPECT_EQ(client.error->second.find("tok"), std::string::npos) << client.error->second;
        EXPECT_EQ(client.error->second.find("socket/websocket"), std::string::npos) << client.error->second;
    }
    // The client leaves the logging to its caller.
    EXPECT_TRUE(log.Entries().empty());
    // The server name goes out for a host name, never for an address literal (RFC 6066).
    const std::vector<std::string> names = secure.serverNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "localhost"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), static_cast<long>(names.size()) - 1) << "127.0.0.1 is sent no SNI";

    // ws:// to another host is refused before any connection is tried.
    const size_t upgrades = rooms_.upgradeCount();
    const size_t accepted = server_.acceptedCount();
    for (const std::string host : {"realtime.example", "10.0.0.1", "127.0.0.1.example"}) {
        RawClient& plain = Open(Options("ws://" + std::string(host) + ":" + std::to_string(server_.port())));
        ASSERT_TRUE(plain.error.has_value());
        EXPECT_EQ(plain.error->first, WebSocketError::InsecureUrl) << host;
    }
    EXPECT_EQ(rooms_.upgradeCount(), upgrades);
    EXPECT_EQ(server_.acceptedCount(), accepted);
}

TEST_F(WebSocketTest, InboundSizeCapAndLostConnections) {
    WebSocketOptions small = Options(server_.url());
    small.maxMessageBytes = 80;
    RawClient& a = Open(small);
    ASSERT_TRUE(a.opened);
    const json room = {{"1", "r1"}, {"2", "uA"}, {"3", 4}, {"4", 1001}, {"5", false}};
    a.Join("r1", {{"2", "uA"}}, &room);  // the reply fits; the room's record does not
    ASSERT_TRUE(Ended(a));
    ASSERT_TRUE(a.error.has_value());
    EXPECT_EQ(a.error->first, WebSocketError::TooLarge);
    EXPECT_EQ(a.frames.size(), 1u);

    RawClient& b = Open(Options(server_.url(), "tokB"));
    ASSERT_TRUE(Attached(b, "uB"));
    rooms_.DropConnections("uB");
    ASSERT_TRUE(Ended(b));
    ASSERT_TRUE(b.error.has_value());
    EXPECT_EQ(b.error->first, WebSocketError::Io) << b.error->second;

    // Torn down here: one Aborted, and the server sees the connection go.
    RawClient& c = Open(Options(server_.url(), "tokC"));
    c.socket()->Abort();
    c.socket()->Abort();
    ASSERT_TRUE(Ended(c));
    EXPECT_EQ(c.error->first, WebSocketError::Aborted);
    EXPECT_TRUE(StepUntil(c, [&] { return json::parse(rooms_.Snapshot())["connections"].empty(); }));

    // Gone while connecting, or while open: nothing more is delivered.
    RawClient& d = clients_.emplace_back();
    d.Connect(WebSocketConnector::Of(d.world()), Options(server_.url(), "tokD"));
    d.Drop();
    RawClient& e = Open(Options(server_.url(), "tokB"));
    e.Drop();
    for (int i = 0; i < 50; ++i) {
        d.Step();
        e.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(d.endings + e.endings, 0);
    EXPECT_FALSE(d.opened);
}

TEST_F(WebSocketTest, ConnectorOfAWorldIsTheOneItWasGiven) {
    class Recording : public WebSocketConnector {
    public:
        std::unique_ptr<WebSocket> Create(WebSocketOptions options) override {
            urls.push_back(options.url);
            return nullptr;
        }
        std::vector<std::string> urls;
    };
    World one, two;
    auto given = std::make_shared<Recording>();
    one.Provide<WebSocketConnector>(given);
    EXPECT_EQ(&WebSocketConnector::Of(one), given.get());
    WebSocketConnector& network = WebSocketConnector::Of(two);
    EXPECT_NE(&network, given.get());
    EXPECT_EQ(&WebSocketConnector::Of(two), &network);  // made once
    one.Withdraw<WebSocketConnector>(given.get());
    EXPECT_NE(&WebSocketConnector::Of(one), given.get());

    struct Case {
        std::string url;
        WebSocketError error;
    };
    for (const Case& c : std::vector<Case>{{"wss://rt.example/socket", WebSocketError::None},
                                           {"WSS://RT.example:8443", WebSocketError::None},
                                           {"ws://localhost:4000", WebSocketError::None},
                                           {"ws://[::1]:4000/x?y", WebSocketError::None},
                                           {"ws://rt.example", WebSocketError::InsecureUrl},
                                           {"https://rt.example", WebSocketError::InvalidUrl},
                                           {"wss://", WebSocketError::InvalidUrl},
                                           {"wss://rt.example:99999", WebSocketError::InvalidUrl},
                                           {"wss://user@rt.example", WebSocketError::InvalidUrl}}) {
        WebSocketError error = WebSocketError::Protocol;
        auto address = ParseWebSocketUrl(c.url, &error);
        EXPECT_EQ(error, c.error) << c.url;
        EXPECT_EQ(address.has_value(), c.error == WebSocketError::None) << c.url;
    }
    auto address = ParseWebSocketUrl("WSS://RT.example:8443");
    ASSERT_TRUE(address);
    EXPECT_TRUE(address->secure);
    EXPECT_EQ(address->host, "rt.example");
    EXPECT_EQ(address->port, 8443);
    EXPECT_EQ(address->target, "/");
    EXPECT_EQ(ParseWebSocketUrl("ws://127.0.0.1/socket/websocket?token=a%2Bb")->target, "/socket/websocket?token=a%2Bb");
    EXPECT_EQ(ParseWebSocketUrl("wss://rt.example")->port, 443);
}

}  // namespace
