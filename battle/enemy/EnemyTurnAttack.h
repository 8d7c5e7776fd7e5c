#pragma once
// The countdowns of one enemy's turn attacks and their numbers on the battle screen. Each turn
// the enemy manager counts every countdown down once; the director fires the attacks that fell
// due and the enemy starts their countdowns again. An attack may fire a limited number of times,
// may count only while an enemy of its target groups is down, may keep its countdown hidden and
// skip every few turns, and may show a standby mark one turn before it fires.
//
// The numbers are read back as state: the step walks the numbers the group holds and changes
// only the active ones, so an enemy without a number group counts nothing down.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/ports/TurnAttackNumberPorts.h"
#include "engine/core/RecycledFrames.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

// The progress of one turn attack; the fields are the resume record's, by name.
struct TurnAttackWork : BattlePorts::TurnAttackWorkInterruptedData {
    // Firings left; 0 means used up.
    bool IsAvailable() const { return remainingShot != 0; }
};

// A due attack with its index in the enemy's list, as the enemy turn takes it.
using EnemyTurnAttackInfoWithIndex = BattlePorts::ITurnAttackEnemy::TurnAttackInfo;

class EnemyTurnAttack {
public:
    // Countdowns longer than this are data faults; they are held here.
    static constexpr int32_t kMaxCount = 1000000;

    // The enemy's attacks as its wave's record holds them, read in place: the record stays whole
    // while the enemy lives (the wave controller keeps every wave's record for the battle).
    std::span<const Table::EnemyTurnAttackInfo> TurnAttackInfos;
    // One per info, in the same order, on recycled blocks: every enemy of every battle has them.
    Engine::RecycledFrames::Vector<TurnAttackWork> TurnAttackWorks;
    // The works were carried over from a formation group, or restored from a suspend record: the
    // next ReappearTurnAttack keeps their countdowns.
    bool IsBeforeTurnAttackWorks = false;
    bool IsInterruptedTurnAttackUIAdd = false;
    BattlePorts::ITurnAttackNumberGroup* numbers = nullptr;
    // Whether a group of `groupIndex` has dead enemies (the enemy manager's).
    std::function<bool(int32_t groupIndex)> hasDeadEnemies;
    // The standby mark as last asked for, and who shows it.
    bool isStandbyShown = false;
    std::function<void(bool show)> onStandby;

    // The enemy's attacks, held by view (`infos` is to stay whole while the enemy holds them);
    // fresh works, reset at the next ReappearTurnAttack.
    void SetInfos(std::span<const Table::EnemyTurnAttackInfo> infos);
    void Clear();
    bool HasTurnAttack() const { return !TurnAttackInfos.empty(); }

    // Initialises (or, carried over or restored, keeps) the countdowns and their numbers.
    void ReappearTurnAttack();
    // One turn's step; true when a countdown became due.
    bool UpdateTurnAttackDecCount();
    // The available attacks whose countdown is below 1, in list order, appended to `out`.
    void GetTurnAttackInfos(std::vector<EnemyTurnAttackInfoWithIndex>& out) const;
    // The number of an attack that starts now fades out.
    void OnTurnAttack(int32_t index);
    // After the turn's attacks: the countdowns that fired start again (or are used up).
    void UpdateTurnAttackWork();
    // Turns added to every shown, available countdown.
    void IncreaseTurnAttackNumber(int32_t incrementCount);
    bool IsAnyAvailableTurnAttack() const;
    // Whether the standby mark should show; tells onStandby.
    void UpdateTurnSkillStandbyEffect();
    bool WantsStandbyMark() const;

    // Copies of every work (a formation group keeps a boss's progress with it).
    std::vector<TurnAttackWork> DuplicationTurnAttackWork() const { return {TurnAttackWorks.begin(), TurnAttackWorks.end()}; }
    // Works carried over by a formation group: kept by the next ReappearTurnAttack.
    void CarryOver(const std::vector<BattlePorts::TurnAttackWorkInterruptedData>& works);
    // Works from a suspend record. They replace the fresh ones, only as many as the enemy has
    // attacks, each count held to 0..kMaxCount; returns whether any was taken.
    bool Restore(const std::vector<BattlePorts::TurnAttackWorkInterruptedData>& works);
    std::vector<BattlePorts::TurnAttackWorkInterruptedData> Record() const;

    // The numbers: all off (the enemy left the field); given back to the screen.
    void DisappearTurnAttack();
    void RemoveTurnAttack(BattlePorts::ITurnAttackNumbers* screen);

private:
    void ResetFromInfo(size_t index);
    void TakeWorks(const std::vector<BattlePorts::TurnAttackWorkInterruptedData>& works);
    bool HasNumber(size_t index) const { return numbers && index < numbers->Count(); }
    bool IsNumberActive(size_t index) const { return HasNumber(index) && numbers->IsActive(index); }
};

// The deck-HP attack bullet's attack: the enemy's attack times the turn skill's percentage, at
// least 1 (a product below 100 gives 1), in 64 bits and held to int32.
int32_t DeckHpAttackBulletPower(int32_t attackPower, int32_t percent);
// An attack buff's power: rate (per mille) times the default attack, in 64 bits, held to int32.
int32_t BuffAttackPower(int32_t buffAttackRate, int32_t defaultAttackPower);

}  // namespace Ovani::Battle
