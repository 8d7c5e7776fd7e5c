#pragma once
// The turn the battle's current wave began with (the turns played before it), a service of the
// battle's world: the director sets it as each wave begins, the suspend record keeps it, and the
// scripted player reads it to tell a wave's first serve.
#include <cstdint>

namespace Ovani {

struct WaveTurnStart {
    uint32_t turnIndex = 0;
};

}  // namespace Ovani
