// A whole solo battle on the stand-ins, played by the scripted driver of the main job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/field/BallBaseController.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldObjectStandIns.h"

namespace {

using Ovani::GameStateID;

TEST(SoloBattle, Probe) {
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), {{0.0f, 10.0f, -10.0f}, {}, 2, true});
    driver.Observe(0);
    for (long long frame = 1; frame <= 6000 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        auto& d = *battle.director;
        if (d.CurrentState() == GameStateID::EnemyAppear || d.CurrentState() == GameStateID::EnemyActiveSkillTriggerSign) {
            battle.Do([&] {
                if (d.CurrentState() == GameStateID::EnemyAppear) {
                    battle.registry->Entry(Ovani::Battle::StandInIDs::BasicEnemy, Ovani::ObjectTypeID::Enemy, {0, 0, 2}, {0, 180, 0}, 0, std::nullopt);
                    auto* e = dynamic_cast<Ovani::Battle::BasicEnemyStandIn*>(battle.standIns->enemies->objects().back().get());
                    e->SetUp(800, Ovani::AttributeID::Blue, 0, 0, {});
                }
                d.CheckShot();
            });
        }
    }
    for (const auto& c : driver.trace()) std::printf("%s@%lld ", std::string(Ovani::GameStateName(c.state)).c_str(), c.frame);
    std::printf("\nshots %d wave %d\n", driver.shots(), battle.director->gameWaveController->WaveIndex);
}

}  // namespace
