#pragma once
// BallBaseController: the base of every ball (the normal ball and, derived from it, the special
// balls of the ball skills). On top of the field object it keeps the ball flags, a life that
// drains in play, the judgement and speed that swings set, the kinematic movement on the
// ground plane and the ball's side of wall contacts (BallMovement.cpp), its death, and the
// events that keep the other clients of a room in step.
//
// The turn player's client is authoritative: it moves the ball, judges its contacts and raises
// the events. The other clients run the same states with the ball's sphere collider as a
// trigger, take the positions the turn player streams and apply each BallInfo.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/field/ObjectBaseController.h"
#include "battle/field/BallBuffLists.h"
#include "battle/field/BallObstacleRules.h"
#include "battle/field/BallScreenGuard.h"
#include "battle/field/PositionInterpolator.h"
#include "battle/field/SkillEffectCheck.h"
#include "battle/field/SpecialBallClock.h"
#include "battle/ports/CardAbilityPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/RecycledFrames.h"
#include "framework/TimeController.h"

namespace Engine {
class SphereCollider;
}

namespace Ovani {

struct BallParam;
class BallManager;

// A damaging hit of an enemy by a ball, as a special ball's own damage sees it.
struct SpecialDamageParam {
    ObjectBaseController* enemy = nullptr;
    // The midpoint of ball and enemy, or for a critical hit the raised contact point.
    Engine::Vector3 hitPoint;
    bool isCritical = false;
};

class BallBaseController : public ObjectBaseController, public virtual Network::Ports::IBall {
public:
    using TimeController = Framework::Utility::TimeController;

    BallBaseController();
    ~BallBaseController() override;

    // --- flags
    int32_t ballFlags = 0;
    bool IsBallFlags(int32_t flags) const { return (ballFlags & flags) == flags; }
    void SetBallFlags(int32_t flags) { ballFlags |= flags; }
    void ClearBallFlags(int32_t flags) { ballFlags &= ~flags; }
    void SettingBallFlags(int32_t flags, bool on) { on ? SetBallFlags(flags) : ClearBallFlags(flags); }
    bool IsInvalid() const { return IsBallFlags(Flag(BallFlags::Invalid)); }
    bool IsTemporalWarpResist() const { return IsBallFlags(Flag(BallFlags::TemporalWarpResist)); }
    bool InWarpHole() const { return IsBallFlags(Flag(BallFlags::WarpHole)); }
    bool IsWarping() const { return IsBallFlags(Flag(BallFlags::Warping)); }
    bool IsSpecialShot() const { return IsBallFlags(Flag(BallFlags::SpecialShot)); }
    bool IsTouchEvent() const { return IsBallFlags(Flag(BallFlags::TouchEvent)); }
    bool IsFinish() const { return IsBallFlags(Flag(BallFlags::Finish)); }
    bool IsMultiOption() const { return IsBallFlags(Flag(BallFlags::MultiOption)); }
    bool IsLifeDuringConsumption() const { return IsBallFlags(Flag(BallFlags::LifeDuringConsumption)); }
    bool IsTriggerBallSlow() const { return IsBallFlags(Flag(BallFlags::TriggerBallSlow)); }
    bool IsBrake() const { return IsBallFlags(Flag(BallFlags::Brake)); }
    bool IsBuzzerBeater() const { return IsBallFlags(Flag(BallFlags::BuzzerBeater)); }

    // --- life: lifeL is always life × lifeLScale; life is taken from it
    int64_t lifeL = 0;
    int64_t lifeLScale = 100;
    int32_t decLife = 1000;
    float lifeDecRate = 1.0f;
    int32_t lifeSecond = 0, beforeLifeSecond = 0;
    int32_t decelerationBeginLife = 1000;
    int32_t blinkBeginLife = 10000;
    float blinkRate = 1.0f;
    int32_t ballBarrier = 0, safetyBarrier = 0;

