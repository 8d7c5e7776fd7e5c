/*
 * Carries an enemy's attack on the deck HP through charge, flight and hit. EntryDeckAttack copies
 * the shooter's times, InitAppear picks the normal or the strong set, and UpdateAppear waits for
 * the shot before switching to the Move state. That state covers both the flight and the hit, told
 * apart by effectMoveType, and ends in DisAppear. The charge visual has its own timer in
 * UpdateObject, because it can last beyond the shot. The optional timers are empty when not
 * running.
 */
#include "battle/actuator/BulletEnemyAttackDeckHPController.h"

#include <algorithm>

#include "engine/core/KeptNames.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/BattleSound.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/CharacterPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
constexpr float kMoveTime = 0.3f;
constexpr float kHitTime = 1.5f;
// 0.15 s of the hit's 1.5 s: from then on the bullet no longer holds its shooter's attack.
constexpr float kExitShare = 0.1f;
constexpr SoundID kShotNormal = static_cast<SoundID>(50025);      // se_enemy_attack_nomal
constexpr SoundID kShot = static_cast<SoundID>(50026);            // se_enemy_attack_shot
constexpr SoundID kStrongLoop = static_cast<SoundID>(50051);      // se_enemy_boss_common_strongattack_loop
constexpr SoundID kStrongShot = static_cast<SoundID>(50052);      // se_enemy_boss_common_strongattack_shot
constexpr SoundID kStrongHit = static_cast<SoundID>(50053);       // se_enemy_boss_common_strongattack_hit
constexpr SoundID kHit = static_cast<SoundID>(50027);             // se_player_pain_damage

}  // namespace

Engine::SceneObject* BulletEnemyAttackDeckHPController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject(std::string());
    o->set_kept_name(Engine::KeptNames::Get("BulletEnemyAttackDeckHP"));
    o->set_tag("Bullet");
    o->AddComponent<BulletEnemyAttackDeckHPController>();
    return o;
}

BulletEnemyAttackDeckHPController::BulletEnemyAttackDeckHPController() {
    // UpdateMove sets the position from the flight at each step, so the bullet needs no launch
    // speed.
    initSpeedPower = 0.0f;
    guidUseKind = GuidUseKindType::EnemyParamUse;
}

void BulletEnemyAttackDeckHPController::Awake() {
    BulletBaseController::Awake();
    // Set again after the base call, here and in Initialize, so that it holds whatever the base
    // sets.
    guidUseKind = GuidUseKindType::EnemyParamUse;
    // An enemy's attack keeps no skill phase open.
    SetFadeFlag(false);
}

void BulletEnemyAttackDeckHPController::Initialize() {
    BulletBaseController::Initialize();
    guidUseKind = GuidUseKindType::EnemyParamUse;
    SetFadeFlag(false);
    TurnSkillTableID = 0;
    // These defaults keep the charge visual 0.2 s past the start of the shot. EntryDeckAttack has
    // to come after this method, or the shooter's times would be overwritten.
    AttackChargeDispTime = StrongAttackChargeDispTime = 1.2f;
    AttackShotStartTime = StrongAttackShotStartTime = 1.0f;
    IsStrongAttack = isExitState = false;
    effectMoveType = EffectMoveType::None;
    flight.Reset();
    appearTimer.reset();
    chaegeTimer.reset();
    shakeTimer.reset();
    disappearTimer.reset();
    sentDeckDamage = damageParam = 0;
}

void BulletEnemyAttackDeckHPController::EntryDeckAttack(Battle::EnemyBaseController& shooter) {
    Battle::DeckHpAttackTimes times;
    shooter.SetDeckAttackParam(times);
    // An ID of 0 from the shooter leaves the present one in place, while the four times are copied
    // in any case.
    if (times.turnSkillTableID) TurnSkillTableID = times.turnSkillTableID;
    AttackChargeDispTime = times.chargeDispTime;
    AttackShotStartTime = times.shotStartTime;
    StrongAttackChargeDispTime = times.strongChargeDispTime;
    StrongAttackShotStartTime = times.strongShotStartTime;
}

void BulletEnemyAttackDeckHPController::InitResource() {
    BulletBaseController::InitResource();
    // Three visuals, matching indices 0 to 2 of the Visual enum.
    visuals.Take(*this, 3);
}

void BulletEnemyAttackDeckHPController::Appear() {
    BulletBaseController::Appear();
    // The target and the start are read once, after the base call, and are not refreshed here
    // during the flight.
    flight.targetPlayerPos = Battle::EnemyAttackTarget(sceneObject()->world());
    flight.startPos = position();
    moveTime = kMoveTime;
}

