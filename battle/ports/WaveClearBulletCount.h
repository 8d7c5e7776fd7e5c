#pragma once
// Whether the turn ball's end waits until no bullet is left on the field: a setting of the
// battle, kept by its world, which the director's end-of-ball check and the bullets that would
// vanish when the play ends both read (they fly on to their target instead). Off unless the
// quest's battle sets it.
#include "engine/core/World.h"

namespace Ovani::Battle::Ports {

struct WaveClearBulletCount {
    bool isWaveClearBulletCount = false;
};

inline bool IsWaveClearBulletCount(const Engine::World& world) {
    const auto* setting = world.FindOptional<WaveClearBulletCount>();
    return setting && setting->isWaveClearBulletCount;
}

}  // namespace Ovani::Battle::Ports
