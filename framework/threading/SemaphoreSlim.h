#pragma once
// A counting semaphore with an asynchronous wait. Waiters are served first come, first served:
// a count freed by Release goes to the oldest waiter, never to a newcomer. Any thread may wait
// or release; an awaiter that waited on a world's main thread resumes there.
#include <climits>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"

namespace Framework::Threading {

class SemaphoreFullException : public std::runtime_error {
public:
    SemaphoreFullException() : std::runtime_error("releasing would take the semaphore past its maximum count") {}
};

class SemaphoreSlim {
public:
    explicit SemaphoreSlim(int initialCount, int maxCount = INT_MAX);
    ~SemaphoreSlim();
    SemaphoreSlim(const SemaphoreSlim&) = delete;
    SemaphoreSlim& operator=(const SemaphoreSlim&) = delete;

    int CurrentCount() const;
    // Waiters not yet served.
    size_t WaitingCount() const;
    // Ends when the semaphore granted this caller one count; cancelled (and takes no count)
    // when the token is cancelled first.
    Engine::Task<void> WaitAsync(Engine::CancellationToken token = {});
    // Takes a count only when one is free and nobody is waiting.
    bool TryWait();
    // Frees counts, serving waiters first; returns the count before. Exceeding the maximum
    // throws SemaphoreFullException and changes nothing.
    int Release(int releaseCount = 1);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Framework::Threading
