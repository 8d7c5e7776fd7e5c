#pragma once
// What the director's enemy turn asks of the enemies and their manager: which attacks fell due,
// the formation groups' enemies for the validity of an attack, and the steps of the turn's
// attacks. The enemy manager provides it to the world (today the basic enemy stand-in's).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Guid.h"

namespace Ovani::Table {
struct EnemyTurnAttackInfo;
}

namespace Ovani::BattlePorts {

// One enemy as its turn attacks see it.
class ITurnAttackEnemy {
public:
    struct TurnAttackInfo {
        int32_t originalIndex = 0;  // in the enemy's list of turn attacks
        const Table::EnemyTurnAttackInfo* turnAttackInfo = nullptr;
    };

    virtual ~ITurnAttackEnemy() = default;
    virtual Engine::Guid guid() const = 0;
    virtual int32_t enemyGroupIndex() const = 0;
    virtual int32_t enemyRootIndex() const = 0;
    // The available attacks whose countdown is below 1, in slot order, in place of what `out`
    // held: the caller keeps the list, so that asking every enemy turn makes no new one.
    virtual void GetTurnAttackInfos(std::vector<TurnAttackInfo>& out) const = 0;
    // Sets or clears the deck-HP and strong attack flags and, with isTurnAttackChenge, starts the
    // attack; on every client.
    virtual void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) = 0;
};

// The enemy manager's side of the enemy turn.
class IEnemyTurnAttacks {
public:
    using Enemies = std::vector<ITurnAttackEnemy*>;

    virtual ~IEnemyTurnAttacks() = default;
    // Every live enemy lowers the turn life of the obstacles it placed.
    virtual void UpdateDecreaseObstacleLifeTurn() = 0;
    virtual void NotifyGameStateInitEnemyAttack() = 0;
    virtual void NotifyGameStateExitWaitNextTurn() = 0;
    // Each enemy of the turn-attack list lowers its countdowns; those with an attack due now, in
    // list order, in place of what `out` held (the caller's list, kept from turn to turn).
    virtual void UpdateTurnAttackDecCountEnemy(Enemies& out) = 0;
    // Every enemy of the turn-attack list updates its attack work; enemies left without an
    // available attack leave the list.
    virtual void UpdateTurnAttack() = 0;
    virtual void UpdateTurnSkillStandbyEffect() = 0;
    virtual bool IsProcessingTurnSkill() const = 0;
    virtual bool IsCompletedAllEnemyTurnAttackAwaiters() const = 0;
    virtual void ClearEnemyTurnAttackAwaiters() = 0;
    virtual float turnSkillStartDelayTimeInSec() const = 0;
    // None only when the formation has no group `groupIndex`.
    virtual std::optional<Enemies> GetAliveEnemies(int32_t groupIndex) const = 0;
    // Whether GetAliveEnemies would list an enemy (on root `root`, unless it is negative): asked
    // at every enemy turn, so a manager may answer it without making the list.
    virtual bool HasAliveEnemy(int32_t groupIndex, int32_t root) const {
        const std::optional<Enemies> alive = GetAliveEnemies(groupIndex);
        if (!alive) return false;
        for (const ITurnAttackEnemy* enemy : *alive) {
            if (root < 0 || enemy->enemyRootIndex() == root) return true;
        }
        return false;
    }
    // Never none: empty for a group the formation does not have.
    virtual Enemies GetDeadEnemies(int32_t groupIndex) const = 0;
    virtual Enemies GetReviveEnemies(int32_t groupIndex) const = 0;
};

// The enemy manager's side of a ball's play: its notices as play begins and ends, and the hold on
// every enemy's walk from the end of play until the next service shot (the enemies' turn and the
// turn change see them stand).
class IEnemyPlay {
public:
    virtual ~IEnemyPlay() = default;
    virtual void NotifyGameStateInitPlay() = 0;
    virtual void NotifyGameStateExitPlay() = 0;
    virtual void SetMovePausedAll(bool isPaused) = 0;
    // A requester's hold on every enemy's walk, by its GameEffectLayer bit: the walk comes back
    // once no requester holds it.
    virtual void MovePausedAll(int32_t bitType) = 0;
    virtual void MoveUnPausedAll(int32_t bitType) = 0;
    // An enemy's active skill still runs (a form changing, a hand withdrawing, an act after
    // death): the ball's end waits for it, so the turn never changes under a running skill.
    virtual bool CheckProcessingActiveSkill() const = 0;
};

}  // namespace Ovani::BattlePorts
