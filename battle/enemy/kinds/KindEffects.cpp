#include "battle/enemy/kinds/KindEffects.h"

#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle::KindEffects {

Network::Ports::IEffectManager* Manager(const EnemyBaseController& enemy) {
    return enemy.sceneObject() ? enemy.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

Network::Ports::IEffectItem* Create(const EnemyBaseController& enemy, int32_t effectId, const Engine::Vector3& position,
                                    const Engine::Vector3& rotation, const Engine::Vector3& scale) {
    Network::Ports::IEffectManager* effects = Manager(enemy);
    return effects ? effects->Create(Id(effectId), position, rotation, scale, "TransparentFX") : nullptr;
}

Network::Ports::IEffectItem* CreateChild(EnemyBaseController& enemy, int32_t effectId) {
    Network::Ports::IEffectManager* effects = Manager(enemy);
    return effects ? effects->CreateWithParent(Id(effectId), &enemy, Engine::Vector3(), Engine::Vector3(),
                                               Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX")
                   : nullptr;
}

void Release(const EnemyBaseController& enemy, Network::Ports::IEffectItem*& item) {
    if (!item) return;
    if (Network::Ports::IEffectManager* effects = Manager(enemy)) {
        effects->Destroy(item, true, false);
    } else {
        item->Stop();
    }
    item = nullptr;
}

}  // namespace Ovani::Battle::KindEffects
