// Rooms over real loopback sockets: the stand-in's Beast listener, plain and TLS, and the network
// WebSocket client. wss:// with the test CA joins; an unknown CA or a certificate for another host
// fails cleanly, with one log line and no token in it; ws:// to a host that is not this machine
// is refused before any connection is tried.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RealtimeRooms.h"
#include "RealtimeServer.h"
#include "TestCertificates.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "net/room/AppNetworkManager.h"
#include "support/RoomFakes.h"

namespace {

using Clock = std::chrono::steady_clock;

// One client on real sockets: its own world, room fakes and room manager. Nothing runs in the
// background of the world here; its loop moves on when Until steps it.
struct NetClient {
    NetClient(const std::string& url, const std::string& token, const std::string& id, const std::string& ca = "") {
        Engine::World::Scope scope(world);
        // Wall time instead of a fixed step, because handshakes and socket traffic take real time
        // that a virtual clock would not follow.
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::WallFrameTimeSource>());
        fakes.user->id = id;
        fakes.user->name = id;
        fakes.user->token = token;
        fakes.endpoints->urls = {url};
        fakes.Install(world);
        room = &Ovani::AppNetworkManager::Of(world);
        // Set in the constructor, so the CA file is in place before a test can call CreateRoom or
        // JoinRoom.
        room->socketManager().SetTrustedCaFile(ca);
    }
    // Both managers are reset by hand while the fakes installed in the world are still alive:
    // members die in reverse order, so fakes would otherwise go before world. The room manager
    // goes before the socket manager, and the scope makes this world current meanwhile.
    ~NetClient() {
        Engine::World::Scope scope(world);
        world.Reset<Ovani::AppNetworkManager>();
        world.Reset<Ovani::Network::SocketManager>();
    }
    // The scope ends after fn's result has been made, so fn runs entirely with this world current.
    template <class F>
    decltype(auto) Do(F&& fn) {
        Engine::World::Scope scope(world);
        return fn();
    }
    Engine::World world;
    OvaniTest::RoomFakes fakes;
    Ovani::AppNetworkManager* room = nullptr;
};

// Steps the clients (real time) until `done` holds or five seconds pass.
bool Until(std::initializer_list<NetClient*> clients, const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before any step, so one that already holds returns at once.
    while (!done() && Clock::now() < deadline) {
        for (NetClient* c : clients) c->world.Get<Engine::PlayerLoop>().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again because the last step may have met the condition just as the deadline passed.
    return done();
}

TEST(RoomLoopbackTest, TlsWithTheTestCaJoinsAndBadCertificatesFailCleanly) {
    OvaniTest::TestCertificates pki;
    OvaniTest::RealtimeRooms rooms(OvaniTest::RealtimeFixtures::Default());
    OvaniTest::RealtimeServer secure(rooms, OvaniTest::TlsIdentity{pki.serverCert(), pki.serverKey()});
    // Both servers share one set of rooms, so a client that got past the wrong host's certificate
    // would find the same room "tls".
    OvaniTest::RealtimeServer wrongHost(rooms, OvaniTest::TlsIdentity{pki.wrongHostCert(), pki.wrongHostKey()});
    ASSERT_EQ(secure.url().rfind("wss://", 0), 0u);

    NetClient a(secure.url(), "tokA", "uA", pki.caFile());
    ASSERT_TRUE(a.Do([&] { return a.room->CreateRoom("tls", 1, false); }));
    ASSERT_TRUE(Until({&a}, [&] { return a.room->IsOnline() && a.room->RoomID() == "tls"; }));

    struct Case {
        const char* what;
        std::string url, ca;
    };
    const std::vector<Case> cases = {
        {"an unknown CA", secure.url(), pki.otherCaFile()},
        {"a certificate for another host", wrongHost.url(), pki.caFile()},
    };
    for (const Case& c : cases) {
        // Captures from before the client exists, so lines written during its construction are
        // checked too.
        Engine::LogCapture log;
        NetClient b(c.url, "tokB", "uB", c.ca);
        int left = 0;
        // True here means just that the attempt began; the certificate failure arrives later, as a
        // room leave while Until steps the world.
        ASSERT_TRUE(b.Do([&] { return b.room->JoinRoom("tls"); })) << c.what;
        b.room->onRoomLeave.push_back([&] { ++left; });
        // The first client is stepped as well, so that it would hear of a new member and its count
        // of one below means something.
        ASSERT_TRUE(Until({&a, &b}, [&] { return left == 1; })) << c.what;
        EXPECT_FALSE(b.room->IsOnline()) << c.what;
        EXPECT_EQ(a.room->Players().size(), 1u) << c.what << ": not joined";
        size_t errors = 0;
        for (const auto& e : log.Entries()) {
            // Every captured line is searched for the token, not just the error lines counted
            // next.
            EXPECT_EQ(e.message.find("tokB"), std::string::npos) << c.what << ": " << e.message;
            if (e.message.rfind("[WS] OnError exception:", 0) == 0) ++errors;
        }
        EXPECT_EQ(errors, 1u) << c.what;
    }
}

TEST(RoomLoopbackTest, PlainWebSocketsOnlyToThisMachine) {
    OvaniTest::RealtimeRooms rooms(OvaniTest::RealtimeFixtures::Default());
    OvaniTest::RealtimeServer plain(rooms);
    Engine::LogCapture log;
    NetClient far("ws://192.0.2.10:4000", "tokA", "uA");
    int left = 0;
    ASSERT_TRUE(far.Do([&] { return far.room->CreateRoom("plain", 1, false); }));
    far.room->onRoomLeave.push_back([&] { ++left; });
    ASSERT_TRUE(Until({&far}, [&] { return left == 1; }));
    EXPECT_TRUE(log.Contains("InsecureUrl"));
    EXPECT_FALSE(log.Contains("tokA"));
    // Read before a and b connect, since they use these same rooms and would raise the count.
    EXPECT_EQ(rooms.upgradeCount(), 0u);

    // The same over loopback joins, and events cross the real sockets.
    NetClient a(plain.url(), "tokA", "uA");
    NetClient b(plain.url(), "tokB", "uB");
    ASSERT_TRUE(a.Do([&] { return a.room->CreateRoom("plain", 1, false); }));
    // The room must exist before b asks to join it.
    ASSERT_TRUE(Until({&a}, [&] { return a.room->IsOnline() && !a.room->RoomID().empty(); }));
    ASSERT_TRUE(b.Do([&] { return b.room->JoinRoom("plain"); }));
    ASSERT_TRUE(Until({&a, &b}, [&] { return a.room->Players().size() == 2 && b.room->Players().size() == 2; }));
    EXPECT_EQ(b.room->hostUserId(), "uA");
}

}  // namespace
