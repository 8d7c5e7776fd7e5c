#pragma once
// The kind gallery's quests on whole battles of the stand-ins, for the tests: the gallery's
// master rows (every family's, joined into the served set) and wave assets, the real director
// and the shipping set-up, with a wave list of the test's choice, played by the main job's
// scripted driver.
//
//   battle_test::BattleWorld battle;
//   battle_test::UseGalleryQuest(battle, 9000, {91001});   // before Start; {}: the quest's own waves
//   battle.Start();
//   OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
//   battle_test::PlayBattle(battle, driver, 30 * 60 * 5);
//
//   const auto run = battle_test::PlayGalleryRoom(2, 9000, {91001});   // a room of two to four
//   EXPECT_EQ(run.digests[1], run.digests[0]);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "GalleryQuestData.h"
#include "battle/BattleRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/FixtureQuest.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameWaveController.h"
#include "engine/core/Guid.h"

namespace battle_test {

using OvaniClient::GalleryWaveAsset;
using OvaniClient::IsGalleryQuest;
using OvaniClient::kEnemyGalleryQuestId;
using OvaniClient::kGalleryQuestIds;
using OvaniClient::UseGalleryQuest;

// The main job's script: serves straight, then 10° to each side, every ball returned Just.
inline OvaniClient::BattleScript GalleryScript() { return OvaniClient::BattleScript{{0.0f, 10.0f, -10.0f}, {}, 2, true, {}}; }

// The world's enemies of one kind, in the enemy list's order.
template <class Kind>
std::vector<Kind*> EnemiesOf(Engine::World& world) {
    std::vector<Kind*> out;
    if (auto* enemies = Ovani::Battle::EnemyManager::Of(world)) {
        for (Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
            if (auto* k = dynamic_cast<Kind*>(e)) out.push_back(k);
        }
    }
    return out;
}

// What each client of a room passed and ended with.
struct GalleryRun {
    std::vector<std::vector<std::string>> digests;  // per client: "barrier state" lines
    std::vector<std::string> traces;                // per client: its states with their frames
    std::vector<bool> won;
    std::vector<int32_t> waves;  // the waves each cleared
};

// A gallery quest in a room of `players` (2 to 4), each client's driver playing its own turns
// of `script`, until every client's battle is over or `maxFrames` have run. `perFrame(room, frame)`,
// when given, runs after each frame (a test's checks on the worlds).
// `beforePlay(room)`, when given, runs once the battles have loaded (a test's load on the room: the
// frames a client sits out, the relay's delay); a client sitting a frame out, its driver neither.
inline GalleryRun PlayGalleryRoom(size_t players, uint32_t questId, const std::vector<uint32_t>& waveIds = {},
                                  long long maxFrames = 36000, const OvaniClient::BattleScript& script = GalleryScript(),
                                  const std::function<void(BattleRoom&, long long)>& perFrame = {},
                                  const std::function<void(BattleRoom&)>& beforePlay = {}) {
    GalleryRun run;
    BattleRoom room(players);
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        UseGalleryQuest(s, questId, waveIds);
        s.Do([&] { Ovani::Battle::BattleDigestRecorder::Install(s.world()); });
        // Guids from a seeded source per client, so that two runs name their objects alike.
        room.client(i).world.Get<Engine::GuidSource>().Seed(i + 1);
    }
    room.Start();
    if (::testing::Test::HasFatalFailure()) return run;
    if (beforePlay) beforePlay(room);
    std::vector<std::unique_ptr<OvaniClient::BattleDriver>> drivers;
    for (size_t i = 0; i < room.size(); ++i) {
        drivers.push_back(std::make_unique<OvaniClient::BattleDriver>(room.client(i).world, script));
        drivers.back()->Observe(0);
    }
    auto over = [&] {
        for (auto& d : drivers) {
            if (!d->IsOver()) return false;
        }
        return true;
    };
    for (long long frame = 1; frame <= maxFrames && !over(); ++frame) {
        std::vector<bool> stepped;
        for (size_t i = 0; i < drivers.size(); ++i) stepped.push_back(!room.Held(i));
        for (size_t i = 0; i < drivers.size(); ++i) {
            if (stepped[i]) drivers[i]->BeforeFrame();
        }
        room.Frames(1);
        for (size_t i = 0; i < drivers.size(); ++i) {
            if (stepped[i]) drivers[i]->Observe(frame);
        }
        if (perFrame) perFrame(room, frame);
    }
    for (size_t i = 0; i < room.size(); ++i) {
        std::string trace;
        for (const auto& c : drivers[i]->trace()) trace += std::string(Ovani::GameStateName(c.state)) + "@" + std::to_string(c.frame) + " ";
        run.traces.push_back(trace);
        run.digests.push_back(Digests(room.battle(i)));
        run.won.push_back(drivers[i]->IsWon());
        run.waves.push_back(room.battle(i).director->gameWaveController->WaveIndex);
    }
    return run;
}

}  // namespace battle_test
