#pragma once
// The engine's random source, one per world: xorshift128 seeded the way the original engine's
// InitState seeds it, so a seed shared by every client in a room gives every client the same
// sequence. Randomness that clients must agree on goes through here, never std::rand.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

class Random {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    // Seeded from 0 until InitState; tests and rooms seed explicitly.
    Random() { InitState(0); }
    explicit Random(int seed) { InitState(seed); }

    // The current world's generator.
    static Random& Current();

    void InitState(int seed);
    State state() const { return state_; }
    void set_state(const State& s) { state_ = s; }

    // Next raw 32-bit value of the sequence.
    uint32_t NextUInt();

    // [min, max) for min < max; (max, min] when min > max; min when equal.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    float value();

    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();
    Quaternion rotationUniform() { return rotation(); }

private:
    State state_;
};

}  // namespace Engine
