// The kinds' active-skill timers run on every client's own clock, only while the ball in play is
// live (in play, not paused or screen-guarded, its life not run out). A watching client's copy of
// the turn player's ball must open and close that gate as the turn player's does: its copy's
// spent life from an earlier play must not hold the watcher's timers through the next one. The
// seal family's bomb bumpos (gallery 9011's wave 105001) count down in a room of two played by the
// scripted players the shipping way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameManager.h"
#include "engine/core/World.h"

namespace {

using Bomb = Ovani::Battle::EnemyBombBumpoController;

constexpr uint32_t kSealQuest = 9011, kBombWave = 105001;

// One client's view of one play of the turn ball: the frames its bombs' gate stood open, and the
// frames its ball copy still had life but was marked as having spent it.
struct PlaySeen {
    int open = 0, spentWhileLive = 0;
};

// The watcher's copy of the ball used to come from the pool with the mark of its last life, run
// out on that client: the gate stayed shut through every play but the first on the watching
// client (0 of ~630 frames), while the turn player's stood open.
TEST(ActiveSkillTimerRoom, TheWatchersCountdownsRunThroughTheOtherPlayersPlayAsThePlayersDo) {
    // Per client, per turn played (the director's count of turns as the play runs).
    std::vector<std::map<int32_t, PlaySeen>> seen(2);
    const auto run = battle_test::PlayGalleryRoom(
        2, kSealQuest, {kBombWave}, 36000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) {
                battle_test::BattleSetup& s = room.battle(i);
                Engine::World::Scope scope(s.world());
                Ovani::GameManager& director = *s.director;
                if (!director.isPlay()) continue;
                PlaySeen& play = seen[i][director.turnsPlayed()];
                bool open = false;
                for (Bomb* b : battle_test::EnemiesOf<Bomb>(s.world())) open = open || b->IsUpdateActiveSkillExecTimer();
                play.open += open ? 1 : 0;
                const auto* balls = Ovani::BallManager::Instance();
                const auto* ball = balls ? balls->CurrentBallController() : nullptr;
                if (ball && ball->life() > 0 && ball->IsBuzzerBeater()) ++play.spentWhileLive;
            }
        });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));
    // Every play of the wave, turn by turn, alike on both: the watcher's gate opens and shuts a few
    // frames after the turn player's (the relay), for as long.
    ASSERT_GE(seen[0].size(), 3u);
    EXPECT_EQ(seen[0].size(), seen[1].size());
    for (const auto& [turn, mine] : seen[0]) {
        const PlaySeen& theirs = seen[1][turn];
        SCOPED_TRACE("turn " + std::to_string(turn));
        EXPECT_GT(mine.open, 100);
        EXPECT_NEAR(mine.open, theirs.open, 10);
        EXPECT_EQ(mine.spentWhileLive, 0);
        EXPECT_EQ(theirs.spentWhileLive, 0);
    }
}

}  // namespace
