#include "engine/loop/Task.h"

#include <algorithm>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/ThreadPool.h"
#include "engine/core/World.h"

namespace Engine {
namespace detail {
namespace {

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The frame waits of one world, one list per loop phase. A phase's handler is attached to the
// loop the first time a wait names that phase.
class TaskScheduler {
public:
    explicit TaskScheduler(World& world) : world_(world) { world.EndFirst<TaskScheduler>(WorldEndStage::FrameWaits); }
    ~TaskScheduler() {
        // Waits still pending when the world goes are destroyed with their frames, never resumed:
        // the rest of their task would run against services already torn down. A node lives in
        // its frame, so the handles are taken before the first frame goes.
        std::vector<std::coroutine_handle<>> doomed;
        if (PlayerLoop* loop = world_.Find<PlayerLoop>()) {
            for (auto& list : lists_) {
                if (list.handler) loop->RemoveHandler(list.handler);
            }
        }
        for (auto& list : lists_) {
            for (WaitNode* node : list.nodes) doomed.push_back(node->handle);
            for (WaitNode* node : list.added) doomed.push_back(node->handle);
            list.nodes.clear();
            list.added.clear();
        }
        for (std::coroutine_handle<> h : doomed) h.destroy();
    }
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    void Add(LoopPhase phase, WaitNode* node) {
        PhaseList& list = lists_[static_cast<int>(phase)];
        FrameClock& clock = world_.Get<FrameClock>();
        node->frame = clock.frameCount();
        node->tick = list.runs;
        node->startReal = clock.realtimeSinceStartup();
        if (!list.handler) {
            list.handler =
                world_.Get<PlayerLoop>().AddHandler(phase, [this, phase] { Run(phase); }, LoopRank::TaskWaits);
        }
        (list.running ? list.added : list.nodes).push_back(node);
    }

    size_t pending() const {
        size_t n = 0;
        for (const auto& l : lists_) n += l.nodes.size() + l.added.size();
        return n;
    }

private:
    struct PhaseList {
        std::vector<WaitNode*> nodes;
        std::vector<WaitNode*> added;    // registered while the phase runs: looked at next time
        std::vector<WaitNode*> scratch;
        bool running = false;
        int64_t runs = 0;  // how often the phase has run since the list got its handler
        PlayerLoop::HandlerId handler = 0;
    };

    // In the fixed phases a wait is looked at from the next fixed step on (a frame may run
    // several); everywhere else from the next frame on.
    static bool IsFixedPhase(LoopPhase p) {
        return p == LoopPhase::FixedUpdate || p == LoopPhase::Physics || p == LoopPhase::FixedContinuations;
    }

    void Run(LoopPhase phase) {
        PhaseList& list = lists_[static_cast<int>(phase)];
        ++list.runs;
        if (list.nodes.empty()) return;
        FrameClock& clock = world_.Get<FrameClock>();
        const int64_t frame = clock.frameCount();
        const bool fixed = IsFixedPhase(phase);
        list.running = true;
        list.scratch.clear();
        list.scratch.swap(list.nodes);
        for (size_t i = 0; i < list.scratch.size(); ++i) {
            WaitNode* node = list.scratch[i];
            bool over = false;
            if (fixed ? node->tick < list.runs : node->frame < frame) {
                try {
                    over = node->Poll(clock);
                } catch (...) {
                    // Poll records failures itself; this only keeps one bad node from ending the pass.
                    Debug::LogException(std::current_exception());
                }
            }
            if (!over) {
                list.nodes.push_back(node);
                continue;
            }
            node->handle.resume();
        }
        list.running = false;
        list.nodes.insert(list.nodes.end(), list.added.begin(), list.added.end());
        list.added.clear();
    }

