#include "battle/enemy/EnemyFormationMember.h"

#include <algorithm>

namespace Ovani::Battle {

namespace {
constexpr ObjectID kSilkHat{217};
}

bool EnemyFormationMember::Flag(EnemyFlags f) const {
    const EnemyBaseController* e = enemy_.get();
    return e && e->IsEnemyFlags(f);
}

void EnemyFormationMember::SetFlag(EnemyFlags f, bool on) {
    if (EnemyBaseController* e = enemy_.get()) e->SettingEnemyFlags(f, on);
}

ObjectID EnemyFormationMember::formationObjectID() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->objectID : ObjectID::Invalid;
}

int32_t EnemyFormationMember::formationLife() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->life : 0;
}

int32_t EnemyFormationMember::formationMaxLife() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->maxlife : 0;
}

Engine::Vector3 EnemyFormationMember::formationPosition() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->position() : Engine::Vector3();
}

int32_t EnemyFormationMember::formationRandSeed() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->objectRandSeed : 0;
}

void EnemyFormationMember::set_formationRandSeed(int32_t seed) {
    if (EnemyBaseController* e = enemy_.get()) e->objectRandSeed = seed;
}

int32_t EnemyFormationMember::enemyGroupIndex() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->groupIndex : -1;
}

int32_t EnemyFormationMember::enemyRootIndex() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->rootIndex : -1;
}

void EnemyFormationMember::set_enemyRootIndex(int32_t rootIndex) {
    if (EnemyBaseController* e = enemy_.get()) e->rootIndex = rootIndex;
}

int32_t EnemyFormationMember::enemyRootDataIndex() const {
    const EnemyBaseController* e = enemy_.get();
    return e ? e->enemyRootDataIndex : -1;
}

void EnemyFormationMember::set_enemyEntryIndex(int32_t entryIndex) {
    if (EnemyBaseController* e = enemy_.get()) e->enemyEntryIndex = entryIndex;
}

bool EnemyFormationMember::IsDisAppeared() const {
    const EnemyBaseController* e = enemy_.get();
    // Off the field: gone, dead, left or hidden as a candidate not shown.
    return !e || e->IsDisAppeared() || e->IsState(ObjectState::DisAppear) || e->IsEnemyFlags(EnemyFlags::DisAppeared) ||
           e->IsVanishing();
}

bool EnemyFormationMember::IsLifeZero() const {
    const EnemyBaseController* e = enemy_.get();
    return !e || e->life <= 0 || e->IsLifeZero();
}

bool EnemyFormationMember::IsDying() const {
    const EnemyBaseController* e = enemy_.get();
    return e && (e->IsState(ObjectState::SkillAfterDead) || e->IsState(ObjectState::EventDead));
}

bool EnemyFormationMember::IsPastRevive() const {
    const EnemyBaseController* e = enemy_.get();
    return e && e->IsPastRevive();
}

bool EnemyFormationMember::IsFelled() const {
    const EnemyBaseController* e = enemy_.get();
    return e && (e->life <= 0 || e->IsLifeZero()) && !e->IsState(ObjectState::EventDead);
}

bool EnemyFormationMember::IsDispBossGauge() const {
    const EnemyBaseController* e = enemy_.get();
    return e && e->bossMarking.bossGauge;
}

void EnemyFormationMember::set_AppearLife(int32_t life) {
    if (EnemyBaseController* e = enemy_.get()) e->AppearLife = life;
}

void EnemyFormationMember::set_IsUseReviveSE(bool on) {
    if (EnemyBaseController* e = enemy_.get()) e->IsUseReviveSE = on;
}

void EnemyFormationMember::FormationAppear() {
    EnemyBaseController* e = enemy_.get();
    if (!e) return;
    // A life carried into this appearance is taken once.
    if (e->AppearLife >= 1) {
        e->life = e->AppearLife;
        e->AppearLife = 0;
    }
    // Its leaving may still run on this client's own clock (its death's flight and vanish, or its
    // disappearance not yet settled): it ends here, so it comes back from where it waits off the
    // field on every client, and no step of that leaving takes it away again.
    if (e->IsStillLeaving()) e->SettleOffField();
    e->ClearVanishing();
    e->ClearEnemyFlags(EnemyFlags::DisAppeared);
    e->Appear();
}

