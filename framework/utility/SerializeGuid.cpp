/*
 * Both conversions parse the stored text anew on each call, so malformed text throws here, not at
 * construction.
 */
#include "framework/utility/SerializeGuid.h"

namespace Framework::Utility {

SerializeGuid::operator Engine::Guid() const {
    if (!Value) throw std::invalid_argument("input");
    return Engine::Guid::Parse(*Value);
}

std::string SerializeGuid::ToString() const {
    if (!Value) return {};
    return Engine::Guid::Parse(*Value).ToString();
}

}  // namespace Framework::Utility
