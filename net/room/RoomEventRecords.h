#pragma once
// The name-keyed payload records of the room's game events that the transport itself needs:
// half-precision vectors, the empty payload, the batch of several events, the small records of
// the battle flow, and the 32-bit enums they and the later payloads carry. Their maps are the
// generated map form (serialization/MapRecord.h); RegisterRoomEventFormatters puts them into the
// generated resolver.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "serialization/MapRecord.h"

namespace Ovani {

// Three IEEE 754 binary16 bit patterns: positions, rotations, scales and forces at the precision
// every client of the room (the sender included) works with. A value type: never nil.
struct HalfVector3 {
    OVANI_MAP_STRUCT(HalfVector3, (uint16_t, x), (uint16_t, y), (uint16_t, z))

    HalfVector3() = default;
    HalfVector3(uint16_t bx, uint16_t by, uint16_t bz) : x(bx), y(by), z(bz) {}
    // Round to nearest, ties to even; never fails (infinity and NaN keep their bit patterns).
    HalfVector3(const Engine::Vector3& v);  // NOLINT: senders assign vectors directly
    operator Engine::Vector3() const;       // NOLINT
    Engine::Vector3 ToVector3() const { return *this; }
    friend bool operator==(const HalfVector3&, const HalfVector3&) = default;
};

// The payload of the events that carry nothing: the empty map.
struct NullParameter {
    OVANI_MAP_RECORD_EMPTY(NullParameter)
};

// Several events in one message: their headers in send order and their payloads back to back.
struct CombinedEventsParameter {
    struct EventParameter {
        OVANI_MAP_STRUCT(EventParameter, (uint16_t, eventCode), (uint16_t, length))
        friend bool operator==(const EventParameter&, const EventParameter&) = default;
    };
    using EventList = std::optional<std::vector<EventParameter>>;
    OVANI_MAP_RECORD(CombinedEventsParameter, (EventList, events, std::vector<EventParameter>{}),
                     (Framework::Serialize::ArraySegment, bytes))
};

struct DecrementDeckHpParameter {
    OVANI_MAP_RECORD(DecrementDeckHpParameter, (int32_t, decValue), (int32_t, attributeId), (int32_t, damageParam),
                     (bool, isDamageStack))
};

struct PhaseResultParameter {
    OVANI_MAP_RECORD(PhaseResultParameter, (int32_t, WaveClearTimer), (int32_t, StageClearTimer))
};

struct FinishGameParameter {
    OVANI_MAP_RECORD(FinishGameParameter, (int32_t, Score), (bool, IsMissionComplete))
};

struct DebugCompareParameter {
    OVANI_MAP_RECORD(DebugCompareParameter, (std::optional<std::string>, tag), (int32_t, id), (std::optional<std::string>, value))
};

struct HostOkParameter {
    OVANI_MAP_RECORD(HostOkParameter, (bool, IsOk))
};

enum class AttributeID : int32_t { Invalid = 0, None = 1, Red = 2, Blue = 3, Green = 4, Yellow = 5, Purple = 6 };
enum class BulletShooterType : int32_t { None = 0, PlayerSkill = 1, EnemyExtra = 2, EnemySkill = 3, SpecialMove = 4 };
enum class SpecialShotPhase : int32_t { None = 0, Start = 1, Finish = 2, WaitStart = 3, WaitLoop = 4, WaitFinish = 5 };
enum class ObjectMeveSpaceTypeID : int32_t { Local = 0, World = 1 };
enum class PhaseSupplyItemPositionID : int32_t {
    Invalid = 0,
    PhaseSupplyItemPosition1_1 = 1,
    PhaseSupplyItemPosition1_2 = 2,
    PhaseSupplyItemPosition1_3 = 3,
    PhaseSupplyItemPosition1_4 = 4,
    PhaseSupplyItemPosition2_1 = 5,
    PhaseSupplyItemPosition2_2 = 6,
    PhaseSupplyItemPosition2_3 = 7,
    PhaseSupplyItemPosition2_4 = 8,
};
enum class WaveClearConditions : int32_t { Invalid = 0, AllDead = 1, BossDead = 2, GroupDead = 3 };

// Puts the records and enums above into the generated resolver, once per process; the room and
// the wave loader call it before their first serialization.
void RegisterRoomEventFormatters();

}  // namespace Ovani
