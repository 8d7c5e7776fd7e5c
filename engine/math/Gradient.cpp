/*
 * Evaluates a gradient by clamping the time to 0..1 and running one key search twice, over the
 * colour keys and over the alpha keys. The alpha found replaces the one blended from the colours.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace Engine {

namespace {
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float time, Value none, Get get, Value (*lerp)(const Value&, const Value&, float)) {
    if (keys.empty()) return none;
    if (time <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Getting past this line's test at key i means time lies after key i - 1: with keys at 0,
        // 0.5 and 1, a time of 0.75 blends the last two at t = 0.5. Two keys at one time make a
        // hard step, the first holding at that exact time.
        if (time > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
        return lerp(get(keys[i - 1]), get(keys[i]), t);
    }
    return get(keys.back());
}

float LerpFloat(const float& a, const float& b, float t) { return a + (b - a) * t; }
Color LerpColor(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
}  // namespace

Gradient Gradient::Constant(const Color& color) {
    Gradient g;
    g.colorKeys = {{color, 0.0f}, {color, 1.0f}};
    g.alphaKeys = {{color.a, 0.0f}, {color.a, 1.0f}};
    return g;
}

Color Gradient::Evaluate(float time) const {
    time = std::clamp(time, 0.0f, 1.0f);
    Color c = Blend(colorKeys, time, Color::white(), [](const GradientColorKey& k) { return k.color; }, &LerpColor);
    c.a = Blend(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; }, &LerpFloat);
    return c;
}

}  // namespace Engine
