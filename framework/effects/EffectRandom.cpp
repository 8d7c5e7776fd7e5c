/*
 * Forwards every draw to the current presentation generator, fetched anew on each call, so no
 * reference is kept here.
 */
#include "framework/effects/EffectRandom.h"

namespace Ovani::EffectRandom {

Engine::Random& Source() { return Engine::PresentationRandom::Current(); }

float Range(float min, float max) { return Source().Range(min, max); }
int Range(int min, int max) { return Source().Range(min, max); }
Engine::Vector3 InsideUnitSphere() { return Source().insideUnitSphere(); }

}  // namespace Ovani::EffectRandom
