#pragma once
// Handles of the asset service: every request returns its own, which the caller polls, awaits
// or waits on once per frame, reads an asset or an error from, and disposes to give the asset
// back. Errors are carried, never thrown.
#include <any>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetResult.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::AssetSystem {

enum class ErrorCode : int32_t {
    None = 0,
    KeyIsNull = 1,
    IsNotExistFile = 2,
    Exception = 3,
    UnknownFailed = 4,
    ResultIsNull = 5,
    NullOperation = 6,
    InvalidOperation = 7,
    CreateOperationHandleFailed = 8,
    IsExistUsingHandle = 9,
    FailedClearCache = 10,
};
std::string ToString(ErrorCode code);

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using element = U;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Engine::Ref<U>> : std::true_type {
    using element = U;
};
}  // namespace detail

class Handle {
public:
    virtual ~Handle() = default;

    virtual bool IsDone() const = 0;
    virtual bool IsDisposed() const = 0;
    // The loaded asset (std::shared_ptr<Engine::Object>), the instance (Ref<SceneObject>), the
    // operation's result, a union's member list (std::vector<std::shared_ptr<Handle>>) or none.
    virtual std::any Result() const = 0;
    // The result Result() would copy, where the handle keeps one; null when it has none to lend.
    virtual const Engine::AssetResult* StoredResult() const { return nullptr; }
    virtual float Progress() const = 0;
    virtual ErrorCode Error() const = 0;
    virtual void Dispose() = 0;

    // True while not done: a per-frame routine waiting on the handle goes on until it is done.
    bool MoveNext() const { return !IsDone(); }

    // Result as T when it is one, else T's empty value. Assets convert to shared_ptr of their
    // class, instances to Ref<...> or a raw pointer of a component-free object type.
    template <class T>
    T GetResult() const {
        // Read in place where the handle keeps the result: Result() copies it into a std::any,
        // which takes a heap block for a shared pointer.
        if (const Engine::AssetResult* stored = StoredResult()) return Convert<T>(*stored);
        return Convert<T>(Result());
    }
    // The same from a result as Result() gives it or as an operation keeps it.
    template <class T, class Held>
        requires(std::is_same_v<Held, std::any> || std::is_same_v<Held, Engine::AssetResult>)
    static T Convert(const Held& value) {
        if (const T* direct = Find<T>(value)) return *direct;
        if constexpr (detail::IsSharedPtr<T>::value) {
            using U = typename detail::IsSharedPtr<T>::element;
            if constexpr (std::is_base_of_v<Engine::Object, U>) {
                if (const auto* o = Find<std::shared_ptr<Engine::Object>>(value)) return std::dynamic_pointer_cast<U>(*o);
            }
            return nullptr;
        } else if constexpr (detail::IsRef<T>::value) {
            using U = typename detail::IsRef<T>::element;
            if (const auto* r = Find<Engine::Ref<Engine::SceneObject>>(value)) return Engine::RefCast<U>(*r);
            return {};
        } else if constexpr (std::is_same_v<T, Engine::SceneObject*>) {
            if (const auto* r = Find<Engine::Ref<Engine::SceneObject>>(value)) return r->get();
            return nullptr;
        } else {
            return T{};
        }
    }

    struct Awaiter {
        Handle* handle;
        bool await_ready() const { return handle->IsDone(); }
        void await_suspend(std::coroutine_handle<> continuation) { handle->AddContinuation(continuation); }
        void await_resume() const {}
    };
    Awaiter GetAwaiter() { return Awaiter{this}; }
    Awaiter operator co_await() { return Awaiter{this}; }

protected:
    virtual void AddContinuation(std::coroutine_handle<> continuation) = 0;

private:
    template <class U>
    static const U* Find(const std::any& value) {
        return std::any_cast<U>(&value);
    }
    template <class U>
    static const U* Find(const Engine::AssetResult& value) {
        return value.get<U>();
    }
};

using HandlePtr = std::shared_ptr<Handle>;

inline Handle::Awaiter operator co_await(const HandlePtr& handle) { return Handle::Awaiter{handle.get()}; }

}  // namespace Ovani::AssetSystem
