#pragma once
// Reading an actuation record safely. An enemy skill's record comes from the room, so every text
// and index in it is outside input: the Guids of `guidString` are try-parsed (a bad one names no
// object), and a first entry is read only when there is one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/RecycledFrames.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

class ObjectBaseController;

// The texts of `guidString` split at ",", in order (none: empty; an empty text stays an entry),
// in a list on recycled blocks: an enemy skill reads them at every actuation.
Engine::RecycledFrames::Vector<std::string_view> GuidTexts(const ActuateSkillParam& content);
// Entry `index` of `guidString` as a Guid, or none when it is missing or is no Guid.
std::optional<Engine::Guid> GuidAt(const ActuateSkillParam& content, size_t index);
// The acting object's Guid: the first entry.
inline std::optional<Engine::Guid> CasterGuid(const ActuateSkillParam& content) { return GuidAt(content, 0); }
// Every entry that is a Guid, in order; the others are left out.
std::vector<Engine::Guid> ParsedGuids(const ActuateSkillParam& content);
// The object the caster's Guid names in the registry, or null.
ObjectBaseController* FindCaster(const ActuateSkillParam& content);

// Entry `index` of an index list, or none.
std::optional<int32_t> IndexAt(const IntList& list, size_t index);

}  // namespace Ovani
