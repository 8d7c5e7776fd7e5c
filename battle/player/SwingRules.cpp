/*
 * Decides what a swing does from its judgement, gesture and directions: ball rates, hit angle,
 * clip, sound, voice and dive path. The free functions keep no state, so equal input gives equal
 * output; only AutoMove remembers something between calls, its two timers. ChooseSwing names a
 * clip, a dive or both; DiveAnimation then gives the dive's clip for each phase, while PlanDive
 * and DivePosition give its path.
 */
#include "battle/player/SwingRules.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "framework/utility/EasingRate.h"

namespace Ovani::Battle::SwingRules {

// The debug switch wins over everything. The wider range lifts an Early or LateBackNear to Just,
// but leaves Late and LateBackFar as judged.
JudgeID ApplySupport(JudgeID judged, bool isJustHitRangeUp, bool isDebugAllJust) {
    if (isDebugAllJust) return JudgeID::Just;
    if (isJustHitRangeUp && judged != JudgeID::Late && judged != JudgeID::LateBackFar) return JudgeID::Just;
    return judged;
}

BallRates RatesOf(JudgeID judged, bool isTapOrFlick) {
    if (judged == JudgeID::Just && isTapOrFlick) return {1.0f, 1.0f};
    return {0.5f, 0.0f};
}

// Degrees from +z, positive toward +x: (1, 0, 1) gives 45. A zero vector gives 0, straight ahead.
float Heading(const Engine::Vector3& v) { return std::atan2(v.x, v.z) * Engine::Mathf::Rad2Deg; }

// Only the ground direction counts, not the flick's length. With a limit of 45, a move of (1, 0,
// -1) heads 135 and is held to 45.
float FlickHitAngle(const Engine::Vector3& lastMoveGround, const Engine::Vector3& releaseGround, float limitAngle) {
    Engine::Vector3 d = releaseGround - lastMoveGround;
    d.y = 0.0f;
    return Engine::Mathf::Clamp(Heading(d), -limitAngle, limitAngle);
}

// Flipping z sends an incoming ball back up the field with its sideways drift kept: forward (0.5,
// 0, -0.866) mirrors to 30 degrees, which a limit of 25 cuts to 25.
float TapHitAngle(const Engine::Vector3& ballForward, float limitAngleTap) {
    const Engine::Vector3 mirrored(ballForward.x, 0.0f, -ballForward.z);
    return Engine::Mathf::Clamp(Heading(mirrored), -limitAngleTap, limitAngleTap);
}

SwingChoice ChooseSwing(bool isFlick, float param, JudgeID judge, float dx) {
    SwingChoice c;
    // A flick takes its side from the sign of param and ignores dx; a tap does the reverse. A
    // LateBackFar flick carries both the spin clip and a dive.
    if (isFlick) {
        const bool left = param < 0.0f;
        c.backhand = !left;
        c.animation = left ? PlayerAnimID::atk_spin_1st_r : PlayerAnimID::atk_spin_1st_l;
        if (judge == JudgeID::LateBackFar) c.dive = c.backhand ? DiveKind::BackhandLateFarFlick : DiveKind::LateFarFlick;
        return c;
    }
    c.backhand = dx < 0.0f;
    switch (judge) {
        case JudgeID::LateBackNear:
            c.animation = c.backhand ? PlayerAnimID::atk_backward_short_l : PlayerAnimID::atk_backward_short_r;
            break;
        case JudgeID::LateBackFar:
            // No clip is chosen here: the dive kind selects it through DiveAnimation.
            c.dive = c.backhand ? DiveKind::BackhandLateFar : DiveKind::LateFar;
            break;
        case JudgeID::Miss:
            c.animation = c.backhand ? PlayerAnimID::atk_late_near_l : PlayerAnimID::atk_late_near_r;
            break;
        default:
            c.animation = c.backhand ? PlayerAnimID::atk_normal_1st_l : PlayerAnimID::atk_normal_1st_r;
            break;
    }
    return c;
}

PlayerAnimID DiveAnimation(DiveKind kind, int phase) {
    // Phase 0 is the swing itself; any other phase gives the clip that follows it.
    const bool first = phase == 0;
    switch (kind) {
        case DiveKind::LateFar:
            return first ? PlayerAnimID::atk_backward_long_swing_r : PlayerAnimID::atk_backward_long_rolling_r;
        case DiveKind::BackhandLateFar:
            return first ? PlayerAnimID::atk_backward_long_swing_l : PlayerAnimID::atk_backward_long_rolling_l;
        case DiveKind::LateFarFlick:
            return first ? PlayerAnimID::atk_backward_long_flickattack_r : PlayerAnimID::atk_backward_long_flickattack_end_r;
        case DiveKind::BackhandLateFarFlick:
            return first ? PlayerAnimID::atk_backward_long_flickattack_l : PlayerAnimID::atk_backward_long_flickattack_end_l;
        case DiveKind::None:
            break;
    }
    return PlayerAnimID::Invalid;
}

int32_t HitSoundId(JudgeID judge) {
    switch (judge) {
        case JudgeID::Just: return 20004;  // se_vorch_shot
        case JudgeID::Invalid:
        case JudgeID::None:
        case JudgeID::Miss: return 0;
        default: return 20005;  // se_normal_shot
    }
}

// Not parallel to HitSoundId: LateBackNear has a hit sound there but no voice here.
SwingVoice VoiceOf(JudgeID judge) {
    switch (judge) {
        case JudgeID::Just: return SwingVoice::Vorch;
        case JudgeID::Early: return SwingVoice::Normal;
        case JudgeID::Late:
        case JudgeID::LateBackFar: return SwingVoice::Diving;
        default: return SwingVoice::None;
    }
}

std::optional<Framework::Utility::TimeController> ContinuousAttackWindow(JudgeID judge, float continuousAttackTime,
                                                                          float animationCancelTimeJust) {
    if (judge != JudgeID::Just) return std::nullopt;
    // The Just animation lock is added to the window, so 0.5 and 0.5 give a timer of 1.0.
    return Framework::Utility::TimeController(continuousAttackTime + animationCancelTimeJust, false, 0.0f);
}

float ContinuousAttackCurveRate(float headingDegrees, float curveRangeMax) {
    // fmod keeps the sign, so both steps below are needed to reach (-180, 180]: 350 becomes -10,
    // which a range of 45 turns into about -0.22.
    float y = std::fmod(headingDegrees, 360.0f);
    if (y < 0.0f) y += 360.0f;
    if (y > 180.0f) y -= 360.0f;
    // Guards the division below against a zero range.
    if (curveRangeMax <= 0.0f) return y < 0.0f ? -0.2f : 0.2f;
    float r = Engine::Mathf::Clamp(y, -curveRangeMax, curveRangeMax) / curveRangeMax;
    // The curve never drops below 0.2 in size: 5 degrees of 45 is 0.11 and becomes 0.2. Exactly 0
    // curves to the positive side.
    if (std::fabs(r) < 0.2f) r = r < 0.0f ? -0.2f : 0.2f;
    return r;
}

DivePlan PlanDive(const Engine::Vector3& start, const Engine::Quaternion& rotation, float attackLength, float rate) {
    const Engine::Vector3 f = rotation * Engine::Vector3(0.0f, 0.0f, 1.0f);
    return {start + f * attackLength, start + f * (attackLength * rate)};
}

Engine::Vector3 DivePosition(const Engine::Vector3& from, const Engine::Vector3& to, float t,
                             const PlayerMoveRangeController::Rect& outRange) {
    // Clamped at every step, not just at the end, because the interpolated path can bow outside
    // the rectangle between two points inside it.
    return outRange.Clamp(Engine::Vector3::Slerp(from, to, t));
}

// Distances between endDistance and startDistance return a default step and leave the timers
// alone, so a dx wavering around startDistance does not start the delay over.
AutoMove::Step AutoMove::Update(float dx, float deltaTime, const Tuning& tuning) {
    Step step;
    if (std::fabs(dx) >= tuning.startDistance) {
        if (!delayTimer) {
            delayTimer.emplace(tuning.startDelay, false, 0.0f);
            step.action = Action::Delay;
            return step;
        }
        // The call that finishes the delay falls through and already runs, spending the same
        // deltaTime on the ramp.
        if (!delayTimer->IsFinish()) {
            delayTimer->Update(deltaTime);
            if (!delayTimer->IsFinish()) {
                step.action = Action::Delay;
                return step;
            }
        }
        if (!rampTimer) rampTimer.emplace(tuning.rampTime, false, 0.0f);
        const float ramp = rampTimer->Update(deltaTime);
        const float b = tuning.moveOffsetMax * Framework::Utility::EasingRate::Get(Framework::EasingID::EaseOut, ramp);
        step.action = Action::Run;
        // The drag has the opposite sign to dx while the target keeps it: dx 2 at a full offset of
        // 20 gives dragX -20 and targetX 2.
        step.dragX = dx > 0.0f ? -b : b;
        step.targetX = dx;
        return step;
    }
    if (std::fabs(dx) <= tuning.endDistance) {
        // The caller skips the stop when the character already waits.
        Reset();
        step.action = Action::End;
    }
    return step;
}

// Without timers the next run begins with a full delay and a ramp from the start.
void AutoMove::Reset() {
    delayTimer.reset();
    rampTimer.reset();
}

}  // namespace Ovani::Battle::SwingRules
