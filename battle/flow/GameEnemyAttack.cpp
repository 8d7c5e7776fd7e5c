/*
 * Drives one enemy turn as a state machine that Update moves on by at most one sub-state a frame.
 * AttackCheck gathers the due attacks into groups_, ordered by PriorityKey, and
 * enemyTurnAttackEntityGroup_ walks that map: AttackWait runs the group it points at,
 * TurnAttackEndWait steps to the next and loops back until none is left. Attack, ExitWait and
 * ExitWait2 then close the turn; with no due attack AttackCheck goes straight to ExitWait. Init
 * must come before a turn's first Update, and groups_ must not change during the walk. Emptied
 * groups, entries and lists are kept per thread for reuse.
 */
#include "battle/flow/GameEnemyAttack.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GuidText.h"
#include "engine/core/World.h"
#include "framework/extensions/OptionalList.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using BattlePorts::IEnemyTurnAttacks;
using BattlePorts::ITurnAttackEnemy;
using Table::EnemyTurnAttackInfo;

std::string_view OvaniBarrierTypeName(EnemyAttackSubState) { return BarrierTypeName::EnemyAttackSubState; }

// The switch has no default label, so a compiler that warns about unhandled enumerators points
// here when a sub-state is added. A value outside the enum falls through to "Invalid".
std::string_view OvaniBarrierMemberName(EnemyAttackSubState state) {
    switch (state) {
        case EnemyAttackSubState::AttackCheck: return "AttackCheck";
        case EnemyAttackSubState::Telop: return "Telop";
        case EnemyAttackSubState::Reappear: return "Reappear";
        case EnemyAttackSubState::AttackWait: return "AttackWait";
        case EnemyAttackSubState::TurnAttackEndWait: return "TurnAttackEndWait";
        case EnemyAttackSubState::Attack: return "Attack";
        case EnemyAttackSubState::ExitWait: return "ExitWait";
        case EnemyAttackSubState::ExitWait2: return "ExitWait2";
        case EnemyAttackSubState::Exit: return "Exit";
    }
    return "Invalid";
}

namespace {

using Framework::Items;

// An attack without Param gets id 0, which AttackWait also reads as "no ball-count action to
// send".
uint32_t TurnSkillId(const EnemyTurnAttackInfo& info) { return info.Param ? info.Param->EnemyTurnSkillTableID : 0; }

}  // namespace

IEnemyTurnAttacks* GameEnemyAttack::enemies() const { return world_.Find<IEnemyTurnAttacks>(); }

const Master::MasterDataManager* GameEnemyAttack::master() const { return Master::MasterDataManager::Instance(); }

AppNetworkManager& GameEnemyAttack::room() const { return AppNetworkManager::Of(world_); }

ITurnAttackEnemy* GameEnemyAttack::Resolve(const Engine::Guid& guid) const {
    // Looked up again at every step: an enemy that has left the field since is skipped.
    auto* registry = world_.Find<Network::Ports::IObjectRegistry>();
    // An object found under the guid that is no turn-attack enemy gives null just as a missing one
    // does, so callers need a single test.
    return registry ? dynamic_cast<ITurnAttackEnemy*>(registry->Find(guid)) : nullptr;
}

int32_t GameEnemyAttack::SkillOf(const EnemyTurnAttackInfo& info) const {
    const auto* m = master();
    const auto skill = m ? m->GetEnemyTurnSkill(TurnSkillId(info)) : nullptr;
    return skill ? static_cast<int32_t>(skill->EnemySkillId) : 0;
}

// Attacks with equal keys run together as one group. An unknown turn skill gives 0, the lowest
// key, so its group runs last. For example, an obstacle attack of priority 300 whose obstacle has
// ObjectId 12 gets key 312 and runs before a plain attack of priority 300.
uint64_t GameEnemyAttack::PriorityKey(const EnemyTurnAttackInfo& info) const {
    const auto* m = master();
    const auto skill = m ? m->GetEnemyTurnSkill(TurnSkillId(info)) : nullptr;
    if (!skill) return 0;
    uint64_t key = skill->TurnAttackPriority;
    // Param1 is tested for its sign before the cast, or a negative value would turn into a huge
    // unsigned id.
    if (static_cast<int32_t>(skill->EnemySkillId) == EnemySkillIDs::Obstacle && skill->Param1 >= 0) {
        if (const auto obstacle = m->GetEnemyObstacle(static_cast<uint32_t>(skill->Param1))) key += obstacle->ObjectId;
    }
    return key;
}

