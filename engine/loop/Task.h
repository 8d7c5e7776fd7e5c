#pragma once
// Engine::Task<T>: the game's asynchronous methods as C++20 coroutines.
//
// - Eager: calling a task function runs its body up to its first real wait.
// - Frame waits (NextFrame, DelayFrame, Yield, Delay, WaitUntil) resume on the main thread in the
//   loop phase they name (update continuations unless told). A wait begun in frame N is first
//   looked at in frame N+1, even when its condition already holds; in the fixed phases it is
//   looked at from the next fixed step on, so a fixed-phase loop runs once per fixed step.
// - A task awaiting a task resumes at once when that task ends. A task awaited from the main
//   thread that ends on a pool thread hands its awaiter back to the main thread's queue.
// - Exceptions pass through awaits. OperationCanceledException ends a task as cancelled; .Quiet()
//   turns a cancelled wait into a plain result. Forget(prefix) swallows cancellation and logs any
//   other failure with the prefix; a failure nobody looked at is logged when the task is dropped.
// - Tasks and waits belong to one world's main thread; SwitchToThreadPool/SwitchToMainThread move
//   a task between the pool and that thread. Waits still pending when their world goes are
//   destroyed with their frames: never resumed into a half torn-down world, no completion hooks
//   run, and the tasks awaiting them are destroyed the same way. Their Task handles stay Pending.
// - A lambda coroutine reads its captures through the lambda object: keep that object alive until
//   the task ends, or pass what it needs as parameters (parameters are copied into the frame).
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/SmallFunction.h"
#include "engine/loop/PlayerLoop.h"

namespace Engine {

class FrameClock;
class MainThreadChannel;
class World;

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

struct TaskStateBase;

// A task's awaiter while it waits on a world's main thread is listed with that world's
// main-thread channel: the awaiter itself is the entry, in the suspended frame, so listing costs
// no allocation. The world's end frees every listed frame there, on its own thread and before any
// of its services go, instead of leaving it to whoever ends or drops the task later (a thread of
// no world, a service torn down after the ones the frame still refers to). The awaiter is as
// large as the state's hold it replaces: a larger one grows every frame that awaits a task.
struct ParkedAwait {
    ParkedAwait* next = nullptr;
    // Lent by the task the awaiter was made from, which outlives the wait (a completion keeps it
    // while it resumes its waiters).
    TaskStateBase* state = nullptr;
};

struct TaskWaiter {
    std::coroutine_handle<> handle;
    // Set when the awaiter waited on a world's main thread: a completion on another thread posts
    // the resumption there instead of running it on the completing thread. On a pool thread, the
    // way back of the work that waited, which it keeps when a completion sends it back to the pool.
    std::shared_ptr<MainThreadChannel> channel;
    // Set when the awaiter waited on a pool thread: a completion elsewhere sends it back to the pool.
    bool pool = false;
    // Taken off its channel's list by an end on another thread than its own: it reaches its
    // thread through the channel's queue, which the world's end waits for.
    bool handOn = false;
    // The world's end has taken it off its channel's list first: only that end frees it.
    bool leftForEnd = false;
    union {
        World* world = nullptr;  // on a pool thread, the world of the work that waited
        ParkedAwait* parked;     // on a main thread, the awaiter as its channel lists it (or null)
    };
};

// How the calling thread wants to be resumed.
TaskWaiter MakeWaiter(std::coroutine_handle<> h);

// A task awaiter's suspension: registers h with the state, listing the awaiter with the calling
// thread's world when that is a main thread. False when the task has already ended.
bool AwaitTask(TaskStateBase& state, ParkedAwait& awaiter, std::coroutine_handle<> h);
// The world's end, on the thread that ends it: frees a frame its channel listed, unresumed.
void FreeParkedAwait(ParkedAwait* awaiter) noexcept;

// The main-thread channel of the calling thread's world, or null when the calling thread is not
// a world's main thread.
std::shared_ptr<MainThreadChannel> CurrentMainChannel();
TaskStatus StatusOf(const std::exception_ptr& error);
void LogTaskFailure(std::string_view prefix, const std::exception_ptr& error);

struct TaskStateBase {
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    bool done() const { return status.load(std::memory_order_acquire) != TaskStatus::Pending; }

