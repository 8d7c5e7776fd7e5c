/*
 * Counts the life an enemy loses and, past a threshold, arms it for a charged attack whose cycle
 * repeats until death resets it. eventType carries the cycle: Request and RequestWait,
 * NextTurnWait until the trigger sign, UIWait, RotationWait to face the players, Charge during
 * live play, Attack, then Request again. The turn player's copy decides the arming and the full
 * charge and sends both as steps, which ApplyStep takes on the other copies. Game-state notices
 * and UpdateEvent drive the rest, and an enemy-attack phase cancels a charge that has not ended.
 */
#include "battle/enemy/kinds/EnemyBigbumpoController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/enemy/kinds/FlowStates.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Self = EnemyBigbumpoController;

namespace {
constexpr float kUIWaitTime = 0.7f;
constexpr float kTurnSpeed = 5.0f;  // the turn to face the players takes 0.2 s
constexpr float kAttackTime = 1.0f;
// Seconds before the end of the attack at which the turn back begins. At kTurnSpeed the turn needs
// 0.2 s, so it fits into these 0.25 s; a slower turn would be cut short by the snap in
// ActiveSkillAttackEventExit.
constexpr float kTurnBackShare = 0.25f;
constexpr Body::Motion kAttack02{"attack_02", 1.5f, false}, kActive01{"active01", 1.0f, false}, kActive02{"active02", 1.0f, true},
    kActive03{"active03", 1.0f, true};

// The record stores w first, while the Quaternion constructor takes x, y, z, w; FromWxyz therefore
// reads index 0 last. A list of any length but four, such as an empty one, becomes a half turn
// about the vertical axis.
std::vector<float> Wxyz(const Engine::Quaternion& q) { return {q.w, q.x, q.y, q.z}; }
Engine::Quaternion FromWxyz(const std::vector<float>& v) {
    return v.size() == 4 ? Engine::Quaternion(v[1], v[2], v[3], v[0]) : Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
}
// Rebuilds a timer by running a new one forward over the elapsed time, so that its progress and
// finished state come from the timer's own rules. Dropping the old timer first means that a record
// without one leaves it empty.
void Restore(std::optional<EnemyTimer>& timer, bool exists, float length, float elapsed) {
    timer.reset();
    if (!exists) return;
    timer.emplace();
    timer->Reset(length);
    timer->Update(elapsed);
}
}  // namespace

Self::Clips::Clips()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_wait(Body::MotionHash(kModel, "wait")),
      anim_attack(Body::MotionHash(kModel, "attack")),
      anim_attack02(Body::MotionHash(kModel, "attack_02")),
      anim_active01(Body::MotionHash(kModel, "active01")),
      anim_active02(Body::MotionHash(kModel, "active02")),
      anim_active03(Body::MotionHash(kModel, "active03")) {}

const Self::Clips& Self::clips() {
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyBigbumpo", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack, kAttack02,
                                          kActive01, kActive02, kActive03});
    Body::AddKind<Self>(o);
    return o;
}

// ----------------------------------------------------------------- set-up and hooks

void Self::Start() {
    EnemyExecActiveSkillBaseController::Start();
    // A formation's enemy may stand without an appearance of its own: it reads its rows here.
    if (!isSetUp_) InitActiveAttackInfos();
    EnemyManager* enemies = Enemies();
    // Enemies without the active skill never subscribe, so the handlers below stay silent for
    // them. The check on hooks_ keeps a repeated Start from registering twice.
    if (!enemies || !IsUseActiveSkillAttack() || !hooks_.empty()) return;
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Self::NotifyGameStateInitPlay});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &Self::NotifyGameStateExitPlay});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyAttack, {this, &Self::NotifyGameStateInitEnemyAttack});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlayerChange, {this, &Self::NotifyGameStateExitPlayerChange});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyActiveSkillTriggerSign,
               {this, &Self::NotifyGameStateInitEnemyActiveSkillTriggerSign});
}

