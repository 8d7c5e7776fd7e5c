/*
 * Runs one player character as a state machine: an entry call such as Wait, Shot or Attack sets
 * the state, and the matching Init, Update and Exit methods do its work. On the client that has
 * the turn, the entry calls also send the change to the room; on the others, the same calls replay
 * it without sending. UpdateObject is the frame's spine: control, base state update, footsteps,
 * the continued-attack window, the judge guide and the smoothed turn, in that order. Most states
 * end when animation layer 0 stops, so playerAnimHashID and the animator together decide when
 * control returns to Wait. Awake must run first, because it makes playerControl, which the pause,
 * touch and timer methods use without a check.
 */
#include "battle/player/PlayerBaseController.h"

#include <cmath>
#include <utility>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/player/ObjectRandomPlaySE.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerVoiceController.h"
#include "battle/ports/EffectPorts.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/ports/SlowMotionPorts.h"
#include "engine/anim/SimpleAnimator.h"
#include "framework/input/TouchManager.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Battle::PlayerAnimID;
namespace Rules = Battle::SwingRules;
namespace Ports = Network::Ports;

namespace {

// A character without a player manager (a test of one character) swings with the defaults.
const PlayerTuning& TuningOf(const PlayerManager* manager) {
    // Static, so the reference handed out stays valid after the call.
    static const PlayerTuning defaults;
    return manager ? static_cast<const PlayerTuning&>(*manager) : defaults;
}

constexpr int32_t kSoundSwingMiss = 20006;  // se_swing_miss
constexpr int32_t kSoundSliding = 20001;    // se_sliding

// Lets go of the character's stick on every client, without sending its spot (the run's end
// sends that).
void ReleaseStick(PlayerBaseController& player) {
    // A stick already at rest sends nothing. The field is written directly because
    // set_DragDirection would also send the spot while the state is still Move.
    if (player.dragDirection == Engine::Vector2()) return;
    player.dragDirection = Engine::Vector2();
    AppNetworkManager& room = AppNetworkManager::Of(player.sceneObject()->world());
    if (room.IsMyTurn()) room.PlayerMoveJoyStick(player.dragDirection);
}

}  // namespace

PlayerBaseController::PlayerBaseController() = default;
PlayerBaseController::~PlayerBaseController() = default;

PlayerManager* PlayerBaseController::Manager() const { return PlayerManager::Instance(); }

// Asks the battle director, not the isMyTurn field: that one is this character's own flag, set by
// Appear and cleared by Disappear, and it says nothing about which client is driving.
bool PlayerBaseController::LocalHasTurn() const {
    const auto* director = GameManager();
    return director && director->IsMyTurn();
}

// Caches the search result. A null result does not count as cached, so a character whose model
// arrives later is searched again at the next call.
Engine::SimpleAnimator* PlayerBaseController::Animator() const {
    if (Engine::SimpleAnimator* a = animator_.get()) return a;
    Engine::SimpleAnimator* found = sceneObject() ? sceneObject()->GetComponentInChildren<Engine::SimpleAnimator>(true) : nullptr;
    animator_ = found;
    return found;
}

Ports::IBall* PlayerBaseController::FindBall(const Engine::Guid& guid) const {
    auto* balls = sceneObject()->world().Find<Ports::IBallManager>();
    return balls ? balls->Find(guid) : nullptr;
}

// The fields that come from the asset (weaponTemplate, baseScale, playerFootSteps,
// backHandAnimationName) must be filled in before this runs, since they are read here. The
// footstep sound is also fixed here from isMan and floorMaterial; whoever changes either one later
// has to store GetFootStepSoundID() again.
void PlayerBaseController::Awake() {
    CharacterBaseController::Awake();
    speedPower = 0.0f;
    if (!weaponTemplate.empty() && !weaponController.get()) {
        // The racket waits hidden until the character shows it.
        if (Engine::SceneObject* made = Engine::Instantiate(weaponTemplate, weaponOffset, Engine::Quaternion::identity())) {
            weaponController = made->GetComponentInChildren<Battle::WeaponBaseController>(true);
            HideWeapon();
        }
    }
    playerEffectController = sceneObject()->GetComponentInChildren<Battle::PlayerEffectController>(true);
    if (!playerControl) playerControl = std::make_unique<PlayerControl>(*this);
    if (Engine::Transform* root = rootTransform.get()) root->set_localScale(Engine::Vector3(baseScale, baseScale, baseScale));
    // Names are turned into hashes once, so that each animation start only compares integers. A
    // name that does not parse is dropped, and its animation then counts as forehand.
    backHandHashList.clear();
    for (const std::string& name : backHandAnimationName) {
        if (auto id = Battle::ParsePlayerAnimID(name)) backHandHashList.push_back(Battle::HashOf(*id));
    }
    footStepSoundID = GetFootStepSoundID();
    playerFootStepControl.Init(playerFootSteps);
    if (auto* calls = sceneObject()->GetComponentInChildren<Battle::Ports::IEffectCalls>(true)) {
        // The reference can hold only a component, so the interface is cast across to it here and
        // back again in InitWait.
        effectCallController = dynamic_cast<Engine::Component*>(calls);
    }
}

