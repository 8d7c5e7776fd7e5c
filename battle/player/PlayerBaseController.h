#pragma once
// PlayerBaseController: one player character on the field, the figure of a deck card's character
// that runs sideways under the ball and swings at it. Every client holds the same characters; the
// turn player's client drives the current one and raises the room events by which the others
// replay its states, runs and swings on their copies.
//
// The swing: Attack tells the other clients, enters the Attack state, turns to the ball and plays
// the swing, sound and voice its judgement selects (SwingRules); a far-late ball is chased in two
// legs, a slide to it and a roll beyond; a Just opens a short window in which a flick swing may
// be followed by a continued attack that curves the ball.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/BattleSound.h"
#include "battle/player/CharacterBaseController.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerAnimID.h"
#include "battle/player/PlayerControl.h"
#include "battle/player/PlayerEffectController.h"
#include "battle/player/PlayerFootStepControl.h"
#include "battle/player/PlayerEventTypes.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "battle/player/SwingRules.h"
#include "battle/player/WeaponBaseController.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Quaternion.h"
#include "framework/TimeController.h"

namespace Engine {
class AvatarMask;
class Light;
class SimpleAnimator;
}

namespace Ovani::Battle {
class OvaniCharacterToneShaderController;
class PlayerVoiceController;
}  // namespace Ovani::Battle

namespace Ovani {

class BallBaseController;
class PlayerManager;

enum class BackAttackState : int32_t { Attack = 0, Move = 1, Finish = 2, None = 3 };

// One model of the character (the battle model and the detailed one), as its asset gives it.
struct PlayerTransforms {
    Engine::Ref<Engine::SceneObject> model;
    std::shared_ptr<Engine::AvatarMask> avatarMask;
    Engine::Ref<Engine::Transform> rightHandTransform, leftHandTransform, chestTransform, headTransform, moveOffsetTransform;
    std::vector<Engine::Ref<Engine::SceneObject>> OptionParts;
};

// The player's record in the suspend file: the field object's, and whether it had the turn.
using PlayerInterruptedData = Battle::PlayerInterruptedData;

class PlayerBaseController : public CharacterBaseController, public virtual Network::Ports::IPlayer {
public:
    PlayerBaseController();
    ~PlayerBaseController() override;

    // --- identity and turn
    int32_t orderIndex = 0;
    int32_t playerId = 0;
    int32_t playerCharacterId = 0;
    int32_t networkPlayerID = 0;
    // On kept blocks: each battle's player bodies are new, and a name is past the small-string room.
    Engine::RecycledFrames::String userName;
    bool isMyTurn = false;

    // --- movement
    Engine::Quaternion nextRotation = Engine::Quaternion::identity();
    // The aim pose of the chest and head (Euler degrees) while the service shot is aimed.
    Engine::Vector3 chestRotation, headRotation;
    Engine::Vector3 ChestRotation() const { return chestRotation; }
    void set_ChestRotation(const Engine::Vector3& rotation) { chestRotation = rotation; }
    Engine::Vector3 HeadRotaion() const { return headRotation; }
    void set_HeadRotaion(const Engine::Vector3& rotation) { headRotation = rotation; }
    Engine::Vector2 dragDirection;
    bool isDragDirection = false;
    float appearTime = 0.5f;
    Engine::Vector3 startDisAppear;
    std::optional<Framework::Utility::TimeController> appearTimer;
    // The stage's move range; none leaves the character unbounded.
    Engine::Ref<Battle::PlayerMoveRangeController> moveRange;

    // The judge guide while this character holds it.
    Engine::Ref<Battle::JudgeGuideController> judgeGuideController;
    void SetJudgeGuide(Battle::JudgeGuideController* guide);
    void ResetJudgeGuide();

    // --- footsteps: the floor's sound at the times each animation gives
    bool isMan = true;
    std::vector<Battle::PlayerFooStep> playerFootSteps;
    Battle::PlayerFootStepControl playerFootStepControl;
    // None until the stage's floor is known: then the player manager's sound for it.
    std::optional<Battle::StageFloorMaterial> floorMaterial;
    SoundID footStepSoundID{};
    SoundID GetFootStepSoundID() const;

    // --- the character's asset: the racket's template address (empty: no racket) and where it is
    // made, the models' root and its uniform scale, the swing effect (hidden until shown)
    std::string weaponTemplate;
    Engine::Vector3 weaponOffset;
    Engine::Ref<Engine::Transform> rootTransform;
    float baseScale = 1.0f;
    Engine::Ref<Engine::SceneObject> attackEffect;
    void AttackEffectSetVisible(bool visible);

    // --- the racket, carried in the hand the animation needs
    Engine::Ref<Battle::WeaponBaseController> weaponController;
    Engine::Ref<Engine::Transform> rightHandTransform, leftHandTransform;
    // The current model's other bones, and where the round ground shadow is drawn: under the
    // chest once a display mode has been chosen.
    Engine::Ref<Engine::Transform> chestTransform, headTransform, moveOffsetTransform;
    Engine::Vector3 circleShadowPosition;

