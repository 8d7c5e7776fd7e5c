/*
 * Converts colours between floats, bytes, HSV and text, and blends them. Float and byte forms meet
 * in the two converting constructors, which divide by 255 one way and clamp, scale and round the
 * other. The Lerp functions clamp t and defer to their unclamped forms, where Color keeps
 * fractions and extrapolates while Color32 truncates and wraps. RGBToHSV picks the dominant
 * channel and leaves the arithmetic to a helper.
 */
#include "engine/math/Color.h"

#include <cstdio>
#include <stdexcept>

namespace Engine {

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

float& Color::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color index(" + std::to_string(index) + ")!");
    }
}
// The cast shares the switch and its exception; the channel is just read, so a const object is not
// modified.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

// Alpha passes through unconverted, here and in gamma().
Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}
Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
// offset is the dominant channel's place on a hue circle of six: 0 red, 2 green, 4 blue. The other
// two channels shift it by up to 1 either way.
void RGBToHSVHelper(float offset, float dominant, float colorOne, float colorTwo, float& H, float& S, float& V) {
    V = dominant;
    if (V != 0.0f) {
        float small = colorOne > colorTwo ? colorTwo : colorOne;
        float diff = V - small;
        if (diff != 0.0f) {
            S = diff / V;
            H = offset + ((colorOne - colorTwo) / diff);
        } else {
            S = 0.0f;
            H = offset + (colorOne - colorTwo);
        }
        H /= 6.0f;
        // (1, 0, 0.5) has red dominant, so H is (0 - 0.5) / 6, about -0.083, and wraps to 0.917.
        if (H < 0.0f) H += 1.0f;
    } else {
        S = 0.0f;
        H = 0.0f;
    }
}
}  // namespace

void Color::RGBToHSV(const Color& c, float& H, float& S, float& V) {
    // The strict comparisons send greys to the red branch, where offset 0 gives hue 0.
    if (c.b > c.g && c.b > c.r) RGBToHSVHelper(4.0f, c.b, c.r, c.g, H, S, V);
    else if (c.g > c.r) RGBToHSVHelper(2.0f, c.g, c.b, c.r, H, S, V);
    else RGBToHSVHelper(0.0f, c.r, c.g, c.b, H, S, V);
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
    Color ret = white();
    if (S == 0.0f) {
        ret.r = ret.g = ret.b = V;
    } else if (V == 0.0f) {
        ret.r = ret.g = ret.b = 0.0f;
    } else {
        ret.r = ret.g = ret.b = 0.0f;
        // H 0.25 gives 1.5: sector 1 with t 0.5, so full S and V yield (0.5, 1, 0).
        float hToFloor = H * 6.0f;
        int temp = Mathf::FloorToInt(hToFloor);
        float t = hToFloor - static_cast<float>(temp);
        float var1 = V * (1.0f - S);
        float var2 = V * (1.0f - S * t);
        float var3 = V * (1.0f - S * (1.0f - t));
        switch (temp) {
            case 0: ret.r = V; ret.g = var3; ret.b = var1; break;
            case 1: ret.r = var2; ret.g = V; ret.b = var1; break;
            case 2: ret.r = var1; ret.g = V; ret.b = var3; break;
            case 3: ret.r = var1; ret.g = var2; ret.b = V; break;
            case 4: ret.r = var3; ret.g = var1; ret.b = V; break;
            case 5: ret.r = V; ret.g = var1; ret.b = var2; break;
            // H of exactly 1 lands here with t 0, the same red as H 0. Case -1 likewise treats a
            // slightly negative hue as sector 5; hues further out keep the black set above.
            case 6: ret.r = V; ret.g = var3; ret.b = var1; break;
            case -1: ret.r = V; ret.g = var1; ret.b = var2; break;
            default: break;
        }
        if (!hdr) {
            ret.r = Mathf::Clamp01(ret.r);
            ret.g = Mathf::Clamp01(ret.g);
            ret.b = Mathf::Clamp01(ret.b);
        }
    }
    return ret;
}

std::string Color::ToString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r), static_cast<double>(g),
                  static_cast<double>(b), static_cast<double>(a));
    return buf;
}

bool operator==(const Color& a, const Color& b) { return Vector4(a) == Vector4(b); }

namespace {
// Clamping comes first because casting a float outside the byte's range is undefined. 0.5 becomes
// 127.5 and rounds to 128.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f)); }
uint8_t LerpByte(uint8_t a, uint8_t b, float t) {
    // b - a is computed as int, so a falling channel gets a negative step. Halfway from 0 to 255
    // truncates to 127; t 1.5 from 0 to 200 reaches 300 and wraps to 44.
    float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
    int i = TruncToInt(v);
    return static_cast<uint8_t>(i & 0xff);  // wraps like the original's byte cast when t is out of 0..1
}
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

uint8_t& Color32::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Invalid Color32 index(" + std::to_string(index) + ")!");
    }
}
uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

std::string Color32::ToString() const {
    // to_string takes the bytes as int, so they print as numbers.
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

}  // namespace Engine
