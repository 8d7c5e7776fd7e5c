// The enemy manager's appearance: the turn player's request brings on the enemies of the
// formations' spawn records, each through the object registry, and ends a few updates later.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

using BattlePorts::EnemyAppearCondition;

bool EnemyManager::IsEntry(const EnemyPositionInfo& info, EnemyAppearCondition condition) const {
    switch (condition) {
        case EnemyAppearCondition::BossOnly: return IsEntryBoss(info);
        case EnemyAppearCondition::WithoutBoss: return !IsEntryBoss(info);
        case EnemyAppearCondition::SilkHatOnly: return IsEntrySilkHat(info);
        case EnemyAppearCondition::WithoutSilkHat: return !IsEntrySilkHat(info);
        case EnemyAppearCondition::All: return true;
    }
    return true;
}

void EnemyManager::SetupEnemyPosition(const Table::WaveItem& waveItem) {
    // The manager reads the wave's clear rule, groups and bosses in place: the record outlives the
    // wave's enemies (the wave controller keeps every wave's record for the battle).
    wave_ = &waveItem;
    deadGroups.clear();
    // A group dies once: room for every group of the wave's formations at once.
    if (waveItem.EnemyPositionTable) deadGroups.reserve(waveItem.EnemyPositionTable->List().size());
    if (IEnemyPositionSource* source = positions()) source->SetupEnemyPosition(waveItem);
}

void EnemyManager::CheckBossListCount() {
    bossListCount = 0;
    const Table::WaveItem* w = wave();
    IEnemyPositionSource* source = positions();
    if (!w || !source || w->WaveClearCondition != WaveClearConditions::BossDead) return;
    const std::vector<int32_t> none;
    const auto& groups = w->GroupIndexes ? *w->GroupIndexes : none;
    source->EntryWaveEnemyAppearIndexes();
    source->CurrentEnemyPositionInfo(bossSlots_);
    for (const EnemyPositionInfo* slot : bossSlots_) {
        if (std::find(groups.begin(), groups.end(), slot->group) != groups.end()) ++bossListCount;
    }
}

std::vector<ObjectID> EnemyManager::WaveEnemyKinds(const Table::WaveItem& /*waveItem*/) const { return {}; }

void EnemyManager::Request(EnemyAppearCondition condition) {
    requestedCondition = condition;
    isRequest_ = true;
}

void EnemyManager::UpdateObject(float deltaTime) {
    ObjectTypeManager::UpdateObject(deltaTime);
    UpdateAppear(deltaTime);
}

void EnemyManager::UpdateAppear(float deltaTime) {
    AppNetworkManager& room = AppNetworkManager::Of(world_);
    // A request waits for this client's turn: only the turn player's client brings enemies on.
    if (isRequest_ && room.IsMyTurn()) {
        isRequest_ = false;
        AppearEnemy(requestedCondition);
        return;
    }
    AppearEnemyTask(deltaTime);
}

void EnemyManager::AppearEnemyTask(float deltaTime) {
    switch (appearPhase_) {
        case AppearPhase::Idle: return;
        case AppearPhase::Starting:
            if (!appearPause_.Step(deltaTime)) return;
            SpawnAppearance();
            appearPhase_ = AppearPhase::Ending;
            appearPause_.Begin(appearDelays_.endMs);
            return;
        case AppearPhase::Ending:
            if (!appearPause_.Step(deltaTime)) return;
            appearPhase_ = AppearPhase::Idle;
            FinishAppearance();
            return;
    }
}

void EnemyManager::AppearEnemy(EnemyAppearCondition condition) {
    // One appearance at a time: a second would make the wave's enemies again beside the first's.
    if (appearPhase_ != AppearPhase::Idle) {
        Engine::Debug::LogWarning("EnemyManager: an appearance was asked for while one runs; refused");
        return;
    }
    // With appearing switched off the appearance ends at once: nothing is made and no pause is
    // waited. Its end still goes to the others, who wait for the turn player's word in every
    // appearance and would otherwise stand in it for ever.
    if (!IsAppearEnemy()) {
        FinishAppearance();
        return;
    }
    appearingCondition_ = condition;
    appearDelays_ = appearTiming.For(condition);
    appearPhase_ = AppearPhase::Starting;
    appearPause_.Begin(appearDelays_.startMs);
}

void EnemyManager::SpawnAppearance() {
    if (onBeginAppear_) onBeginAppear_();
    IEnemyPositionSource* source = positions();
    if (!ObjectManager::Instance() || !source) return;
    // Which records are current is taken before the creations below, which may move the formations
    // on; the records themselves stay until the next wave's set-up.
    source->EntryWaveEnemyAppearIndexes();
    source->CurrentEnemyPositionInfo(appearSlots_);
    // Every appearance but the one that brings on the rest of a boss's wave starts the boss list
    // afresh; its first creation carries that to every client.
    bool clearBossList = appearingCondition_ != EnemyAppearCondition::WithoutBoss;
    for (const EnemyPositionInfo* current : appearSlots_) {
        const EnemyPositionInfo& slot = *current;
        if (!IsEntry(slot, appearingCondition_) || slot.kind == ObjectID::Invalid) continue;
        // An appearance's enemies stand until the battle lets every enemy move again, as the
        // wave's items have come (a group's next formation in play walks at once).
        EntryFromEnemyPositionInfo(slot, true, std::exchange(clearBossList, false));
    }
}

void EnemyManager::EntryFromEnemyPositionInfo(const EnemyPositionInfo& info, bool isMovePaused, bool isClearBossList) {
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry || info.kind == ObjectID::Invalid) return;
    // This thread's kept line: each creation copies what it is given.
    thread_local Engine::JsonUtility::KeptJsonLine keptEntryParam;
    Engine::JsonUtility::KeptJsonLease line(keptEntryParam);
    EnemyCreateParam record = CreateParamOf(info);
    record.IsClearBossList = isClearBossList;
    record.IsMovePaused = isMovePaused;
    registry->Entry(info.kind, ObjectTypeID::Enemy, info.position, info.rotation, 0, line.Write(record));
}

bool EnemyManager::IsAppearEnemy() const {
    const auto* director = world_.Find<Network::Ports::IBattleDirector>();
    return !director || director->IsAppearEnemyAndItem();
}

void EnemyManager::FinishAppearance() {
    ResetTargetLifeGauge();
    // The appearance has ended: the others hear it from the turn player.
    ++finishAppearNotices_;
    AppNetworkManager::Of(world_).EnemyAppearFinish();
    // The others hear it through the room's event; the turn player tells its own enemies here.
    OnFinishAppear.Invoke();
}

void EnemyManager::set_isFinishAppear(bool finished) {
    if (finished) {
        ++finishAppearNotices_;
    } else if (AppNetworkManager::Of(world_).IsMyTurn()) {
        finishAppearNotices_ = 0;
    } else if (finishAppearNotices_ > 0) {
        --finishAppearNotices_;
    }
}

bool EnemyManager::isFinishAppear() const {
    if (finishAppearNotices_ < 1) return false;
    for (const auto& ref : objects()) {
        if (const ObjectBaseController* o = ref.get(); o && o->IsState(ObjectState::Appear)) return false;
    }
    return true;
}

std::vector<ObjectBaseController*> EnemyManager::GetEnemiesByObjectID(ObjectID objectID) const {
    std::vector<ObjectBaseController*> out;
    for (const auto& ref : objects()) {
        if (ObjectBaseController* o = ref.get(); o && o->objectID == objectID) out.push_back(o);
    }
    return out;
}

}  // namespace Ovani::Battle
