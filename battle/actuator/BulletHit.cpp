// A bullet's hit on an enemy, the rule every bullet kind shares: judged once, on the turn
// player's client, which draws the critical chance and the damage from the world's seeded source
// and sends the damage to every client; a guard or a bumper takes the damage away.
#include <optional>

#include "battle/actuator/BulletBaseController.h"
#include "battle/field/AttributeUtil.h"
#include "battle/field/EnemyHitRecord.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/FieldIds.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/EnemyPorts.h"
#include "battle/ports/EnemyAbilityPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Vector3;
namespace Ports = Network::Ports;

void BulletBaseController::CollideBulletToEnemy(ObjectBaseController* /*bullet*/, ObjectBaseController* enemyObject,
                                                const Vector3& contactPoint, const Vector3& /*contactNormal*/,
                                                const Collision& collision) {
    IBattleDirector* director = GameManager();
    // Asked for every hit: the cast is remembered per class.
    auto* enemy = Engine::ComponentCast<Ports::IEnemy>(enemyObject);
    if (!director || !director->IsMyTurn() || !enemy || enemy->IsHitBallOnly()) return;
    HitEnemy(enemyObject, collision);
    if (!enemyObject->isHit || enemyObject->Isinvincible() || enemyObject->IsState(ObjectState::Dead)) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    Vector3 direction = position() - enemyObject->position();
    direction.y = 0.0f;
    direction = direction.normalized();
    if (enemy->IsDefenceable(direction, isDirectionForceHit)) {
        const Vector3 at = isDirectionForceHit ? enemyObject->position() : contactPoint;
        if (!enemy->isHitEffectDisable()) {
            EffectCreate(EffectIDs::MissHit, at, Vector3(), Vector3::one(), false, 0.0f,
                         static_cast<SoundID>(EnemyDamageRules::Sounds::se_no_damage));
        }
        DispGuardUIParameter guard;
        guard.guid = enemyObject->guid();
        guard.hitPoint = at;
        room.SendDispGuardUI(guard);
        return;
    }
    if (enemy->IsBumper()) {
        PlayOneShot(static_cast<SoundID>(EnemyDamageRules::Sounds::se_bumper));
        return;
    }
    if (enemyObject->IsState(ObjectState::RandaDamage)) return;
    const bool busy = enemyObject->IsDamageOrDead();
    Engine::Random& random = Engine::Random::Current();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const float probability = EnemyDamageRules::BulletCriticalProbability(
        objectID, IsUseSpecialShotParam, SpecialShotCriticalRate,
        effect ? std::optional<uint32_t>(effect->CriticalRate) : std::nullopt);
    const bool critical = EnemyDamageRules::RollCritical(probability, random);
    const AttributeUtil::DamageType damageType = AttributeUtil::GetDamageType(attributeID, enemyObject->attributeID);
    EffectID mark = EnemyDamageRules::HitEffect(damageType, false);
    Vector3 at = contactPoint, rotation;
    if (critical) {
        mark = EnemyDamageRules::Effects::CriticalHit;
        at = contactPoint + Vector3(0.0f, enemyObject->meshBounds.extents().y, 0.0f);
        rotation = Vector3(90.0f, 0.0f, 0.0f);
    }
    if (!busy && !enemy->isHitEffectDisable()) {
        EffectCreate(mark, at, rotation, Vector3::one() * EnemyEffectScale(*enemyObject), true, 0.0f, HitSoundId());
    }
    if (isHitShake) ShakeCamera();
    const bool isChangeState = !(multistageHitInterval > 0.0f) || isMultistageHitMotion;
    DamageEnemy(enemyObject);
    const std::optional<EnemyHitInfomation> hit = RegisterEnemyHit(critical, *enemyObject);
    const Ports::IEnemy::DamageChangeRate change = enemy->damageChangeRate();
    const int32_t damage = EnemyDamageRules::RollEnemyDamage(TotalAttackPower(), director->GetComboAttackRate(), random,
                                                             EnemyDamageRules::DamageChange{change.enabled, change.rate});
    room.EnemyDamage(*enemyObject, damage, critical, speed, static_cast<int32_t>(attributeID), false, 0, isChangeState, true,
                     hit);
}

std::optional<EnemyHitInfomation> BulletBaseController::RegisterEnemyHit(bool isCritical, const ObjectBaseController& enemy) {
    // The hit the abilities see: this bullet's shooter and skill effect, so that a player skill's
    // damage rate and the attribute triggers apply to it. It travels with the damage, and every
    // client installs it before it applies the damage, so all rate the hit alike.
    auto* abilities = sceneObject()->world().Find<BattlePorts::IEnemyAbilityRates>();
    if (!abilities) return std::nullopt;
    return EnemyHitRecord(abilities->RegisterInEnemyHitDictionary(
        {isCritical, ShooterType, EntrySkillEffectID(), attackPower, attributeID, enemy.attributeID}));
}

}  // namespace Ovani
