#pragma once
// A gallery quest's waves in a room of two: both clients win after the waves with equal digests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/GalleryQuest.h"

namespace battle_test {

inline void ExpectGalleryRoomOfTwoAlike(uint32_t questId, const std::vector<uint32_t>& waveIds, int32_t waves, long long maxFrames) {
    const GalleryRun run = PlayGalleryRoom(2, questId, waveIds, maxFrames);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(run.won[i]) << "client " << i << ": " << run.traces[i];
        EXPECT_EQ(run.waves[i], waves) << "client " << i;
    }
    EXPECT_EQ(run.digests[1], run.digests[0]);
}

}  // namespace battle_test