// For most skills one target group that qualifies is enough. The deck attack differs: it looks
// only at the caster's own group and gives up at the first other group in the list.
bool GameEnemyAttack::CheckValidTurnAttack(const EnemyTurnAttackInfo& info, int32_t enemyGroupIndex) const {
    const int32_t skill = SkillOf(info);
    const auto& targets = Items(info.TargetGroupIndexes);
    // An attack that names no target group counts as valid, except the deck attack, which needs
    // its group named.
    if (targets.empty()) return skill != EnemySkillIDs::AttackDeckHp;
    const IEnemyTurnAttacks* e = enemies();
    if (!e) return false;
    for (int32_t g : targets) {
        switch (skill) {
            case EnemySkillIDs::Revive:
                if (!e->GetReviveEnemies(g).empty()) return true;
                break;
            case EnemySkillIDs::RootBack:
                if (!e->GetDeadEnemies(g).empty()) return true;
                break;
            // Kept as the formations have always answered: a root-top loop passes only for a
            // group the formation does not have (its alive list is then missing), a root-top
            // shuffle never (it would need a missing dead list, which is never returned). Only
            // the enemy-turn presentation depends on it.
            case EnemySkillIDs::RootTopLoop:
                if (!e->GetAliveEnemies(g)) return true;
                break;
            case EnemySkillIDs::RootTopShuffle: break;
            case EnemySkillIDs::AttackDeckHp: {
                if (g != enemyGroupIndex) return false;
                const auto& roots = Items(info.TargetRootIndexes);
                // Only the first target root counts, and no roots means root 0. With
                // enemyGroupIndex 1, target groups {1} and roots {2, 3}, the answer is whether
                // group 1 has a living enemy at root 2.
                const int32_t root = roots.empty() ? 0 : roots.front();
                if (!e->HasAliveEnemy(g, -1)) break;
                return e->HasAliveEnemy(g, root);
            }
            default:
                if (e->HasAliveEnemy(g, -1)) return true;
                break;
        }
    }
    return false;
}

namespace {
// More than a battle's enemies, attacks and priority groups in one enemy turn: the room the turn
// makes with itself, so that its first turns make no list either.
constexpr size_t kTurnRoom = 32;

// Set as this thread's spares end with its other thread-locals: an enemy turn that outlives them
// lets its groups go with it.
thread_local bool t_turnSparesGone = false;

// The lists of the attack records copied into spare entries: a list copied over from no list
// leaves its storage here rather than freeing it, and a list copied over no list takes one from
// here, so an entry that carried an attack without targets takes the next one's without a block.
using KeptLists = std::vector<std::vector<int32_t>>;

template <class T>
void CopyField(T& to, const T& from, KeptLists&) {
    to = from;
}
// Overload resolution prefers this non-template version for an IntList; other fields take the
// plain assignment above.
void CopyField(Table::IntList& to, const Table::IntList& from, KeptLists& kept) {
    if (!from) {
        // The capacity test keeps push_back from ever growing kept. Once it is full, the list is
        // simply freed by the reset below.
        if (to && kept.size() < kept.capacity()) {
            to->clear();
            kept.push_back(std::move(*to));
        }
        to.reset();
        return;
    }
    if (!to) {
        if (kept.empty()) {
            to.emplace();
        } else {
            to.emplace(std::move(kept.back()));
            kept.pop_back();
        }
    }
    // assign writes over the old elements and allocates only when the list's capacity is too
    // small, which a plain optional assignment from a fresh copy would not ensure.
    to->assign(from->begin(), from->end());
}
// `from` into `to`, field by field, the lists over the storage they have.
void CopyKeepingLists(EnemyTurnAttackInfo& to, const EnemyTurnAttackInfo& from, KeptLists& kept) {
    EnemyTurnAttackInfo::OvaniMapFields([&](const auto&... fields) {
        (CopyField(to.*(fields.ptr), from.*(fields.ptr), kept), ...);
        return true;
    });
}
}  // namespace

GameEnemyAttack::Spares::~Spares() { t_turnSparesGone = true; }