void PlayerBaseController::Start() {
    CharacterBaseController::Start();
    isGravity = false;
    AttackEffectSetVisible(false);
}

void PlayerBaseController::OnDestroy() {
    // A racket carried in a hand goes with the character's own objects; one elsewhere goes here.
    if (Battle::WeaponBaseController* weapon = weaponController.get(); weapon && !weapon->sceneObject()->isDestroying()) {
        weapon->transform()->SetParent(nullptr, true);
        Engine::Destroy(weapon->sceneObject());
    }
    weaponController = nullptr;
    CharacterBaseController::OnDestroy();
}

void PlayerBaseController::PlayEffect(Battle::PlayerEffectController::ID id) {
    if (Battle::PlayerEffectController* effects = playerEffectController.get()) effects->Play(id);
    // Told even when the character has no effect controller, so the battle flow does not depend on
    // the visual being there.
    TellSpecialShotEffect(id, true);
}

void PlayerBaseController::StopEffect(Battle::PlayerEffectController::ID id) {
    if (Battle::PlayerEffectController* effects = playerEffectController.get()) effects->Stop(id);
    TellSpecialShotEffect(id, false);
}

void PlayerBaseController::TellSpecialShotEffect(Battle::PlayerEffectController::ID id, bool isPlaying) {
    if (id != Battle::PlayerEffectController::ID::SpecialShot) return;
    if (auto* flow = sceneObject()->world().Find<Battle::Ports::IPlayerEventFlow>()) flow->TutorialSpecialShotEffect(isPlaying);
}

void PlayerBaseController::AttackEffectSetVisible(bool visible) {
    if (Engine::SceneObject* effect = attackEffect.get()) effect->SetActive(visible);
}

SoundID PlayerBaseController::GetFootStepSoundID() const {
    constexpr int32_t kFootManBeach = 20010;  // se_foot_man_beach: a stage without a known floor
    const PlayerManager* manager = Manager();
    if (!floorMaterial || !manager) return static_cast<SoundID>(kFootManBeach);
    return manager->GetFootStepSoundId(isMan, *floorMaterial);
}

// --- animation -----------------------------------------------------------------------------------

bool PlayerBaseController::IsBackHandPlayerAnimHash(int hash) const {
    for (int h : backHandHashList) {
        if (h == hash) return true;
    }
    return false;
}

void PlayerBaseController::ChangeWeaponHand(bool isRight) {
    Battle::WeaponBaseController* weapon = weaponController.get();
    Engine::Transform* hand = (isRight ? rightHandTransform : leftHandTransform).get();
    // Nothing moves unless both the racket and that hand exist, so a model lacking one hand keeps
    // the racket where it was.
    if (weapon && hand) weapon->transform()->SetParent(hand, false);
}

void PlayerBaseController::HideWeapon() {
    if (Battle::WeaponBaseController* w = weaponController.get(); w && w->sceneObject()->activeSelf()) w->sceneObject()->SetActive(false);
}
void PlayerBaseController::ShowWeapon() {
    if (Battle::WeaponBaseController* w = weaponController.get(); w && !w->sceneObject()->activeSelf()) w->sceneObject()->SetActive(true);
}
void PlayerBaseController::WeaponStageStartEvent() {
    if (Battle::WeaponBaseController* w = weaponController.get()) w->StageStartEvent();
}
void PlayerBaseController::WeaponStartGame() {
    if (Battle::WeaponBaseController* w = weaponController.get()) w->StartGame();
}
void PlayerBaseController::AttachRacketEffect() {
    if (Battle::WeaponBaseController* w = weaponController.get()) w->AttachRacketEffect();
}

// Every animation start goes through here, which keeps the recorded hash, the racket hand and the
// animator in step. Hash 0 is refused because 0 in playerAnimHashID means that nothing is
// recorded, and layers 0 and 1 are the array's whole range. Only layer 0 picks the hand: a hash in
// backHandHashList puts the racket in the left hand, any other in the right. The hash is recorded
// even when there is no animator.
void PlayerBaseController::PlayAnimationAnimHashID(int layerIndex, int animationHash, float fadeTime, float startRate) {
    if (animationHash == 0 || layerIndex < 0 || layerIndex > 1) return;
    if (layerIndex == 0) ChangeWeaponHand(!IsBackHandPlayerAnimHash(animationHash));
    playerAnimHashID[static_cast<size_t>(layerIndex)] = animationHash;
    if (Engine::SimpleAnimator* a = Animator()) a->Play(layerIndex, animationHash, fadeTime, startRate);
}

