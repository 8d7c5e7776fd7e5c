/*
 * Turns the JSON of a talk scene into a setting object, checking each field as it is read. The
 * registered factory parses the document, reads the scene's own fields and passes each entry of
 * its event list to ReadEvent, which relies on small typed readers. An absent key takes a default,
 * while a present but unusable one throws, so one bad event fails the whole setting and no
 * half-read one is returned.
 */
#include "outgame/home/OutGameHomeAdventureSetting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Ovani::OutGame {

// Tests a range, so the buddy types must stay contiguous in the enum: 3 to 7 pass, while Voice (1)
// and Balloon (2) do not. A buddy type added outside that range would be missed.
bool IsBuddyEvent(OutGameHomeAdventureEventType type) {
    const int32_t t = static_cast<int32_t>(type);
    return t >= static_cast<int32_t>(OutGameHomeAdventureEventType::BuddyVoice) &&
           t <= static_cast<int32_t>(OutGameHomeAdventureEventType::BuddyWink);
}

namespace {

// Accepts 0 to 3600 inclusive. An absent key means 0, but an explicit null counts as a wrong kind
// and throws.
float Seconds(const nlohmann::json& event, const char* key) {
    auto it = event.find(key);
    if (it == event.end()) return 0.0f;
    if (!it->is_number()) throw std::invalid_argument(std::string("a talk event's ") + key + " is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0.0 || v > 3600.0)
        throw std::invalid_argument(std::string("a talk event's ") + key + " is out of range");
    return static_cast<float>(v);
}

// A number written as 2.0 is refused too, since the parser holds it as floating point.
int32_t Int(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return 0;
    if (!it->is_number_integer()) throw std::invalid_argument(std::string("a talk setting's ") + key + " is not an integer");
    // Read wide and checked before narrowing: 3000000000 is rejected here instead of wrapping to
    // -1294967296.
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument(std::string("a talk setting's ") + key + " is out of range");
    return static_cast<int32_t>(v);
}

std::string Text(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return {};
    if (!it->is_string()) throw std::invalid_argument(std::string("a talk event's ") + key + " is not a string");
    return it->get<std::string>();
}

OutGameHomeAdventureEventSetting ReadEvent(const nlohmann::json& e) {
    if (!e.is_object()) throw std::invalid_argument("a talk event is not an object");
    OutGameHomeAdventureEventSetting event;
    event.delay = Seconds(e, "delay");
    const int32_t type = Int(e, "eventType");
    // BuddyWink serves as the upper bound, so a type added after it is refused until this check
    // moves.
    if (type < 0 || type > static_cast<int32_t>(OutGameHomeAdventureEventType::BuddyWink))
        throw std::invalid_argument("a talk event's type " + std::to_string(type) + " is unknown");
    event.eventType = static_cast<OutGameHomeAdventureEventType>(type);
    if (auto it = e.find("talkCharacterIndices"); it != e.end()) {
        if (!it->is_array()) throw std::invalid_argument("a talk event's faces are not a list");
        for (const auto& i : *it) {
            if (!i.is_number_integer()) throw std::invalid_argument("a talk event's face index is not an integer");
            // Out-of-range faces are clamped, not refused: -7 becomes -1 and stays negative, so it
            // is still skipped, and 5000000000 becomes 1048576 instead of wrapping to a plausible
            // index.
            event.talkCharacterIndices.push_back(static_cast<int32_t>(std::clamp<int64_t>(i.get<int64_t>(), -1, 1 << 20)));
        }
    }
    event.soundFileName = Text(e, "soundFileName");
    event.soundCharaName = Text(e, "soundCharaName");
    event.soundText = Text(e, "soundText");
    event.balloonId = Int(e, "balloonId");
    event.balloonLocatorIndex = Int(e, "balloonLocatorIndex");
    event.balloonInterval = Seconds(e, "balloonInterval");
    return event;
}

}  // namespace

void RegisterOutGameHomeAdventureSettingAsset(Engine::DataAssetFactories& factories) {
    factories.Register("OutGameHomeAdventureSetting",
                       [](std::string_view name, std::string_view json) -> std::shared_ptr<Engine::DataAsset> {
                           // Malformed text throws from parse itself, before any setting exists.
                           const nlohmann::json doc = nlohmann::json::parse(json);
                           if (!doc.is_object()) throw std::invalid_argument("a talk setting is not an object");
                           auto setting = std::make_shared<OutGameHomeAdventureSetting>(std::string(name));
                           setting->frameTemplateId = Int(doc, "frameTemplateId");
                           const int32_t buddy = Int(doc, "buddyAIId");
                           // Checked before the cast to unsigned, which would turn -1 into
                           // 4294967295; 0 passes and means no buddy.
                           if (buddy < 0) throw std::invalid_argument("a talk setting's buddy id is negative");
                           setting->buddyAIId = static_cast<uint32_t>(buddy);
                           // With no events key the setting still loads, with an empty list;
                           // otherwise the authored order is kept.
                           if (auto it = doc.find("events"); it != doc.end()) {
                               if (!it->is_array()) throw std::invalid_argument("a talk setting's events are not a list");
                               for (const auto& e : *it) setting->events.push_back(ReadEvent(e));
                           }
                           return setting;
                       });
}

}  // namespace Ovani::OutGame
