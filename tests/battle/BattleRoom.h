#pragma once
// Two client worlds with a battle each, in one room of the stand-in real-time server through
// its in-memory transport, on one virtual clock of 1/30 s frames: each frame pumps the server,
// then steps both worlds. Alice (the first) has the turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "battle/setup/BattleSceneExit.h"
#include "engine/loop/PlayerLoop.h"
#include "net/room/RoomHarness.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

class BattleRoom {
public:
    // `players` from 1 to 4: Alice, Bob, Carol and Dave of the fixtures, in seat order.
    explicit BattleRoom(size_t players = 2) : rooms_(OvaniTest::RealtimeFixtures::Default()), server_(rooms_) {
        static const char* const kUsers[][3] = {
            {"tokA", "uA", "Alice"}, {"tokB", "uB", "Bob"}, {"tokC", "uC", "Carol"}, {"tok+D/=", "uD", "Dave"}};
        for (size_t i = 0; i < players && i < 4; ++i) {
            clients_.push_back(std::make_unique<OvaniTest::RoomClient>(server_, kUsers[i][0], kUsers[i][1], kUsers[i][2], kFrame));
            order_.emplace_back(kUsers[i][1], kUsers[i][2]);
        }
        for (auto& c : clients_) battles_.push_back(std::make_unique<BattleSetup>(c->world, false));
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            server_.Pump(nowMs_);
            for (size_t c = 0; c < clients_.size(); ++c) {
                if (!Held(c)) clients_[c]->world.Get<Engine::PlayerLoop>().Step();
            }
            elapsed_ += kFrame * 1000.0;
            nowMs_ = static_cast<int64_t>(elapsed_);
            ++frame_;
        }
    }
    // Client i's world is left unstepped in the room's frames that `held(i, frame)` names, as a
    // slow client's would be: it reads the room's messages and plays its part later than the others.
    std::function<bool(size_t, long long)> held;
    // Whether client i sits out the coming frame.
    bool Held(size_t i) const { return held && held(i, frame_); }
    bool Until(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
        return done();
    }

    // Alice makes the room, the others join, all load their battles and wait for each other.
    void Start() {
        OvaniTest::RoomClient& a = *clients_[0];
        ASSERT_TRUE(a.Do([&] { return a.room->CreateRoom("r1", 1001, false); }));
        ASSERT_TRUE(Until([&] { return a.room->Players().size() == 1 && !a.room->RoomID().empty(); }));
        for (size_t i = 1; i < clients_.size(); ++i) {
            OvaniTest::RoomClient& c = *clients_[i];
            ASSERT_TRUE(c.Do([&] { return c.room->JoinRoom("r1"); }));
            ASSERT_TRUE(Until([&] { return c.room->Players().size() == i + 1; }));
        }
        ASSERT_TRUE(Until([&] {
            for (auto& c : clients_) {
                if (c->room->Players().size() != clients_.size()) return false;
            }
            return true;
        }));
        if (!firstTurn.empty()) order_ = firstTurn;
        for (auto& c : clients_) {
            c->fakes.order->Set(order_);
            c->Do([&] { c->room->OnLoadingBegin(); });
        }
        for (auto& battle : battles_) battle->Load([this] { Frames(1); });
    }

    // The players' turn order as (user id, name), when set before Start: Alice's room, and the
    // turn first with whom it names first. Empty: seat order, Alice first.
    std::vector<std::pair<std::string, std::string>> firstTurn;

    BattleSetup& battle(size_t i) { return *battles_.at(i); }
    // The battle scene of client i entered again: the old battle goes and a new one loads in
    // the same world, as the scene change after leaving a room does; `prepare` sees the new one
    // before it loads. The old one leaves its scene through the client's own restart steps.
    void Reload(size_t i, const std::function<void(BattleSetup&)>& prepare = {}) {
        Engine::World& world = clients_.at(i)->world;
        {
            Engine::World::Scope scope(world);
            const bool left = Ovani::Battle::LeaveBattleScene(
                world, battles_.at(i).get(), [&] { world.Get<Engine::PlayerLoop>().Step(); }, [&] { battles_[i].reset(); });
            ASSERT_TRUE(left) << "client " << i << " could not leave its battle scene";
        }
        battles_[i] = std::make_unique<BattleSetup>(world, false);
        if (prepare) prepare(*battles_[i]);
        battles_[i]->Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        battles_[i]->Load([this] { Frames(1); });
    }
    OvaniTest::RoomClient& client(size_t i) { return *clients_.at(i); }
    size_t size() const { return clients_.size(); }
    OvaniTest::RealtimeRooms& rooms() { return rooms_; }

