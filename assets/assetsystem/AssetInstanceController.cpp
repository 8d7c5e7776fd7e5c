/*
 * Requests one instance for each parameter that has an asset reference and keeps it in the slot of
 * the same index. InstantiateAll only queues the indices; Update sends the requests once the asset
 * manager is initialized, and the callbacks fill the slots. Each rebuild or destruction raises
 * generation_, which tells a late callback that its slot is gone.
 */
#include "assets/assetsystem/AssetInstanceController.h"

#include "assets/assetsystem/AssetManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::AssetSystem {

void AssetInstanceController::Start() {
    if (isInitialized_) return;
    if (autoInstantiate_) InstantiateAll();
    isInitialized_ = true;
}

void AssetInstanceController::InstantiateAll() {
    DestroyImmediateAll();
    ++generation_;
    // The slots match the parameters in number and order, so an entry without a reference keeps an
    // empty slot.
    instances_.assign(instanceParameters_.size(), Engine::Ref<Engine::SceneObject>());
    waiting_.clear();
    for (size_t i = 0; i < instanceParameters_.size(); ++i) {
        if (instanceParameters_[i].HasAssetReference()) waiting_.push_back(i);
    }
}

void AssetInstanceController::Update() {
    if (waiting_.empty()) return;
    AssetManager* manager = AssetManager::Instance();
    if (!manager || !manager->IsInitialized()) return;
    // The queue is moved out first, so a new InstantiateAll during the requests can fill waiting_
    // without disturbing this loop.
    std::vector<size_t> entries = std::move(waiting_);
    waiting_.clear();
    Engine::Ref<AssetInstanceController> self(this);
    for (size_t i : entries) {
        const InstanceParameter& p = instanceParameters_[i];
        const uint64_t generation = generation_;
        loadHandles_.push_back(manager->InstantiateAsync(
            p.AssetReference(), p.Parent(), false, [self, i, generation](Engine::SceneObject* instance, Handle&) {
                AssetInstanceController* c = self.get();
                if (!instance) return;
                // If the request left at generation 2 and the slots were since destroyed,
                // generation_ is higher, and the new instance is destroyed instead of stored.
                if (!c || c->generation_ != generation || i >= c->instances_.size()) {
                    Engine::Destroy(instance);
                    return;
                }
                c->instances_[i] = Engine::Ref<Engine::SceneObject>(instance);
            }));
    }
}

// True at once for an empty parameter list, but false after the instances are destroyed if there
// are parameters.
bool AssetInstanceController::HasInstances() const {
    if (instances_.size() != instanceParameters_.size()) return false;
    for (const auto& r : instances_) {
        if (!r.get() || r->isDestroying()) return false;
    }
    return true;
}

Engine::SceneObject* AssetInstanceController::GetInstance(std::string_view tag) const {
    for (size_t i = 0; i < instanceParameters_.size(); ++i) {
        // The first entry with the tag decides, even while its slot is still empty; a later
        // duplicate is not tried.
        if (instanceParameters_[i].Tag == tag) return i < instances_.size() ? instances_[i].get() : nullptr;
    }
    return nullptr;
}

void AssetInstanceController::DestroyInstances(bool immediate) {
    for (auto& r : instances_) {
        if (Engine::SceneObject* o = r.get(); o && !o->isDestroying()) {
            if (immediate) {
                Engine::DestroyImmediate(o);
            } else {
                Engine::Destroy(o);
            }
        }
    }
    instances_.clear();
    ++generation_;
    waiting_.clear();
}

void AssetInstanceController::DestroyAll() { DestroyInstances(false); }

void AssetInstanceController::DestroyImmediateAll() { DestroyInstances(true); }

}  // namespace Ovani::AssetSystem
