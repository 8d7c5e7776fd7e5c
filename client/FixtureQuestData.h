#pragma once
// The main job's fixture quest as its battles without a session read it: quest 903's master rows
// (tests/fixtures/master/battle, flow and quest), its three waves from
// tests/fixtures/waves/quest/Wave, and the battle's packaged content (tests/fixtures/battle). The
// room run, the benchmark and the battle tests play it; the main job's solo battle reads the
// same rows and waves from its session's downloads instead (StandInBattleClient).
//
//   Ovani::Battle::BattleSetup battle(world, OvaniClient::FixturePackagedCatalogue());
//   auto waves = OvaniClient::UseFixtureQuest(battle);   // before Load
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FixtureMaster.h"
#include "battle/setup/BattleSetup.h"
#include "battle/standin/QuestWavesStandIn.h"
#include "data/master/QuestRecords.h"

namespace OvaniClient {

inline constexpr uint32_t kFixtureQuestId = 903;
inline constexpr uint32_t kFixtureQuestWaves[] = {9311, 9312, 9313};
// The wave of the defeat: an enemy no serve brings down, with a deck attack of 5000.
inline constexpr uint32_t kDefeatWaveAsset = 45;

// The catalogue of the battle's packaged content: its templates and tables.
inline std::filesystem::path FixturePackagedCatalogue() {
    return std::filesystem::path(OVANI_FIXTURES_DIR) / "battle/packaged/catalog.json";
}

// The bytes of a wave asset of `folder` under the fixtures' waves (<folder>/Wave/<EnemyPositionId>.bytes).
inline std::vector<uint8_t> WaveAssetOf(const char* folder, uint32_t enemyPositionId) {
    const std::string path =
        std::string(OVANI_FIXTURES_DIR "/waves/") + folder + "/Wave/" + std::to_string(enemyPositionId) + ".bytes";
    std::ifstream in(path, std::ios::binary);
    const std::string what = "the wave asset " + path + " is there";
    Ovani::Battle::RequireSetUp(in.good(), what.c_str());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a wave asset of the fixture quest (Wave/<EnemyPositionId>.bytes).
inline std::vector<uint8_t> FixtureWaveAsset(uint32_t enemyPositionId) { return WaveAssetOf("quest", enemyPositionId); }

// The fixture quest on the battle's stand-ins, whichever road its master rows and waves come by:
// its waves, and the attacks of the game-info reply's cards 9501..9504.
inline std::shared_ptr<Ovani::Battle::QuestWavesStandIn> UseFixtureQuestStandIns(Ovani::Battle::BattleSetup& battle) {
    Ovani::Battle::QuestPlan plan;
    plan.questId = kFixtureQuestId;
    plan.waveIds.assign(std::begin(kFixtureQuestWaves), std::end(kFixtureQuestWaves));
    plan.cardAttacks = {1001, 1002, 1003, 1004};
    return Ovani::Battle::UseQuest(battle, plan);
}

// The fixture quest's master rows read from the fixture folders, in the current world.
inline Ovani::Master::MasterDataManager* LoadFixtureQuestRows() {
    LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
    LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/flow");
    return LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest");
}

// The fixture quest with its master rows and waves read from the fixture folders.
inline std::shared_ptr<Ovani::Battle::QuestWavesStandIn> UseFixtureQuest(Ovani::Battle::BattleSetup& battle) {
    auto waves = UseFixtureQuestStandIns(battle);
    battle.Do([&] {
        auto* master = LoadFixtureQuestRows();
        for (uint32_t id : kFixtureQuestWaves) {
            const auto row = master->GetQuestWave(id);
            Ovani::Battle::RequireSetUp(row != nullptr, "the fixture quest's wave rows load");
            waves->waves[id] = FixtureWaveAsset(row->EnemyPositionId);
        }
    });
    return waves;
}

}  // namespace OvaniClient
