/*
 * Runs an enemy's charged shot through three states. In Appear, UpdateAppear asks the boss each
 * frame and either follows its charge, shrinks away, leaves, or calls Shot. Shot enters Move,
 * where effectMoveType goes from Attack to Hit to PauseWait, each step ended by one of the
 * optional timers or by the arc's arrival. The enemies' pause is taken in InitMove and must be
 * given back by StopPause, whether the shot lands or the bullet is removed early. The two kinds at
 * the end differ only in the Settings they return, which is asked for again at each use.
 */
#include "battle/actuator/BulletEnemyChargeAttackController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/KeptNames.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
// Seconds the shot spends in Move before it may land; UpdateMove also wants the arc to have
// arrived. The camera shake is timed as a share of it.
constexpr float kMoveTime = 0.3f;
constexpr GameStateID kUnionVorchPerformance = static_cast<GameStateID>(10);
// Shrinking is counted in updates, not seconds: each one keeps nine tenths of the scale. A charge
// cancelled at 0.5 drops to 0.01 or less after 38 updates, and only then does the bullet leave.
constexpr float kShrink = 0.9f, kShrunk = 0.01f;

}  // namespace

// No speed of its own: the position is written directly, from the boss's locator while charging
// and from the arc in flight.
BulletEnemyChargeAttackController::BulletEnemyChargeAttackController() {
    initSpeedPower = 0.0f;
    guidUseKind = GuidUseKindType::EnemyParamUse;
}

void BulletEnemyChargeAttackController::Awake() {
    BulletBaseController::Awake();
    guidUseKind = GuidUseKindType::EnemyParamUse;
    // An enemy's attack keeps no skill phase open.
    SetFadeFlag(false);
}

void BulletEnemyChargeAttackController::Initialize() {
    BulletBaseController::Initialize();
    // Set again after the base has run, here as in Awake, so a value the base may have left does
    // not stand.
    guidUseKind = GuidUseKindType::EnemyParamUse;
    SetFadeFlag(false);
    effectMoveType = EffectMoveType::None;
    flight.Reset();
    chaegeTimer.reset();
    shakeTimer.reset();
    pauseTimer.reset();
    disappearTimer.reset();
    chargeScale = 0.0f;
    isChargeCancelled = holdsActiveSkillPause = sendsDeckHit = false;
    sentDeckDamage = 0;
}

// A shooter that cannot charge leaves the bullet without a boss, and UpdateAppear then does
// nothing but wait.
void BulletEnemyChargeAttackController::EntryDeckAttack(Battle::EnemyBaseController& shooter) {
    if (!dynamic_cast<Battle::IEnemyChargeShooter*>(&shooter)) {
        shooter_ = nullptr;
        return;
    }
    // Captures the Guid by value, not the enemy, so no pointer to a boss that has since been
    // destroyed is kept. Without a registry the answer is null as well, which is why callers check
    // Shooter() first.
    shooter_ = [guid = shooter.guid()]() -> Battle::IEnemyChargeShooter* {
        const ObjectManager* registry = ObjectManager::Instance();
        return registry ? dynamic_cast<Battle::IEnemyChargeShooter*>(registry->FindObject(guid)) : nullptr;
    };
}

void BulletEnemyChargeAttackController::SetEnemy(Battle::IEnemyChargeShooter* shooter) {
    if (!shooter) {
        shooter_ = nullptr;
        return;
    }
    // Here the raw pointer itself is kept, so the shooter has to outlive the bullet's use of it.
    shooter_ = [shooter] { return shooter; };
}

void BulletEnemyChargeAttackController::InitResource() {
    BulletBaseController::InitResource();
    const Settings s = settings();
    // An index below 0 becomes an empty optional, so a kind without a muzzle names none: the big
    // bumpo takes 3 visuals and no muzzle, the spider 4 with the muzzle at 1.
    visuals.Take(*this, s.visualIndex.count, s.visualIndex.muzzle >= 0 ? std::optional<int32_t>(s.visualIndex.muzzle) : std::nullopt);
}

void BulletEnemyChargeAttackController::Appear() {
    // Provisional ends of the arc. Shot sets both again, since boss and player may have moved
    // during the charge.
    flight.targetPlayerPos = Battle::EnemyAttackTarget(sceneObject()->world());
    flight.startPos = position();
    moveTime = kMoveTime;
    if (settings().appearSound != SoundID{}) PlayOneShotPan(settings().appearSound, 1.0f);
    BulletBaseController::Appear();
}

