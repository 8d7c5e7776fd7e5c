#pragma once
// The turn player's aim: a drag that begins inside the touch area becomes an aim angle and a
// pull, reported as it moves, and at release either a shot (the angle within the limit and a
// guide path drawn) or a cancel. The pull never sets the ball's speed; it only lifts the arc of
// an artillery shot. The director listens to the events and mirrors the aim to the room.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/flow/GameSpecialShotParameter.h"
#include "battle/flow/ShotGuidePath.h"
#include "engine/core/Event.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "framework/input/TouchParameter.h"
#include "net/ports/BattleIds.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

class GameShotController : public Network::Ports::IGameShotController {
public:
    ~GameShotController() override { SetDisable(); }

    // --- template values
    float rangeWidth = 0.8f;
    float rangeHeight = 0.8f;
    float maxPullLength = 300.0f;
    bool isZoomCamera = false;
    float defaultFOV = 55.0f;
    float zoomOutFOV = 80.0f;
    float limitAngleNormal = 100.0f;
    float limitAngleArtillery = 50.0f;
    bool isShotTransfix = false;
    // The ball skill the turn's next ball is made with: the normal ball (1) until a special shot
    // is chosen.
    int32_t ballSkillID = 1;
    int32_t CurrentBallSkillID() const override { return ballSkillID; }

    static constexpr int32_t kServeCancelSound = 70002;

    // The touch area, once: later changes of the screen size do not move it, as the players'
    // thumbs have learned where it lies.
    void SetupTouchArea(int screenWidth, int screenHeight);
    float limitLeft() const { return limitLeft_; }
    float limitRight() const { return limitRight_; }
    float limitBottom() const { return limitBottom_; }
    float limitTop() const { return limitTop_; }

    // The touch manager's event, while enabled.
    void OnTouchEvent(Framework::Touch::TouchParameter& touch);
    void StateChangePull(const Framework::Touch::TouchParameter& touch);
    void InitFlag() { isBeginDrag_ = isDrag_ = false; }
    // Advances the drag time while a drag is in progress.
    void Update(float deltaTime);

    float CalcAngle(const Engine::Vector2& position) const;
    float CalcLength(const Engine::Vector2& position);
    bool IsCancelShot(float angle) const { return angle < -LimitAngle() || angle > LimitAngle(); }
    void CalcCameraFOV(float rate) override;

    // The guide path for an aim (drawn by the guide); none outside the limit.
    void Simulated(float angle, BallSkillShotType mode) override;
    void StopSimulated() override {
        hasGuidePath_ = false;
        guide.StopSimulated();
    }
    // The predicted path and its strip (its aim limits are the controller's).
    Battle::ShotGuidePath guide;
    bool HasGuidePath() const { return hasGuidePath_; }
    // The special-shot choice, run on every client from the room's SSInfo: the ball skill of the
    // move's first effect (the normal ball for table id 1 or a move without effects), then the
    // director re-makes the turn ball as that ball.
    void SpecialShot(uint32_t ballSkillTableID, int32_t cardIndex, bool fromUIButton, bool isGo, bool isTimeup) override;
    // The choice's aim and flags; false `isSpecialMoveRunning` lets a weaver wall aim as an arc.
    void SetupSpecialShot(const Battle::SpecialShotChoice& choice);
    bool isSpecialShot() const override { return specialShot; }
    uint32_t ballSkillTableID = 1;
    int32_t cardIndex = 0;
    bool IsFirstSpecialShot = false;
    // The director: the ball skills of a special move's effects, whether the current ball's move
    // runs, and the turn ball re-made as the chosen ball.
    std::function<void(uint32_t ballSkillTableID, Engine::RecycledFrames::Vector<int32_t>& out)> specialMoveBallSkills;
    std::function<bool()> isSpecialMoveRunning;
    std::function<void(bool isGo, bool fromUIButton)> onSpecialShot;
    void set_pullLengthRate(float rate) override { pullLengthRate_ = rate; }
    // Subscribes to (or leaves) the touch manager's touches.
    void SetEnable();
    void SetDisable();
    bool IsEnabled() const { return enabled_; }

    void SetSimulatedMode(BallSkillShotType mode) { simulatedMode_ = mode; }
    BallSkillShotType SimulatedMode() const { return simulatedMode_; }
    float LimitAngle() const { return simulatedMode_ == BallSkillShotType::Artillery ? limitAngleArtillery : limitAngleNormal; }

    bool isActive = false;
    bool specialShot = false;
    // The aim of the last guide drawn: the turn character faces it while the aim moves on.
    float simulatedBeginAngle = 0.0f;
    // The director shows a special shot's performance: the release goes out as a normal one.
    std::function<bool()> isDispSpecialShotPerformance;
    bool IsBeginDrag() const { return isBeginDrag_; }
    bool IsDrag() const { return isDrag_; }
    float DragTime() const { return dragTime_; }
    float PullLength() const { return pullLength_; }
    float PullLengthRate() const { return pullLengthRate_; }
    void SetPullLengthRate(float rate) { pullLengthRate_ = rate; }
    float NextFOV() const { return nextFOV_; }
    Engine::Vector2 BeginDragPosition() const { return beginDragPosition_; }

    Engine::Event<void()> OnBeginDragEvent;
    Engine::Event<void(float, float)> OnDragEvent;
    Engine::Event<void(float, float)> OnStationaryEvent;
    Engine::Event<void(float, float, bool)> OnEndDragEvent;
    Engine::Event<void()> OnCancelDragEvent;
    Engine::Event<void()> OnSpecialShotPhase;
    Engine::Event<void(int32_t)> OnPlaySound;

private:
    // The chosen move's ball skills, kept from shot to shot.
    Engine::RecycledFrames::Vector<int32_t> specialMoveSkills_;
    void Cancel();
    // The game camera's next field of view.
    void SetNextFOV(float fov);

    float limitLeft_ = 0, limitRight_ = 0, limitBottom_ = 0, limitTop_ = 0;
    bool touchAreaSet_ = false;
    Engine::Vector2 beginDragPosition_, dragPosition_, endDragPosition_;
    bool isBeginDrag_ = false, isDrag_ = false;
    float dragTime_ = 0.0f;
    float pullLength_ = 0.0f, pullLengthRate_ = 0.0f;
    float nextFOV_ = 55.0f;
    bool hasGuidePath_ = false;
    BallSkillShotType simulatedMode_ = BallSkillShotType::Normal;
    bool enabled_ = false;
    Engine::Delegate<void(Framework::Touch::TouchParameter&)> touchHandler_;
};

}  // namespace Ovani