void PlayerBaseController::PlayAnimationAnimID(int layerIndex, PlayerAnimID animation, float fadeTime, float startRate) {
    if (animation == PlayerAnimID::Invalid) return;
    PlayAnimationAnimHashID(layerIndex, Battle::HashOf(animation), fadeTime, startRate);
}

// The recorded hash stays after its animation has ended, so the animator must also report that the
// layer is still playing.
bool PlayerBaseController::Layer0Plays(PlayerAnimID id) const {
    const Engine::SimpleAnimator* a = Animator();
    return playerAnimHashID[0] == Battle::HashOf(id) && a && a->IsPlaying(0);
}

// No animator counts as stopped. States that wait for an animation to end then finish at their
// next update instead of hanging.
bool PlayerBaseController::Layer0Stopped() const {
    const Engine::SimpleAnimator* a = Animator();
    return !a || !a->IsPlaying(0);
}

const std::string& PlayerBaseController::GetPlayCue(const std::string& categoryName, int voiceIndex) const {
    return Battle::ObjectRandomPlaySE::CueName(playerCharacterId, categoryName, voiceIndex);
}

// --- state entries -------------------------------------------------------------------------------

void PlayerBaseController::EnterSendingState(ObjectState state) {
    // The state is entered here first and sent afterwards. A copy gets the same change through
    // StateChange and passes through this method too, but LocalHasTurn is false there, so the
    // event is not echoed.
    stateMachine.SetState(state);
    if (LocalHasTurn()) AppNetworkManager::Of(sceneObject()->world()).PlayerStateChange(*this, state);
}

void PlayerBaseController::Wait() {
    isHit = true;
    EnterSendingState(ObjectState::Wait);
}
void PlayerBaseController::Shot() { EnterSendingState(ObjectState::Shot); }
void PlayerBaseController::ShotWait() { EnterSendingState(ObjectState::ShotWait); }

// Enters the state without sending it, unlike Wait, Shot and ShotWait. The facing is reset first,
// so the entrance starts turned to the front.
void PlayerBaseController::Appear() {
    SetForceRotation(Engine::Quaternion::identity());
    isMyTurn = true;
    stateMachine.SetState(ObjectState::Appear);
}

void PlayerBaseController::Disappear(bool afterRemove) {
    isMyTurn = false;
    CharacterBaseController::Disappear(afterRemove);
}

void PlayerBaseController::StateChange(ObjectState state) {
    switch (state) {
        case ObjectState::Wait: Wait(); break;
        case ObjectState::Shot:
            // The turn player's release turned its character to the front before the serve; the
            // copy turns with it, so the pose looks the same on every client.
            SetForceRotation(Engine::Quaternion::identity());
            Shot();
            break;
        case ObjectState::ShotWait: ShotWait(); break;
        default: break;
    }
}

void PlayerBaseController::Move(const Engine::Vector3& /*position*/) {
    // The position is ignored, since UpdateMove steers by dragDirection. Entering Move again while
    // already running is avoided because InitMove would reset the start point and speedPower.
    if (!IsState(ObjectState::Move)) stateMachine.SetState(ObjectState::Move);
}

void PlayerBaseController::set_eulerAngles(const Engine::Vector3& euler) {
    // Changes only the current rotation. UpdateObject goes on turning the character toward
    // nextRotation from here; SetForceRotation is the call that makes a facing stay.
    transform()->set_rotation(Engine::Quaternion::Euler(euler));
}

void PlayerBaseController::set_DragDirection(const Engine::Vector2& direction) {
    // The comparison is exact, so a finger held still costs no traffic, while the smallest change
    // of the stick is sent.
    if (direction == dragDirection) return;
    dragDirection = direction;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsMyTurn()) return;
    room.PlayerMoveJoyStick(direction);
    // The copies take the new stick a flush later than this client does: each run starts from
    // (and, at the stop, ends at) the spot sent here.
    if (IsState(ObjectState::Move)) SendMovePosition();
}

void PlayerBaseController::SendMovePosition() {
    if (!LocalHasTurn()) return;
    AppNetworkManager::Of(sceneObject()->world()).PlayerMovePosition(*this, position());
}

void PlayerBaseController::SyncMovePosition(const Engine::Vector3& position) { set_position(position); }

void PlayerBaseController::set_swingPlace(const Engine::Vector3& position, const Engine::Vector3& target) {
    swingPlace_ = SwingPlace{position, target};
}

void PlayerBaseController::SetForceRotation(const Engine::Quaternion& rotation) {
    // Both values are set together. With only the transform changed, the smoothing at the end of
    // UpdateObject would pull the character back to its former facing.
    nextRotation = rotation;
    transform()->set_rotation(rotation);
}

void PlayerBaseController::SetJudgeGuide(Battle::JudgeGuideController* guide) {
    // A null guide is ignored and leaves the held one in place; ResetJudgeGuide is the way to let
    // go. Holding a guide is also what lets touches through and keeps playerControl updating.
    if (!guide) return;
    judgeGuideController = guide;
    guide->set_IsActive(true);
    guide->set_IsDisp(true);
}

