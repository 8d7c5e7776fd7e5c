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

}  // namespace
