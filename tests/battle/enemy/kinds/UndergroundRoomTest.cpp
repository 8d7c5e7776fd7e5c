// The underground wave in a room of two whose relay holds the turn player's events back while the
// boss sinks and waits below: the sink (room event 1062), its group's elimination and the revive
// that brings it up again reach the other client late, yet both see the same sinks and rises with
// the same lives, and every barrier's digest agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossAController.h"
#include "engine/core/World.h"

namespace {

using Boss = Ovani::Battle::EnemyUnderGroundBossAController;

// The sand family's quest and its underground wave; the quest that plays that wave, then the same
// bosses without the revive, then another wave.
constexpr uint32_t kSandQuest = 9010, kUndergroundWave = 104005, kSunkQuest = 9037;
// The relay's hold while a boss is below or going down, and otherwise.
constexpr int64_t kHeldMs = 250, kPromptMs = 0;

struct HeldRoom {
    battle_test::GalleryRun run;
    // Per client: "sunk <life>" and "rose <life>", in order.
    std::vector<std::vector<std::string>> steps{2};
    // Frames played with the relay held.
    long long heldFrames = 0;
};

const HeldRoom& Played() {
    static const HeldRoom played = [] {
        HeldRoom r;
        std::vector<Boss::EventType> last(2, Boss::EventType::None);
        auto perFrame = [&r, last](battle_test::BattleRoom& room, long long) mutable {
            bool below = false;
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& world = room.client(i).world;
                Engine::World::Scope scope(world);
                for (Boss* boss : battle_test::EnemiesOf<Boss>(world)) {
                    const Boss::EventType now = boss->eventType;
                    if (now == Boss::EventType::Sink || now == Boss::EventType::Wait) below = true;
                    // The turn player's copy goes down through Sink, the other's straight to Wait.
                    if (now == Boss::EventType::Wait && last[i] != Boss::EventType::Wait) {
                        r.steps[i].push_back("sunk " + std::to_string(boss->life));
                    }
                    if (now == Boss::EventType::Rise && last[i] != Boss::EventType::Rise && boss->isSink) {
                        r.steps[i].push_back("rose " + std::to_string(boss->life));
                    }
                    last[i] = now;
                }
            }
            room.rooms().SetRelayDelayMs(below ? kHeldMs : kPromptMs);
            if (below) ++r.heldFrames;
        };
        r.run = battle_test::PlayGalleryRoom(2, kSandQuest, {kUndergroundWave}, 54000, battle_test::GalleryScript(), perFrame);
        return r;
    }();
    return played;
}

TEST(UndergroundRoom, TheBossSinksAndRisesAlikeWhileTheRelayIsHeldAroundItsSink) {
    const HeldRoom& r = Played();
    battle_test::ExpectAllWonAlike(r.run, {.waves = 1});
    EXPECT_GT(r.heldFrames, 0);
    ASSERT_FALSE(r.steps[0].empty()) << "the boss never sank";
    EXPECT_EQ(r.steps[0].front().rfind("sunk ", 0), 0u);
    EXPECT_NE(std::find_if(r.steps[0].begin(), r.steps[0].end(), [](const std::string& s) { return s.starts_with("rose "); }),
              r.steps[0].end())
        << "the boss never rose again: " << ::testing::PrintToString(r.steps[0]);
    EXPECT_EQ(r.steps[1], r.steps[0]);
}

// The underground bosses' gallery quest in a room of two, as the shipping client plays it: the
// underground wave (the boss sinks and is brought up again), the same bosses with nothing to bring
// A back (B falls and wins the wave while A is still below), then a wave of plain enemies. Whatever
// the boss was doing as its wave was won (standing, sinking or below), no client carries it into
// the next wave, and every barrier's digest agrees.
TEST(UndergroundRoom, NoClientCarriesTheBossIntoTheNextWave) {
    constexpr size_t kClients = 2;
    // Per client: the bosses listed before its last wave result, those listed since, the wave
    // results it has seen, those it reached with a boss below, and frames of a later wave with a
    // boss of an earlier one listed.
    std::vector<std::set<std::string>> earlier(kClients), current(kClients);
    std::vector<bool> resulting(kClients, false);
    std::vector<int> results(kClients, 0), wonBelow(kClients, 0);
    std::vector<size_t> carried(kClients, 0);
    auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < kClients; ++i) {
            Engine::World& world = room.client(i).world;
            Engine::World::Scope scope(world);
            const bool waitsForResult = room.battle(i).director->CurrentState() == Ovani::GameStateID::WaitWaveResult;
            const auto bosses = battle_test::EnemiesOf<Boss>(world);
            if (waitsForResult && !resulting[i]) {
                if (std::any_of(bosses.begin(), bosses.end(), [](const Boss* b) { return b->isSink && b->IsDisAppeared(); })) ++wonBelow[i];
            }
            if (resulting[i] && !waitsForResult) {
                ++results[i];
                earlier[i].merge(current[i]);
                current[i].clear();
            }
            resulting[i] = waitsForResult;
            for (const Boss* boss : bosses) {
                const std::string id = boss->guid().ToString();
                if (earlier[i].count(id)) {
                    ++carried[i];
                } else {
                    current[i].insert(id);
                }
            }
        }
    };
    const auto run = battle_test::PlayGalleryRoom(kClients, kSunkQuest, {}, 54000, battle_test::GalleryScript(), perFrame);
    battle_test::ExpectAllWonAlike(run, {.waves = 3});
    // The two results a wave follows (the battle ends in the last).
    EXPECT_EQ(results, (std::vector<int>{2, 2}));
    EXPECT_EQ(wonBelow, (std::vector<int>{1, 1})) << "the second wave is won while boss A is below, the first with it up";
    EXPECT_EQ(carried, (std::vector<size_t>{0, 0}));
}

}  // namespace