    // False when the task has already ended (the caller resumes itself).
    bool AddWaiter(TaskWaiter&& waiter);
    // Runs fn when the task ends (now, when it already has), on the completing thread.
    void OnDone(SmallFunction<void()> fn);
    // Records the outcome, runs the callbacks, resumes or posts the waiters. Returns the waiter
    // to transfer to (a no-op handle when there is none).
    std::coroutine_handle<> Complete(std::exception_ptr failure) noexcept;
    // Complete, then resume the returned waiter.
    void Finish(std::exception_ptr failure) noexcept;
    // The task will never end (its frame or its last source is gone): the awaiting frames are
    // destroyed without resuming and the hooks dropped unrun. The status stays Pending.
    void Abandon() noexcept;
    void RethrowIfFailed() {
        observed.store(true);
        if (error) std::rethrow_exception(error);
    }
    // Under the mutex: moves the waiters to end into `taken`, each off its channel's list first;
    // one its world's end has already taken stays, for that end to free. True when one stayed.
    bool TakeWaitersLocked(RecycledFrames::Vector<TaskWaiter>& taken);
    // Until no waiter stays for a world's end: that end reads this state, which the caller keeps.
    void AwaitWorldEnds();

    std::mutex mutex;
    std::atomic<TaskStatus> status{TaskStatus::Pending};
    std::exception_ptr error;
    std::atomic<bool> observed{false};
    std::atomic<bool> claimed{false};  // a completion source has been set
    // On recycled blocks, as the states themselves: a task awaited once grows its list once.
    RecycledFrames::Vector<TaskWaiter> waiters;
    // A hook is kept in place (a combinator's holds a shared state and an index): none allocates.
    RecycledFrames::Vector<SmallFunction<void()>> callbacks;
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// A task's shared state, on a recycled block: a battle frame that starts and ends tasks (a pool's
// loads, a skill's waits) then takes them from the heap once per size, not once per task.
template <class T>
std::shared_ptr<TaskState<T>> NewTaskState() {
    return std::allocate_shared<TaskState<T>>(RecycledFrames::Allocator<TaskState<T>>{});
}

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = NewTaskState<T>();
    bool ended = false;  // reached its final suspend: the state completes after the frame goes

