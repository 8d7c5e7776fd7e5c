/*
 * Creates, paints and releases effects on behalf of an enemy, and shows a hit on this client's
 * player. The effect functions find the manager through the enemy's scene object at each call and
 * store nothing, so the caller keeps the returned item and later hands it to Release. Without a
 * manager creation gives null, which PaintModelParts and Release both accept.
 */
#include "battle/enemy/kinds/KindEffects.h"

#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "net/ports/CharacterPorts.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle::KindEffects {

Network::Ports::IEffectManager* Manager(const EnemyBaseController& enemy) {
    return enemy.sceneObject() ? enemy.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

// The enemy only leads to the manager: the effect has no parent and is placed at the given
// position.
Network::Ports::IEffectItem* Create(const EnemyBaseController& enemy, int32_t effectId, const Engine::Vector3& position,
                                    const Engine::Vector3& rotation, const Engine::Vector3& scale) {
    Network::Ports::IEffectManager* effects = Manager(enemy);
    return effects ? effects->Create(Id(effectId), position, rotation, scale, "TransparentFX") : nullptr;
}

// Parented to the enemy with no offset or rotation and at unit scale.
Network::Ports::IEffectItem* CreateChild(EnemyBaseController& enemy, int32_t effectId) {
    Network::Ports::IEffectManager* effects = Manager(enemy);
    return effects ? effects->CreateWithParent(Id(effectId), &enemy, Engine::Vector3(), Engine::Vector3(),
                                               Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX")
                   : nullptr;
}

int PaintModelParts(EnemyBaseController& enemy, Network::Ports::IEffectItem* effect, std::string_view partName) {
    // This local copy keeps the material alive during the visit, since Paint holds only a
    // reference to it.
    const std::shared_ptr<Engine::Material> material = enemy.GetAttributeMaterial();
    if (!effect || !material) return 0;
    // One pointer caught: the visit's function then keeps it in place, off the heap.
    struct Paint {
        EnemyBaseController& enemy;
        const std::shared_ptr<Engine::Material>& material;
        int painted = 0;
    } paint{enemy, material};
    // Counts only the renderers for which GiveMaterialCopy reports success: three visited and one
    // refused give 2.
    effect->VisitRenderers(partName, [p = &paint](Engine::Renderer& r) { p->painted += p->enemy.GiveMaterialCopy(&r, p->material) ? 1 : 0; });
    if (paint.painted > 0) Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyEffectAttributeMaterial");
    return paint.painted;
}

// Takes the caller's pointer by reference and clears it, so a second call does nothing; other
// copies of the pointer are not cleared.
void Release(const EnemyBaseController& enemy, Network::Ports::IEffectItem*& item) {
    if (!item) return;
    if (Network::Ports::IEffectManager* effects = Manager(enemy)) {
        effects->Destroy(item, true, false);
    } else {
        // With no manager to destroy it, the item is only stopped.
        item->Stop();
    }
    item = nullptr;
}

void ShowHitOnTurnPlayer(Engine::World& world) {
    if (auto* players = world.Find<Network::Ports::IPlayerManager>()) {
        // Zero damage and zero force: the call is made for the reaction. A missing player does not
        // prevent the camera shake below.
        if (Network::Ports::IPlayer* player = players->myPlayerController()) player->Damage(0, Engine::Vector3(), true, false);
    }
    if (auto* cameras = world.Find<BattlePorts::ITurnCameras>()) {
        BattlePorts::CameraShake shake;
        shake.duration = 0.5f;
        shake.velocity = 0.4f;
        shake.insideUnitRangeX = 1.0f;
        shake.insideUnitRangeZ = 1.0f;
        cameras->ShakeGameCamera(shake);
    }
}

}  // namespace Ovani::Battle::KindEffects