void Self::OnDestroy() {
    // The hooks go first, so no game-state moment can reach the object while it is being taken
    // down.
    hooks_.RemoveAll(*this);
    if (bumpoAttackEffectController && sceneObject()) {
        if (auto* effects = sceneObject()->world().FindOptional<Network::Ports::IEffectManager>()) {
            effects->Destroy(bumpoAttackEffectController, true, false);
        }
    }
    bumpoAttackEffectController = nullptr;
    EnemyExecActiveSkillBaseController::OnDestroy();
}

void Self::InitActiveAttackInfos() {
    // Raised before the early returns: an enemy that has no skill rows also counts as set up, and
    // Start does not read them again after InitAppear did.
    isSetUp_ = true;
    if (!activeAttackInfos || activeAttackInfos->empty()) return;
    const auto* master = Master::MasterDataManager::Instance();
    if (!master) return;
    for (const auto& info : *activeAttackInfos) {
        const auto skill = master->GetEnemyTurnSkill(info.EnemySkillTableID);
        // The loop does not stop at a match, so with several rows of this skill the last one sets
        // the values.
        if (!skill || skill->EnemySkillId != kBigBumpoAttackSkillId) continue;
        activeTurnSkillTableID = info.EnemySkillTableID;
        // The baseline for the damage watch: only life lost after this point counts towards
        // arming.
        oldLife = life;
        SettingBigbumpoFlags(BigbumpoFlag::CheckStart, true);
        // Param1 is in thousandths of a percent. With 30000 and a maxlife of 5000, the share is
        // 0.3, diffDamageMax is 1500 and the bar rate is 30. Below 1 the share falls back to a
        // tenth and the rate to 0.
        const int32_t p1 = skill->Param1;
        const double share = p1 < 1 ? 0.1 : static_cast<double>(p1) / 100000.0;
        // The product is formed in double and held to the int32 range before the cast, since
        // casting an out-of-range double is undefined.
        diffDamageMax = static_cast<int32_t>(std::clamp(static_cast<double>(maxlife) * share, 0.0,
                                                        static_cast<double>(std::numeric_limits<int32_t>::max())));
        // Param2 is whole seconds, unscaled, where the other kinds read thousandths.
        activeSkillTime = static_cast<float>(skill->Param2);
        activeTurnSkillHpBarRate = p1 < 1 ? 0 : p1 / 1000;
        AttackRateMolecule = skill->Param3;
    }
    // The marker stands at the life that remains when the threshold is reached: a rate of 30 puts
    // it at 70. A rate of 0, which any Param1 below 1000 gives, adds no marker.
    if (activeTurnSkillHpBarRate != 0) AddLifeGaugeRateMarker(100 - activeTurnSkillHpBarRate);
}

void Self::InitAppear() {
    EnemyExecActiveSkillBaseController::InitAppear();
    Body::Play(*this, clips().anim_appear);
    InitActiveAttackInfos();
}

