#pragma once
// The animation player's extension the out-game screens share: a step sequence that lasts while
// the player's first layer plays, for a routine that waits on a clip.
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Enumerator.h"

namespace Ovani::OutGame {

class OutGameExtensions {
public:
    // The first step always waits one frame (a clip started this frame has not advanced yet);
    // each later step waits again while layer 0 plays, and the sequence ends at the first step
    // that finds it stopped. An animator destroyed meanwhile ends it too. A sequence runs once.
    static Engine::Enumerator WlidePlaying(Engine::Ref<Engine::SimpleAnimator> simpleAnimator);
};

}  // namespace Ovani::OutGame
