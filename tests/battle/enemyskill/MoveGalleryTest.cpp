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
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 2u);
    EXPECT_TRUE(run.won[0]) << run.traces[0];
    EXPECT_TRUE(run.won[1]) << run.traces[1];
    EXPECT_FALSE(run.digests[0].empty());
    EXPECT_EQ(run.digests[1], run.digests[0]);
}

}  // namespace
