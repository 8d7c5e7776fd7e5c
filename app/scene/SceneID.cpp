/*
 * Maps scene identifiers to asset names and back through one table indexed by the enumerator's
 * value.
 */
#include "app/scene/SceneID.h"

#include <array>

namespace Ovani {

namespace {
// The order must follow the numbers in SceneID: entry 3 is "GameScene" because SceneID::GameScene
// is 3.
constexpr std::array<std::string_view, 17> kNames = {
    "RootScene",     "TitleScene",     "GameSceneRoot",  "GameScene",       "TransitionScene",
    "GameScene_UI",  "RoomScene",      "PlayerSettingScene", "MultiScene",  "RoomHostScene",
    "RoomGuestScene", "SettingScene",  "ResultScene",    "OutGameUIScene",  "InGameUIScene",
    "InitializeUserScene", "RebootScene",
};
}  // namespace

std::string_view SceneName(SceneID id) {
    // A negative value becomes a huge size_t, so the one upper bound rejects it as well.
    const auto i = static_cast<size_t>(id);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<SceneID> SceneIDFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SceneID>(i);
    }
    return std::nullopt;
}

}  // namespace Ovani
