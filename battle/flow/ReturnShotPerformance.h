#pragma once
// The return shot (bullet time) as every client runs it from the same event: the gauge pays one
// gauge, the balls are pulled back to the turn player's feet while the field darkens, the ball
// gets more life, the cut-in plays, the field lightens and the next service shot begins. Only the
// turn player re-creates the ball, saves its values and moves the state on.
#include <cstdint>
#include <functional>

namespace Ovani::Battle {

class GameSpecialShotParameter;

class ReturnShotPerformance {
public:
    enum class SubState { BGToneDown = 0, AddBallLife = 1, StartCutin = 2, WaitCutin = 3, BGToneUp = 4, Exit = 5 };

    struct Hooks {
        std::function<void(float from, float to, float seconds)> startTone;
        // Advances the balls' way back; true once they are home.
        std::function<bool(float deltaTime)> moveBalls;
        // Turn player: remove the balls and make the returned one with the saved values.
        std::function<void(int32_t life, float ballSkillLife, float movedDistance)> recreateBall;
        // The current ball's life, when there is one.
        std::function<bool(int32_t life)> setBallLife;
        std::function<void()> startCutin;
        std::function<bool()> isCutinPlaying;
        // Turn player: the others start their cut-in again when this arrives.
        std::function<void()> sendCutin;
        std::function<void()> checkShot;
    };

    Hooks hooks;
    static constexpr float kFadeRate = 0.2f;
    static constexpr float kToneTime = 0.4f;
    int32_t returnShotUseCost = 1;
    int32_t addBulletTimeLife = 1000;

    // The bullet-time button is offered while the gauge can pay.
    float GetBulletTimeRate(const GameSpecialShotParameter& gauge) const;
    // The event: pays the cost (a running special attack does not block it); false when the
    // gauge could not pay.
    bool ReturnShotEvent(GameSpecialShotParameter& gauge);

    // The state's entry: the turn player saves the current ball's values.
    void Init(bool isMyTurn, int32_t ballLife, float ballSkillLife, float movedDistance);
    void Update(float deltaTime, bool isMyTurn);

    SubState subState() const { return subState_; }
    bool isAfterReturnShot = false;
    bool isCheckShot = false;
    int32_t currentBallLife = 0;
    float currentBallSkillLife = 0;
    float currentMovedDistance = 0;

private:
    void StartTone(float from, float to);
    SubState subState_ = SubState::Exit;
    bool isMovedBall_ = false;
    float toneLeft_ = 0;
    bool isMyTurn_ = false;
};

}  // namespace Ovani::Battle