// Built on a thread's first call. Each GameEnemyAttack keeps a reference to the instance of the
// thread that constructed it, and nothing here locks, so the object has to be used and destroyed
// on that same thread.
GameEnemyAttack::Spares& GameEnemyAttack::ThisThreadSpares() {
    thread_local Spares spares;
    return spares;
}

// The spares outlive this object, so for a later battle on the same thread these reserves find the
// room already there and do nothing.
GameEnemyAttack::GameEnemyAttack(Engine::World& world, Director& director) : world_(world), director_(director) {
    dueEnemies_.reserve(kTurnRoom);
    dueAttacks_.reserve(kTurnRoom);
    spares_.entities.reserve(kTurnRoom);
    spares_.groups.reserve(kTurnRoom);
    spares_.lists.reserve(2 * kTurnRoom);
}

GameEnemyAttack::~GameEnemyAttack() {
    if (!t_turnSparesGone) SpareGroups();
}

void GameEnemyAttack::SpareGroups() {
    while (!groups_.empty()) {
        // extract hands over the map node itself, so the node and the capacity of its list survive
        // without a new allocation. The entries are moved out first, and clear leaves the capacity
        // in place.
        Groups::node_type group = groups_.extract(groups_.begin());
        for (TurnAttackEntity& entity : group.mapped()) spares_.entities.push_back(std::move(entity));
        group.mapped().clear();
        spares_.groups.push_back(std::move(group));
    }
    // The iterator may have pointed at an extracted group, so it is set to end rather than left
    // referring to a node outside the map.
    enemyTurnAttackEntityGroup_ = groups_.end();
}

GameEnemyAttack::Entities& GameEnemyAttack::GroupOf(uint64_t key) {
    if (const auto it = groups_.find(key); it != groups_.end()) return it->second;
    if (spares_.groups.empty()) return groups_[key];
    Groups::node_type group = std::move(spares_.groups.back());
    spares_.groups.pop_back();
    // A key can be changed only while its node is outside the map. The find above has shown that
    // the key is absent, so the insert succeeds and position is the new group.
    group.key() = key;
    return groups_.insert(std::move(group)).position->second;
}

// Only resets state; the turn's work starts with the next Update, in AttackCheck.
// processingWaited_ is not reset here because each wait zeroes it once its barrier is ready.
void GameEnemyAttack::Init() {
    subState_ = EnemyAttackSubState::AttackCheck;
    isValidTurnAttack_ = false;
    SpareGroups();
    enemyAttackTimer_.reset();
    turnAttack_UiAwaiter_.reset();
    isRootTopShuffle_ = isRootBack_ = false;
    isSyncEndTurnAttackEndWait_ = isSyncEndTurnAttackExitWait_ = false;
}

void GameEnemyAttack::Update(float deltaTime) {
    deltaTime_ = deltaTime;
    // The timer advances before the step runs, so a timer started in a step first counts on the
    // following frame.
    if (enemyAttackTimer_) enemyAttackTimer_->Update(deltaTime);
    switch (subState_) {
        case EnemyAttackSubState::AttackCheck: AttackCheck(); break;
        case EnemyAttackSubState::AttackWait: AttackWait(); break;
        case EnemyAttackSubState::TurnAttackEndWait: TurnAttackEndWait(); break;
        case EnemyAttackSubState::Attack: AttackStep(); break;
        case EnemyAttackSubState::ExitWait: ExitWait(); break;
        case EnemyAttackSubState::ExitWait2: ExitWait2(); break;
        default: break;  // Telop and Reappear are never entered; Exit waits for the event
    }
    director_.UpdateCameraTarget();
}

// Closes the barriers of all four sub-states that open one, whichever the turn had reached, so it
// also serves when the state is left midway.
void GameEnemyAttack::Exit() {
    auto& r = room();
    r.EndWaitingState(EnemyAttackSubState::AttackWait);
    r.EndWaitingState(EnemyAttackSubState::TurnAttackEndWait);
    r.EndWaitingState(EnemyAttackSubState::Attack);
    r.EndWaitingState(EnemyAttackSubState::ExitWait);
}

void GameEnemyAttack::EnterExitWait(float time) {
    subState_ = EnemyAttackSubState::ExitWait;
    StartTimer(time);
    // Cleared on entry so that ExitWait asks for its new barrier instead of taking the last turn's
    // as passed.
    isSyncEndTurnAttackExitWait_ = false;
    room().StartWaitingState(EnemyAttackSubState::ExitWait);
}

