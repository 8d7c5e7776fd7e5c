#pragma once
// Checks of received event payloads that do not depend on the event: the payload's size, that
// every number in a record is finite, and the text of a cyclone's release.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "net/api/game/GameRequests.h"
#include "net/room/RoomEventRecords.h"
#include "serialization/MapRecord.h"

namespace Ovani {

// One event's payload is at most this long, expanded (the transport's limit per event).
inline constexpr size_t kMaxEventPayloadBytes = 64000;

// Why a payload is refused before it is read (too long as it came, or its LZ4 wrap states more
// than one event may hold), or null when it may be read.
const char* PayloadSizeProblem(std::span<const uint8_t> bytes);

inline bool HalfFinite(uint16_t bits) { return (bits & 0x7c00u) != 0x7c00u; }

// Whether no float of the value, its nested records and lists included, is infinite or NaN.
template <class M>
bool AllFinite(const M& v) {
    if constexpr (std::is_same_v<M, float>) {
        return std::isfinite(v);
    } else if constexpr (std::is_same_v<M, Engine::Vector3>) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    } else if constexpr (std::is_same_v<M, Engine::Vector2>) {
        return std::isfinite(v.x) && std::isfinite(v.y);
    } else if constexpr (std::is_same_v<M, HalfVector3>) {
        return HalfFinite(v.x) && HalfFinite(v.y) && HalfFinite(v.z);
    } else if constexpr (MessagePack::HasMapRecordMembers<M>) {
        return M::OvaniMapFields([&v](const auto&... fields) { return (AllFinite(v.*(fields.ptr)) && ... && true); });
    } else if constexpr (requires { v.has_value(); *v; }) {
        return !v.has_value() || AllFinite(*v);
    } else if constexpr (requires { v.begin(); v.end(); typename M::value_type; } && !std::is_same_v<M, std::string>) {
        for (const auto& e : v) {
            if (!AllFinite(e)) return false;
        }
        return true;
    } else {
        return true;
    }
}

// A cyclone's release: seven numbers separated by commas (position, direction, speed power).
struct CycloneRelease {
    bool wellFormed = false;  // exactly seven parts, each a number
    bool finite = false;      // and none of them infinite or NaN
    std::array<float, 7> values{};
};
CycloneRelease ParseCycloneRelease(std::string_view text);

// The users who stop a union vorch's timing gauge, in their order: each user once, taken from the
// order's slots from `startSlot` (the card that triggered it) round, at most `members` of them.
// Every client of the room reads the same order, so a member's index names one user everywhere.
std::vector<std::string> TeamSkillMembers(const std::vector<Api::Game::PlayerInfo>& slots, int32_t startSlot, size_t members);
// For each of those members, in the same order, its step n round the order from `startSlot`
// (the member's slot is startSlot + n).
std::vector<size_t> TeamSkillMemberSteps(const std::vector<Api::Game::PlayerInfo>& slots, int32_t startSlot, size_t members);

}  // namespace Ovani
