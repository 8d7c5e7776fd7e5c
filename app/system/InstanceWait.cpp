#include "app/system/InstanceWait.h"

#include <functional>

namespace Ovani {

Engine::Task<Engine::SceneObject*> WaitForTaggedInstance(Engine::Ref<AssetSystem::AssetInstanceController> list,
                                                         std::string tag, Engine::CancellationToken token) {
    // Named, not a temporary of the co_await: GCC 12 destroys those twice.
    std::function<bool()> instantiated = [list] { return list && list->HasInstances(); };
    auto wait = Engine::WaitUntil(std::move(instantiated), std::move(token));
    co_await wait;
    AssetSystem::AssetInstanceController* l = list.get();
    co_return l ? l->GetInstance(tag) : nullptr;
}

}  // namespace Ovani
