// The enemy gallery in a room of two, a stacked daruma's wave before the wind boss's. A dead
// daruma head leaves for good a second after it starts to disappear, on the clock of whichever
// client counts that second down first; the room's destroy then takes it off both clients' enemy
// lists at one place in the room's order. With one client running late, and the relays stalling
// as the head falls, both clients must hold the head at the same barriers, and neither may keep
// it into the wind wave, where the turn's reads take a group's dead by its index.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"
#include "battle/flow/BattleDigest.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Ovani::Battle::EnemyDarumaController;

// The daruma heads on the world's enemy list: each with its life and whether it is down, and its
// group's dead as the turn's countdowns take them.
std::string HeadsOnTheList(Engine::World& world) {
    const auto* enemies = Ovani::Battle::EnemyManager::Of(world);
    std::string out;
    for (const EnemyDarumaController* head : battle_test::EnemiesOf<EnemyDarumaController>(world)) {
        out += fmt::format("{}:{}{} (g{} dead {}) ", head->guid().ToString().substr(0, 8), head->life, head->IsDown() ? " down" : "",
                           head->groupIndex, enemies ? enemies->GetDeadEnemies(head->groupIndex).size() : 0u);
    }
    return out;
}

struct Pace {
    const char* name;
    // Which client sits out which frame.
    std::function<bool(size_t, long long)> held;
    // Whether the relays also stall as a head falls on the turn player's world.
    bool stallAtTheFall;
};

TEST(DarumaHeadRoom, ADeadHeadLeavesBothClientsListsAtOnePlaceInTheRoomsOrder) {
    const Pace paces[] = {
        // The host, whose clock may send the destroy on either client's turn, runs late.
        {"the host late, the relays stalling at the fall", [](size_t c, long long f) { return c == 0 && f % 3 == 0; }, true},
        {"the other client late", [](size_t c, long long f) { return c == 1 && f % 5 == 0; }, false},
    };
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        // Per client, at each barrier, the heads on its list.
        std::vector<std::map<int32_t, std::string>> atBarrier(2);
        const auto beforePlay = [&](battle_test::BattleRoom& room) {
            for (size_t i = 0; i < 2; ++i) {
                battle_test::BattleSetup& s = room.battle(i);
                s.Do([&] {
                    Ovani::Battle::BattleDigestRecorder::Install(s.world()).onDigest =
                        [&s, &seen = atBarrier[i]](const Ovani::Battle::BattleDigest& d) { seen[d.index] = HeadsOnTheList(s.world()); };
                });
            }
            room.held = pace.held;
            room.rooms().SetRelayDelayMs(60);
        };
        // The heads seen dead on either client's list (a late client may take a head's death and
        // its destroy in one frame), and per client the heads ever on its list and those on it now.
        std::set<std::string> dead;
        std::vector<std::set<std::string>> everListed(2), listedNow(2);
        long long stallFrom = 0, stallUntil = 0;
        const auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& world = room.client(i).world;
                listedNow[i].clear();
                for (const EnemyDarumaController* head : battle_test::EnemiesOf<EnemyDarumaController>(world)) {
                    const std::string guid = head->guid().ToString();
                    listedNow[i].insert(guid);
                    everListed[i].insert(guid);
                    if (head->life > 0 || !dead.insert(guid).second) continue;
                    // As it falls on the turn player's world, the room's messages that follow
                    // (its destroy among them) reach the other client late.
                    if (pace.stallAtTheFall && Ovani::AppNetworkManager::Of(world).IsMyTurn()) {
                        stallFrom = frame + 2;
                        stallUntil = frame + 16;
                    }
                }
            }
            if (pace.stallAtTheFall) room.rooms().SetRelayDelayMs(frame >= stallFrom && frame < stallUntil ? 1800 : 60);
            else battle_test::WobbleRelay(room, frame);
        };
        const battle_test::GalleryRun run =
            battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, {battle_test::kGalleryDarumaWave, battle_test::kGalleryWindWave},
                                         30000, battle_test::GalleryScript(), perFrame, beforePlay);
        ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
        EXPECT_EQ(battle_test::FirstParting(run), "");
        EXPECT_FALSE(dead.empty()) << "no head died";
        for (size_t i = 0; i < 2; ++i) {
            for (const std::string& guid : dead) {
                EXPECT_TRUE(everListed[i].count(guid)) << "client " << i << " never had head " << guid;
                EXPECT_FALSE(listedNow[i].count(guid)) << "client " << i << " kept dead head " << guid << " on its list";
            }
        }
        size_t compared = 0;
        bool anyHead = false;
        for (const auto& [k, heads] : atBarrier[0]) {
            const auto other = atBarrier[1].find(k);
            if (other == atBarrier[1].end()) continue;
            ++compared;
            anyHead = anyHead || !heads.empty();
            EXPECT_EQ(other->second, heads) << "barrier " << k << " (uA, then uB)";
        }
        EXPECT_GT(compared, 10u);
        EXPECT_TRUE(anyHead) << "no barrier found a head on the list";
    }
}

