/*
 * Sources, tokens and registrations all work on one shared state: a flag and a callback list
 * behind a mutex. Cancelling sets the flag and takes the list under the lock, then runs the
 * callbacks with the lock released. A registration holds the state weakly, so it can outlive the
 * source and its tokens.
 */
#include "engine/core/Cancellation.h"

#include <mutex>
#include <utility>

#include "engine/core/RecycledFrames.h"

namespace Engine {
namespace detail {
struct CancellationState {
    std::mutex mutex;
    bool cancelled = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

// Removes the callback if it is still listed. Once a cancel has taken the list nothing is found
// here, so disposing neither stops nor waits for a callback already on its way.
void CancellationTokenRegistration::Dispose() {
    if (auto s = state_.lock()) {
        std::lock_guard lock(s->mutex);
        for (auto it = s->callbacks.begin(); it != s->callbacks.end(); ++it) {
            if (it->first == id_) {
                s->callbacks.erase(it);
                break;
            }
        }
    }
    state_.reset();
}

bool CancellationToken::IsCancellationRequested() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    CancellationTokenRegistration reg;
    if (!state_) return reg;
    {
        std::unique_lock lock(state_->mutex);
        if (!state_->cancelled) {
            reg.state_ = state_;
            reg.id_ = state_->nextId++;
            state_->callbacks.emplace_back(reg.id_, std::move(callback));
            return reg;
        }
    }
    // Runs unlocked, since a callback that asks this token would otherwise lock the same mutex
    // twice. The registration returned is empty, and disposing it does nothing.
    callback();
    return reg;
}

// An enemy makes its sources as it starts, so a battle makes them by the dozen: their shared
// states come from recycled blocks, made once a process instead of once a source.
CancellationTokenSource::CancellationTokenSource()
    : state_(std::allocate_shared<detail::CancellationState>(RecycledFrames::Allocator<detail::CancellationState>())) {}
CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinkedTokenSource(
    const std::vector<CancellationToken>& tokens) {
    auto source = std::make_unique<CancellationTokenSource>();
    // Held weakly so that a long-lived parent token does not keep this state alive through its
    // callback list.
    std::weak_ptr<detail::CancellationState> weak = source->state_;
    for (const auto& t : tokens) {
        // A token already cancelled runs this at once, so the source can be returned cancelled.
        source->links_.push_back(t.Register([weak] {
            if (auto s = weak.lock()) {
                CancellationTokenSource::CancelState(s);
            }
        }));
    }
    return source;
}

bool CancellationTokenSource::IsCancellationRequested() const { return Token().IsCancellationRequested(); }

void CancellationTokenSource::Cancel() { CancelState(state_); }

void CancellationTokenSource::CancelState(const std::shared_ptr<detail::CancellationState>& s) {
    std::vector<std::pair<uint64_t, std::function<void()>>> run;
    {
        std::lock_guard lock(s->mutex);
        // Later cancels stop here, so no callback runs twice.
        if (s->cancelled) return;
        s->cancelled = true;
        run.swap(s->callbacks);
    }
    for (auto& [id, fn] : run) fn();
}

// Unhooks this source from its parent tokens without cancelling it; a second call finds no links.
void CancellationTokenSource::Dispose() {
    for (auto& l : links_) l.Dispose();
    links_.clear();
}

}  // namespace Engine
