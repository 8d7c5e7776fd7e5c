// Feeds arbitrary room event payloads to the event catalogue: the first two bytes pick one of
// the registered codes, the rest is the payload, which goes through the handler's whole receive
// path (size check, decode, sender check, finite numbers, ids and indices) to the battle's
// recording fakes. Bad input may be dropped; it must never crash or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"
#include "support/BattleFakes.h"
#include "support/RoomFakes.h"

namespace {

// Codes 2, 3 and 1000 to 1085.
std::vector<Ovani::AppNetworkEventCode> Codes() {
    std::vector<Ovani::AppNetworkEventCode> codes = {Ovani::AppNetworkEventCode::StartWaitingState,
                                                     Ovani::AppNetworkEventCode::DebugCompare};
    for (int c = 1000; c <= 1085; ++c) codes.push_back(static_cast<Ovani::AppNetworkEventCode>(c));
    return codes;
}

struct Client {
    Client() : scope(world) {
        Engine::Debug::SetFilterLevel(Engine::LogType::Exception);  // every drop logs; keep it quiet
        fakes.Install(world);
        fakes.order->Set({{"", ""}});  // the one slot holds the turn and, alone, the room is the host's
        battle.Add<OvaniTest::FakeBall>("Ball", Engine::Guid(std::string_view("ba110000-0000-4000-8000-000000000001")));
        battle.Add<OvaniTest::FakeEnemy>("Enemy", Engine::Guid(std::string_view("e0000000-0000-4000-8000-000000000003")));
        battle.AddFormationGroups(4);
        battle.Install(world);
        room = &Ovani::AppNetworkManager::Of(world);
        room->OnLoadingBegin();
        room->OnLoadingEnd();
    }
    Engine::World world;
    Engine::World::Scope scope;
    OvaniTest::RoomFakes fakes;
    OvaniTest::BattleFakes battle;
    Ovani::AppNetworkManager* room = nullptr;
    std::vector<Ovani::AppNetworkEventCode> codes = Codes();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Client client;
    if (size < 2) return 0;
    const size_t pick = (static_cast<size_t>(data[0]) << 8 | data[1]) % client.codes.size();
    client.battle.log->calls.clear();
    client.room->EventExecutor().ExecuteBytes(client.codes[pick], std::span<const uint8_t>(data + 2, size - 2), "");
    return 0;
}
