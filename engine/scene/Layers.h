#pragma once
// The 32 object layers and their names, per world. The engine names the built-in ones; the game
// names its own (8..31) at start-up. An unnamed or unknown layer reads as "" / -1.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int kCount = 32;

    Layers();

    // "" for an unnamed or out-of-range layer.
    const std::string& LayerToName(int layer) const;
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Out-of-range layers are refused with an error in the log.
    void SetLayerName(int layer, std::string name);

private:
    std::array<std::string, kCount> names_;
};

// A set of layers as a bit mask; the static helpers read the current world's names.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}  // NOLINT: implicit, masks are ints in game code
    constexpr operator int() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
