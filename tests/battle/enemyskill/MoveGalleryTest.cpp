// The movement and boss-part skills' gallery quest (9013) as the shipping client plays it in a
// room of two: the scripted players' turns, the enemies' turn attacks (moves and an escape)
// sent as 1050 and run by their actuators on both clients, which pass the same barriers with
// the same digests. Quest 9031 plays the family's spider and wood waves: the boss's charge,
// web repair and leg regrowth in one enemy turn of three attacks, then the wood's nuts.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/flow/GameEnemyAttack.h"
#include "battle/flow/GameManager.h"

namespace {

constexpr uint32_t kQuest = 9013, kSpiderAndWoodQuest = 9031;

TEST(MoveGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kQuest, {}, 30000);
    battle_test::ExpectAllWonAlike(run);
}

// The spider boss starts its three attacks in one enemy turn, and its charge's action takes it out
// of its attack pose: on the turn player as on the watcher, once all three have started.
TEST(MoveGallery, TheSpiderAndWoodWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kSpiderAndWoodQuest, {}, 30000);
    battle_test::ExpectAllWonAlike(run);
}

// The wood's nuts come in from an elimination the turn player sends during the rustle, a
// formation change of the nuts' groups. A watcher running behind, as on a loaded machine, sits out
// the frames from its drop on, and then reads the turn player's end of the turn attacks, its
// arrival at the next barrier and the elimination in one go: both clients must reach that
// barrier with the nuts' groups changed alike.
TEST(MoveGallery, AWatcherBehindAtTheWoodsDropReachesTheNextBarrierWithTheNutsAsTheTurnPlayer) {
    bool seen = false;
    size_t watcherSeat = 0;
    int heldLeft = 0;
    const auto beforePlay = [&](battle_test::BattleRoom& room) {
        room.held = [&](size_t client, long long) { return client == watcherSeat && heldLeft > 0; };
    };
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        if (heldLeft > 0) --heldLeft;
        if (seen) return;
        for (size_t w = 0; w < 2 && !seen; ++w) {
            battle_test::BattleSetup& watcher = room.battle(w);
            if (watcher.Do([&] { return Ovani::AppNetworkManager::Current().IsMyTurn(); })) continue;
            const auto* attack = watcher.director->enemyAttack.get();
            if (!attack || attack->subState() != Ovani::EnemyAttackSubState::TurnAttackEndWait) continue;
            const auto woods = battle_test::EnemiesOf<Ovani::Battle::EnemyWoodController>(watcher.world());
            if (woods.empty() || woods.front()->dropNutsCount <= 0) continue;
            seen = true;
            watcherSeat = w;
            heldLeft = 45;
        }
    };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, kSpiderAndWoodQuest, {}, 30000, battle_test::GalleryScript(), perFrame, beforePlay);
    ASSERT_TRUE(seen) << "the watcher saw the wood drop its nuts in the enemies' turn";
    EXPECT_EQ(battle_test::FirstParting(run), "");
    battle_test::ExpectAllWonAlike(run);
}

}  // namespace