void BulletEnemyChargeAttackController::InitAppear() {
    BulletBaseController::InitAppear();
    chargeScale = 0.0f;
    // Scaled to nothing before it is shown, so the charge does not flash at full size before the
    // first update.
    visuals.SetLocalScale(settings().visualIndex.charge, chargeScale);
    visuals.Show(settings().visualIndex.charge);
    if (settings().chargeLoop == SoundID{}) return;
    chargeLoopSE_ = Battle::PlaySELoop(settings().chargeLoop);
    // Called at once, so a loop that starts in the middle of the performance is muted without
    // waiting for the next update.
    FollowUnionVorchWithLoop();
}

void BulletEnemyChargeAttackController::FollowUnionVorchWithLoop() {
    if (chargeLoopSE_ == 0) return;
    const Network::Ports::IBattleDirector* director = DirectorIfAlive();
    const bool silent = director && director->CurrentGameState() == kUnionVorchPerformance;
    // Acts only on a change. If the lines below ran on every silent frame, the second pass would
    // back up a volume of 0 and the loop would never be heard again.
    if (silent == isZeroChargeLoopSEVolume_) return;
    if (silent) backupChargeLoopSEVolume_ = Battle::GetSELoopVolume(chargeLoopSE_);
    Battle::SetSELoopVolume(chargeLoopSE_, silent ? 0.0f : backupChargeLoopSEVolume_);
    isZeroChargeLoopSEVolume_ = silent;
}

void BulletEnemyChargeAttackController::UpdateAppear(float /*deltaTime*/) {
    Battle::IEnemyChargeShooter* boss = Shooter();
    // Without its boss it waits to be removed with the others at the wave's end.
    if (!boss) return;
    // Shared by a fallen boss and a finished shrink. The boss is told first, and only by the kind
    // that asks for it, that its bullet is gone.
    const auto leave = [&] {
        if (settings().notifiesBulletGone) boss->SetIsExiseActiveSkillAttackBullet(false);
        DisAppear();
    };
    if (boss->IsDownOrDisappearing()) {
        leave();
        return;
    }
    // The flag latches the cancel: once seen, the charge goes on shrinking even if the boss stops
    // reporting it, and can no longer turn into a shot.
    if (boss->IsChargeCancel() || isChargeCancelled) {
        isChargeCancelled = true;
        chargeScale *= kShrink;
        visuals.SetLocalScale(settings().visualIndex.charge, chargeScale);
        if (chargeScale <= kShrunk) leave();
        return;
    }
    chargeScale = boss->ChargeRate();
    visuals.SetLocalScale(settings().visualIndex.charge, chargeScale);
    sceneObject()->transform()->set_position(boss->AttackLocatorPosition());
    if (boss->ChargeRate() >= 1.0f) Shot(*boss);
}

// The Appear branch repeats the conditions under which UpdateAppear fires, covering the gap
// between the boss's charge coming full and this bullet's next update. The two must be changed
// together. Attack then covers the flight, and ends in the same call to Hit that sends the deck
// damage.
bool BulletEnemyChargeAttackController::IsStillReacting() const {
    if (effectMoveType == EffectMoveType::Attack) return true;
    if (!IsState(ObjectState::Appear) || isChargeCancelled) return false;
    const Battle::IEnemyChargeShooter* boss = Shooter();
    return boss && !boss->IsDownOrDisappearing() && !boss->IsChargeCancel() && boss->ChargeRate() >= 1.0f;
}

void BulletEnemyChargeAttackController::Shot(Battle::IEnemyChargeShooter& boss) {
    sendsDeckHit = AppNetworkManager::Of(sceneObject()->world()).IsMyTurn();
    // The charge visual lingers 0.2 seconds behind the departing shot; UpdateObject stops it.
    chaegeTimer = 0.2f;
    StopChargeLoop();
    if (settings().shotSound != SoundID{}) PlayOneShotPan(settings().shotSound, 1.0f);
    flight.startPos = boss.AttackLocatorPosition();
    flight.targetPlayerPos = Battle::EnemyAttackTarget(sceneObject()->world());
    const Settings s = settings();
    if (s.visualIndex.muzzle >= 0) {
        visuals.SetPose(s.visualIndex.muzzle, flight.startPos, boss.ShooterEulerAngles());
        visuals.Show(s.visualIndex.muzzle);
    }
    // Turned before it is shown, so the flight visual does not appear facing the wrong way.
    if (s.flightFacesPlayer) FacePlayer();
    visuals.Show(s.visualIndex.flight);
    Move(nullptr);
}

