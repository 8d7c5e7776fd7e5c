#include "battle/enemy/EnemyManager.h"

#include <algorithm>
#include <any>
#include <limits>
#include <string>
#include <typeinfo>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyDamageCalculation.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/RememberedCast.h"
#include "net/ports/BattlePorts.h"
#include "net/room/FirstWaveHold.h"

namespace Ovani::Battle {

EnemyManager::EnemyManager(Engine::World& world) : world_(world) {
    ObjectTypeManagers::Set(world_, ObjectTypeID::Enemy, this);
    // Until this client sets its first wave up, another's creation of one of its enemies waits
    // for it; a creation this client can already place, one after the first wave, or one the
    // first wave can never take, does not.
    FirstWaveHold& hold = world_.Get<FirstWaveHold>();
    hold.givenUp = false;
    hold.firstWaveAwaited = [this] { return wave() == nullptr; };
    hold.creationWaits = [this](const std::string& text) {
        if (wave() != nullptr) return false;
        std::any param;
        std::string why;
        if (ReadCreateParam(text, param, why)) return false;
        const FirstWaveHold* waits = world_.FindOptional<FirstWaveHold>();
        const Table::WaveItem* first = waits && waits->firstWaveRecord ? waits->firstWaveRecord() : nullptr;
        return FirstWaveCouldTake(text, first);
    };
}

EnemyManager::~EnemyManager() {
    if (auto* hold = world_.FindOptional<FirstWaveHold>()) {
        hold->firstWaveAwaited = nullptr;
        hold->creationWaits = nullptr;
    }
    DestroyTargetMarkers();
    ObjectTypeManagers::Clear(world_, ObjectTypeID::Enemy, this);
}

EnemyManager* EnemyManager::Of(Engine::World& world) {
    // Asked many times a frame (each enemy's icons and rules): the manager is nearly always of
    // this very class, which a type comparison confirms without the cast's walk of the bases.
    ObjectTypeManager* manager = ObjectTypeManagers::Get(world, ObjectTypeID::Enemy);
    if (manager && typeid(*manager) == typeid(EnemyManager)) return static_cast<EnemyManager*>(manager);
    return dynamic_cast<EnemyManager*>(manager);
}

uint32_t EnemyManager::CalculateLife(uint32_t enemyMinLife, uint32_t enemyMaxLife, uint32_t level) {
    return EnemyDamageCalculation::CalculateLife(enemyMinLife, enemyMaxLife, level);
}

uint32_t EnemyManager::CalculateAtk(uint32_t enemyMinAtk, uint32_t enemyMaxAtk, uint32_t levelAtk) {
    return EnemyDamageCalculation::CalculateAtk(enemyMinAtk, enemyMaxAtk, levelAtk);
}

int32_t EnemyManager::TruncateToInt(float value) { return Engine::TruncToInt(static_cast<double>(value)); }

FieldSnapshot<EnemyBaseController> EnemiesNow(const EnemyManager& manager) {
    return FieldSnapshot<EnemyBaseController>(
        manager.objects(), [](const auto& ref) { return Engine::ComponentCast<EnemyBaseController>(ref.get()); });
}

void EnemyManager::Lists(std::vector<EnemyBaseController*>& out) const {
    const FieldSnapshot<EnemyBaseController> now = EnemiesNow(*this);
    out.assign(now.begin(), now.end());
}

std::vector<EnemyBaseController*> EnemyManager::Lists() const {
    std::vector<EnemyBaseController*> out;
    Lists(out);
    return out;
}

IEnemyPositionSource* EnemyManager::positions() const { return world_.Find<IEnemyPositionSource>(); }

namespace {

// The enemies `keep` takes, in the manager's order, appended to `out`.
template <class Keep>
void EnemiesWhere(const ObjectTypeManager& manager, BattlePorts::IEnemyTurnAttacks::Enemies& out, Keep keep) {
    for (const auto& ref : manager.objects()) {
        if (auto* enemy = Engine::ComponentCast<EnemyBaseController>(ref.get()); enemy && keep(*enemy)) out.push_back(enemy);
    }
}

template <class Keep>
BattlePorts::IEnemyTurnAttacks::Enemies EnemiesWhere(const ObjectTypeManager& manager, Keep keep) {
    BattlePorts::IEnemyTurnAttacks::Enemies out;
    EnemiesWhere(manager, out, keep);
    return out;
}

template <class Each>
void EachLiveEnemy(const ObjectTypeManager& manager, Each each) {
    for (const auto& ref : manager.objects()) {
        if (auto* e = Engine::ComponentCast<EnemyBaseController>(ref.get()); e && !e->IsDisAppeared()) each(*e);
    }
}

}  // namespace

void EnemyManager::UpdateTurnAttackDecCountEnemy(Enemies& out) {
    // Every live enemy counts down, whether or not an attack of its falls due.
    // One moved by an enemy skill (in its Event state) is off the list until it is back.
    out.clear();
    EnemiesWhere(*this, out, [](EnemyBaseController& e) { return !e.IsDown() && !e.isOutOfTurnAttackList && e.DecTurnAttackCount(); });
}

std::optional<BattlePorts::IEnemyTurnAttacks::Enemies> EnemyManager::GetAliveEnemies(int32_t groupIndex) const {
    const IEnemyPositionSource* source = positions();
    if (!source || !source->HasGroup(groupIndex)) return std::nullopt;
    return EnemiesWhere(*this, [&](EnemyBaseController& e) { return e.groupIndex == groupIndex && !e.IsDown(); });
}

bool EnemyManager::HasAliveEnemy(int32_t groupIndex, int32_t root) const {
    const IEnemyPositionSource* source = positions();
    if (!source || !source->HasGroup(groupIndex)) return false;
    for (const auto& ref : objects()) {
        const auto* e = Engine::ComponentCast<EnemyBaseController>(ref.get());
        if (e && e->groupIndex == groupIndex && !e->IsDown() && (root < 0 || e->enemyRootIndex() == root)) return true;
    }
    return false;
}

BattlePorts::IEnemyTurnAttacks::Enemies EnemyManager::GetDeadEnemies(int32_t groupIndex) const {
    return EnemiesWhere(*this, [&](EnemyBaseController& e) { return e.groupIndex == groupIndex && e.IsDown(); });
}

bool EnemyManager::IsFormationCleared() const {
    // Asked at every enemy's fall and by bullets every frame: a walk, not a list.
    for (const auto& ref : objects()) {
        const auto* e = Engine::ComponentCast<EnemyBaseController>(ref.get());
        if (e && !e->IsDown()) return false;
    }
    return true;
}

void EnemyManager::UpdateDecreaseObstacleLifeTurn() {
    EachLiveEnemy(*this, [](EnemyBaseController& e) {
        // Gathered first, since an obstacle whose life runs out leaves its enemy's list; on a
        // recycled block, as every turn's end gathers them again.
        Engine::RecycledFrames::Vector<ObstacleObjectBaseController*> obstacles;
        for (const auto& child : e.childObjectLists) {
            if (auto* o = dynamic_cast<ObstacleObjectBaseController*>(child.get())) obstacles.push_back(o);
        }
        for (ObstacleObjectBaseController* o : obstacles) o->DecreaseLifeTurn();
    });
}

void EnemyManager::SetMovePausedAll(bool isPaused) {
    isMovePausedAll = isPaused;
    EachLiveEnemy(*this, [isPaused](EnemyBaseController& e) {
        e.set_IsMovePaused(isPaused);
        e.isMovePaused = isPaused;
    });
}

bool EnemyManager::ShowsTotalLifeTargetGauge() const {
    const IEnemyPositionSource* source = positions();
    return source && source->IsDispTotalLifeTargetLifeGauge();
}

bool EnemyManager::ShowsTargetChargeGauge() const {
    const IEnemyPositionSource* source = positions();
    return source && source->IsDispTargetChargeGauge();
}

int32_t EnemyManager::BossTotalLife() const {
    const IEnemyPositionSource* source = positions();
    return source ? source->BossEnemyTotalLife() : 0;
}

namespace {
int32_t ClampedLife(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
bool HasChargeActive(const EnemyBaseController& boss) {
    if (!boss.activeAttackInfos) return false;
    return std::any_of(boss.activeAttackInfos->begin(), boss.activeAttackInfos->end(),
                       [](const Table::EnemyActiveAttackInfo& a) { return a.IsChargeActive; });
}
}  // namespace

void EnemyManager::ResetTargetLifeGauge() {
    auto* gauges = world_.Find<BattlePorts::ITargetGauges>();
    const Table::WaveItem* w = wave();
    if (!gauges || !w || w->WaveClearCondition != WaveClearConditions::BossDead) return;
    IEnemyPositionSource* source = positions();
    bool lifeOn = false, chargeOn = false;
    if (w->IsExistBossObjectIDParam()) {
        // The bosses standing now make the gauge: their lives against their maximums, summed. A
        // dead boss still counts (at life 0) until it has gone, so the total does not jump.
        int64_t life = 0, maxLife = 0;
        bool counted = false;
        for (const Engine::Guid& guid : bossList) {
            const auto* boss = dynamic_cast<const EnemyBaseController*>(FindRegistered(guid));
            if (!boss || boss->IsEnemyFlags(EnemyFlags::DisAppeared) || boss->IsVanishing()) continue;
            counted = true;
            life += boss->life;
            maxLife += boss->maxlife;
            chargeOn = chargeOn || HasChargeActive(*boss);
        }
        if (counted) {
            if (source) source->set_IsDispTotalLifeTargetLifeGauge(true);
            gauges->SetTotalLifeTargetLifeGauge(ClampedLife(life), ClampedLife(maxLife));
            lifeOn = true;
        }
    } else {
        // The bosses are the wave's groups: the gauge shows without a total of its own.
        for (const Engine::Guid& guid : bossList) {
            const auto* boss = dynamic_cast<const EnemyBaseController*>(FindRegistered(guid));
            chargeOn = chargeOn || (boss && HasChargeActive(*boss));
        }
        if (source) source->set_IsDispTotalLifeTargetLifeGauge(true);
        lifeOn = true;
    }
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    const auto* director = world_.Find<Network::Ports::IBattleDirector>();
    const int32_t toLastGauge = (quest ? quest->MaxQuestWave() : 1) - (director ? director->waveIndex() : 0);
    gauges->SetEnableTargetLifeGauge(lifeOn, toLastGauge);
    gauges->SetEnableTargetChargeGauge(chargeOn);
    if (source) source->set_IsDispTargetChargeGauge(chargeOn);
}

void EnemyManager::NotifyFinishedCreateObject() {
    EachLiveEnemy(*this, [](EnemyBaseController& e) {
        e.resumeNotices.push_back("created");
        e.NotifyFinishedCreateObject();
    });
}

void EnemyManager::NotifyFinishedEnemyPositionManagerAdd(const Engine::Guid& enemy) {
    auto* e = dynamic_cast<EnemyBaseController*>(FindRegistered(enemy));
    if (!e) return;
    e->resumeNotices.push_back("formation added");
    e->NotifyFinishedEnemyPositionManagerAdd();
}

void EnemyManager::NotifyInterruptedFinishAppear() {
    EachLiveEnemy(*this, [](EnemyBaseController& e) {
        e.resumeNotices.push_back("appear finished");
        e.NotifyInterruptedFinishAppear();
    });
}

}  // namespace Ovani::Battle
