#include "battle/standin/BasicEnemyStandIn.h"

#include <algorithm>

#include "battle/field/ObjectManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

void BasicEnemyStandIn::Initialize() {
    CharacterBaseController::Initialize();
    // Nothing of its last life: its set-up gives it a life, a place and attacks again.
    life = maxlife = totalLife = damageValue = 0;
    turnAttacks.clear();
    turnAttackWorks.clear();
    bossMarking = BossMarking();
    childCreation = EnemyChildCreation::None;
    parentGuid = Engine::Guid();
    deckAttackBullet = Engine::Guid();
    resumeNotices.clear();
    isHideLifeGauge = false;
    appearCount = 0;
    skillAddObstacleTableID = 0;
    addObstacle = hideObstacle = isObstacleResume = false;
    countNumbers.reset();
    isInterruptedTurnAttackUIAdd = false;
    isDeckHpAttack = isStrongAttack = false;
    guardCount = 0;
    isHit = true;
    enemyInterruptedData.reset();
    isResumeInEnemyAttack = false;
    enemyFlags = 0;
    attackPower = lastBuffTurnCount = defaultAttackPower = 0;
    buffEffect = nullptr;
}

void BasicEnemyStandIn::Start() {
    CharacterBaseController::Start();
    isHit = true;
}

void BasicEnemyStandIn::SetUp(int32_t lifeMax, AttributeID attributeId, int32_t group, int32_t root,
                              const std::vector<Table::EnemyTurnAttackInfo>& attacks) {
    life = std::max(lifeMax, 1);
    attribute = attributeId;
    attributeID = attributeId;
    groupIndex = group;
    rootIndex = root;
    // The deck attack's damage takes the attacker's attribute from the skill stand-in.
    if (auto* skills = dynamic_cast<SkillManagerStandIn*>(sceneObject()->world().Find<Network::Ports::ISkillManager>())) {
        skills->SetEnemyAttribute(guid(), attribute);
    }
    turnAttacks.clear();
    for (const auto& info : attacks) {
        const int32_t interval = info.Param ? static_cast<int32_t>(std::min<uint32_t>(info.Param->Interval, 1000000)) : 0;
        turnAttacks.push_back({info, interval});
    }
}

bool BasicEnemyStandIn::DecTurnAttackCount() {
    bool due = false;
    for (size_t i = 0; i < turnAttacks.size(); ++i) {
        TurnAttack& a = turnAttacks[i];
        a.count = std::max(a.count - 1, 0);
        ShowCount(i);
        due = due || a.count < 1;
    }
    return due;
}

void BasicEnemyStandIn::ShowCount(size_t index) {
    if (countNumbers && index < countNumbers->size() && (*countNumbers)[index].active) {
        (*countNumbers)[index].shown = turnAttacks[index].count;
    }
}

namespace {
EnemyManagerStandIn* EnemiesOf(Engine::World& world) {
    return dynamic_cast<EnemyManagerStandIn*>(world.Find<Network::Ports::IEnemyManager>());
}
}  // namespace

void BasicEnemyStandIn::SetTargetMarker() {
    if ((enemyFlags & kFlagWaveClearTarget) == 0 || IsAttachTargetMarker()) return;
    if (auto* enemies = EnemiesOf(sceneObject()->world())) enemies->targetMarkers.push_back(guid());
    enemyFlags |= kFlagAttachTargetMarker;
}

void BasicEnemyStandIn::RemoveTargetMarker() {
    if (!IsAttachTargetMarker()) return;
    if (auto* enemies = EnemiesOf(sceneObject()->world())) std::erase(enemies->targetMarkers, guid());
    enemyFlags &= ~kFlagAttachTargetMarker;
}

void BasicEnemyStandIn::ReappearTurnAttack() {
    if (turnAttacks.empty()) return;
    const bool restored = isInterruptedTurnAttackUIAdd;
    if (!countNumbers || restored) countNumbers.emplace();
    for (size_t i = 0; i < turnAttacks.size(); ++i) {
        TurnAttack& a = turnAttacks[i];
        // Restored countdowns stand as they were; a fresh appearance starts each from its interval.
        if (restored) {
            a.count = std::max(a.count, 0);
        } else {
            a.count = a.info.Param ? static_cast<int32_t>(std::min<uint32_t>(a.info.Param->Interval, 1000000)) : 0;
        }
        // A number made now shows only a count of 1 or more; one there already is shown again.
        const bool added = i >= countNumbers->size();
        if (added) countNumbers->emplace_back();
        CountNumber& number = (*countNumbers)[i];
        number.shown = a.count;
        number.active = !added || a.count >= 1;
        // A hidden count, or one that starts only once an enemy of its groups is down, shows nothing.
        if (a.info.IsCountDispOff || a.info.IsCountStartAfterDead) number.active = false;
    }
    isInterruptedTurnAttackUIAdd = false;
}

