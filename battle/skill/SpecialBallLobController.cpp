/*
 * Moves a lobbed ball along the aim's artillery path with a single timer. StartLob copies the
 * path, derives the duration from it and hands the timer callbacks that build the spline and then
 * sample it. StopLob cancels the timer, both before a new lob and on release.
 */
#include "battle/skill/SpecialBallLobController.h"

#include "battle/ports/SpecialBallAimPorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

// Only the first and last point count: a path from (0,0,0) to (20,0,0) at speed 10 takes 2 s,
// however high it arcs between. The negated test also turns away a NaN speed.
float SpecialBallLobController::LobDuration(std::span<const Engine::Vector3> points, float speed) {
    if (points.size() < 2 || !(speed > 0.0f)) return 0.0f;
    return Engine::Vector3::Distance(points.front(), points.back()) / speed;
}

BattlePorts::ISpecialBallAim* SpecialBallLobController::Aim() const {
    return sceneObject()->world().Find<BattlePorts::ISpecialBallAim>();
}

void SpecialBallLobController::StartLob(std::function<void()> start, std::function<void(const Engine::Vector3&)> step,
                                        std::function<void()> end) {
    // Must come before jumpTimer is overwritten, or the old lob would run on with no handle to
    // stop it.
    StopLob();
    const BattlePorts::ISpecialBallAim* aim = Aim();
    const std::vector<Engine::Vector3> points = aim ? aim->ArtilleryPositionArray() : std::vector<Engine::Vector3>{};
    const bool hasPath = points.size() >= 2;
    jumpTimer = TimeUtility::SetTimer(
        LobDuration(points, jumpSpeed),
        [this, points, start = std::move(start)] {
            // Built before `start` runs, so that callback can already sample the curve. The points
            // are the lambda's own copy, so a later aim doesn't bend this lob.
            splineCurve.Initialize(points);
            if (start) start();
        },
        [this, hasPath, step = std::move(step)](float t) {
            // The spline is never sampled with fewer than two points.
            if (hasPath && step) step(splineCurve.GetPoint(t));
        },
        std::move(end), [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void SpecialBallLobController::StopLob() {
    if (!jumpTimer) return;
    if (auto* director = GameManager()) director->StopTimer(jumpTimer);
    jumpTimer = nullptr;
}

void SpecialBallLobController::StartScreenGuard() {
    SpecialBallController::StartScreenGuard();
    SetActiveMarkerEffect(false);
}

void SpecialBallLobController::ExitScreenGuard() {
    SpecialBallController::ExitScreenGuard();
    SetActiveMarkerEffect(true);
}

// The timer's callbacks hold `this`, so a lob must not outlive the ball's use.
void SpecialBallLobController::Release() {
    SpecialBallController::Release();
    StopLob();
}

}  // namespace Ovani
