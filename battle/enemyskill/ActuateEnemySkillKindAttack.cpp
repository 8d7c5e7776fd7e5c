// BigBumpoAttack and SpecialMoveGaugeDown: the kind's own attack, started from the room message on
// every client alike.
#include "battle/enemyskill/ActuateEnemySkillKindAttack.h"

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemySkillGaugeDownerController.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

void ActuateEnemySkillBigBumpoAttack::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyManager* enemies = Enemies(world);
    // The lists come from the peer: a message without a first group or root names no big bumpo.
    const auto& roots = content.targetRootIndices;
    if (!enemies || Groups(content).empty() || !roots || roots->empty()) return;
    EnemyBigBumpoAttackParam param;
    param.targetGroupIndex = Groups(content).front();
    param.targetRootDataIndex = roots->front();
    param.targetEntryIndex = content.groupCount;
    param.skillTableID = content.skillTableID;
    enemies->BigBumpoAttack(param);
}

void ActuateEnemySkillSpecialMoveGaugeDown::Exec(Engine::World& /*world*/, const ActuateSkillParam& content) {
    auto* downer = dynamic_cast<EnemySkillGaugeDownerController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    if (!downer || !record) return;
    // The enemies' turn waits on the mark until the downer clears it as its throw ends.
    downer->turnSkillMarks.Set(TurnSkillMark::SpecialMoveGaugeDown);
    downer->SetEnemyFlags(EnemyFlags::ProcessingTurnSkill);
    downer->Attack(record->Param1);
}

}  // namespace Ovani::Battle
