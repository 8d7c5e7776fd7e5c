#pragma once
// A world's count of layer writes: it moves on whenever an object's layer is written (set or
// copied), never 0. One that keeps what it read of layers (the collision world's queries) knows
// that none changed while the count it read then is the count now.
#include <cstdint>

namespace Engine {

struct LayerWrites {
    uint64_t count = 1;
};

}  // namespace Engine