    // --- judgement and speed
    float judgeRate = 100.0f;
    // 1 for a Just by tap or flick, else 0: the share of the Just speed the swing earned.
    float justSpeedRate = 0.0f;
    float basePower = 0.0f;
    float hitAngle = 0.0f;
    float curveRate = 0.0f, curveRateTemp = 0.0f, curveAngle = 240.0f;
    float controlInvalidTime = 0.5f, controlInvalidTimer = 0.0f;
    float stopTime = 0.5f;
    std::optional<TimeController> stopTimer, stopDecelerationTimer, accelerationTimer, brakeTimerController, curveDelayTimer;
    float decelerationBallSlowSpeedRate = 1.0f;
    bool IsManual = false;
    Network::Ports::IFieldObject* HoldingObstacle = nullptr;
    float MovedDistance = 0.0f;
    float morphWeight = 0.0f, morphWeightSpeed = 0.0f;
    bool morphBreaking = false;
    float morphSpeedBonusRate = 1.2f, morphAccelRate = 100.0f, morphResistRate = 200.0f, morphSpeedLimit = 50.0f;
    Engine::Vector3 morphAccelTargetScale = Engine::Vector3::one(), morphBoundTargetScale = Engine::Vector3::one();
    float morphGoodBoundPower = 10.0f, morphJustBoundPower = 200.0f;

    // --- obstacles, piercing (filled by the obstacle rules)
    float windForceThreshold = 1.0f, windAcceleration = 0.0f;
    BallObstacleRules::Brake brakeTimer;
    Engine::Vector3 WindVelocity;
    std::vector<Engine::Ref<ObjectBaseController>> collisionObstacleList;
    // The effects obstacle events created at this ball, stopped when the ball ends.
    std::vector<Network::Ports::IEffectItem*> obstacleHitEffectItems;
    int32_t transfixCounter = 0, addTransfixCountIndex = 0;
    bool isForceTransfix = false, isReflect = true, isTransfixAcceleration = false;
    // The template's objects of a ball that shows the forced piercing ("transfix" children).
    Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>> transfixHideObjects;
    // The forced piercing's effect, made at the first forced start and replayed at the next;
    // killed when the piercing ends and when the ball goes.
    Network::Ports::IEffectItem* forceTransfixEffect = nullptr;
    bool EneblePenetrationLevel = true;
    int32_t PenetrationLevel = 1000;
    // The buffs skills lay on the ball, fresh at every creation and initialisation; their timers
    // run with the ball's life drain, so they stand still while its life does.
    BallBuffLists ballBuffLists;

    // --- special balls
    float BallSkillLife = 0.0f;
    // The skill time of a special ball (BallSkillLife mirrors its time left).
    SpecialBallClock skillClock;
    // The special move's effect type (none for a normal ball): an active move's ball keeps its
    // life, and only an active buff's time runs on while a bullet fades the field or the ball
    // is paused.
    SkillEffectCheck skillEventCheck;
    int32_t addBallSkillIndex = 0;
    bool isReturnBall = false;
    float ballChangeDuration = 0.1f;
    uint32_t ResourceID = 0;
    // The ball's screen guard is on (mirrors screenGuard).
    bool IsScreenGuradedFlag = false;
    BallScreenGuard screenGuard;

    // --- identity
    int32_t AcquisitionCardIndex = 0;
    // The ability effects of the card that launched the ball, copied by its executor as the ball
    // registers (empty before, and once the ball goes back to the pool).
    Engine::RecycledFrames::Vector<BattlePorts::AbilityEffectValues> inGameAbilityEffectList;
    int32_t ballSkillID = static_cast<int32_t>(BallSkillIDs::Normal);

