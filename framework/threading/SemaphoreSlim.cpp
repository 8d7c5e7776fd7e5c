#include "framework/threading/SemaphoreSlim.h"

#include <algorithm>
#include <vector>

namespace Framework::Threading {

namespace {
struct Waiter {
    Engine::TaskCompletionSource<void> tcs;
    Engine::CancellationTokenRegistration registration;
};
}  // namespace

struct SemaphoreSlim::State {
    mutable std::mutex mutex;
    int count = 0;
    int max = INT_MAX;
    std::deque<std::shared_ptr<Waiter>> waiters;
};

SemaphoreSlim::SemaphoreSlim(int initialCount, int maxCount) : state_(std::make_shared<State>()) {
    if (initialCount < 0 || maxCount <= 0 || initialCount > maxCount) {
        throw std::out_of_range("SemaphoreSlim: initialCount must be within 0..maxCount and maxCount positive");
    }
    state_->count = initialCount;
    state_->max = maxCount;
}

SemaphoreSlim::~SemaphoreSlim() {
    // Waiters left behind would wait forever: end them as cancelled.
    std::deque<std::shared_ptr<Waiter>> left;
    {
        std::lock_guard lock(state_->mutex);
        left.swap(state_->waiters);
    }
    for (auto& w : left) {
        w->registration.Dispose();
        w->tcs.TrySetCanceled();
    }
}

int SemaphoreSlim::CurrentCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->count;
}

size_t SemaphoreSlim::WaitingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiters.size();
}

bool SemaphoreSlim::TryWait() {
    std::lock_guard lock(state_->mutex);
    if (state_->count > 0 && state_->waiters.empty()) {
        --state_->count;
        return true;
    }
    return false;
}

Engine::Task<void> SemaphoreSlim::WaitAsync(Engine::CancellationToken token) {
    if (token.IsCancellationRequested()) return Engine::Task<void>::FromCanceled();
    auto waiter = std::make_shared<Waiter>();
    {
        std::lock_guard lock(state_->mutex);
        if (state_->count > 0 && state_->waiters.empty()) {
            --state_->count;
            return Engine::CompletedTask();
        }
        state_->waiters.push_back(waiter);
    }
    Engine::Task<void> task = waiter->tcs.task();
    if (token.CanBeCanceled()) {
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Waiter> weakWaiter = waiter;
        waiter->registration = token.Register([weakState, weakWaiter] {
            auto s = weakState.lock();
            auto w = weakWaiter.lock();
            if (!s || !w) return;
            {
                std::lock_guard lock(s->mutex);
                auto it = std::find(s->waiters.begin(), s->waiters.end(), w);
                if (it == s->waiters.end()) return;  // already served
                s->waiters.erase(it);
            }
            w->tcs.TrySetCanceled();
        });
    }
    return task;
}

int SemaphoreSlim::Release(int releaseCount) {
    if (releaseCount < 1) throw std::out_of_range("SemaphoreSlim: releaseCount must be positive");
    std::vector<std::shared_ptr<Waiter>> served;
    int previous;
    {
        std::lock_guard lock(state_->mutex);
        previous = state_->count;
        if (releaseCount > state_->max - state_->count) throw SemaphoreFullException();
        while (releaseCount > 0 && !state_->waiters.empty()) {
            served.push_back(std::move(state_->waiters.front()));
            state_->waiters.pop_front();
            --releaseCount;
        }
        state_->count += releaseCount;
    }
    for (auto& w : served) {
        w->registration.Dispose();
        w->tcs.TrySetResult();
    }
    return previous;
}

}  // namespace Framework::Threading
