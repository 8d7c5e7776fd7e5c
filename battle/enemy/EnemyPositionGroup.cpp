#include "battle/enemy/EnemyPositionGroup.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/FormationEnemy.h"
#include "engine/core/Debug.h"
#include "engine/core/LogFormat.h"
#include "engine/math/Random.h"

namespace Ovani::Battle {

using Engine::Debug;
using StateID = EnemyPositionGroupStateID;

namespace {

template <class T>
size_t Count(const std::optional<std::vector<T>>& list) {
    return list ? list->size() : 0;
}

}  // namespace

EnemyPositionGroup::EnemyPositionGroup(EnemyPositionManager& manager, const Table::EnemyPositionTableEntity& entity)
    : groupName(entity.EntityName.value_or("")),
      GroupIndex(entity.id),
      manager_(manager),
      isLoop_(entity.IsLoop),
      isGoBack_(entity.IsGoBack),
      isRootTopLoop_(entity.IsRootTopLoop),
      isRootTopShuffle_(entity.IsRootTopShuffle),
      formationChangeTime_(entity.FormationChangeTime),
      rootTopChangeTime_(entity.RootTopChangeTime) {
    stateMachine.Reserve(3);  // the three below, in a block of their size
    stateMachine.Add(StateID::Invalid, nullptr, nullptr, nullptr, nullptr);
    stateMachine.Add(StateID::Wait, nullptr, [this](float dt) { UpdateWait(dt); }, nullptr, nullptr);
    stateMachine.Add(StateID::Appear, nullptr, [this](float dt) { UpdateAppear(dt); }, nullptr, nullptr);
    // Room for its largest formation at once, so that the list does not grow enemy by enemy.
    size_t largest = 0;
    if (entity.PositionRoots) {
        formations_.reserve(entity.PositionRoots->size());
        for (const Table::EnemyPositionRoot& root : *entity.PositionRoots) {
            Formation& f = formations_.emplace_back();
            f.positions = static_cast<int32_t>(Count(root.EnemyObjectParams));
            f.randomAppearCount = root.EnemyRandomAppearCount;
            f.useCommonRandomTable = root.IsUseCommonEnemyRandomTable;
            f.hasEnemy = root.ObjectIDInfo.has_value();
            f.enemyParameterTableID = root.ObjectIDInfo ? root.ObjectIDInfo->EnemyParameterTableID : 0;
            f.randomAppearIndex = root.EnemyRandomAppearIndex;
            if (root.RandomIndexArray) f.order.assign(root.RandomIndexArray->begin(), root.RandomIndexArray->end());
            largest = std::max(largest, static_cast<size_t>(f.positions));
        }
    }
    lists.reserve(largest);
}

EnemyPositionGroupStateID EnemyPositionGroup::State() const { return stateMachine.GetCurrentState(); }

EnemyPositionGroup::Formation* EnemyPositionGroup::Root(int32_t root) {
    if (root < 0 || root >= FormationCount()) return nullptr;
    return &formations_[static_cast<size_t>(root)];
}

const EnemyPositionGroup::Formation* EnemyPositionGroup::Root(int32_t root) const {
    return const_cast<EnemyPositionGroup*>(this)->Root(root);
}

bool EnemyPositionGroup::IsExistBossObjectID(ObjectID objectID) const {
    if (!BossObjectIDArray.empty()) {
        return std::find(BossObjectIDArray.begin(), BossObjectIDArray.end(), objectID) != BossObjectIDArray.end();
    }
    return objectID == BossObjectID;
}

bool EnemyPositionGroup::IsHiddenCandidate(const IFormationEnemy& enemy) {
    return enemy.IsRandomEntry() && !enemy.IsRandomDispOk();
}

void EnemyPositionGroup::BeginAppear() {
    isFinish = false;
    if (stateMachine.GetCurrentState() != StateID::Appear) stateMachine.SetState(StateID::Appear);
}

void EnemyPositionGroup::Update(float deltaTime) {
    if (isFinish) {
        // A finished group's mark of a move (made while another client's turn ran the group)
        // ends as a running group's does, or it would refuse the group's next move here.
        if (IsChangeMode()) ChangeFrame = false;
        return;
    }
    stateMachine.Update(deltaTime);
    if (IsChangeMode()) ChangeFrame = false;
    if (syncRequired) SyncEnemyPositionGroup(false);
}

// ----- registering an enemy --------------------------------------------------------------------

void EnemyPositionGroup::Shuffle(Engine::RecycledFrames::Vector<RandomIndexParam>& order, IFormationEnemy& enemy) const {
    const int len = static_cast<int>(order.size());
    // The seed comes from the enemy's create record, so every client swaps alike; the seed the
    // choice reports afterwards is the one it was given, so the enemy keeps its own.
    const int seed = enemy.formationRandSeed();
    Engine::SeededChoice(Engine::Random::Current(), seed, [&](Engine::Random& random) {
        const int n = random.Range(0, 20);
        for (int i = 0; i < n - 1; ++i) {
            const int b = random.Range(0, len);
            const int c = random.Range(0, len);
            std::swap(order[static_cast<size_t>(b)].index, order[static_cast<size_t>(c)].index);
        }
    });
    enemy.set_formationRandSeed(seed);
}

bool EnemyPositionGroup::Add(IFormationEnemy& enemy) {
    BeginAppear();
    IsAppearEnemy = true;
    enemy.set_enemyEntryIndex(entryIndex++);
    if (enemy.enemyRootIndex() < 0) enemy.set_enemyRootIndex(rootIndex);
    bool result = true;
    Formation* root = Root(rootIndex);
    if (root && root->randomAppearCount < 1) {
        if (IsGoBack() && IsExistBossObjectID(enemy.formationObjectID())) {
            if (BossHPBackup < 0) {
                BossHPBackup = enemy.formationLife();
            } else {
                enemy.set_AppearLife(BossHPBackup);
            }
        }
        enemy.set_IsRandomEntry(false);
        enemy.set_IsRandomDispOk(false);
    } else if (root) {
        const int32_t len = root->positions;
        auto& order = root->order;
        if (root->useCommonRandomTable && order.empty()) {
            // The first group's order holds as many entries as its first formation has positions.
            if (manager_.GetRandomIndexParamArrayFirst(order)) {
                Engine::LogFormatted("EnemyPositionGroup.Copy : FirstGroupIndex {} to {} {}", manager_.GetRandomIndexParamArrayFirstGroupIndex(),
                                     enemy.enemyGroupIndex(), enemy.enemyRootDataIndex());
                if (std::cmp_equal(order.size(), len)) {
                    isExistRandomIndexParam = true;
                } else {
                    order.clear();
                }
            }
        }
        if (order.empty() && len > 0) {
            order.resize(static_cast<size_t>(len));
            for (int32_t i = 0; i < len; ++i) order[static_cast<size_t>(i)].index = i;
            Engine::LogFormatted("EnemyPositionGroup.Add : {} {} {}", GroupIndex, enemy.enemyRootDataIndex(),
                                 enemy.formationRandSeed());
            Shuffle(order, enemy);
            isExistRandomIndexParam = true;
        }
        const int32_t a = root->randomAppearIndex;
        enemy.set_IsRandomEntry(true);
        const int32_t size = static_cast<int32_t>(order.size());
        bool shows = false;
        if (IsRootTopShuffle()) {
            // Each group shows the candidate at its own place in the order; an order without
            // that place shows none of this group's.
            if (GroupIndex >= 0 && GroupIndex < size &&
                enemy.enemyRootDataIndex() == order[static_cast<size_t>(GroupIndex)].index) {
                shows = true;
                Engine::LogFormatted("EnemyPositionGroup : GroupIndex {} : RootIndex {} : tmpRootDataIndex {} ", GroupIndex,
                                     rootIndex, enemy.enemyRootDataIndex());
                if (BossObjectID != ObjectID{}) {
                    if (enemy.formationObjectID() == BossObjectID) {
                        if (BossHPBackup < 0) {
                            BossHPBackup = enemy.formationLife();
                            turnAttackWorkBackup = enemy.DuplicationTurnAttackWork();
                        } else {
                            enemy.set_AppearLife(BossHPBackup);
                            enemy.SetCarriedTurnAttackWorks(turnAttackWorkBackup ? *turnAttackWorkBackup
                                                                                 : std::vector<EnemyTurnAttackWork>{});
                        }
                    }
                    if (enemy.IsSilkHat()) {
                        if (isFirstAppear) beforePosition = enemy.formationPosition();
                        enemy.SetSilkHatAppear(beforePosition, isFirstAppear);
                    } else {
                        beforePosition = enemy.formationPosition();
                    }
                }
            } else if (GroupIndex >= size) {
                Debug::LogWarning(fmt::format("EnemyPositionGroup : GroupIndex {} has no place in a random order of {}",
                                              GroupIndex, size));
            }
        } else if (size > 0) {
            for (int32_t i = 0; i < root->randomAppearCount && !shows; ++i) {
                const int32_t at = static_cast<int32_t>((static_cast<int64_t>(a) + i) % size);
                if (at >= 0 && enemy.enemyRootDataIndex() == order[static_cast<size_t>(at)].index) shows = true;
            }
        }
        if (len > 0 && enemy.enemyRootDataIndex() == len - 1) {
            root->randomAppearIndex = static_cast<int32_t>((static_cast<int64_t>(a) + root->randomAppearCount) % len);
        }
        if (!shows) {
            enemy.SetVanishing();
            result = false;
        }
        enemy.set_IsRandomDispOk(result);
    }
    lists.push_back(&enemy);
    SyncEnemyPositionGroup(false);
    return result;
}

void EnemyPositionGroup::Remove(const IFormationEnemy& enemy) {
    lists.erase(std::remove(lists.begin(), lists.end(), &enemy), lists.end());
}

// ----- watching the formation and changing to the next ------------------------------------------

void EnemyPositionGroup::UpdateAppear(float) {
    if (!IsAppearEnemy) return;
    if (IsChangeMode() && ChangeFrame) return;
    if (IsFormationDown()) CheckNextAppear();
}

bool EnemyPositionGroup::IsFormationDown() const {
    if (IsChangeMode()) {
        return std::none_of(lists.begin(), lists.end(), [&](const IFormationEnemy* e) {
            return e->enemyRootIndex() == rootIndex && !e->IsDisAppeared() && !e->IsLifeZero();
        });
    }
    // A candidate left hidden does not hold the formation: it never shows to be brought down. Nor
    // does an enemy of a formation the group has moved past that waits off the field with its life
    // (an eliminated top formation's): it would hold the group's last formation for good.
    return std::none_of(lists.begin(), lists.end(), [this](const IFormationEnemy* e) {
        return e->formationLife() != 0 && !IsHiddenCandidate(*e) && !(e->IsDisAppeared() && e->enemyRootIndex() < rootIndex);
    });
}

bool EnemyPositionGroup::IsChangingFormation() const {
    if (isFinish) return false;
    if (ChangeFrame) return true;
    switch (stateMachine.GetCurrentState()) {
        // A wait the wave's clear stops never ends.
        case StateID::Wait: return !(manager_.host.isWaveClear && manager_.host.isWaveClear());
        case StateID::Appear: return IsAppearEnemy && IsFormationDown();
        default: return false;
    }
}

bool EnemyPositionGroup::AwaitsItsFormation() const {
    return !isFinish && !ChangeFrame && !IsAppearEnemy && stateMachine.GetCurrentState() == StateID::Appear;
}

void EnemyPositionGroup::CheckNextAppear() {
    syncRequired = true;
    const int32_t n = FormationCount();
    int32_t next = rootIndex + 1;
    bool isTopTime = false;
    if (IsRootTopLoop() && rootTopChangeTime_ > 0.0f) {
        RealCurentRootIndex = next;
        isTopTime = next >= n;
        if (next >= n) next = 0;
    } else if (IsRootTopShuffle() && isRootTopShuffleExec) {
        isRootTopShuffleExec = false;
        next = 0;
        isTopTime = rootTopChangeTime_ > 0.0f;
    }
    if (IsGoBack() && IsExistBossObjectIDParam()) {
        for (const IFormationEnemy* e : lists) {
            if (e->enemyRootIndex() != rootIndex || !IsExistBossObjectID(e->formationObjectID())) continue;
            BossHPBackup = e->formationLife();
            if (BossHPBackup == 0) next = n;
        }
    }
    if (next < n) {
        rootIndex = next;
        if (IsChangeMode()) {
            rootLargestIndex = next;
            currentRootIndex = next;
        }
        waitTime = isTopTime ? rootTopChangeTime_ : formationChangeTime_;
        waitTimer = Framework::Utility::TimeController(waitTime, false, 0.0f);
        stateMachine.SetState(StateID::Wait);
        return;
    }
    Engine::LogFormatted("Group全滅 groupName: {} RootIndex: {}  nextIndex: {} rootCount: {} BossHPBackup: {}", groupName,
                         rootIndex, next, n, BossHPBackup);
    isFinish = true;
}

void EnemyPositionGroup::UpdateWait(float deltaTime) {
    const float frame = manager_.host.frameDeltaTime ? manager_.host.frameDeltaTime() : deltaTime;
    waitTimer.Update(frame);
    if (!waitTimer.IsFinish()) return;
    if (manager_.host.isWaveClear && manager_.host.isWaveClear()) return;
    BeginAppear();
    syncRequired = true;
    IsAppearEnemy = false;
    if (manager_.IsMyTurn() && manager_.host.entryEnemyFromGroupIndex) manager_.host.entryEnemyFromGroupIndex(GroupIndex);
}

// ----- the group operations ----------------------------------------------------------------------

void EnemyPositionGroup::ReviveAll() {
    BeginAppear();
    IsAppearEnemy = true;
    const Members enemies = lists;
    for (IFormationEnemy* e : enemies) {
        // One past a revive (down for good since its killing blow) stays down on every client,
        // whether its revive came before the room's destroy of it or after. A felled one comes
        // back whatever its death on this client has got to: the revive reaches each client at
        // its own moment of that death, and taking only the ones gone off the field would revive
        // a member on one client and leave it to die on another.
        if (!(e->IsDisAppeared() || e->IsFelled()) || e->IsPastRevive()) continue;
        if (e->IsDispBossGauge() && manager_.host.addHealLifeTargetLifeGauge) {
            manager_.host.addHealLifeTargetLifeGauge(e->formationMaxLife());
        }
        // Kept as the game has always had it: the hidden candidates come back, the shown ones
        // do not (the opposite of going back and looping).
        if (e->IsRandomEntry() && e->IsRandomDispOk()) continue;
        e->set_IsUseReviveSE(true);
        e->FormationAppear();
    }
    SyncEnemyPositionGroup(false);
}

void EnemyPositionGroup::RootBack() {
    Engine::LogFormatted("RootBack : Start !!  RootIndex : {} ChangeFrame : {}", rootIndex, ChangeFrame);
    // A refused step back leaves the group watching its formation as before, so its wave can
    // still clear.
    if (!IsGoBack()) return;
    if (ChangeFrame) {
        Debug::Log("RootBack : ChangeFrame == true");
        return;
    }
    if (rootIndex < 1 || rootIndex != currentRootIndex) return;
    IsAppearEnemy = false;
    if (IsExistBossObjectIDParam()) {
        for (const IFormationEnemy* e : lists) {
            if (e->enemyRootIndex() == rootIndex && IsExistBossObjectID(e->formationObjectID())) BossHPBackup = e->formationLife();
        }
    }
    const int32_t p = rootIndex - 1;
    const Members enemies = lists;
    for (IFormationEnemy* e : enemies) {
        if (e->enemyRootIndex() == p) continue;
        const bool later = e->enemyRootIndex() > p;
        if (!e->IsDisAppeared()) {
            e->RemoveTargetMarker();
            e->FormationDisappear(later);
        } else if (later) {
            e->FormationDisappear(true);
        }
    }
    for (IFormationEnemy* e : enemies) {
        if (e->enemyRootIndex() != p || IsHiddenCandidate(*e)) continue;
        if (IsExistBossObjectIDParam() && IsExistBossObjectID(e->formationObjectID())) e->set_AppearLife(BossHPBackup);
        e->set_IsUseReviveSE(true);
        e->FormationAppear();
    }
    ChangeFrame = false;
    SyncEnemyPositionGroup(true);
    rootIndex = p;
    currentRootIndex = p;
    ChangeFrame = true;
    IsAppearEnemy = true;
    Engine::LogFormatted("RootBack : Exit !!  RootIndex : {} ChangeFrame : {}", rootIndex, ChangeFrame);
}

void EnemyPositionGroup::RootTopLoop() {
    BeginAppear();
    IsAppearEnemy = true;
    if (!IsRootTopLoop() || ChangeFrame) return SyncEnemyPositionGroup(false);
    const int32_t r = RealCurentRootIndex;
    const int32_t n = FormationCount();
    if (r <= 0) {
        RealCurentRootIndex = currentRootIndex;
        if (n != currentRootIndex + 1) return SyncEnemyPositionGroup(false);
    } else if (r + 1 < n) {
        return SyncEnemyPositionGroup(false);
    }
    if (r <= 0 || r == currentRootIndex) {
        RealCurentRootIndex = 0;
        const bool allGone = std::all_of(lists.begin(), lists.end(), [&](const IFormationEnemy* e) {
            return e->enemyRootIndex() != currentRootIndex || e->IsDisAppeared();
        });
        if (!allGone) return SyncEnemyPositionGroup(false);
    }
    const Members enemies = lists;
    for (IFormationEnemy* e : enemies) {
        if (e->enemyRootIndex() != 0) {
            if (e->IsDisAppeared()) {
                e->RemoveTargetMarker();
                e->FormationDisappear(true);
            }
        } else if (!IsHiddenCandidate(*e)) {
            e->set_IsUseReviveSE(true);
            e->FormationAppear();
        }
    }
    // Every client loops the group itself, each on its own clock; the turn player's sync can
    // reach another client before that client's loop, and indices already at the top would make
    // it refuse its own and leave its first formation off the field. So, as a step back does, the
    // sync goes out with the indices from before the loop, marked as a step back, which a client
    // takes only when they lie below its own: never, whether it has looped yet or not.
    SyncEnemyPositionGroup(true);
    rootIndex = 0;
    currentRootIndex = 0;
    ChangeFrame = true;
}

void EnemyPositionGroup::RootTopShuffle(bool isForceReturnTop) {
    Engine::LogFormatted("RootTopShuffle isForceReturnTop: {}", isForceReturnTop);
    BeginAppear();
    IsAppearEnemy = true;
    isFirstAppear = true;
    if (!IsRootTopShuffle()) return SyncEnemyPositionGroup(false);
    if (ChangeFrame) return;
    bool execute = isForceReturnTop || rootIndex == 0;
    const Members enemies = lists;
    for (IFormationEnemy* e : enemies) {
        if (e->enemyRootIndex() == currentRootIndex) {
            if (!e->IsDisAppeared()) execute = true;
        } else {
            e->RemoveTargetMarker();
            e->FormationDisappear(true);
            isFirstAppear = false;
        }
    }
    if (execute) {
        for (IFormationEnemy* e : lists) {
            if (BossObjectID != ObjectID{} && e->formationObjectID() == BossObjectID && !e->IsVanishing()) {
                e->UpdateTurnAttackWork();
                BossHPBackup = e->formationLife();
                turnAttackWorkBackup = e->DuplicationTurnAttackWork();
            }
        }
        const Members leaving = lists;
        for (IFormationEnemy* e : leaving) {
            e->RemoveTargetMarker();
            e->FormationDisappear(true);
        }
        isRootTopShuffleExec = true;
        manager_.ClearRandomIndexArrayAll();
        ChangeFrame = true;
        Engine::LogFormatted("EnemyPositionGroup ChangeFrame true GroupIndex: {}", GroupIndex);
    }
    SyncEnemyPositionGroup(false);
}

bool EnemyPositionGroup::IsEliminable(const IFormationEnemy& enemy) {
    // One playing out its death took its killing blow at one place in the room's order but leaves
    // that state on its own client's clock: taken here, it would skip its death (its after-death
    // skill, its death entry) on a client where it still plays and not where it had died.
    return !enemy.IsDisAppeared() && !enemy.IsDying();
}

bool EnemyPositionGroup::EliminateAll(bool isAfterRemove) {
    bool any = false, anyTop = false;
    const Members enemies = lists;
    for (IFormationEnemy* e : enemies) {
        if (!IsEliminable(*e)) continue;
        anyTop = anyTop || e->enemyRootIndex() == 0;
        e->RemoveTargetMarker();
        e->FormationDisappear(isAfterRemove);
        any = true;
    }
    // A placeholder taken off its plain group (the baku's cup summon) brings on the cup under it,
    // as the top elimination of several groups does.
    if (rootIndex == 0 && anyTop) MoveOnAfterTopElimination();
    return any;
}

bool EnemyPositionGroup::EliminateTopAll(bool isAfterRemove) {
    if (rootIndex > 0) return false;
    bool anyTop = false;
    const Members enemies = lists;
    for (IFormationEnemy* e : enemies) {
        if (!IsEliminable(*e)) continue;
        const bool top = e->enemyRootIndex() == 0;
        e->RemoveTargetMarker();
        e->FormationDisappear(isAfterRemove);
        anyTop = anyTop || top;
    }
    if (anyTop) MoveOnAfterTopElimination();
    return anyTop;
}

void EnemyPositionGroup::MoveOnAfterTopElimination() {
    // The top formation taken off brings on the next one (a placeholder's nuts or cup). A group in
    // a change mode finds its formation empty by itself; a plain group counts every enemy with life,
    // the ones waiting off the field too, so it is moved on here. A group of one formation keeps
    // its enemies waiting for a revive, and its wave is not cleared meanwhile.
    if (!IsChangeMode() && FormationCount() > 1 && stateMachine.GetCurrentState() == StateID::Appear) CheckNextAppear();
}

void EnemyPositionGroup::EntryObstacle(uint32_t obstacleTableID) {
    for (IFormationEnemy* e : lists) {
        if (!e->IsDisAppeared()) e->EntryObstacle(obstacleTableID);
    }
}

void EnemyPositionGroup::ResetRootIndex() {
    rootIndex = 0;
    SyncEnemyPositionGroup(false);
}

// ----- random orders -----------------------------------------------------------------------------

bool EnemyPositionGroup::HasRandomIndexParamArray() const {
    const Formation* first = Root(0);
    return first && !first->order.empty() && first->positions > 0;
}

void EnemyPositionGroup::GetRandomIndexParamArray(Engine::RecycledFrames::Vector<RandomIndexParam>& out) const {
    out.clear();
    if (!HasRandomIndexParamArray()) return;
    const Formation& first = *Root(0);
    out.resize(static_cast<size_t>(first.positions));
    for (size_t i = 0; i < out.size() && i < first.order.size(); ++i) out[i].index = first.order[i].index;
}

void EnemyPositionGroup::SetRandomIndexParamArray(const std::vector<RandomIndexParam>& order) {
    if (Formation* first = Root(0)) first->order.assign(order.begin(), order.end());
}

void EnemyPositionGroup::ClearRandomIndexArray() {
    for (Formation& f : formations_) {
        if (!f.useCommonRandomTable) continue;
        f.order.clear();
        f.randomAppearIndex = 0;
    }
}

// ----- the room's sync ---------------------------------------------------------------------------

void EnemyPositionGroup::SyncEnemyPositionGroup(bool isRootBackSend) {
    syncRequired = false;
    if (!manager_.IsMyTurn()) return;
    SyncEnemyPositionGroupParameter p;
    p.groupIndex = GroupIndex;
    p.rootIndex = rootIndex;
    p.rootLargestIndex = rootLargestIndex;
    p.currentRootIndex = currentRootIndex;
    p.realCurentRootIndex = RealCurentRootIndex;
    p.isRootTopShuffleExec = isRootTopShuffleExec;
    p.bossHPBackup = BossHPBackup;
    p.isFirstAppear = isFirstAppear;
    p.beforePosition = beforePosition;
    p.entryIndex = entryIndex;
    p.isFinish = isFinish;
    // The order travels in this thread's kept list, lent to the record for the send and taken
    // back after it, so that a shuffled group's every move takes no new memory. A send made
    // during this one finds the list lent out and uses a list of its own.
    thread_local std::vector<int32_t> keptOrder;
    if (const Formation* root = Root(rootIndex)) {
        p.randomAppearIndex = root->randomAppearIndex;
        if (!root->order.empty()) {
            keptOrder.clear();
            for (const RandomIndexParam& r : root->order) keptOrder.push_back(r.index);
            p.randomIndices = std::move(keptOrder);
        }
    }
    if (turnAttackWorkBackup) p.turnAttackWorkBackup = *turnAttackWorkBackup;
    p.isRootBack = isRootBackSend;
    if (manager_.host.syncEnemyPositionGroup) manager_.host.syncEnemyPositionGroup(p);
    if (p.randomIndices) keptOrder = std::move(*p.randomIndices);
}

std::string EnemyPositionGroup::SyncProblem(const SyncEnemyPositionGroupParameter& p) const {
    const int32_t n = FormationCount();
    const int32_t last = std::max(n - 1, 0);
    auto outside = [](int32_t v, int32_t lo, int32_t hi) { return v < lo || v > hi; };
    if (outside(p.rootIndex, 0, last)) return fmt::format("rootIndex {} names no formation of group {}", p.rootIndex, GroupIndex);
    if (outside(p.rootLargestIndex, 0, last) || outside(p.currentRootIndex, 0, last) || outside(p.realCurentRootIndex, 0, n)) {
        return fmt::format("formation indices {}/{}/{} are outside group {}'s {}", p.rootLargestIndex, p.currentRootIndex,
                           p.realCurentRootIndex, GroupIndex, n);
    }
    if (p.entryIndex < 0) return fmt::format("entryIndex {} is negative", p.entryIndex);
    const Formation* root = Root(p.rootIndex);
    const int32_t len = root ? root->positions : 0;
    if (outside(p.randomAppearIndex, 0, std::max(len - 1, 0))) {
        return fmt::format("randomAppearIndex {} is outside a formation of {}", p.randomAppearIndex, len);
    }
    if (p.randomIndices) {
        if (static_cast<int32_t>(p.randomIndices->size()) != len) {
            return fmt::format("a random order of {} for a formation of {}", p.randomIndices->size(), len);
        }
        for (int32_t v : *p.randomIndices) {
            if (outside(v, 0, len - 1)) return fmt::format("random order entry {} is outside a formation of {}", v, len);
        }
    }
    return {};
}

void EnemyPositionGroup::OnSyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter& p) {
    if (const std::string why = SyncProblem(p); !why.empty()) {
        Debug::LogWarning(fmt::format("OnSyncEnemyPositionGroup: {}; ignored", why));
        return;
    }
    // The turn player has shuffled this group. A shuffle of it ordered here and not yet due runs
    // now: due on this client's own clock, it could come after the turn player's next formation
    // and order had arrived, take that formation off the field and clear the order.
    if (p.isRootTopShuffleExec) manager_.RunDueRootTopShuffleOf(GroupIndex);
    if (p.isRootBack) {
        if (GroupIndex == 0) Engine::LogFormatted("OnSyncEnemyPositionGroup RootIndex : {} ChangeFrame : {}", rootIndex, ChangeFrame);
    }
    if (!p.isRootBack || p.rootIndex < rootIndex) {
        rootIndex = p.rootIndex;
        rootLargestIndex = p.rootLargestIndex;
        currentRootIndex = p.currentRootIndex;
        RealCurentRootIndex = p.realCurentRootIndex;
    }
    isRootTopShuffleExec = p.isRootTopShuffleExec;
    BossHPBackup = p.bossHPBackup;
    isFirstAppear = p.isFirstAppear;
    beforePosition = p.beforePosition;
    entryIndex = p.entryIndex;
    isFinish = p.isFinish;
    if (Formation* root = Root(rootIndex)) {
        root->randomAppearIndex = p.randomAppearIndex;
        if (p.randomIndices) {
            root->order.assign(p.randomIndices->size(), RandomIndexParam{});
            for (size_t i = 0; i < root->order.size(); ++i) root->order[i].index = (*p.randomIndices)[i];
        }
    }
    turnAttackWorkBackup = p.turnAttackWorkBackup;
}

