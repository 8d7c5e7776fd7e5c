/*
 * Carries a bullet from creation through its states to its removal and readies its pooled body for
 * the next use. The entry setters keep an id and look its record up at once. Appear, Move, Attack
 * and DisAppear switch the state machine, and the Init methods do the work of the state entered;
 * entering DisAppear asks the bullet manager to destroy the bullet. Initialize wipes what the last
 * life left but does not touch template settings such as the camera shake.
 */
#include "battle/actuator/BulletBaseController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/BulletRecordRoom.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/EnemyPorts.h"

namespace Ovani {

BulletBaseController::BulletBaseController() = default;
BulletBaseController::~BulletBaseController() {
    if (listedBy_) listedBy_->DropChild(*this);
    // The record's storage, set or reset, goes to the bodies the next battle's pools make.
    BulletRecordRoom::Leave(*BulletParameter);
}

void BulletBaseController::ParentObjectChanged() {
    ObjectBaseController::ParentObjectChanged();
    // Still the child of the parent that lists it, or in no list: there is nothing to undo.
    if (!listedBy_ || parentObject.unchecked() == listedBy_) return;
    listedBy_->DropChild(*this);
    listedBy_ = nullptr;
}

// --- entry setters ------------------------------------------------------------------------------

void BulletBaseController::SetEntrySkillEffectID(uint32_t id) {
    entrySkillEffectID_ = id;
    // Dropped before the lookup, so that an id of 0 or an absent master leaves no record of the
    // previous id behind.
    playerSkillEffect_.reset();
    if (id == 0) return;
    if (const auto* master = Master::MasterDataManager::Instance()) playerSkillEffect_ = master->GetPlayerSkillEffect(id);
}

void BulletBaseController::SetEntryBallSkillID(uint32_t id) {
    entryBallSkillID_ = id;
    specialMoveEffect_.reset();
    // The quest data is found through the object's world, so without a scene object the id is kept
    // and the effect stays empty.
    if (id == 0 || !sceneObject()) return;
    if (const auto* quest = sceneObject()->world().Find<Network::Ports::IQuestData>()) specialMoveEffect_ = quest->SpecialMoveEffectOf(id);
}

void BulletBaseController::SetEnemyTurnSkillTableID(uint32_t id) {
    entryEnemyTurnSkillTableID_ = id;
    enemyTurnSkill_.reset();
    if (id == 0) return;
    if (const auto* master = Master::MasterDataManager::Instance()) enemyTurnSkill_ = master->GetEnemyTurnSkill(id);
}

// --- the pool and the lifecycle ----------------------------------------------------------------

void BulletBaseController::NotifyAllocated(bool isFromPool) { ObjectBaseController::NotifyAllocated(isFromPool); }

void BulletBaseController::NotifyReleased() { ObjectBaseController::NotifyReleased(); }

void BulletBaseController::Awake() {
    ObjectBaseController::Awake();
    fadeFlag_ = true;
}

void BulletBaseController::OnDestroy() {
    fadeFlag_ = false;
    ObjectBaseController::OnDestroy();
}

void BulletBaseController::Initialize() {
    ObjectBaseController::Initialize();
    // A reused bullet is a new one: nothing of its last life stays.
    moveTimer = 0.0f;
    ResourceID = 0;
    ShooterType = BulletShooterType::None;
    ShooterSubID = 0;
    IsUseSpecialShotParam = false;
    SpecialShotCriticalRate = 0.0f;
    delayTime = leftTime = 0.0f;
    isEnemy = isJudgeCollision = isFinish = isRemove = false;
    BulletParameter.reset();
    entrySkillEffectID_ = entryBallSkillID_ = entryEnemyTurnSkillTableID_ = 0;
    playerSkillEffect_.reset();
    specialMoveEffect_.reset();
    enemyTurnSkill_.reset();
    skillEventCheck = SkillEffectCheck();
    targetTransform_ = nullptr;
    // Goes through the setter because the collider itself may still be off from the last life;
    // clearing the flag alone would leave it off.
    SetIsDisableCollider(false);
    // Release cleared the flag, so a reuse has to raise it again.
    fadeFlag_ = true;
}

void BulletBaseController::Release() {
    ObjectBaseController::Release();
    fadeFlag_ = false;
}

void BulletBaseController::UpdateObject(float deltaTime) {
    if (!isPaused) ObjectBaseController::UpdateObject(deltaTime);
}

void BulletBaseController::FixedUpdateObject(float deltaTime) {
    if (!isPaused) ObjectBaseController::FixedUpdateObject(deltaTime);
}

bool BulletBaseController::TakesStays(const std::string& otherTag, bool trigger) {
    // Only solid stays against an enemy are refused here; triggers and other tags get the base's
    // answer.
    if (!trigger && !JudgesStayingHits() && ParseColliderTag(otherTag) == ColliderTagID::Enemy) return false;
    return ObjectBaseController::TakesStays(otherTag, trigger);
}

// --- the bullet's states -----------------------------------------------------------------------

void BulletBaseController::Appear() {
    SetupColor();
    stateMachine.SetState(ObjectState::Appear);
}

void BulletBaseController::Move(Engine::Transform* target) {
    // Stored before the state changes, so that a kind's InitMove can already read it. Null is
    // allowed, for kinds that find their own target.
    targetTransform_ = target;
    stateMachine.SetState(ObjectState::Move);
}

void BulletBaseController::DisAppear() { stateMachine.SetState(ObjectState::DisAppear); }

void BulletBaseController::Attack() { stateMachine.SetState(ObjectState::Attack); }

void BulletBaseController::ResetMoveTimer() {
    if (IsState(ObjectState::DisAppear)) return;
    DisAppear();
    moveTimer = 0.0f;
}

void BulletBaseController::InitMove() {
    SetupColor();
    ObjectBaseController::InitMove();
    // Counts from each entry into Move, so a bullet that moves several times in one life starts
    // from 0 each time.
    moveTimer = 0.0f;
}

void BulletBaseController::UpdateMove(float deltaTime) {
    ObjectBaseController::UpdateMove(deltaTime);
    // Added after the base's step; a kind that calls this first then reads a time that includes
    // the current frame.
    moveTimer += deltaTime;
}

void BulletBaseController::InitDisAppear() {
    ObjectBaseController::InitDisAppear();
    if (auto* bullets = BulletManager::Of(sceneObject()->world())) bullets->Destroy(*this);
}

void BulletBaseController::SetIsDisableCollider(bool disable) {
    // The flag is kept even when the object has no collider, so IsDisableCollider still answers
    // with what was asked.
    isDisableCollider_ = disable;
    if (Engine::Collider* c = collider()) c->set_enabled(!disable);
}

// --- camera and colours ------------------------------------------------------------------------

void BulletBaseController::ShakeCamera(float duration, float velocity, float interval, float velocityX, float velocityY,
                                       float velocityZ, float insideUnitRangeX, float insideUnitRangeY,
                                       float insideUnitRangeZ) {
    // Zero stands for "not given", so a caller cannot ask for a real 0 where the bullet's own
    // setting is something else. With the default settings, ShakeCamera(0.3f) shakes for 0.3 at
    // velocity 0.8 and interval 0.05.
    const auto pick = [](float given, float own) { return given != 0.0f ? given : own; };
    BattlePorts::CameraShake shake;
    shake.duration = pick(duration, cameraShakeDuration);
    shake.velocity = pick(velocity, cameraShakeVelocity);
    shake.interval = pick(interval, cameraShakeInterval);
    shake.velocityX = pick(velocityX, cameraShakeVelocityX);
    shake.velocityY = pick(velocityY, cameraShakeVelocityY);
    shake.velocityZ = pick(velocityZ, cameraShakeVelocityZ);
    shake.insideUnitRangeX = pick(insideUnitRangeX, cameraInsideUnitRangeX);
    shake.insideUnitRangeY = pick(insideUnitRangeY, cameraInsideUnitRangeY);
    shake.insideUnitRangeZ = pick(insideUnitRangeZ, cameraInsideUnitRangeZ);
    if (auto* cameras = sceneObject()->world().Find<BattlePorts::ITurnCameras>()) cameras->ShakeGameCamera(shake);
}

void BulletBaseController::SetupColor() {
    for (const BulletColorInfo& info : bulletColorInfos) {
        Engine::ParticleSystem* particles = info.ParticleSystem.get();
        // No break after a match: several particle systems may share one attribute, and each of
        // them is coloured.
        if (info.AttributeID != attributeID || !particles) continue;
        particles->main.startColor = info.Color;
    }
}

bool BulletBaseController::IsSkillImmuneTransfix(ObjectBaseController* enemy) const {
    const auto* port = enemy ? enemy->AsEnemyPort() : nullptr;
    // Null, or an object that is no enemy, counts as not immune.
    if (!port) return false;
    const EnemyDamageRules::Penetration bullet{enablePenetrationLevel, static_cast<int32_t>(PenetrationLevel)};
    return EnemyDamageRules::IsImmuneTransfix(bullet, port->IsImmuneTransfix(), port->PenetrationLevel());
}

}  // namespace Ovani
