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
//   battle_test::ExpectAllWonAlike(run, {.waves = 1});
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
#include "engine/core/Coverage.h"
#include "engine/core/Guid.h"

namespace battle_test {

using OvaniClient::GalleryWaveAsset;
using OvaniClient::IsGalleryQuest;
using OvaniClient::kEnemyGalleryQuestId;
using OvaniClient::kGalleryQuestIds;
using OvaniClient::UseGalleryQuest;

// Two waves of the enemy gallery: a stacked daruma's, and the wind boss's with its follower.
constexpr uint32_t kGalleryDarumaWave = 92001, kGalleryWindWave = 93002;

// The main job's script: serves straight, then 10° to each side, every ball returned Just.
inline OvaniClient::BattleScript GalleryScript() { return OvaniClient::BattleScript{{0.0f, 10.0f, -10.0f}, {}, 2, true, {}}; }

// The same, making every serve the gauge pays for a special shot of the turn's card and taking
// every continue.
inline OvaniClient::BattleScript SpecialShotScript() {
    OvaniClient::BattleScript script = GalleryScript();
    script.specialShotWhenCharged = true;
    script.continueAnswers = {true, true, true};
    return script;
}

// Fills the world's gauge while it serves or watches the serve (the watching world's copy of the
// shared gauge too, so that both pay alike), so that each serve is the turn card's special shot.
// Runs inside the world's Do.
inline void FillGaugeAtServe(BattleSetup& s) {
    const Ovani::GameStateID state = s.director->CurrentState();
    if (state == Ovani::GameStateID::ServiceShot || state == Ovani::GameStateID::ServiceShotWait) s.director->specialShotParameter.Max();
}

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
    // Per client: the enemy skills its world ran to the end, with how many times.
    std::vector<std::map<int, uint64_t>> enemySkills;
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
        run.enemySkills.push_back(
            room.battle(i).world().Get<Engine::Coverage>().Snapshot().Codes(Engine::Coverage::Family::EnemySkill));
    }
    return run;
}

// What every client of a room's run must show: how many clients played, the waves each cleared
// (when the test counts them) and the fewest barriers they passed.
struct RoomOutcome {
    size_t players = 2;
    std::optional<int32_t> waves;
    size_t minBarriers = 1;
};

// Every client won (after the expected waves) and all passed the same barriers with the same
// digests. A room that did not start and the run's sizes are fatal failures: a test that reads
// the run on calls it inside ASSERT_NO_FATAL_FAILURE.
inline void ExpectAllWonAlike(const GalleryRun& run, const RoomOutcome& expected = {}) {
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.won.size(), expected.players);
    ASSERT_EQ(run.digests.size(), expected.players);
    for (size_t i = 0; i < expected.players; ++i) {
        EXPECT_TRUE(run.won[i]) << "client " << i << ": " << run.traces[i];
        if (expected.waves) {
            EXPECT_EQ(run.waves[i], *expected.waves) << "client " << i;
        }
    }
    ASSERT_GE(run.digests[0].size(), expected.minBarriers);
    for (size_t i = 1; i < expected.players; ++i) EXPECT_EQ(run.digests[i], run.digests[0]) << "client " << i;
}

// The first barrier at which the first two clients' digests part, with the part of each where
// they part; empty while they agree.
inline std::string FirstParting(const GalleryRun& run) {
    if (run.digests.size() < 2) return "";
    const auto& a = run.digests[0];
    const auto& b = run.digests[1];
    for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
        if (a[k] == b[k]) continue;
        size_t at = 0;
        while (at < a[k].size() && at < b[k].size() && a[k][at] == b[k][at]) ++at;
        const size_t from = at > 160 ? at - 160 : 0;
        return "barrier " + std::to_string(k) + " " + a[k].substr(0, a[k].find(' ')) + "\n  uA: " + a[k].substr(from, 320) +
               "\n  uB: " + b[k].substr(from, 320);
    }
    return "";
}

}  // namespace battle_test
