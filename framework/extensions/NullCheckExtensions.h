#pragma once
// Null-safe chaining: Bind calls on only when the value is present. Engine objects (held through
// Ref) count as absent once destroyed; other types are absent when equal to their default.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace Framework::NullCheck {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Engine::Ref<T>> : std::true_type {};
}  // namespace detail

struct NullCheckExtensions {
    // Equality of engine objects under which a destroyed object equals absent.
    class EngineObjectComparer {
    public:
        static const EngineObjectComparer& Comparer() {
            static const EngineObjectComparer instance;
            return instance;
        }
        template <class T>
        bool Equals(const Engine::Ref<T>& x, const Engine::Ref<T>& y) const {
            if (x.lifeBlock() == y.lifeBlock()) return true;  // the same reference
            if (!x.wasAssigned()) return false;
            return x == y;
        }
        template <class T>
        size_t GetHashCode(const Engine::Ref<T>& obj) const {
            if (!obj) return 0;
            return std::hash<Engine::Ref<T>>()(obj);
        }
    };

    // The comparer used for T: engine objects get EngineObjectComparer, everything else the
    // type's own equality.
    template <class T>
    struct EqualityComparerHolder {
        static bool IsDefault(const T& obj) {
            if constexpr (detail::IsRef<T>::value) {
                return EngineObjectComparer::Comparer().Equals(obj, T());
            } else if constexpr (std::is_pointer_v<T>) {
                return obj == nullptr;
            } else {
                return obj == T();
            }
        }
    };

    template <class T>
    static bool IsAbsent(const T& obj) {
        return EqualityComparerHolder<T>::IsDefault(obj);
    }

    template <class T, class F>
        requires std::is_void_v<std::invoke_result_t<F&, const T&>>
    static void Bind(const T& obj, F&& binder) {
        if (!IsAbsent(obj)) binder(obj);
    }

    // The default of the result when absent.
    template <class T, class F>
        requires(!std::is_void_v<std::invoke_result_t<F&, const T&>>)
    static auto Bind(const T& obj, F&& binder) -> std::invoke_result_t<F&, const T&> {
        using R = std::invoke_result_t<F&, const T&>;
        if (IsAbsent(obj)) return R();
        return binder(obj);
    }

    template <class T, class L, class R>
    static auto Bind(const T& obj, L&& left, R&& right) -> std::invoke_result_t<R&, const T&> {
        if (IsAbsent(obj)) return left();
        return right(obj);
    }
};

}  // namespace Framework::NullCheck
