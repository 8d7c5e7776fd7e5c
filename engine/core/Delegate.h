#pragma once
// Engine::Delegate<R(Args...)>: a callable with an identity, so that it can be removed from an
// event again. The identity is the target object and the method (equal when both are equal), the
// function for a free function, and for a lambda or other callable a fresh identity per wrapping
// (copies of that delegate share it).
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Sig>
class Delegate;

namespace detail {
inline uint64_t NextDelegateIdentity() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A method bound to its target.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* target, M method) : target_(target), kind_(Kind::Method) {
        static_assert(sizeof(M) <= sizeof(method_), "member pointer too large");
        if (!target) throw std::invalid_argument("a method delegate needs a target");
        std::memcpy(method_, &method, sizeof(M));
        methodSize_ = sizeof(M);
        // The target and method are kept in the delegate itself, so that making, copying and
        // storing a method delegate never allocates (a std::function holding both would).
        invokeMethod_ = &InvokeMethod<T, M>;
    }

    // A free function.
    Delegate(R (*function)(Args...)) : kind_(Kind::Function) {
        if (!function) return;
        static_assert(sizeof(function) <= sizeof(method_));
        std::memcpy(method_, &function, sizeof(function));
        methodSize_ = sizeof(function);
        fn_ = function;
    }

    // Any other callable: a new identity.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, Args...>)
    Delegate(F&& f) : kind_(Kind::Callable), fn_(std::forward<F>(f)) {
        if (fn_) serial_ = detail::NextDelegateIdentity();
    }

    explicit operator bool() const { return invokeMethod_ != nullptr || static_cast<bool>(fn_); }

    R operator()(Args... args) const {
        if (invokeMethod_) return invokeMethod_(*this, std::forward<Args>(args)...);
        if (!fn_) throw std::bad_function_call();
        return fn_(std::forward<Args>(args)...);
    }
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    // The target of a method delegate; null otherwise.
    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a || !b) return !a && !b;
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
            case Kind::Callable: return a.serial_ == b.serial_;
            case Kind::Method:
                if (a.target_ != b.target_) return false;
                [[fallthrough]];
            case Kind::Function:
                return a.methodSize_ == b.methodSize_ && std::memcmp(a.method_, b.method_, a.methodSize_) == 0;
            case Kind::None: return true;
        }
        return false;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

private:
    enum class Kind : uint8_t { None, Function, Method, Callable };

    template <class T, class M>
    static R InvokeMethod(const Delegate& self, Args... args) {
        M method;
        std::memcpy(&method, self.method_, sizeof(M));
        T* target = static_cast<T*>(const_cast<void*>(self.target_));
        return (target->*method)(std::forward<Args>(args)...);
    }

    const void* target_ = nullptr;
    unsigned char method_[2 * sizeof(void*)] = {};
    size_t methodSize_ = 0;
    uint64_t serial_ = 0;
    Kind kind_ = Kind::None;
    R (*invokeMethod_)(const Delegate&, Args...) = nullptr;  // set for a method delegate only
    std::function<R(Args...)> fn_;                           // a function or other callable
};

}  // namespace Engine