// Both ways out change the sub-state in the same call, so the countdown of the enemies' attacks
// runs once an enemy turn.
void GameEnemyAttack::AttackCheck() {
    director_.UpdatePlacementObjectTurnEvent();
    IEnemyTurnAttacks* e = enemies();
    SpareGroups();
    if (e) {
        e->UpdateTurnAttackDecCountEnemy(dueEnemies_);
        for (ITurnAttackEnemy* enemy : dueEnemies_) {
            if (!enemy) continue;
            enemy->GetTurnAttackInfos(dueAttacks_);
            for (const auto& due : dueAttacks_) {
                if (!due.turnAttackInfo) continue;
                TurnAttackEntity entity;
                if (!spares_.entities.empty()) {
                    // A spare entry still carries an old attack's values, so a field added to
                    // TurnAttackEntity must be assigned below as well.
                    entity = std::move(spares_.entities.back());
                    spares_.entities.pop_back();
                }
                entity.enemy = enemy->guid();
                entity.enemyGroupIndex = enemy->enemyGroupIndex();
                entity.enemyRootIndex = enemy->enemyRootIndex();
                CopyKeepingLists(entity.turnAttackInfo, *due.turnAttackInfo, spares_.lists);
                entity.index = due.originalIndex;
                // One valid attack is enough for the presentation. Invalid ones are queued all the
                // same and take part in their group.
                if (CheckValidTurnAttack(entity.turnAttackInfo, entity.enemyGroupIndex)) isValidTurnAttack_ = true;
                GroupOf(PriorityKey(entity.turnAttackInfo)).push_back(std::move(entity));
            }
        }
    }
    // The map is sorted in descending order, so begin is the group with the highest key. This must
    // follow the filling, since an iterator set to end before it would not move to a new first
    // group.
    enemyTurnAttackEntityGroup_ = groups_.begin();
    if (enemyTurnAttackEntityGroup_ != groups_.end()) {
        if (isValidTurnAttack_) {
            director_.SwitchEnemyAttackCamera();
            director_.PlayEnemyTurnSound();
            turnAttack_UiAwaiter_ = director_.ShowEnemyTurnInfoAsync();
        }
        subState_ = EnemyAttackSubState::AttackWait;
        room().StartWaitingState(EnemyAttackSubState::AttackWait);
        return;
    }
    // No attack is due, so the group loop and the Attack sub-state are both skipped.
    EnterExitWait(e ? e->turnSkillStartDelayTimeInSec() : 0.0f);
    if (e) e->UpdateTurnSkillStandbyEffect();
}

