#include "battle/field/SpecialMoveHits.h"

#include <algorithm>

#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

using Framework::Utility::ObjectPool::ObjectPoolManager;
using Framework::Utility::ObjectPool::PoolableComponent;

SpecialMoveHits& SpecialMoveHits::Of(Engine::World& world) { return world.Get<SpecialMoveHits>(); }

bool SpecialMoveHits::Contains(const Engine::Guid& enemy) const {
    return std::find(hits_.begin(), hits_.end(), enemy) != hits_.end();
}

bool SpecialMoveHits::Add(const Engine::Guid& enemy) {
    if (Contains(enemy)) return false;
    hits_.push_back(enemy);
    return true;
}

void SpecialMoveHits::AddResource(PoolableComponent* resource) {
    if (resource) resources_.emplace_back(resource);
}

void SpecialMoveHits::Clear() {
    hits_.clear();
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    for (auto& ref : resources_) {
        PoolableComponent* r = ref.get();
        if (!r) continue;
        if (pools && r->DoUsePool()) pools->FreeSceneObject(r);
        else Engine::Destroy(r->sceneObject());
    }
    resources_.clear();
}

}  // namespace Ovani