// A revive of a group runs on each client's own clock, a second after its caster's effects, and so
// may come to a dead head's group on one client before the room's destroy of the head and on the
// other after it. The head left for good at its killing blow, which every client takes at one
// place in the room's order: a revive on either side of the destroy leaves it down, as it leaves
// a dying body of its stack.
TEST(DarumaHeadRoom, ARevivedGroupLeavesItsDeadHeadDownOnEveryClient) {
    // Per client, what its revive found of each head dead on its list.
    std::vector<std::map<std::string, std::string>> revived(2);
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            battle_test::BattleSetup& s = room.battle(i);
            for (EnemyDarumaController* head : battle_test::EnemiesOf<EnemyDarumaController>(s.world())) {
                const std::string guid = head->guid().ToString();
                if (head->life > 0 || revived[i].count(guid)) continue;
                // As a revive of the head's group would run on this client while it still holds
                // the head, dead.
                s.Do([&] { Ovani::Battle::EnemyManager::Of(s.world())->ReviveGroup(head->groupIndex); });
                revived[i][guid] = head->IsDown() && head->life == 0 ? "down" : fmt::format("stood up with {}", head->life);
            }
        }
    };
    const auto beforePlay = [](battle_test::BattleRoom& room) { battle_test::LoadSecondClient(room); };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, {battle_test::kGalleryDarumaWave, battle_test::kGalleryWindWave},
                                     30000, battle_test::GalleryScript(), perFrame, beforePlay);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    ASSERT_FALSE(revived[0].empty()) << "no head died";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(revived[i].size(), revived[0].size()) << "client " << i;
        for (const auto& [guid, found] : revived[i]) EXPECT_EQ(found, "down") << "client " << i << ", head " << guid;
    }
}

// A body knocked out of a stack by the ball lets the stack drop onto what is left, on each client
// from the killing hit's event. A watcher that hears of the kill only with the end of the ball
// (it fell behind as the body went down, and the turn player is already at the barrier after the
// ball) must meet the room there with its stack landed, as the turn player's is.
TEST(DarumaHeadRoom, AWatcherThatHearsOfABodysDeathWithTheBallsEndMeetsTheRoomWithTheStackLanded) {
    // The bodies of each head's stack on the turn player's world, as last seen in its ball play.
    std::map<std::string, size_t> bodies;
    battle_test::WatcherHeldThroughTheBall hold([&bodies](battle_test::BattleSetup& turnPlayer) {
        bool wentDown = false;
        for (const EnemyDarumaController* head : battle_test::EnemiesOf<EnemyDarumaController>(turnPlayer.world())) {
            const size_t now = head->Bodies().size();
            auto [seen, first] = bodies.try_emplace(head->guid().ToString(), now);
            wentDown = wentDown || (!first && now < seen->second);
            seen->second = now;
        }
        return wentDown;
    });
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(
        2, battle_test::kEnemyGalleryQuestId, {battle_test::kGalleryDarumaWave}, 30000, battle_test::GalleryScript(),
        [&hold](battle_test::BattleRoom& room, long long frame) { hold.PerFrame(room, frame); },
        [&hold](battle_test::BattleRoom& room) { hold.BeforePlay(room); });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    EXPECT_GT(hold.heardWithTheBallsEnd, 0) << "no watcher heard of a body's death with the ball's end";
}

}  // namespace