void BulletEnemyChargeAttackController::FacePlayer() {
    const Engine::Vector3 to = flight.targetPlayerPos - flight.startPos;
    // With the player straight above or below the start there is no horizontal direction, so the
    // old rotation stays.
    if (to.x == 0.0f && to.z == 0.0f) return;
    // x comes first because a yaw of 0 looks along +z: an offset of x = 1, z = 0 gives 90 degrees.
    const float yaw = std::atan2(to.x, to.z) * (180.0f / 3.14159265358979f);
    BulletResourceBaseController* visual = visuals.At(settings().visualIndex.flight);
    if (visual) visual->transform()->set_eulerAngles(Engine::Vector3(0.0f, yaw, 0.0f));
}

void BulletEnemyChargeAttackController::Move(Engine::Transform* /*target*/) { stateMachine.SetState(ObjectState::Move); }

void BulletEnemyChargeAttackController::InitMove() {
    BulletBaseController::InitMove();
    moveTime = kMoveTime;
    // With a share of 0.8 the shake comes 0.24 seconds into the flight, with 1.0 at 0.3 seconds.
    shakeTimer = settings().shakeShare * moveTime;
    effectMoveType = EffectMoveType::Attack;
    if (auto* enemies = Battle::EnemyManager::Of(sceneObject()->world())) {
        enemies->StartActiveSkillPause();
        // Set only when a pause was really started, so that StopPause answers exactly this start.
        holdsActiveSkillPause = true;
    }
}

void BulletEnemyChargeAttackController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    // The steps run Attack, Hit, PauseWait, which is not the order of the enum's numbers.
    switch (effectMoveType) {
        case EffectMoveType::Attack:
            // The arc follows a player who moves.
            if (settings().followPlayer) flight.targetPlayerPos = Battle::EnemyAttackTarget(sceneObject()->world());
            if (settings().flightFacesPlayer) FacePlayer();
            sceneObject()->transform()->set_position(flight.Step(deltaTime));
            if (Battle::RunDown(shakeTimer, deltaTime)) Battle::ShakeForTurnSkill(*this);
            // Both conditions are needed: the arc must have ended and the full move time passed.
            // Hit changes the step, so it runs once.
            if (flight.Arrived() && moveTimer >= moveTime) Hit();
            break;
        case EffectMoveType::Hit:
            if (!Battle::RunDown(pauseTimer, deltaTime)) break;
            // The enemies' countdowns resume here, before the bullet itself leaves. For the big
            // bumpo that is 0.5 seconds after the hit, with another 0.5 until it disappears.
            StopPause();
            disappearTimer = settings().waitTime;
            effectMoveType = EffectMoveType::PauseWait;
            break;
        case EffectMoveType::PauseWait:
            if (Battle::RunDown(disappearTimer, deltaTime)) DisAppear();
            break;
        case EffectMoveType::None: break;
    }
}

void BulletEnemyChargeAttackController::Hit() {
    effectMoveType = EffectMoveType::Hit;
    pauseTimer = settings().pauseTime;
    const Settings s = settings();
    visuals.Stop(s.visualIndex.flight, false);
    visuals.Stop(s.visualIndex.muzzle, false);
    visuals.Show(s.visualIndex.hit);
    if (settings().hitSound != SoundID{}) PlayOneShotPan(settings().hitSound, 1.0f);
    if (sentDeckDamage == 0 && sendsDeckHit) {
        // At least 1, so an attack power of 0 still costs the deck something. It also keeps
        // sentDeckDamage from staying 0, which is what marks the hit as sent.
        sentDeckDamage = std::max(attackPower, 1);
        AppNetworkManager::Of(sceneObject()->world()).DecrementDeckHp(sentDeckDamage, static_cast<int32_t>(attributeID), 0, false);
    }
}

