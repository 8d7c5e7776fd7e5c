// The underground wave in a room of two whose relay holds the turn player's events back while the
// boss sinks and waits below: the sink (room event 1062), its group's elimination and the revive
// that brings it up again reach the other client late, yet both see the same sinks and rises with
// the same lives, and every barrier's digest agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossAController.h"
#include "engine/core/World.h"

namespace {

using Boss = Ovani::Battle::EnemyUnderGroundBossAController;

constexpr uint32_t kSandQuest = 9010, kUndergroundWave = 104005;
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

// The underground wave followed by another in a room of two: whatever the boss was doing as the
// wave was won (standing, sinking or below), no client carries it into the next wave, and every
// barrier's digest agrees.
TEST(UndergroundRoom, NoClientCarriesTheBossIntoTheNextWave) {
    // Per client: frames of the next wave (past the first wave's result) with the boss listed.
    std::vector<size_t> carried(2, 0);
    std::vector<bool> resulting(2, false), next(2, false);
    auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            Engine::World& world = room.client(i).world;
            Engine::World::Scope scope(world);
            const bool waitsForResult = room.battle(i).director->CurrentState() == Ovani::GameStateID::WaitWaveResult;
            if (waitsForResult) resulting[i] = true;
            if (resulting[i] && !waitsForResult) next[i] = true;
            if (next[i]) carried[i] += battle_test::EnemiesOf<Boss>(world).size();
        }
    };
    const auto run = battle_test::PlayGalleryRoom(2, kSandQuest, {kUndergroundWave, 104006}, 54000, battle_test::GalleryScript(), perFrame);
    battle_test::ExpectAllWonAlike(run, {.waves = 2});
    EXPECT_EQ(next, (std::vector<bool>{true, true}));
    EXPECT_EQ(carried, (std::vector<size_t>{0, 0}));
}

}  // namespace
