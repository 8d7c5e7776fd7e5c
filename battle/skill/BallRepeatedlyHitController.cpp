/*
 * Turns one accepted hit into a timed multi-hit on the enemy and shows a fist bullet at the hit
 * point. isFirstHit is the latch that ties the methods together: MakeSpecialDamage refuses hits
 * while it is set, StartScreenGuard sets it and ExitScreenGuard clears it. The blow, landing and
 * end callbacks then drive the fists, and the end callback goes through ReturnNormalBall, which
 * removes fists, latch and ball.
 */
#include "battle/skill/BallRepeatedlyHitController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/actuator/BulletRepeatedlyHitControllaer.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/EnemyHitRecord.h"
#include "battle/ports/EnemyAbilityPorts.h"
#include "battle/skill/SpecialStrike.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

// Returns a separate list, so the loops that call into the fists are not disturbed if a fist
// leaves the bullet list during the call.
std::vector<BulletRepeatedlyHitControllaer*> BallRepeatedlyHitController::RepeatedlyHitBulletList() const {
    std::vector<BulletRepeatedlyHitControllaer*> out;
    for (BulletBaseController* bullet : OwnBullets()) {
        if (auto* fist = dynamic_cast<BulletRepeatedlyHitControllaer*>(bullet)) out.push_back(fist);
    }
    return out;
}

std::vector<std::optional<EnemyDamageParameter>> BallRepeatedlyHitController::StrikeRecords(const ObjectBaseController& enemy,
                                                                                            bool isCritical) const {
    const auto* e = dynamic_cast<const Network::Ports::IEnemy*>(&enemy);
    const auto change = e ? e->damageChangeRate() : Network::Ports::IEnemy::DamageChangeRate{};
    const EnemyDamageRules::DamageChange damageChange{change.enabled, change.rate};
    std::vector<std::optional<EnemyDamageParameter>> records;
    // Each record is taken by value: the ball's own records keep their unchanged damage, and the
    // enemy's rate cannot pile up over repeated calls.
    for (EnemyDamageParameter record : EnemyDamageParameters) {
        record.Damage = damageChange.Apply(record.Damage);
        record.IsCritical = isCritical;
        record.AttackAttributeId = static_cast<int32_t>(attributeID);
        // An object that is not an IEnemy gets the default damage change and still counts bullets.
        record.IsAddBulletCount = !(e && e->IsInvincible());
        record.DamageEffectType = 1;
        records.emplace_back(record);
    }
    return records;
}

bool BallRepeatedlyHitController::MakeSpecialDamage(const SpecialDamageParam& param, DamageEffectType& /*damageEffectType*/) {
    // Every refusal comes before the guard starts, so a rejected hit leaves the latch and the card
    // gauge as they were.
    if (isFirstHit || !SpecialStrike::IsStrikable(param.enemy) ||
        !SpecialStrike::CanLeaveBullet(PlayerSkillID(PlayerSkillIDs::RepeatedlyHit))) {
        return false;
    }
    StartScreenGuard();
    Engine::World& world = sceneObject()->world();
    // Stays empty when the world has no ability rates; the multi-hit is sent all the same.
    std::optional<EnemyHitInfomation> hit;
    if (auto* abilities = world.Find<BattlePorts::IEnemyAbilityRates>()) {
        hit = EnemyHitRecord(abilities->RegisterInEnemyHitDictionary(
            {param.isCritical, BulletShooterType::PlayerSkill, 0, attackPower, attributeID, param.enemy->attributeID}));
    }
    AppNetworkManager::Of(world).EnemyDamageRenda(*param.enemy, randaNum, randaInterval, randalaunchSpeed,
                                                  StrikeRecords(*param.enemy, param.isCritical), hit);
    // Works on a copy, so the fist's scale and lifetime of 10 do not leak into the ball's later
    // bullets.
    BulletCreateParam bullet = BulletParameter;
    bullet.Scale = hitResourceSize;
    bullet.LeftTime = 10.0f;
    if (BulletManager* bullets = BulletManager::Of(world)) {
        bullets->CreateBullet(PlayerSkillID(PlayerSkillIDs::RepeatedlyHit), 0, param.hitPoint, Engine::Vector3(), &bullet);
    }
    PlayOneShotPan(kHitSE, 1.0f);
    return true;
}

void BallRepeatedlyHitController::StartScreenGuard() {
    // A second call does nothing, not even the base guard, until ExitScreenGuard clears the latch.
    if (isFirstHit) return;
    SpecialBallController::StartScreenGuard();
    isFirstHit = true;
    if (auto* ui = sceneObject()->world().Find<Network::Ports::IBattleUI>()) ui->HideSpecialShotCardGauge();
}

void BallRepeatedlyHitController::ExitScreenGuard() {
    SpecialBallController::ExitScreenGuard();
    isFirstHit = false;
}

void BallRepeatedlyHitController::OnRepeatedlyHitBlow(bool isFirst) {
    for (BulletRepeatedlyHitControllaer* fist : RepeatedlyHitBulletList()) {
        // The first blow starts the fist's own sequence; later blows just shake the camera.
        if (isFirst) fist->StartRepeatedlyHit();
        else fist->ShakeCamera();
    }
}

void BallRepeatedlyHitController::OnRepeatedlyHitLanding() {
    for (BulletRepeatedlyHitControllaer* fist : RepeatedlyHitBulletList()) fist->FinishRepeatedlyHit();
}

void BallRepeatedlyHitController::DisappearFists() {
    for (BulletRepeatedlyHitControllaer* fist : RepeatedlyHitBulletList()) fist->DisAppear();
}

void BallRepeatedlyHitController::ReturnNormalBall() {
    // Read before the base class changes the ball back, so the decision to set it dead rests on
    // the state the ball had on entry.
    const bool buzzerBeater = IsBuzzerBeater();
    SpecialBallController::ReturnNormalBall();
    DisappearFists();
    ExitScreenGuard();
    DestorySpecialBall();
    if (buzzerBeater) SetDead();
}

// A ball released in the middle of a multi-hit drops its fists and its latch here, without passing
// through ReturnNormalBall.
void BallRepeatedlyHitController::Release() {
    SpecialBallController::Release();
    DisappearFists();
    ExitScreenGuard();
}

void BallRepeatedlyHitController::Initialize() {
    SpecialBallController::Initialize();
    isFirstHit = false;
}

}  // namespace Ovani
