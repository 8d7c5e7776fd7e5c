// The tree's gallery quest (9032) as the shipping client plays it in a room of two: its two present
// boxes fill the tree's gauge on their timers of play, the full gauge brings the heal, and both
// seats pass the same barriers with the same digests, also with the second seat running late.
// The boxes' charges fly on as the turn passes, the heal is due on a full gauge heard at different
// frames of each seat's play, and its life comes back among the balls' hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/standin/BattleStandIns.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyXmasTreeController;

constexpr uint32_t kQuest = 9032;
constexpr long long kFrames = 60000;
// EnemyXmasHealStarFall: one for each heal.
constexpr Ovani::EffectID kStarFall = static_cast<Ovani::EffectID>(205);

TEST(XmasTreeGallery, TheTreeHealsOnBothSeatsAndTheRoomAgrees) {
    struct Seen {
        size_t heals = 0;
        std::set<int32_t> lifeGains;
        int32_t life = -1, fullest = 0;
    };
    Seen seen[2];
    const auto watch = [&seen](BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            Seen& w = seen[i];
            w.heals = s.standIns->effects->Of(kStarFall).size();
            for (const EnemyXmasTreeController* tree : EnemiesOf<EnemyXmasTreeController>(s.world())) {
                if (tree->life == 0) continue;
                if (w.life >= 0 && tree->life > w.life) w.lifeGains.insert(tree->life - w.life);
                w.life = tree->life;
                w.fullest = std::max(w.fullest, tree->gaugeValue);
            }
        }
    };
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {}, kFrames, GalleryScript(), watch);
    ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(run));
    for (const Seen& w : seen) {
        EXPECT_EQ(w.fullest, EnemyXmasTreeController::MaxGaugeValue);
        EXPECT_GE(w.heals, 1u);
        // Param1 2500 of a life of 6000: 2 %, 120, up to the full life.
        for (int32_t gain : w.lifeGains) EXPECT_LE(gain, 120);
    }
    EXPECT_EQ(seen[1].heals, seen[0].heals);
}

// A seat running late hears the charges, the full gauge and the heal at other frames of its play;
// the room passes the prompt room's barriers with its digests. The boxes' intervals count the turn
// player's play alone: counted on a watcher too, the first charge after the turn passed came as
// the network's timing had the watcher see the other player's play, and the late rooms parted
// from the prompt one.
TEST(XmasTreeGallery, ASeatRunningLatePassesThePromptRoomsBarriers) {
    ExpectThePromptRoomsBarriers(kQuest, {},
                                 {{"one frame in five out", {}, LoadSecondClient}, {"a wobbling relay", WobbleRelay, {}}}, kFrames);
}

}  // namespace
}  // namespace battle_test
