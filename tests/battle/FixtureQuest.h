#pragma once
// The fixture quest on a whole battle of the stand-ins: quest 903's master rows
// (tests/fixtures/master/battle, flow and quest), its three waves from
// tests/fixtures/waves/quest/Wave, the quest data stand-in told the quest's waves, the field's
// slope and the real player characters (BattleSetup::wholeBattle), and the scripted driver's loop. The solo battle test and the battle benchmark play it.
// (The main job's battle reads the same rows and waves from its session's downloads instead:
// client/StandInBattleClient.)
//
//   battle_test::BattleWorld battle;
//   auto waves = battle_test::UseFixtureQuest(battle);   // before Start
//   battle.Start();
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/standin/QuestWavesStandIn.h"
#include "data/master/MasterDataManager.h"
#include "data/master/QuestRecords.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

inline constexpr uint32_t kFixtureQuestId = 903;
inline constexpr uint32_t kFixtureQuestWaves[] = {9311, 9312, 9313};

// The bytes of a wave asset of the fixture quest (Wave/<EnemyPositionId>.bytes).
inline std::vector<uint8_t> FixtureWaveAsset(uint32_t enemyPositionId) {
    const std::string path = std::string(OVANI_FIXTURES_DIR "/waves/quest/Wave/") + std::to_string(enemyPositionId) + ".bytes";
    std::ifstream in(path, std::ios::binary);
    Require(in.good(), "the fixture quest's wave assets are there");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// The wave of the defeat: an enemy no serve brings down, with a deck attack of 5000.
inline constexpr uint32_t kDefeatWaveAsset = 45;

// The fixture quest on the battle's stand-ins, whichever road its master rows and waves come by:
// the quest data stand-in told the quest and its waves, the cards' attacks, and the quest's wave
// port (its bytes still to be filled in).
inline std::shared_ptr<Ovani::Battle::QuestWavesStandIn> UseFixtureQuestStandIns(BattleSetup& battle) {
    battle.wholeBattle = true;
    return battle.Do([&] {
        auto waves = std::make_shared<Ovani::Battle::QuestWavesStandIn>();
        auto& quest = *battle.standIns->quest;
        quest.questId = kFixtureQuestId;
        quest.startWaveId = kFixtureQuestWaves[0];
        quest.waves = 3;
        quest.waveIds.assign(std::begin(kFixtureQuestWaves), std::end(kFixtureQuestWaves));
        // The attacks of the game-info reply's cards 9501..9504.
        for (size_t i = 0; i < quest.cards.size(); ++i) quest.cards[i].attack = 1001 + static_cast<int32_t>(i);
        battle.world().Provide<Ovani::BattlePorts::IQuestWaves>(waves);
        return waves;
    });
}

// The fixture quest with its master rows and waves read from the fixture folders.
inline std::shared_ptr<Ovani::Battle::QuestWavesStandIn> UseFixtureQuest(BattleSetup& battle) {
    auto waves = UseFixtureQuestStandIns(battle);
    battle.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/flow");
        auto* master = OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
        for (uint32_t id : kFixtureQuestWaves) {
            const auto row = master->GetQuestWave(id);
            Require(row != nullptr, "the fixture quest's wave rows load");
            waves->waves[id] = FixtureWaveAsset(row->EnemyPositionId);
        }
    });
    return waves;
}

// Plays until the battle is over or `maxFrames` frames have run; frame 0 is the loaded battle.
// Returns the frames played.
inline long long PlayBattle(BattleWorld& battle, OvaniClient::BattleDriver& driver, long long maxFrames) {
    driver.Observe(0);
    long long frame = 0;
    while (frame < maxFrames && !driver.IsOver()) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(++frame);
    }
    return frame;
}

}  // namespace battle_test
