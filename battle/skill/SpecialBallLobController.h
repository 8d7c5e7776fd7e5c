#pragma once
// What the lobbed special balls share: the lob along the aim's artillery path (a natural
// spline through its points, lasting their straight distance over the jump speed, one timer at
// a time), and the marker effect hidden while their darkened moment lasts.
#include <functional>
#include <span>
#include <vector>

#include "battle/field/TimeUtility.h"
#include "battle/skill/SpecialBallController.h"
#include "framework/curves/SplineCurve.h"

namespace Ovani {

namespace BattlePorts {
class ISpecialBallAim;
}

class SpecialBallLobController : public SpecialBallController {
public:
    float jumpSpeed = 10.0f;
    SplineCurve splineCurve;
    // The running lob; a new one stops the old.
    TimeUtility::Routine jumpTimer;

    // Seconds a lob through `points` takes at `speed`: 0 for fewer than two points.
    static float LobDuration(std::span<const Engine::Vector3> points, float speed);

    void Release() override;
    // The ball's marker hides while the darkened moment lasts.
    void StartScreenGuard() override;
    void ExitScreenGuard() override;

protected:
    BattlePorts::ISpecialBallAim* Aim() const;
    // Starts the lob through the aim's last artillery path: `start` once with the spline built,
    // `step(point)` each frame with the spline's point at the elapsed share, `end` once. An aim
    // without a path lobs nowhere: the ball stays where it is and the lob ends at once.
    void StartLob(std::function<void()> start, std::function<void(const Engine::Vector3&)> step, std::function<void()> end);
    void StopLob();
};

}  // namespace Ovani
