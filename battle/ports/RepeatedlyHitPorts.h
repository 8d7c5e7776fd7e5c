#pragma once
// What an enemy pinned by the repeated-hit ball asks of that ball while it runs its multi-hit:
// the waits before the first blow and before the ball changes back, and the ball's fists, which
// follow the blows and the landing. The repeated-hit ball provides it.
namespace Ovani::BattlePorts {

class IRepeatedlyHitBall {
public:
    virtual ~IRepeatedlyHitBall() = default;
    virtual float HitDelayDuration() const = 0;
    virtual float DisappearDuration() const = 0;
    // A blow of the multi-hit: the first starts the fists' repeated blows, later ones shake the
    // camera through each fist.
    virtual void OnRepeatedlyHitBlow(bool isFirst) = 0;
    // The enemy lands: each fist finishes.
    virtual void OnRepeatedlyHitLanding() = 0;
    // The multi-hit is over: the ball changes back to a normal ball.
    virtual void OnRepeatedlyHitEnd() = 0;
};

}  // namespace Ovani::BattlePorts
