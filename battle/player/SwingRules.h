#pragma once
// The rules of a swing that do not depend on which character swings: how the zone a ball touches
// becomes its judgement, the rates the judgement gives the ball, the hit angles of a flick and a
// tap, which swing the character plays and what it sounds like, the far-late dive's two legs,
// the continued attack's window and curve, and the easy mode's automatic move toward the ball.
// The player character and its control apply them; keeping them here lets every client and the
// tests read the same numbers.
#include <optional>

#include "battle/player/PlayerAnimID.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "framework/TimeController.h"
#include "net/ports/BattleIds.h"

namespace Ovani::Battle::SwingRules {

// With the support item that widens the Just range every judgement but Late and LateBackFar
// counts as Just; the developer switch makes every judgement Just. Call only for balls that
// touched a zone (None is never swung at).
JudgeID ApplySupport(JudgeID judged, bool isJustHitRangeUp, bool isDebugAllJust);

struct BallRates {
    float judgeRate = 0.5f;
    float justSpeedRate = 0.0f;
};
// A Just by tap or flick is full strength; anything else half, without the Just speed.
BallRates RatesOf(JudgeID judged, bool isTapOrFlick);

// Heading in degrees of a ground-plane vector: 0 along +z (away from the players), positive
// toward +x.
float Heading(const Engine::Vector3& v);
// A flick aims along the finger's ground track, from the point under the last move to the point
// under the release, within ±limitAngle.
float FlickHitAngle(const Engine::Vector3& lastMoveGround, const Engine::Vector3& releaseGround, float limitAngle);
// A tap sends the ball back mirrored in the players' front plane, within ±limitAngleTap.
float TapHitAngle(const Engine::Vector3& ballForward, float limitAngleTap);

enum class DiveKind { None, LateFar, BackhandLateFar, LateFarFlick, BackhandLateFarFlick };
struct SwingChoice {
    PlayerAnimID animation = PlayerAnimID::atk_normal_1st_r;  // unused when `dive` names a dive
    bool backhand = false;
    DiveKind dive = DiveKind::None;
};
// A flick's side is its angle's sign (0 counts as right); a tap's hand is the ball's side, dx
// being the ball's x less the character's.
SwingChoice ChooseSwing(bool isFlick, float param, JudgeID judge, float dx);
// The dive animations of one kind, by phase (0: the slide and swing, 1: the roll or flick end).
PlayerAnimID DiveAnimation(DiveKind kind, int phase);

// The shot sound on the ball (0: none).
int32_t HitSoundId(JudgeID judge);
enum class SwingVoice { None, Vorch, Normal, Diving };
SwingVoice VoiceOf(JudgeID judge);

// The continued-attack window a swing opens: only a Just opens one, for the continued-attack time
// and the Just's animation lock together; none otherwise.
std::optional<Framework::Utility::TimeController> ContinuousAttackWindow(JudgeID judge, float continuousAttackTime,
                                                                          float animationCancelTimeJust);
// How much a continued attack curves its ball: the ball's heading in -180..180 over the curve
// range, at least 0.2 either way.
float ContinuousAttackCurveRate(float headingDegrees, float curveRangeMax);

// The two target points of a far-late dive: first the ball's point on the ground, then `rate`
// times as far along the same heading.
struct DivePlan {
    Engine::Vector3 attackPosition;
    Engine::Vector3 attackPositionNext;
};
DivePlan PlanDive(const Engine::Vector3& start, const Engine::Quaternion& rotation, float attackLength, float rate);
// The dive's point at t along a leg, kept inside the outer move rectangle.
Engine::Vector3 DivePosition(const Engine::Vector3& from, const Engine::Vector3& to, float t,
                             const PlayerMoveRangeController::Rect& outRange);

// The easy mode's lateral move toward the ball: once the ball is startDistance to the side, the
// character waits startDelay, then ramps its stick up over rampTime and runs; within endDistance
// it stops (End on every update there; between the two distances nothing happens).
class AutoMove {
public:
    struct Tuning {
        float startDistance = 1.0f;
        float endDistance = 0.3f;
        float startDelay = 0.2f;
        float rampTime = 0.1f;
        float moveOffsetMax = 20.0f;
    };
    enum class Action { None, Delay, Run, End };
    struct Step {
        Action action = Action::None;
        float dragX = 0.0f;   // the stick's x while running
        float targetX = 0.0f;  // the run's target offset
    };
    // dx: the ball's x less the character's.
    Step Update(float dx, float deltaTime, const Tuning& tuning);
    void Reset();
    bool IsRunning() const { return delayTimer.has_value(); }

private:
    std::optional<Framework::Utility::TimeController> delayTimer;
    std::optional<Framework::Utility::TimeController> rampTimer;
};

}  // namespace Ovani::Battle::SwingRules
