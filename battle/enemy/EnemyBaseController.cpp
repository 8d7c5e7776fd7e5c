#include "battle/enemy/EnemyBaseController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/enemy/EnemyManager.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

void EnemyBaseController::Initialize() {
    CharacterBaseController::Initialize();
    // Nothing of its last life: its set-up gives it a life, a place and attacks again.
    life = maxlife = totalLife = damageValue = 0;
    RemoveTurnAttack();
    turnAttack.Clear();
    turnSkillTableID = 0;
    turnSkillMarks.ClearAll();
    isTurnSkillStandbyEffect = false;
    totalAddedLife = realAddedLife = 0;
    isStartTotalAddedLifeDisp = false;
    bossMarking = BossMarking();
    childCreation = EnemyChildCreation::None;
    parentGuid = Engine::Guid();
    deckAttackBullet = Engine::Guid();
    resumeNotices.clear();
    isHideLifeGauge = false;
    appearCount = 0;
    skillAddObstacleTableID = 0;
    addObstacle = hideObstacle = isObstacleResume = false;
    isDeckHpAttack = isStrongAttack = false;
    guardCount = 0;
    isHit = true;
    enemyInterruptedData.reset();
    isResumeInEnemyAttack = false;
    enemyFlags = 0;
    attackPower = lastBuffTurnCount = defaultAttackPower = 0;
    buffEffect = nullptr;
    ClearSlotList(obstacleTableIDs);
    ClearSlotList(obstacleInfos);
    Parameter.reset();
    AppearLife = 0;
    IsUseReviveSE = false;
    // No marker, icon, flash or event move of its last life.
    StopTurnSkillStandbyEffect();
    StopActiveSkillRemainTimeEffect();
    targetMarkerController = nullptr;
    damageFlashTimer.reset();
    materialAddColor = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    isOutOfTurnAttackList = false;
    ResetEventSubState();
    restingStep_ = RestingStep();
}

void EnemyBaseController::Start() {
    // The special-shot charge its defeat gives is its kind's (unchanged without a row).
    const auto* master = Master::MasterDataManager::Instance();
    if (const auto row = master ? master->GetEnemy(static_cast<uint32_t>(objectID)) : nullptr) chargeValue = row->CardChargeValue;
    CharacterBaseController::Start();
    // Sent off the field as it was made (a random candidate its group does not show, or one
    // resumed off the field) it stays out of reach: its collider, scaled to nothing at its appear
    // place, would still turn a ball there and take a damage draw from the shared sequence.
    if (!IsState(ObjectState::DisAppear)) isHit = true;
    // Every enemy makes one as it starts: a recycled block, not a heap one an enemy.
    TurnAttackCancellationTokenSource = std::allocate_shared<Engine::CancellationTokenSource>(
        Engine::RecycledFrames::Allocator<Engine::CancellationTokenSource>());
}

Engine::SceneObject* EnemyBaseController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = EnemyBaseBody::Build(scene, "EnemyBase");
    // Its model: a renderer in the asset's own material, which an attribute's copy replaces.
    auto* renderer = EnemyBaseBody::AddPart(scene, o, "Model");
    renderer->set_sharedMaterial(NewAssetMaterial(kAssetMaterial));
    o->AddComponent<EnemyBaseController>()->meshRenderer = renderer;
    return o;
}

Engine::SimpleAnimator* EnemyBaseController::simpleAnimator() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::SimpleAnimator>() : nullptr;
}


bool EnemyBaseController::InitParameter() {
    const auto* master = Master::MasterDataManager::Instance();
    const auto parameter = master ? master->GetEnemyParameter(enemyParameterTableID) : nullptr;
    const auto row = parameter ? master->GetEnemy(parameter->EnemyTableId) : nullptr;
    if (!row) {
        Engine::Debug::LogError(fmt::format("EnemyBaseController: InitParameter: no {} row for enemy parameter {}",
                                            parameter ? "Enemy" : "EnemyParameter", enemyParameterTableID));
        return false;
    }
    Parameter = parameter;
    const int32_t lifeValue = EnemyManager::ToLife(EnemyManager::CalculateLife(parameter->MinLife, parameter->MaxLife, level));
    life = maxlife = totalLife = lifeValue;
    attackPower = EnemyManager::ToLife(EnemyManager::CalculateAtk(parameter->MinAtk, parameter->MaxAtk, levelAtk));
    defaultAttackPower = attackPower;
    isWaitStartFrameRandom = row->IsWaitStartFrameRandom;
    attribute = attributeID = static_cast<AttributeID>(parameter->Attribute);
    SettingEnemyFlags(EnemyFlags::Reflect, row->IsReflect);
    SettingEnemyFlags(EnemyFlags::Acceleration, row->IsAcceleration);
    SettingEnemyFlags(EnemyFlags::HideLifeGauge, row->IsHideLifeGauge);
    SettingEnemyFlags(EnemyFlags::HideDamageValue, row->IsHideDamageValue);
    SettingEnemyFlags(EnemyFlags::NotBlowDead, row->IsNotBlowDead);
    SettingEnemyFlags(EnemyFlags::DropTreasure, row->IsDropTreasure);
    isReflect = row->IsReflect;
    isAcceleration = row->IsAcceleration;
    hpGaugeSize = static_cast<EnemyHpGaugeSize>(parameter->HpGaugeSize);
    penetrationLevel = static_cast<int32_t>(std::min<uint32_t>(row->PenetrationLevel, std::numeric_limits<int32_t>::max()));
    PenetrationLevelValue = row->PenetrationLevel;
    TargetLevel = row->TargetLevel;
    return true;
}

