#pragma once
// How an attack's attribute meets a target's: the damage type that both the enemies' damage and
// the deck HP's damage rate read. Red, Blue and Green resist one another in a ring and are weak
// in the other direction; Yellow and Purple are weak against each other. Any pair without an
// entry (None or Invalid on either side, or the same attribute) is a plain hit.
#include <cstdint>

#include "net/room/RoomEventRecords.h"

namespace Ovani::AttributeUtil {

enum class DamageType : int32_t { None = 0, Weakness = 1, Resisttance = 2, Killer = 3 };

constexpr DamageType GetDamageType(AttributeID sendAttribute, AttributeID receiveAttribute) {
    using A = AttributeID;
    switch (sendAttribute) {
    case A::Red:
        return receiveAttribute == A::Blue ? DamageType::Resisttance
               : receiveAttribute == A::Green ? DamageType::Weakness
                                              : DamageType::None;
    case A::Blue:
        return receiveAttribute == A::Green ? DamageType::Resisttance
               : receiveAttribute == A::Red ? DamageType::Weakness
                                            : DamageType::None;
    case A::Green:
        return receiveAttribute == A::Red ? DamageType::Resisttance
               : receiveAttribute == A::Blue ? DamageType::Weakness
                                             : DamageType::None;
    case A::Yellow:
        return receiveAttribute == A::Purple ? DamageType::Weakness : DamageType::None;
    case A::Purple:
        return receiveAttribute == A::Yellow ? DamageType::Weakness : DamageType::None;
    default:
        return DamageType::None;
    }
}

}  // namespace Ovani::AttributeUtil