void PlayerBaseController::ResetJudgeGuide() {
    if (Battle::JudgeGuideController* guide = judgeGuideController.get()) guide->set_IsActive(false);
    judgeGuideController = nullptr;
}

// --- per frame -----------------------------------------------------------------------------------

void PlayerBaseController::OnTouchEvent(const Framework::Touch::TouchParameter& parameter) {
    const auto* director = GameManager();
    // Without the guide the character is not the one being controlled, so its touches are dropped
    // here although it still listens to the touch manager.
    if (!director || !director->IsMyTurn() || !director->isPlay() || !judgeGuideController.get()) return;
    playerControl->TouchEvent(parameter);
}

void PlayerBaseController::OnEnable() {
    CharacterBaseController::OnEnable();
    if (auto* touches = Framework::Touch::TouchManager::Instance()) touches->OnTouchEvent.Add({this, &PlayerBaseController::OnTouch});
}

void PlayerBaseController::OnDisable() {
    // Removes the same object and method pair that OnEnable added. Without this, the manager would
    // go on calling a character that is disabled or gone.
    if (auto* touches = Framework::Touch::TouchManager::Instance()) touches->OnTouchEvent.Remove({this, &PlayerBaseController::OnTouch});
    CharacterBaseController::OnDisable();
}

void PlayerBaseController::Paused() {
    // The control stops before the character and, in UnPaused, resumes after it, so it is never
    // active over a paused character.
    playerControl->set_IsPaused(true);
    CharacterBaseController::Paused();
}

void PlayerBaseController::UnPaused() {
    CharacterBaseController::UnPaused();
    playerControl->set_IsPaused(false);
}

void PlayerBaseController::InitAnimationCancelTimer(JudgeID judge) { playerControl->InitAnimationCancelTimer(judge); }
void PlayerBaseController::InitAttackCancelTimer(JudgeID judge) { playerControl->InitAttackCancelTimer(judge); }
void PlayerBaseController::InitAnimationCancelTimerFirstShot() { playerControl->InitAnimationCancelTimerFirstShot(); }
void PlayerBaseController::InitAttackCancelTimerFirstShot() { playerControl->InitAttackCancelTimerFirstShot(); }
bool PlayerBaseController::IsShotReturnOK() const { return playerControl->IsShotReturnOK(); }

void PlayerBaseController::UpdateObject(float deltaTime) {
    // Runs ahead of the pause check: the control has its own paused flag, set in Paused. The
    // ground shadow below also keeps following the chest during a pause.
    if (judgeGuideController.get()) playerControl->Update(deltaTime);
    if (isSwitchDispMode) {
        if (const Engine::Transform* chest = chestTransform.get()) circleShadowPosition = chest->position();
    }
    if (isPaused) return;
    UpdateHandUp();
    CharacterBaseController::UpdateObject(deltaTime);
    // A continued attack asked for after a flick swing starts now; after a tap the request waits
    // to be cleared with the Attack state.
    if (isContinuousAttack && isFlickReturn && IsState(ObjectState::Attack)) {
        isContinuousAttack = false;
        continuousAttackTimer.reset();
        ContinuousAttack();
    }
    if (const Engine::SimpleAnimator* a = Animator()) {
        // Footsteps follow the time of the animation on layer 0, not the distance covered, so they
        // keep pace with the feet. GetPan places the sound.
        if (playerFootStepControl.Update(playerAnimHashID[0], a->CurrentTime(0), a->GetDuration(0))) Battle::PlaySE(footStepSoundID, 1.0f, GetPan());
    }
    if (continuousAttackTimer) {
        continuousAttackTimer->Update(deltaTime);
        // Dropping the timer is what closes the window, since IsCheckContinuousAttack only asks
        // whether one exists. The window does not run down during a pause.
        if (continuousAttackTimer->IsFinish()) continuousAttackTimer.reset();
    }
    if (Battle::JudgeGuideController* guide = judgeGuideController.get(); guide && isMyTurn) {
        const Engine::Vector3 p = position();
        // The guide lies on the ground, so it takes x and z from the character and keeps height 0.
        guide->UpdatePosition(Engine::Vector3(p.x, 0.0f, p.z));
    }
    Engine::Transform* t = transform();
    // Covers a share of the remaining turn each frame: at 1/60 s the factor is 15/60 = 0.25, a
    // quarter of what is left. Quick at first, it slows near the target.
    t->set_rotation(Engine::Quaternion::Lerp(t->rotation(), nextRotation, deltaTime * 15.0f));
}

// --- plain states --------------------------------------------------------------------------------

