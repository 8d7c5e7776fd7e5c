/*
 * Evaluates the ability effects on the card of the current ball and turns them into sums and rates
 * for attack, damage, gauge, ball speed and combo. A quantity is computed on demand: the card's
 * effect list is walked, each effect's trigger condition is checked, and the matching values are
 * added up. The conditions draw on shared state: the last registered hit, the first-turn and
 * first-shot flags, and a table of timers per shot trigger and effect type. Shots fill that table
 * through StartAbilityTimer, while the battle director runs the timers. Hits must be registered
 * before the quantities that depend on them are read, and reading a combo quantity uses up its
 * timer slots.
 */
#include "battle/skill/AbilityManager.h"

#include <algorithm>
#include <limits>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/TimeUtility.h"
#include "engine/core/Enumerator.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

namespace {

using E = AbilityEffectID;
using T = AbilityTriggerID;

// The timed types in slot order.
constexpr E kTimedTypes[AbilityManager::kTimedTypeCount] = {
    E::UpAttackPower,         E::UpCriticalDamage,      E::UpSpecialMoveDamage,   E::UpPlayerSkillDamage,
    E::UpSpecialMoveGage,     E::UpSpecialMoveGageRise, E::UpBallSpeed,           E::UpComboCount,
    E::DownAttackPower,       E::DownCriticalDamage,    E::DownSpecialMoveDamage, E::DownPlayerSkillDamage,
    E::DownSpecialMoveGage,   E::DownSpecialMoveGageRise, E::DownBallSpeed,       E::DownComboCount,
    E::UpAttackPowerRate,     E::DownAttackPowerRate,
};

// Combo effects count once per shot rather than for a duration, so their slot is emptied by the
// first check that reads it.
bool IsComboType(E type) { return type == E::UpComboCount || type == E::DownComboCount; }

// Sums are kept in 64 bits and pinned to the int32 range here, so an extreme total stops at the
// limit instead of wrapping to the opposite sign.
int32_t SaturateInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

AbilityManager::AbilityManager(Engine::World& world) : world_(world) {}

// The timers' routines belong to the director and end with the battle; they hold nothing of
// the manager but their own flags.
AbilityManager::~AbilityManager() = default;

// The returned index is the column in the timer table and follows the order of kTimedTypes. An
// effect type without a timer, such as UpGetGold, gives -1, which callers must test before
// indexing.
int AbilityManager::TimedTypeIndex(AbilityEffectID type) {
    for (int i = 0; i < kTimedTypeCount; ++i) {
        if (kTimedTypes[i] == type) return i;
    }
    return -1;
}

// Gives the row in the timer table. Triggers other than the three shots have no row and give -1.
int AbilityManager::ShotIndex(AbilityTriggerID shot) {
    switch (shot) {
        case T::JustShot: return 0;
        case T::ServiceShot: return 1;
        case T::FirstShot: return 2;
        default: return -1;
    }
}

// ----- what the evaluation reads

const BallBaseController* AbilityManager::CurrentBall() const {
    // The ball manager is a component of the battle scene of the world that is current.
    if (Engine::World::CurrentOrNull() != &world_) return nullptr;
    const BallManager* balls = BallManager::Instance();
    return balls ? balls->CurrentBallController() : nullptr;
}

// Null when there is no current ball in this world or no source of card effects. The pointer
// refers to the source's own list, so it is fetched anew for each evaluation and not kept.
const std::vector<AbilityManager::Effect>* AbilityManager::CurrentEffects() const {
    const BallBaseController* ball = CurrentBall();
    if (!ball) return nullptr;
    const auto* cards = world_.Find<BattlePorts::ICardAbilityEffects>();
    return cards ? &cards->AbilityEffectsOfCard(ball->CardIndex()) : nullptr;
}

uint32_t AbilityManager::ComboCount() const {
    const auto* director = world_.FindOptional<Network::Ports::IBattleDirector>();
    return director ? director->comboCount() : 0;
}

AttributeUtil::DamageType AbilityManager::AttributeDamageType() const {
    // The enemy the ball last struck is the target of the current hit: the damage events carry
    // it, so a receiving client judges the same match as the turn player.
    const BallBaseController* ball = CurrentBall();
    if (!ball || !hit_) return AttributeUtil::DamageType::None;
    return AttributeUtil::GetDamageType(ball->attributeID, hit_->TargetAttributeId);
}

// Both attributes come from the registered hit, not from the ball as it is now. Without a hit the
// condition fails.
bool AbilityManager::IsAdvantageous(AttributeID target, AttributeID hit) const {
    return hit_ && hit_->TargetAttributeId == target && hit_->HitAttributeId == hit;
}

bool AbilityManager::IsFewerEnemy(uint32_t count) const {
    // The enemies still on the field (not gone) number TriggerParam or fewer.
    const EnemyManager* enemies = EnemyManager::Of(world_);
    if (!enemies) return false;
    uint32_t alive = 0;
    for (const EnemyBaseController* e : enemies->Lists()) {
        if (!e->IsDisAppeared()) ++alive;
    }
    // An empty field also passes, since 0 is within any count. With a count of 2, two enemies left
    // pass and three fail.
    return alive <= count;
}

// Puts both flags back to their starting state once the director reports the exit. It is polled
// from the two getters, so read the flags through those and not directly.
void AbilityManager::RefreshExit() const {
    const auto* director = world_.FindOptional<Network::Ports::IBattleDirector>();
    if (director && director->IsExit()) {
        isFirstTurn_ = true;
        isFirstShot_ = true;
    }
}

bool AbilityManager::IsFirstTurn() const {
    RefreshExit();
    return isFirstTurn_;
}

bool AbilityManager::IsFirstShot() const {
    RefreshExit();
    return isFirstShot_;
}

// The first shot is armed again for every turn, but the first turn stays over until RefreshExit
// sees an exit.
void AbilityManager::NotifyNextTurn() {
    isFirstTurn_ = false;
    isFirstShot_ = true;
}

// Asking is not free of side effects: for a combo effect under a shot trigger, the check can empty
// the timer slot. Evaluate each effect once per sum. Unknown trigger numbers and None do not hold.
bool AbilityManager::IsAbilityConditions(const Effect& effect) const {
    switch (static_cast<T>(effect.triggerType)) {
        case T::AlWays: return true;
        case T::AdvantageAttribute: return AttributeDamageType() == AttributeUtil::DamageType::Weakness;
        case T::MoreCombo: return ComboCount() >= effect.triggerParam;
        case T::JustShot: return IsJustShotAbilityTimer(static_cast<E>(effect.effectType));
        case T::ServiceShot: return IsServiceShotAbilityTimer(static_cast<E>(effect.effectType));
        case T::FirstShot: return IsFirstShotAbilityTimer(static_cast<E>(effect.effectType));
        case T::FewerEnemy: return IsFewerEnemy(effect.triggerParam);
        case T::GameStart: return IsFirstTurn();
        case T::AdvantageousPassion: return IsAdvantageous(AttributeID::Red, AttributeID::Blue);
        case T::AdvantageousCool: return IsAdvantageous(AttributeID::Blue, AttributeID::Green);
        case T::AdvantageousNatural: return IsAdvantageous(AttributeID::Green, AttributeID::Red);
        case T::AdvantageousHappiness: return IsAdvantageous(AttributeID::Yellow, AttributeID::Purple);
        case T::AdvantageousMysterious: return IsAdvantageous(AttributeID::Purple, AttributeID::Yellow);
        default: return false;
    }
}

// Tells whether the card lists an effect with this trigger at all. It does not check that the
// condition holds, and it leaves the timer slots alone.
bool AbilityManager::IsAbilityTrigger(AbilityTriggerID trigger) const {
    const auto* effects = CurrentEffects();
    if (!effects) return false;
    return std::any_of(effects->begin(), effects->end(),
                       [&](const Effect& e) { return e.triggerType == static_cast<uint32_t>(trigger); });
}

int64_t AbilityManager::Sum(AbilityEffectID type) const {
    int64_t sum = 0;
    // In list order: a combo effect's check may empty the slot a later effect of its type reads.
    GetAbilityEffectList(type, [&](const Effect& e) {
        if (IsAbilityConditions(e)) sum += e.param1;
    });
    return sum;
}

// Values are in thousandths around a base of 1000: an up sum of 200 and a down sum of 50 give (200
// + 1000 - 50) * 0.001 = 1.15. With no matching effects the rate is 1.0.
float AbilityManager::Rate(AbilityEffectID up, AbilityEffectID down) const {
    // Single precision in the written order: the up sum, 1000 added, the down sum taken off.
    const float upSum = static_cast<float>(Sum(up));
    const float downSum = static_cast<float>(Sum(down));
    return (upSum + 1000.0f - downSum) * 0.001f;
}

// ----- the quantities

int32_t AbilityManager::AbilityAttackPower() const {
    return SaturateInt(Sum(E::UpAttackPower) - Sum(E::DownAttackPower));
}

float AbilityManager::AbilityAttackPowerRate() const { return Rate(E::UpAttackPowerRate, E::DownAttackPowerRate); }

float AbilityManager::AbilityCriticalDamageRate() const {
    if (!hit_ || !hit_->IsCritical) return 1.0f;
    return Rate(E::UpCriticalDamage, E::DownCriticalDamage);
}

float AbilityManager::AbilitySpecialMoveDamageRate() const {
    const BallBaseController* ball = CurrentBall();
    if (!ball) return 1.0f;
    const bool specialShot = ball->IsSpecialShot();
    const bool specialBullet = hit_ && hit_->ShooterType == BulletShooterType::SpecialMove;
    bool plainHit = false;
    if (hit_) {
        const auto* director = world_.FindOptional<Network::Ports::IBattleDirector>();
        const auto* quest = world_.Find<Network::Ports::IQuestData>();
        if (director && quest) {
            const std::optional<int32_t> attack = quest->AttackOfCard(director->cardIndex());
            plainHit = attack && hit_->HitAttackPower == *attack;
        }
    }
    // A special-move bullet gets the rate in every case. A special shot gets it unless the hit's
    // power equals the card's plain attack: with an attack of 500, a hit of 500 stays at 1.0 and a
    // hit of 750 takes the rate. With no hit, director or quest data the comparison cannot match,
    // so a special shot keeps the rate.
    if (!(specialShot || specialBullet) || (specialShot && !specialBullet && plainHit)) return 1.0f;
    return Rate(E::UpSpecialMoveDamage, E::DownSpecialMoveDamage);
}

float AbilityManager::AbilityPlayerSkillDamageRate() const {
    if (!hit_ || hit_->EntrySkillEffectID < 2) return 1.0f;
    return Rate(E::UpPlayerSkillDamage, E::DownPlayerSkillDamage);
}

int32_t AbilityManager::AbilitySpecialMoveGageRise() const {
    return SaturateInt(Sum(E::UpSpecialMoveGage) - Sum(E::DownSpecialMoveGage));
}

float AbilityManager::AbilitySpecialMoveGageRiseRate() const {
    return Rate(E::UpSpecialMoveGageRise, E::DownSpecialMoveGageRise);
}

int32_t AbilityManager::AbilityBallSpeedSum() const { return SaturateInt(Sum(E::UpBallSpeed) - Sum(E::DownBallSpeed)); }

// Reading this spends the combo slots it finds active, so a second call can return less. The
// difference is floored at zero before the unsigned cast: 2 up and 5 down give 0, not a huge
// number.
uint32_t AbilityManager::AbilityComboCount() const {
    const int64_t difference = Sum(E::UpComboCount) - Sum(E::DownComboCount);
    return static_cast<uint32_t>(std::clamp<int64_t>(difference, 0, std::numeric_limits<uint32_t>::max()));
}

// ----- timers

void AbilityManager::StopSlot(Timer& slot) const {
    if (slot.routine) {
        if (auto* director = world_.FindOptional<Network::Ports::IBattleDirector>()) director->StopTimer(slot.routine);
    }
    // The flag is lowered here directly, so the slot reads as inactive without relying on the
    // stopped routine to run its end action.
    if (slot.active) *slot.active = false;
    slot = {};
}

bool AbilityManager::IsShotAbilityTimer(AbilityTriggerID shot, AbilityEffectID type) const {
    const int s = ShotIndex(shot), t = TimedTypeIndex(type);
    if (s < 0 || t < 0) return false;
    Timer& slot = timers_[s][t];
    const bool active = slot.active && *slot.active;
    // The state was copied before this, so the first check still sees the slot active. With two
    // UpComboCount effects of 2 and 3 on the same shot, the first adds 2 and the second finds the
    // slot empty.
    if (IsComboType(type)) StopSlot(slot);
    return active;
}

// Restarts the slots of the types on the current card's list; slots of types not listed keep
// running. Two UpAttackPower effects of 5000 ms and then 2000 ms leave one timer of 2 seconds,
// which both effects then read.
void AbilityManager::SetShotAbilityTimers(AbilityTriggerID shot) {
    const int s = ShotIndex(shot);
    const auto* effects = CurrentEffects();
    if (s < 0 || !effects) return;
    auto* director = world_.FindOptional<Network::Ports::IBattleDirector>();
    // Whatever each effect's trigger: every timed effect writes its slot, so the last effect of a
    // type on the list holds the slot.
    for (const Effect& e : *effects) {
        const int t = TimedTypeIndex(static_cast<E>(e.effectType));
        if (t < 0) continue;
        Timer& slot = timers_[s][t];
        // The old timer must go before the new one is stored, so a repeated shot starts its
        // duration over. This also happens without a director, which leaves the slot empty.
        StopSlot(slot);
        if (!director) continue;
        // The flag's block and the end action's room are reused shot after shot.
        auto active = std::allocate_shared<bool>(Engine::RecycledFrames::Allocator<bool>{}, true);
        auto routine = TimeUtility::WaitForSeconds(static_cast<float>(e.timeMs) * 0.001f, nullptr, nullptr,
                                                   [active] { *active = false; });
        // A director that is going away runs no timer: the slot stays empty.
        if (!director->StartTimer(routine)) continue;
        // Stored only after the director accepted the routine. The routine and the slot share the
        // flag, so a replaced routine can lower only its own flag and not the one of its
        // successor.
        slot.routine = std::move(routine);
        slot.active = std::move(active);
    }
}

void AbilityManager::StartAbilityTimer(AbilityTriggerID trigger) {
    const bool triggered = IsAbilityTrigger(trigger);
    switch (trigger) {
        case T::FirstShot:
            if (IsFirstShot()) {
                // Lowered before the timers start, so further first-shot calls in the same turn do
                // not restart them.
                isFirstShot_ = false;
                SetShotAbilityTimers(T::FirstShot);
            }
            break;
        case T::ServiceShot:
            // The previous hit is dropped before anything is evaluated, so conditions on
            // attributes or critical hits fail until the next hit is registered.
            hit_.reset();
            SetShotAbilityTimers(T::ServiceShot);
            break;
        case T::JustShot: SetShotAbilityTimers(T::JustShot); break;
        default: break;
    }
    if (!triggered) return;
    // After the timers: a combo effect of this very trigger counts here, once.
    if (auto* director = world_.FindOptional<Network::Ports::IBattleDirector>()) director->AddComboCount(AbilityComboCount(), 0);
}

// ----- hits

AbilityManager::Hit AbilityManager::RegisterInEnemyHitDictionary(const Hit& hit) {
    // Only the latest hit is kept, replacing the one before. The caller gets its own hit back
    // unchanged.
    hit_ = EnemyHitRecord(hit);
    return hit;
}

// Rebuilds the hit from the stored record. It is empty after a service shot until the next hit is
// registered.
std::optional<AbilityManager::Hit> AbilityManager::CurrentHit() const {
    if (!hit_) return std::nullopt;
    return EnemyHitOf(*hit_);
}

}  // namespace Ovani::Battle
