#pragma once
// The scene entry points and the boot's hooks over the services of the root scene: the title,
// new-user and reboot scenes' entries through the transition manager (each setting its back-key
// policy), the system dialogs in the game API pipeline, and the application object's dialog and
// reboot. Hooks a test has set already are kept.
#include "app/newuser/InitializeUserUIManager.h"

namespace Engine {
class World;
}

namespace Ovani::Boot {

void InstallSceneEntries(Engine::World& world);

// The new-user screens' services over the root scene's: sound, ripple, the tips screen that
// uncovers the scene, the back-key stack, the system dialogs and the reboot.
NewUser::InitializeUserUIManager::Services NewUserScreenServices();

}  // namespace Ovani::Boot
