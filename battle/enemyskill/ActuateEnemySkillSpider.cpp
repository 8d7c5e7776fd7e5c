// The spider boss's skills: its legs go onto enemies of other groups, and its charged attack
// buffs the legs of the target groups. RepairObstacle and ReviveSpiderLeg only look the boss up:
// the boss does the rest on its own.
#include <cstdint>
#include <vector>

#include "battle/actuator/ActuateSkillContent.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "battle/enemyskill/EnemyBossPartSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
EnemySpiderBossController* SpiderBoss(const ActuateSkillParam& content) {
    return dynamic_cast<EnemySpiderBossController*>(FindCasterEnemy(content));
}
}  // namespace

void ActuateEnemySkillRepairObstacle::Exec(Engine::World&, const ActuateSkillParam& content) { (void)SpiderBoss(content); }

void ActuateEnemySkillReviveSpiderLeg::Exec(Engine::World&, const ActuateSkillParam& content) { (void)SpiderBoss(content); }

void ActuateEnemySkillPlacementSpiderLeg::Exec(Engine::World& world, const ActuateSkillParam& content) {
    auto* leg = dynamic_cast<EnemySpiderBossLegController*>(FindCasterEnemy(content));
    EnemyManager* enemies = Enemies(world);
    if (!leg || !enemies || Groups(content).empty()) return;
    // Group by group in the message's order, each group's enemies in their list order: the same
    // list on every client, so the seed picks the same enemy.
    std::vector<EnemyBaseController*> targets;
    for (int32_t g : Groups(content)) {
        const auto alive = enemies->GetAliveEnemies(g);
        if (!alive) continue;
        for (const auto* e : *alive) {
            if (EnemyBaseController* target = FindEnemy(e->guid())) targets.push_back(target);
        }
    }
    // No living enemy to go to: the leg stays where it is.
    if (targets.empty()) return;
    const int32_t pick = SeededDraw(content.randSeed, 0, static_cast<int32_t>(targets.size()) - 1);
    leg->GotoPosition(targets[static_cast<size_t>(pick)]->position());
}

void ActuateEnemySkillSpiderBossAttack::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    const auto guid = CasterGuid(content);
    if (!enemies || !guid) return;
    EnemySpiderBossAttackParam param;
    param.guid = *guid;
    param.skillTableID = content.skillTableID;
    param.targetGroupIndices = content.targetGroupIndices;
    enemies->SpiderBossAttack(param);
}

}  // namespace Ovani::Battle
