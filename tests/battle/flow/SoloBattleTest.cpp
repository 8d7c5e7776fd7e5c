// A whole solo battle on the stand-ins, played by the scripted driver of the main job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"

namespace {

using Ovani::GameStateID;

TEST(SoloBattle, Probe) {
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), {});
    battle_test::PlayBattle(battle, driver, 3000);
    for (const auto& c : driver.trace()) std::printf("%s@%lld ", std::string(Ovani::GameStateName(c.state)).c_str(), c.frame);
    std::printf("\nshots %d\n", driver.shots());
}

}  // namespace
