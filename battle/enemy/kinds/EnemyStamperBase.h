#pragma once
// What the two stampers share: the hover above the field and the stamp, carried in the attack
// state: drop to the ground over `DropTime`, stay there `StopTime`, lift back to the hover
// height over `LifeUpTime`, then the route (when it has one) or waiting. What starts a stamp is
// each kind's own (an interval, or a ball coming near). The stamp is a local motion of each
// client, so the barrier digest sees a stamper at its hover height and in its waiting state.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/TwoMotionSequencer.h"

namespace Ovani::Battle {

class EnemyStamperBase : public EnemyBaseController {
public:
    static constexpr const char* kModel = "enm001000201";
    enum class StampState : int32_t { Idle = 0, Drop = 1, Stop = 2, LiftUp = 3 };
    struct Clips {
        int32_t anim_appear, anim_damage, anim_dead, anim_falling, anim_landing, anim_move, anim_takeoff, anim_wait,
            anim_wait02, anim_attack;
        Clips();
    };
    static const Clips& clips();

    float DropTime = 0.2f, StopTime = 1.0f, LifeUpTime = 1.0f;
    std::optional<EnemyTimer> stampTimeController;
    // The pending switch to the wait motion after a take-off (seconds left).
    std::optional<float> waitSwitchLeft;
    StampState stampState = StampState::Idle;
    Engine::Vector3 originalPosition;
    float originalHeight = 0.0f;

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().anim_dead; }
    ObjectState BarrierState() const override;
    Engine::Vector3 BarrierPosition() const override;
    void InitTurnAttack() override;
    void UpdateObject(float deltaTime) override;
    void OnDestroy() override;

protected:
    // The body of a stamper's template (the kind's component is added by the caller).
    static Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name);
    // Reads the step times of the enemy's row (thousandths of a second).
    void ReadStepTimes();
    // Whether the step timer may not advance in this frame.
    virtual bool HoldsStep() const = 0;
    void Start() override;
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void ExitAttack() override;
    void InitDamage() override;
    void InitDead() override;
    void MakeWaitSequencer();
    // Plays the clip of the step it stands in (at the attack entry and after a resume).
    void PlayStepClip();
    // Waits, or takes up its route when it has one.
    void WaitOrMove();
};

}  // namespace Ovani::Battle
