/*
 * Runs the countdowns of one enemy's turn attacks and mirrors them in a number group and a standby
 * mark. SetInfos makes fresh works, CarryOver or Restore may replace them, and ReappearTurnAttack
 * then starts or keeps them and fills the group. From there a turn counts down in
 * UpdateTurnAttackDecCount, hands out due attacks through GetTurnAttackInfos, fades their numbers
 * in OnTurnAttack and restarts them in UpdateTurnAttackWork. Infos, works and numbers belong
 * together by index alone.
 */
#include "battle/enemy/EnemyTurnAttack.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "framework/extensions/OptionalList.h"

namespace Ovani::Battle {

namespace {

// Takes 64 bits so that a caller's sum cannot wrap before it is held: -5 gives 0 and 2000000 gives
// 1000000.
int32_t HoldCount(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, EnemyTurnAttack::kMaxCount)); }

int32_t IntervalOf(const Table::EnemyTurnAttackInfo& info) { return info.Param ? HoldCount(info.Param->Interval) : 0; }

int32_t SkipIntervalOf(const Table::EnemyTurnAttackInfo& info) {
    return info.Param ? HoldCount(info.Param->SkipInterval) : 0;
}

// The icon shown with the number: the turn skill's info id (0 when the master lacks the row).
uint32_t InfoIdOf(const Table::EnemyTurnAttackInfo& info) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto skill = master && info.Param ? master->GetEnemyTurnSkill(info.Param->EnemyTurnSkillTableID) : nullptr;
    return skill ? skill->InfoId : 0;
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Drops both keep flags, so CarryOver and Restore have to come after this call; before it, their
// works would be lost.
void EnemyTurnAttack::SetInfos(std::span<const Table::EnemyTurnAttackInfo> infos) {
    TurnAttackInfos = infos;
    TurnAttackWorks.assign(TurnAttackInfos.size(), TurnAttackWork());
    IsBeforeTurnAttackWorks = IsInterruptedTurnAttackUIAdd = false;
}

// Forgets the number group without telling the screen; RemoveTurnAttack has to run first for the
// group to be given back.
void EnemyTurnAttack::Clear() {
    TurnAttackInfos = {};
    TurnAttackWorks.clear();
    IsBeforeTurnAttackWorks = IsInterruptedTurnAttackUIAdd = false;
    numbers = nullptr;
    isStandbyShown = false;
}

void EnemyTurnAttack::ResetFromInfo(size_t index) {
    const Table::EnemyTurnAttackInfo& info = TurnAttackInfos[index];
    TurnAttackWork& work = TurnAttackWorks[index];
    work.countDownToShot = IntervalOf(info);
    work.countDownSkip = SkipIntervalOf(info);
    // A limit below 1 means unlimited and is held as -2: firings are taken off only from 1 upward,
    // so it never reaches the used-up 0.
    work.remainingShot = info.LimitCount >= 1 ? HoldCount(info.LimitCount) : -2;
    work.IsCountDispOff = info.IsCountDispOff;
    work.IsExclamationDispON = info.IsExclamationDispON;
    work.nextCountDispOnIndex = info.NextCountDispOnIndex;
    work.IsCountStartAfterDead = info.IsCountStartAfterDead;
    if (info.IsCountStartAfterDead) {
        const std::vector<int32_t>& targets = Framework::Items(info.TargetGroupIndexes);
        work.TargetGroupIndexes.assign(targets.begin(), targets.end());
        work.IsExistDeadEnemy = false;
    }
}

void EnemyTurnAttack::ReappearTurnAttack() {
    if (!HasTurnAttack()) return;
    const bool restored = IsInterruptedTurnAttackUIAdd;
    const bool kept = IsBeforeTurnAttackWorks || restored;
    const size_t count = std::min(TurnAttackWorks.size(), TurnAttackInfos.size());
    for (size_t i = 0; i < count; ++i) {
        TurnAttackWork& work = TurnAttackWorks[i];
        int32_t number = 0;
        if (kept) {
            // A countdown that was overdue, say at -3, comes back as 0, so no negative number is
            // shown.
            work.countDownToShot = std::max(work.countDownToShot, 0);
            number = work.countDownToShot;
        } else {
            ResetFromInfo(i);
            number = work.countDownToShot;
        }
        if (numbers) {
            // A group made again for restored works is empty, so each work gets its number anew.
            if (!HasNumber(i)) {
                // Added in index order, since number i is looked up for work i.
                numbers->AddItem(InfoIdOf(TurnAttackInfos[i]), number);
                if (number < 1) numbers->InActive(i);
            } else {
                numbers->Active(i);
                numbers->UpdateText(i, number);
            }
            // Has the last word over the Active calls above. The number stays in the group, merely
            // inactive, so the turn's step still reaches this work.
            if (work.IsCountDispOff || (work.IsCountStartAfterDead && !work.IsExistDeadEnemy)) numbers->InActive(i);
        }
    }
    UpdateTurnSkillStandbyEffect();
    // The flags serve one reappearance; the next one starts from the infos again unless works are
    // carried over or restored anew.
    IsBeforeTurnAttackWorks = IsInterruptedTurnAttackUIAdd = false;
}