void PlayerBaseController::InitWait() {
    CharacterBaseController::InitWait();
    // Back at rest, an effect a swing called for ends with it.
    if (const auto* director = GameManager(); director && director->isPlay()) {
        if (auto* calls = dynamic_cast<Battle::Ports::IEffectCalls*>(effectCallController.get())) calls->ResetAll();
    }
    // Wait can be entered again while its loop is already running; the check keeps the loop from
    // jumping back to its start.
    if (!Layer0Plays(PlayerAnimID::wait_loop)) PlayAnimationAnimID(0, PlayerAnimID::wait_loop, 0.2f);
}

void PlayerBaseController::InitMove() {
    const Engine::Vector3 p = position();
    // Only the depth comes from endMovePosition; x and y are where the character stands now.
    move.startMovePosition = Engine::Vector3(p.x, p.y, move.endMovePosition.z);
    speedPower = 0.0f;
}

void PlayerBaseController::UpdateMove(float deltaTime) {
    const auto* director = GameManager();
    if (!director || !director->isPlay()) {
        // Leaving Move this way runs ExitMove, which lets go of the stick and sends the final
        // spot.
        if (!IsState(ObjectState::Wait)) Wait();
        return;
    }
    const PlayerTuning& tuning = TuningOf(Manager());
    const float m = dragDirection.magnitude();
    // Inside the dead zone the character neither moves nor changes its animation, but it stays in
    // Move.
    if (m < tuning.moveOffset) return;
    const float span = tuning.moveOffsetMax - tuning.moveOffset;
    // Speed grows in a straight line from the dead zone to the full stick. With moveOffset 10 and
    // moveOffsetMax 60, a stick of length 35 gives (35 - 10) / 50 = 0.5, half speed; 60 or more
    // gives full speed. When the two limits are equal or reversed, any stick past the dead zone
    // means full speed, which avoids a division by zero.
    const float k = span > 0.0f ? Engine::Mathf::Clamp01((m - tuning.moveOffset) / span) : 1.0f;
    const Engine::Vector3 dir = Engine::Vector3(dragDirection.x, 0.0f, dragDirection.y).normalized();
    // The minus sign turns the stick's direction around: a stick to +x runs the character toward
    // -x, and the stick's y drives z the same way.
    const Engine::Vector3 v = dir * (-k * tuning.normalMoveSpeed * deltaTime);
    if (!Layer0Plays(PlayerAnimID::move_run_forward)) PlayAnimationAnimID(0, PlayerAnimID::move_run_forward, 0.1f);
    Engine::Vector3 next = position() + v;
    if (const Battle::PlayerMoveRangeController* range = moveRange.get()) next = range->MoveRect().Clamp(next);
    set_position(next);
    // Faces along v as it was before clamping, so the character keeps its running pose when the
    // range edge holds it. 57.29578 turns radians into degrees: for v pointing to -x, atan2 gives
    // -pi/2, which is -90 degrees. Only the target is set; UpdateObject does the turning.
    nextRotation = Engine::Quaternion::Euler(0.0f, std::atan2(v.x, v.z) * 57.29578f, 0.0f);
}

void PlayerBaseController::ExitMove() {
    // However the run ends (a stop, a swing, the end of play), the copies end it at this spot.
    // When the end of play cuts it short, the finger may still hold the stick, and each copy
    // runs on the stick it holds until the turn's end reaches it: the stick is let go first, so
    // the copies stop at the spot that follows.
    if (const auto* director = GameManager(); director && !director->isPlay()) ReleaseStick(*this);
    SendMovePosition();
    // Forgets the run, so Layer0Plays no longer reports it and the next Move starts its animation
    // anew.
    playerAnimHashID[0] = 0;
    CharacterBaseController::ExitMove();
}

void PlayerBaseController::InitShot() {
    if (auto* voice = sceneObject()->GetComponentInChildren<Battle::PlayerVoiceController>(true)) {
        Battle::PlayVoice(voice->shotServeSe.GetPlayCue(playerCharacterId, 0));
    }
    PlayAnimationAnimID(0, PlayerAnimID::atk_hold_atk);
}
void PlayerBaseController::UpdateShot(float /*deltaTime*/) {
    // The serve pose ends by itself. Wait sends the change only from the client that has the turn.
    if (Layer0Stopped()) Wait();
}

void PlayerBaseController::InitShotWait() {
    Battle::PlayVoice(GetPlayCue("shot_pull", 1));
    PlayAnimationAnimID(0, PlayerAnimID::atk_hold_start);
}
void PlayerBaseController::UpdateShotWait(float /*deltaTime*/) {
    // The pull-back plays once and then gives way to the hold loop. The hash check makes the
    // switch happen once, even when the layer keeps reporting that it is stopped, as it does
    // without an animator.
    if (Layer0Stopped() && playerAnimHashID[0] != Battle::HashOf(PlayerAnimID::atk_hold_loop)) {
        PlayAnimationAnimID(0, PlayerAnimID::atk_hold_loop);
    }
}

void PlayerBaseController::InitDamage() { PlayAnimationAnimID(0, PlayerAnimID::damage, 0.1f); }
void PlayerBaseController::UpdateDamage(float /*deltaTime*/) {
    if (Layer0Stopped()) Wait();
}

