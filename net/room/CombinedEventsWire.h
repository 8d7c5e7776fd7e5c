#pragma once
// The batch of code 1 (CombinedEventsParameter) on the room's hottest path, without the general
// map codec: a flush writes the record byte for byte as CombinedEventsParameter::PackMap does,
// and a receiver reads the form written that way directly. Any other form (keys in another
// order, other integer forms, keys the record does not know) is left to the map codec, which
// reads every form it takes; so what is accepted, and how, does not change.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/room/RoomEventRecords.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani {

// Writes {"events": [{"eventCode", "length"}...], "bytes": bin} as PackMap writes it.
void WriteCombinedEvents(Framework::MsgPackWriter& w, std::span<const CombinedEventsParameter::EventParameter> events,
                         std::span<const uint8_t> bytes);

// A batch read in place: its list, and its payload bytes as a view into what was read.
struct CombinedEventsView {
    std::vector<CombinedEventsParameter::EventParameter> events;
    std::span<const uint8_t> bytes;
};
// The batch when `plain` holds exactly one record in the form WriteCombinedEvents writes; none
// for anything else, which the caller reads with the map codec.
std::optional<CombinedEventsView> ReadWrittenCombinedEvents(std::span<const uint8_t> plain);

}  // namespace Ovani