int32_t Self::BulletPower() const {
    if (AttackRateDenominator == 0) return attackPower;
    // The product is widened to 64 bits so that it cannot overflow, then brought back into the
    // int32 range. The division drops the fraction: 101 at a rate of 3 over 2 gives 151.
    const int64_t power = int64_t{attackPower} * AttackRateMolecule / AttackRateDenominator;
    return static_cast<int32_t>(std::clamp<int64_t>(power, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Engine::Vector3 Self::ShooterEulerAngles() const { return Rotation().eulerAngles(); }

bool Self::IsDownOrDisappearing() const {
    return life <= 0 || IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear) || IsEnemyFlags(EnemyFlags::DisAppeared);
}

Engine::Quaternion Self::Rotation() const {
    return sceneObject() ? sceneObject()->transform()->rotation() : Engine::Quaternion::identity();
}

void Self::SetRotation(const Engine::Quaternion& q) {
    if (sceneObject()) sceneObject()->transform()->set_rotation(q);
}

bool Self::IsPlayState() const {
    const IBattleDirector* director = GameManager();
    return director && director->IsPlayState();
}

// The parameter is not read. The call only lowers RequestWait, the flag that keeps StepRequest
// from moving on to NextTurnWait.
void Self::SkillAttack(const EnemyBigBumpoAttackParam& /*param*/) { SettingBigbumpoFlags(BigbumpoFlag::RequestWait, false); }

// ----------------------------------------------------------------- the damage watch

void Self::LateUpdateObject(float deltaTime) {
    EnemyExecActiveSkillBaseController::LateUpdateObject(deltaTime);
    // Until CheckStart is raised, oldLife holds no baseline, and a difference taken from it would
    // count as damage.
    if (!IsUseActiveSkillAttack() || !IsBigbumpoFlags(BigbumpoFlag::CheckStart) || life == 0 || IsEnemyFlags(EnemyFlags::DisAppeared)) return;
    // Counted wide: healing lowers it, and no sum of hits wraps it. The count goes on once armed:
    // frozen at the frame it crossed, it would keep whatever hits that frame happened to hold,
    // and a watcher, whose hits arrive bunched by the relay, would hold another figure than the
    // turn player at the same barrier. Kept running, it is the life lost since counting began.
    diffDamage += int64_t{oldLife} - life;
    // The baseline moves every frame, so each change counts once: falling from 1000 to 900 adds
    // 100, and healing to 950 takes 50 off again.
    oldLife = life;
    // More than the threshold arms it; exactly the threshold does not. Armed, it stays armed.
    if (IsBigbumpoFlags(BigbumpoFlag::ActiveAttack) || eventType != EventType::None || diffDamage <= diffDamageMax) return;
    if (!sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // Other copies keep counting but do not arm themselves here; they wait for kArmStep.
    if (!room.IsMyTurn()) return;
    // The turn player's copy arms at once, as it always has; the step follows the hits that
    // crossed the threshold to the other copies, which arm as it reaches them.
    SettingBigbumpoFlags(BigbumpoFlag::ActiveAttack, true);
    room.StageKindStep(*this, kArmStep);
}

// ----------------------------------------------------------------- the game-state moments

void Self::NotifyGameStateExitPlay() {
    // Starts the first cycle only. Later cycles begin in ActiveSkillAttackEventExit, which sets
    // Request itself, so eventType is no longer None and this returns.
    if (!IsUseActiveSkillAttack() || life == 0 || !IsBigbumpoFlags(BigbumpoFlag::ActiveAttack) || eventType != EventType::None) return;
    chargeRate = 0.0f;
    eventType = EventType::Request;
    Event();
    // The request's steps are taken here, at the play's end that every client of the room passes
    // alike, rather than over the next frames of each client's own clock: the room's barrier right
    // after the play would find them at different steps. Nothing holds RequestWait meanwhile.
    if (!IsState(ObjectState::Dead) && !IsState(ObjectState::DisAppear)) {
        // The first call goes from Request to RequestWait, the second from RequestWait to
        // NextTurnWait.
        StepRequest();
        StepRequest();
    }
}

void Self::StepRequest() {
    if (eventType == EventType::Request) {
        eventType = EventType::RequestWait;
        activeSkillAnimeType = ActiveSkillAnimeType::None;
        return;
    }
    if (eventType != EventType::RequestWait || IsBigbumpoFlags(BigbumpoFlag::RequestWait)) return;
    eventType = EventType::NextTurnWait;
    SettingBigbumpoFlags(BigbumpoFlag::NextTurnWait, true);
    // The facing to come back to. The turn towards the players starts from it, and the turn back
    // and ActiveSkillAttackEventExit return to it, so it must be taken before the enemy starts
    // turning.
    backupRotationAttack = Rotation();
    rTimeAttack = 0.0f;
    SettingBigbumpoFlags(BigbumpoFlag::RotatingAttack, true);
}

// An armed enemy in mid-cycle enters the event state again as play starts; one with a skill time
// of zero does not.
void Self::NotifyGameStateInitPlay() {
    if (!IsUseActiveSkillAttack() || activeSkillTime == 0.0f || life == 0 || !IsBigbumpoFlags(BigbumpoFlag::ActiveAttack) ||
        eventType == EventType::None) {
        return;
    }
    Event();
}

// True means that the step was taken, was put off until the charge starts, or no longer matters on
// this copy. False means that the step is unknown or that the copy is in no phase that can take
// it.
bool Self::ApplyStep(int32_t step, const Engine::Vector3&) {
    if (step == kArmStep) return ApplyArmStep();
    if (step != kChargeFullStep) return false;
    // Gone on this client as on every other: nothing to charge.
    if (life == 0 || IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return true;
    // A late copy still turning to face the players takes the end as its charge starts.
    if (eventType == EventType::NextTurnWait || eventType == EventType::UIWait || eventType == EventType::RotationWait) {
        chargeEndPending_ = true;
        return true;
    }
    if (eventType != EventType::Charge) return false;
    EndCharge();
    return true;
}

bool Self::ApplyArmStep() {
    // Only a copy that counts damage towards its charged attack is armed.
    if (!IsUseActiveSkillAttack()) return false;
    // Gone on this client as on every other, or already armed (the sender's own copy, or an
    // earlier turn player's step).
    if (life == 0 || IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear) || !IsBigbumpoFlags(BigbumpoFlag::CheckStart) ||
        IsBigbumpoFlags(BigbumpoFlag::ActiveAttack)) {
        return true;
    }
    SettingBigbumpoFlags(BigbumpoFlag::ActiveAttack, true);
    return true;
}

// Reached through the full-charge step, either at once or from RotationWait when the step came
// early. This is where the rate goes to a full 1, as the Charge phase holds it below that. The new
// timer gives the Attack phase its length.
void Self::EndCharge() {
    chargeEndPending_ = false;
    chargeRate = 1.0f;
    eventType = EventType::Attack;
    disappearTimer.emplace();
    disappearTimer->Reset(kAttackTime);
    Body::Play(*this, clips().anim_active03);
    activeSkillAnimeType = ActiveSkillAnimeType::ChargeLoop;
    StopActiveSkillRemainTimeEffect();
}

void Self::NotifyGameStateInitEnemyAttack() {
    // Cleared before the phase check: an early end belongs to the play just over and must not cut
    // short the charge of a later one.
    chargeEndPending_ = false;
    if (!IsUseActiveSkillAttack() || eventType != EventType::Charge) return;
    // ChargeCancel stays raised after the exit and is lowered when the next charge starts.
    SettingBigbumpoFlags(BigbumpoFlag::ChargeCancel, true);
    ActiveSkillAttackEventExit();
}

void Self::NotifyGameStateExitPlayerChange() {
    if (eventType != EventType::NextTurnWait || !IsBigbumpoFlags(BigbumpoFlag::NextTurnWait) || !sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // One copy asks on behalf of the room. None leaves NextTurnWait here; that happens in the
    // trigger-sign notice below.
    if (room.IsMyTurn()) room.SetEnemyActiveSkillTriggerSign();
}

void Self::NotifyGameStateInitEnemyActiveSkillTriggerSign() {
    if (eventType != EventType::NextTurnWait || !IsBigbumpoFlags(BigbumpoFlag::NextTurnWait)) return;
    // Lowering the flag is what lets UpdateEvent pass from NextTurnWait to UIWait.
    SettingBigbumpoFlags(BigbumpoFlag::NextTurnWait, false);
    Event();
}

// ----------------------------------------------------------------- states

void Self::Event() {
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    EnemyExecActiveSkillBaseController::Event();
}

// With an active-skill clip under way the animation type is not None, and entering the state again
// leaves that clip running.
void Self::InitEvent() {
    // Not the enemy base's entry, which would take it off the turn-attack list.
    if (activeSkillAnimeType == ActiveSkillAnimeType::None) Body::Play(*this, clips().anim_wait, blendTime);
}

void Self::Wait() {
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    isHit = true;
    // Outside the cycle this is the ordinary wait. Within it, waiting means going back to the
    // event state, or UpdateEvent would stop advancing the cycle.
    if (!IsBigbumpoFlags(BigbumpoFlag::ActiveAttack) || eventType == EventType::None) {
        EnemyExecActiveSkillBaseController::Wait();
        return;
    }
    // A damage reaction during the cycle returns to the cycle.
    if (activeSkillAnimeType == ActiveSkillAnimeType::ChargeLoop && !IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) {
        Body::Play(*this, clips().anim_active03);
    }
    Event();
}

void Self::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // The caller's isChangeDamage is ignored: hits taken in the event state leave the state
    // unchanged, so they do not break the cycle, while in other states the change is always asked
    // for.
    EnemyExecActiveSkillBaseController::Damage(damage, force, !IsState(ObjectState::Event), isChangeDead);
}

void Self::UpdateEvent(float deltaTime) {
    EnemyExecActiveSkillBaseController::UpdateEvent(deltaTime);
    if (!IsUseActiveSkillAttack() || !IsBigbumpoFlags(BigbumpoFlag::ActiveAttack)) return;
    switch (eventType) {
        case EventType::Request:
        case EventType::RequestWait: StepRequest(); break;
        case EventType::NextTurnWait:
            if (IsBigbumpoFlags(BigbumpoFlag::NextTurnWait)) break;
            eventType = EventType::UIWait;
            rTimeUI = kUIWaitTime;
            // The flag outlasts the cycle and is cleared only by ResetActiveSkillParam, so the
            // marker's animation plays in the first cycle and not in the repeats.
            if (!IsBigbumpoFlags(BigbumpoFlag::LifeGaugeRateMarkerOFF)) {
                SettingBigbumpoFlags(BigbumpoFlag::LifeGaugeRateMarkerOFF, true);
                StartAnimationLifeGaugeRateMarker(0, false, true);
            }
            break;
        case EventType::UIWait:
            rTimeUI -= deltaTime;
            if (rTimeUI < 0.0f) {
                rTimeUI = 0.0f;
                eventType = EventType::RotationWait;
                StartEffectActiveSkillTriggerSign();
            }
            break;
        case EventType::RotationWait:
            // While movement is paused, neither the turn nor the start of the charge goes on.
            if (isMovePaused) break;
            if (IsBigbumpoFlags(BigbumpoFlag::RotatingAttack)) {
                rTimeAttack += kTurnSpeed * deltaTime;
                // Holding the progress at 1 makes the last Slerp land exactly on the target
                // rotation. The gauge is shown at that same moment, empty.
                if (rTimeAttack > 1.0f) {
                    rTimeAttack = 1.0f;
                    SettingBigbumpoFlags(BigbumpoFlag::RotatingAttack, false);
                    PlayActiveSkillRemainTimeEffect();
                    UpdateActiveSkillRemainTimeGauge(activeSkillTime, 0.0f);
                }
                SetRotation(Engine::Quaternion::Slerp(backupRotationAttack, targetRotationAttack, rTimeAttack));
                // Marks that there is a turn to undo; the Attack phase turns back only while this
                // is raised.
                SettingBigbumpoFlags(BigbumpoFlag::FrontAttack, true);
                break;
            }
            // The turn may finish before play has begun; the charge then waits here for the play
            // state.
            if (!IsPlayState()) break;
            SettingBigbumpoFlags(BigbumpoFlag::ChargeCancel, false);
            // The bullet is made at the start of the charge, and only by the turn player's copy;
            // otherwise each client would make one of its own.
            if (sceneObject() && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) CreateAttackBullet();
            Body::Play(*this, clips().anim_active01);
            activeSkillAnimeType = ActiveSkillAnimeType::Attack;
            // Holds through the charge and the attack until ActiveSkillAttackEventExit clears it.
            SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
            eventType = EventType::Charge;
            activeSkillTimer.emplace();
            activeSkillTimer->Reset(activeSkillTime);
            // Has to come last: EndCharge replaces the phase and the clip just set, and if called
            // earlier it would be overwritten by them.
            if (chargeEndPending_) EndCharge();
            break;
        case EventType::Charge: {
            // A finished timer does not end the charge by itself. The phase changes in EndCharge,
            // and until then the rate stays where the last update left it.
            if (activeSkillTimer && activeSkillTimer->finished) {
                // Only the turn player's copy, while its play lasts, ends the charge; the others
                // wait for its step, and a charge not ended by the enemy attack is cancelled on all.
                if (IsPlayState() && sceneObject() && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) {
                    AppNetworkManager::Of(sceneObject()->world()).StageKindStep(*this, kChargeFullStep);
                }
                break;
            }
            // The animation types do not follow the clip numbers: Attack goes with active01,
            // ChargeStart with active02 and ChargeLoop with active03. The resume code relies on
            // the same pairs.
            if (!Body::IsPlaying(*this) && activeSkillAnimeType != ActiveSkillAnimeType::ChargeStart) {
                Body::Play(*this, clips().anim_active02);
                activeSkillAnimeType = ActiveSkillAnimeType::ChargeStart;
            }
            const IBattleDirector* director = GameManager();
            // The charge runs on live ball play only.
            if (!IsPlayState() || (director && director->isGetSkillItem()) || isMovePaused || !activeSkillTimer) break;
            activeSkillTimer->Update(deltaTime);
            // Short of full until the step: the bullet fires at a full charge.
            chargeRate = std::min(activeSkillTimer->Progress(), kChargeShortOfFull);
            // The gauge takes seconds, not a share: half of a 10 second charge is passed as 5.
            UpdateActiveSkillRemainTimeGauge(activeSkillTime, chargeRate * activeSkillTime);
            break;
        }
        case EventType::Attack:
            // Without a timer nothing could end this phase, so the attack is left at once. A
            // record in the Attack phase that carries no timer leads here.
            if (!disappearTimer) {
                ActiveSkillAttackEventExit();
                Wait();
                break;
            }
            // With a length of 1 s the turn back starts once more than 0.75 s have passed.
            if (IsBigbumpoFlags(BigbumpoFlag::FrontAttack) && disappearTimer->time > disappearTimer->length - kTurnBackShare) {
                // The progress now runs from 1 down to 0, and the Slerp takes its complement: at
                // 0.25 the enemy is three quarters of the way back to its saved facing.
                rTimeAttack -= kTurnSpeed * deltaTime;
                if (rTimeAttack <= 0.0f) {
                    rTimeAttack = 0.0f;
                    SettingBigbumpoFlags(BigbumpoFlag::FrontAttack, false);
                }
                SetRotation(Engine::Quaternion::Slerp(targetRotationAttack, backupRotationAttack, 1.0f - rTimeAttack));
            }
            disappearTimer->Update(deltaTime);
            if (disappearTimer->finished) {
                // The order matters: the exit sets the next phase, and Wait reads it to choose
                // between the event state and the ordinary wait.
                ActiveSkillAttackEventExit();
                Wait();
            }
            break;
        case EventType::None:
        case EventType::Wait:
            break;
    }
}

// Callers must have checked sceneObject(), which is used here without a test.
void Self::CreateAttackBullet() {
    BulletCreateParam param;
    param.IsEnemy = true;
    param.GuidString = guid().ToString();
    param.AttackPower = BulletPower();
    param.Scale = 1.0f;
    param.LeftTime = 10.0f;
    param.DelayTime = 0.0f;
    param.Attribute = static_cast<int32_t>(attributeID);
    param.EnemyTurnSkillTableID = activeTurnSkillTableID;
    // Counts requests, not bullets: it rises even when no bullet port is found.
    ++bulletRequests;
    if (auto* bullets = sceneObject()->world().FindOptional<BattlePorts::IEnemyBullets>()) {
        bullets->CreateBulletBySkill(kBigBumpoAttackSkillId, 0, GetLocatorPosition(LocatorType::Attack), Engine::Vector3(), param);
    }
}

// The common way out for a finished attack, a cancelled charge and a resume outside ServiceShot.
// It may be called at any point of the turn, so it sets the saved rotation directly instead of
// turning.
void Self::ActiveSkillAttackEventExit() {
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    SetRotation(backupRotationAttack);
    rTimeAttack = 0.0f;
    chargeRate = 0.0f;
    activeSkillAnimeType = ActiveSkillAnimeType::None;
    SettingBigbumpoFlags(BigbumpoFlag::FrontAttack, false);
    Body::Play(*this, clips().anim_wait, blendTime);
    // Arming is not used up by an attack: an armed enemy goes straight to the next Request, and
    // only an unarmed one leaves the cycle.
    eventType = IsBigbumpoFlags(BigbumpoFlag::ActiveAttack) ? EventType::Request : EventType::None;
}

void Self::StartEffectActiveSkillTriggerSign() {
    PlayOneShotPan(se_enemy_active_skill_aura, 1.0f);
    if (!sceneObject()) return;
    auto* effects = sceneObject()->world().FindOptional<Network::Ports::IEffectManager>();
    // The effect is created once and kept between cycles; later cycles replay the same one. If no
    // effect manager was found, the next call tries again.
    if (!bumpoAttackEffectController && effects) {
        const Engine::Vector3 scale(targetMarkerScale, targetMarkerScale, targetMarkerScale);
        bumpoAttackEffectController =
            effects->CreateWithParent(EnemyActiveSkillTriggerSign, this, Engine::Vector3(), Engine::Vector3(), scale, "TransparentFX");
    }
    if (bumpoAttackEffectController) bumpoAttackEffectController->Play();
}

void Self::BumpoAttackEffectStop() {
    if (bumpoAttackEffectController) bumpoAttackEffectController->Stop();
}

// Lowering CheckStart stops the damage watch, and lowering ActiveAttack keeps the notices and
// UpdateEvent from taking up the cycle again. InitActiveAttackInfos has to run before counting can
// restart.
void Self::ResetActiveSkillParam() {
    for (BigbumpoFlag f : {BigbumpoFlag::CheckStart, BigbumpoFlag::ActiveAttack, BigbumpoFlag::RequestWait, BigbumpoFlag::NextTurnWait,
                           BigbumpoFlag::RotatingAttack, BigbumpoFlag::FrontAttack, BigbumpoFlag::LifeGaugeRateMarkerOFF}) {
        bigbumpoFlags.Clear(f);
    }
    diffDamageMax = 0;
    diffDamage = 0;
    oldLife = 0;
    eventType = EventType::None;
    activeSkillTimer.reset();
    chargeRate = 0.0f;
    activeSkillAnimeType = ActiveSkillAnimeType::None;
    rTimeAttack = rTimeUI = 0.0f;
}

void Self::InitWait() {
    EnemyExecActiveSkillBaseController::InitWait();
    Body::Play(*this, clips().anim_wait, blendTime);
}

void Self::InitMove() {
    EnemyExecActiveSkillBaseController::InitMove();
    Body::Play(*this, clips().anim_move);
}

void Self::InitDamage() {
    EnemyExecActiveSkillBaseController::InitDamage();
    // The clip is skipped when the base entry has already left the damage state.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().anim_damage, blendTime);
}

void Self::InitTurnAttack() {
    // Both times are set before the base entry runs, so it works with this kind's values.
    DeckHpAttackTime = 1.5f;
    turnAttackTime = 1.0f;
    EnemyExecActiveSkillBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, IsStrongAttack() ? clips().anim_attack02 : clips().anim_attack);
}

void Self::InitDisAppear() {
    // The effect is only stopped here; OnDestroy is what releases it.
    BumpoAttackEffectStop();
    EnemyExecActiveSkillBaseController::InitDisAppear();
}

void Self::InitDead() {
    EnemyExecActiveSkillBaseController::InitDead();
    Body::Play(*this, clips().anim_dead, blendTime);
    BumpoAttackEffectStop();
    ResetActiveSkillParam();
}

std::string Self::DigestState() const {
    return EnemyExecActiveSkillBaseController::DigestState() +
           fmt::format("|bigbumpo{},{},{}", bigbumpoFlags.value, static_cast<int32_t>(eventType), diffDamage);
}

// ----------------------------------------------------------------- suspend and resume

void Self::FillKindRecord(BigbumpoInterruptedData& r) {
    r.bigbumpoFlags = bigbumpoFlags.value;
    r.eventType = static_cast<int32_t>(eventType);
    r.activeSkillAnimeType = static_cast<int32_t>(activeSkillAnimeType);
    r.backupRotationAttack = Wxyz(backupRotationAttack);
    r.rTimeAttack = rTimeAttack;
    r.rTimeUI = rTimeUI;
    r.chargeRate = chargeRate;
    // Whether a timer exists is recorded apart from its values, so a missing timer can be told
    // from one with no time elapsed.
    r.IsExistActiveSkillTime = activeSkillTimer.has_value();
    if (activeSkillTimer) {
        r.activeSkillTime = activeSkillTimer->length;
        r.activeSkillTimer = activeSkillTimer->time;
    }
    r.IsExistDisappearTime = disappearTimer.has_value();
    if (disappearTimer) {
        r.disappearTime = disappearTimer->length;
        r.disappearTimer = disappearTimer->time;
    }
}

void Self::SetInterruptedData() {
    EnemyExecActiveSkillBaseController::SetInterruptedData();
    if (!kindRecord) return;
    const BigbumpoInterruptedData& r = *kindRecord;
    // Recorded values are checked before use: flags keep their low eight bits, and a phase or
    // animation type outside its range becomes None instead of an invalid enum value.
    bigbumpoFlags.value = r.bigbumpoFlags & 0xFF;
    eventType = r.eventType >= 0 && r.eventType <= 8 ? static_cast<EventType>(r.eventType) : EventType::None;
    activeSkillAnimeType =
        r.activeSkillAnimeType >= 0 && r.activeSkillAnimeType <= 3 ? static_cast<ActiveSkillAnimeType>(r.activeSkillAnimeType)
                                                                   : ActiveSkillAnimeType::None;
    backupRotationAttack = FromWxyz(r.backupRotationAttack);
    // This is a Slerp weight that the turns run between 0 and 1, so the recorded value is held to
    // that range.
    rTimeAttack = std::clamp(r.rTimeAttack, 0.0f, 1.0f);
    rTimeUI = r.rTimeUI;
    chargeRate = std::clamp(r.chargeRate, 0.0f, 1.0f);
    Restore(activeSkillTimer, r.IsExistActiveSkillTime, r.activeSkillTime, r.activeSkillTimer);
    Restore(disappearTimer, r.IsExistDisappearTime, r.disappearTime, r.disappearTimer);
}

void Self::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // The damage counted towards arming is not kept across a suspend: counting starts again
    // from the life it resumes with.
    diffDamage = 0;
    // Reads the threshold, the skill time and the attack rate from the master rows again, as the
    // record does not carry them, and takes the resumed life as the new baseline.
    InitActiveAttackInfos();
    const IBattleDirector* director = GameManager();
    // Only in ServiceShot does the cycle go on from the recorded phase. In any other state the
    // exit below sends an armed enemy back to Request and an unarmed one to None.
    if (director && director->CurrentGameState() == FlowStates::ServiceShot) {
        // The record holds no bullet, so a resumed charge needs a new one, again from the turn
        // player's copy alone.
        if (eventType == EventType::Charge && sceneObject() && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) {
            CreateAttackBullet();
        }
        if (activeSkillAnimeType == ActiveSkillAnimeType::ChargeStart) Body::Play(*this, clips().anim_active02);
        if (activeSkillAnimeType == ActiveSkillAnimeType::ChargeLoop) Body::Play(*this, clips().anim_active03);
        if (activeSkillAnimeType == ActiveSkillAnimeType::Attack) Body::Play(*this, clips().anim_active01);
    } else {
        ActiveSkillAttackEventExit();
    }
    // InitActiveAttackInfos above may have added the marker again. If it had gone before the
    // suspend, it has to be taken off once more, so this must follow that call.
    if (IsBigbumpoFlags(BigbumpoFlag::LifeGaugeRateMarkerOFF)) StartAnimationLifeGaugeRateMarker(0, false, false);
    // Tested after the exit above, which leaves an armed enemy in Request, so the effect starts
    // again for it in either case.
    if (IsBigbumpoFlags(BigbumpoFlag::ActiveAttack) && eventType != EventType::None) StartEffectActiveSkillTriggerSign();
}

}  // namespace Ovani::Battle
