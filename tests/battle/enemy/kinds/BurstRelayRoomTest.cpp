// Relays that stall and then come in a burst, as a loaded room's server delivers them when the
// room run no longer sleeps between rounds: a client hears at once what the turn player sent
// over a second or more. The charging bosses start their charge as play begins and fire as their
// countdown ends, so the late client must begin its play, and the charge with it, before it runs
// the shot; else it never charges, and the boss stands otherwise on it after the shot (the
// tail-weakness boss kept its charge's flag on the turn player's client only and faced about on
// the other, its tail on the wrong side). What runs on each client's own clock (the order of
// formation groups going, the end of an enemy's disappearance) must not part the digests either.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"

namespace {

using TailBody = Ovani::Battle::EnemyTailWeaknessBodyController;

// The magus's quest: its second wave is the tail-weakness boss's.
constexpr uint32_t kTailQuest = 9012;

struct BurstPace {
    int period;     // frames of one cycle
    int stalled;    // frames of each cycle whose relays wait
    int64_t delayMs;
};

// Sets the room's relay delay for the coming frame of the pace's cycle.
void StallBurstRelays(battle_test::BattleRoom& room, long long frame, const BurstPace& pace) {
    room.rooms().SetRelayDelayMs(frame % pace.period < pace.stalled ? pace.delayMs : 0);
}

// A gallery quest in a room of two under the pace.
battle_test::GalleryRun PlayBurstRelayRoom(uint32_t quest, const BurstPace& pace, long long maxFrames) {
    const auto stalls = [pace](battle_test::BattleRoom& room, long long frame) { StallBurstRelays(room, frame, pace); };
    return battle_test::PlayGalleryRoom(2, quest, {}, maxFrames, battle_test::GalleryScript(), stalls, {});
}

struct BurstTailRun {
    battle_test::GalleryRun run;
    // Per client: charges the boss began, seen by the flag its charge sets (it stays set past the
    // shot, so a charge begun and fired within one frame still counts).
    std::vector<int> charges = {0, 0};
};

BurstTailRun PlayBurstTailQuest(const BurstPace& pace) {
    BurstTailRun r;
    std::vector<bool> charging = {false, false};
    const auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
        StallBurstRelays(room, frame, pace);
        for (size_t i = 0; i < 2; ++i) {
            bool now = false;
            for (const TailBody* body : battle_test::EnemiesOf<TailBody>(room.client(i).world)) {
                now = now || body->IsEnemyFlags(Ovani::Battle::EnemyFlags::RandaNoDamageMotion);
            }
            if (now && !charging[i]) ++r.charges[i];
            charging[i] = now;
        }
    };
    r.run = battle_test::PlayGalleryRoom(2, kTailQuest, {}, 30000, battle_test::GalleryScript(), perFrame, {});
    return r;
}

class BurstRelayTailRoom : public testing::TestWithParam<BurstPace> {};

TEST_P(BurstRelayTailRoom, TheLateClientChargesAsTheTurnPlayerDidAndTheBossStandsAlike) {
    const BurstTailRun r = PlayBurstTailQuest(GetParam());
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(r.run, {.waves = 3}));
    EXPECT_EQ(battle_test::FirstParting(r.run), "");
    EXPECT_GT(r.charges[0], 0);
    EXPECT_EQ(r.charges[1], r.charges[0]);
}

// Stalls of 1 s every 61 frames and of 2.5 s every 97: both bring the shot in the release's burst.
INSTANTIATE_TEST_SUITE_P(Paces, BurstRelayTailRoom, testing::Values(BurstPace{61, 10, 1000}, BurstPace{97, 20, 2500}),
                         [](const testing::TestParamInfo<BurstPace>& info) {
                             return "stall" + std::to_string(info.param.delayMs) + "msEvery" + std::to_string(info.param.period);
                         });

// The movers' quest: two formation groups go in one play, and each client lists them as gone
// by its own clock of their last deaths, so the order parts when the relays come in bursts (the
// groups gone, 0 and 2, against 2 and 0). Which groups are gone is what the clients share.
TEST(BurstRelayMoveRoom, TheGroupsGoneAreTheSameOnEveryClient) {
    const battle_test::GalleryRun run = PlayBurstRelayRoom(9014, BurstPace{97, 20, 2500}, 30000);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

// The blast quest under stalls of 6 s every 200 frames: an emptied bumpo's disappearance ends
// on each client's own clock, and one client had marked it gone off the field at the enemy
// attack's barrier while the other had not yet.
TEST(BurstRelayBlastRoom, ADisappearingEnemyIsComparedAloneByWhatTheClientsShare) {
    const battle_test::GalleryRun run = PlayBurstRelayRoom(9004, BurstPace{200, 60, 6000}, 54000);
    // The stalls stretch the battle past the run's frames: what counts is every barrier up to
    // and past the one that parted.
    ASSERT_EQ(run.digests.size(), 2u);
    EXPECT_GE(std::min(run.digests[0].size(), run.digests[1].size()), 107u);
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

}  // namespace
