#include "battle/enemy/EnemyManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

EnemyManager::EnemyManager(Engine::World& world) : world_(world) { ObjectTypeManagers::Set(world_, ObjectTypeID::Enemy, this); }

EnemyManager::~EnemyManager() { ObjectTypeManagers::Clear(world_, ObjectTypeID::Enemy, this); }

EnemyManager* EnemyManager::Of(Engine::World& world) {
    return dynamic_cast<EnemyManager*>(ObjectTypeManagers::Get(world, ObjectTypeID::Enemy));
}

namespace {

uint32_t LevelValue(uint32_t minimum, uint32_t maximum, uint32_t level, const char* what) {
    if (maximum < minimum) {
        Engine::Debug::LogWarning(fmt::format("EnemyManager: {} maximum {} is below its minimum {}; the minimum is used", what,
                                              maximum, minimum));
        return minimum;
    }
    if (level < 2) return minimum;
    // Kept without a minimum term, as the level tables were made with it: level 2 of 100..1000
    // is 18, not 100.
    const uint64_t q = level / 100, r = level % 100;
    const uint64_t value = uint64_t{maximum} * q + (r == 0 ? 0 : r * (uint64_t{maximum} - minimum) / 99);
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

uint32_t EnemyManager::CalculateLife(uint32_t enemyMinLife, uint32_t enemyMaxLife, uint32_t level) {
    return LevelValue(enemyMinLife, enemyMaxLife, level, "life");
}

uint32_t EnemyManager::CalculateAtk(uint32_t enemyMinAtk, uint32_t enemyMaxAtk, uint32_t levelAtk) {
    return LevelValue(enemyMinAtk, enemyMaxAtk, levelAtk, "attack");
}

int32_t EnemyManager::TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::vector<EnemyBaseController*> EnemyManager::Lists() const {
    std::vector<EnemyBaseController*> out;
    out.reserve(objects().size());
    for (const auto& ref : objects()) {
        if (auto* enemy = dynamic_cast<EnemyBaseController*>(ref.get())) out.push_back(enemy);
    }
    return out;
}

IEnemyPositionSource* EnemyManager::positions() const { return world_.Find<IEnemyPositionSource>(); }

namespace {

template <class Keep>
BattlePorts::IEnemyTurnAttacks::Enemies EnemiesWhere(const ObjectTypeManager& manager, Keep keep) {
    BattlePorts::IEnemyTurnAttacks::Enemies out;
    for (const auto& ref : manager.objects()) {
        if (auto* enemy = dynamic_cast<EnemyBaseController*>(ref.get()); enemy && keep(*enemy)) out.push_back(enemy);
    }
    return out;
}

template <class Each>
void EachLiveEnemy(const ObjectTypeManager& manager, Each each) {
    for (const auto& ref : manager.objects()) {
        if (auto* e = dynamic_cast<EnemyBaseController*>(ref.get()); e && !e->IsDisAppeared()) each(*e);
    }
}

}  // namespace

BattlePorts::IEnemyTurnAttacks::Enemies EnemyManager::UpdateTurnAttackDecCountEnemy() {
    // Every live enemy counts down, whether or not an attack of its falls due.
    return EnemiesWhere(*this, [](EnemyBaseController& e) { return !e.IsState(ObjectState::Dead) && e.DecTurnAttackCount(); });
}

std::optional<BattlePorts::IEnemyTurnAttacks::Enemies> EnemyManager::GetAliveEnemies(int32_t groupIndex) const {
    const IEnemyPositionSource* source = positions();
    if (!source || !source->HasGroup(groupIndex)) return std::nullopt;
    return EnemiesWhere(*this, [&](EnemyBaseController& e) { return e.groupIndex == groupIndex && !e.IsState(ObjectState::Dead); });
}

BattlePorts::IEnemyTurnAttacks::Enemies EnemyManager::GetDeadEnemies(int32_t groupIndex) const {
    return EnemiesWhere(*this, [&](EnemyBaseController& e) { return e.groupIndex == groupIndex && e.IsState(ObjectState::Dead); });
}

bool EnemyManager::IsFormationCleared() const {
    return EnemiesWhere(*this, [](EnemyBaseController& e) { return !e.IsState(ObjectState::Dead); }).empty();
}

void EnemyManager::UpdateDecreaseObstacleLifeTurn() {
    EachLiveEnemy(*this, [](EnemyBaseController& e) {
        std::vector<ObstacleObjectBaseController*> obstacles;
        for (ObjectBaseController* child : e.ChildObjectArray()) {
            if (auto* o = dynamic_cast<ObstacleObjectBaseController*>(child)) obstacles.push_back(o);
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
