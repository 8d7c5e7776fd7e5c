#pragma once
// A gallery quest's waves in a room of two: both clients win after the waves with equal digests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/GalleryQuest.h"

namespace battle_test {

inline void ExpectGalleryRoomOfTwoAlike(uint32_t questId, const std::vector<uint32_t>& waveIds, int32_t waves, long long maxFrames) {
    ExpectAllWonAlike(PlayGalleryRoom(2, questId, waveIds, maxFrames), {.waves = waves});
}

}  // namespace battle_test