void PlayerBaseController::InitDead() {
    if (auto* voice = sceneObject()->GetComponentInChildren<Battle::PlayerVoiceController>(true)) {
        Battle::PlayVoice(voice->continueSe.GetPlayCue(playerCharacterId, 0));
    }
    PlayAnimationAnimID(0, PlayerAnimID::dead, 0.2f);
}

void PlayerBaseController::InitAppear() {
    // A new entrance: the pain voice may speak again, and the skill-shot voices start over.
    voiceDamageParam = -1;
    Battle::PlayerVoiceController* voices = Voices();
    if (voices) voices->shotSkillSe.ResetPlayIndex();
    ShowWeapon();
    PlayAnimationAnimID(0, PlayerAnimID::stagein);
    set_position(TuningOf(Manager()).defaultPlayerPosition);
    // The same timer serves InitDisAppear. One left over from there would make UpdateAppear go by
    // time instead of by the animation.
    appearTimer.reset();
    if (AppNetworkManager::Of(sceneObject()->world()).IsMultiplay()) {
        const Engine::SimpleAnimator* a = Animator();
        // In multiplayer the entrance lasts as long as the animation's length, whatever the
        // animator does later. stagein must already be playing on layer 0, or the duration read
        // would belong to the animation before it.
        appearTimer.emplace(a ? a->GetDuration(0) : 0.0f, false, 0.0f);
    }
    // The entrance voice: a cheer for the deck when its hit points are low.
    const auto* flow = sceneObject()->world().Find<Battle::Ports::IPlayerEventFlow>();
    if (flow && flow->IsWarningDeckHp()) {
        PlayerVoiceHpWarning();
    } else if (voices) {
        Speak(voices->turnStartSe.GetPlayCue(playerCharacterId, 0));
    }
}

void PlayerBaseController::UpdateAppear(float deltaTime) {
    // With a timer, its end leads straight to Wait and the change flow is not told. Without one,
    // the end of the animation does both.
    if (appearTimer) {
        appearTimer->Update(deltaTime);
        if (appearTimer->IsFinished()) Wait();
        return;
    }
    if (Layer0Stopped()) {
        Wait();
        if (auto* flow = sceneObject()->world().Find<Battle::Ports::IPlayerChangeFlow>()) flow->set_isFinishPlayerChange(true);
    }
}

void PlayerBaseController::InitDisAppear() {
    appearTimer.emplace(appearTime, false, 0.0f);
    // The walk starts one unit toward -z from the default spot and takes appearTime seconds, 0.5
    // by default.
    startDisAppear = TuningOf(Manager()).defaultPlayerPosition + Engine::Vector3(0.0f, 0.0f, -1.0f);
    set_position(startDisAppear);
}

void PlayerBaseController::UpdateDisAppear(float deltaTime) {
    if (!appearTimer) return;
    const float t = appearTimer->Update(deltaTime);
    const PlayerManager* manager = Manager();
    const PlayerTuning& tuning = TuningOf(manager);
    // Both the manager and the defaults are handled, so a character without a manager still has a
    // place to go: the default position plus its offset.
    const Engine::Vector3 end = manager ? manager->PlayerStartPosition() : tuning.defaultPlayerPosition + tuning.defaultPlayerOffset;
    set_position(Engine::Vector3::Slerp(startDisAppear, end, t));
    if (appearTimer->IsFinish()) {
        appearTimer.reset();
        Wait();
    }
}

// --- the swing -----------------------------------------------------------------------------------

void PlayerBaseController::Attack(bool isFlick, Ports::IBall* ball, float param) {
    if (IsState(ObjectState::Dead)) {
        // A dead character does not swing. The place that came with this swing is dropped too, or
        // a later swing would start from it.
        swingPlace_.reset();
        return;
    }
    if (LocalHasTurn() && ball) {
        // The swing is aimed from and at the points as sent (at the wire's precision), so every
        // client's copy turns and dives exactly as this one does, whatever its ball copy's lag.
        const SwingPlace sent{HalfVector3(position()).ToVector3(), HalfVector3(ball->position()).ToVector3()};
        swingPlace_ = sent;
        AppNetworkManager::Of(sceneObject()->world()).PlayerAttack(*this, isFlick, ball, param, sent);
    }
    // Moves the character before the state is entered, because InitAttack measures the direction
    // and distance to the ball from position(). A copy must get its place through set_swingPlace
    // before Attack is called. With no place set, the swing starts where the character stands.
    if (swingPlace_) set_position(swingPlace_->position);
    returnBallGuid = ball ? ball->guid() : Engine::Guid();
    isFlickReturn = isFlick;
    // Only a negative param means left: -0.3 is left, 0 and 0.3 are right. A tap leaves the last
    // flick's side as it was.
    if (isFlick) isFlicReturnkLeft = !(param >= 0.0f);
    // Hands the ball to InitAttack, which runs inside SetState, and is cleared straight after.
    // Later steps must look the ball up by returnBallGuid, as it may be gone by then.
    swingBall_ = ball;
    stateMachine.SetState(ObjectState::Attack);
    swingBall_ = nullptr;
}

