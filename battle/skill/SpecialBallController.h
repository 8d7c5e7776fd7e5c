#pragma once
// SpecialBallController: what every special ball shares on top of the normal ball. At its
// registration it reads the special move that made it (its numbers, visual and attribute),
// builds the create record of the bullets it fires and hangs its aura; it knows whether the
// special move is being performed now; it plays and stops its looped sound; and when the move
// ends it changes back to a normal ball: the turn player makes a normal ball at the same place
// and heading with the same life and speed, the aura shrinks over the change, and the special
// ball is removed.
//
// The kinds derive from it and change it only through the ball's hooks.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/field/BallNormalController.h"
#include "battle/field/ObjectSetUp.h"
#include "net/ports/BattlePorts.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

class BulletResourceBaseController;

// A looped sound that one ball starts and stops; stopping it twice does nothing.
class SpecialBallLoop {
public:
    void Play(SoundID soundId);
    void Stop();
    bool IsPlaying() const { return handle_ != 0; }

private:
    uint64_t handle_ = 0;
};

class SpecialBallController : public BallNormalController {
public:
    using EffectValues = Network::Ports::IQuestData::SpecialMoveEffectValues;

    // The card's special move effect (none until the ball registers, or for a card without one).
    std::optional<EffectValues> SpecialMoveEffect;
    // The record of the bullets this ball creates: its guid, the move's effect, the attack
    // scaled by the move's power, the move's attribute.
    BulletCreateParam BulletParameter;
    // The aura on the ball.
    Engine::Ref<BulletResourceBaseController> ballBuffResource;

    // --- values the ball skill's executor sets
    int32_t ExplosionPower = 0;
    Engine::Vector3 LastBallPosition;
    // The multi-hit: its count, interval (s), launch speed and one damage record per phase
    // (EnemyDamageRendaParameter::DamageType order), which the hit fills in.
    int32_t randaNum = 0;
    float randaInterval = 0.0f, randalaunchSpeed = 0.0f;
    std::vector<EnemyDamageParameter> EnemyDamageParameters;

    // The effect's Param1..Param7 (0 without an effect or out of range).
    int32_t Param(int n) const;
    // The special move is being performed: the battle plays the special shot, or the move's
    // time has started running.
    bool InSpecialMoment() const;
    // The battle plays the special shot's performance.
    bool IsSpecialShotPerformance() const;

    void InitResource() override;
    // Ends the move's time; the kinds that end by changing back call DestorySpecialBall.
    void ReturnNormalBall() override;
    // The timed change back to a normal ball (nothing for a ball whose life ran out, once the
    // wave is over, or while one change runs).
    void DestorySpecialBall();
    bool IsChanging() const { return changeElapsed_.has_value(); }

    void Initialize() override;
    void Release() override;
    void UpdateObject(float deltaTime) override;

protected:
    // The aura's resource index, none for a kind without an aura.
    virtual std::optional<int32_t> AuraIndex() const { return 0; }
    // A visual of the ball's resource table, on the special layer under `parent` (the ball's root
    // when none); nothing, with the error logged, when the pools have none.
    BulletResourceBaseController* InstantiateResource(uint32_t resourceId, int32_t index, Engine::Transform* parent,
                                                      std::optional<Engine::Vector3> localPosition = std::nullopt);
    void ClearResource(Engine::Ref<BulletResourceBaseController>& resource);

private:
    void StepChange(float deltaTime);
    void EndChange();
    std::optional<float> changeElapsed_;
    float changeAuraSize_ = 1.0f;
};

}  // namespace Ovani