    // The coroutine frame, as a routine's, is a recycled block of its size.
    static void* operator new(std::size_t size) { return RecycledFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RecycledFrames::Release(frame, size); }

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // A frame destroyed while still suspended (its world went) takes its awaiters with it.
    ~PromiseBase() {
        if (!ended) state->Abandon();
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            std::shared_ptr<TaskState<T>> s = h.promise().state;
            std::exception_ptr failure = s->error;
            h.promise().ended = true;
            h.destroy();  // the frame goes before anyone resumes: it holds nothing past its end
            return s->Complete(std::move(failure));
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
        requires std::is_constructible_v<T, U&&>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};
template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

// A frame wait registered with the world's scheduler. The awaiter object itself is the node:
// it lives in the suspended coroutine frame, so registering costs no allocation.
struct WaitNode {
    virtual ~WaitNode() = default;
    // Called once per run of the node's phase from the frame after registration on; true ends the
    // wait (the node records how it ended).
    virtual bool Poll(FrameClock& clock) = 0;
    std::coroutine_handle<> handle;
    int64_t frame = 0;   // frame in which the wait began
    int64_t tick = 0;    // runs of its phase before the wait began
    double startReal = 0.0;  // realtimeSinceStartup then
};

// Registers the node with the current world's scheduler; throws std::logic_error off the main
// thread or without a current world.
void Schedule(LoopPhase phase, WaitNode* node);

template <class T>
decltype(auto) TakeResult(TaskState<T>& s) {
    if constexpr (std::is_void_v<T>) {
        s.RethrowIfFailed();
    } else if constexpr (std::is_copy_constructible_v<T>) {
        s.RethrowIfFailed();
        return T(*s.value);
    } else {
        s.RethrowIfFailed();
        return T(std::move(*s.value));
    }
}

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    TaskStatus Status() const { return state_ ? state_->status.load() : TaskStatus::Pending; }
    bool IsCompleted() const { return state_ && state_->done(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The failure (also the cancellation) of an ended task; null otherwise. Counts as observed.
    std::exception_ptr Exception() const {
        if (!IsCompleted()) return nullptr;
        state_->observed.store(true);
        return state_->error;
    }

    // The result of a task that ended well; rethrows its failure; std::logic_error while it runs.
    decltype(auto) Result() const {
        RequireCompleted();
        if constexpr (std::is_void_v<T>) {
            state_->RethrowIfFailed();
        } else {
            state_->RethrowIfFailed();
            return static_cast<const T&>(*state_->value);
        }
    }

    // Runs fn when the task ends (at once when it has), on the thread that ends it.
    void OnCompleted(SmallFunction<void()> fn) const {
        RequireValid();
        state_->OnDone(std::move(fn));
    }

    // Runs the task to its end unobserved: cancellation ends it quietly, anything else is logged
    // with the prefix in front of the message.
    void Forget(std::string prefix = {}) const { ForgetLogging(std::move(prefix)); }
    // The same with a literal prefix, read where it stands instead of copied: a routine forgotten
    // every wave would otherwise make its prefix's string each time. Only for literals: the
    // characters are read when the task fails, long after the call.
    template <std::size_t N>
    void Forget(const char (&prefix)[N]) const {
        ForgetLogging(std::string_view(prefix, N - 1));
    }

    // The awaiters hold the state lent by this task, which outlives the co_await it is awaited in.
    struct Awaiter : detail::ParkedAwait {
        explicit Awaiter(detail::TaskState<T>* s) noexcept { state = s; }
        Awaiter(const Awaiter&) = delete;  // listed by address while it waits
        Awaiter& operator=(const Awaiter&) = delete;
        detail::TaskState<T>& held() const noexcept { return *static_cast<detail::TaskState<T>*>(state); }
        bool await_ready() const noexcept { return state->done(); }
        bool await_suspend(std::coroutine_handle<> h) { return detail::AwaitTask(*state, *this, h); }
        decltype(auto) await_resume() { return detail::TakeResult(held()); }
    };
    Awaiter operator co_await() const {
        RequireValid();
        return Awaiter(state_.get());
    }

    // Awaiting the quiet form ends normally when the task was cancelled: it gives true for a
    // cancel (a pair of that flag and the result for a task with a result). Other failures throw.
    struct QuietAwaiter : Awaiter {
        using Awaiter::Awaiter;
        auto await_resume() {
            detail::TaskState<T>& s = this->held();
            const bool canceled = s.status.load() == TaskStatus::Canceled;
            if constexpr (std::is_void_v<T>) {
                if (canceled) {
                    s.observed.store(true);
                    return true;
                }
                s.RethrowIfFailed();
                return false;
            } else {
                static_assert(std::is_default_constructible_v<T>, "Quiet() needs a default result");
                if (canceled) {
                    s.observed.store(true);
                    return std::pair<bool, T>(true, T{});
                }
                return std::pair<bool, T>(false, detail::TakeResult(s));
            }
        }
    };
    QuietAwaiter Quiet() const {
        RequireValid();
        return QuietAwaiter(state_.get());
    }
    static_assert(sizeof(Awaiter) == sizeof(std::shared_ptr<detail::TaskState<T>>) &&
                      sizeof(QuietAwaiter) == sizeof(Awaiter),
                  "an awaiter larger than the hold it replaces grows every frame that awaits a task");

    const std::shared_ptr<detail::TaskState<T>>& state() const { return state_; }

    static Task FromException(std::exception_ptr e) {
        auto s = detail::NewTaskState<T>();
        s->Finish(std::move(e));
        return Task(std::move(s));
    }
    static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledException())); }

private:
    template <class Prefix>
    void ForgetLogging(Prefix prefix) const {
        if (!state_) return;
        detail::TaskStateBase* s = state_.get();
        s->observed.store(true);
        s->OnDone([s, prefix = std::move(prefix)] {
            if (s->status.load() == TaskStatus::Faulted) detail::LogTaskFailure(prefix, s->error);
        });
    }
    void RequireValid() const {
        if (!state_) throw std::logic_error("the task is empty");
    }
    void RequireCompleted() const {
        RequireValid();
        if (!state_->done()) throw std::logic_error("the task has not completed");
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> detail::Promise<void>::get_return_object() { return Task<void>(this->state); }

// A task that has already ended well.
Task<void> CompletedTask();
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto s = detail::NewTaskState<std::decay_t<T>>();
    s->value.emplace(std::forward<T>(value));
    s->Finish(nullptr);
    return Task<std::decay_t<T>>(std::move(s));
}

namespace detail {
// Shared by the copies of one completion source: when the last copy goes without having set the
// task, the task can never end, so the frames awaiting it are destroyed (as a frame that goes
// while suspended takes its awaiters) instead of being kept by it for ever.
template <class T>
struct CompletionSourceLife {
    std::shared_ptr<TaskState<T>> state = NewTaskState<T>();
    CompletionSourceLife() = default;
    CompletionSourceLife(const CompletionSourceLife&) = delete;
    CompletionSourceLife& operator=(const CompletionSourceLife&) = delete;
    ~CompletionSourceLife() {
        if (!state->claimed.load()) state->Abandon();
    }
};
}  // namespace detail

// A task ended by hand. Completing it from any thread is safe: awaiters that waited on a main
// thread are resumed there. Once every copy of the source is gone unset, awaiters are abandoned.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource()
        : life_(std::allocate_shared<detail::CompletionSourceLife<T>>(RecycledFrames::Allocator<detail::CompletionSourceLife<T>>{})) {}

