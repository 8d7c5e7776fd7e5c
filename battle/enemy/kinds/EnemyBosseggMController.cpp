/*
 * Finds what a middle egg hatches by going back to its parent: the object manager yields the
 * parent by guid, and childEntryIndex picks the parent's entry whose grandchildren are copied.
 * Appearing and dying both ask for the list, and the first call that has a parent guid settles it
 * until Initialize clears it.
 */
#include "battle/enemy/kinds/EnemyBosseggMController.h"

#include <fmt/format.h>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"

namespace Ovani::Battle {

Engine::SceneObject* EnemyBosseggMController::BuildTemplate(Engine::Scene& scene) {
    return SimpleKindBody::AddKind<EnemyBosseggMController>(BuildBody(scene, "EnemyBosseggM", kModel, false))->sceneObject();
}

void EnemyBosseggMController::Initialize() {
    EnemyBigeggController::Initialize();
    grandchildren_.reset();
}

void EnemyBosseggMController::InitAppear() {
    EnemyBigeggController::InitAppear();
    ReadGrandchildren();
}

void EnemyBosseggMController::InitDead() {
    ReadGrandchildren();
    EnemyBigeggController::InitDead();
}

void EnemyBosseggMController::ReadGrandchildren() {
    if (grandchildren_ || parentGuid == Engine::Guid()) return;
    // Set to an empty list before the lookups, so that an early return below counts as read and is
    // not tried again at death.
    grandchildren_.emplace();
    const ObjectManager* registry = objectManager();
    const auto* parent = registry ? dynamic_cast<const EnemyBaseController*>(registry->FindObject(parentGuid)) : nullptr;
    if (!parent || !parent->childIdInfos || parent->childIdInfos->empty()) return;
    const auto& entries = *parent->childIdInfos;
    // The sign is tested before the cast, as -1 would turn into a huge size_t. With three entries,
    // 0 to 2 pass.
    if (childEntryIndex < 0 || static_cast<size_t>(childEntryIndex) >= entries.size()) {
        Engine::Debug::LogWarning(fmt::format("Middle egg {}: child entry {} is not among its parent's {}; it hatches nothing",
                                              guid().ToString(), childEntryIndex, entries.size()));
        return;
    }
    const auto& list = entries[static_cast<size_t>(childEntryIndex)].GrandchildObjectArray;
    if (!list) return;
    for (const auto& g : *list) {
        grandchildren_->push_back({g.EnemyParameterTableID, g.Level, g.LevelAtk, g.OffsetPosition, g.OffsetRotation, 0});
    }
}

}  // namespace Ovani::Battle
