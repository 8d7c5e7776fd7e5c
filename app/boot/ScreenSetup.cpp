/*
 * Turns a quality level into a render size and applies it to the current world's screen, frame
 * rate and sleep time-out. The load hook makes its world current, builds the quality list, reads
 * the setting and hands it to SetScreenResolution. The chosen numbers go into the application
 * statics first and reach the engine from there, so both hold the same values.
 */
#include "app/boot/ScreenSetup.h"

#include <cmath>
#include <limits>

#include "app/boot/ApplicationManager.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"

namespace Ovani::Boot {

int ResolutionWidthFor(int quality, int current) {
    switch (quality) {
        case 2: return 1080;
        case 1: return 720;
        case 0: return 540;
        default: return current;
    }
}

// A 1080 x 2160 screen rendered 720 wide gives 2160 / 1080 x 720 = 1440. A screen without width
// yields 0 instead of a division by zero.
int ResolutionHeightFor(int screenWidth, int screenHeight, int resolutionWidth) {
    if (screenWidth <= 0) return 0;
    const float h = static_cast<float>(screenHeight) / static_cast<float>(screenWidth) *
                    static_cast<float>(resolutionWidth);
    // A cast of an out-of-range float is undefined; clamp like the engine's saturating cast.
    if (!(h > -2147483648.0f)) return h != h ? 0 : std::numeric_limits<int>::min();
    // The largest int has no exact float, so the bound is 2^31, the first float beyond the int
    // range.
    if (h >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(h);
}

void SetScreenResolution(std::optional<int> quality) {
    Engine::World& world = Engine::World::Current();
    ApplicationManager::ClassState& s = ApplicationManager::Statics();
    const int q = quality.value_or(2);
    Engine::ScreenState& screen = world.Get<Engine::ScreenState>();
    const int h = screen.height();
    const int w = screen.width();
    s.FrameRate = 60;
    // The stored width is also the fallback: quality 3, for instance, keeps it, and the height is
    // then worked out from it.
    s.ResolutionWidth = ResolutionWidthFor(q, s.ResolutionWidth);
    s.ResolutionHeight = ResolutionHeightFor(w, h, s.ResolutionWidth);
    screen.SetResolution(s.ResolutionWidth, s.ResolutionHeight, true, s.FrameRate);
    world.Get<Engine::ApplicationState>().set_targetFrameRate(s.FrameRate);
    screen.set_sleepTimeout(Engine::SleepTimeout::NeverSleep);
}

void OnRuntimeMethodLoad() {
    QualitySettingsController::CreateList();
    std::optional<int> quality;
    if (auto* app = ApplicationManager::Instance()) quality = app->GameSettings().QualityNum;
    SetScreenResolution(quality);
}

void InstallRuntimeLoadHook(Engine::World& world) {
    // The hook keeps a reference, so `world` must outlive it. The scope is needed because
    // SetScreenResolution takes its world from World::Current.
    world.Get<Engine::SceneManager>().AddLoadHook(Engine::LoadHookTiming::AfterSceneLoad, [&world] {
        Engine::World::Scope scope(world);
        OnRuntimeMethodLoad();
    });
}

}  // namespace Ovani::Boot
