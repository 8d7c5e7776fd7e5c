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

class BulletBaseController;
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

    SpecialBallController() = default;
    // The record's guid text goes to the bodies of the next battle, as a bullet's does.
    ~SpecialBallController() override;

    // The card's special move effect (none until the ball registers, or for a card without one).
    std::optional<EffectValues> SpecialMoveEffect;
    // The record of the bullets this ball creates: its guid, the move's effect, the attack
    // scaled by the move's power, the move's attribute.
    BulletCreateParam BulletParameter;
    // The looped sound of the ball's special moment.
    SpecialBallLoop ballBuffLoopSE;
    // The aura on the ball, and the one on the racket (the kinds that dress the racket set it).
    Engine::Ref<BulletResourceBaseController> ballBuffResource;
    Engine::Ref<BulletResourceBaseController> racketBuffResource;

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
    // The battle is being torn down: a ball released now leaves the battle-wide objects it
    // touches (companion bullets, the aim, the time count) to the tear-down.
    bool IsBattleExit() const;

    // The live bullets this ball made (their create record names this ball), in the bullet
    // manager's order, so that two balls of one kind never take each other's companions.
    std::vector<BulletBaseController*> OwnBullets() const;
    // The first of them of kind T, or none.
    template <class T>
    T* OwnBullet() const {
        for (BulletBaseController* bullet : OwnBullets()) {
            if (auto* own = dynamic_cast<T*>(bullet)) return own;
        }
        return nullptr;
    }

    void InitResource() override;
    // Ends the move's time; the kinds that end by changing back call DestorySpecialBall.
    void ReturnNormalBall() override;
    // The timed change back to a normal ball (nothing for a ball whose life ran out, once the
    // wave is cleared, at the battle's tear-down, or while one change runs).
    void DestorySpecialBall();
    bool IsChanging() const { return changeElapsed_.has_value(); }

    void Initialize() override;
    void Release() override;
    void UpdateObject(float deltaTime) override;
    // The union vorch takes the field: the moment's loop stops, the trails it hid come back, the
    // ball shows at its own size and its auras go.
    void OnStartTeamSkill() override;
    // The return shot's bullet time stops the moment's loop.
    void OnStartBulletTime() override;
    // Back from the union vorch's ball return: the auras show again.
    void OnFinishBallReturn() override;

protected:
    // Entering Move: in the special moment, starts `loopSound` as ballBuffLoopSE (none: no
    // sound) and hides both trails when asked; true when in the moment. The loop stops on
    // release, at the union vorch's start and at the return shot's bullet time.
    bool EnterSpecialMoment(std::optional<SoundID> loopSound, bool hideTrails);
    // The aura's resource index, none for a kind without an aura.
    virtual std::optional<int32_t> AuraIndex() const { return 0; }
    // A visual of the ball's resource table, on the special layer under `parent` (the ball's root
    // when none); nothing, with the error logged, when the pools have none.
    BulletResourceBaseController* InstantiateResource(uint32_t resourceId, int32_t index, Engine::Transform* parent,
                                                      std::optional<Engine::Vector3> localPosition = std::nullopt);
    void ClearResource(Engine::Ref<BulletResourceBaseController>& resource);

private:
    void SetAurasActive(bool active);
    void StepChange(float deltaTime);
    void EndChange();
    std::optional<float> changeElapsed_;
    bool momentHidTrails_ = false;
    float changeAuraSize_ = 1.0f;
};

}  // namespace Ovani