bool EnemyTurnAttack::UpdateTurnAttackDecCount() {
    if (!numbers) return false;
    bool due = false;
    const size_t count = std::min(numbers->Count(), TurnAttackWorks.size());
    for (size_t i = 0; i < count; ++i) {
        TurnAttackWork& work = TurnAttackWorks[i];
        if (!work.IsAvailable()) continue;
        if (work.IsCountStartAfterDead) {
            // One dead enemy in any target group starts the count, and the flag then holds until
            // the attack fires, even if the group has no dead by then. Until it is set, the
            // countdown stands still.
            for (int32_t group : work.TargetGroupIndexes) {
                if (hasDeadEnemies && hasDeadEnemies(group)) {
                    work.IsExistDeadEnemy = true;
                    numbers->Active(i);
                }
            }
            if (!work.IsExistDeadEnemy) continue;
        }
        // Only hidden countdowns skip. With a SkipInterval of 3, two turns count down as usual;
        // the third refills the skip counter and leaves both the countdown and `due` alone.
        if (work.IsCountDispOff && work.countDownSkip > 0) {
            if (--work.countDownSkip <= 0) {
                work.countDownSkip = i < TurnAttackInfos.size() ? SkipIntervalOf(TurnAttackInfos[i]) : 0;
                continue;
            }
        }
        // Held above the lowest int: a countdown left due for ever does not wrap.
        work.countDownToShot = std::max(work.countDownToShot - 1, -kMaxCount);
        // An inactive number does not stop its countdown; only the text is left as it was.
        if (numbers->IsActive(i)) numbers->UpdateText(i, work.countDownToShot);
        due = due || work.countDownToShot <= 0;
    }
    return due;
}

void EnemyTurnAttack::GetTurnAttackInfos(std::vector<EnemyTurnAttackInfoWithIndex>& out) const {
    const size_t count = std::min(TurnAttackWorks.size(), TurnAttackInfos.size());
    for (size_t i = 0; i < count; ++i) {
        const TurnAttackWork& work = TurnAttackWorks[i];
        // Overdue countdowns are taken as well as those at 0. The pointer leads into the viewed
        // record, so it is good only while that record stays whole.
        if (work.IsAvailable() && work.countDownToShot < 1) out.push_back({static_cast<int32_t>(i), &TurnAttackInfos[i]});
    }
}

void EnemyTurnAttack::OnTurnAttack(int32_t index) {
    // Comes before the index check, so the mark is refreshed even for an index that names no
    // attack.
    UpdateTurnSkillStandbyEffect();
    if (index < 0 || static_cast<size_t>(index) >= TurnAttackWorks.size()) return;
    const size_t i = static_cast<size_t>(index);
    if (HasNumber(i) && TurnAttackWorks[i].countDownToShot < 1) numbers->PlayFadeOut(i);
}

void EnemyTurnAttack::UpdateTurnAttackWork() {
    const size_t count = std::min(TurnAttackWorks.size(), TurnAttackInfos.size());
    for (size_t i = 0; i < count; ++i) {
        TurnAttackWork& work = TurnAttackWorks[i];
        // Only a countdown at exactly 0 starts again here; one below 0 is left as it is.
        if (!work.IsAvailable() || work.countDownToShot != 0) continue;
        bool usedUp = false;
        // With one firing left this reaches 0 and the attack is used up; -2 fails the first test
        // and stays unlimited.
        if (work.remainingShot >= 1 && --work.remainingShot == 0) {
            usedUp = true;
            if (HasNumber(i)) numbers->InActive(i);
        }
        const int32_t next = work.nextCountDispOnIndex;
        // Firing this attack can reveal another one's hidden countdown. An index of 0 or less
        // names none. It runs before the used-up exit, so a last firing reveals its successor too.
        if (next > 0 && static_cast<size_t>(next) < TurnAttackWorks.size()) {
            TurnAttackWork& shown = TurnAttackWorks[static_cast<size_t>(next)];
            shown.IsCountDispOff = false;
            if (HasNumber(static_cast<size_t>(next))) {
                numbers->Active(static_cast<size_t>(next));
                numbers->UpdateText(static_cast<size_t>(next), shown.countDownToShot);
            }
        }
        if (usedUp) continue;
        const int32_t interval = IntervalOf(TurnAttackInfos[i]);
        work.countDownToShot = interval;
        if (work.IsCountStartAfterDead) {
            // The next turn's step has to find a dead enemy again before this attack counts.
            work.IsExistDeadEnemy = false;
            if (HasNumber(i)) numbers->InActive(i);
            UpdateTurnSkillStandbyEffect();
        } else if (IsNumberActive(i)) {
            numbers->UpdateText(i, interval);
        }
    }
}

