#pragma once
// The one cancellable routine of an effect behaviour. `cts` is the source whose token the routine
// watches (the behaviour cancels or replaces it); a behaviour starts a new routine only when the
// last has ended, so enabling again does not run two side by side.
#include <memory>
#include <utility>

#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"

namespace Ovani {

class EffectRoutine {
public:
    std::unique_ptr<Engine::CancellationTokenSource> cts = std::make_unique<Engine::CancellationTokenSource>();

    bool running() const { return task_.valid() && !task_.IsCompleted(); }

protected:
    // Keeps the routine just started (routines run inside their call up to their first wait) and
    // logs its faults under the prefix.
    void KeepRoutine(Engine::Task<void> task, const char* logPrefix) {
        task_ = std::move(task);
        task_.Forget(logPrefix);
    }

private:
    Engine::Task<void> task_;
};

}  // namespace Ovani