void EnemyFormationMember::FormationDisappear(bool afterRemove) {
    if (EnemyBaseController* e = enemy_.get()) {
        // Leaving for good it goes at once; otherwise it leaves through its DisAppear state and
        // waits off the field, so that a revive can bring it back (the mark set first would make
        // it go for good too).
        if (afterRemove) e->SetEnemyFlags(EnemyFlags::DisAppeared);
        e->Disappear(afterRemove);
    }
}

void EnemyFormationMember::SetVanishing() {
    if (EnemyBaseController* e = enemy_.get()) e->SetVanishing();
}

void EnemyFormationMember::RemoveTargetMarker() {
    if (EnemyBaseController* e = enemy_.get()) e->RemoveTargetMarker();
}

void EnemyFormationMember::EntryObstacle(uint32_t obstacleTableID) {
    if (EnemyBaseController* e = enemy_.get()) e->EntryObstacle(obstacleTableID, ObstacleInfoParam{});
}

// The enemy's works are its countdowns themselves: there is nothing to copy back before a
// formation group keeps them.
void EnemyFormationMember::UpdateTurnAttackWork() {}

namespace {

EnemyTurnAttackWork ToGroupWork(const BattlePorts::TurnAttackWorkInterruptedData& w) {
    EnemyTurnAttackWork out;
    out.countDownToShot = w.countDownToShot;
    out.remainingShot = w.remainingShot;
    out.nextCountDispOnIndex = w.nextCountDispOnIndex;
    out.IsCountDispOff = w.IsCountDispOff;
    out.IsExclamationDispON = w.IsExclamationDispON;
    out.IsCountStartAfterDead = w.IsCountStartAfterDead;
    out.TargetGroupIndexes = w.TargetGroupIndexes;
    out.IsExistDeadEnemy = w.IsExistDeadEnemy;
    out.countDownSkip = w.countDownSkip;
    return out;
}

BattlePorts::TurnAttackWorkInterruptedData FromGroupWork(const EnemyTurnAttackWork& w) {
    BattlePorts::TurnAttackWorkInterruptedData out;
    out.countDownToShot = w.countDownToShot;
    out.remainingShot = w.remainingShot;
    out.nextCountDispOnIndex = w.nextCountDispOnIndex;
    out.IsCountDispOff = w.IsCountDispOff;
    out.IsExclamationDispON = w.IsExclamationDispON;
    out.IsCountStartAfterDead = w.IsCountStartAfterDead;
    out.TargetGroupIndexes = w.TargetGroupIndexes.value_or(std::vector<int32_t>{});
    out.IsExistDeadEnemy = w.IsExistDeadEnemy;
    out.countDownSkip = w.countDownSkip;
    return out;
}

}  // namespace

std::vector<EnemyTurnAttackWork> EnemyFormationMember::DuplicationTurnAttackWork() const {
    const EnemyBaseController* e = enemy_.get();
    if (!e) return {};
    std::vector<EnemyTurnAttackWork> works;
    for (const auto& w : e->turnAttack.DuplicationTurnAttackWork()) works.push_back(ToGroupWork(w));
    return works;
}

// Only as many as the enemy's own attacks, each countdown held to a sane range (the turn
// attack's carry-over does both).
void EnemyFormationMember::SetCarriedTurnAttackWorks(const std::vector<EnemyTurnAttackWork>& works) {
    EnemyBaseController* e = enemy_.get();
    if (!e) return;
    std::vector<BattlePorts::TurnAttackWorkInterruptedData> carried;
    for (const auto& w : works) carried.push_back(FromGroupWork(w));
    e->turnAttack.CarryOver(carried);
}

void EnemyFormationMember::SetFormationAttackInfos(const Table::EnemyPositionInfo& info) {
    EnemyBaseController* e = enemy_.get();
    if (!e) return;
    if (info.objectIDInfo && info.objectIDInfo->ActiveAttackInfoArray) {
        CopySlotList(e->activeAttackInfos, info.objectIDInfo->ActiveAttackInfoArray);
    } else {
        CopySlotList(e->activeAttackInfos, std::vector<Table::EnemyActiveAttackInfo>{});
    }
}

bool EnemyFormationMember::IsSilkHat() const { return formationObjectID() == kSilkHat; }

void EnemyFormationMember::SetSilkHatAppear(const Engine::Vector3& beforePosition, bool isFirstAppear) {
    if (auto* hat = dynamic_cast<ISilkHatAppearance*>(enemy_.get())) hat->SetSilkHatAppear(beforePosition, isFirstAppear);
}

}  // namespace Ovani::Battle
