#pragma once
// Instantiates the out-game's templates by key: the key is looked up in the resource table and
// its template instantiated through the asset service; with the loading indicator shown while it
// runs when asked. Nothing is cached: every call makes a new object, which the caller owns.
#include <memory>

#include "assets/assetsystem/Handle.h"
#include "engine/assets/AssetReference.h"
#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"
#include "outgame/window/OutGameResourceTable.h"

namespace Engine {
class SceneObject;
}

namespace Ovani::OutGame {

class OutGameResourceLoader : public Framework::SingletonComponent<OutGameResourceLoader> {
public:
    // The table, or the reference the scene sets to load it from on first use.
    std::shared_ptr<OutGameResourceTable> resourceTable;
    Engine::AssetReference resourceTableReference;

    // The new object; none for a key without a row or a template that could not be made (the
    // asset service logs why).
    Engine::Task<Engine::SceneObject*> LoadResource(OutGameResourceID resourceID);
    // The same with the counted loading indicator up while it runs; it comes down on every exit.
    Engine::Task<Engine::SceneObject*> LoadResourceShowLoading(OutGameResourceID resourceID);

    void OnDestroy() override;

private:
    Engine::Task<void> LoadTable();
};

// The key for error messages ("out-game template 100002").
std::string DescribeResource(OutGameResourceID resourceID);

}  // namespace Ovani::OutGame
