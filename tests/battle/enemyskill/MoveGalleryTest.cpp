// The movement and boss-part skills' gallery quest (9013) as the shipping client plays it in a
// room of two: the scripted players' turns, the enemies' turn attacks (moves and an escape)
// sent as 1050 and run by their actuators on both clients, which pass the same barriers with
// the same digests. Quest 9031 plays the family's spider and wood waves: the boss's charge,
// web repair and leg regrowth in one enemy turn of three attacks, then the wood's nuts.
#include <gtest/gtest.h>

#include "battle/GalleryQuest.h"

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

}  // namespace
