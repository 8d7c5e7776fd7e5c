#pragma once
// Engine-style routines: a coroutine that yields wait instructions one step at a time.
//   co_yield nullptr;                              -> wait one frame
//   co_yield WaitForSeconds(0.5f);                 -> any YieldInstruction, by value or shared_ptr
//   co_yield OtherRoutine();                       -> run a nested routine to its end
// Whoever drives the enumerator (component routines, enumerator flows) decides what each
// instruction means; the enumerator itself only steps and reports what it yielded.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/RecycledFrames.h"

namespace Engine {

class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
};

// Waits the given seconds of scaled game time.
class WaitForSeconds : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }

private:
    float seconds_;
};

// Waits the given seconds of real (unscaled) time.
class WaitForSecondsRealtime : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }

private:
    float seconds_;
};

class WaitForEndOfFrame : public YieldInstruction {};
class WaitForFixedUpdate : public YieldInstruction {};

// Waits while keepWaiting() is true; polled once per frame.
class CustomYieldInstruction : public YieldInstruction {
public:
    virtual bool keepWaiting() = 0;
};

class WaitUntil : public CustomYieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool keepWaiting() override { return !predicate_(); }

private:
    std::function<bool()> predicate_;
};

class WaitWhile : public CustomYieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool keepWaiting() override { return predicate_(); }

private:
    std::function<bool()> predicate_;
};

// An operation that completes later (asset or scene loads, requests).
class AsyncOperation : public YieldInstruction {
public:
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

class Enumerator;

// A nested routine yielded by another: the driver runs it to its end before the outer goes on.
class NestedEnumerator : public YieldInstruction {
public:
    explicit NestedEnumerator(std::shared_ptr<Enumerator> inner) : inner_(std::move(inner)) {}
    Enumerator& inner() const { return *inner_; }
    std::shared_ptr<Enumerator> shared() const { return inner_; }

private:
    std::shared_ptr<Enumerator> inner_;
};

class Enumerator {
public:
    struct promise_type {
        std::shared_ptr<YieldInstruction> current;
        std::exception_ptr error;

        // A battle starts and ends routines every frame: their frames are reused, not made anew.
        static void* operator new(std::size_t size) { return RecycledFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RecycledFrames::Release(frame, size); }

        Enumerator get_return_object() { return Enumerator(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() { error = std::current_exception(); }
        void return_void() {}

        std::suspend_always yield_value(std::nullptr_t) {
            current.reset();
            return {};
        }
        template <class T>
            requires std::is_base_of_v<YieldInstruction, T>
        std::suspend_always yield_value(std::shared_ptr<T> instruction) {
            current = std::move(instruction);
            return {};
        }
        template <class T>
            requires(std::is_base_of_v<YieldInstruction, std::decay_t<T>> && !std::is_lvalue_reference_v<T>)
        std::suspend_always yield_value(T&& instruction) {
            using Instruction = std::decay_t<T>;
            current = std::allocate_shared<Instruction>(RecycledFrames::Allocator<Instruction>{}, std::forward<T>(instruction));
            return {};
        }
        std::suspend_always yield_value(Enumerator&& nested) {
            current = std::allocate_shared<NestedEnumerator>(
                RecycledFrames::Allocator<NestedEnumerator>{},
                std::allocate_shared<Enumerator>(RecycledFrames::Allocator<Enumerator>{}, std::move(nested)));
            return {};
        }
    };

    Enumerator() = default;
    Enumerator(Enumerator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Enumerator& operator=(Enumerator&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;
    ~Enumerator() { Destroy(); }

    // Runs to the next yield. False when the routine has ended (or is empty). An exception
    // thrown by the routine comes out of here, once.
    bool MoveNext() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (handle_.promise().error) {
            auto e = std::exchange(handle_.promise().error, nullptr);
            std::rethrow_exception(e);
        }
        return !handle_.done();
    }

    // What the last step yielded; null means "next frame".
    const std::shared_ptr<YieldInstruction>& Current() const {
        static const std::shared_ptr<YieldInstruction> none;
        return handle_ ? handle_.promise().current : none;
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

private:
    explicit Enumerator(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

using IEnumerator = Enumerator;

}  // namespace Engine
