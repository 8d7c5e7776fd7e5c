#pragma once
// The scenes of the application shell, registered under their scene names: the title (its
// screen and its flow over the client's services), the new-user scene (its screens and its
// flow) and the reboot scene.
namespace Engine {
class SceneManager;
}

namespace Ovani::Boot {

void RegisterAppScenes(Engine::SceneManager& scenes);

}  // namespace Ovani::Boot
