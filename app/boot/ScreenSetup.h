#pragma once
// The screen mode fixed once per process, before the root scene's first frame: a render width by
// quality, the height that keeps the device's aspect, 60 frames a second and no screen sleep.
#include <optional>

namespace Engine {
class World;
}

namespace Ovani::Boot {

// Width for a quality; any other value keeps `current`.
int ResolutionWidthFor(int quality, int current);
// (H / W) x width in single precision, truncated toward zero.
int ResolutionHeightFor(int screenWidth, int screenHeight, int resolutionWidth);

// Sets the resolution, refresh and frame rate and the sleep time-out of the current world, and
// the application object's screen values (ApplicationManager::Statics). Without a quality, 2.
void SetScreenResolution(std::optional<int> quality);
// The engine-load hook: the quality-level list, then SetScreenResolution with the quality of the
// application object's settings (none without an application object).
void OnRuntimeMethodLoad();
// Registers OnRuntimeMethodLoad as a load hook of the world's scene manager (after the first
// scene's objects exist, before its first frame).
void InstallRuntimeLoadHook(Engine::World& world);

}  // namespace Ovani::Boot
