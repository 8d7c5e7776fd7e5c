#pragma once
// The sequence library's lazily created singleton. "Process-wide" here means the current client:
// the instance lives in the current Engine::World, so several clients in one process each have
// their own. It is created on the first Instance() read on that world's main thread and lives as
// long as the world; there is no way to drop it.
#include "engine/core/World.h"

namespace KORVA::Sequence::Systems {

template <class T>
class Singleton {
public:
    // Needs a current world (the thread that steps it). Code on other threads is handed the
    // instance instead of reading it here.
    static T& Instance() { return Engine::World::Current().Get<T>(); }

protected:
    Singleton() = default;
};

}  // namespace KORVA::Sequence::Systems
