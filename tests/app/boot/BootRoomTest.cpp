// The room as the boot wires it: the reboot's teardown reaches the room through the wired room
// connection, so a client in a room leaves it, its socket closes and nothing more goes out; and
// the boot's trusted CA reaches the sockets the room opens, so a wss:// room with the test CA
// joins while a certificate of a CA the client was not given is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RealtimeRooms.h"
#include "RealtimeServer.h"
#include "TestCertificates.h"
#include "app/boot/BootWiring.h"
#include "app/boot/RebootScene.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/Task.h"
#include "net/room/RoomHarness.h"
#include "support/RoomFakes.h"

namespace {

using Ovani::AppNetworkManager;
using OvaniTest::RoomClient;
using OvaniTest::RoomHarness;

bool Has(const std::string& line, const std::string& key, const std::string& value) {
    return line.find("\"" + key + "\":\"" + value + "\"") != std::string::npos;
}

TEST(BootRoomTest, TheRebootLeavesTheRoomClosesItsSocketAndSendsNothingAfter) {
    RoomHarness h;
    RoomClient& host = h.Add("tokA", "uA", "Alice");
    RoomClient& b = h.Add("tokB", "uB", "Bob");
    Ovani::Boot::WireServices(b.world, {});
    ASSERT_TRUE(h.MakeRoom());
    h.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uA", "Alice"}, {"uB", "Bob"}});
    const std::string barrier = "Ovani.GameStateID.Wait";
    host.Do([&] { host.room->StartWaitingState(barrier); });
    ASSERT_TRUE(h.Until([&] { return b.room->waitingStates().count(barrier) == 1; }));
    ASSERT_EQ(h.server().openConnections(), 2u);
    h.rooms().ClearFrameLog();

    // B reboots while an event of its own still waits in its batch.
    Engine::Task<void> terminate;
    b.Do([&] {
        b.room->DebugCompare("late", 1, "x");
        ASSERT_EQ(b.room->batchedEventCount(), 1u);
        terminate = Ovani::Boot::RebootScene::Terminate();
    });
    EXPECT_FALSE(b.room->IsMultiplay());
    EXPECT_EQ(b.room->RoomID(), "");
    ASSERT_EQ(b.room->Players().size(), 1u);
    EXPECT_EQ(b.room->Players()[0].UserId, "uB");
    EXPECT_TRUE(b.room->waitingStates().empty());
    EXPECT_EQ(b.room->batchedEventCount(), 0u);
    EXPECT_EQ(b.room->receiveQueueSize(), 0u);
    EXPECT_EQ(b.room->state(), AppNetworkManager::State::Wait);

    ASSERT_TRUE(h.Until([&] { return terminate.IsCompleted() && h.server().openConnections() == 1; }));
    EXPECT_EQ(b.room->socketManager().socketCount(), 0u);
    ASSERT_TRUE(h.Until([&] { return host.room->Players().size() == 1; })) << "the server let B go";
    EXPECT_TRUE(host.room->IsMultiplay());
    EXPECT_TRUE(b.fakes.dialogs->dialogs.empty()) << "a reboot is no lost connection";
    // Long past a heartbeat interval and a flush, nothing more of B reaches the server.
    h.Seconds(10);

    std::vector<std::string> fromB;
    for (const std::string& line : h.rooms().FrameLog()) {
        if (Has(line, "user", "uB") && (Has(line, "dir", "in") || Has(line, "dir", "end"))) fromB.push_back(line);
    }
    ASSERT_FALSE(fromB.empty());
    EXPECT_TRUE(Has(fromB.back(), "dir", "end")) << "the connection's end is the last of B";
    const auto leave = std::find_if(fromB.begin(), fromB.end(), [](const std::string& l) { return Has(l, "event", "phx_leave"); });
    EXPECT_NE(leave, fromB.end()) << "B left the room's channel before closing";
    for (const std::string& line : fromB) {
        EXPECT_FALSE(Has(line, "event", "game_event_binary")) << "the batch left behind was dropped: " << line;
    }
}

// A client world as the boot wires it, its room addressed to `url`; stepped in real time, since
// its sockets are real.
struct WiredClient {
    WiredClient(const std::string& url, const std::string& caFile) {
        Engine::World::Scope scope(world);
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::WallFrameTimeSource>());
        fakes.user->id = "uA";
        fakes.user->name = "Alice";
        fakes.user->token = "tokA";
        fakes.endpoints->urls = {url};
        fakes.Install(world);
        Ovani::Boot::WireServices(world, {"", caFile});
        room = &AppNetworkManager::Of(world);
    }
    ~WiredClient() {
        Engine::World::Scope scope(world);
        world.Reset<AppNetworkManager>();
        world.Reset<Ovani::Network::SocketManager>();
    }
    // Steps until `done` holds or five seconds pass.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.Get<Engine::PlayerLoop>().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    Engine::World world;
    OvaniTest::RoomFakes fakes;
    AppNetworkManager* room = nullptr;
};

TEST(BootRoomTest, TheBootsTrustedCaIsTheOneTheRoomsSocketsVerifyAgainst) {
    OvaniTest::TestCertificates pki;
    OvaniTest::RealtimeRooms rooms(OvaniTest::RealtimeFixtures::Default());
    OvaniTest::RealtimeServer secure(rooms, OvaniTest::TlsIdentity{pki.serverCert(), pki.serverKey()});
    ASSERT_EQ(secure.url().rfind("wss://", 0), 0u);
    struct Case {
        const char* what;
        std::string caFile;
        bool joins;
    };
    const std::vector<Case> cases = {
        {"the test CA", pki.caFile(), true},
        {"another CA", pki.otherCaFile(), false},
        {"the system's CAs only", "", false},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        const size_t admitted = rooms.connectionCount();
        WiredClient client(secure.url(), c.caFile);
        int created = 0, left = 0;
        const std::string roomId = c.joins ? "tls" : "untrusted";
        ASSERT_TRUE([&] {
            Engine::World::Scope scope(client.world);
            client.room->onRoomCreate.push_back([&] { ++created; });
            client.room->onRoomLeave.push_back([&] { ++left; });
            return client.room->CreateRoom(roomId, 1, false);
        }()) << c.what;
        ASSERT_TRUE(client.Until([&] { return created + left > 0; })) << c.what;
        if (c.joins) {
            EXPECT_EQ(created, 1) << c.what;
            EXPECT_TRUE(client.Until([&] { return client.room->IsOnline() && client.room->RoomID() == roomId; })) << c.what;
            EXPECT_EQ(rooms.connectionCount(), admitted + 1) << c.what;
        } else {
            EXPECT_EQ(left, 1) << c.what;
            EXPECT_FALSE(client.room->IsOnline()) << c.what;
            EXPECT_EQ(rooms.connectionCount(), admitted) << c.what << ": refused before any upgrade";
            std::vector<std::string> errors;
            for (const auto& e : log.Entries()) {
                if (e.message.rfind("[WS] OnError exception:", 0) == 0) errors.push_back(e.message);
            }
            ASSERT_EQ(errors.size(), 1u) << c.what;
            EXPECT_NE(errors[0].find("certificate"), std::string::npos) << c.what << ": " << errors[0];
        }
    }
}

}  // namespace
