#pragma once
// The turn player makes the first wave's enemies as its battle reaches the wave; a client far
// behind in frames (a slow load) may hear those creations before its own battle has set the
// wave's formation up, and a creation names its formation slot, which that client could not yet
// find: the enemy would be refused and lost there. So such a creation, and everything queued
// behind it, waits until this client's first wave is in place (bounded, so a battle that goes
// elsewhere never holds the room's events for long); then they run in the order they came.
// Only a creation that the first wave could take waits: one it never can (a slot its formation
// lacks, an enemy its rows lack, a record that does not read) is refused at once, since it would
// hold the other members' events behind it, their barrier arrivals too, for nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Ovani {

namespace Table {
struct WaveItem;
}

struct FirstWaveHold {
    struct Held {
        uint16_t eventCode = 0;
        std::vector<uint8_t> bytes;  // one event's payload as it came
        std::string senderId;
    };
    // Given by the enemies while they stand: whether a creation with this record must wait for
    // this client's first wave (its slot is not there, and no wave has been set up yet), and
    // whether the first wave is still awaited.
    std::function<bool(const std::string& customParams)> creationWaits;
    std::function<bool()> firstWaveAwaited;
    // Given by the waves while they stand: the record of the wave this battle sets up first, once
    // it is loaded (null before, or when it cannot be).
    std::function<const Table::WaveItem*()> firstWaveRecord;
    // Set by a received creation that must wait: the queue keeps it, and what follows it.
    bool holdRequested = false;
    // The held event first, then those behind it in its message, in order.
    std::deque<Held> held;
    // Frames the queue may still wait.
    int framesLeft = 0;
    // The wait ran out (or the battle was left) before the first wave came: this battle holds
    // nothing more, and what was held is refused as it stands.
    bool givenUp = false;
    // A minute of frames: longer than any load of a seat that is still in the room.
    static constexpr int kMaxFrames = 60 * 60;

    bool Waits(const std::string& customParams) const { return !givenUp && creationWaits && creationWaits(customParams); }
    bool Awaited() const { return firstWaveAwaited && firstWaveAwaited(); }
};

}  // namespace Ovani
