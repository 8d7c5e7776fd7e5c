// An enemy's hits and multi-hits: the receiving half of the damage (critical, attribute and
// ability factors, the combo it adds, the score number), and the phases of a multi-hit on the
// enemy and on the enemies linked to it.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/EnemyHitRecord.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/TimeUtility.h"
#include "battle/ports/EnemyAbilityPorts.h"
#include "battle/ports/RepeatedlyHitPorts.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Calc = EnemyDamageCalculation;

namespace {

constexpr SoundID kSeSpFistballHit = static_cast<SoundID>(30009);
constexpr SoundID kSeBtlCriticalHit = static_cast<SoundID>(EnemyDamageRules::Sounds::se_btl_critical_hit);
constexpr SoundID kSeSpBallHit = static_cast<SoundID>(EnemyDamageRules::Sounds::se_sp_ball_hit);
// The repeated-hit ball's hit delay and vanish when no such ball is current.
constexpr float kBallHitDelayDuration = 1.0f, kBallDisappearDuration = 1.0f;

// The current ball when it is the repeated-hit ball whose multi-hit this is.
BattlePorts::IRepeatedlyHitBall* RepeatedlyHitBall() {
    BallManager* balls = BallManager::Instance();
    return balls ? dynamic_cast<BattlePorts::IRepeatedlyHitBall*>(balls->CurrentBallController()) : nullptr;
}

bool IsMyTurn(const EnemyBaseController& enemy) {
    const auto* director = enemy.GameManager();
    return director && director->IsMyTurn();
}

// The combo a hit adds, unless the enemy is a bumper or counts no combo.
void AddHitCombo(EnemyBaseController& enemy, bool isCritical, int32_t damage) {
    if (enemy.IsBumper() || enemy.isComboCountDisable) return;
    auto* director = enemy.GameManager();
    if (!director) return;
    const int32_t count = Calc::ComboCountOfHit(isCritical, enemy.DamageRates(), enemy.AbilityRates());
    director->AddComboCount(static_cast<uint32_t>(std::max(count, 0)), static_cast<uint32_t>(std::max(damage, 0)));
}

// The enemies a multi-hit on `enemy` carries along: a parent its child enemies; a child its
// parent and its siblings, unless it takes multi-hits alone.
std::vector<EnemyBaseController*> RandaLinkedEnemies(EnemyBaseController& enemy) {
    std::vector<EnemyBaseController*> out;
    auto* parent = dynamic_cast<EnemyBaseController*>(enemy.parentObject.get());
    if (!parent) {
        for (ObjectBaseController* child : enemy.ChildObjectArray()) {
            if (auto* e = dynamic_cast<EnemyBaseController*>(child)) out.push_back(e);
        }
        return out;
    }
    if (enemy.IsEnemyFlags(EnemyFlags::ChildOnlyRanda)) return out;
    out.push_back(parent);
    for (ObjectBaseController* sibling : parent->ChildObjectArray()) {
        auto* e = dynamic_cast<EnemyBaseController*>(sibling);
        if (e && e != &enemy) out.push_back(e);
    }
    return out;
}

// A blow of the multi-hit's phase with its spread, drawn by the turn player, whose value the
// room shares.
int32_t RandaBlow(const EnemyBaseController& enemy, EnemyDamageRendaParameter::DamageType type) {
    const EnemyDamageParameter* phase = enemy.GetEnemyDamageParameter(type);
    const int32_t phaseDamage = phase ? phase->Damage : 0;
    return Calc::RandaBlowDamage(phaseDamage, Engine::Random::Current().Range(0, 50));
}

// The end of a multi-hit's hold on the balls: they roll on unless an active skill holds them.
void ReleaseBalls(EnemyBaseController& enemy) {
    if (!enemy.IsEnemyFlags(EnemyFlags::BallPause)) return;
    enemy.ClearEnemyFlags(EnemyFlags::BallPause);
    const EnemyManager* enemies = EnemyManager::Of(enemy.sceneObject()->world());
    if (enemies && enemies->IsActiveSkillPaused()) return;
    if (BallManager* balls = BallManager::Instance()) balls->UnPausedAll();
}

void MirrorRandaFlags(EnemyBaseController& enemy) {
    enemy.SettingEnemyFlags(EnemyFlags::LaunchEffecting, enemy.randa.launchEffecting);
}

}  // namespace

Calc::DamageRates EnemyBaseController::DamageRates() const {
    const EnemyManager* enemies = Enemies();
    return enemies ? enemies->damageRates : Calc::DamageRates{};
}

