// The movement and boss-part skills' gallery quest (9013) as the shipping client plays it in a
// room of two: the scripted players' turns, the enemies' turn attacks (moves and an escape)
// sent as 1050 and run by their actuators on both clients, which pass the same barriers with
// the same digests.
#include <gtest/gtest.h>

#include "battle/GalleryQuest.h"

namespace {

constexpr uint32_t kQuest = 9013;

TEST(MoveGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kQuest, {}, 30000);
    battle_test::ExpectAllWonAlike(run);
}

}  // namespace