std::vector<BasicEnemyStandIn::TurnAttackInfo> BasicEnemyStandIn::GetTurnAttackInfos() const {
    std::vector<TurnAttackInfo> out;
    if (IsState(ObjectState::Dead)) return out;
    for (size_t i = 0; i < turnAttacks.size(); ++i) {
        if (turnAttacks[i].count < 1) out.push_back({static_cast<int32_t>(i), &turnAttacks[i].info});
    }
    return out;
}

void BasicEnemyStandIn::OnTurnAttack(int32_t index, bool deck, bool strong, bool start) {
    isDeckHpAttack = deck;
    isStrongAttack = strong;
    if (!start || index < 0 || static_cast<size_t>(index) >= turnAttacks.size()) return;
    TurnAttack& a = turnAttacks[static_cast<size_t>(index)];
    a.count = a.info.Param ? static_cast<int32_t>(std::min<uint32_t>(a.info.Param->Interval, 1000000)) : 0;
    ShowCount(static_cast<size_t>(index));
}

bool BasicEnemyStandIn::IsDefenceable(Engine::Vector3& direction, bool isDirectionForceHit) {
    if (!isGuardFront || IsState(ObjectState::Dead)) return false;
    if (isDirectionForceHit) return true;
    Engine::Vector3 facing = forward();
    facing.y = 0.0f;
    return Engine::Vector3::Dot(direction, facing.normalized()) > 0.0f;
}

void BasicEnemyStandIn::ApplyRandaDamage(int32_t damage, bool /*isCritical*/, bool isKill) {
    Damage(damage, Engine::Vector3(), true, isKill || damage >= life);
}

void BasicEnemyStandIn::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    if (IsState(ObjectState::Dead)) return;
    const int32_t before = life;
    CharacterBaseController::Damage(damage, force, isChangeDamage, isChangeDead);
    if (life == before) return;  // held: no hit
    // A ball passing through counts once: it meets no hittable enemy until the window is over.
    if (const ObjectManager* registry = objectManager()) SetInvincibleTimer(registry->invincibleTime);
    if (auto* director = GameManager()) director->AddComboCount(1, static_cast<uint32_t>(std::max(damageValue, 0)));
}

void BasicEnemyStandIn::DisappearObstacles() {
    std::vector<ObstacleObjectBaseController*> obstacles;
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* o = dynamic_cast<ObstacleObjectBaseController*>(child)) obstacles.push_back(o);
    }
    for (ObstacleObjectBaseController* o : obstacles) o->Disappear(true);
}

void BasicEnemyStandIn::Disappear(bool afterRemove) {
    CharacterBaseController::Disappear(afterRemove);
    RemoveTargetMarker();
    DisappearObstacles();
}

void BasicEnemyStandIn::Release() {
    RemoveTargetMarker();
    // An obstacle still carried by its transform is not given back to the pool with it.
    ObjectManager* registry = objectManager();
    Engine::SceneObject* root = registry ? registry->RootOf(ObjectTypeID::Placement) : nullptr;
    for (ObjectBaseController* child : ChildObjectArray()) {
        auto* o = dynamic_cast<ObstacleObjectBaseController*>(child);
        if (o && root && o->sceneObject() && o->sceneObject()->transform()->parent() == sceneObject()->transform()) {
            o->sceneObject()->SetParent(root, true);
        }
    }
    CharacterBaseController::Release();
}

void BasicEnemyStandIn::Dead(int32_t damage, const Engine::Vector3& force) {
    const bool wasDead = IsState(ObjectState::Dead);
    CharacterBaseController::Dead(damage, force);
    // Its marker and its obstacles leave with it.
    if (!wasDead) {
        RemoveTargetMarker();
        DisappearObstacles();
    }
    if (!wasDead) {
        auto* director = GameManager();
        // The pause it times is written as its vanish starts, before the wave's clear reads it.
        if (director && isBoss && director->isFinalWave()) {
            director->set_WaitFinishTime(BossDeathEventTime());
        } else if (director && !isBoss) {
            director->set_WaitWaveResultTime(deadPerformanceTime);
        }
        // The formation's last enemy down clears the wave, on every client alike.
        auto* enemies = dynamic_cast<EnemyManagerStandIn*>(sceneObject()->world().Find<Network::Ports::IEnemyManager>());
        if (director && enemies && enemies->IsFormationCleared()) {
            director->WaveClear();
            // As the formation does: the wave's clear condition is met, the turn player asks the
            // room for the next wave. Only the turn player: a watcher's request would stay pending
            // into its own turn and skip the wave after.
            auto* waves = sceneObject()->world().Find<Network::Ports::IGameWaveController>();
            if (waves && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) waves->RequestNextWave();
        }
    }
    if (ObjectManager* registry = objectManager()) registry->Remove(this);
}

}  // namespace Ovani::Battle
