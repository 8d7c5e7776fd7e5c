#pragma once
// A ball's screen guard: while a special ball performs its darkened moment the enemies stand
// still, the play buttons are off, the 3D scene fades to the level's brightness and the event
// camera lifts the performers out of the dimmed scene. One guard per ball, held at most once:
// a second start does nothing, an exit without a start does nothing, and the exit gives back
// exactly what the start took (the movement pause of its bit, the tone of its bit, the event
// camera only when this guard got it), so starts and exits always balance.
#include <cstdint>

#include "battle/field/SpecialBallClock.h"

namespace Engine {
class World;
}

namespace Ovani {

class BallScreenGuard {
public:
    struct Param {
        uint32_t bitType = 0;
        float fadeTime = 0.0f;
        DarkLevel darkLevel = DarkLevel::Middle;
    };

    // False when this guard is on already.
    bool Start(Engine::World& world, const Param& param);
    // False when no guard is on. The scene lightens from the level the guard is leaving.
    bool Exit(Engine::World& world, const Param& param);
    // Lifts a guard still on with the values it was started with (a ball leaving the field).
    void Lift(Engine::World& world);
    bool IsOn() const { return on_; }
    const Param& Current() const { return current_; }

private:
    bool on_ = false;
    bool ownsEventCamera_ = false;
    Param current_;
};

}  // namespace Ovani