// ----- resume ------------------------------------------------------------------------------------

BattlePorts::EnemyPositionGroupInterruptedData EnemyPositionGroup::SaveInterruptedData() const {
    BattlePorts::EnemyPositionGroupInterruptedData d;
    d.GroupIndex = GroupIndex;
    d.RootIndex = rootIndex;
    d.RootLargestIndex = rootLargestIndex;
    d.CurentRootIndex = currentRootIndex;
    d.RealCurentRootIndex = RealCurentRootIndex;
    d.BossHPBackup = BossHPBackup;
    d.IsFirstAppear = isFirstAppear;
    d.BeforePosition = beforePosition;
    d.EntryIndex = entryIndex;
    d.IsFinish = isFinish;
    d.IsExistRandomIndexParam = isExistRandomIndexParam;
    if (turnAttackWorkBackup) {
        for (const EnemyTurnAttackWork& w : *turnAttackWorkBackup) {
            BattlePorts::TurnAttackWorkInterruptedData r;
            r.countDownToShot = w.countDownToShot;
            r.remainingShot = w.remainingShot;
            r.nextCountDispOnIndex = w.nextCountDispOnIndex;
            r.IsCountDispOff = w.IsCountDispOff;
            r.IsExclamationDispON = w.IsExclamationDispON;
            r.IsCountStartAfterDead = w.IsCountStartAfterDead;
            r.TargetGroupIndexes = w.TargetGroupIndexes.value_or(std::vector<int32_t>{});
            r.IsExistDeadEnemy = w.IsExistDeadEnemy;
            r.countDownSkip = w.countDownSkip;
            d.TurnAttackWorkBackupArray.push_back(std::move(r));
        }
    }
    if (isExistRandomIndexParam) {
        if (const Formation* root = Root(rootIndex)) {
            for (const RandomIndexParam& r : root->order) d.RandomIndexParamArray.push_back({r.index, r.tmp});
        }
    }
    if (const Formation* root = Root(rootIndex); root && root->randomAppearCount > 0) d.RandomAppearIndex = root->randomAppearIndex;
    return d;
}