Engine::Vector3 EnemyBaseController::GetLocatorPosition(LocatorType type) const {
    const std::optional<Engine::Vector3>* locator = nullptr;
    switch (type) {
        case LocatorType::Attack: locator = &LocatorAttack; break;
        case LocatorType::StrongAttack: locator = &LocatorStrongAttack; break;
        case LocatorType::TurnSkill: locator = &LocatorTurnSkill; break;
        case LocatorType::None: break;
    }
    if (!locator || !*locator) return position();
    return position() + **locator;
}

float EnemyBaseController::GetLocatorDelayTime(LocatorType type) const {
    switch (type) {
        case LocatorType::Attack: return LocatorAttackDelayTime;
        case LocatorType::StrongAttack: return LocatorStrongAttackDelayTime;
        case LocatorType::TurnSkill: return LocatorTurnSkillDelayTime;
        case LocatorType::None: break;
    }
    return 0.0f;
}

int32_t EnemyBaseController::GetDamageChange(int32_t power) const {
    if (power < 1 || !damageChange.enabled) return power;
    return EnemyManager::TruncateToInt(std::max(damageChange.rate * static_cast<float>(power), 1.0f));
}

void EnemyBaseController::SetVanishing() {
    if (IsVanishing()) return;
    set_position(position() + Engine::Vector3(0.0f, 0.0f, 100.0f));
    SetEnemyFlags(EnemyFlags::Vanishing);
    ClearObjectBaseFlags(Flag(ObjectBaseFlags::DispBossGauge));
    ClearEnemyFlags(EnemyFlags::WaveClearTarget);
}

void EnemyBaseController::ClearVanishing() {
    if (!IsVanishing()) return;
    set_position(position() - Engine::Vector3(0.0f, 0.0f, 100.0f));
    ClearEnemyFlags(EnemyFlags::Vanishing);
}

void EnemyBaseController::SetUp(int32_t lifeMax, AttributeID attributeId, int32_t group, int32_t root,
                              std::span<const Table::EnemyTurnAttackInfo> attacks) {
    life = std::max(lifeMax, 1);
    // A life given is its maximum too; none keeps the maximum of its rows (0: invincible).
    if (lifeMax > 0) maxlife = life;
    attribute = attributeId;
    attributeID = attributeId;
    groupIndex = group;
    rootIndex = root;
    turnAttack.SetInfos(attacks);
    // Its countdowns start from their intervals, with their numbers.
    ReappearTurnAttack();
}

EnemyManager* EnemyBaseController::Enemies() const {
    if (!sceneObject()) return nullptr;
    Engine::World& world = sceneObject()->world();
    const uint64_t stamp = world.Stamp();
    const uint64_t changes = ObjectTypeManagers::Changes();
    if (stamp == keptEnemies_.stamp && changes == keptEnemies_.changes) return keptEnemies_.manager;
    EnemyManager* manager = EnemyManager::Of(world);
    keptEnemies_ = KeptEnemies{manager ? stamp : 0, changes, manager};
    return manager;
}

bool EnemyBaseController::IsDefenceable(Engine::Vector3& direction, bool isDirectionForceHit) {
    if (!isGuardFront || IsState(ObjectState::Dead)) return false;
    if (isDirectionForceHit) return true;
    Engine::Vector3 facing = forward();
    facing.y = 0.0f;
    return Engine::Vector3::Dot(direction, facing.normalized()) > 0.0f;
}

void EnemyBaseController::DisappearObstacles() {
    std::vector<ObstacleObjectBaseController*> obstacles;
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* o = dynamic_cast<ObstacleObjectBaseController*>(child)) obstacles.push_back(o);
    }
    for (ObstacleObjectBaseController* o : obstacles) o->Disappear(true);
}

void EnemyBaseController::Disappear(bool afterRemove) {
    if (IsState(ObjectState::SkillAfterDead)) {
        // Sent off while its act after death still plays: the act is cut and the death ends now.
        // A client behind the room can hear the killing blow and the departure in one frame,
        // before its own clock has moved the act on at all, while the turn player's death ran to
        // its end long before; the death's end is what counts the group down and judges the wave,
        // so it runs at the departure's place in the room's order and every client's lists agree.
        // What the act would still have done is lost on every client alike: only the turn
        // player's client asks for an act's effect, and its departure is this same event.
        ClearEnemyFlags(EnemyFlags::SkillAfterDamage);
        Dead(skillAfterDamage, skillAfterAdForce);
    }
    // One sent off carries out nothing more: a skill it was running must not hold play while it
    // leaves. The departure is a room event, so every client drops the mark at this same point.
    ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
    // One already gone and waiting off the field leaves for good.
    if (IsEnemyFlags(EnemyFlags::DisAppeared)) {
        ClearEnemyFlags(EnemyFlags::DisAppeared);
        isRemove = true;
        if (ObjectManager* registry = objectManager()) registry->Remove(this);
    } else {
        CharacterBaseController::Disappear(afterRemove);
    }
    RemoveTargetMarker();
    DisappearObstacles();
    DisappearTurnAttack();
    // Leaving counts a turn of its buff.
    CheckBuffAttack();
}

void EnemyBaseController::Release() {
    RemoveTargetMarker();
    StopTurnSkillStandbyEffect();
    StopActiveSkillRemainTimeEffect();
    RemoveTurnAttack();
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

}  // namespace Ovani::Battle