    // --- presentation
    Engine::Ref<Engine::SceneObject> sphere;
    Engine::Ref<Engine::SphereCollider> sphereCollider;
    Engine::Ref<Engine::SceneObject> parentRoot;
    float heightOffset = 1.0f / 3.0f, defaultHeightOffset = 0.5f;
    float dispScaleRate = 1.0f, nextDispScaleRate = 1.0f;
    Engine::Vector3 dispScale = Engine::Vector3::one();
    std::optional<TimeController> dispScaleDelayTimer;
    Engine::Vector3 markerScale = Engine::Vector3(0.0f, 0.0f, 1.0f);  // what the marker shows now
    float makerWidthScale = 1.0f;
    bool markerPlaying = false;
    // The marker's effect under parentRoot, made from the ball manager's template at creation and
    // at each initialisation, gone at release.
    Engine::Ref<Engine::SceneObject> markerEffect;
    // The template's objects shown with a ball in play and hidden when it is hidden or vanishes
    // ("glow" children).
    Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>> stopHideObjectList;
    void StartHideEffect();
    void StopHideEffect();
    // Fills stopHideObjectList and transfixHideObjects from the ball's children.
    void FindTemplateLists();
    int32_t hitSoundID = 50014;
    bool isHitShake = true;
    // The ball's own shake of a normal and of a critical hit, for the values a hit leaves at 0.
    BattlePorts::CameraShake cameraShakeNormal{0.1f, 0.8f, 0.05f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    BattlePorts::CameraShake cameraShakeCritical{0.1f, 0.8f, 0.05f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    // Shakes the game camera with `shake`, each value of 0 taken from the ball's own setting for
    // a critical or a normal hit.
    void ShakeCamera(bool isCritical, const BattlePorts::CameraShake& shake);

    // --- death
    float deadTime = 1.0f;
    std::optional<TimeController> deadTimer;

    // --- the room
    PositionInterpolator interpolator;
    float sendPositionTimer = 0.0f;
    static constexpr float sendPositionInterval = 0.1f;

    // --- IBall
    JudgeID judgeID() const override { return judge_; }
    void set_judgeID(JudgeID judge) override { judge_ = judge; }
    int32_t life() const override { return ObjectBaseController::life; }
    Engine::Vector3 eulerAngles() const override;
    Engine::Vector3 rotationSpeed() const override { return ObjectBaseController::rotationSpeed; }
    Network::Ports::IPositionInterpolator& positionInterpolator() override { return interpolator; }
    void ChangeState(ObjectState state) override;
    void OnUpdateParameters(const BallParam& param) override;
    // The count of a piercing hit, on every client from the turn player's event.
    void DecTransfixCounterSub() override;
    // The end of the piercing, on every client from the turn player's event.
    void ClearTransfixCounterSub() override;
    // The room's warp: to `position`, leaving along `direction` (none: the ball's own heading).
    void Warp(const Engine::Vector3& position, const Engine::Vector3& direction) override;
    void Brake() override;
    void SlowDown() override;
    void MissJudgeDamage() override;
    // Keeps an effect an obstacle event created at this ball: it ends with the ball.
    void AddObstacleHitEffect(Network::Ports::IEffectItem* effect) override;

    // --- states
    void Wait() { ChangeState(ObjectState::Wait); }
    void Move() { ChangeState(ObjectState::Move); }
    void Jump() { ChangeState(ObjectState::Jump); }
    void Attack() { ChangeState(ObjectState::Attack); }
    void Sleep() { ChangeState(ObjectState::Sleep); }
    void Dead();
    // On the turn player: dies here and on the other clients.
    void SetDead();
    bool IsWait() const { return IsState(ObjectState::Wait); }

    // --- life
    void SetLife(int32_t value);
    void AddBallLife(int32_t addValue);
    void DecBallLife(int32_t decValue, bool isBarrierDamage);
    void KillBall();
    void AddBallBarrier(int32_t value) { ballBarrier += value; }
    void AddSafetyBarrier(int32_t value) { safetyBarrier += value; }
    void UpdateLife(float deltaTime);
    void UpdateLifeUI(float rate, int32_t lifeValue);
    virtual void UpdateLifeRate(float /*rate*/) {}

    // --- the room
    void SendBallInfo(bool isCritical = false, float hitStopTime = 0.0f, bool isDispJudge = false, bool isHitEnemy = false);
    void OnUpdatePosition(const Engine::Vector3& position);
    void BeginFloorCountdown(BGSignatureID id);
    void EndFloorCountdown(BGSignatureID id);

    // --- movement (BallMovement.cpp)
    void UpdateSpeedNormal(float deltaTime) override;
    void StopMove(float time);
    void AccelerationMove2(float time, float startSpeed, float maxSpeed);
    void ReduceSpeed(float rate);
    void ReduceRotationSpeed(float rate) { ObjectBaseController::rotationSpeed = ObjectBaseController::rotationSpeed * rate; }
    void SetCurveRatioDelay(float rate, float delayTime);
    void SetCurveRatio(float rate);
    void HeadToward(const Engine::Vector3& pos, bool isAccel);
    void ResetBallBackSpeed() { speedPower = 17.0f; }
    void SetColliderSize(float diameter);
    void Bound(JudgeID judgeId);
    void UpdateBallSlow();
    void UpdateMorph(float deltaTime);
    // The speed a judgement gives (nothing while the ball is slow); the clamp of the
    // restitution acceleration.
    virtual void CalcSpeedPower();
    void CalcSpeedPower2();
    virtual void ClampSpeedPower();
    virtual void ResetJudge();

    // --- the racket return (BallReturn.cpp): the swing has set the judgement and its rate
    // True when the ball was returned (not while its racket stop runs, nor when it was not judged).
    bool ReturnBall(float angle, int32_t chargeStage, bool isFlick);
    // The return's mark at the ball, turned to its new heading.
    void ReturnEffect(float angle, bool isFlick);
    void InitStopTimer();
    void InitStopTimerContinuousAttack();
    bool IsStopTimer() const { return stopTimer.has_value(); }
    // The ability manager's ball speed (UpBallSpeed minus DownBallSpeed effects of the current
    // ball), in thousandths, as the last judgement took it.
    int32_t abilityBallSpeedSum = 0;

    // --- obstacles and piercing: the obstacle rules fill these in
    // Each obstacle is listed once while the ball is inside it; entering twice or leaving one
    // never entered does nothing.
    virtual void EnterObstacle(ObjectBaseController* obstacle);
    virtual void StayObstacle(ObjectBaseController* obstacle);
    virtual void ExitObstacle(ObjectBaseController* obstacle);
    bool ContainsCollisionObstacleList(const ObjectBaseController* obstacle) const;
    // Whether an ability effect the ball carries is one of `abilityEffectIDs` (never for none).
    bool IsResistObstacle(const std::vector<int32_t>& abilityEffectIDs) const;
    virtual void Curve(const Engine::Vector3& position, float vortexPower);
    void WindRadial(const Engine::Vector3& position, float windPower);
    void UpdateWindVelocity();
    // Staying in a web keeps braking; a piercing ball tears the web away instead.
    void OnSpiderWeb(bool enterObstacle, ObjectBaseController* web);
    void Braking();
    void ReleaseBrake();
    // The web's brake and the directional wind in the physics step of a moving ball.
    void StepObstacles(float deltaTime);
    void DecTransfixCounter();
    // Turn player: ends the piercing on every client through the room.
    virtual void ClearTransfixCounter();

    // --- the warp: the ball shrinks into one hole, comes out of the other grown again and flies on;
    // until it is clear of the exit hole that hole does not take it back.
    enum class BallWarpStatusID : int32_t { None = 0, BallScaleDown = 1, BallScaleUp = 2, BallWait = 3 };
    BallWarpStatusID ballWarpStatusID = BallWarpStatusID::None;
    float warpScaleDownTime = 0.3f, warpScaleUpTime = 0.3f;
    Engine::Vector3 warpDestination;
    // The hole's exit direction: the yaw the ball leaves with (none keeps its rotation).
    void UpdateWarpState(float deltaTime);
    // Leaves any hole at once, whole (a return shot takes the ball out of a warp).
    void ExitWarp();

    // --- piercing (BallTransfix.cpp): the ball passes through what it hits for a counted number
    // of hits; a Just return holds it for the manager's count.
    void InitTransfix();
    void InitTransfixCounter();
    // The count left of a started piercing, for a ball that carries one over.
    void SetTransfixCount(int32_t count);
    // A forced start shows the piercing effect on a ball whose template marks it as one that
    // shows it (transfixHideObjects), in the ball's attribute colour; its end kills the effect.
    void SetForceTransFix(bool flag);
    // Piercing forced by a start or by a buff the ball carries.
    bool IsForceTransfix() const { return isForceTransfix || ballBuffLists.HasBuffType(BallBuffType::Transfix); }
    bool IsReflect() const { return isReflect && !IsForceTransfix(); }
    int32_t TransfixCounter() const { return transfixCounter; }
    // The count the ball manager holds for this ball; 0 without an entry.
    int32_t RemainingTransfixCount() const;

    // --- buffs
    void AddBallBuff(PlayerSkillID skillID, std::shared_ptr<BallBuffParameter> parameter) {
        ballBuffLists.AddBuffParameter(skillID, std::move(parameter));
    }
    void ClearBallBuff() { ballBuffLists.ClearBuffParameter(); }
    void UpdateBallBuff(float deltaTime) { ballBuffLists.Update(deltaTime); }

    // --- presentation (BallNormalController.cpp holds the normal ball's part)
    virtual SoundID HitSoundID() const { return static_cast<SoundID>(hitSoundID); }
    // The ring of light on the floor under the turn character as a just-hit ball leaves.
    static void CreateVorchFloor(Engine::World& world);
    virtual SoundID BuildSoundId() const { return static_cast<SoundID>(IsSpecialShot() ? 30002 : 70001); }
    virtual SoundID BoundSoundId() const { return static_cast<SoundID>(60002); }
    virtual void SetMarkerColor();
    void CreateMarkerEffect();
    void PlayMarkerEffect(float scale);
    void StopMarkerEffect();
    void SetActiveMarkerEffect(bool isActive);
    void DestroyMarkerEffect();
    virtual void ForceDispScale(float scale, bool bTrail);
    virtual void UpdateDispScale(float deltaTime);
    void DispScaleDelayTime(float delayTime);
    void UpdateMarker();
    virtual void SetMaterialTexture(AttributeID /*attribute*/) {}
    virtual void Hide();
    virtual void Show();
    virtual void InitResource() {}
    // Ends the special move's time. While it has time left, the time goes and the turn player's
    // client has the room end it on every client, the cards' special-move gauges shown empty and
    // the card's special-shot mark off; with none left it changes nothing. The kinds add their
    // own end.
    virtual void ReturnNormalBall();
    // The room's end of the move: its time goes on this client too.
    void EndSpecialMoveSub() override;
    // On the turn player's client: the room's end of the move, to every client.
    void SendSpecialMoveEnd();

    // --- the hooks of the special balls (the normal ball's behaviour here). Beside these the
    // kinds override the state handlers (InitWait, InitMove, UpdateMove, InitJump, InitAttack),
    // the contact-begin and contact-end callbacks (OnCollisionEnter, OnCollisionExit, which
    // must call the base's so the contact is still judged), HitEnemy, HitSideWall and
    // HitBumperWall (called on the turn player's client as the ball meets an enemy, a side wall
    // or a bumper wall), OnStartTeamSkill, OnStartBulletTime, BuildSoundId, BoundSoundId,
    // SlowDown and CalcSpeedPower.
    // On a damaging, unguarded hit of an enemy, after the hit's effects, stop, shake and ball
    // info: true when the ball dealt its own damage, and the hit's normal damage is skipped;
    // else the damage goes out with `damageEffectType` as left here.
    virtual bool MakeSpecialDamage(const SpecialDamageParam& /*param*/, DamageEffectType& /*damageEffectType*/) {
        return false;
    }
    // The special shot's darkened moment: the SpecialShot bit, 0.1 s, Middle.
    virtual void StartScreenGuard();
    virtual void ExitScreenGuard();
    // Nothing while this ball's guard is on (start) or off (exit).
    void StartScreenGuardWithParam(uint32_t bitType, float fadeTime, DarkLevel darkLevel);
    void ExitScreenGuardWithParam(uint32_t bitType, float fadeTime, DarkLevel darkLevel);
    // Registers the special move's time (milliseconds of its effect) and the time left.
    void SetBallSkillLife(float remainSkillLife, int32_t specialMoveTimeMs);
    bool IsSpecialMoveActive() const { return skillClock.IsSpecialMoveActive(); }
    // The countdown of each frame, after the life drain.
    void UpdateBallSkillLife(float deltaTime);
    void CreateVanishEffect(EffectID effectID, SoundID soundID) override;

    // --- card and the ball's radius
    int32_t CardIndex() const { return cardIndex_; }
    void SetCardIndex(int32_t index) { cardIndex_ = index; }
    float GetRadius() const;
    float SphereRadius() const { return GetRadius(); }
    Engine::Vector3 SpherePosition() const;

    // --- steps
    BallBaseController* AsBall() override { return this; }
    int32_t TotalAttackPower() const override;
    void UpdateObject(float deltaTime) override;
    void FixedUpdateObject(float deltaTime) override;
    void Initialize() override;
    void Release() override;
    void StopObstacleHitEffects();
    void KillForceTransfixEffect();
    void Paused() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The ball's last valid pose, to which a non-finite one is reset.
    Engine::Vector3 lastValidPosition;

protected:
    void InitWait() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void ExitMove() override;
    void InitDead() override;
    void UpdateDead(float deltaTime) override;
    void InitSleep() override;

    BallManager* ballManager() const;
    // Sets the sphere collider's trigger flag from whose turn it is.
    void ApplySphereTrigger();
    // Steps of creation and initialisation shared by both.
    void ResetForFlight();
    void KeepPoseFinite();

    JudgeID judge_ = JudgeID::None;
    float warpElapsed_ = 0.0f;
    std::optional<float> warpOutYaw_;
    int32_t cardIndex_ = 0;
    bool lifeFloorBegun_[4] = {};
};

}  // namespace Ovani
