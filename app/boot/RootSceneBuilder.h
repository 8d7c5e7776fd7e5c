#pragma once
// The root scene's composition: the persistent service objects of this layer (application
// object, asset service, master data, scene switcher, loading windows, system dialogs, back key,
// touch effect, sound facade and controller, sound asset manager, shared scene objects with the
// text and colour tables, notifications, attribution) and the RootScene component. Services of
// the layers above add their objects through `extraObjects`, which run before the RootScene
// object is made, so that every service exists when the boot sequence starts.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ContentTransport;
class Scene;
class SceneManager;
}  // namespace Engine

namespace Ovani::Boot {

inline constexpr const char* kRootSceneName = "RootScene";

struct RootSceneOptions {
    // The sound installers' transport and folders; empty keeps the application's defaults.
    std::shared_ptr<Engine::ContentTransport> soundTransport;
    std::filesystem::path soundStreamingAssets;
    std::filesystem::path soundInstallTarget;
    // The asset references of the text and colour tables and the object assets of the loading
    // overlays and the touch ripple, as the packaged content names them.
    std::string textLocalTable = "text-local";
    std::string textRemoteTable = "text-remote";
    std::string colorTable = "color-ui";
    std::string partsColorTable = "color-parts";
    std::string fontColorTable = "color-font";
    std::string loadingRootAsset = "loading-root";
    std::string touchEffectAsset = "touch-effect";
    std::vector<std::function<void(Engine::Scene&)>> extraObjects;
};

void RegisterRootScene(Engine::SceneManager& scenes, RootSceneOptions options);

// The application's sound, as the root scene has it: the sound facade over its cue controller and
// the sound asset manager with the options' transport and folders (persistent objects of `scene`).
// A world that never enters the root scene (a room seat of the main job) makes its sound the same
// way; the boot's sound start (AppSoundManager::Initialize, SoundAssetManager::Initialize) follows.
void BuildAppSound(Engine::Scene& scene, const RootSceneOptions& options);

}  // namespace Ovani::Boot
