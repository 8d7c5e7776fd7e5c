/*
 * Decides whether a special ball's own strike may replace the normal damage, and sends that
 * damage. The two checks only read state; DamageWithPower rolls the amount and passes it to the
 * network manager, without changing the enemy's life itself.
 */
#include "battle/skill/SpecialStrike.h"

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/EnemyDamageRules.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::SpecialStrike {

// Null or an object that isn't an enemy fails the cast and gives false.
bool IsStrikable(const ObjectBaseController* enemy) {
    const auto* e = dynamic_cast<const Battle::EnemyBaseController*>(enemy);
    return e && !e->IsNotAttacked() && !e->IsInvincible() && !e->IsBumper();
}

// Asks for index 0 of the skill's bullet; without pools the answer is false.
bool CanLeaveBullet(PlayerSkillID skill) {
    const auto* pools = Framework::Utility::ObjectPool::ObjectPoolManager::Instance();
    return pools && pools->GetBulletObjectID(skill, 0) != ObjectID::Invalid;
}

void DamageWithPower(BallBaseController& ball, ObjectBaseController& enemy, int32_t power, bool isCritical,
                     int32_t damageEffectType) {
    auto* e = dynamic_cast<Network::Ports::IEnemy*>(&enemy);
    // An object without the enemy interface gets the default change rate, so the roll below works
    // in either case.
    const auto change = e ? e->damageChangeRate() : Network::Ports::IEnemy::DamageChangeRate{};
    const int32_t damage = EnemyDamageRules::RollCustomDamage(power, Engine::Random::Current(),
                                                              EnemyDamageRules::DamageChange{change.enabled, change.rate});
    AppNetworkManager::Of(ball.sceneObject()->world())
        .EnemyDamage(enemy, damage, isCritical, ball.speed, static_cast<int32_t>(ball.attributeID), true, damageEffectType,
                     true, false, std::nullopt);
}

}  // namespace Ovani::SpecialStrike