void EnemyTurnAttack::IncreaseTurnAttackNumber(int32_t incrementCount) {
    if (!numbers) return;
    const size_t count = std::min(numbers->Count(), TurnAttackWorks.size());
    for (size_t i = 0; i < count; ++i) {
        TurnAttackWork& work = TurnAttackWorks[i];
        if (!numbers->IsActive(i) || !work.IsAvailable()) continue;
        // Added in 64 bits and held at 0 or above: -2 plus 3 gives 1, and a large negative
        // increment stops at 0.
        work.countDownToShot = HoldCount(static_cast<int64_t>(work.countDownToShot) + incrementCount);
        numbers->UpdateText(i, work.countDownToShot);
        UpdateTurnSkillStandbyEffect();
    }
}

bool EnemyTurnAttack::IsAnyAvailableTurnAttack() const {
    return std::any_of(TurnAttackWorks.begin(), TurnAttackWorks.end(), [](const TurnAttackWork& w) { return w.IsAvailable(); });
}

// Countdowns of 1 and 3 show the mark if the first is visible and has IsExclamationDispON; 1 and 0
// hide it. Used-up attacks have no say.
bool EnemyTurnAttack::WantsStandbyMark() const {
    bool wanted = false;
    for (const TurnAttackWork& work : TurnAttackWorks) {
        if (!work.IsAvailable()) continue;
        // An attack due now hides the mark, whatever the others are about to do.
        if (work.countDownToShot == 0) return false;
        if (work.countDownToShot == 1 && !work.IsCountDispOff && work.IsExclamationDispON &&
            (!work.IsCountStartAfterDead || work.IsExistDeadEnemy)) {
            wanted = true;
        }
    }
    return wanted;
}

void EnemyTurnAttack::UpdateTurnSkillStandbyEffect() {
    if (!HasTurnAttack()) return;
    isStandbyShown = WantsStandbyMark();
    // Called on every refresh, also when the answer has not changed.
    if (onStandby) onStandby(isStandbyShown);
}

void EnemyTurnAttack::TakeWorks(const std::vector<BattlePorts::TurnAttackWorkInterruptedData>& works) {
    // As many as the enemy has attacks; an attack the record lacks starts from its info.
    TurnAttackWorks.assign(TurnAttackInfos.size(), TurnAttackWork());
    for (size_t i = 0; i < TurnAttackInfos.size(); ++i) {
        if (i >= works.size()) {
            ResetFromInfo(i);
            continue;
        }
        TurnAttackWork& work = TurnAttackWorks[i];
        // Assigned through the base class; TurnAttackWork adds no fields, so this replaces the
        // whole work.
        static_cast<BattlePorts::TurnAttackWorkInterruptedData&>(work) = works[i];
        work.countDownToShot = HoldCount(work.countDownToShot);
        work.countDownSkip = HoldCount(work.countDownSkip);
        // Below 0 only -2 (unlimited) has a meaning.
        work.remainingShot = work.remainingShot < 0 ? -2 : HoldCount(work.remainingShot);
    }
}

void EnemyTurnAttack::CarryOver(const std::vector<BattlePorts::TurnAttackWorkInterruptedData>& works) {
    // Empty works leave the fresh ones and the flag untouched, so the next ReappearTurnAttack
    // starts from the infos.
    if (works.empty() || !HasTurnAttack()) return;
    TakeWorks(works);
    IsBeforeTurnAttackWorks = true;
}

bool EnemyTurnAttack::Restore(const std::vector<BattlePorts::TurnAttackWorkInterruptedData>& works) {
    if (works.empty() || !HasTurnAttack()) return false;
    TakeWorks(works);
    IsInterruptedTurnAttackUIAdd = true;
    return true;
}

std::vector<BattlePorts::TurnAttackWorkInterruptedData> EnemyTurnAttack::Record() const {
    // Each work is copied as its base record, the form Restore takes back; an overdue countdown
    // returns from there as 0.
    return {TurnAttackWorks.begin(), TurnAttackWorks.end()};
}

void EnemyTurnAttack::DisappearTurnAttack() {
    if (!numbers) return;
    // The group is kept, so a later ReappearTurnAttack can switch the same numbers on again.
    for (size_t i = 0; i < numbers->Count(); ++i) numbers->InActive(i);
}

void EnemyTurnAttack::RemoveTurnAttack(BattlePorts::ITurnAttackNumbers* screen) {
    if (screen && numbers) screen->RemoveTurnAttack(numbers);
    // Dropped even without a screen. Until a group is set again, UpdateTurnAttackDecCount counts
    // nothing.
    numbers = nullptr;
}

int32_t DeckHpAttackBulletPower(int32_t attackPower, int32_t percent) {
    const int64_t power = static_cast<int64_t>(attackPower) * percent;
    // 250 at 30 percent gives 75; 9 at 10 percent gives a product of 90 and so 1, as does a zero
    // or negative product.
    return power < 100 ? 1 : Saturate(power / 100);
}

int32_t BuffAttackPower(int32_t buffAttackRate, int32_t defaultAttackPower) {
    // A rate of 1500 on 200 gives 300. The division drops the fraction and there is no lower bound
    // of 1: a rate of 1 on 500 gives 0.
    return Saturate(static_cast<int64_t>(buffAttackRate) * defaultAttackPower / 1000);
}

}  // namespace Ovani::Battle
