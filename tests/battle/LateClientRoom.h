#pragma once
// A room whose second client runs late, as on a loaded machine, so that the two count different
// frames of ball play: `LoadSecondClient` (a `beforePlay` of PlayGalleryRoom) has it sit one frame
// in five out, and `WobbleRelay` (called from a `perFrame`) keeps the relay's delay changing, 0 to
// 150 ms and back.
#include "battle/BattleRoom.h"

namespace battle_test {

inline void LoadSecondClient(BattleRoom& room) {
    room.held = [](size_t client, long long frame) { return client == 1 && frame % 5 == 0; };
    room.rooms().SetRelayDelayMs(60);
}

inline void WobbleRelay(BattleRoom& room, long long frame) {
    room.rooms().SetRelayDelayMs((frame / 40) % 2 == 0 ? (frame % 40) * 4 : 150 - (frame % 40) * 3);
}

}  // namespace battle_test
