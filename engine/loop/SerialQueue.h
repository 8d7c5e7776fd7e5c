#pragma once
// Work that runs one item at a time, in the order it was queued, on a worker thread of its own or
// on whatever thread an executor gives it (the main-thread queue, a test's own hand). The executor
// is asked once per item and only lends a thread: whoever runs takes every item queued, in order,
// so one call may run several and a later call none. (The shared pool is a poor executor for work
// nobody waits for: a headless session's frame waits for the pool to be idle.)
//
// Drain is how a reader waits for what was queued before it: it waits for the item in hand to
// end and runs the rest on its own thread, so it never waits on an executor that has not come
// round yet (a manual one in a test, a busy pool). Each item's exception is logged; the queue
// goes on. The queue drains what is left when it goes.
#include <functional>
#include <memory>

namespace Engine {

class SerialQueue {
public:
    using Executor = std::function<void(std::function<void()>)>;

    // Without an executor each item runs at once, on the thread that queues it.
    explicit SerialQueue(Executor executor = {});
    struct OwnThread {};
    // Items run on a worker thread the queue starts and, once the rest has run, joins when it goes.
    explicit SerialQueue(OwnThread);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void Post(std::function<void()> work);
    // Returns once everything queued before the call has run (an item's own call returns at once
    // rather than wait for itself).
    void Drain();
    // Drops what has not started and waits for the item in hand.
    void Clear();
    // Items queued or running.
    size_t pending() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Engine
