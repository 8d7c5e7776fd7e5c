#pragma once
// The union vorch, the battle's team attack, as every client runs it: the union gauge, and the
// sixteen sub-states from the darkening through the ball's explosion, the team-skill show, the
// timing gauge, the cut-ins and the attack to the barrier after the skill, where the turn player
// decides between the ball's return and the wave result. The show's objects (trigger, team-skill
// balls, cut-ins, attack ball) are reached through the hooks.
#include <cstdint>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "battle/flow/GameStateID.h"
#include "battle/skill/UnionVorchParameter.h"

namespace Ovani::Battle {

class UnionVorchPerformance {
public:
    enum class SubState {
        BGToneDown = 0, BallExplosion, Appear, Transition, BGToneUp, MoveBall, WaitForGaugeInput, Cutin, WaitCutin,
        AttackCutin, AttackCutinWaitBeginBall, WaitAttackCutin, SkillExecute, WaitEndSkillExecute, EndSkillExecute, Exit,
    };

    // Each "done" question answers true when its step has finished; a missing hook is done at
    // once (a turn index without a cut-in passes its cut-in sub-states).
    struct Hooks {
        std::function<void(float from, float to, float seconds)> startTone;
        std::function<void()> playExplosion;
        std::function<bool()> explosionDone;
        std::function<bool()> triggerBallDone;
        std::function<void()> startTeamSkillEvent;
        std::function<bool()> teamSkillEventDone;
        // The stage has risen: its first ball flies up.
        std::function<void()> startBallUp;
        std::function<bool()> ballUpDone;
        std::function<void()> beginTimingGauge;
        std::function<int()> gaugeInputs;
        std::function<bool()> gaugeComplete;
        // The gauge's scores, one per member in member order, held by whoever answers until the
        // attack power (and the team attribute) is made from them.
        std::function<const std::vector<int32_t>&()> gaugeScores;
        std::function<void(const std::vector<int32_t>& scores)> computeAttackPower;
        // False when the turn index has no cut-in.
        std::function<bool()> startCutin;
        std::function<bool()> cutinPlaying;
        // The cut-in has ended; and, every frame of the performance before its step, its voice.
        std::function<void()> endCutin;
        std::function<void(float deltaTime)> advanceCutinVoice;
        std::function<void()> startCharacterAttack;
        std::function<bool()> attackStartEffect;
        std::function<void()> launchAttackBall;
        std::function<bool()> attackBallDone;
        std::function<void()> actuateUnionVorchSkill;
        std::function<bool()> characterLanded;
        // The boss's death event shows while the attack runs: the items are put away under it.
        std::function<bool()> bossDeadEventActive;
        std::function<void()> hideItems;
        std::function<void()> openBarrier;
        std::function<bool()> barrierReady;
        std::function<void()> closeBarrier;
        // Turn player only: what follows the attack.
        std::function<void()> sendWaitWaveResult;
        std::function<void()> sendBallReturn;
        // The turn player removes the balls once the team-skill show has taken them.
        std::function<void()> removeBalls;
        // The performance is left: the show's objects put away.
        std::function<void()> exitShow;
    };

    Hooks hooks;
    UnionVorchParameter parameter;
    int32_t unionVorchAddNum = 1;
    static constexpr float kSkillExecuteTime = 0.5f;

    // The gauge (AssistInfo carries the turn player's to the others).
    // True when the charge went past the capacity (the full-up sound's cue).
    bool AddUnionVorchParameter() { return parameter.Add(unionVorchAddNum); }
    void SetUnionVorchParameter(int32_t n) { parameter.Set(n); }
    void ResetUnionVorchParameter() { parameter.Reset(); }

    // The event that starts it: false (the gauge still reset) when the ball is not in play or a
    // performance already runs.
    bool Begin(bool isPlay, bool isMyTurn, int32_t ballLife, float ballSkillLife, float movedDistance,
               float triggerMoveTime);
    void Update(float deltaTime, bool isMyTurn);

    SubState subState() const { return subState_; }
    bool running() const { return running_; }
    void Exit() {
        running_ = false;
        if (hooks.exitShow) hooks.exitShow();
    }

    // Set by the wave controller when the attack cleared the wave.
    GameStateID teamSkillGameStateId = GameStateID::Invalid;
    bool isPlay = false;
    int32_t playerCount = 0;
    // The attack brought the boss down (its death event showed while the attack ran).
    bool isTeamSkillBossDead = false;
    int32_t currentBallLife = 0;
    float currentBallSkillLife = 0;
    float currentMovedDistance = 0;

private:
    void StartTone(float from, float to, float seconds);
    static bool Done(const std::function<bool()>& f) { return !f || f(); }

    SubState subState_ = SubState::Exit;
    bool running_ = false;
    float toneLeft_ = 0;
    float skillTimer_ = 0;
};

}  // namespace Ovani::Battle