// Starts the current group's attacks on this client and, for the turn player, sends their actions.
// The banner is awaited before the barrier is looked at; its awaiter is dropped once done, so
// later groups wait for the barrier alone.
void GameEnemyAttack::AttackWait() {
    if (turnAttack_UiAwaiter_) {
        if (!turnAttack_UiAwaiter_->IsCompleted()) return;
        turnAttack_UiAwaiter_.reset();
    }
    auto& r = room();
    if (!r.IsWaitingStateReady(EnemyAttackSubState::AttackWait)) return;
    r.EndWaitingState(EnemyAttackSubState::AttackWait);

    const bool isMyTurn = r.IsMyTurn();
    Engine::RecycledFrames::Vector<int32_t> servedDeckHpGroups;
    std::string& ballCountGuids = spares_.ballCountGuids ? *spares_.ballCountGuids : spares_.ballCountGuids.emplace();
    ballCountGuids.clear();
    uint32_t ballCountSkillTableId = 0;
    IEnemyTurnAttacks* e = enemies();
    // Every attack of the group starts before any of its actions runs. The turn player runs its
    // own actions as it sends them and the others as they arrive, after their whole group has
    // started: an action that changes its caster's state (a charge, a move) must come after every
    // turn attack of that caster on each client alike, or the sender would start the caster's
    // next attack over the state its action had just set.
    for (const TurnAttackEntity& entity : enemyTurnAttackEntityGroup_->second) {
        ITurnAttackEnemy* enemy = Resolve(entity.enemy);
        if (!enemy) continue;
        const int32_t skill = SkillOf(entity.turnAttackInfo);
        const auto* m = master();
        const auto turnSkill = m ? m->GetEnemyTurnSkill(TurnSkillId(entity.turnAttackInfo)) : nullptr;
        const bool isDeckHpAttack = skill == EnemySkillIDs::AttackDeckHp;
        const bool isStrong = isDeckHpAttack && turnSkill && turnSkill->Param2 > 0;
        // A revival with nobody to revive still reaches OnTurnAttack, but with start false.
        const bool start = skill == EnemySkillIDs::Revive ? CheckValidTurnAttack(entity.turnAttackInfo, entity.enemyGroupIndex) : true;
        enemy->OnTurnAttack(entity.index, isDeckHpAttack, isStrong, start);

        if (skill == EnemySkillIDs::RootTopShuffle) {
            isRootTopShuffle_ = true;
            for (int32_t g : Items(entity.turnAttackInfo.TargetGroupIndexes)) {
                // The caster's own group is left out of the extra starts; the living enemies of
                // the other target groups get the caster's attack index.
                if (g == entity.enemyGroupIndex || !e) continue;
                if (const auto alive = e->GetAliveEnemies(g)) {
                    for (ITurnAttackEnemy* other : *alive) {
                        if (other) other->OnTurnAttack(entity.index, false, false, true);
                    }
                }
            }
        } else if (skill == EnemySkillIDs::RootBack) {
            isRootBack_ = true;
        } else if (skill == EnemySkillIDs::BallCountDamage) {
            // One action for all of them, after the group.
            if (!ballCountGuids.empty()) ballCountGuids += ",";
            Engine::GuidText text;
            Engine::AssignGuidText(entity.enemy, text);
            ballCountGuids += text.view();
            ballCountSkillTableId = TurnSkillId(entity.turnAttackInfo);
        }
    }
    // The attacks are resolved afresh, since the first pass may have changed the field.
    for (const TurnAttackEntity& entity : enemyTurnAttackEntityGroup_->second) {
        if (!isMyTurn) break;
        if (!Resolve(entity.enemy)) continue;
        const int32_t skill = SkillOf(entity.turnAttackInfo);
        if (skill == EnemySkillIDs::BallCountDamage) continue;
        if (skill == EnemySkillIDs::AttackDeckHp) {
            // One deck attack per formation group in a priority group.
            if (std::find(servedDeckHpGroups.begin(), servedDeckHpGroups.end(), entity.enemyGroupIndex) != servedDeckHpGroups.end()) {
                continue;
            }
            servedDeckHpGroups.push_back(entity.enemyGroupIndex);
        }
        // The lists and the Guid text go into the storage the last action's left, and back to it
        // once sent: every enemy turn sends an action an attacking enemy.
        ActuateSkillParam param = spares_.actionRoom.Take(entity.turnAttackInfo.TargetGroupIndexes,
                                                   entity.turnAttackInfo.TargetRootIndexes, entity.enemy);
        param.skillTableID = TurnSkillId(entity.turnAttackInfo);
        param.isSkillItem = false;
        param.groupCount = entity.turnAttackInfo.GroupCount;
        r.EnemyTurnAction(param);
        spares_.actionRoom.GiveBack(param);
    }
    if (ballCountSkillTableId != 0 && isMyTurn) {
        ActuateSkillParam param;
        param.isEnemy = true;
        param.skillTableID = ballCountSkillTableId;
        // The joined text is lent to the action and taken back after the send, so its storage
        // serves the next one.
        param.guidString = std::move(spares_.ballCountGuids);
        r.EnemyTurnAction(param);
        spares_.ballCountGuids = std::move(param.guidString);
    }

    float wait = 0.1f;
    if (isRootTopShuffle_) {
        wait = 1.5f;
        isRootTopShuffle_ = false;
    } else if (isRootBack_) {
        wait = 2.0f;
        isRootBack_ = false;
    }
    subState_ = EnemyAttackSubState::TurnAttackEndWait;
    // This is only the shortest wait; TurnAttackEndWait also holds for the barrier and for turn
    // skills still running.
    StartTimer(wait);
    isSyncEndTurnAttackEndWait_ = false;
    r.StartWaitingState(EnemyAttackSubState::TurnAttackEndWait);
}

