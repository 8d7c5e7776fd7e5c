#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each sorted by time; between keys the
// value blends linearly, outside them it holds the nearest key. No keys: opaque white.
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0.0f;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    bool operator==(const GradientAlphaKey&) const = default;
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    // A gradient of one colour throughout.
    static Gradient Constant(const Color& color);
    Color Evaluate(float time) const;
    bool operator==(const Gradient&) const = default;
};

}  // namespace Engine
