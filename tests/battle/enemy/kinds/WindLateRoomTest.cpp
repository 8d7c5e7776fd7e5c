// The wind boss's waves in a room of two whose relays arrive late by different amounts: prompt,
// held back by a fixed delay, by a delay that keeps changing, and with one client sitting out a
// frame in five. Each client runs the boss's routines on its own frames from the turn player's
// message, so the end of play finds a follower's send, or the hurricane, at another point on
// each; the state after the play (a follower back to waiting, the hurricane struck or stocked,
// its obstacle standing) must still be the same on both at every barrier.
// The bomb bumpo's quest runs through the same paces: its throw, too, goes by each client's frames.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameManager.h"
#include "net/room/AppNetworkManager.h"

namespace {

using battle_test::FixedDelay;
using Pace = battle_test::LatePace;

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

// A late pace gives the prompt room's barriers. The client that watches a play runs it on the
// frames its relays arrive in; a follower's charge countdown counted there would carry that pace
// into the client's own next turn, and start its sends, so its hurricane and where the ball stands
// under it, at a frame of that pace.
TEST(WindPaceRoom, ALatePaceGivesThePromptRoomsBarriers) {
    battle_test::ExpectThePromptRoomsBarriers(9017, {}, {Paces()[2], Paces()[4]});
}

// Relays that stall for 2.5 s every 97 frames and then come in a burst, as a loaded process's
// server thread delivers them when the rounds no longer sleep: a follower's wind send lands on
// one client and would be cut by the play's end on the other; the turn player's play-end step
// leaves both with its gauge (50 against 0 at the turn's WaitItemNextPosition before it).
TEST(WindBurstRoom, TheWindBossesGaugeAgreesWhenRelaysStallInBursts) {
    const auto stalls = [](battle_test::BattleRoom& room, long long frame) {
        room.rooms().SetRelayDelayMs(frame % 97 < 20 ? 2500 : 0);
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, 9017, {}, 30000, battle_test::GalleryScript(), stalls, {});
    battle_test::ExpectAllWonAlike(run);
    if (run.digests.size() == 2) {
        EXPECT_EQ(battle_test::FirstParting(run), "");
    }
}

// The world whose client holds the turn, or none.
battle_test::BattleSetup* TurnWorldOfWindRoom(battle_test::BattleRoom& room) {
    for (size_t i = 0; i < room.size(); ++i) {
        if (Ovani::AppNetworkManager::Of(room.client(i).world).IsMyTurn()) return &room.battle(i);
    }
    return nullptr;
}

// What the turn player's world is doing now: in play, its ball held still (by the hurricane).
struct WindMoment {
    bool playing = false, ballHeld = false;
};
WindMoment WindMomentOf(battle_test::BattleSetup& s) {
    WindMoment m;
    m.playing = s.director->CurrentState() == Ovani::GameStateID::Play;
    if (Ovani::BallBaseController* ball = s.balls->CurrentBallController()) m.ballHeld = m.playing && ball->isPaused;
    return m;
}

// Relays held back for a few frames as something begins on the turn player's world, and let go
// in one burst long after it (everything queued behind the held events waits with them). Held
// as each play begins, the other client hears of the follower's send and of the play's end in
// the same frame: its own routine stands before its hurricane has emptied the gauge, so it
// would stock, or not start, what the turn player struck. Held as the hurricane holds the ball
// still, the other client holds its copy of the ball before the turn player's pause spot has
// reached it, and would leave the obstacle at a stale spot. Either way both must end each play
// with the turn player's gauge, update state and obstacle.
struct WindStall {
    const char* name;
    bool (*begins)(const WindMoment& before, const WindMoment& now);
};

class WindStallRoom : public testing::TestWithParam<WindStall> {};

TEST_P(WindStallRoom, TheTurnPlayersHurricaneDecidesOnBothClients) {
    const WindStall stall = GetParam();
    // The hurricane's obstacles each world saw, by Guid, where each first stood.
    std::vector<std::map<std::string, std::string>> obstacles(2);
    WindMoment before;
    long long holdUntil = 0;
    int holds = 0;
    const auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
        battle_test::BattleSetup* turn = TurnWorldOfWindRoom(room);
        const WindMoment now = turn ? WindMomentOf(*turn) : WindMoment{};
        if (stall.begins(before, now)) {
            holdUntil = frame + 6;
            ++holds;
        }
        before = now;
        room.rooms().SetRelayDelayMs(frame < holdUntil ? 8000 : 0);
        for (size_t i = 0; i < 2; ++i) {
            for (const auto& ref : room.battle(i).registry->lists()) {
                if (!ref || ref->objectTypeID != Ovani::ObjectTypeID::Placement) continue;
                const Engine::Vector3 at = ref->position();
                obstacles[i].emplace(ref->guid().ToString(), fmt::format("{}/{}/{}", at.x, at.y, at.z));
            }
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, 9017, {111001}, 30000, battle_test::GalleryScript(), perFrame, {});
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    EXPECT_GT(holds, 0) << "the relays were never held";
    EXPECT_FALSE(obstacles[0].empty());
    EXPECT_EQ(obstacles[0], obstacles[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, WindStallRoom,
    testing::Values(WindStall{"AsEachPlayBegins", [](const WindMoment& b, const WindMoment& n) { return n.playing && !b.playing; }},
                    WindStall{"AsTheHurricaneHoldsTheBall", [](const WindMoment& b, const WindMoment& n) { return n.ballHeld && !b.ballHeld; }}),
    [](const testing::TestParamInfo<WindStall>& info) { return std::string(info.param.name); });

}  // namespace
