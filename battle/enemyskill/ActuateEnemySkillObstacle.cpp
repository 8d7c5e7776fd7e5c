// Obstacle and SpiderLegObstacle: the caster's effects fly to the living enemies of each target
// group that exists, and 1 s later the obstacle of the turn skill's first parameter is placed by
// those enemies or by the caster. Only the turn player's client creates obstacles; the others
// receive them as object creations, so in a room the caster is processing until its placements are
// made: the enemies' turn sends its next action only after the creations.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"
#include "battle/field/ObjectSetUp.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
// The caster's effect toward each living enemy of the group; false for a group that does not exist.
bool EmitToGroup(EnemyBaseController& caster, EnemyManager& enemies, int32_t group) {
    const auto alive = enemies.GetAliveEnemies(group);
    if (!alive) return false;
    for (const auto* e : *alive) {
        if (const EnemyBaseController* target = FindEnemy(e->guid())) caster.EmitTurnSkillEffect(target->position());
    }
    return true;
}

}  // namespace

void ActuateEnemySkillObstacle::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    const auto record = Record(content);
    EnemyManager* enemies = Enemies(world);
    if (!caster || !record || !enemies) return;
    const auto obstacle = static_cast<uint32_t>(record->Param1);
    if (Groups(content).empty()) {
        caster->EntryObstacle(obstacle, ObstacleInfoParam{});
        return;
    }
    const auto hold = HoldInARoom(world, *caster);
    for (int32_t g : Groups(content)) {
        if (!EmitToGroup(*caster, *enemies, g)) continue;
        After(kEffectDelay, [w = &world, g, obstacle, hold] {
            if (EnemyManager* e = Enemies(*w)) e->EntryObstacleGroup(g, obstacle);
        });
    }
}

void ActuateEnemySkillSpiderLegObstacle::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    const auto record = Record(content);
    EnemyManager* enemies = Enemies(world);
    if (!caster || !record || !enemies || Groups(content).empty()) return;
    const auto obstacle = static_cast<uint32_t>(record->Param1);
    const auto hold = HoldInARoom(world, *caster);
    for (int32_t g : Groups(content)) {
        if (!EmitToGroup(*caster, *enemies, g)) continue;
        // The caster places it, once for every existing group.
        After(kEffectDelay, [obstacle, hold, casterGuid = caster->guid()] {
            if (EnemyBaseController* c = FindEnemy(casterGuid)) c->EntryObstacle(obstacle, ObstacleInfoParam{});
        });
    }
}

}  // namespace Ovani::Battle
