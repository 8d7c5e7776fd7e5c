// The wood boss's, the riders' and the magus's gallery quests in a room of two whose relays come
// late: stalled and then let go in a burst, or with a delay that keeps changing while the second
// client sits out a frame in five. What runs on each client's own clock must leave the digests
// equal at every barrier: a nut's poison, asked at the player change, must burst on a client that
// heard the ask and the serve in one burst as on the turn player (the wood's count of poisoning
// nuts was 0 against 2); a rider's y is float noise around zero (1.79e-07 against 1.19e-07); a
// hand summoned late in the play still appears on the late client as the barrier passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"

namespace {

struct LateGalleryPace {
    const char* name;
    std::function<void(battle_test::BattleRoom&, long long)> perFrame;
    std::function<void(battle_test::BattleRoom&)> beforePlay;
};

std::function<void(battle_test::BattleRoom&, long long)> LateGalleryStalls(int period, int stalled, int64_t delayMs) {
    return [=](battle_test::BattleRoom& room, long long frame) {
        room.rooms().SetRelayDelayMs(frame % period < stalled ? delayMs : 0);
    };
}

// Each stall pace parted one of the quests before: 1.5 s every 53 frames the wood's (a burst
// bringing the nut's ask and the serve together), 2.5 s every 97 the riders' and the magus's.
const std::vector<LateGalleryPace>& LateGalleryPaces() {
    static const std::vector<LateGalleryPace> paces = {
        {"prompt", {}, {}},
        {"stalls of 1.5 s every 53 frames", LateGalleryStalls(53, 15, 1500), {}},
        {"stalls of 2.5 s every 97 frames", LateGalleryStalls(97, 20, 2500), {}},
        {"stalls of 1 s every 61 frames", LateGalleryStalls(61, 10, 1000), {}},
        {"the second client late, the delay changing", battle_test::WobbleRelay, battle_test::LoadSecondClient},
    };
    return paces;
}

constexpr uint32_t kLateGalleryQuests[] = {9006, 9009, 9013};

class LateGalleryRoom : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(LateGalleryRoom, TheClientsAgreeAtEveryBarrierHoweverLateTheRelaysCome) {
    const auto [q, p] = GetParam();
    const uint32_t quest = kLateGalleryQuests[q];
    const LateGalleryPace& pace = LateGalleryPaces()[p];
    SCOPED_TRACE(std::string(pace.name) + ", quest " + std::to_string(quest));
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, quest, {}, 36000, battle_test::GalleryScript(), pace.perFrame, pace.beforePlay);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

INSTANTIATE_TEST_SUITE_P(QuestsAndPaces, LateGalleryRoom,
                         testing::Combine(testing::Range<size_t>(0, 3), testing::Range<size_t>(0, 5)),
                         [](const testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             return "quest" + std::to_string(kLateGalleryQuests[std::get<0>(info.param)]) + "_pace" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
