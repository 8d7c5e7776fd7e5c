// The formation skills' gallery quest (9033) in a room of two built the shipping way: the scripted
// players' turns bring the groups down, the casters' turn attacks go out as 1050 and every client
// runs them, and the groups they act on change alike on both clients, which pass the same
// barriers with the same digests.
//   wave 125001: the back step takes group 1 from its second formation back to its first;
//   wave 125002: the top loop brings group 1, spent after its last formation, back to its first;
//   wave 125003: the shuffle empties groups 1 and 2 and they come again on a fresh shared order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/TurnCodeWatch.h"
#include "battle/enemy/EnemyPositionGroup.h"
#include "battle/enemy/EnemyPositionManager.h"

namespace {

using Engine::Coverage;

constexpr uint32_t kRootsQuest = 9033;
constexpr int kSkills[] = {8, 9, 14};  // the back step, the top loop, the shuffle

// Per client and wave: each change of group 1's (and in the shuffle's wave group 2's) shown
// formation, as "group from→to", and how often the shuffle emptied a group.
struct FormationWatch {
    struct Seen {
        int32_t root = -1;
        bool finished = false;
        bool shuffled = false;
    };
    std::array<std::array<std::set<std::string>, 3>, 2> steps;
    std::array<std::array<int, 3>, 2> shuffles{};
    std::array<std::array<Seen, 3>, 2> last;
    std::array<int32_t, 2> wave{{-1, -1}};
    // Per client: how often each of the three actuators ran to its end.
    std::array<std::array<uint64_t, 3>, 2> fired{};

    void Watch(battle_test::BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) {
            auto& s = room.battle(i);
            s.Do([&] {
                for (size_t k = 0; k < 3; ++k) {
                    fired[i][k] = battle_test::CodeCount(s.world(), Coverage::Family::EnemySkill, kSkills[k]);
                }
                const int32_t w = s.director->gameWaveController->WaveIndex;
                if (w != wave[i]) last[i] = {};
                wave[i] = w;
                if (w < 0 || w > 2 || !s.standIns->positions) return;
                for (int32_t g = 1; g <= 2; ++g) {
                    const Ovani::Battle::EnemyPositionGroup* group = s.standIns->positions->GetEnemyPositonGroup(g);
                    if (!group) continue;
                    Seen now{group->RootIndex(), group->IsFinish(), group->IsRootTopShuffleExec()};
                    Seen& was = last[i][static_cast<size_t>(g)];
                    if (was.root >= 0 && (now.root != was.root || now.finished != was.finished)) {
                        steps[i][static_cast<size_t>(w)].insert(std::to_string(g) + " " + std::to_string(was.root) +
                                                                 (was.finished ? " spent" : "") + "→" + std::to_string(now.root) +
                                                                 (now.finished ? " spent" : ""));
                    }
                    if (now.shuffled && !was.shuffled) ++shuffles[i][static_cast<size_t>(w)];
                    was = now;
                }
            });
        }
    }
};

TEST(RootsGallery, EachFormationSkillChangesItsGroupsAlikeOnBothClients) {
    FormationWatch watch;
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(
        2, kRootsQuest, {}, 100000, battle_test::GalleryScript(),
        [&](battle_test::BattleRoom& room, long long) { watch.Watch(room); });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 3}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        for (size_t k = 0; k < 3; ++k) EXPECT_GE(watch.fired[i][k], 1u) << "skill " << kSkills[k];
        // The back step: the second formation standing, the group goes back to the first.
        EXPECT_TRUE(watch.steps[i][0].count("1 1→0")) << ::testing::PrintToString(watch.steps[i][0]);
        // The top loop: spent after its second formation, the group shows its first again.
        EXPECT_TRUE(watch.steps[i][1].count("1 1 spent→0")) << ::testing::PrintToString(watch.steps[i][1]);
        // The shuffle of both groups empties each of them at least once.
        EXPECT_GE(watch.shuffles[i][2], 2) << "shuffles seen";
    }
    EXPECT_EQ(watch.fired[1], watch.fired[0]);
    EXPECT_EQ(watch.steps[1], watch.steps[0]);
}

}  // namespace
