#pragma once
// The scene entry points and the boot's hooks over the services of the root scene: the title's,
// the reboot's and the out-game's entries through the transition manager (the title's setting
// its back-key policy), the readiness and reload of the transition manager, back key and system
// dialogs, and the system dialogs in the game API pipeline. Hooks a test has set already are kept.
namespace Engine {
class World;
}

namespace Ovani::Boot {

void InstallSceneEntries(Engine::World& world);

}  // namespace Ovani::Boot
