/*
 * Holds up to four visuals for one attack bullet, addressed by index. Take fills the slots hidden,
 * Show, Stop and the setters work on one slot through At, and GiveBack empties them all. Taking
 * them up front leaves the later phases only to switch them on and off.
 */
#include "battle/actuator/EnemyAttackVisuals.h"

#include <algorithm>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/player/EffectItemController.h"
#include "data/master/EnemyRecords.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

void EnemyAttackVisuals::Take(BulletBaseController& bullet, int32_t count, std::optional<int32_t> loose) {
    // Visuals from an earlier Take go back first, since overwriting their slots would lose them
    // without returning them.
    GiveBack(bullet);
    const Master::EnemyTurnSkill* skill = bullet.EnemyTurnSkill();
    const uint32_t resourceID = skill ? skill->ResourceId : 0;
    const auto size = static_cast<int32_t>(skill ? skill->Size : 0);
    Engine::Transform* root = bullet.rootTransform ? bullet.rootTransform.get() : bullet.transform();
    // A count above kMax is cut, so asking for 6 fills slots 0 to 3.
    for (int32_t i = 0; i < std::min(count, kMax); ++i) {
        // An empty `loose` equals no index, so every visual then goes under the root.
        BulletResourceBaseController* visual =
            bullet.InstantiateResource(resourceID, i, false, loose == i ? nullptr : root, {}, size);
        if (visual) visual->sceneObject()->SetActive(false);
        visuals_[static_cast<size_t>(i)] = visual;
    }
}

// An index outside 0 to 3 gives null just as an empty slot does, so callers need one check for
// both.
BulletResourceBaseController* EnemyAttackVisuals::At(int32_t index) const {
    return index >= 0 && index < kMax ? visuals_[static_cast<size_t>(index)].get() : nullptr;
}

void EnemyAttackVisuals::Show(int32_t index) {
    BulletResourceBaseController* visual = At(index);
    if (!visual) return;
    visual->sceneObject()->SetActive(true);
    visual->Init();
}

void EnemyAttackVisuals::Stop(int32_t index, bool hide) {
    BulletResourceBaseController* visual = At(index);
    if (!visual) return;
    if (EffectItemController* effect = visual->EffectItemController()) effect->Stop(false);
    if (hide) visual->sceneObject()->SetActive(false);
}

void EnemyAttackVisuals::SetLocalScale(int32_t index, float scale) {
    if (BulletResourceBaseController* visual = At(index)) visual->transform()->set_localScale(Engine::Vector3(scale, scale, scale));
}

void EnemyAttackVisuals::SetPose(int32_t index, const Engine::Vector3& position, const Engine::Vector3& eulerAngles) {
    BulletResourceBaseController* visual = At(index);
    if (!visual) return;
    visual->transform()->set_position(position);
    visual->transform()->set_rotation(Engine::Quaternion::Euler(eulerAngles));
}

void EnemyAttackVisuals::GiveBack(BulletBaseController& bullet) {
    for (auto& visual : visuals_) {
        if (BulletResourceBaseController* resource = visual.get()) {
            if (EffectItemController* effect = resource->EffectItemController()) effect->Stop(true);
            bullet.DestroyResource(resource);
        }
        // Emptying the slot makes a second GiveBack harmless and turns later Show or Stop calls
        // into no-ops.
        visual = nullptr;
    }
}

}  // namespace Ovani::Battle
