#pragma once
// The event catalogue's test bench: client worlds in a room on the in-memory stand-in, each with
// the battle's recording fakes and the same field (one object of each kind, under the same guids
// in every world), and the table of every code: how the turn player raises it and which calls it
// makes on every client that runs it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RoomHarness.h"
#include "engine/core/Guid.h"
#include "net/room/AppNetworkManager.h"
#include "support/BattleFakes.h"

namespace OvaniTest {

namespace Catalogue {

inline Engine::Guid Id(const char* text) { return Engine::Guid(std::string_view(text)); }
inline const Engine::Guid kBall = Id("ba110000-0000-4000-8000-000000000001");
inline const Engine::Guid kPlayer = Id("91a7e400-0000-4000-8000-000000000002");
inline const Engine::Guid kEnemy = Id("e0000000-0000-4000-8000-000000000003");
inline const Engine::Guid kGhost = Id("60000000-0000-4000-8000-000000000004");
inline const Engine::Guid kGolem = Id("6e000000-0000-4000-8000-000000000005");
inline const Engine::Guid kThunderer = Id("7a000000-0000-4000-8000-000000000006");
inline const Engine::Guid kTree = Id("7e000000-0000-4000-8000-000000000007");
inline const Engine::Guid kSealer = Id("5e000000-0000-4000-8000-000000000008");
inline const Engine::Guid kItem = Id("17000000-0000-4000-8000-000000000009");
inline const Engine::Guid kPanel = Id("9a000000-0000-4000-8000-00000000000a");
inline const Engine::Guid kWarp = Id("3a000000-0000-4000-8000-00000000000b");
inline const Engine::Guid kCyclone = Id("c1000000-0000-4000-8000-00000000000c");
inline const Engine::Guid kChara = Id("c4000000-0000-4000-8000-00000000000d");
inline const Engine::Guid kNew = Id("c0000000-0000-4000-8000-00000000000e");
inline const Engine::Guid kUnknown = Id("dead0000-0000-4000-8000-00000000000f");

// One object of each kind, and four formation groups.
inline void Field(BattleFakes& f) {
    f.Add<FakeBall>("Ball", kBall).position_ = {1, 2, -0.5f};
    f.players->player = &f.Add<FakePlayer>("Player", kPlayer);
    f.Add<FakeEnemy>("Enemy", kEnemy);
    f.Add<FakeGhost>("Ghost", kGhost);
    f.Add<FakeGolem>("Golem", kGolem);
    f.Add<FakeThunderer>("Thunderer", kThunderer);
    f.Add<FakeXmasTree>("Tree", kTree);
    f.Add<FakeSealer>("Sealer", kSealer);
    f.Add<FakeItem>("Item", kItem);
    f.items->panels = {&f.Add<FakeSkillItem>("Panel", kPanel, 1)};
    f.Add<FakeWarpHole>("Warp", kWarp);
    f.Add<FakeCyclone>("Cyclone", kCyclone);
    f.Add<FakeCharacter>("Chara", kChara);
    f.AddFormationGroups(4);
}

template <class T>
T& Object(BattleFakes& f, const Engine::Guid& guid) {
    return dynamic_cast<T&>(*f.objects->Find(guid));
}

enum class To { All, Others };

struct Row {
    const char* name;
    Ovani::AppNetworkEventCode code;
    To receivers;
    // Raises the event on the turn player (who is also the room host).
    std::function<void(Ovani::AppNetworkManager&, BattleFakes&)> raise;
    // The calls on every client that runs the handler; a line ending in '*' matches by prefix.
    std::vector<std::string> calls;
    // A log line the handler writes instead of calls, where it makes none.
    const char* logFragment = nullptr;
};

const std::vector<Row>& Rows();

// Whether `actual` is `expected` line by line (a '*' at the end of an expected line matches any
// rest of the line).
bool CallsMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

}  // namespace Catalogue

// A room of client worlds, each with the battle's fakes over the same field; the first client
// is the host and holds the turn (order slots uA, uB, uA, uB ...).
class CatalogueRoom {
public:
    explicit CatalogueRoom(int clients = 2) {
        const char* tokens[] = {"tokA", "tokB", "tokC"};
        const char* ids[] = {"uA", "uB", "uC"};
        const char* names[] = {"Alice", "Bob", "Carol"};
        for (int i = 0; i < clients; ++i) {
            auto& c = harness.Add(tokens[i], ids[i], names[i]);
            battles.push_back(std::make_unique<BattleFakes>());
            Catalogue::Field(*battles.back());
            battles.back()->Install(c.world);
        }
    }
    bool Start() {
        if (!harness.MakeRoom()) return false;
        harness.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uA", "Alice"}, {"uB", "Bob"}});
        harness.Frames(2);
        for (auto& b : battles) b->log->calls.clear();
        return true;
    }
    RoomClient& client(int i) { return *harness.clients().at(static_cast<size_t>(i)); }
    BattleFakes& battle(int i) { return *battles.at(static_cast<size_t>(i)); }
    // Runs `row` on the turn player and steps the room until it has reached every client.
    void Raise(const Catalogue::Row& row) {
        for (auto& b : battles) b->log->calls.clear();
        client(0).Do([&] { row.raise(*client(0).room, battle(0)); });
        harness.Frames(6);
    }

    RoomHarness harness;
    std::vector<std::unique_ptr<BattleFakes>> battles;
};

// The payload of every code as the turn player sends it (plain MessagePack, unwrapped), taken
// from a receiver whose handlers are replaced by recorders.
std::map<int, std::vector<uint8_t>> CapturePayloads();

}  // namespace OvaniTest
