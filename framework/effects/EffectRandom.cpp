#include "framework/effects/EffectRandom.h"

#include "engine/math/Random.h"

namespace Ovani::EffectRandom {

float Range(float min, float max) { return Engine::Random::Current().Range(min, max); }
int Range(int min, int max) { return Engine::Random::Current().Range(min, max); }
Engine::Vector3 InsideUnitSphere() { return Engine::Random::Current().insideUnitSphere(); }
void InitState(int seed) { Engine::Random::Current().InitState(seed); }

}  // namespace Ovani::EffectRandom
