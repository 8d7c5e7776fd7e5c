#pragma once
// An effect on a particle object: plays, stops and fades every particle system under it. The
// effect manager makes them; the characters' own effects add one to their particle objects.
#include <cstdint>

#include "engine/scene/Component.h"

namespace Ovani::Battle {

class EffectItemController : public Engine::Component {
public:
    bool isAutoRemove = true;

    void Play();
    // Stops the systems that play; a forced stop stops and clears all of them.
    void Stop(bool isForce);
    // The alpha of every particle system's start colour.
    void SetAlpha(float alpha);
    float alpha() const { return alpha_; }
    // Every particle system loops, or plays once.
    void SetLoop(bool isLoop);

private:
    float alpha_ = 1.0f;
    // Which of its particle systems loop as made (by their place among them), taken at the first
    // switch: a switch acts on those alone, so a one-shot emitter never starts looping.
    uint64_t loopers_ = 0;
    bool loopersKnown_ = false;
};

}  // namespace Ovani::Battle
