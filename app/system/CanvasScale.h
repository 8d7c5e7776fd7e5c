#pragma once
// The scale rule of the full-screen canvases: narrower screens than 562/1000 (width / height)
// match the reference resolution by width, the others by height, so that nothing is cut off at
// the sides of a tall phone and nothing grows past the top of a wide tablet.
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"

namespace Ovani {

struct CanvasScale {
    static constexpr int TargetAspectRate = 562;

    // truncate(1000 x width / height), evaluated in single precision.
    static int AspectRate(int width, int height) {
        return static_cast<int>(1000.0f * static_cast<float>(width) / static_cast<float>(height));
    }
    // 0 (match width) or 1 (match height).
    static float MatchFor(int width, int height) { return AspectRate(width, height) < TargetAspectRate ? 0.0f : 1.0f; }
    // Sets the scaler's match factor for the current screen; a missing scaler is left alone.
    static void Apply(Engine::CanvasScaler* scaler) {
        if (scaler) scaler->matchWidthOrHeight = MatchFor(Engine::Screen::width(), Engine::Screen::height());
    }
};

}  // namespace Ovani
