#pragma once
// A hit on an enemy as the abilities see it and as the room's damage events carry it: the same
// six values, converted both ways.
#include <optional>

#include "battle/ports/EnemyAbilityPorts.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

inline EnemyHitInfomation EnemyHitRecord(const BattlePorts::IEnemyAbilityRates::Hit& hit) {
    return {hit.isCritical, hit.shooterType, hit.entrySkillEffectID, hit.attackPower, hit.hitAttribute, hit.targetAttribute};
}

inline std::optional<EnemyHitInfomation> EnemyHitRecord(const std::optional<BattlePorts::IEnemyAbilityRates::Hit>& hit) {
    return hit ? std::optional(EnemyHitRecord(*hit)) : std::nullopt;
}

inline BattlePorts::IEnemyAbilityRates::Hit EnemyHitOf(const EnemyHitInfomation& record) {
    return {record.IsCritical, record.ShooterType, record.EntrySkillEffectID, record.HitAttackPower, record.HitAttributeId,
            record.TargetAttributeId};
}

}  // namespace Ovani
