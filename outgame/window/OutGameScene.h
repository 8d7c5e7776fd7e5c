#pragma once
// The out-game scene: its own script (it disconnects the real-time network when created), the
// scene builder that lays the out-game out as the editor would, and the window shells' templates.
#include <string_view>

#include "engine/scene/Component.h"

namespace Engine {
class Scene;
class World;
}  // namespace Engine

namespace Ovani::OutGame {

inline constexpr const char* kOutGameSceneName = "OutGameUIScene";
// The packaged content's key of the out-game resource table.
inline constexpr const char* kOutGameResourceTableKey = "outgame-resource-table";

class OutGameUIManager;

class OutGameScene : public Engine::Component {
public:
    void Awake() override;
    // Asks the scene transition for the out-game scene.
    static void ChangeScene();
};

// The template addresses of the five shells.
namespace ShellTemplates {
inline constexpr const char* Frame = "outgame/window/frame";
inline constexpr const char* Modal = "outgame/window/modal";
inline constexpr const char* Dialog = "outgame/window/dialog";
inline constexpr const char* FullScreen = "outgame/window/fullscreen";
inline constexpr const char* Production = "outgame/window/production";
}  // namespace ShellTemplates

// Builds the out-game scene's layout with its manager (its first frame starts the out-game).
OutGameUIManager* BuildOutGameScene(Engine::Scene& scene);
// Registers the scene under the out-game scene's name, the shells' templates, the resource
// table's reader, and the out-game scene port (its DisposeUI is the manager's Dispose).
void RegisterOutGameScene(Engine::World& world);

}  // namespace Ovani::OutGame