void EnemyPositionGroup::LoadInterruptedData(const BattlePorts::EnemyPositionGroupInterruptedData& d,
                                             const std::vector<IFormationEnemy*>& enemies) {
    const int32_t n = FormationCount();
    // Indices of a record that do not fit this wave's table are held to it.
    auto fit = [&](int32_t v, int32_t hi) { return std::clamp(v, 0, std::max(hi, 0)); };
    // The group keeps its own index: the record at its place names it, and a record naming another
    // would move the group away from its table entry.
    if (d.GroupIndex != GroupIndex) {
        Debug::LogWarning(fmt::format("EnemyPositionGroup {}: the saved record names group {}", GroupIndex, d.GroupIndex));
    }
    rootIndex = fit(d.RootIndex, n - 1);
    rootLargestIndex = fit(d.RootLargestIndex, n - 1);
    currentRootIndex = fit(d.CurentRootIndex, n - 1);
    RealCurentRootIndex = fit(d.RealCurentRootIndex, n);
    BossHPBackup = d.BossHPBackup;
    isFirstAppear = d.IsFirstAppear;
    beforePosition = d.BeforePosition;
    entryIndex = std::max(d.EntryIndex, 0);
    isFinish = d.IsFinish;
    isExistRandomIndexParam = d.IsExistRandomIndexParam;
    if (!d.TurnAttackWorkBackupArray.empty()) {
        std::vector<EnemyTurnAttackWork> works;
        for (const BattlePorts::TurnAttackWorkInterruptedData& r : d.TurnAttackWorkBackupArray) {
            EnemyTurnAttackWork w;
            w.countDownToShot = r.countDownToShot;
            w.remainingShot = r.remainingShot;
            w.nextCountDispOnIndex = r.nextCountDispOnIndex;
            w.IsCountDispOff = r.IsCountDispOff;
            w.IsExclamationDispON = r.IsExclamationDispON;
            w.IsCountStartAfterDead = r.IsCountStartAfterDead;
            w.TargetGroupIndexes = r.TargetGroupIndexes;
            w.IsExistDeadEnemy = r.IsExistDeadEnemy;
            w.countDownSkip = r.countDownSkip;
            works.push_back(std::move(w));
        }
        turnAttackWorkBackup = std::move(works);
    }
    if (isExistRandomIndexParam) {
        if (Formation* root = Root(rootIndex)) {
            const int32_t len = root->positions;
            const bool fits = static_cast<int32_t>(d.RandomIndexParamArray.size()) == len &&
                              std::all_of(d.RandomIndexParamArray.begin(), d.RandomIndexParamArray.end(),
                                          [&](const auto& r) { return r.index >= 0 && r.index < len; });
            if (fits) {
                root->order.clear();
                for (const auto& r : d.RandomIndexParamArray) root->order.push_back({r.index, r.tmp});
            } else {
                Debug::LogWarning(fmt::format("EnemyPositionGroup {}: a saved random order of {} does not fit a formation of {}",
                                              GroupIndex, d.RandomIndexParamArray.size(), len));
            }
        }
    }
    if (Formation* root = Root(rootIndex); root && d.RandomAppearIndex >= 0) {
        if (root->randomAppearCount > 0 && d.RandomAppearIndex < root->positions) {
            root->randomAppearIndex = d.RandomAppearIndex;
        } else {
            Debug::LogWarning(fmt::format("EnemyPositionGroup {}: a saved window start {} does not fit formation {} of {}",
                                          GroupIndex, d.RandomAppearIndex, rootIndex, root->positions));
        }
    }
    // The attacks of each enemy's slot, as the first group of this index holds it.
    const EnemyPositionGroup* owner = manager_.FindEnemyPositionGroup(GroupIndex);
    for (IFormationEnemy* e : enemies) {
        if (e->enemyGroupIndex() != GroupIndex) continue;
        if (e->IsDisAppeared() && e->IsLifeZero()) continue;
        const Formation* formation = owner ? owner->Root(e->enemyRootIndex()) : nullptr;
        const int32_t at = e->enemyRootDataIndex();
        Table::EnemyPositionInfo info;
        if (formation && formation->firstSlot >= 0 && at >= 0 && at < formation->positions) {
            info.objectIDInfo = *manager_.appearSlots[static_cast<size_t>(formation->firstSlot + at)].info;
        }
        e->SetFormationAttackInfos(info);
        lists.push_back(e);
    }
    if (!isFinish && !lists.empty()) {
        BeginAppear();
        IsAppearEnemy = true;
    }
}

std::string EnemyPositionGroup::DigestText() const {
    std::string out = fmt::format("g{}:{}/{}/{}/{}", GroupIndex, rootIndex, rootLargestIndex, currentRootIndex, RealCurentRootIndex);
    if (const Formation* root = Root(rootIndex)) {
        out += fmt::format(" w{}", root->randomAppearIndex);
        if (!root->order.empty()) {
            out += " o";
            for (const RandomIndexParam& r : root->order) out += fmt::format("{}", r.index);
        }
    }
    out += fmt::format(" b{}{}", BossHPBackup, isFinish ? " fin" : "");
    return out;
}

}  // namespace Ovani::Battle