// The current ball's abilities as the hit lands, with the hit information the damage event
// installed; without an ability manager rates 1, bonus 0.
Calc::AbilityRates EnemyBaseController::AbilityRates() const {
    const auto* abilities = sceneObject()->world().Find<BattlePorts::IEnemyAbilityRates>();
    if (!abilities) return {};
    const uint32_t combo = abilities->AbilityComboCount();
    return {abilities->AbilityCriticalDamageRate(), abilities->AbilitySpecialMoveDamageRate(),
            abilities->AbilityPlayerSkillDamageRate(),
            static_cast<int32_t>(std::min<uint32_t>(combo, std::numeric_limits<int32_t>::max()))};
}

float EnemyBaseController::GetAttributeDamageRate(AttributeUtil::DamageType type) const {
    return Calc::GetAttributeDamageRate(type, DamageRates());
}

InGameDamageCondition EnemyBaseController::GetDamageCondition(float criticalDamageRate, float attributeDamageRate) const {
    return Calc::GetDamageCondition(criticalDamageRate, attributeDamageRate);
}

void EnemyBaseController::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    // The turn player's client sends no damage to an enemy in its multi-hit, and every client runs
    // the multi-hit's phases on its own clock, this one behind the turn player's. A damage that
    // reaches this copy while its multi-hit still runs was sent after the turn player's ended:
    // this copy ends there too and takes it, as the turn player's did. Left to its own clock, it
    // would refuse the damage the turn player's copy took. Its multi-hit is known by its hold on
    // the balls, which only its end lets go, not by this copy's clock of the phases, which may
    // have left the state already while the hold is still on.
    const bool holdsBalls = IsEnemyFlags(EnemyFlags::BallPause);
    if ((IsState(ObjectState::RandaDamage) || holdsBalls) && !IsMyTurn(*this)) {
        randa.Reset();
        MirrorRandaFlags(*this);
        if (holdsBalls) {
            ReleaseBalls(*this);
            if (BattlePorts::IRepeatedlyHitBall* ball = RepeatedlyHitBall()) ball->OnRepeatedlyHitEnd();
        }
        if (IsState(ObjectState::RandaDamage)) Wait();
    }
    const bool critical = IsCritical();
    AddHitCombo(*this, critical, damage);
    Bumper(force);
    if (IsInvincible()) {
        // Nothing taken; the critical mark stays for the next hit.
        PlayDamageSE();
        return;
    }
    const Calc::HitFactors factors = Calc::FactorsOfHit(critical, attackedAttributeID, attributeID, DamageRates());
    const int32_t taken = Calc::DamageTaken(damage, factors, AbilityRates());
    const int32_t before = life;
    CharacterBaseController::Damage(taken, force, isChangeDamage, isChangeDead);
    // A ball passing through counts once: it meets no hittable enemy until the window is over.
    if (life != before) {
        if (const ObjectManager* registry = objectManager()) SetInvincibleTimer(registry->invincibleTime);
    }
    if (!IsHideDamageValue() && IsMyTurn(*this)) {
        AppNetworkManager::Of(sceneObject()->world())
            .AddScore(position(), attackPlayerID, 0, taken, static_cast<int32_t>(factors.condition), critical);
    }
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::Critical), false);
}

// ----- multi-hits

void EnemyBaseController::InitRandaDamage() {
    switch (randa.phase) {
        case DamageEffectType::Randa: {
            // The hit enemy: the balls hold while it is launched, its linked enemies ride along,
            // and its first blow is the one that started it.
            if (BallManager* balls = BallManager::Instance()) balls->PausedAll();
            SetEnemyFlags(EnemyFlags::BallPause);
            const BattlePorts::IRepeatedlyHitBall* ball = RepeatedlyHitBall();
            const float total = randa.StartLaunch(randaNum, randaInterval, ball ? ball->HitDelayDuration() : kBallHitDelayDuration);
            MirrorRandaFlags(*this);
            for (EnemyBaseController* linked : RandaLinkedEnemies(*this)) {
                linked->randa.StartLinked(total);
                linked->randalaunchSpeed = randalaunchSpeed;
                MirrorRandaFlags(*linked);
                linked->RandaDamage();
            }
            SynchronizeRandaDamage(damageValue, false);
            break;
        }
        case DamageEffectType::None:
            CharacterBaseController::InitRandaDamage();
            InitDamageColor(0.0f);
            break;
        default: break;
    }
}

