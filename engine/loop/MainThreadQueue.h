#pragma once
// Work handed to a world's main thread from anywhere: other threads post, the loop drains the
// queue once per frame (in post order) at the start of the frame. Send blocks a worker until the
// main thread has run its work and hands back whatever that work threw.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class World;
namespace detail {
struct ParkedAwait;
}

// The holders of a world's pending work go at its end before its other services, in this order,
// so that what that work may still touch is there until it has ended or been freed.
namespace WorldEndStage {
// Holders of frames suspended on a main-thread object of a higher layer (an asset handle): from
// here on they resume none of them, and free the ones they hold, before any other end can make
// one of those objects complete and resume a frame into what is going.
inline constexpr int ObjectWaits = -1;
// The main-thread queue: waits for the pool work, frees the frames awaiting tasks and what came back.
inline constexpr int PoolWork = 0;
inline constexpr int FrameWaits = 1;  // the task scheduler: frees the frames still waiting
}  // namespace WorldEndStage

// One blocking hand-over of work to a main thread. The worker waits until the main thread has
// run the work, or until the queue dropped it unrun, so a closing queue never leaves it hanging.
class SendCompletion {
public:
    // The first call counts; later ones are ignored.
    void Finish(bool dropped, std::exception_ptr error = nullptr);
    // On the main thread: runs the work and finishes with what it threw.
    void Run(const std::function<void()>& fn);
    // Blocks until Finish. Rethrows the work's exception; throws std::runtime_error with the
    // message when the work was dropped.
    void Wait(const char* droppedMessage);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    bool dropped_ = false;
    std::exception_ptr error_;
};

// The thread-safe half of the queue. Workers keep a shared pointer to it, so a world that goes
// away while they still hold it leaves them with a closed channel rather than a dangling one.
class MainThreadChannel {
public:
    MainThreadChannel();

    // Queues the work; false (and the work is dropped) when the channel is closed.
    bool Post(std::function<void()> fn);
    // Runs the work on the main thread and returns after it ran; inline when called on the main
    // thread. An exception of the work is rethrown here. Throws std::runtime_error when the
    // channel closes before the work ran.
    void Send(std::function<void()> fn);

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }
    std::thread::id mainThreadId() const { return mainThread_.load(); }
    void SetMainThread(std::thread::id id) { mainThread_.store(id); }

    // Runs what was queued before the call (work posted meanwhile waits for the next drain).
    // Each item's exception is logged; the drain goes on. Returns the number of items run.
    size_t Drain();
    size_t pending() const;
    bool closed() const;
    // The world's end from one of its pool threads: as CloseAfterPoolWork, without waiting for
    // the pool work; the frames go on the calling thread.
    void Close();

    // Pool work that may come back to this thread, counted from its queueing until it has run.
    void EnterPoolWork();
    void LeavePoolWork();
    // As EnterPoolWork, for work resumed on behalf of this world from elsewhere: false (and not
    // counted) once the channel has closed, when the world that would take the work back is gone.
    bool TryEnterPoolWork();
    // The end of the channel's world, on its main thread: blocking hand-overs are refused from
    // now on (a sender already waiting is released), then the call waits until no pool work
    // counted here remains, frees the frames listed as awaiting tasks, waits for the frames a
    // completion elsewhere has taken to hand on here, frees the queued work, and closes. Each
    // frame is freed on this thread, never on a pool thread or by whoever ends its task later.
    void CloseAfterPoolWork();

    // Frames awaiting a task on this channel's main thread, listed by their awaiters while they
    // wait. Park is on the main thread; false once the channel has closed (the frame is then
    // not listed). Unpark takes the awaiter off the list before its frame is resumed, handed on
    // or freed: false when the world's end took it first, and only that end then frees it. With
    // handOn the caller hands the frame to this queue with PostTaken, which the end waits for.
    bool Park(detail::ParkedAwait* awaiter);
    bool Unpark(detail::ParkedAwait* awaiter, bool handOn);
    void PostTaken(std::function<void()> fn);
    size_t parkedCount() const;

private:
    // The end of the world with or without its pool work (a world ended from that work cannot
    // wait for it); the rest as CloseAfterPoolWork.
    void End(bool waitForPoolWork);

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    bool closed_ = false;
    bool ending_ = false;
    size_t poolWork_ = 0;
    detail::ParkedAwait* parked_ = nullptr;      // the oldest first, through each awaiter's link
    detail::ParkedAwait* parkedTail_ = nullptr;  // the newest
    size_t taken_ = 0;                       // frames taken off the list to hand on, not yet queued
    std::condition_variable poolIdle_;       // pool work or taken frames fell to none
    std::vector<std::weak_ptr<SendCompletion>> senders_;
    std::atomic<std::thread::id> mainThread_;
};

// The world's queue, drained in LoopPhase::MainThreadQueue. The main thread is the one that
// created the queue, and after that the one that steps the loop.
class MainThreadQueue {
public:
    explicit MainThreadQueue(World& world);
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The current world's queue.
    static MainThreadQueue& Current();

    void Post(std::function<void()> fn) { channel_->Post(std::move(fn)); }
    void Send(std::function<void()> fn) { channel_->Send(std::move(fn)); }
    bool IsMainThread() const { return channel_->IsMainThread(); }
    size_t pending() const { return channel_->pending(); }

    const std::shared_ptr<MainThreadChannel>& channel() const { return channel_; }

private:
    World& world_;
    std::shared_ptr<MainThreadChannel> channel_;
    uint64_t handler_ = 0;
};

}  // namespace Engine
