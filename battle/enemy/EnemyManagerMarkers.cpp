// The enemy manager's pool of target markers and the marks its enemies show together.
#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/TargetMarkerController.h"
#include "battle/field/FieldIds.h"
#include "engine/core/World.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

// Keeps target markers for reuse: removal only deactivates a marker's scene object, and creation
// hands out the first inactive one before building another. Being inactive is the one sign that a
// marker is free, so code that hides a marker in use by deactivating that object also offers it to
// the next caller. Layer changes and the final destruction walk the same list, free markers
// included.
TargetMarkerController* EnemyManager::CreateTargetMarker() {
    for (const auto& marker : targetMarkerLists) {
        if (marker && marker->sceneObject() && !marker->sceneObject()->activeSelf()) {
            marker->sceneObject()->SetActive(true);
            return marker.get();
        }
    }
    // Reached when no listed marker is free; without a scene manager the caller gets null.
    auto* scenes = world_.FindOptional<Engine::SceneManager>();
    if (!scenes) return nullptr;
    TargetMarkerController* made = TargetMarkerController::Build(scenes->GetActiveScene());
    targetMarkerLists.emplace_back(made);
    made->sceneObject()->SetActive(true);
    return made;
}

void EnemyManager::RemoveTargetMarker(TargetMarkerController* marker) {
    if (marker && marker->sceneObject()) marker->sceneObject()->SetActive(false);
}

void EnemyManager::SetActiveTargetMakerAll(bool isActive) {
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        if (e->IsAttachTargetMarker()) e->SetActiveTargetMarker(isActive);
    }
}

void EnemyManager::SetTargetMarkerLayer(const std::string& layerName) {
    for (const auto& marker : targetMarkerLists) {
        if (marker) marker->SetLayer(layerName);
    }
}

void EnemyManager::SetAllEnemyLayer(LayerID layerID) {
    const std::string name(LayerName(layerID));
    SetLayerAll(Engine::LayerMask::NameToLayer(name));
    SetTargetMarkerLayer(name);
}

bool EnemyManager::IsAppearBossOnly() const {
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        // Enemies down or vanishing don't count, so a lingering ordinary enemy can't hide that
        // just bosses remain.
        if (e->IsDown() || e->IsVanishing()) continue;
        if (!e->ShowsBossGauge()) return false;
    }
    // Also the answer when no enemy is left to count.
    return true;
}

void EnemyManager::DestroyTargetMarkers() {
    for (const auto& marker : targetMarkerLists) {
        if (marker && marker->sceneObject()) Engine::Destroy(marker->sceneObject());
    }
    // Emptied so that the next creation builds new markers instead of looking through destroyed
    // ones.
    targetMarkerLists.clear();
}

}  // namespace Ovani::Battle