void EnemyBaseController::UpdateRandaDamage(float deltaTime) {
    if (randa.phase == DamageEffectType::None || randa.phase == DamageEffectType::Randa) {
        CharacterBaseController::UpdateRandaDamage(deltaTime);
        return;
    }
    BattlePorts::IRepeatedlyHitBall* ball = RepeatedlyHitBall();
    const EnemyRandaProgress::Step step = randa.Update(deltaTime, isGravity, ball ? ball->DisappearDuration() : kBallDisappearDuration);
    MirrorRandaFlags(*this);
    if (step.periodicHit) {
        if (IsMyTurn(*this)) SynchronizeRandaDamage(RandaBlow(*this, EnemyDamageRendaParameter::DamageType::Randa), false);
        PlayOneShotPan(kSeSpFistballHit, 1.0f);
        if (ball) ball->OnRepeatedlyHitBlow(step.firstPeriodicHit);
    }
    if (step.landingHit) {
        if (!IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) StartDamageAnime(0);
        if (IsMyTurn(*this)) SynchronizeRandaDamage(RandaBlow(*this, EnemyDamageRendaParameter::DamageType::Launch), true);
        if (ball) ball->OnRepeatedlyHitLanding();
    }
    if (step.finished) {
        // The landing's end gives the balls back (the phase has just left Landing), and the ball
        // that pinned the enemy changes back.
        if (step.changeNormalBall) {
            ReleaseBalls(*this);
            if (ball) ball->OnRepeatedlyHitEnd();
        }
        Wait();
    }
    if (!IsState(ObjectState::RandaDamage)) return;
    // The phase ran: the character's damage timer starts again, so its update ends the state
    // only on a damage time shorter than the frame.
    damageTimer = 0.0f;
    CharacterBaseController::UpdateRandaDamage(deltaTime);
}

void EnemyBaseController::SynchronizeRandaDamage(int32_t attackPower, bool isKill) {
    if (!IsMyTurn(*this)) return;
    Engine::World& world = sceneObject()->world();
    float rate = 0.0f;
    const auto* quest = world.Find<Network::Ports::IQuestData>();
    BallManager* balls = BallManager::Instance();
    const BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    if (quest && ball) rate = quest->SpecialMoveCriticalRateOfCard(ball->CardIndex());
    const bool critical = EnemyDamageRules::RollCritical(rate, Engine::Random::Current());
    // Each blow carries the hit that started the multi-hit, so every client rates it alike.
    const auto* abilities = world.Find<BattlePorts::IEnemyAbilityRates>();
    AppNetworkManager::Of(world).RandaDamage(*this, attackPower, critical, isKill,
                                             abilities ? EnemyHitRecord(abilities->CurrentHit()) : std::nullopt);
}

void EnemyBaseController::ApplyRandaDamage(int32_t damage, bool isCritical, bool isKill) {
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::Critical), isCritical);
    damageTimer = 0.0f;
    const auto* director = GameManager();
    const uint32_t combo = director ? director->GetComboAttackRate() : 1000u;
    const Calc::HitFactors factors = Calc::FactorsOfHit(isCritical, attackedAttributeID, attributeID, DamageRates());
    const int32_t taken = Calc::RandaDamageTaken(combo, damage, factors, AbilityRates());
    PlayOneShotPan(factors.condition == InGameDamageCondition::Critical ? kSeBtlCriticalHit : kSeSpBallHit, 1.0f);
    damageValue = taken;
    AddHitCombo(*this, isCritical, taken);
    DeckRandaDamage(taken, factors.condition, isKill);
    RandaDamageReaction();
}

void EnemyBaseController::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    // Worked out wide: neither a huge blow nor a negative one wraps the life around.
    const int64_t left = static_cast<int64_t>(life) - damage;
    life = static_cast<int32_t>(
        std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (auto* ui = sceneObject()->world().Find<Network::Ports::IBattleUI>()) ui->CreateDamageNum(position(), damage, condition);
    DispLifeGauge();
    if (left > 0) {
        UpdateBossGauge(damage);
        PlayDamageSE();
        return;
    }
    const auto taken = [&](int64_t floor) {
        return static_cast<int32_t>(std::clamp<int64_t>(damage + left - floor, 0, std::numeric_limits<int32_t>::max()));
    };
    if (isKill) {
        SettingObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero), !IsObjectBaseFlags(Flag(ObjectBaseFlags::AfterRemove)));
        UpdateBossGauge(taken(0));
        life = 0;
        Dead(damageValue, addForce);
        return;
    }
    // Not the killing blow: the enemy holds at 1 life until its landing.
    UpdateBossGauge(taken(1));
    life = 1;
    SetEnemyFlags(EnemyFlags::AfterDead);
}

void EnemyBaseController::RandaDamageReaction() {
    if (IsLifeZero()) return;
    InitDamageColor(0.0f);
    if (!IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) StartDamageAnime(0);
}

void EnemyBaseController::ChangeNormalBall(bool isEventState) {
    if (!randa.IsOwnMultiHit()) return;
    if (!isEventState) {
        ReleaseBalls(*this);
        return;
    }
    TimeUtility::SetTimer(kBallDisappearDuration, nullptr, nullptr, [this] { ReleaseBalls(*this); },
                          [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

}  // namespace Ovani::Battle
