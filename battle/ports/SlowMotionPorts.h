#pragma once
// What a player character asks of the stage while a ball slows down in front of it: the game
// camera's slow-motion blur and the enemies' animation pace. The stage field provides them; a
// world without them plays the slow motion with neither.
namespace Ovani::Battle::Ports {

// The game camera's blur, as the players see it (the room's events see only its end, through
// the room's own camera port; one camera gives both).
class IGameCameraBlur {
public:
    virtual ~IGameCameraBlur() = default;
    // The slow-motion screen effect is on.
    virtual bool IsActiveBlur() const = 0;
    // Turns it on (once: a second call while it is on does nothing).
    virtual void BeginBlur() = 0;
    // Turns it off when it was begun, or in any case when forced.
    virtual void EndBlur(bool isForce) = 0;
};

class IEnemyAnimationTimeScale {
public:
    virtual ~IEnemyAnimationTimeScale() = default;
    // The play speed of animator layer 0 of every enemy that has an animator (1: normal).
    virtual void SetAnimationTimeScaleAll(float timeScale) = 0;
};

}  // namespace Ovani::Battle::Ports