    // --- the character's own effects (the special-shot aura), found when it is made
    Engine::Ref<Battle::PlayerEffectController> playerEffectController;
    void PlayEffect(Battle::PlayerEffectController::ID id);
    void StopEffect(Battle::PlayerEffectController::ID id);
    // The special-shot aura tells the battle flow (the tutorial lets the shot go with it).
    void TellSpecialShotEffect(Battle::PlayerEffectController::ID id, bool isPlaying);
    void ChangeWeaponHand(bool isRight);
    void HideWeapon();
    void ShowWeapon();
    void WeaponStageStartEvent();
    void WeaponStartGame();
    void AttachRacketEffect();

    // The character's animation-driven effect calls (a component implementing Ports::IEffectCalls
    // on it or a child), found when it is made; none when it has none.
    Engine::Ref<Engine::Component> effectCallController;

    // --- animation
    std::array<int, 2> playerAnimHashID{0, 0};
    std::vector<std::string> backHandAnimationName;
    std::vector<int> backHandHashList;

    // --- staged moments, voices and display modes
    EventType eventType = EventType::Invalid;
    PlayerChangeType playerChangeType = PlayerChangeType::Normal;
    bool isEventCurrentPlayer = false;
    bool isMainPlayer = false;
    TeamSkillAttackSubState teamSkillAttackSubState = TeamSkillAttackSubState::Attack;
    std::optional<Framework::Utility::TimeController> teamSkillAttackTimer;
    int voiceDamageParam = -1;
    int32_t playerCostumeId = 0;
    Battle::ModelMode dispMode = Battle::ModelMode::Low;
    bool isSwitchDispMode = false;
    std::array<PlayerTransforms, 2> transforms;
    Engine::Ref<Engine::SceneObject> currentModel;
    std::vector<Engine::Ref<Battle::OvaniCharacterToneShaderController>> toneShaderController, toneShaderControllerHigh;

    void EventGameStart();
    void EventResult(bool isMain);
    void EventTeamSkill();
    void EventTeamSkillAttack();
    void EventWaveEndWin();
    void EventWaveEndLose();
    void EventPlayerChangeOnePlayer();
    void PlayerChange(bool bNextPlayer, PlayerChangeType type, bool isContinue);
    bool IsSkillAttackStartEffect() const { return teamSkillAttackTimer && teamSkillAttackTimer->IsFinish(); }
    void PlayerVoiceStartGame();
    void PlayerVoiceGameFinish();
    void PlayVoiceGameover();
    void PlayVoiceUnionStart();
    void PlayVoiceFromCategory(const std::string& categoryName, int voiceIndex);
    std::string GetSkillVoice();
    void PlayerVoiceHpWarning();
    // A new damage level speaks once; the character then faces forward and takes the hit.
    void PlayerDamageVoice(int damageParam);
    void PlayerVoiceDamageReset() { voiceDamageParam = -1; }
    // The first call always switches; later ones only when the mode changes.
    void SwitchDispMode(Battle::ModelMode mode);
    Engine::SceneObject* GetModel(Battle::ModelMode mode) const { return transforms[static_cast<size_t>(mode)].model.get(); }
    void SetLowModelToneLight(Engine::Light* light);
    void SetHighModelToneLight(Engine::Light* light);
    // Lowers the hand raised toward a slowed ball (forced: at once, the enemies' pace restored).
    void StopHandUp(bool bForce);

    // --- the raised hand toward a slowed ball (PlayerHandUp.cpp)
    bool isHandUp = false;
    // The hand plays on the upper-body layer over the run.
    bool isHandUpUpperBody = false;
    bool isAnimationUpperBody = false;
    Engine::Ref<BallBaseController> blurBall;
    Battle::PlayerAnimID handUpAnim = Battle::PlayerAnimID::Invalid;
    // While in play: the slow motion begins and ends with the balls, and the character raises
    // its hand on the ball's side, standing or (on the upper body) running.
    void UpdateHandUp();

    // --- the swing
    std::optional<Framework::Utility::TimeController> continuousAttackTimer;
    bool isFlickReturn = false;
    bool isFlicReturnkLeft = false;
    bool isBackHandAttack = false;
    BackAttackState backAttackState = BackAttackState::Move;
    Engine::Guid returnBallGuid;
    Battle::SwingRules::DiveKind diveKind = Battle::SwingRules::DiveKind::None;
    Engine::Quaternion attackRotate = Engine::Quaternion::identity();
    Engine::Vector3 attackStartPosition, attackPosition, attackPositionNext;
    float attackLength = 0.0f;
    JudgeID attackJudgeID = JudgeID::Invalid;
    std::optional<Framework::Utility::TimeController> attackRotateTimer;
    bool isContinuousAttack = false;
    Battle::VoiceHandle attackVoiceSoundObject;

