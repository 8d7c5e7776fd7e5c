#pragma once
// The root search of the system overlays: each waits for its instance list to hold every
// instance, then takes its part by tag.
#include <string>

#include "assets/assetsystem/AssetInstanceController.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"

namespace Ovani {

// Waits, checking once per frame, until the list holds all its instances; then gives the one
// tagged `tag` (none when there is no such tag or the list has gone).
Engine::Task<Engine::SceneObject*> WaitForTaggedInstance(Engine::Ref<AssetSystem::AssetInstanceController> list,
                                                         std::string tag, Engine::CancellationToken token);

}  // namespace Ovani
