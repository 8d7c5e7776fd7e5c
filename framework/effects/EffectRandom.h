#pragma once
// The current world's shared random generator, as the effect scripts draw from it.
#include "engine/math/Vector.h"

namespace Ovani::EffectRandom {

// Uniform in [min, max], both ends included.
float Range(float min, float max);
// Uniform in [min, max), the maximum excluded.
int Range(int min, int max);
Engine::Vector3 InsideUnitSphere();
// Re-seeds the shared generator (every later draw of the client follows from it).
void InitState(int seed);

}  // namespace Ovani::EffectRandom
