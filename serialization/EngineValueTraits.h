#pragma once
// The engine's small value types (vectors, quaternions, colours) travel as a fixarray of their
// float components. The components are found by member name, so any type with float members
// x, y[, z[, w]] or r, g, b, a qualifies without this layer including the engine's maths.
#include <array>
#include <concepts>
#include <cstddef>
#include <type_traits>

namespace Ovani::MessagePack {

template <class M>
concept FloatMember = std::same_as<std::remove_cvref_t<M>, float>;
template <class T>
concept HasXY = requires(T v) { { v.x } -> FloatMember; { v.y } -> FloatMember; };
template <class T>
concept HasXYZ = HasXY<T> && requires(T v) { { v.z } -> FloatMember; };
template <class T>
concept HasXYZW = HasXYZ<T> && requires(T v) { { v.w } -> FloatMember; };
template <class T>
concept HasRGBA = requires(T v) { { v.r } -> FloatMember; { v.g } -> FloatMember; { v.b } -> FloatMember; { v.a } -> FloatMember; };

template <class T>
concept EngineValueType = std::is_class_v<T> && std::is_default_constructible_v<T> &&
                          (HasXY<T> || HasRGBA<T>) && requires(T v) { requires sizeof(v) <= 64; };

template <EngineValueType T>
struct EngineValueTraits {
    static constexpr size_t Count = HasRGBA<T> ? 4 : HasXYZW<T> ? 4 : HasXYZ<T> ? 3 : 2;
    static std::array<float, Count> Get(const T& v) {
        if constexpr (HasRGBA<T>) return {v.r, v.g, v.b, v.a};
        else if constexpr (HasXYZW<T>) return {v.x, v.y, v.z, v.w};
        else if constexpr (HasXYZ<T>) return {v.x, v.y, v.z};
        else return {v.x, v.y};
    }
    static T Make(const std::array<float, Count>& c) {
        T v{};
        if constexpr (HasRGBA<T>) { v.r = c[0]; v.g = c[1]; v.b = c[2]; v.a = c[3]; }
        else if constexpr (HasXYZW<T>) { v.x = c[0]; v.y = c[1]; v.z = c[2]; v.w = c[3]; }
        else if constexpr (HasXYZ<T>) { v.x = c[0]; v.y = c[1]; v.z = c[2]; }
        else { v.x = c[0]; v.y = c[1]; }
        return v;
    }
};

}  // namespace Ovani::MessagePack
