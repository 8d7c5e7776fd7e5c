#pragma once
// The stable 32-bit hash the animators give a state, clip or parameter name, over a name given
// whole or in parts: a caller that names "anm_<model>_<motion>" hashes the parts as they are,
// without joining them into a string first.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Engine {

// FNV-1a over the parts in order, as over the one name they join into.
inline int NameHash(std::initializer_list<std::string_view> parts) {
    uint32_t h = 2166136261u;
    for (const std::string_view part : parts) {
        for (const unsigned char c : part) {
            h ^= c;
            h *= 16777619u;
        }
    }
    return static_cast<int>(h);
}

inline int NameHash(std::string_view name) { return NameHash({name}); }

}  // namespace Engine