    JudgeID AttackJudgeID() const { return attackJudgeID; }
    bool IsCheckContinuousAttack() const { return continuousAttackTimer.has_value(); }
    bool IsContinuousAttack() const { return isContinuousAttack; }
    void set_IsContinuousAttack(bool value) { isContinuousAttack = value; }

    // --- IPlayer
    void Attack(bool isFlickReturn, Network::Ports::IBall* ball, float param) override;
    void Move(const Engine::Vector3& position) override;
    void set_isMoveContinue(bool value) override { isMoveContinue = value; }
    void set_eulerAngles(const Engine::Vector3& euler) override;
    // A change goes to the other clients from the turn player; the same value again does nothing.
    void set_DragDirection(const Engine::Vector2& direction) override;
    void set_IsDragDirection(bool value) { isDragDirection = value; }
    // Where the turn player's character stands as the room carried it: the copy runs on its own
    // frames between the stick's events, which reach it up to a flush late, and comes back to the
    // turn player's spot at each of them.
    void SyncMovePosition(const Engine::Vector3& position) override;
    void set_swingPlace(const Engine::Vector3& position, const Engine::Vector3& target) override;

    // --- states
    using CharacterBaseController::Attack;
    using CharacterBaseController::StateChange;
    void Wait() override;
    void Shot();
    void ShotWait();
    void Appear() override;
    void Disappear(bool afterRemove) override;
    // The room's player state change: only Wait, Shot and ShotWait are taken.
    void StateChange(ObjectState state) override;
    void SetForceRotation(const Engine::Quaternion& rotation);

    // --- animation
    void PlayAnimationAnimHashID(int layerIndex, int animationHash, float fadeTime = 0.0f, float startRate = 0.0f);
    void PlayAnimationAnimID(int layerIndex, Battle::PlayerAnimID animation, float fadeTime = 0.0f, float startRate = 0.0f);
    bool IsBackHandPlayerAnimHash(int hash) const;
    Engine::SimpleAnimator* Animator() const;

    void InitContinuousAttackTimer();
    // The control's locks, started after a swing and around the first shot.
    void InitAnimationCancelTimer(JudgeID judge);
    void InitAttackCancelTimer(JudgeID judge);
    void InitAnimationCancelTimerFirstShot();
    void InitAttackCancelTimerFirstShot();
    bool IsShotReturnOK() const;
    PlayerControl& Control() { return *playerControl; }
    // A touch, taken while this client has the turn, the battle is in play and the character
    // holds the judge guide.
    void OnTouchEvent(const Framework::Touch::TouchParameter& parameter);
    // The character listens to the touch manager while its object is active.
    void OnEnable() override;
    void OnDisable() override;
    void Paused() override;
    void UnPaused() override;
    const std::string& GetPlayCue(const std::string& categoryName, int voiceIndex) const;

    // --- the suspend file
    void StackInterruptedData() override;
    // A text that is not a player record restores nothing (reported).
    void LoadInterruptedData(const std::string& originText) override;

    // Players are made for a battle and never pooled.
    bool DoUsePool() const override { return false; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateObject(float deltaTime) override;

protected:
    void InitWait() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void ExitMove() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void ExitAttack() override;
    void InitContinuousAttack() override;
    void UpdateContinuousAttack(float deltaTime) override;
    void ExitContinuousAttack() override;
    void InitShot() override;
    void UpdateShot(float deltaTime) override;
    void InitShotWait() override;
    void UpdateShotWait(float deltaTime) override;
    void InitDamage() override;
    void UpdateDamage(float deltaTime) override;
    void InitDead() override;
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitDisAppear() override;
    void UpdateDisAppear(float deltaTime) override;
    void InitPlayerChange() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;

private:
    // The model's animator, found once: the search walks the character's children.
    mutable Engine::Ref<Engine::SimpleAnimator> animator_;
    PlayerManager* Manager() const;
    bool LocalHasTurn() const;
    bool Layer0Plays(Battle::PlayerAnimID id) const;
    bool Layer0Stopped() const;
    void EnterSendingState(ObjectState state);
    void AttackVoice();
    void InitAttackLateBackFar();
    void UpdateAttackLateBackFar(float deltaTime);
    Network::Ports::IBall* FindBall(const Engine::Guid& guid) const;
    Battle::PlayerVoiceController* Voices() const;
    void Speak(const std::string& cue);
    void EnterEvent(EventType type);

    void OnTouch(Framework::Touch::TouchParameter& parameter) { OnTouchEvent(parameter); }
    std::unique_ptr<PlayerControl> playerControl;
    Network::Ports::IBall* swingBall_ = nullptr;  // the ball of the swing being entered, during Attack only
    // The next swing's place from the turn player's event (or the turn player's own, rounded as
    // it was sent); used once by the swing it came with.
    std::optional<SwingPlace> swingPlace_;
    // Where the character stands now, sent to every client and taken by it, the sender too.
    void SendMovePosition();
};

}  // namespace Ovani
