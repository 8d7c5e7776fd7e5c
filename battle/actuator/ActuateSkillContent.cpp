#include "battle/actuator/ActuateSkillContent.h"

#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"

namespace Ovani {

std::vector<std::string_view> GuidTexts(const ActuateSkillParam& content) {
    std::vector<std::string_view> out;
    if (!content.guidString) return out;
    std::string_view rest = *content.guidString;
    while (true) {
        const size_t comma = rest.find(',');
        out.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<Engine::Guid> GuidAt(const ActuateSkillParam& content, size_t index) {
    // Walked to the entry in place: a caster is looked up at every skill's start.
    if (!content.guidString) return std::nullopt;
    std::string_view rest = *content.guidString;
    for (size_t i = 0; i < index; ++i) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(comma + 1);
    }
    Engine::Guid guid;
    if (!Engine::Guid::TryParse(rest.substr(0, rest.find(',')), guid)) return std::nullopt;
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
    const ObjectManager* registry = ObjectManager::Instance();
    return guid && registry ? registry->FindObject(*guid) : nullptr;
}

std::optional<int32_t> IndexAt(const IntList& list, size_t index) {
    if (!list || index >= list->size()) return std::nullopt;
    return (*list)[index];
}

}  // namespace Ovani
