#pragma once
// What an asset operation completes with: an asset (std::shared_ptr<Object>), an instance
// (Ref<SceneObject>), a catalogue (std::shared_ptr<ResourceLocationMap>), a size (int64_t) or
// nothing. Held in place: a battle completes loads and instantiations in its frames, and a
// std::any would take a heap block for each of these results but the size.
#include <any>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class ResourceLocationMap;

class AssetResult {
    using Value = std::variant<std::monostate, std::shared_ptr<Object>, Ref<SceneObject>,
                               std::shared_ptr<ResourceLocationMap>, int64_t>;
    template <class T, class V>
    struct IsHeld : std::false_type {};
    template <class T, class... Kinds>
    struct IsHeld<T, std::variant<Kinds...>> : std::bool_constant<(std::is_same_v<T, Kinds> || ...)> {};

public:
    // One of the kinds above.
    template <class T>
    static constexpr bool kKind = IsHeld<T, Value>::value && !std::is_same_v<T, std::monostate>;

    AssetResult() = default;
    template <class T>
        requires kKind<T>
    AssetResult& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    // A result of any kind, a null pointer of one too.
    bool has_value() const { return value_.index() != 0; }
    void reset() { value_ = std::monostate{}; }
    // The result when it is a T, else null (always null for a type that is none of the kinds).
    template <class T>
    const T* get() const {
        if constexpr (kKind<T>) {
            return std::get_if<T>(&value_);
        } else {
            return nullptr;
        }
    }
    // A copy for a reader of results of every kind, empty for nothing.
    std::any ToAny() const {
        return std::visit(
            [](const auto& held) -> std::any {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                    return {};
                } else {
                    return held;
                }
            },
            value_);
    }

private:
    Value value_;
};

}  // namespace Engine
