/*
 * Turns a resource key into a new scene object in two awaited steps: get the table, then
 * instantiate the template its row refers to. Loaders in one world share the table's load through
 * a world slot, and each keeps its own pointer to the result. Failures come back as a null object,
 * so callers must check after awaiting.
 */
#include "outgame/window/OutGameResourceLoader.h"

#include <string>

#include "app/system/loading/LoadingWindowManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

std::string DescribeResource(OutGameResourceID resourceID) {
    return "out-game template " + std::to_string(static_cast<int32_t>(resourceID));
}

namespace {
// The table is packaged data read once per world: every visit of the out-game scene shares one
// load, which no scene's end releases under the next scene's loader.
struct ResourceTableSlot {
    AssetSystem::HandlePtr handle;
    std::shared_ptr<OutGameResourceTable> table;
};
}  // namespace

Engine::Task<void> OutGameResourceLoader::LoadTable() {
    // A table set beforehand wins over the reference. With neither, this returns silently and
    // LoadResource yields null.
    if (resourceTable || !resourceTableReference.RuntimeKeyIsValid()) co_return;
    Engine::Ref<OutGameResourceLoader> self(this);
    auto& slot = Engine::World::Current().Get<ResourceTableSlot>();
    if (!slot.table) {
        auto* assets = AssetSystem::AssetManager::Instance();
        if (!assets) co_return;
        // A second caller arriving during the load finds the live handle and waits on it instead
        // of starting another.
        if (!slot.handle || slot.handle->IsDisposed()) {
            slot.handle = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(resourceTableReference);
        }
        // The local copy keeps the handle usable after the wait, even if another waiter has reset
        // the slot's.
        AssetSystem::HandlePtr handle = slot.handle;
        co_await handle;
        // The loader may be destroyed during the wait, so no member may be touched before this
        // check.
        if (!self) co_return;
        auto& done = Engine::World::Current().Get<ResourceTableSlot>();
        if (!done.table) done.table = std::dynamic_pointer_cast<OutGameResourceTable>(handle->GetResult<std::shared_ptr<Engine::DataAsset>>());
        if (!done.table) {
            Engine::Debug::LogError("[OutGame] the out-game resource table did not load (" +
                                    AssetSystem::ToString(handle->Error()) + ")");
            // Dropping the handle lets a later call start a new load instead of awaiting the
            // failed one.
            done.handle.reset();
            co_return;
        }
    }
    if (!resourceTable) resourceTable = Engine::World::Current().Get<ResourceTableSlot>().table;
}

Engine::Task<Engine::SceneObject*> OutGameResourceLoader::LoadResource(OutGameResourceID resourceID) {
    Engine::Ref<OutGameResourceLoader> self(this);
    Engine::Task<void> loadTable = LoadTable();
    co_await loadTable;
    if (!self || !resourceTable) co_return nullptr;
    const OutGameResourceTableEntity* row = resourceTable->GetEntity(resourceID);
    if (!row) co_return nullptr;
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return nullptr;
    // Shared with the callback, so its target outlives this coroutine's frame if need be. The Ref
    // reads as null if the object is destroyed before the return.
    auto made = std::make_shared<Engine::Ref<Engine::SceneObject>>();
    AssetSystem::HandlePtr handle = assets->InstantiateAsync(
        row->AssetReference, [made](Engine::SceneObject* o, AssetSystem::Handle&) { *made = Engine::Ref<Engine::SceneObject>(o); });
    co_await handle;
    if (!made->get()) {
        Engine::Debug::LogError("[OutGame] " + DescribeResource(resourceID) + " (" + row->AssetReference.RuntimeKey() +
                                ") did not instantiate: " + AssetSystem::ToString(handle->Error()));
    }
    co_return made->get();
}

Engine::Task<Engine::SceneObject*> OutGameResourceLoader::LoadResourceShowLoading(OutGameResourceID resourceID) {
    // The indicator is counted: it stays up until the last overlapping load is done, and a load
    // that fails still takes its count back.
    struct Indicator {
        Indicator() {
            if (auto* loading = LoadingWindowManager::Instance()) loading->ShowLoading();
        }
        ~Indicator() {
            if (auto* loading = LoadingWindowManager::Instance()) loading->HideLoading();
        }
        Indicator(const Indicator&) = delete;
        Indicator& operator=(const Indicator&) = delete;
    } indicator;
    // The indicator lives in the coroutine's frame, so it spans this wait and comes down even when
    // the frame is destroyed while suspended.
    Engine::Task<Engine::SceneObject*> load = LoadResource(resourceID);
    Engine::SceneObject* made = co_await load;
    co_return made;
}

void OutGameResourceLoader::OnDestroy() { SingletonComponent::OnDestroy(); }

}  // namespace Ovani::OutGame
