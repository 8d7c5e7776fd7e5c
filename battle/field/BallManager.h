#pragma once
// BallManager: the balls on the field and the tuning values of ball play. It creates balls
// through the object registry, sets each new ball up on every client, keeps the balls and the
// controlled balls (the first is the current ball), counts nested pauses and applies changes
// to all balls. A ball whose turn is over is removed at the end of its frame by the turn player.
//
// The registers of pending ball skills, running special shots and piercing counters belong to
// the skills that use them; only what the normal ball needs is kept here.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/BallBackPositionController.h"
#include "battle/field/FieldIds.h"
#include "battle/field/FieldObjectTables.h"
#include "battle/field/FieldSnapshot.h"
#include "battle/field/BallRegisters.h"
#include "battle/field/BallReturnRules.h"
#include "battle/field/ObjectTypeManager.h"
#include "engine/core/Members.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "framework/SingletonComponent.h"
#include "net/ports/FieldObjectPorts.h"

namespace Ovani {

class BallBaseController;

// The create parameter of a ball, as the engine's JSON text of these fields in this order.
struct BallCreateParam {
    int32_t CardIndex = 0;
    int32_t Life = 0;  // 0: the card's ball time
    ObjectState State = ObjectState::Invalid;
    uint32_t BallSkillTableID = 0;  // sent, not read
    int32_t LifeMax = 0;  // 0: the card's ball time
    float SpeedPower = 0.0f;
    float BallSkillTime = 0.0f;  // 0: the special move's time
    int32_t GeneralObject = 0;   // always empty
    int32_t TransfixCount = 0;
    float MovedDistance = 0.0f;
    OVANI_RECORD(BallCreateParam, Field("CardIndex", &BallCreateParam::CardIndex), Field("Life", &BallCreateParam::Life),
                 Field("State", &BallCreateParam::State), Field("BallSkillTableID", &BallCreateParam::BallSkillTableID),
                 Field("LifeMax", &BallCreateParam::LifeMax), Field("SpeedPower", &BallCreateParam::SpeedPower),
                 Field("BallSkillTime", &BallCreateParam::BallSkillTime),
                 Field("GeneralObject", &BallCreateParam::GeneralObject),
                 Field("TransfixCount", &BallCreateParam::TransfixCount),
                 Field("MovedDistance", &BallCreateParam::MovedDistance));
};

class BallManager : public Framework::SingletonComponent<BallManager>,
                    public ObjectTypeManager,
                    public Network::Ports::IBallManager {
public:
    // --- tuning (the scene may set other values)
    float initBallSpeed = 0.5f;
    float justSpeed = 16.0f, goodSpeed = 12.0f, lateNearSpeed = 16.0f, lateFarSpeed = 16.0f;
    float charge1JustSpeed = 29.0f, charge2JustSpeed = 33.0f, missSpeed = 10.0f, cruiseBallSpeed = 8.0f;
    float maxBallSpeed2 = 30.0f, minBallSpeed2 = 6.0f;
    float maxBaseSpeed = 2.0f, minBaseSpeed = 0.8f;
    float maxSlowDownBaseSpeed = 0.8f, minSlowDownBaseSpeed = 0.8f;
    float slowDownBaseSpeedUpRate = -0.2f;
    float wallReduceSpeedRate = 0.9f, wallReduceMinSpeed = 2.0f;
    float reduceRotationSpeedRate = 0.8f;
    struct ObstacleDecelerationRates {
        float spikeDecelearationRate = 0, spikeRotateDecelearationRate = 0, windDecelearationRate = 0,
              windRotateDecelearationRate = 0, warpDecelearationRate = 0, warpRotateDecelearationRate = 0;
    } obstacleDecelearationRates;
    struct ObstacleAccelerationRates {
        float windAccelerationRate = 0, windRotateAccelerationRate = 0;
    } obstacleAccelerationRates;
    Engine::Vector3 addForce;
    float adjustSideWallAngle = 20.0f, adjustSideWallAdjustValue = 10.0f;
    float adjustBumperWallAngle = 30.0f, adjustBumperWallAdjustValue = 0.5f;
    bool isDecelerationCheckDistance = true;
    float decelerationDistance = 8.0f, decelerationSpeedRate = 0.8f;
    float decelerationHoldDistance = 8.0f;
    int32_t decLife = 1000;
    float markerZValueBegin = 2.0f, markerZValue = 3.0f;
    int32_t transfixCount = 1;
    float hitStopTime = 0.1f;
    // The racket stops and the hit-angle limits; the speeds above are the table's.
    BallReturnTuning racketTuning;
    BallReturnTuning ReturnTuning() const;
    float damageHitStopTime = 0.5f;
    Engine::Vector3 defaultOffset{0.0f, 0.0f, 1.2167f};
    float specialMoveResourceDisappearDuration = 1.0f;
    std::shared_ptr<BallColorTable> ballColorTable;
    bool isDebugBallSpeed = false;
    // The marker effect each ball makes under its visible part.
    static constexpr const char* kMarkerEffectAddress = "field/ball_marker";
    static Engine::SceneObject* BuildMarkerEffect(Engine::Scene& scene);
    std::string makerEffectTemplate;
    // The points balls return to, made under the manager at creation.
    std::string ballBackPositionTemplate;
    Engine::Ref<BallBackPositionController> ballBackPositionController;

    // --- live state
    bool isFastShot = false;
    Engine::Vector3 lastPosition;
    bool IsAccelerateBall = false;

    // --- creation and removal
    void CreateBall(int32_t ballSkillID, int32_t ballIndex, int32_t cardIndex, const Engine::Vector3& position,
                    const Engine::Vector3& rotation, int32_t life, ObjectState state, uint32_t ballSkillTableID,
                    float ballSkillTime, int32_t lifeMax, float speedPower, int32_t transfixCount, float movedDistance);
    void CreateNormalBall(const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t life, ObjectState state,
                          int32_t lifeMax, float speedPower, int32_t transfixCount, float movedDistance);
    void Create(ObjectID objectID, int32_t cardIndex, const Engine::Vector3& position, const Engine::Vector3& rotation,
                int32_t life, ObjectState state, uint32_t ballSkillTableID, float ballSkillTime, int32_t lifeMax,
                float speedPower, int32_t transfixCount, float movedDistance);
    void AddBall(BallBaseController& ball, float ballSkillTime);
    void Destroy(BallBaseController* ball);

    // --- queries
    BallBaseController* CurrentBallController() const;
    int32_t CurrentLife() const;
    int32_t CurrentMaxLife() const;
    BallBaseController* FindBall(const Engine::Guid& guid) const;
    BallBaseController* FindIndex(int index) const;
    std::vector<BallBaseController*> Balls() const;
    // The balls the turn controls, oldest first.
    std::vector<BallBaseController*> ControlBalls() const;
    // The same balls into `out` (cleared first), for a caller polling every frame that keeps
    // its storage.
    void ControlBalls(std::vector<BallBaseController*>& out) const;
    // Balls and ControlBalls as they are now, without an allocation while the field is small: a
    // loop over them may still add balls or take them off.
    FieldSnapshot<BallBaseController> BallsNow() const;
    FieldSnapshot<BallBaseController> ControlBallsNow() const;
    float AnySlowRate() const;
    bool IsAnySlow() const { return AnySlowRate() != 1.0f; }
    bool IsAnyTriggerSlow() const;
    // The nearest ball within decelerationHoldDistance of the player at `playerPosition` that is
    // in front of it and coming toward it (forward z below 0); of equally near balls the later.
    BallBaseController* GetPlayerHoldNearBall(const Engine::Vector3& playerPosition) const;
    // Some ball is ahead of the player at `playerPosition` by at most decelerationHoldDistance in z.
    bool IsPlayerHold(const Engine::Vector3& playerPosition) const;
    bool IsPaused() const { return pauseRefCounter_.load() != 0; }
    const BallColorTableEntity* GetColorTable(AttributeID attribute) const;
    // The back-position object's point (the origin, with an error, when there is none).
    Engine::Vector3 GetBallBackPosition() const;

    // --- on all balls
    void PausedAll() override;
    void UnPausedAll() override;
    void ResetPaused();
    void SleepAll();
    void SetBallLayerAll(const std::string& layerName);
    void SetDispScaleRateAll(float rate);
    void SetLifeAll(int32_t life);
    void StopMoveAll(float time);
    // On the balls the turn controls: their life, barrier and safety barrier grow by `value`;
    // their time runs at `timeScale`.
    void AddBallLifeAll(int32_t value);
    void AddBallBarrierAll(int32_t value);
    void AddSafetyBarrierAll(int32_t value);
    void SetTimeScaleAll(float timeScale);
    // The current ball stands at `position` (the angle is not applied); the first ball draws in
    // the layer named by `layer`.
    void SetCurrentBallPosition(const Engine::Vector3& position, float angle);
    void SetCurrentBallLayer(LayerID layer);
    void HideAll();
    void ShowAll();
    void RemoveTransfixCount(int32_t addIndex) { registers.RemoveTransfixCount(addIndex); }
    void RemoveSpecialShot(int32_t addIndex) { registers.RemoveSpecialShot(addIndex); }
    // The pending ball skills, the special shots in flight and the piercing counters.
    BallRegisters registers;
    // The balls of that kind, in the order they were registered.
    std::vector<BallBaseController*> GetTargetBallList(ObjectID objectID) const;
    // Starts each pending ball skill again on its ball through the player skills (which act on
    // the turn player's client only); the shot's set-up then clears the register.
    void ExecSkill();
    void ClearSkill() { registers.ClearSkill(); }
    // The special moves' visuals on the field (the time increase's clocks) shrink away over
    // specialMoveResourceDisappearDuration and go back to the pool.
    void ClearSpecialMoveResource();

    // --- IBallManager
    Network::Ports::IBall* Find(const Engine::Guid& guid) override;
    Network::Ports::IBall* CurrentBall() override;
    int ControlBallCount() const override { return static_cast<int>(controlBallLists_.size()); }
    void ChangeStateAll(ObjectState state) override;
    void DestroyAll() override;
    void InitShotAll() override;
    void SetNextDispScaleRateAll(float dispScaleRate, float delayTime) override;

    // --- ObjectTypeManager
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    void RemoveList(ObjectBaseController& object) override;
    void UpdateObject(float deltaTime) override;

    void Awake() override;
    void OnDestroy() override;

private:
    // On recycled blocks: every battle's first shot lists its balls anew.
    Engine::RecycledFrames::Vector<Engine::Ref<ObjectBaseController>> controlBallLists_;
    std::atomic<int32_t> pauseRefCounter_{0};
};

}  // namespace Ovani
