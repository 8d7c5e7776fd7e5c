#pragma once
// A solo client world with the room's and the battle's recording fakes installed, its room
// loaded and playing, for the tests of one battle part over the room's events.
//
//   class MyTest : public ::testing::Test, protected OvaniTest::SoloFakeWorld { ... };
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"
#include "support/BattleFakes.h"
#include "support/RoomFakes.h"

namespace OvaniTest {

struct SoloFakeWorld {
    SoloFakeWorld() {
        fakes.Install(world);
        battle.Install(world);
        auto& room = Ovani::AppNetworkManager::Of(world);
        room.OnLoadingBegin();
        room.OnLoadingEnd();
    }
    ~SoloFakeWorld() { world.Reset<Ovani::AppNetworkManager>(); }

    // The calls recorded since the last take.
    std::vector<std::string> TakeCalls() {
        auto calls = battle.log->calls;
        battle.log->calls.clear();
        return calls;
    }

    Engine::World world;
    Engine::World::Scope scope{world};
    RoomFakes fakes;
    BattleFakes battle;
};

}  // namespace OvaniTest