    World& world_;
    PhaseList lists_[static_cast<int>(LoopPhase::Count)];
};

// A resumption handed to a queue. Run, it resumes the frame; dropped unrun (the queue closed
// with its world), it destroys the frame so the suspended task does not leak.
class QueuedResume {
public:
    explicit QueuedResume(std::coroutine_handle<> h) : handle_(h) {}
    QueuedResume(const QueuedResume&) = delete;
    QueuedResume& operator=(const QueuedResume&) = delete;
    ~QueuedResume() {
        if (handle_) handle_.destroy();
    }
    void Resume() { std::exchange(handle_, nullptr).resume(); }

private:
    std::coroutine_handle<> handle_;
};

bool PostResume(MainThreadChannel& channel, std::coroutine_handle<> h) {
    return channel.Post([r = std::make_shared<QueuedResume>(h)] { r->Resume(); });
}

// A listed frame taken off its channel's list by a thread other than its own reaches its own
// thread through the queue: resumed there, or freed there when its task will never end.
void HandOn(const TaskWaiter& w, bool resume) {
    auto r = std::make_shared<QueuedResume>(w.handle);
    if (resume) {
        w.channel->PostTaken([r = std::move(r)] { r->Resume(); });
    } else {
        w.channel->PostTaken([r = std::move(r)] {});
    }
}

}  // namespace

std::shared_ptr<MainThreadChannel> CurrentMainChannel() {
    if (ThreadPool::IsPoolThread()) return nullptr;
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    MainThreadQueue* queue = world->Find<MainThreadQueue>();
    if (!queue) queue = &world->Get<MainThreadQueue>();
    return queue->IsMainThread() ? queue->channel() : nullptr;
}

TaskWaiter MakeWaiter(std::coroutine_handle<> h) {
    TaskWaiter w;
    w.handle = h;
    if (ThreadPool::IsPoolThread()) {
        w.channel = ThreadPool::CurrentChannel();
        w.pool = true;
        w.world = World::CurrentOrNull();
    } else {
        w.channel = CurrentMainChannel();
        w.parked = nullptr;
    }
    return w;
}

bool AwaitTask(TaskStateBase& state, ParkedAwait& awaiter, std::coroutine_handle<> h) {
    TaskWaiter w = MakeWaiter(h);
    // Listed before the state knows it: a completion that takes the waiter finds it listed.
    MainThreadChannel* listedWith = nullptr;
    if (!w.pool && w.channel && w.channel->Park(&awaiter)) {
        w.parked = &awaiter;
        listedWith = w.channel.get();
    }
    if (state.AddWaiter(std::move(w))) return true;
    if (listedWith) listedWith->Unpark(&awaiter, false);
    return false;
}

void FreeParkedAwait(ParkedAwait* awaiter) noexcept {
    TaskStateBase& state = *awaiter->state;
    std::coroutine_handle<> frame;
    {
        std::lock_guard lock(state.mutex);
        for (auto it = state.waiters.begin(); it != state.waiters.end(); ++it) {
            if (!it->pool && it->parked == awaiter) {
                frame = it->handle;
                state.waiters.erase(it);
                break;
            }
        }
    }
    // Destroying it abandons its own task, and the frames awaiting that go the same way.
    if (frame) frame.destroy();
}

TaskStatus StatusOf(const std::exception_ptr& error) {
    if (!error) return TaskStatus::Succeeded;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return TaskStatus::Canceled;
    } catch (...) {
        return TaskStatus::Faulted;
    }
}

void LogTaskFailure(std::string_view prefix, const std::exception_ptr& error) {
    Debug::Write(LogType::Exception, std::string(prefix) + MessageOf(error));
}

TaskStateBase::~TaskStateBase() {
    if (status.load() == TaskStatus::Faulted && !observed.load()) {
        LogTaskFailure("unobserved task exception: ", error);
    }
}

bool TaskStateBase::AddWaiter(TaskWaiter&& waiter) {
    std::lock_guard lock(mutex);
    if (done()) return false;
    waiters.push_back(std::move(waiter));
    return true;
}

bool TaskStateBase::TakeWaitersLocked(RecycledFrames::Vector<TaskWaiter>& taken) {
    bool stayed = false;
    for (TaskWaiter& w : waiters) {
        if (w.pool || !w.parked || w.leftForEnd) {
            stayed = stayed || w.leftForEnd;
            continue;
        }
        // Off its list before it is resumed, handed on or freed: from then on only this call
        // touches the frame, and the world's end waits for a frame handed on to its queue.
        w.handOn = !w.channel->IsMainThread();
        if (!w.channel->Unpark(w.parked, w.handOn)) {
            w.leftForEnd = true;
            stayed = true;
        }
    }
    if (!stayed) {
        taken.swap(waiters);
        return false;
    }
    for (TaskWaiter& w : waiters) {
        if (!w.leftForEnd) taken.push_back(std::move(w));
    }
    std::erase_if(waiters, [](const TaskWaiter& w) { return !w.leftForEnd; });
    return true;
}

void TaskStateBase::AwaitWorldEnds() {
    // The end that took such a waiter frees it next, taking nothing this thread may hold.
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (std::none_of(waiters.begin(), waiters.end(), [](const TaskWaiter& w) { return w.leftForEnd; })) return;
        }
        std::this_thread::yield();
    }
}

