#include "battle/standin/AbilityManagerStandIn.h"

namespace Ovani::Battle {

void AbilityManagerStandIn::RegisterInEnemyHitDictionary(const Hit& hit) {
    EnemyHitInfomation info;
    info.IsCritical = hit.isCritical;
    info.ShooterType = hit.shooterType;
    info.EntrySkillEffectID = hit.entrySkillEffectID;
    info.HitAttackPower = hit.attackPower;
    info.HitAttributeId = hit.hitAttribute;
    info.TargetAttributeId = hit.targetAttribute;
    // Kept in the order registered (the hits of one frame are told apart by their order, not by
    // the wall clock), the last one current.
    if (hitInfomations.size() >= kKeptHits) hitInfomations.erase(hitInfomations.begin());
    hitInfomations.push_back(info);
    currentHitInfomation = info;
}

}  // namespace Ovani::Battle
