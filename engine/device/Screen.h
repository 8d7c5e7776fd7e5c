#pragma once
// The screen of the current world: size in pixels, dots per inch and the safe area. Headless, so
// the driver (client window layer or test) sets them; the defaults are a 1080 x 1920 portrait
// phone.
#include "engine/math/MathsGeometry.h"
#include "engine/core/World.h"

namespace Engine {

class ScreenState {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // The whole screen unless set otherwise.
    Rect safeArea() const { return hasSafeArea_ ? safeArea_ : Rect(0.0f, 0.0f, float(width_), float(height_)); }

    void SetResolution(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    // The mode a game asks for: size, full screen and refresh rate together.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) {
        SetResolution(width, height);
        fullScreen_ = fullScreen;
        refreshRate_ = refreshRate;
    }
    bool fullScreen() const { return fullScreen_; }
    int refreshRate() const { return refreshRate_; }
    // Seconds of no input before the device dims; SleepTimeout::NeverSleep keeps it awake.
    int sleepTimeout() const { return sleepTimeout_; }
    void set_sleepTimeout(int value) { sleepTimeout_ = value; }
    void set_dpi(float value) { dpi_ = value; }
    void set_safeArea(const Rect& rect) {
        safeArea_ = rect;
        hasSafeArea_ = true;
    }

private:
    int width_ = 1080;
    int height_ = 1920;
    float dpi_ = 420.0f;
    Rect safeArea_;
    bool hasSafeArea_ = false;
    bool fullScreen_ = true;
    int refreshRate_ = 60;
    int sleepTimeout_ = -2;  // SleepTimeout::SystemSetting
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    static ScreenState& state() { return World::Current().Get<ScreenState>(); }
    static int width() { return state().width(); }
    static int height() { return state().height(); }
    static float dpi() { return state().dpi(); }
    static Rect safeArea() { return state().safeArea(); }
    static void SetResolution(int width, int height) { state().SetResolution(width, height); }
};

}  // namespace Engine
