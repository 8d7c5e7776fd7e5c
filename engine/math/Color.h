/*
 * Declares the two colour types with their constants, conversions and arithmetic. Either type
 * converts implicitly to the other, so a Color32 can be passed where a Color is expected, with
 * clamping and rounding on the way back. The arithmetic is defined for Color and treats alpha like
 * the other channels, without clamping, so results may leave 0..1. Equality differs: Color
 * compares within a tolerance, Color32 exactly.
 */
#pragma once
// Colours: Color (float channels, usually 0..1) and Color32 (bytes).
#include <cstdint>
#include <string>

#include "engine/math/Vector.h"

namespace Engine {

// Color's converting constructor names this type before its definition, so that constructor's body
// has to live in the source file.
struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default Color is transparent black, equal to clear(), whereas the three-float constructor
    // makes an opaque one.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    Color(const Color32& c);  // NOLINT: implicit as in the original engine
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}  // NOLINT
    constexpr operator Vector4() const { return {r, g, b, a}; }  // NOLINT

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Not (1, 1, 0): as a Color32 it is (255, 235, 4, 255).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    float& operator[](int index);
    float operator[](int index) const;

    // The weights sum to 1, so white gives 1 and pure green 0.587; alpha is ignored.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const;
    Color linear() const;
    Color gamma() const;

    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    // Hue, saturation and value in 0..1; with hdr false the result is clamped to 0..1.
    static Color HSVToRGB(float H, float S, float V, bool hdr = true);
    // H, S and V are outputs, written for black and greys too, both with H and S at 0.
    static void RGBToHSV(const Color& rgbColor, float& H, float& S, float& V);

    // "RGBA(r.rrr, g.ggg, b.bbb, a.aaa)"
    std::string ToString() const;
};

constexpr Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
constexpr Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Alpha is scaled too: red() * 0.5f is (0.5, 0, 0, 0.5).
constexpr Color operator*(const Color& a, float d) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator*(float d, const Color& a) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator/(const Color& a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
inline Color& operator+=(Color& a, const Color& b) { return a = a + b; }
inline Color& operator-=(Color& a, const Color& b) { return a = a - b; }
inline Color& operator*=(Color& a, const Color& b) { return a = a * b; }
inline Color& operator*=(Color& a, float d) { return a = a * d; }
// Equal as 4-vectors (squared distance below 9.99999944e-11).
bool operator==(const Color& a, const Color& b);
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, scaled by 255 and rounded (halves to even).
    Color32(const Color& c);  // NOLINT: implicit as in the original engine

    uint8_t& operator[](int index);
    uint8_t operator[](int index) const;

    static Color32 Lerp(const Color32& a, const Color32& b, float t);
    // With t outside 0..1 a channel wraps modulo 256 once it passes 0 or 255.
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

    std::string ToString() const;
};

// Colors with 0.5 and 0.501 in a channel are unequal, yet both convert to 128 and match here.
constexpr bool operator==(const Color32& a, const Color32& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(const Color32& a, const Color32& b) { return !(a == b); }

}  // namespace Engine
