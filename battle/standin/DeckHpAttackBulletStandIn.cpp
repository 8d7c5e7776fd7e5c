/*
 * Runs a bullet through Charge, Attack, Hit and Gone, one UpdateObject step at a time, and sends
 * the deck damage at the moment of the hit. Initialize puts the fields back to their starting
 * values, so it has to run before InitResource fills in the record and EntryDeckAttack the
 * shooter's times. timer_ is shared between phases: it counts down while charging and up from zero
 * after the hit.
 */
#include "battle/standin/DeckHpAttackBulletStandIn.h"

#include <algorithm>

#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/CharacterPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
constexpr float kMoveTime = 0.3f;
constexpr float kHitTime = 1.5f;
constexpr float kExitAfterHit = 0.15f;
// Where the arc ends when no player stands on the field.
const Engine::Vector3 kDeckPosition(0.0f, 1.5f, 0.0f);
}  // namespace

Engine::SceneObject* DeckHpAttackBulletStandIn::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("DeckHpAttackBulletStandIn");
    o->set_tag("Bullet");
    o->AddComponent<DeckHpAttackBulletStandIn>();
    return o;
}

void DeckHpAttackBulletStandIn::Awake() {
    BulletBaseController::Awake();
    guidUseKind = GuidUseKindType::EnemyParamUse;
}

void DeckHpAttackBulletStandIn::InitResource() {
    if (BulletParameter) SetUp(*BulletParameter);
}

void DeckHpAttackBulletStandIn::EntryDeckAttack(EnemyBaseController& shooter) {
    DeckHpAttackTimes times;
    shooter.SetDeckAttackParam(times);
    // A shooter that reports table id 0 leaves the id already held in place.
    SetDeckAttackParam(times.turnSkillTableID ? times.turnSkillTableID : TurnSkillTableID, times.chargeDispTime,
                       times.shotStartTime, times.strongChargeDispTime, times.strongShotStartTime);
}

// startPos_ and targetPos_ are not reset, as the end of the charge writes both before the flight
// reads them.
void DeckHpAttackBulletStandIn::Initialize() {
    BulletBaseController::Initialize();
    guidUseKind = GuidUseKindType::EnemyParamUse;
    phase = Phase::Charge;
    TurnSkillTableID = 0;
    AttackChargeDispTime = StrongAttackChargeDispTime = 1.2f;
    AttackShotStartTime = StrongAttackShotStartTime = 1.0f;
    IsStrongAttack = isExitState = sentDeckDamage = false;
    bulletAttack = damageParam = 0;
    bulletAttribute = AttributeID::None;
    timer_ = moveTimer_ = moveRate_ = moveSpeed_ = 0.0f;
}

void DeckHpAttackBulletStandIn::SetUp(const BulletCreateParam& param) {
    // A negative attack power counts as 0.
    bulletAttack = std::max(param.AttackPower, 0);
    bulletAttribute = static_cast<AttributeID>(param.Attribute);
    TurnSkillTableID = param.EnemyTurnSkillTableID;
    const auto* master = Master::MasterDataManager::Instance();
    const auto skill = master ? master->GetEnemyTurnSkill(TurnSkillTableID) : nullptr;
    // Missing master data or an unknown skill gives 0 and so a normal attack; a Param2 of 1 or
    // more makes it strong and picks the strong shot time below.
    damageParam = skill ? skill->Param2 : 0;
    IsStrongAttack = damageParam >= 1;
    phase = Phase::Charge;
    timer_ = IsStrongAttack ? StrongAttackShotStartTime : AttackShotStartTime;
}

void DeckHpAttackBulletStandIn::SetDeckAttackParam(uint32_t turnSkillTableID, float chargeDispTime, float shotStartTime,
                                                   float strongChargeDispTime, float strongShotStartTime) {
    TurnSkillTableID = turnSkillTableID;
    AttackChargeDispTime = chargeDispTime;
    AttackShotStartTime = shotStartTime;
    StrongAttackChargeDispTime = strongChargeDispTime;
    StrongAttackShotStartTime = strongShotStartTime;
    // SetUp chooses the wait as well, so it matches the shooter's times whichever of the two runs
    // last. A call while charging starts the whole wait again; a later one leaves the flight and
    // the hit alone.
    if (phase == Phase::Charge) timer_ = IsStrongAttack ? StrongAttackShotStartTime : AttackShotStartTime;
}

void DeckHpAttackBulletStandIn::UpdateObject(float deltaTime) {
    BulletBaseController::UpdateObject(deltaTime);
    // A pause holds the phase timers and the flight where they are, though the base class has
    // already had its step.
    if (isPaused) return;
    switch (phase) {
        case Phase::Charge:
            timer_ -= deltaTime;
            if (timer_ > 0.0f) break;
            // The shot: an arc from here to the player who has the turn, fixed for the flight.
            startPos_ = position();
            targetPos_ = kDeckPosition;
            if (auto* players = sceneObject()->world().Find<Network::Ports::IPlayerManager>()) {
                if (auto* player = players->myPlayerController()) {
                    targetPos_ = player->position();
                    // The bullet aims at a fixed height, whatever the player's own.
                    targetPos_.y = 1.5f;
                }
            }
            moveTimer_ = kMoveTime;
            moveRate_ = moveSpeed_ = 0.0f;
            phase = Phase::Attack;
            break;
        case Phase::Attack: {
            moveTimer_ -= deltaTime;
            // The speed grows with time and is added to the rate once a step. At 60 steps a second
            // the rate reaches 1 on the 13th step, about 0.22 s in; the bullet then rests at the
            // target until the 0.3 s of kMoveTime have run out, as the hit needs both.
            moveSpeed_ += 0.7f * deltaTime;
            moveRate_ = std::min(moveRate_ + moveSpeed_, 1.0f);
            const float t = moveRate_;
            // The control point of a quadratic Bezier curve, 0.3 above the middle of the straight
            // path. The curve does not reach it: at t = 0.5 the bullet is 0.15 above that path.
            const Engine::Vector3 mid = (startPos_ + targetPos_) * 0.5f + Engine::Vector3(0.0f, 0.3f, 0.0f);
            const Engine::Vector3 p = startPos_ * ((1 - t) * (1 - t)) + mid * (2 * (1 - t) * t) + targetPos_ * (t * t);
            sceneObject()->transform()->set_position(p);
            if (moveRate_ >= 1.0f && moveTimer_ <= 0.0f) Hit();
            break;
        }
        case Phase::Hit:
            timer_ += deltaTime;
            if (timer_ >= kExitAfterHit) isExitState = true;
            if (timer_ >= kHitTime) {
                // Gone is set before the manager is looked up, so where none is found the bullet
                // stays in the scene and its phases do nothing more.
                phase = Phase::Gone;
                if (auto* bullets = BulletManager::Of(sceneObject()->world())) bullets->Remove(*this);
            }
            break;
        case Phase::Gone: break;
    }
}

void DeckHpAttackBulletStandIn::Hit() {
    phase = Phase::Hit;
    timer_ = 0.0f;
    // Every client sees the hit; the turn player's alone lowers the deck HP, once.
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // Other clients go through the same phases but leave sentDeckDamage false. The flag goes up
    // before the call, so a second hit could not send the damage again.
    if (!sentDeckDamage && room.IsMyTurn()) {
        sentDeckDamage = true;
        room.DecrementDeckHp(bulletAttack, static_cast<int32_t>(bulletAttribute), damageParam, false);
    }
}

}  // namespace Ovani::Battle