void TaskStateBase::OnDone(SmallFunction<void()> fn) {
    {
        std::lock_guard lock(mutex);
        if (!done()) {
            callbacks.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

std::coroutine_handle<> TaskStateBase::Complete(std::exception_ptr failure) noexcept {
    RecycledFrames::Vector<TaskWaiter> ws;
    RecycledFrames::Vector<SmallFunction<void()>> cbs;
    bool stayed = false;
    {
        std::lock_guard lock(mutex);
        error = std::move(failure);
        status.store(StatusOf(error), std::memory_order_release);
        stayed = TakeWaitersLocked(ws);
        cbs.swap(callbacks);
    }
    if (stayed) AwaitWorldEnds();
    for (auto& cb : cbs) {
        try {
            cb();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    std::coroutine_handle<> inlineNext = std::noop_coroutine();
    bool haveInline = false;
    for (auto& w : ws) {
        if (w.pool && !ThreadPool::IsPoolThread()) {
            // Back to the pool with the world and way back it waited with, not the completing
            // thread's: that may be a thread of no world, or another world's main thread. Once
            // its world has gone the frame is freed unresumed, as frames left at a world's end.
            if (!ThreadPool::Shared().QueueUserWorkItemFor(w.world, w.channel, [h = w.handle] { h.resume(); })) {
                w.handle.destroy();
            }
            continue;
        }
        if (w.handOn) {
            HandOn(w, true);
            continue;
        }
        if (w.channel && !w.channel->IsMainThread()) {
            // Ended off the awaiter's main thread: its rest runs there. A closed channel means
            // the world has gone, and the refused resumption destroys the frame.
            PostResume(*w.channel, w.handle);
            continue;
        }
        if (haveInline) inlineNext.resume();
        inlineNext = w.handle;
        haveInline = true;
    }
    return inlineNext;
}

void TaskStateBase::Abandon() noexcept {
    RecycledFrames::Vector<TaskWaiter> ws;
    RecycledFrames::Vector<SmallFunction<void()>> cbs;
    bool stayed = false;
    {
        std::lock_guard lock(mutex);
        if (done()) return;
        stayed = TakeWaitersLocked(ws);
        cbs.swap(callbacks);
    }
    cbs.clear();
    if (stayed) AwaitWorldEnds();
    // Each awaiting frame is suspended on this task; destroying it abandons its own task in turn.
    // A main thread's frame dropped elsewhere goes on that main thread, as it would have resumed.
    for (auto& w : ws) {
        if (w.handOn) {
            HandOn(w, false);
        } else {
            w.handle.destroy();
        }
    }
}

void TaskStateBase::Finish(std::exception_ptr failure) noexcept {
    std::coroutine_handle<> next = Complete(std::move(failure));
    next.resume();
}

void Schedule(LoopPhase phase, WaitNode* node) {
    if (ThreadPool::IsPoolThread()) throw std::logic_error("frame waits belong to the main thread");
    World* world = World::CurrentOrNull();
    if (!world) throw std::logic_error("a frame wait needs a current Engine::World");
    world->Get<TaskScheduler>().Add(phase, node);
}

namespace {
struct Combined {
    Combined() = default;
    Combined(const Combined&) = delete;
    Combined& operator=(const Combined&) = delete;
    // The children's hooks hold this: once the last is dropped unrun (the children were
    // abandoned), the combined task can never end either.
    ~Combined() {
        if (all) all->Abandon();
        if (any) any->Abandon();
    }

    std::mutex mutex;
    size_t remaining = 0;
    StateList states;
    std::shared_ptr<TaskState<void>> all;
    std::shared_ptr<TaskState<int>> any;
};
}  // namespace

Task<void> WhenAllStates(StateList states) {
    auto c = std::allocate_shared<Combined>(RecycledFrames::Allocator<Combined>{});
    c->all = NewTaskState<void>();
    c->states = std::move(states);
    c->remaining = c->states.size();
    Task<void> result(c->all);
    if (c->states.empty()) {
        c->all->Finish(nullptr);
        return result;
    }
    for (auto& s : c->states) {
        if (!s) throw std::invalid_argument("WhenAll was given an empty task");
    }
    for (auto& s : c->states) {
        s->OnDone([c] {
            {
                std::lock_guard lock(c->mutex);
                if (--c->remaining != 0) return;
            }
            std::exception_ptr failure;
            std::exception_ptr cancel;
            for (auto& child : c->states) {
                child->observed.store(true);
                const TaskStatus st = child->status.load();
                if (st == TaskStatus::Faulted && !failure) failure = child->error;
                if (st == TaskStatus::Canceled && !cancel) cancel = child->error;
            }
            c->all->Finish(failure ? failure : cancel);
            c->states.clear();
        });
    }
    return result;
}

Task<int> WhenAnyStates(StateList states) {
    auto c = std::allocate_shared<Combined>(RecycledFrames::Allocator<Combined>{});
    c->any = NewTaskState<int>();
    Task<int> result(c->any);
    if (states.empty()) {
        c->any->Finish(std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task")));
        return result;
    }
    for (auto& s : states) {
        if (!s) throw std::invalid_argument("WhenAny was given an empty task");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        states[i]->OnDone([c, i] {
            if (c->any->claimed.exchange(true)) return;
            c->any->value = static_cast<int>(i);
            c->any->Finish(nullptr);
        });
    }
    return result;
}

}  // namespace detail

Task<void> CompletedTask() {
    auto s = detail::NewTaskState<void>();
    s->Finish(nullptr);
    return Task<void>(std::move(s));
}

bool FrameWait::Poll(FrameClock& clock) { return frames == 0 || clock.frameCount() >= frame + frames; }

bool DelayWait::Poll(FrameClock& clock) {
    if (token.IsCancellationRequested()) {
        canceled = true;
        return true;
    }
    if (!ignoreTimeScale) {
        elapsed += clock.deltaTime();  // the fixed step inside fixed steps
    } else if (clock.inFixedTimeStep()) {
        // Polled once per fixed step: count the real time one step stands for, not the frame's.
        if (clock.timeScale() > 0.0f) elapsed += clock.fixedDeltaTime() / clock.timeScale();
    } else {
        elapsed += clock.unscaledDeltaTime();
    }
    return elapsed >= seconds;
}

bool WaitUntilWait::Poll(FrameClock& clock) {
    if (token.IsCancellationRequested()) {
        canceled = true;
        return true;
    }
    try {
        if (predicate && predicate()) return true;
    } catch (...) {
        failure = std::current_exception();
        return true;
    }
    if (realTimeout >= 0.0 && clock.realtimeSinceStartup() - startReal >= realTimeout) {
        failure = std::make_exception_ptr(TimeoutException());
        return true;
    }
    return false;
}

void ThreadPoolSwitch::await_suspend(std::coroutine_handle<> h) {
    ThreadPool::Shared().QueueUserWorkItem([h] { h.resume(); });
}

bool MainThreadSwitch::await_ready() {
    if (!ThreadPool::IsPoolThread()) {
        if (World* world = World::CurrentOrNull()) {
            MainThreadQueue* queue = world->Find<MainThreadQueue>();
            if (!queue) queue = &world->Get<MainThreadQueue>();
            if (queue->IsMainThread()) return true;
            channel = queue->channel();
            return false;
        }
        throw std::logic_error("no main thread to switch to: no world is current on this thread");
    }
    channel = ThreadPool::CurrentChannel();
    if (!channel) throw std::logic_error("no main thread to switch to: the work was queued without a world");
    return false;
}

void MainThreadSwitch::await_suspend(std::coroutine_handle<> h) {
    // A closed channel destroys the frame, and this awaiter with it: post through a local copy.
    std::shared_ptr<MainThreadChannel> target = channel;
    detail::PostResume(*target, h);
}

size_t PendingFrameWaits() {
    World* world = World::CurrentOrNull();
    if (!world) return 0;
    auto* s = world->Find<detail::TaskScheduler>();
    return s ? s->pending() : 0;
}

}  // namespace Engine