void BulletEnemyAttackDeckHPController::InitAppear() {
    BulletBaseController::InitAppear();
    const Master::EnemyTurnSkill* skill = EnemyTurnSkill();
    // Param2 both selects the strong attack and goes to the room with the damage. A missing skill
    // gives 0, a normal attack.
    damageParam = skill ? skill->Param2 : 0;
    IsStrongAttack = damageParam >= 1;
    const auto timings = Battle::EnemyAttackTimings::Of(IsStrongAttack, AttackChargeDispTime, AttackShotStartTime,
                                                        StrongAttackChargeDispTime, StrongAttackShotStartTime);
    appearTimer = timings.shotStartTime;
    chaegeTimer = timings.chargeDispTime;
    visuals.Show(kChargeVisual);
    if (!IsStrongAttack) {
        PlayOneShotPan(kShotNormal, 1.0f);
    } else {
        // The handle is kept because the loop has to be stopped by hand, at the shot or on an
        // early removal.
        chargeLoopSE = Battle::PlaySELoop(kStrongLoop);
    }
}

void BulletEnemyAttackDeckHPController::UpdateAppear(float /*deltaTime*/) {
    // The shot keeps the game's time, whatever holds the bullet's own.
    if (!Battle::RunDown(appearTimer, Engine::Time::deltaTime())) return;
    if (IsStrongAttack) {
        StopChargeLoop();
        PlayOneShotPan(kStrongShot, 1.0f);
    } else {
        PlayOneShotPan(kShot, 1.0f);
    }
    visuals.Show(kFlightVisual);
    Move(nullptr);
}

// The target is ignored, since the flight already holds its end point from Appear; only the state
// changes.
void BulletEnemyAttackDeckHPController::Move(Engine::Transform* /*target*/) { stateMachine.SetState(ObjectState::Move); }

void BulletEnemyAttackDeckHPController::InitMove() {
    BulletBaseController::InitMove();
    moveTime = kMoveTime;
    // With a move time of 0.3 s the shake comes 0.24 s into the flight, just before the hit.
    shakeTimer = 0.8f * moveTime;
    effectMoveType = EffectMoveType::Attack;
}

void BulletEnemyAttackDeckHPController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    switch (effectMoveType) {
        case EffectMoveType::Attack: {
            sceneObject()->transform()->set_position(flight.Step(deltaTime));
            if (Battle::RunDown(shakeTimer, deltaTime)) Battle::ShakeForTurnSkill(*this);
            // Both the flight's arrival and the full move time are needed. Hit changes
            // effectMoveType, so this branch does not run again and the hit comes once.
            if (flight.Arrived() && moveTimer >= moveTime) Hit();
            break;
        }
        case EffectMoveType::Hit: {
            if (!disappearTimer) break;
            *disappearTimer -= deltaTime;
            // The timer counts down from 1.5, so the flag rises at 1.35, when 0.15 s have passed.
            // The bullet itself stays until 0.
            if (*disappearTimer <= kHitTime * (1.0f - kExitShare)) isExitState = true;
            if (*disappearTimer <= 0.0f) {
                // Emptied before leaving, so that a further update stops at the check above and
                // does not call DisAppear again.
                disappearTimer.reset();
                visuals.Stop(kHitVisual, false);
                DisAppear();
            }
            break;
        }
        case EffectMoveType::None: break;
    }
}

void BulletEnemyAttackDeckHPController::Hit() {
    effectMoveType = EffectMoveType::Hit;
    disappearTimer = kHitTime;
    visuals.Stop(kFlightVisual, false);
    visuals.Show(kHitVisual);
    PlayOneShotPan(IsStrongAttack ? kStrongHit : kHit, 1.0f);
    // Every client shows the hit; the turn player's alone lowers the deck HP, once, for the room.
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (sentDeckDamage == 0 && room.IsMyTurn()) {
        // A negative attack is sent as 0, so it cannot raise the deck HP.
        sentDeckDamage = std::max(attackPower, 0);
        room.DecrementDeckHp(sentDeckDamage, static_cast<int32_t>(attributeID), damageParam, false);
    }
}

void BulletEnemyAttackDeckHPController::UpdateObject(float deltaTime) {
    BulletBaseController::UpdateObject(deltaTime);
    // Run here rather than in UpdateAppear, because the charge may end after the state has changed
    // to Move.
    if (Battle::RunDown(chaegeTimer, deltaTime)) visuals.Stop(kChargeVisual, true);
}

// Called at the shot, on disappearing and on release; the handle is cleared so that only the first
// of these stops the loop.
void BulletEnemyAttackDeckHPController::StopChargeLoop() {
    if (chargeLoopSE == 0) return;
    Battle::StopSELoop(chargeLoopSE);
    chargeLoopSE = 0;
}

void BulletEnemyAttackDeckHPController::InitDisAppear() {
    visuals.GiveBack(*this);
    StopChargeLoop();
    BulletBaseController::InitDisAppear();
}

void BulletEnemyAttackDeckHPController::Release() {
    // Removed without its disappearance (a wave's end), it still gives its visuals back.
    visuals.GiveBack(*this);
    // Needed for a bullet removed while still charging, whose loop would otherwise play on.
    StopChargeLoop();
    appearTimer.reset();
    chaegeTimer.reset();
    shakeTimer.reset();
    disappearTimer.reset();
    flight.Reset();
    moveTime = kMoveTime;
    BulletBaseController::Release();
}

}  // namespace Ovani
