#pragma once
// The random draws of the effect scripts. Effects are looks: they run on this client's own clock
// and only where they are shown, so they draw from the world's looks generator, never from the
// shared sequence every client of a room must agree on nor from the turn player's local choices.
#include <utility>

#include "engine/math/Random.h"
#include "engine/math/Vector.h"

namespace Ovani::EffectRandom {

// The generator the effects draw from.
Engine::Random& Source();

// Uniform in [min, max], both ends included.
float Range(float min, float max);
// Uniform in [min, max), the maximum excluded.
int Range(int min, int max);
Engine::Vector3 InsideUnitSphere();

// `draw(random)` from a sequence seeded with `seed`, or from the effects' own sequence when the
// seed is 0. A seeded draw gives the same values every time and leaves the sequence the other
// effects draw from where it was.
template <class Draw>
decltype(auto) Seeded(int seed, Draw&& draw) {
    if (seed == 0) return std::forward<Draw>(draw)(Source());
    return Engine::SeededChoice(Source(), seed, std::forward<Draw>(draw));
}

}  // namespace Ovani::EffectRandom
