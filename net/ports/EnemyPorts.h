#pragma once
// What the room's events ask of the enemies, the enemy manager, the wave formations, the enemy
// kinds with events of their own and the enemy skill table. Given by the battle through the world.
#include <cstdint>
#include <optional>
#include <string>

#include "net/ports/CharacterPorts.h"
#include "net/room/events/EventRecords.h"

namespace Ovani::Network::Ports {

class ISkillItem;

class IEnemy : public virtual ICharacter {
public:
    virtual void set_damageEffectType(DamageEffectType type) = 0;
    // One rapid-hit damage with the combo and ability rates, sound and reaction.
    virtual void ApplyRandaDamage(int32_t damage, bool isCritical, bool isKill) = 0;
    virtual void OnDamageGuard() = 0;
    // A time-increase touch puts its shown turn attacks off by `increase` enemy turns (an enemy
    // without turn attacks takes it as nothing). False, and nothing changed, for a dead enemy.
    virtual bool ApplyTimeIncrease(int32_t increase) = 0;
    // Whether the enemy guards against a hit from `direction` (flattened, from the enemy toward
    // the attacker).
    virtual bool IsDefenceable(Engine::Vector3& direction, bool isDirectionForceHit) = 0;
    // The enemy's damage change: when enabled, a damage base of 1 or more is scaled by the rate
    // (and stays at least 1). An enemy without one takes the base as it is.
    struct DamageChangeRate {
        bool enabled = false;
        float rate = 1.0f;
    };
    virtual DamageChangeRate damageChangeRate() const { return {}; }
    // How a ball meets it: whether balls bounce off it (else they pass through), whether it
    // resists piercing and from which level, whether a ball bouncing off it speeds up, and the
    // special-shot charge its defeat gives. An enemy that says nothing lets balls through,
    // resists nothing, speeds nothing up and gives no charge.
    virtual bool IsReflect() const { return false; }
    virtual bool IsImmuneTransfix() const { return false; }
    virtual int32_t PenetrationLevel() const { return 0; }
    virtual bool IsAcceleration() const { return false; }
    virtual uint32_t ssChargeValue() const { return 0; }
    // How a ball's hit on it shows: a bumper only sends the ball back (its own sound, no hit mark,
    // no stop); an enemy may take hits without the field's stop or without a hit mark; an enemy
    // kind may have a hit sound of its own (none: the field's choice). Its reaction to a ball
    // touching it comes before the guard. An enemy that says nothing is a plain one.
    virtual bool IsBumper() const { return false; }
    // An invincible enemy takes hits that count for nothing: no bullet count, and a critical hit
    // shows as a plain one. An enemy that says nothing is not invincible.
    virtual bool IsInvincible() const { return false; }
    // Only a ball can hit it: bullets and ball-skill objects pass without a hit.
    virtual bool IsHitBallOnly() const { return false; }
    virtual bool isHitStopDisable() const { return false; }
    virtual bool isHitEffectDisable() const { return false; }
    virtual std::optional<int32_t> GetHitSound(bool isCritical, bool isWeakAttribute) const {
        (void)isCritical;
        (void)isWeakAttribute;
        return std::nullopt;
    }
    virtual void HitAffect(IBall& ball) { (void)ball; }
};

// How balls speed up off enemies and bumper walls (the enemy manager's settings).
struct RestitutionSettings {
    float coefficientOfRestitutionTime = 0.17f;
    float startSpeedOfRestitution = 11.0f;
    float speedOfRestitution = 52.0f;
};

class IEnemyManager {
public:
    virtual ~IEnemyManager() = default;
    virtual RestitutionSettings restitution() const = 0;
    virtual void ResetTargetLifeGauge() = 0;
    virtual void set_isFinishAppear(bool finished) = 0;
    // Invokes OnFinishAppear when it is set.
    virtual void InvokeOnFinishAppear() = 0;
    virtual void ReviveAllGroup(bool isOnlyLoopGroups) = 0;
    virtual void ReviveGroup(int32_t enemyGroupIndex) = 0;
    virtual void ReviveEliminationGroup(const EnemyEliminationParam& param) = 0;
    // With isRandom, the groups are ordered by a shuffle seeded with param.randSeed.
    virtual void ReviveEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom) = 0;
    // A multi elimination from the room that this client refused (it names a group the wave does
    // not have): what waits for the elimination of its groups learns it will not come.
    virtual void RefusedEliminationMultiGroup(const EnemyEliminationMultiParam&) {}
    virtual void SpiderBossAttack(const EnemySpiderBossAttackParam& param) = 0;
    virtual void UndergroundBossSink(const EnemyUndergroundBossSinkParam& param) = 0;
    virtual void RootTopLoopAllGroup() = 0;
    virtual void RootTopShuffleAllGroup() = 0;
    // Every enemy of the field leaves (the wave-clear pause has ended), and whether any is still
    // there; a manager without enemies has none.
    virtual void DisappearAll() {}
    // The last wave's enemies take their death state as the boss's death event begins.
    virtual void SetLastWaveEnemyStateDead() {}
    virtual bool HasLiveEnemies() const { return false; }
};

// One formation group of the wave.
class IEnemyPositionGroup {
public:
    virtual ~IEnemyPositionGroup() = default;
    virtual void OnSyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter& parameter) = 0;
    // Why a sync does not fit the group's formations (a formation, window or order it lacks);
    // empty when it fits.
    virtual std::string SyncProblem(const SyncEnemyPositionGroupParameter& parameter) const {
        (void)parameter;
        return {};
    }
};

class IEnemyPositionManager {
public:
    virtual ~IEnemyPositionManager() = default;
    // The group with that index, or null.
    virtual IEnemyPositionGroup* GetEnemyPositonGroup(int32_t groupIndex) = 0;
    // The formations' step of the frame (the director's).
    virtual void UpdateEnemyPosition(float deltaTime) = 0;
    // While the field is paused only the wave's clear targets move.
    virtual void set_IsClearTargetOnlyUpdate(bool only) = 0;
    // The formations' moves stop where they are (a wave's end, a continue).
    virtual void StopUpdate() {}
    // The groups' state as the room's digests compare it (empty: nothing to compare).
    virtual std::string GroupsDigest() const { return {}; }
};

// --- enemy kinds

class IEnemyGhost : public virtual IEnemy {
public:
    virtual void HitLight() = 0;
};

class IEnemyGolemBoss : public virtual IEnemy {
public:
    virtual void RaiseRotateParameter(float prevRadRate, float prevRotRate) = 0;
};

class IEnemyTheThunderer : public virtual IEnemy {
public:
    // Queued for the boss's own update.
    virtual void AddEnemyRaijinThunderParam(const EnemyRaijinThunderParam& param) = 0;
};

class IEnemyXmasTree : public virtual IEnemy {
public:
    virtual void SetGaugeValue(int32_t value) = 0;
};

class IEnemySkillSealed : public virtual IEnemy {
public:
    virtual void PairingSkillPanel(ISkillItem* panel) = 0;
};

// The enemy turn skills of the master data.
class IEnemyTurnSkillTable {
public:
    virtual ~IEnemyTurnSkillTable() = default;
    // The EnemySkillId of the turn skill, or none when the master data lacks it.
    virtual std::optional<int32_t> GetEnemyTurnSkillEnemySkillId(uint32_t enemyTurnSkillID) const = 0;
};

}  // namespace Ovani::Network::Ports
