#pragma once
// The scene entry points and the boot's hooks over the services of the root scene: the title's
// and the reboot scene's entries through the transition manager (each setting its back-key
// policy), the system dialogs in the game API pipeline, and the application object's dialog and
// reboot. Hooks a test has set already are kept.
namespace Engine {
class World;
}

namespace Ovani::Boot {

void InstallSceneEntries(Engine::World& world);

}  // namespace Ovani::Boot
