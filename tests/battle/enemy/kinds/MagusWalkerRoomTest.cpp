// The magus gallery's walker wave (its fourth) in rooms of two: the walker paces a looping list
// of move steps far behind the far wall, each next step started for both clients by the turn
// player's word (1020) as its own walker arrives. The word goes out from the turn player's client
// only and runs on both, and however late the second client, the room passes the prompt room's
// barriers. Two ways of being late reach what the room shares. A watcher still walking a step as
// the word for the next one comes must start the next one where the turn player's did, from the
// end of the last. A watcher still showing the turn's announcement as the serve's release comes
// must take its serve first, which lets its enemies walk again for the play after the last
// play's end held them.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/TurnCodeWatch.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/GameManager.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kMagusGalleryQuestId = 9005;
// tests/fixtures/waves/gallery/magus.py: the plain enemy and the walker.
constexpr uint32_t kWalkerWave = 99004;
constexpr int kSetMoveParam = 1020;

EnemyBaseController* Walker(battle_test::BattleSetup& s) {
    for (EnemyBaseController* e : battle_test::EnemiesOf<EnemyBaseController>(s.world())) {
        if (e->move.HasSteps()) return e;
    }
    return nullptr;
}

TEST(MagusWalkerRoom, TheWalkersNextStepsGoFromTheTurnPlayerAndRunOnBoth) {
    battle_test::TurnCodeWatch steps{kSetMoveParam};
    const auto watch = [&](battle_test::BattleRoom& room, long long) { steps.Watch(room); };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, kMagusGalleryQuestId, {kWalkerWave}, 40000, battle_test::GalleryScript(), watch);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    const auto& sent = steps.sent;
    const auto& sentOffTurn = steps.sentOffTurn;
    const auto& handled = steps.handled;
    const uint64_t total = steps.Total();
    // Both clients take turns, so both send some: each from its own turns only.
    EXPECT_GT(sent[0], 0u);
    EXPECT_GT(sent[1], 0u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sentOffTurn[i], 0u) << "client " << i;
        EXPECT_EQ(handled[i], total) << "client " << i << " runs every one, its own and the other's";
    }
}

// Per client, where each of the walker's steps set off, in order, and how often the word for a
// next step came while the step before was still under way there.
struct StepStarts {
    std::array<std::vector<Engine::Vector3>, 2> starts;
    std::array<int32_t, 2> lastIndex{-1, -1};
    std::array<bool, 2> wasWalking{};
    std::array<int, 2> wordsMidStep{};

    void Watch(battle_test::BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) {
            room.battle(i).Do([&] {
                const EnemyBaseController* walker = Walker(room.battle(i));
                if (!walker) return;
                const Ovani::Battle::CharacterMove& m = walker->move;
                if (m.moveIndex != lastIndex[i] && m.HasStepTimer()) {
                    if (wasWalking[i] && lastIndex[i] >= 0) ++wordsMidStep[i];
                    starts[i].push_back(m.startMovePosition);
                    lastIndex[i] = m.moveIndex;
                }
                wasWalking[i] = m.HasStepTimer() && m.isMoveUpdate;
            });
        }
    }
};

TEST(MagusWalkerRoom, ALateWatchersWalkerStartsEachStepWhereTheTurnPlayersDid) {
    StepStarts steps;
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) { steps.Watch(room); };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kMagusGalleryQuestId, {kWalkerWave}, 40000,
                                                                     battle_test::GalleryScript(), perFrame, battle_test::LoadSecondClient);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));
    EXPECT_GT(steps.wordsMidStep[1], 0) << "the late client never heard a word while still walking";
    const size_t n = std::min(steps.starts[0].size(), steps.starts[1].size());
    ASSERT_GT(n, 4u);
    for (size_t k = 0; k < n; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_EQ(steps.starts[1][k].x, steps.starts[0][k].x);
        EXPECT_EQ(steps.starts[1][k].z, steps.starts[0][k].z);
    }
}

// A watcher sits its frames out while it shows the turn's announcement and the turn player's
// serve is under way, so the release reaches it before its own serve has begun.
void HoldTheAnnouncingWatcher(battle_test::BattleRoom& room) {
    room.held = [&room](size_t client, long long) {
        const size_t other = 1 - client;
        return room.battle(client).director->CurrentState() == GameStateID::TurnAnnounce &&
               room.battle(other).director->CurrentState() == GameStateID::ServiceShot;
    };
}

TEST(MagusWalkerRoom, AWatcherStillAnnouncingAsTheServeLeavesLetsItsEnemiesWalkForThePlay) {
    int releasesWhileAnnouncing = 0;
    // Plays that began with the hold from the last play's end still on the enemies.
    std::array<int, 2> plays{}, heldPlays{};
    std::array<GameStateID, 2> last{GameStateID::Invalid, GameStateID::Invalid};
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            const GameStateID state = room.battle(i).director->CurrentState();
            const GameStateID other = room.battle(1 - i).director->CurrentState();
            if (state == GameStateID::TurnAnnounce && (other == GameStateID::PlayWait || other == GameStateID::Play)) {
                ++releasesWhileAnnouncing;
            }
            const bool begins = state == GameStateID::Play && last[i] != GameStateID::Play;
            last[i] = state;
            if (!begins) continue;
            ++plays[i];
            room.battle(i).Do([&] {
                if (Ovani::Battle::EnemyManager::Of(room.battle(i).world())->isMovePausedAll) ++heldPlays[i];
            });
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kMagusGalleryQuestId, {kWalkerWave}, 40000,
                                                                     battle_test::GalleryScript(), perFrame, HoldTheAnnouncingWatcher);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));
    EXPECT_GT(releasesWhileAnnouncing, 1) << "no watcher was still announcing as a serve left";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GT(plays[i], 2) << "client " << i;
        EXPECT_EQ(heldPlays[i], 0) << "client " << i << ": plays begun with the enemies held, of " << plays[i];
    }
}

TEST(MagusWalkerRoom, TheWalkersWaveGivesThePromptRoomsBarriersHoweverLateTheWatcher) {
    const std::vector<battle_test::LatePace> paces = {
        {"the second client late", {}, battle_test::LoadSecondClient},
        {"a delay that keeps changing", battle_test::WobbleRelay, {}},
        {"the watcher still announcing the turn as the serve leaves", {}, HoldTheAnnouncingWatcher},
    };
    battle_test::ExpectThePromptRoomsBarriers(kMagusGalleryQuestId, {kWalkerWave}, paces, 40000);
}

}  // namespace
