#include "engine/loop/MainThreadQueue.h"

#include <stdexcept>
#include <utility>

#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/loop/ThreadPool.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Releases the sender when the work is destroyed unrun (a closed queue drops it).
struct SendGuard {
    explicit SendGuard(std::shared_ptr<SendCompletion> s) : completion(std::move(s)) {}
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;
    ~SendGuard() { completion->Finish(true); }
    std::shared_ptr<SendCompletion> completion;
};

}  // namespace

void SendCompletion::Finish(bool dropped, std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        done_ = true;
        dropped_ = dropped;
        error_ = std::move(error);
    }
    cv_.notify_all();
}

void SendCompletion::Run(const std::function<void()>& fn) {
    std::exception_ptr error;
    try {
        if (fn) fn();
    } catch (...) {
        error = std::current_exception();
    }
    Finish(false, std::move(error));
}

void SendCompletion::Wait(const char* droppedMessage) {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return done_; });
    if (dropped_) throw std::runtime_error(droppedMessage);
    if (error_) std::rethrow_exception(error_);
}

MainThreadChannel::MainThreadChannel() : mainThread_(std::this_thread::get_id()) {}

bool MainThreadChannel::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            items_.push_back(std::move(fn));
            return true;
        }
    }
    // Destroy the refused work outside the lock: its destructor may release a blocked sender.
    fn = nullptr;
    return false;
}

void MainThreadChannel::Send(std::function<void()> fn) {
    if (IsMainThread()) {
        if (fn) fn();
        return;
    }
    auto completion = std::make_shared<SendCompletion>();
    {
        std::lock_guard lock(mutex_);
        // A sender blocked at the world's end would hold up the end that waits for its work.
        if (ending_ || closed_) throw std::runtime_error("the main thread's queue closed before the work ran");
        std::erase_if(senders_, [](const std::weak_ptr<SendCompletion>& s) { return s.expired(); });
        senders_.push_back(completion);
    }
    {
        auto guard = std::make_shared<SendGuard>(completion);
        Post([guard, fn = std::move(fn)] { guard->completion->Run(fn); });
    }
    completion->Wait("the main thread's queue closed before the work ran");
}

size_t MainThreadChannel::Drain() {
    // Most frames find nothing: they take the lock and allocate nothing.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return 0;
        batch.swap(items_);
    }
    for (std::function<void()>& fn : batch) {
        // Each item goes as it has run, so what it holds is released in order.
        std::function<void()> run = std::move(fn);
        if (run) RunLogged(run, "main-thread work");
    }
    return batch.size();
}

size_t MainThreadChannel::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

bool MainThreadChannel::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void MainThreadChannel::Close() { End(false); }

void MainThreadChannel::CloseAfterPoolWork() { End(true); }

void MainThreadChannel::EnterPoolWork() {
    std::lock_guard lock(mutex_);
    ++poolWork_;
}

bool MainThreadChannel::TryEnterPoolWork() {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    ++poolWork_;
    return true;
}

void MainThreadChannel::LeavePoolWork() {
    std::lock_guard lock(mutex_);
    if (--poolWork_ == 0) poolIdle_.notify_all();
}

bool MainThreadChannel::Park(detail::ParkedAwait* awaiter) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    awaiter->next = nullptr;
    (parkedTail_ ? parkedTail_->next : parked_) = awaiter;
    parkedTail_ = awaiter;
    return true;
}

bool MainThreadChannel::Unpark(detail::ParkedAwait* awaiter, bool handOn) {
    std::lock_guard lock(mutex_);
    // Looked for from the oldest: waits mostly end in the order they began (a battle's loading
    // has thousands waiting at once, which end first come, first served), so the walk is short.
    detail::ParkedAwait* before = nullptr;
    for (detail::ParkedAwait* at = parked_; at; before = at, at = at->next) {
        if (at != awaiter) continue;
        (before ? before->next : parked_) = awaiter->next;
        if (parkedTail_ == awaiter) parkedTail_ = before;
        awaiter->next = nullptr;
        if (handOn) ++taken_;
        return true;
    }
    return false;
}

void MainThreadChannel::PostTaken(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    // Never refused: the end closes only once no taken frame is still on its way here.
    items_.push_back(std::move(fn));
    if (--taken_ == 0) poolIdle_.notify_all();
}

size_t MainThreadChannel::parkedCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const detail::ParkedAwait* p = parked_; p; p = p->next) ++n;
    return n;
}

void MainThreadChannel::End(bool waitForPoolWork) {
    std::vector<std::weak_ptr<SendCompletion>> senders;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        senders.swap(senders_);
    }
    for (auto& weak : senders) {
        if (auto s = weak.lock()) s->Finish(true);
    }
    // Freeing a frame may free others, queue work or hand frames on: each round starts again
    // from the waits, until nothing is left to free.
    for (;;) {
        detail::ParkedAwait* awaiter = nullptr;
        std::vector<std::function<void()>> dropped;
        {
            std::unique_lock lock(mutex_);
            poolIdle_.wait(lock, [&] { return (!waitForPoolWork || poolWork_ == 0) && taken_ == 0; });
            if (parked_) {
                awaiter = parked_;
                parked_ = awaiter->next;
                if (!parked_) parkedTail_ = nullptr;
                awaiter->next = nullptr;
            } else if (!items_.empty()) {
                dropped.swap(items_);
            } else {
                // Closed in the same hold as the waits' end: work resumed for this world from
                // elsewhere either counts before it or is refused after, never runs once the
                // world has gone.
                closed_ = true;
                return;
            }
        }
        if (awaiter) {
            detail::FreeParkedAwait(awaiter);
        } else {
            dropped.clear();
        }
    }
}

MainThreadQueue::MainThreadQueue(World& world) : world_(world), channel_(std::make_shared<MainThreadChannel>()) {
    world.EndFirst<MainThreadQueue>(WorldEndStage::PoolWork);
    handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::MainThreadQueue, [channel = channel_] {
        channel->SetMainThread(std::this_thread::get_id());
        channel->Drain();
    }, LoopRank::PostedWork);
}

MainThreadQueue::~MainThreadQueue() {
    // A world ended by its own pool work cannot wait for that work.
    if (ThreadPool::IsPoolThread()) {
        channel_->Close();
    } else {
        channel_->CloseAfterPoolWork();
    }
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

MainThreadQueue& MainThreadQueue::Current() { return World::Current().Get<MainThreadQueue>(); }

}  // namespace Engine
