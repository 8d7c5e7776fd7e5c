#pragma once
// The fixture quest on a whole battle of the stand-ins, for the tests: the main job's own reader
// of it (client/FixtureQuestData.h: quest 903's master rows, its three waves, the quest data
// stand-in told the quest's waves and the real player characters), and the
// scripted driver's loop. The solo battle test and the battle benchmark play it.
//
//   battle_test::BattleWorld battle;
//   auto waves = battle_test::UseFixtureQuest(battle);   // before Start
//   battle.Start();
#include <functional>
#include <memory>

#include "BattleDriver.h"
#include "FixtureQuestData.h"
#include "battle/BattleWorld.h"
#include "battle/standin/QuestWavesStandIn.h"
#include "data/master/MasterDataManager.h"
#include "data/master/QuestRecords.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

using OvaniClient::FixtureWaveAsset;
using OvaniClient::kDefeatWaveAsset;
using OvaniClient::kFixtureQuestId;
using OvaniClient::kFixtureQuestWaves;
using OvaniClient::UseFixtureQuest;
using OvaniClient::UseFixtureQuestStandIns;

// The main job's scripted player: its shots at these angles in turn, the first serve let by and
// every later one that comes back returned.
inline OvaniClient::BattleScript MainJobScript() {
    OvaniClient::BattleScript script;
    script.shotAngles = {0.0f, 10.0f, -10.0f};
    script.swingTurns = {false, true, true, true};
    return script;
}

// Plays until the battle is over or `maxFrames` frames have run; frame 0 is the loaded battle.
// `perFrame`, when given, runs after each frame (a test's look at the world). Returns the frames
// played.
inline long long PlayBattle(BattleWorld& battle, OvaniClient::BattleDriver& driver, long long maxFrames,
                            const std::function<void()>& perFrame = {}) {
    driver.Observe(0);
    long long frame = 0;
    while (frame < maxFrames && !driver.IsOver()) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(++frame);
        if (perFrame) perFrame();
    }
    return frame;
}

}  // namespace battle_test
