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

#include "battle/player/BattleSound.h"
#include "battle/player/CharacterBaseController.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerAnimID.h"
#include "battle/player/PlayerControl.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "battle/player/SwingRules.h"
#include "battle/player/WeaponBaseController.h"
#include "engine/math/Quaternion.h"
#include "framework/TimeController.h"

namespace Engine {
class SimpleAnimator;
}

namespace Ovani {

class PlayerManager;

enum class BackAttackState : int32_t { Attack = 0, Move = 1, Finish = 2, None = 3 };

class PlayerBaseController : public CharacterBaseController, public virtual Network::Ports::IPlayer {
public:
    PlayerBaseController();
    ~PlayerBaseController() override;

    // --- identity and turn
    int32_t orderIndex = 0;
    int32_t playerId = 0;
    int32_t playerCharacterId = 0;
    int32_t networkPlayerID = 0;
    std::string userName;
    bool isMyTurn = false;

    // --- movement
    Engine::Quaternion nextRotation = Engine::Quaternion::identity();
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

    // --- the racket, carried in the hand the animation needs
    Engine::Ref<Battle::WeaponBaseController> weaponController;
    Engine::Ref<Engine::Transform> rightHandTransform, leftHandTransform;
    void ChangeWeaponHand(bool isRight);
    void HideWeapon();
    void ShowWeapon();
    void WeaponStageStartEvent();
    void WeaponStartGame();
    void AttachRacketEffect();

    // --- animation
    std::array<int, 2> playerAnimHashID{0, 0};
    std::vector<std::string> backHandAnimationName;
    std::vector<int> backHandHashList;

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
    void Paused() override;
    void UnPaused() override;
    std::string GetPlayCue(const std::string& categoryName, int voiceIndex) const;

    // Players are made for a battle and never pooled.
    bool DoUsePool() const override { return false; }
    void Awake() override;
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

private:
    PlayerManager* Manager() const;
    bool LocalHasTurn() const;
    bool Layer0Plays(Battle::PlayerAnimID id) const;
    bool Layer0Stopped() const;
    void EnterSendingState(ObjectState state);
    void AttackVoice();
    void InitAttackLateBackFar();
    void UpdateAttackLateBackFar(float deltaTime);
    Network::Ports::IBall* FindBall(const Engine::Guid& guid) const;

    std::unique_ptr<PlayerControl> playerControl;
    Network::Ports::IBall* swingBall_ = nullptr;  // the ball of the swing being entered, during Attack only
};

}  // namespace Ovani
