#pragma once
// The engine's random source, one per world: xorshift128 seeded the way the original engine's
// InitState seeds it, so a seed shared by every client in a room gives every client the same
// sequence. Randomness that clients must agree on goes through here, never std::rand.
#include <cstdint>
#include <type_traits>
#include <utility>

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

// The world's second generator, for the choices this client makes alone and which may still
// reach the room: what the turn player draws and sends (targets, touch points, a held item) and
// the shape of its own shots. They never move the shared sequence that every client of a room
// must agree on. Only battle events draw from it, so the same run draws the same choices however
// long the room's waits let the client's own clock run.
class LocalRandom : public Random {
public:
    LocalRandom() = default;
    static LocalRandom& Current();
};

// The world's third generator, for the looks alone (idle motion switches, swings, shakes, tilts,
// a voice's variant). They run on the client's own clock, which a wait for the room lengthens, so
// they keep to a generator of their own: the local choices above never depend on how many looks
// came before them.
class PresentationRandom : public Random {
public:
    PresentationRandom() = default;
    static PresentationRandom& Current();
};

// A choice every client makes alike: saves the generator's state, seeds it with `seed`, runs
// `draw(random)` and puts the state back, so the shared draws before and after it are the same
// as without it. The seed such a choice reports afterwards is `seed` itself. Returns what `draw`
// returns.
template <class Draw>
decltype(auto) SeededChoice(Random& random, int seed, Draw&& draw) {
    struct Restore {
        Random& random;
        Random::State saved;
        ~Restore() { random.set_state(saved); }
    } restore{random, random.state()};
    random.InitState(seed);
    return std::forward<Draw>(draw)(random);
}

}  // namespace Engine
