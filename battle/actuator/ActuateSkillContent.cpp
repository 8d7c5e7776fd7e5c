/*
 * Reads the Guid text and index lists of an actuation record. GuidTexts and GuidAt share one walk
 * over the commas, ParsedGuids filters what GuidTexts gives, and FindCaster takes the first entry
 * to the object registry. The text views point into the record's own string, so the record must
 * outlive them.
 */
#include "battle/actuator/ActuateSkillContent.h"

#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"

namespace Ovani {

namespace {

// Each comma-separated entry of the content's Guid text, in order, until `each` answers false.
template <class Each>
void EachGuidText(const ActuateSkillParam& content, Each each) {
    if (!content.guidString) return;
    std::string_view rest = *content.guidString;
    while (true) {
        const size_t comma = rest.find(',');
        // "a,,b" gives "a", "" and "b", and an empty text gives one empty entry. Without a further
        // comma, npos makes substr take all that is left.
        if (!each(rest.substr(0, comma)) || comma == std::string_view::npos) return;
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace

Engine::RecycledFrames::Vector<std::string_view> GuidTexts(const ActuateSkillParam& content) {
    Engine::RecycledFrames::Vector<std::string_view> out;
    EachGuidText(content, [&](std::string_view text) {
        out.push_back(text);
        return true;
    });
    return out;
}

std::optional<Engine::Guid> GuidAt(const ActuateSkillParam& content, size_t index) {
    // Walked to the entry in place: a caster is looked up at every skill's start.
    std::optional<std::string_view> found;
    size_t at = 0;
    EachGuidText(content, [&](std::string_view text) {
        if (at++ != index) return true;
        found = text;
        return false;
    });
    Engine::Guid guid;
    if (!found || !Engine::Guid::TryParse(*found, guid)) return std::nullopt;
    return guid;
}

std::vector<Engine::Guid> ParsedGuids(const ActuateSkillParam& content) {
    std::vector<Engine::Guid> out;
    for (std::string_view text : GuidTexts(content)) {
        Engine::Guid guid;
        if (Engine::Guid::TryParse(text, guid)) out.push_back(guid);
    }
    return out;
}

ObjectBaseController* FindCaster(const ActuateSkillParam& content) {
    const auto guid = CasterGuid(content);
    // The registry may be absent; that gives null, just as a bad Guid does.
    const ObjectManager* registry = ObjectManager::Instance();
    return guid && registry ? registry->FindObject(*guid) : nullptr;
}

std::optional<int32_t> IndexAt(const IntList& list, size_t index) {
    // The list itself may be unset, so that is tested before its size.
    if (!list || index >= list->size()) return std::nullopt;
    return (*list)[index];
}

}  // namespace Ovani
