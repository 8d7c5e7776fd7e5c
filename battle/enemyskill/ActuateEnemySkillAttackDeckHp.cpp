// AttackDeckHp and BuffAttack: the target groups' enemies shoot the deck HP (each shooter holds
// its own processing mark until its bullet is past its hit), or their attack is raised.
#include <cstdint>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

void ActuateEnemySkillAttackDeckHp::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    if (!enemies || Groups(content).empty()) return;
    // Kept on this thread: the lists are copied into the storage the last attack left.
    thread_local EnemyAttackDeckHpParam param;
    param.targetGroupIndices = content.targetGroupIndices;
    param.skillTableID = content.skillTableID;
    param.targetRootIndices = content.targetRootIndices;
    enemies->AttackDeckHpGroup(param);
}

void ActuateEnemySkillBuffAttack::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    const auto record = Record(content);
    if (!enemies || !record) return;
    // Whole turns: a second parameter below 1000 gives a buff of 0 turns.
    const int32_t turns = record->Param2 / 1000;
    for (int32_t g : Groups(content)) {
        const auto alive = enemies->GetAliveEnemies(g);
        if (!alive) continue;
        for (const auto* a : *alive) {
            if (EnemyBaseController* e = FindEnemy(a->guid())) e->SetBuffAttack(record->Param1, turns);
        }
    }
}

}  // namespace Ovani::Battle