    Task<T> task() const { return Task<T>(life_->state); }
    Task<T> GetTask() const { return task(); }

    // Each keeps the state while it resumes the waiters: a waiter resumed in the call may drop
    // the last copy of the source and the task it awaited, and its awaiter only borrowed the state.
    template <class... U>
    bool TrySetResult(U&&... v) {
        std::shared_ptr<detail::TaskState<T>> state = life_->state;
        if (state->claimed.exchange(true)) return false;
        if constexpr (!std::is_void_v<T>) state->value.emplace(std::forward<U>(v)...);
        state->Finish(nullptr);
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (!e) throw std::invalid_argument("TrySetException needs an exception");
        std::shared_ptr<detail::TaskState<T>> state = life_->state;
        if (state->claimed.exchange(true)) return false;
        state->Finish(std::move(e));
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

    template <class... U>
    void SetResult(U&&... v) {
        if (!TrySetResult(std::forward<U>(v)...)) throw std::logic_error("the task has already completed");
    }
    void SetException(std::exception_ptr e) {
        if (!TrySetException(std::move(e))) throw std::logic_error("the task has already completed");
    }
    void SetCanceled() {
        if (!TrySetCanceled()) throw std::logic_error("the task has already completed");
    }

private:
    std::shared_ptr<detail::CompletionSourceLife<T>> life_;
};

// ----- frame waits -----

namespace detail {

// Frame waits that a token can cancel. Awaited plainly, a cancel throws
// OperationCanceledException; their Quiet() form gives true for a cancel instead.
template <class Derived>
struct CancellableWait : WaitNode {
    CancellationToken token;
    LoopPhase phase = LoopPhase::UpdateContinuations;
    bool canceled = false;
    std::exception_ptr failure;

    bool await_ready() {
        if (token.IsCancellationRequested()) {
            canceled = true;
            return true;
        }
        return false;
    }
    void await_suspend(std::coroutine_handle<> h) {
        handle = h;
        Schedule(phase, this);
    }
    void await_resume() {
        if (failure) std::rethrow_exception(failure);
        if (canceled) throw OperationCanceledException();
    }

    struct QuietWait {
        Derived inner;
        bool await_ready() { return inner.await_ready(); }
        void await_suspend(std::coroutine_handle<> h) { inner.await_suspend(h); }
        bool await_resume() {
            if (inner.failure) std::rethrow_exception(inner.failure);
            return inner.canceled;
        }
    };
    QuietWait Quiet() && { return QuietWait{std::move(static_cast<Derived&>(*this))}; }
};

}  // namespace detail

// Waits a number of frames; 0 frames waits for the next run of the phase instead.
struct FrameWait : detail::WaitNode {
    int64_t frames = 1;
    LoopPhase phase = LoopPhase::UpdateContinuations;

    FrameWait(int64_t n, LoopPhase p) : frames(n < 0 ? 0 : n), phase(p) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        handle = h;
        detail::Schedule(phase, this);
    }
    void await_resume() const noexcept {}
    bool Poll(FrameClock& clock) override;
};