void PlayerBaseController::InitContinuousAttackTimer() {
    const PlayerTuning& tuning = TuningOf(Manager());
    continuousAttackTimer = Rules::ContinuousAttackWindow(attackJudgeID, tuning.continuousAttackTime,
                                                          tuning.GetAnimationCancelTime(JudgeID::Just));
}

void PlayerBaseController::InitAttack() {
    if (auto* camera = sceneObject()->world().Find<Battle::Ports::IGameCameraBlur>()) camera->EndBlur(false);
    StopHandUp(true);
    Battle::PlaySE(static_cast<SoundID>(kSoundSwingMiss), 1.0f, GetPan());
    // Everything the last swing left behind is cleared before the ball is looked at. A swing at no
    // ball, or at a dead one, then keeps the judgement Invalid and cannot inherit an earlier dive
    // or backhand.
    attackJudgeID = JudgeID::Invalid;
    attackRotateTimer.reset();
    isBackHandAttack = false;
    isContinuousAttack = false;
    backAttackState = BackAttackState::Attack;
    diveKind = Rules::DiveKind::None;

    Ports::IBall* ball = swingBall_;
    const bool live = ball && !ball->IsState(ObjectState::Dead) && ball->life() > 0;
    // Takes the place and empties the field in one step, even if the ball turns out not to be
    // live, so no place can serve two swings.
    const std::optional<SwingPlace> place = std::exchange(swingPlace_, std::nullopt);
    Engine::Vector3 d;
    if (live) {
        d = (place ? place->target : ball->position()) - position();
        // Height is left out, so the body stays upright and the length is measured along the
        // ground: (3, 1.5, 4) becomes (3, 0, 4), with length 5.
        d.y = 0.0f;
        // A ball exactly at the character's spot gives no direction to look along, so it faces the
        // front.
        attackRotate = d.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(d) : Engine::Quaternion::identity();
        attackLength = d.magnitude();
        attackJudgeID = ball->judgeID();
        if (attackJudgeID == JudgeID::LateBackFar) Battle::PlaySE(static_cast<SoundID>(kSoundSliding), 1.0f, GetPan());
        AttackVoice();
    } else {
        attackRotate = Engine::Quaternion::identity();
        attackLength = 0.0f;
    }
    // Must come after the judgement is read, since the length of the window depends on it.
    InitContinuousAttackTimer();

    // A flick's side is the one it was aimed at, remembered for the continued attack's spin.
    const Rules::SwingChoice swing = Rules::ChooseSwing(isFlickReturn, isFlicReturnkLeft ? -1.0f : 1.0f, attackJudgeID, d.x);
    isBackHandAttack = swing.backhand;
    diveKind = swing.dive;
    if (swing.dive != Rules::DiveKind::None) {
        // Plans the slide from attackRotate, attackLength and diveKind, so those have to be set by
        // now. It also plays the dive's own animation in place of the chosen swing's.
        InitAttackLateBackFar();
    } else {
        PlayAnimationAnimID(0, swing.animation);
    }
    if (live) {
        // A sound id of 0 means this judgement has no hit sound; only the swing sound played above
        // is heard.
        if (const int32_t hit = Rules::HitSoundId(attackJudgeID)) Battle::PlaySE(static_cast<SoundID>(hit), 1.0f, GetPan());
    }
    SetForceRotation(attackRotate);
}

void PlayerBaseController::AttackVoice() {
    auto* voice = sceneObject()->GetComponentInChildren<Battle::PlayerVoiceController>(true);
    if (!voice) return;
    Battle::ObjectRandomPlaySE* set = nullptr;
    switch (Rules::VoiceOf(attackJudgeID)) {
        case Rules::SwingVoice::Vorch: set = &voice->shotVorchSe; break;
        case Rules::SwingVoice::Normal: set = &voice->shotNormalSe; break;
        case Rules::SwingVoice::Diving: set = &voice->shotDivingSe; break;
        case Rules::SwingVoice::None: return;
    }
    const std::string cue = set->GetPlayCue(playerCharacterId, 0);
    // A swing voice that is still playing is left to finish, so quick swings do not talk over each
    // other.
    if (cue.empty() || (attackVoiceSoundObject && Battle::IsPlayVoice(attackVoiceSoundObject))) return;
    attackVoiceSoundObject = Battle::PlayVoice(cue);
}

