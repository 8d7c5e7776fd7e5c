#pragma once
// One client world with the fixture quest's battle on the battle's stand-ins (the battle tests'
// set-up, as the benchmark builds it): a fixed frame of 1/30 s, the device's save in the
// battle's own fresh device folder, the quest's waves, the finish request answered inside the
// world (these worlds have no game API pipeline), and, once the battle has loaded, the scripted
// driver that plays this client's turns. The solo run plays one; the room run one per member.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "engine/core/World.h"

namespace battle_test {
class BattleSetup;
}
namespace Ovani {
class GameManager;
}

namespace OvaniClient {

class StandInBattleClient {
public:
    // `beforeBattle` runs with the world current before the battle is set up: the room run
    // provides its room's ports there.
    explicit StandInBattleClient(const std::function<void(Engine::World&)>& beforeBattle = {});
    ~StandInBattleClient();
    StandInBattleClient(const StandInBattleClient&) = delete;
    StandInBattleClient& operator=(const StandInBattleClient&) = delete;

    template <class F>
    decltype(auto) Do(F&& fn) {
        Engine::World::Scope scope(world);
        return fn();
    }

    // Loads the battle, `step` advancing every world that must move together; throws with the
    // reason when a step of the set-up fails.
    void Load(const std::function<void()>& step);
    // The driver, from the loaded battle on; it records the state the battle is in, and
    // `onStateChange` hears each change from that one on.
    void StartDriver(BattleScript script, std::function<void(const BattleStateChange&)> onStateChange = {});
    // One frame, the driver acting before it.
    void Step();
    Ovani::GameManager& director() const;
    // Ends the driver and the battle (the world's other services stay).
    void EndBattle();

    Engine::World world;
    std::unique_ptr<battle_test::BattleSetup> battle;
    std::unique_ptr<BattleDriver> driver;
    long long frame = 0;
    // The finish request's players (none sent: empty).
    std::vector<std::string> finishPlayerIds;
    int finishRequests = 0;
};

}  // namespace OvaniClient