private:
    OvaniTest::RealtimeRooms rooms_;
    OvaniTest::InMemoryRealtimeServer server_;
    std::vector<std::unique_ptr<OvaniTest::RoomClient>> clients_;
    std::vector<std::unique_ptr<BattleSetup>> battles_;
    std::vector<std::pair<std::string, std::string>> order_;
    double elapsed_ = 0.0;
    int64_t nowMs_ = 0;
    long long frame_ = 0;
};

// The line this world's digest would write at a barrier met now.
inline std::string DigestNow(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::SharedBattleState("barrier", *s.director, Ovani::ObjectManager::Instance()); });
}

// The turn player's serve in a room of two: where her normal ball stands and its life, the frames
// it takes to reach the other world, and the frames run after both go to the serve (31: the
// floor hint's second is over).
struct Serve {
    Engine::Vector3 at{0, 0, -5};
    int32_t life = 20000;
    int settleFrames = 3;
    int hintFrames = 31;
};

// Alice and Bob in a room of the harness (Alice holds the first slot, so the turn), each world
// with its battle loaded; the harness steps both.
struct HarnessBattles {
    OvaniTest::RoomHarness room;
    std::unique_ptr<BattleSetup> a, b;

    // False when the room cannot be made.
    bool Start() {
        room.Add("tokA", "uA", "Alice");
        room.Add("tokB", "uB", "Bob");
        if (!room.MakeRoom()) return false;
        room.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uA", "Alice"}, {"uB", "Bob"}});
        a = std::make_unique<BattleSetup>(room.A().world, false);
        b = std::make_unique<BattleSetup>(room.B().world, false);
        a->Load([&] { room.Frames(1); });
        b->Load([&] { room.Frames(1); });
        room.Frames(2);
        return true;
    }

    // Alice's ball made for the room, and both at her serve.
    void ToAlicesServe(const Serve& serve = {}) {
        a->Do([&] {
            a->balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, serve.at, {0, 0, 0}, serve.life, Ovani::ObjectState::Wait, 1, 0.0f,
                             serve.life, 0.0f, 0, 0.0f);
        });
        room.Frames(serve.settleFrames);
        for (BattleSetup* s : {a.get(), b.get()}) s->Do([&] { s->director->GoShot(); });
        room.Frames(serve.hintFrames);
    }

    // Alice, at her serve, fills her gauge, asks for her first card's special shot and releases
    // it. Its checks are fatal: call it inside ASSERT_NO_FATAL_FAILURE.
    void ReleaseAlicesSpecialShot() {
        ASSERT_EQ(a->director->CurrentState(), Ovani::GameStateID::ServiceShot);
        a->Do([&] { a->director->specialShotParameter.Max(); });
        ASSERT_TRUE(a->Do([&] { return a->director->RequestSpecialShot(0); }));
        room.Frames(2);
        ReleaseShot(*a);
    }

    // Both worlds with the battle's master rows and a full deck of `deckHp`.
    void LoadMasterAndDeck(int32_t deckHp) {
        for (BattleSetup* s : {a.get(), b.get()}) {
            s->Do([&] {
                OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
                s->director->deckHp->InitDeckHp(deckHp);
            });
        }
    }
};

// The registry's entries in order, each its guid and object id: what two worlds must agree on.
inline std::vector<std::string> ObjectTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& ref : s.registry->lists()) {
        if (ref) out.push_back(ref->guid().ToString() + ":" + std::to_string(static_cast<int32_t>(ref->objectID)));
    }
    return out;
}

// The barriers client `s` has passed so far, each as "name digest" (the recorder is installed on
// first use).
inline std::vector<std::string> Digests(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& d : s.Do([&] { return Ovani::Battle::BattleDigestRecorder::Install(s.world()).digests(); })) {
        out.push_back(d.barrier + " " + d.state);
    }
    return out;
}

}  // namespace battle_test
