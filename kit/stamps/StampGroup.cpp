/*
 * Parses stamp group JSON into fixed-size slot arrays and hands the slots out by checked index.
 * The registered factory fills the lists the document has and throws on a wrong shape, so a
 * half-read group is never returned. The getters give pointers into the group itself, valid only
 * while it lives.
 */
#include "kit/stamps/StampGroup.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Ovani {

// The range is tested before the cast, since -1 would become a huge size_t.
const StampSetting* OutGameStampSetting::GetStampSetting(int index) const {
    return index >= 0 && index < kSlots ? &slots[static_cast<size_t>(index)] : nullptr;
}
const StampSetting* InGamePlayerStampSetting::GetStampSetting(int index) const {
    return index >= 0 && index < kSlots ? &slots[static_cast<size_t>(index)] : nullptr;
}
const InGamePlayerStampSetting* InGameStampSetting::GetPlayerStampSetting(int playerIndex) const {
    return playerIndex >= 0 && playerIndex < kPlayers ? &players[static_cast<size_t>(playerIndex)] : nullptr;
}

namespace {

template <size_t N>
void ReadSlots(const nlohmann::json& list, std::array<StampSetting, N>& slots) {
    // Also thrown for a value that is not an array. The size limit keeps slots[i] in bounds; a
    // shorter list is accepted.
    if (!list.is_array() || list.size() > N) throw std::invalid_argument("a stamp slot list is too long");
    for (size_t i = 0; i < list.size(); ++i) {
        // An absent key gives an empty name, but an element that is not an object, or a name that
        // is not a string, throws.
        slots[i].stampName = list[i].value("stampName", std::string());
        slots[i].voiceName = list[i].value("voiceName", std::string());
    }
}

}  // namespace

void RegisterStampGroupAssets(Engine::DataAssetFactories& factories) {
    factories.Register("StampGroup", [](std::string_view name, std::string_view json) -> std::shared_ptr<Engine::DataAsset> {
        const nlohmann::json doc = nlohmann::json::parse(json);
        auto group = std::make_shared<StampGroup>(std::string(name));
        if (auto it = doc.find("outGameStampSetting"); it != doc.end()) ReadSlots(*it, group->outGameStampSetting.slots);
        if (auto it = doc.find("inGameStampSetting"); it != doc.end()) {
            // Lists are matched to players by position: with two lists, players 2 and 3 keep empty
            // slots.
            if (!it->is_array() || it->size() > InGameStampSetting::kPlayers)
                throw std::invalid_argument("a stamp group has four player positions");
            for (size_t p = 0; p < it->size(); ++p) ReadSlots((*it)[p], group->inGameStampSetting.players[p].slots);
        }
        return group;
    });
}

}  // namespace Ovani
