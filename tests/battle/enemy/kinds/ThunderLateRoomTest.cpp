// The thunder boss whose followers outlive the first turn, in a room of two whose second client
// runs late: the followers' supplies go on into the next player's turn, and a late pace must give
// the prompt room's barriers.
#include <gtest/gtest.h>

#include "battle/LateClientRoom.h"

namespace {

// The supply family's second wave: a boss and two follower groups (a quick supply and a slow one)
// that stand through the first turn, so that the countdowns a turn leaves unfinished carry into
// the next player's turn.
constexpr uint32_t kSupplyQuest = 9016;
constexpr uint32_t kLastingWave = 110002;

// The client that watches a play runs it on the frames its relays arrive in; a follower's supply
// countdown counted there would carry that pace into the client's own next turn, and start its
// supplies, so its thunders and the deck they strike, at a frame of that pace (the deck stood at
// 622 against the prompt room's 442 as the second turn's play ended).
TEST(ThunderPaceRoom, ALatePaceGivesThePromptRoomsBarriers) {
    battle_test::ExpectThePromptRoomsBarriers(kSupplyQuest, {kLastingWave},
                                              {{"the second client late", {}, battle_test::LoadSecondClient},
                                               {"the second client late, the delay changing", battle_test::WobbleRelay,
                                                battle_test::LoadSecondClient}});
}

// Relays that stall every so often and then come in a burst, as a loaded process's do: the other
// client hears a cycle's routine together with its Supply and finish, and with the next cycle's
// routine, long after the turn player ran them, and its thunders run that much later. Each play
// must still end with the turn player's gauge, lock and obstacle there: the bolt's obstacle is
// the turn player's, placed where its bolt fell (placed by each client's own late bolt, it stood
// on the turn player's client only at a later turn's WaitItemNextPosition).
struct Stall {
    int period, frames, delayMs;
};

class ThunderBurstRoom : public testing::TestWithParam<Stall> {};

TEST_P(ThunderBurstRoom, TheSupplyCyclesAgreeWhenRelaysStallInBursts) {
    const Stall stall = GetParam();
    const auto stalls = [stall](battle_test::BattleRoom& room, long long frame) {
        room.rooms().SetRelayDelayMs(frame % stall.period < stall.frames ? stall.delayMs : 0);
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kSupplyQuest, {}, 30000, battle_test::GalleryScript(), stalls, {});
    battle_test::ExpectAllWonAlike(run);
    if (run.digests.size() == 2) {
        EXPECT_EQ(battle_test::FirstParting(run), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Stalls, ThunderBurstRoom, testing::Values(Stall{53, 36, 700}, Stall{61, 30, 500}, Stall{53, 30, 500}),
                         [](const testing::TestParamInfo<Stall>& info) {
                             return "every" + std::to_string(info.param.period) + "_for" + std::to_string(info.param.frames) + "_" +
                                    std::to_string(info.param.delayMs) + "ms";
                         });

}  // namespace
