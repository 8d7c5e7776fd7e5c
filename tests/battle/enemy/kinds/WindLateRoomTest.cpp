// The wind boss's waves in a room of two whose relays arrive late by different amounts: prompt,
// held back by a fixed delay, by a delay that keeps changing, and with one client sitting out a
// frame in five. Each client runs the boss's routines on its own frames from the turn player's
// message, so the end of play finds a follower's send, or the hurricane, at another point on
// each; the state after the play (a follower back to waiting, the hurricane struck or stocked,
// its obstacle standing) must still be the same on both at every barrier.
// The bomb bumpo's quest runs through the same paces: its throw, too, goes by each client's frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"

namespace {

struct Pace {
    const char* name;
    std::function<void(battle_test::BattleRoom&, long long)> perFrame;
    std::function<void(battle_test::BattleRoom&)> beforePlay;
};

std::function<void(battle_test::BattleRoom&)> FixedDelay(int64_t ms) {
    return [ms](battle_test::BattleRoom& room) { room.rooms().SetRelayDelayMs(ms); };
}

void LoadFirstClient(battle_test::BattleRoom& room) {
    room.held = [](size_t client, long long frame) { return client == 0 && frame % 5 == 0; };
    room.rooms().SetRelayDelayMs(60);
}

const std::vector<Pace>& Paces() {
    static const std::vector<Pace> paces = {
        {"prompt", {}, {}},
        {"held back 100 ms", {}, FixedDelay(100)},
        {"held back 300 ms", {}, FixedDelay(300)},
        {"a delay that keeps changing", battle_test::WobbleRelay, {}},
        {"the second client late", {}, battle_test::LoadSecondClient},
        {"the second client late, the delay changing", battle_test::WobbleRelay, battle_test::LoadSecondClient},
        {"the first client late", {}, LoadFirstClient},
    };
    return paces;
}

struct LateQuest {
    uint32_t quest;
    std::vector<uint32_t> waves;
};

// The enemy gallery's thunder-and-wind waves, the wind boss's own quest (one follower group,
// then two), and the bomb bumpo's quest, whose throw also runs on each client's own clock.
const std::vector<LateQuest>& Quests() {
    static const std::vector<LateQuest> quests = {
        {battle_test::kEnemyGalleryQuestId, {93001, 93002}}, {9017, {}}, {9011, {}}};
    return quests;
}

// One room a case (quest by pace), so that each runs on its own and in parallel with the others.
class WindLateRoom : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(WindLateRoom, TheWindBossesWavesEndAlikeHoweverLateTheRelaysArrive) {
    const auto [q, p] = GetParam();
    const LateQuest& quest = Quests()[q];
    const Pace& pace = Paces()[p];
    SCOPED_TRACE(std::string(pace.name) + ", quest " + std::to_string(quest.quest));
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, quest.quest, quest.waves, 30000, battle_test::GalleryScript(), pace.perFrame, pace.beforePlay);
    battle_test::ExpectAllWonAlike(run);
    if (run.digests.size() == 2) {
        EXPECT_EQ(battle_test::FirstParting(run), "");
    }
}

INSTANTIATE_TEST_SUITE_P(QuestsAndPaces, WindLateRoom,
                         testing::Combine(testing::Range<size_t>(0, 3), testing::Range<size_t>(0, 7)),
                         [](const testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             return "quest" + std::to_string(Quests()[std::get<0>(info.param)].quest) + "_pace" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Relays that stall for 2.5 s every 97 frames and then come in a burst, as a loaded process's
// server thread delivers them when the rounds no longer sleep: a follower's wind send lands on
// one client and is cut by the play's end on the other, and the boss's gauge parts (50 against
// 0 at the turn's WaitItemNextPosition). Each client's send runs on its own frames from the turn
// player's message; closing it needs the gauge on the wire or an event-ordered rule for a send
// under way at the play's end, which is a decision on the game's rules. Off until then.
TEST(WindBurstRoom, DISABLED_TheWindBossesGaugeAgreesWhenRelaysStallInBursts) {
    const auto stalls = [](battle_test::BattleRoom& room, long long frame) {
        room.rooms().SetRelayDelayMs(frame % 97 < 20 ? 2500 : 0);
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, 9017, {}, 30000, battle_test::GalleryScript(), stalls, {});
    if (run.digests.size() == 2) {
        EXPECT_EQ(battle_test::FirstParting(run), "");
    }
}

}  // namespace
