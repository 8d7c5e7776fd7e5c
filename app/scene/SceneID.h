#pragma once
// The scenes of the game. A scene's asset bears the name of its member here.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Ovani {

enum class SceneID : int32_t {
    RootScene = 0,
    TitleScene = 1,
    GameSceneRoot = 2,
    GameScene = 3,
    TransitionScene = 4,
    GameScene_UI = 5,
    RoomScene = 6,
    PlayerSettingScene = 7,
    MultiScene = 8,
    RoomHostScene = 9,
    RoomGuestScene = 10,
    SettingScene = 11,
    ResultScene = 12,
    OutGameUIScene = 13,
    InGameUIScene = 14,
    InitializeUserScene = 15,
    RebootScene = 16,
};

// The member's name ("TitleScene"); empty for a value outside the enumeration.
std::string_view SceneName(SceneID id);
// The member of that name, if any.
std::optional<SceneID> SceneIDFromName(std::string_view name);

}  // namespace Ovani
