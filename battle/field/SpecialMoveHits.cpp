/*
 * Keeps two separate lists for a world: the enemies hit and the visuals to release. A visual
 * leaves either at once through Clear or after a shrink started by FadeOutResources, and its
 * entry's fading flag decides which. Both ways end in the same release helper.
 */
#include "battle/field/SpecialMoveHits.h"

#include <algorithm>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/TimeUtility.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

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
    if (resource) resources_.push_back(Resource{Engine::Ref<PoolableComponent>(resource), false});
}

namespace {
void ReleaseSpecialMoveResource(PoolableComponent* r) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    // Without a pool manager, even a visual that uses the pool is destroyed.
    if (pools && r->DoUsePool()) {
        pools->FreeSceneObject(r);
    } else {
        Engine::Destroy(r->sceneObject());
    }
}
}  // namespace

void SpecialMoveHits::FadeOutResources(float duration) {
    for (Resource& resource : resources_) {
        // A repeated call must not start a second timer, which would release the same visual
        // twice.
        if (resource.fading || !resource.ref.get()) continue;
        resource.fading = true;
        // The timer's actions hold their own copy of the handle, because Clear may empty the list
        // while the shrink still runs.
        Engine::Ref<PoolableComponent> ref = resource.ref;
        TimeUtility::SetTimer(
            duration, nullptr,
            [ref](float rate) {
                // With a duration of 0.5, 0.2 seconds in gives rate 0.4 and scale 0.6.
                if (PoolableComponent* r = ref.get()) r->transform()->set_localScale(Engine::Vector3::one() * (1.0f - rate));
            },
            [ref] {
                if (PoolableComponent* r = ref.get()) ReleaseSpecialMoveResource(r);
            },
            nullptr, true);
    }
}

void SpecialMoveHits::Clear() {
    hits_.clear();
    for (Resource& resource : resources_) {
        PoolableComponent* r = resource.ref.get();
        if (r && !resource.fading) ReleaseSpecialMoveResource(r);
    }
    resources_.clear();
}

}  // namespace Ovani
