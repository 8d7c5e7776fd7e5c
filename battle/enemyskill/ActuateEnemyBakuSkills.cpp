#include "battle/enemyskill/ActuateEnemyBakuSkills.h"

#include <cstdint>
#include <vector>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionGroup.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {

EnemyBakuController* FindBaku(const ActuateSkillParam& content) {
    return dynamic_cast<EnemyBakuController*>(FindCasterEnemy(content));
}

// The baku's attack ends its own skill's mark (on every way out of its attack state), so the mark
// is set here and not held by the actuator.
void MarkProcessing(EnemyBakuController& baku, TurnSkillMark mark) { baku.turnSkillMarks.Set(mark); }

// The target groups, in their order, that still show their first formation.
std::vector<int32_t> GroupsOnFirstFormation(Engine::World& world, const ActuateSkillParam& content) {
    std::vector<int32_t> candidates;
    EnemyManager* enemies = Enemies(world);
    auto* positions = enemies ? dynamic_cast<EnemyPositionManager*>(enemies->positions()) : nullptr;
    if (!positions) return candidates;
    for (int32_t g : Groups(content)) {
        const EnemyPositionGroup* group = positions->FindEnemyPositionGroup(g);
        if (group && group->RootIndex() == 0) candidates.push_back(g);
    }
    return candidates;
}

}  // namespace

void ActuateEnemyBakuSaucerShot::Exec(Engine::World& /*world*/, const ActuateSkillParam& content) {
    EnemyBakuController* baku = FindBaku(content);
    const auto record = Record(content);
    if (!baku || !record) return;
    MarkProcessing(*baku, TurnSkillMark::BakuSaucerShot);
    baku->Attack(record->Param1, record->Param2);
}

void ActuateEnemyBakuSummonTeaCup::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyBakuController* baku = FindBaku(content);
    if (!baku) return;
    const std::vector<int32_t> candidates = GroupsOnFirstFormation(world, content);
    // Every group has moved on: no cup, and the baku is left unmarked.
    if (candidates.empty()) return;
    const int32_t n = static_cast<int32_t>(candidates.size());
    const int32_t chosen = SeededDraw(content.randSeed, 0, n - 1);
    EnemyEliminationParam param;
    param.targetGroupIndices = std::vector<int32_t>{candidates[static_cast<size_t>(chosen)]};
    param.isAfterRemove = false;
    param.isReviveEffect = false;
    MarkProcessing(*baku, TurnSkillMark::BakuSummonTeaCup);
    baku->Attack(param);
}

void ActuateEnemyBakuDrinkTea::Exec(Engine::World& /*world*/, const ActuateSkillParam& content) {
    EnemyBakuController* baku = FindBaku(content);
    const auto record = Record(content);
    if (!baku || !record) return;
    MarkProcessing(*baku, TurnSkillMark::BakuDrinkTea);
    // The baku draws its cup with the seed itself, leaving the shared sequence as it was.
    baku->Attack(Groups(content), content.randSeed, record->Param1, record->Param2);
}

}  // namespace Ovani::Battle