void GameEnemyAttack::TurnAttackEndWait() {
    if (!TimerFinished()) return;
    auto& r = room();
    // The barrier is asked for and closed once; the flag lets later frames go straight to the
    // turn-skill check. The time-out therefore counts from the moment the barrier was ready, not
    // from the start of the timer.
    if (!isSyncEndTurnAttackEndWait_) {
        if (!r.IsWaitingStateReady(EnemyAttackSubState::TurnAttackEndWait)) return;
        r.EndWaitingState(EnemyAttackSubState::TurnAttackEndWait);
        isSyncEndTurnAttackEndWait_ = true;
        processingWaited_ = 0.0f;
    }
    if (IsStillProcessingTurnSkill("TurnAttackEndWait")) return;
    isSyncEndTurnAttackEndWait_ = false;
    // Valid only because groups_ stays untouched from AttackCheck on: emptying the groups during
    // the walk would leave the iterator at end, which must not be incremented.
    ++enemyTurnAttackEntityGroup_;
    if (enemyTurnAttackEntityGroup_ != groups_.end()) {
        subState_ = EnemyAttackSubState::AttackWait;
        r.StartWaitingState(EnemyAttackSubState::AttackWait);
        return;
    }
    subState_ = EnemyAttackSubState::Attack;
    StartTimer(turnAttackIntervalTime);
    r.StartWaitingState(EnemyAttackSubState::Attack);
}

// Adds one frame's time per call while a skill runs, so the caller must zero processingWaited_
// first and call it once a frame. With the limit at 20 and frames of 0.5 s, calls 1 to 39 return
// true and call 40 reaches 20.0, logs and returns false. Both callers leave their sub-state on
// false, so a wait logs at most once.
bool GameEnemyAttack::IsStillProcessingTurnSkill(const char* step) {
    const auto* e = enemies();
    if (!e || !e->IsProcessingTurnSkill()) return false;
    processingWaited_ += deltaTime_;
    if (processingWaited_ < processingTurnSkillTimeOut) return true;
    Engine::Debug::LogError(fmt::format("GameEnemyAttack: {}: an enemy turn skill is still running after {:.1f} s; the enemy turn goes on",
                                        step, processingWaited_));
    return false;
}

void GameEnemyAttack::AttackStep() {
    if (!TimerFinished()) return;
    auto& r = room();
    if (!r.IsWaitingStateReady(EnemyAttackSubState::Attack)) return;
    r.EndWaitingState(EnemyAttackSubState::Attack);
    // Every client runs this, not only the turn player. It comes after the barrier, so the
    // ordinary attacks start once the clients have all finished the groups.
    if (auto* e = enemies()) e->UpdateTurnAttack();
    EnterExitWait(0.1f);
}

// Same order of gates as TurnAttackEndWait: the timer, the barrier once, then the running turn
// skills.
void GameEnemyAttack::ExitWait() {
    if (!TimerFinished()) return;
    auto& r = room();
    if (!isSyncEndTurnAttackExitWait_) {
        if (!r.IsWaitingStateReady(EnemyAttackSubState::ExitWait)) return;
        r.EndWaitingState(EnemyAttackSubState::ExitWait);
        isSyncEndTurnAttackExitWait_ = true;
        processingWaited_ = 0.0f;
    }
    if (IsStillProcessingTurnSkill("ExitWait")) return;
    isSyncEndTurnAttackExitWait_ = false;
    subState_ = EnemyAttackSubState::ExitWait2;
    StartTimer(0.1f);
}

// Has no barrier of its own: each client waits for its own attack awaiters. They are cleared only
// when all are complete, so the next turn starts with none left over.
void GameEnemyAttack::ExitWait2() {
    if (!TimerFinished()) return;
    IEnemyTurnAttacks* e = enemies();
    if (e && !e->IsCompletedAllEnemyTurnAttackAwaiters()) return;
    if (e) e->ClearEnemyTurnAttackAwaiters();
    subState_ = EnemyAttackSubState::Exit;
    auto& r = room();
    // The other clients stop here and rest in Exit. The turn player makes exactly one of the two
    // calls below, and only once, since Exit has no step in Update.
    if (!r.IsMyTurn()) return;
    if (director_.DeckHp() <= 0) {
        director_.CheckWaveRemainingTurn();
    } else {
        r.WaitNextTurn();
    }
}

}  // namespace Ovani
