// The enemy gallery in a room of two, a stacked daruma's wave before the wind boss's. A killed
// body is sent off by two calls: the turn player's relayed disappearance, and the end of its
// vanish on each client's own clock. Here the relays stall as each body falls on the turn
// player's world, so the relayed call reaches the other client after its own vanish has run out,
// but the turn player (on a slower clock) before: the body must still be gone, or wait off the
// field, alike on both, since the later wave's reads of a group's dead (countdowns, a root-back's
// check, the revive effects' places) take them by group index.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyDarumaBodyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/BattleDigest.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;

// The dead enemies a world's enemy list holds: each with its group and whether it waits off the
// field, then each such group's dead as the reads of the battle take them (turn countdowns and a
// root-back's check; the revive and root-back effects' places), in list order.
std::string DeadOnTheList(Engine::World& world) {
    const EnemyManager* enemies = EnemyManager::Of(world);
    if (!enemies) return "";
    std::string out;
    std::set<int32_t> groups;
    for (const EnemyBaseController* e : enemies->Lists()) {
        if (e->life > 0) continue;
        out += fmt::format("{}:g{}{} ", e->guid().ToString().substr(0, 8), e->groupIndex, e->IsDisAppeared() ? "" : " (not waiting)");
        groups.insert(e->groupIndex);
    }
    for (const int32_t g : groups) {
        out += fmt::format("| g{} dead {}, shown {} ", g, enemies->GetDeadEnemies(g).size(), enemies->GetDeadEnemies(g, -1).size());
    }
    return out;
}

// The world's dead stacked bodies, by Guid.
std::set<std::string> DeadBodies(Engine::World& world) {
    std::set<std::string> out;
    for (const auto* body : battle_test::EnemiesOf<Ovani::Battle::EnemyDarumaBodyBaseController>(world)) {
        if (body->life <= 0) out.insert(body->guid().ToString());
    }
    return out;
}

TEST(DeadEnemyListRoom, TheEarlierWavesDeadAreAlikeOnBothClientsWhateverTheRelaysTiming) {
    // Per client, at each barrier of the later wave, the dead on its list.
    std::vector<std::map<int32_t, std::string>> atBarrier(2);
    const auto beforePlay = [&](battle_test::BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) {
            battle_test::BattleSetup& s = room.battle(i);
            s.Do([&] {
                Ovani::Battle::BattleDigestRecorder::Install(s.world()).onDigest = [&s, &seen = atBarrier[i]](
                                                                                       const Ovani::Battle::BattleDigest& d) {
                    if (s.director->gameWaveController->WaveIndex >= 1) seen[d.index] = DeadOnTheList(s.world());
                };
            });
        }
        // The first client (the host, whose turn comes first) runs late, one frame in three out.
        room.held = [](size_t client, long long frame) { return client == 0 && frame % 3 == 0; };
    };
    // As a body falls on the turn player's world, the relays stall for 1.8 s: the room's message
    // that makes it disappear reaches the other client that long after its death there, on the
    // turn player's a little sooner on its own slower clock.
    std::set<std::string> fallen;
    long long stallFrom = 0, stallUntil = 0;
    int stalls = 0;
    const auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
        Engine::World& first = room.client(0).world;
        if (Ovani::AppNetworkManager::Of(first).IsMyTurn()) {
            for (const std::string& guid : DeadBodies(first)) {
                if (fallen.insert(guid).second) {
                    stallFrom = frame + 2;
                    stallUntil = frame + 16;
                    ++stalls;
                }
            }
        }
        room.rooms().SetRelayDelayMs(frame >= stallFrom && frame < stallUntil ? 1800 : 0);
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, {battle_test::kGalleryDarumaWave, battle_test::kGalleryWindWave},
                                                                     30000, battle_test::GalleryScript(), perFrame, beforePlay);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    EXPECT_GT(stalls, 0) << "no body fell on the first client's turn";
    bool anyDead = false;
    size_t compared = 0;
    for (const auto& [k, dead] : atBarrier[0]) {
        anyDead = anyDead || !dead.empty();
        const auto other = atBarrier[1].find(k);
        if (other == atBarrier[1].end()) continue;
        ++compared;
        EXPECT_EQ(other->second, dead) << "barrier " << k << " (uA, then uB)";
    }
    EXPECT_GT(compared, 10u);
    EXPECT_TRUE(anyDead) << "no dead enemy was on a list in the later wave";
}

}  // namespace
