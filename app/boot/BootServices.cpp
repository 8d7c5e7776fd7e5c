/*
 * Looks up the one set of service hooks held by the current world.
 */
#include "app/boot/BootServices.h"

#include "engine/core/World.h"

namespace Ovani::Boot {

BootServices& BootServices::Current() { return Engine::World::Current().Get<BootServices>(); }

}  // namespace Ovani::Boot
