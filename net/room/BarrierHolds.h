#pragma once
// How many times a poll of a waiting barrier (AppNetworkManager::IsWaitingStateReady) has found
// the room not there yet: a member's arrival, this client's own included, still on the relay (the
// union gauge's wait for another member's stop counts alike). A
// battle's frame in which the count grew went no further than that barrier; no other client
// counts such frames, and how many there are follows how soon the relay came. One per world.
#include <cstdint>

namespace Ovani {

struct BarrierHolds {
    uint64_t polls = 0;
};

// Whether the battle director's last frame went no further than a barrier the room had not
// reached yet (its polls grew): what must fall at the same point of the battle on every run of
// the same events (the formations' waits, the lasers' timers) counts no time for such a frame.
// The director sets it each frame. One per world.
struct DirectorHeld {
    bool atBarrier = false;
};

}  // namespace Ovani