void PlayerBaseController::InitAttackLateBackFar() {
    const PlayerTuning& tuning = TuningOf(Manager());
    const bool flick = isFlickReturn;
    attackRotateTimer.emplace(flick ? tuning.moveReturnTimeLateFarFlick : tuning.moveReturnTimeLateFar, false, 0.0f);
    attackStartPosition = position();
    // Both legs are planned now: attackPosition ends the slide, attackPositionNext the roll. A
    // flick and a tap have their own durations and rates.
    const Rules::DivePlan plan = Rules::PlanDive(attackStartPosition, attackRotate, attackLength,
                                                 flick ? tuning.moveReturnRateTimeLateFarFlick : tuning.moveReturnRateTimeLateFar);
    attackPosition = plan.attackPosition;
    attackPositionNext = plan.attackPositionNext;
    PlayAnimationAnimID(0, Rules::DiveAnimation(diveKind, 0));
}

void PlayerBaseController::UpdateAttack(float deltaTime) {
    // The chase is picked by the judgement here but by the dive kind in InitAttack, so ChooseSwing
    // has to give a dive for LateBackFar and for no other judgement.
    if (attackJudgeID == JudgeID::LateBackFar) {
        UpdateAttackLateBackFar(deltaTime);
    } else if (Layer0Stopped()) {
        Wait();
    }
}

void PlayerBaseController::UpdateAttackLateBackFar(float deltaTime) {
    if (backAttackState == BackAttackState::Finish || backAttackState == BackAttackState::None) return;
    if (attackRotateTimer) {
        float t = attackRotateTimer->Update(deltaTime);
        if (attackRotateTimer->IsFinish()) {
            attackRotateTimer.reset();
            // The last step is set to exactly 1, so the leg reaches its planned end whatever the
            // length of the final frame.
            t = 1.0f;
        }
        SetForceRotation(attackRotate);
        const Battle::PlayerMoveRangeController* range = moveRange.get();
        set_position(range ? Rules::DivePosition(attackStartPosition, attackPosition, t, range->OutRangeRect())
                           : Engine::Vector3::Slerp(attackStartPosition, attackPosition, t));
        return;
    }
    // A leg is over only when its timer has run out and its animation has stopped; whichever takes
    // longer sets the pace.
    if (!Layer0Stopped()) return;
    if (backAttackState == BackAttackState::Attack) {
        const PlayerTuning& tuning = TuningOf(Manager());
        backAttackState = BackAttackState::Move;
        // The roll starts from the slide's planned end and plays the second animation of the same
        // dive kind.
        attackStartPosition = attackPosition;
        attackPosition = attackPositionNext;
        attackRotateTimer.emplace(isFlickReturn ? tuning.moveReturnTimeLateFarRollingFlick : tuning.moveReturnTimeLateFarRolling,
                                  false, 0.0f);
        PlayAnimationAnimID(0, Rules::DiveAnimation(diveKind, 1));
    } else if (backAttackState == BackAttackState::Move) {
        backAttackState = BackAttackState::Finish;
        Wait();
    }
}

void PlayerBaseController::ExitAttack() {
    // This is where a request made during a tap swing ends, since UpdateObject starts a continued
    // attack only after a flick.
    isContinuousAttack = false;
    CharacterBaseController::ExitAttack();
}

void PlayerBaseController::InitContinuousAttack() {
    attackJudgeID = JudgeID::Invalid;
    // The ball is found again by its guid because it may have vanished since the swing. The
    // character still plays its spin then; only the curve and the locks are left out.
    if (Ports::IBall* ball = FindBall(returnBallGuid)) {
        const PlayerTuning& tuning = TuningOf(Manager());
        // The ball's heading, its yaw, gives the strength of the curve, with curveRangeMax as the
        // tuning for it.
        const float rate = Rules::ContinuousAttackCurveRate(ball->eulerAngles().y, tuning.curveRangeMax);
        playerControl->InitAttackCancelTimeContinuousAttack();
        playerControl->InitAnimationCancelTimeContinuousAttack();
        if (auto* real = dynamic_cast<BallBaseController*>(ball)) {
            // The ball stops on the racket for the continued swing's moment, then curves away.
            const BallManager* balls = BallManager::Instance();
            real->SetCurveRatioDelay(rate, balls ? balls->ReturnTuning().hitStopTimeContinuousAttack : 0.2f);
            real->InitStopTimerContinuousAttack();
        }
    }
    if (isFlickReturn) {
        // The second spin is named for the opposite side: a flick aimed left plays atk_spin_2nd_r,
        // one aimed right atk_spin_2nd_l.
        PlayAnimationAnimID(0, isFlicReturnkLeft ? PlayerAnimID::atk_spin_2nd_r : PlayerAnimID::atk_spin_2nd_l);
    }
}

void PlayerBaseController::UpdateContinuousAttack(float /*deltaTime*/) {
    // Only the animation holds this state, so when nothing is playing it ends at its first update.
    if (Layer0Stopped()) Wait();
}

void PlayerBaseController::ExitContinuousAttack() {
    ObjectBaseController::ExitContinuousAttack();
    isDragDirection = false;
}

}  // namespace Ovani