struct DelayWait : detail::CancellableWait<DelayWait> {
    double seconds = 0.0;
    bool ignoreTimeScale = false;
    double elapsed = 0.0;
    bool Poll(FrameClock& clock) override;
};

struct WaitUntilWait : detail::CancellableWait<WaitUntilWait> {
    std::function<bool()> predicate;
    double realTimeout = -1.0;  // seconds of real time; negative: none
    bool Poll(FrameClock& clock) override;
};

// Resumes in the next frame.
inline FrameWait NextFrame(LoopPhase phase = LoopPhase::UpdateContinuations) { return FrameWait(1, phase); }
// Resumes n frames later (at least one).
inline FrameWait DelayFrame(int64_t frames, LoopPhase phase = LoopPhase::UpdateContinuations) {
    return FrameWait(frames < 1 ? 1 : frames, phase);
}
// Resumes at the next run of the phase that is not in the frame the wait began in; in the fixed
// phases, at the next fixed step (which may be in the same frame).
inline FrameWait Yield(LoopPhase phase = LoopPhase::UpdateContinuations) { return FrameWait(0, phase); }

// Waits the seconds in scaled game time, or in unscaled time when ignoreTimeScale is set; each
// frame after the first adds its delta.
inline DelayWait Delay(double seconds, bool ignoreTimeScale = false, CancellationToken token = {},
                       LoopPhase phase = LoopPhase::UpdateContinuations) {
    DelayWait w;
    w.seconds = seconds;
    w.ignoreTimeScale = ignoreTimeScale;
    w.token = std::move(token);
    w.phase = phase;
    return w;
}

// Waits until the predicate holds, polled once a frame. With a real-time limit (seconds of real
// time since the wait began) the wait throws TimeoutException once it runs out.
inline WaitUntilWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {},
                               double realTimeoutSeconds = -1.0,
                               LoopPhase phase = LoopPhase::UpdateContinuations) {
    WaitUntilWait w;
    w.predicate = std::move(predicate);
    w.token = std::move(token);
    w.realTimeout = realTimeoutSeconds;
    w.phase = phase;
    return w;
}

// ----- thread hops -----

// Always leaves the current thread, also when already on a pool thread.
struct ThreadPoolSwitch {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Continues inline on the main thread; from a pool thread, at the main thread's next queue drain.
// Throws std::logic_error when the thread has no main thread to return to.
struct MainThreadSwitch {
    std::shared_ptr<MainThreadChannel> channel;
    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline ThreadPoolSwitch SwitchToThreadPool() { return {}; }
inline MainThreadSwitch SwitchToMainThread() { return {}; }

// ----- combinators -----

namespace detail {
// The states a combinator waits on, on a recycled block: a wave's loads combine their tasks anew
// each wave.
using StateList = RecycledFrames::Vector<std::shared_ptr<TaskStateBase>>;
Task<void> WhenAllStates(StateList states);
Task<int> WhenAnyStates(StateList states);
template <class TaskList>
StateList StatesOf(const TaskList& tasks) {
    StateList states;
    states.reserve(tasks.size());
    for (const auto& t : tasks) states.push_back(t.state());
    return states;
}
}  // namespace detail

// Ends when every task has ended: with the first failure in argument order if any failed, else
// cancelled if any was cancelled, else well.
inline Task<void> WhenAll(const std::vector<Task<void>>& tasks) { return detail::WhenAllStates(detail::StatesOf(tasks)); }
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    co_await detail::WhenAllStates(detail::StatesOf(tasks));
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) results.push_back(t.Result());
    co_return results;
}
template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<void> WhenAll(const Task<Ts>&... tasks) {
    return detail::WhenAllStates({tasks.state()...});
}

// Ends when the first task ends, giving its index; the winner's failure stays on the winner.
template <class T>
Task<int> WhenAny(const std::vector<Task<T>>& tasks) {
    return detail::WhenAnyStates(detail::StatesOf(tasks));
}
template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<int> WhenAny(const Task<Ts>&... tasks) {
    return detail::WhenAnyStates({tasks.state()...});
}

// Frame waits pending in the current world (diagnostics and tests).
size_t PendingFrameWaits();

}  // namespace Engine
