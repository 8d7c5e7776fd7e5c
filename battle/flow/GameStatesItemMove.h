#pragma once
// The wave-clear pause, and the item move after an ordinary turn: a short wait that every client passes together, then the
// marker of the last ball position glides to where the next turn's items go, and the turn
// player hands the battle on to the enemy attack, the turnover or the player change.
#include <optional>

#include "battle/flow/GameStates.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"

namespace Ovani {

namespace Network::Ports {
class IEffectItem;
}

// The marker of the last ball position: it eases out to its next position and turns slowly.
class LastBallPositionMarkerController : public Engine::Component {
public:
    float rotationScale = 3.0f;  // degrees a second
    float moveTime = 0.5f;

    bool IsMovePosition() const { return isMovePosition_; }
    void NextPosition(const Engine::Vector3& position);
    void SetPosition(const Engine::Vector3& position);
    void UpdatePosition(const Engine::Vector3& position);
    void SetActive(bool isActive);
    bool IsActive() const;
    void OnGameManagerPrepared() {}

    void Update() override;

private:
    bool isMovePosition_ = false;
    Engine::Vector3 startPosition_{};
    Engine::Vector3 nextPosition_{};
    float moveTimer_ = 0.0f;
};

// The wave-clear pause: confetti falls at the foot of the screen while the turn's screen parts
// are put away and a snapshot is written; the turn player lets the enemies go when the pause ends
// and, once the field is empty, sends the wave result with both clocks.
class GameStateWaitWaveResult : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

private:
    std::optional<Framework::Utility::TimeController> waitWaveResultTimer_;
    bool disappeared_ = false;
    // How long the wave's enemies have been leaving: one that never leaves must not hold the
    // room's battle for ever, so the result goes out after kMostLeaveWait with an error.
    float leaveWaited_ = 0.0f;
    static constexpr float kMostLeaveWait = 10.0f;
    Network::Ports::IEffectItem* confettiEffectItem_ = nullptr;
};

class GameStateWaitItemNextPosition : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

private:
    // Joins the room's barrier once nothing on this client's field still plays out the ball (or
    // once it has waited kMostReactionWait for that: a reaction that never ends must not hold
    // the room for ever).
    void StartWaiting();
    static constexpr float kMostReactionWait = 10.0f;
    Framework::Utility::TimeController waitItemNextPositionTimer_;
    float reactionWaited_ = 0.0f;
    bool done_ = false;
    bool waiting_ = false;
};

class GameStateItemNextPosition : public GameStateBase {
public:
    enum class SubState { SetItemNextPosition = 0, WaitMoveItemNextPosition = 1, WaitAdjustTime = 2, SetNextState = 3, Exit = 4 };
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    SubState subState() const { return subState_; }

private:
    void ShowGuideArrow();
    void StopGuideArrow();
    SubState subState_ = SubState::SetItemNextPosition;
    Framework::Utility::TimeController itemNextPositionWaitTimer_;
    // Where the next turn's items go, when the item manager laid them out.
    std::optional<Engine::Vector3> nextItemPosition_;
    // The arrow from a ball that ended outside the item area toward it.
    Network::Ports::IEffectItem* effectItemControllerLastBallMoveArrow_ = nullptr;
};

// The director's marker, when the battle has one.
LastBallPositionMarkerController* LastBallMarkerOf(GameManager& gm);

}  // namespace Ovani
