#pragma once
// Several client worlds in one process against the stand-in real-time server through its
// in-memory transport, all on one virtual clock: each frame pumps the server, then steps every
// world by the same fixed time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InMemoryRealtime.h"
#include "RealtimeRooms.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/WaitClock.h"
#include "engine/net/WebSocket.h"
#include "net/room/AppNetworkManager.h"
#include "support/RoomFakes.h"

namespace OvaniTest {

struct RoomClient {
    RoomClient(InMemoryRealtimeServer& server, const std::string& token, const std::string& userId, const std::string& name,
               double frameSeconds) {
        Engine::World::Scope scope(world);
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(frameSeconds));
        // Heartbeats and time-outs run on the virtual clock too, unless a test sets another.
        FollowFrames();
        fakes.user->id = userId;
        fakes.user->name = name;
        fakes.user->token = token;
        fakes.user->deckId = "deck-" + userId;
        fakes.endpoints->urls = {"ws://127.0.0.1:4000"};
        fakes.Install(world);
        world.Provide<Engine::WebSocketConnector>(server.ConnectorFor(world));
        room = &Ovani::AppNetworkManager::Of(world);
    }
    ~RoomClient() {
        Engine::World::Scope scope(world);
        world.Reset<Ovani::AppNetworkManager>();
        world.Reset<Ovani::Network::SocketManager>();
    }
    // Runs `fn` with this client's world current, as its own code would.
    template <class F>
    decltype(auto) Do(F&& fn) {
        Engine::World::Scope scope(world);
        return fn();
    }
    const std::string& id() const { return fakes.user->id; }
    // The world's wait clock: its frame clock, or what the test gives.
    void FollowFrames() {
        world.Get<Engine::WaitClock>().Set([w = &world] { return w->Get<Engine::FrameClock>().realtimeSinceStartup(); });
    }
    void SetWaitClock(std::function<double()> seconds) { world.Get<Engine::WaitClock>().Set(std::move(seconds)); }

    Engine::World world;
    RoomFakes fakes;
    Ovani::AppNetworkManager* room = nullptr;
};

class RoomHarness {
public:
    static constexpr int64_t kFrameMs = 50;

    RoomHarness() : rooms_(RealtimeFixtures::Default()), server_(rooms_) {}

    RoomClient& Add(const std::string& token, const std::string& userId, const std::string& name) {
        clients_.push_back(std::make_unique<RoomClient>(server_, token, userId, name, kFrameMs / 1000.0));
        return *clients_.back();
    }
    // Alice, Bob and Carol of the fixtures.
    RoomClient& A() { return *clients_.at(0); }
    RoomClient& B() { return *clients_.at(1); }
    RoomClient& C() { return *clients_.at(2); }
    void AddABC() {
        Add("tokA", "uA", "Alice");
        Add("tokB", "uB", "Bob");
        Add("tokC", "uC", "Carol");
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            server_.Pump(now_);
            for (size_t c = 0; c < clients_.size(); ++c) {
                if (!held || !held(c)) clients_[c]->world.Get<Engine::PlayerLoop>().Step();
            }
            now_ += kFrameMs;
        }
    }
    // Client i's world sits out the frames while `held(i)` answers true, as a stalled client's
    // would: the room's messages wait for it, and it plays its part later than the others.
    std::function<bool(size_t)> held;
    void Seconds(double s) { Frames(static_cast<int>(s * 1000 / kFrameMs + 0.5)); }
    // Steps until `done` holds, at most `maxFrames`; answers whether it held.
    bool Until(const std::function<bool()>& done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // A creates "r1", the others join; true once every client sees every member.
    bool MakeRoom(const std::string& roomId = "r1") {
        if (!A().Do([&] { return A().room->CreateRoom(roomId, 1001, false); })) return false;
        if (!Until([&] { return A().room->Players().size() == 1 && !A().room->RoomID().empty(); })) return false;
        for (size_t i = 1; i < clients_.size(); ++i) {
            RoomClient& c = *clients_[i];
            if (!c.Do([&] { return c.room->JoinRoom(roomId); })) return false;
            if (!Until([&] { return c.room->Players().size() == i + 1; })) return false;
        }
        return Until([&] {
            for (auto& c : clients_) {
                if (c->room->Players().size() != clients_.size() || !c->room->IsOnline()) return false;
            }
            return true;
        });
    }
    // Every client loads and plays with this order of slots.
    void Play(const std::vector<std::pair<std::string, std::string>>& order) {
        for (auto& c : clients_) {
            c->fakes.order->Set(order);
            c->Do([&] {
                c->room->OnLoadingBegin();
                c->room->OnLoadingEnd();
            });
        }
    }

    // The room of AddABC made and played in the order Alice, Bob, Carol, Alice.
    bool PlayABC() {
        if (!MakeRoom()) return false;
        Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
        return true;
    }

    RealtimeRooms& rooms() { return rooms_; }
    InMemoryRealtimeServer& server() { return server_; }
    std::vector<std::unique_ptr<RoomClient>>& clients() { return clients_; }
    int64_t now() const { return now_; }

private:
    RealtimeRooms rooms_;
    InMemoryRealtimeServer server_;
    std::vector<std::unique_ptr<RoomClient>> clients_;
    int64_t now_ = 0;
};

}  // namespace OvaniTest
