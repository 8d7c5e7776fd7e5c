#pragma once
// The performance states of a turn, each run on every client from the same room event: the
// special shot's performance after its release, the return shot (bullet time) that pulls the ball
// back for a new service shot, the union vorch, and the ball's return to the player after it. The
// states drive the performance objects and give them the director's field, tone and room; the
// cut-ins and the team-skill show come from the show in the world (a missing show passes at once).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "battle/field/PooledRef.h"
#include "battle/flow/GameStates.h"
#include "battle/flow/ReturnShotPerformance.h"
#include "battle/flow/SpecialShotPerformance.h"
#include "battle/flow/UnionVorchPerformance.h"
#include "battle/flow/UnionVorchStage.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"

namespace Ovani {

class BallBaseController;

// Carries the controlled balls along a curve from where they are to one point over a fixed time,
// eased in and out, optionally shrinking them; their colliders are off until they arrive. A ball
// that leaves the field on the way is dropped from the move: on a client that is not
// the turn player's, the turn player's removal and remaking of the ball can arrive while this
// client's own move is still under way, and the remade ball, taken from the body of the one
// carried, stays where it was made and at its own size.
class GameBallReturn {
public:
    struct BallParameter {
        PooledRef<BallBaseController> Ball;
        Engine::Vector3 StartPosition, EndPosition, MiddlePosition;
    };
    GameBallReturn(std::span<BallBaseController* const> balls, const Engine::Vector3& endPosition, float moveTime,
                   float diffxRate, float xOffset, float yOffset, bool isScale);
    // True once the move time has passed.
    bool Update(float deltaTime);
    const Engine::RecycledFrames::Vector<BallParameter>& ballParameters() const { return ballParameters_; }

private:
    float moveTime_, elapsed_ = 0;
    bool isBallScale_;
    // Recycled: a return is made at each turn's end.
    Engine::RecycledFrames::Vector<BallParameter> ballParameters_;
};

class GameStateSpecialShotPerformance : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    Battle::SpecialShotPerformance performance;

private:
    bool hooked_ = false;
};

class GameStateReturnShotEvent : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    // The cut-in again, on the clients that receive the turn player's ReturnShotCutin.
    void RestartCutin();
    Battle::ReturnShotPerformance performance;

private:
    std::optional<GameBallReturn> gameBallReturn_;
    bool hooked_ = false;
};

class GameStateUnionVorchPerformance : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    Battle::UnionVorchPerformance performance;
    // Where the attack struck: the ball comes back from there.
    Engine::Vector3 impactPosition{0.0f, 0.0f, 10.0f};
    // The stage, the gauge, the cut-in and the attack ball of the show.
    const Battle::UnionVorchStage& stage() const { return stage_; }

private:
    void Hook();
    bool hooked_ = false;
    Battle::UnionVorchStage stage_;
};

class GameStateBallReturn : public GameStateBase {
public:
    enum class BallBackSubState : int32_t { WaitCreateBall = 0, MoveBall = 1, WaitMoveBall = 2, Wait = 3, Exit = 4 };
    static constexpr float kWaitTime = 1.4f;

    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    BallBackSubState subState() const { return subState_; }

private:
    BallBackSubState subState_ = BallBackSubState::Exit;
    float timer_ = 0;
    std::optional<GameBallReturn> gameBallReturn_;
};

}  // namespace Ovani