void BulletEnemyChargeAttackController::UpdateObject(float deltaTime) {
    FollowUnionVorchWithLoop();
    BulletBaseController::UpdateObject(deltaTime);
    // Run here and not in UpdateMove, so the charge visual is stopped whatever state the bullet is
    // in when the time is up.
    if (Battle::RunDown(chaegeTimer, deltaTime)) visuals.Stop(settings().visualIndex.charge, true);
}

void BulletEnemyChargeAttackController::StopChargeLoop() {
    // A handle of 0 means no loop is playing, so the calls from Shot, InitDisAppear and Release
    // can follow one another.
    if (chargeLoopSE_ == 0) return;
    Battle::StopSELoop(chargeLoopSE_);
    chargeLoopSE_ = 0;
    isZeroChargeLoopSEVolume_ = false;
}

void BulletEnemyChargeAttackController::StopPause() {
    // Reached both after the hit and from Release; the flag lets only the first call through, so
    // one start is never answered by two stops.
    if (!holdsActiveSkillPause) return;
    holdsActiveSkillPause = false;
    if (auto* enemies = Battle::EnemyManager::Of(sceneObject()->world())) enemies->StopActiveSkillPause();
}

void BulletEnemyChargeAttackController::InitDisAppear() {
    visuals.GiveBack(*this);
    StopChargeLoop();
    BulletBaseController::InitDisAppear();
}

void BulletEnemyChargeAttackController::Release() {
    // Removed early, it gives back the pause it holds.
    const bool flew = effectMoveType != EffectMoveType::None;
    StopPause();
    // Read before effectMoveType is reset below. It holds for a shot that ever left, even when its
    // pause had already ended in the normal way.
    if (flew) {
        if (auto* enemies = Battle::EnemyManager::Of(sceneObject()->world())) enemies->ExitActiveSkillPause();
    }
    StopChargeLoop();
    visuals.GiveBack(*this);
    effectMoveType = EffectMoveType::None;
    chaegeTimer.reset();
    shakeTimer.reset();
    pauseTimer.reset();
    disappearTimer.reset();
    flight.Reset();
    moveTime = kMoveTime;
    BulletBaseController::Release();
}

Engine::SceneObject* BulletBigBumpoAttackController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject(std::string());
    o->set_kept_name(Engine::KeptNames::Get("BulletBigBumpoAttack"));
    o->set_tag("Bullet");
    o->AddComponent<BulletBigBumpoAttackController>();
    return o;
}

// Keeps the default visual indices: flight 0, charge 1, hit 2 and no muzzle.
BulletEnemyChargeAttackController::Settings BulletBigBumpoAttackController::settings() const {
    Settings s;
    s.pauseTime = 0.5f;
    s.waitTime = 0.5f;
    s.shakeShare = 0.8f;
    s.followPlayer = true;
    s.appearSound = static_cast<SoundID>(50025);  // se_enemy_attack_nomal
    s.chargeLoop = static_cast<SoundID>(50046);   // se_enemy_bigbumpo_active_loop
    s.shotSound = static_cast<SoundID>(50047);    // se_enemy_bigbumpo_active_shot
    s.hitSound = static_cast<SoundID>(50048);     // se_enemy_bigbumpo_active_hit
    return s;
}

Engine::SceneObject* BulletSpiderBossAttackController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject(std::string());
    o->set_kept_name(Engine::KeptNames::Get("BulletSpiderBossAttack"));
    o->set_tag("Bullet");
    o->AddComponent<BulletSpiderBossAttackController>();
    return o;
}

// Sets no sounds, so the loop and the one-shots are skipped. The target stays where the player was
// when the shot left, and the pause lasts 1 second after the hit, followed by the 0.5 second wait.
BulletEnemyChargeAttackController::Settings BulletSpiderBossAttackController::settings() const {
    Settings s;
    s.pauseTime = 1.0f;
    s.waitTime = 0.5f;
    s.shakeShare = 1.0f;
    s.followPlayer = false;
    s.notifiesBulletGone = true;
    // The mouth's charge, the muzzle, the first shot that flies, the capture.
    s.visualIndex = {.count = 4, .charge = 0, .flight = 2, .hit = 3, .muzzle = 1};
    s.flightFacesPlayer = true;
    return s;
}

}  // namespace Ovani
