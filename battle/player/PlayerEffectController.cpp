/*
 * Puts an effect item on the aura object once, in Awake, and keeps it in a map that Play, Stop and
 * Find look in. Without the object the map stays empty, and those calls then do nothing.
 */
#include "battle/player/PlayerEffectController.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void PlayerEffectController::Awake() {
    if (!effectSpeicalShot) return;
    auto* item = effectSpeicalShot->AddComponent<EffectItemController>();
    effects[ID::SpecialShot] = item;
    item->Stop(false);
}

void PlayerEffectController::OnDestroy() {
    for (auto& [id, item] : effects) {
        // The whole scene object goes, not only the item component that Awake added to it.
        if (item) Engine::Destroy(item->sceneObject());
    }
    effects.clear();
}

EffectItemController* PlayerEffectController::Find(ID id) const {
    auto it = effects.find(id);
    return it == effects.end() ? nullptr : it->second.get();
}

void PlayerEffectController::Play(ID id) {
    if (EffectItemController* item = Find(id)) {
        item->sceneObject()->SetActive(true);
        item->Play();
    }
}

void PlayerEffectController::Stop(ID id) {
    if (EffectItemController* item = Find(id)) {
        item->sceneObject()->SetActive(false);
        item->Stop(true);
    }
}

}  // namespace Ovani::Battle
