#pragma once
// How many times a poll of a waiting barrier (AppNetworkManager::IsWaitingStateReady) has found
// the room not there yet: a member's arrival, this client's own included, still on the relay. A
// battle's frame in which the count grew went no further than that barrier; no other client
// counts such frames, and how many there are follows how soon the relay came. One per world.
#include <cstdint>

namespace Ovani {

struct BarrierHolds {
    uint64_t polls = 0;
};

}  // namespace Ovani
