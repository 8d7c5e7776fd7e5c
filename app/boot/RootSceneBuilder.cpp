/*
 * Builds the root scene's objects in code and registers that builder under the scene's name. Build
 * creates the application, asset, sound, text, color and notification objects, then the system UI,
 * then any extra objects, and last the RootScene component whose boot sequence waits for several
 * of them. Components that depend on each other are linked through Ref members right after they
 * are added. Asset names and sound paths come from RootSceneOptions; here they are only stored in
 * the components.
 */
#include "app/boot/RootSceneBuilder.h"

#include <utility>

#include "app/AppSoundManager.h"
#include "app/boot/ApplicationManager.h"
#include "app/boot/RootScene.h"
#include "app/common/CommonObject.h"
#include "app/links/Attribution.h"
#include "app/links/NotificationManager.h"
#include "app/scene/TransitionManager.h"
#include "app/sound/CueSoundController.h"
#include "app/sound/SoundAssetManager.h"
#include "app/system/SystemUiTemplates.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "app/tables/TextManager.h"
#include "app/tables/UIColorManager.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/master/MasterDataManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Boot {

namespace {

// For objects that must outlive the root scene, which the title replaces at the end of the boot.
Engine::SceneObject* Persistent(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* o = scene.CreateObject(name);
    Engine::DontDestroyOnLoad(o);
    return o;
}

// Gives the host an instance list with a single entry. The host appears twice: it carries the
// component, and it is also the object named in the entry.
AssetSystem::AssetInstanceController* InstanceList(Engine::SceneObject* host, const char* tag,
                                                   const std::string& asset) {
    return host->AddComponent<AssetSystem::AssetInstanceController>(
        std::vector<AssetSystem::InstanceParameter>{{tag, host, Engine::AssetReference(asset)}});
}

// The scene switcher, loading windows, system dialogs, back key and touch effect: their objects.
void BuildSystemUi(Engine::Scene& scene, const RootSceneOptions& options) {
    TransitionManager::Create(scene);
    Engine::SceneObject* loadingHost = Persistent(scene, "LoadingWindowManager");
    auto* loadingList = InstanceList(loadingHost, "loading_root", options.loadingRootAsset);
    auto* loading = loadingHost->AddComponent<LoadingWindowManager>();
    // The instance list is linked before LinkLoadingWindows is given the manager, so the manager
    // is passed on with its list in place.
    loading->assetInstanceCtrl = Engine::Ref<AssetSystem::AssetInstanceController>(loadingList);
    SystemUiTemplates::LinkLoadingWindows(*loading);
    SystemUiTemplates::CreateSystemDialogManager(scene);
    SystemUiTemplates::CreateBackKeyActionManager(scene);

    Engine::SceneObject* touchHost = Persistent(scene, "TouchEffectManager");
    auto* touchList = InstanceList(touchHost, "touch_effect", options.touchEffectAsset);
    auto* touch = touchHost->AddComponent<TouchEffectManager>();
    touch->assetInstanceCtrl = Engine::Ref<AssetSystem::AssetInstanceController>(touchList);
    // The scaler sits on the same object as the touch effect and is created here only to be linked
    // to it.
    touch->canvasScaler = Engine::Ref<Engine::CanvasScaler>(touchHost->AddComponent<Engine::CanvasScaler>());
}

// The order matters at the end: RootScene comes last, so the managers its boot looks up already
// have their objects.
void Build(Engine::Scene& scene, const RootSceneOptions& options) {
    Engine::SceneObject* app = Persistent(scene, "ApplicationManager");
    app->AddComponent<ApplicationManager>();
    app->CreateChild("QualitySettingsController")->AddComponent<QualitySettingsController>();
    Persistent(scene, "AssetManager")->AddComponent<AssetSystem::AssetManager>();
    Persistent(scene, "MasterDataManager")->AddComponent<Master::MasterDataManager>();

    BuildAppSound(scene, options);

    Engine::SceneObject* common = Persistent(scene, "CommonObject");
    common->AddComponent<CommonObject>();
    auto* texts = common->AddComponent<TextManager>();
    // The text tables are set as two separate references, one local and one remote, and the color
    // tables below as three.
    texts->refLocalTable = Engine::AssetReference(options.textLocalTable);
    texts->refRemoteTable = Engine::AssetReference(options.textRemoteTable);
    auto* colors = common->AddComponent<UIColorManager>();
    colors->refColorTable = Engine::AssetReference(options.colorTable);
    colors->refPartsColorTable = Engine::AssetReference(options.partsColorTable);
    colors->refFontColorTable = Engine::AssetReference(options.fontColorTable);
    Persistent(scene, "NotificationManager")->AddComponent<NotificationManager>();
    BuildSystemUi(scene, options);

    // These two are not made persistent here. RootScene does that at the start of its boot,
    // through the links set below.
    Engine::SceneObject* receiver = scene.CreateObject("AttributionCallbackReceiver");
    auto* attribution = scene.CreateObject("AttributionObject")->AddComponent<AttributionObject>();

    // The extras run after the standard objects and before RootScene, so they can find the former
    // and are in place when the boot starts.
    for (const auto& extra : options.extraObjects) extra(scene);

    auto* root = scene.CreateObject("RootScene")->AddComponent<RootScene>();
    // Set after AddComponent, so the links are not there yet in the constructor; the boot reads
    // them from Start on, and skips an empty one.
    root->attributionReceiver = Engine::Ref<Engine::SceneObject>(receiver);
    root->attributionObject = Engine::Ref<AttributionObject>(attribution);
}

}  // namespace

// Usable without the rest of the root scene, as it needs only a scene and the sound options.
void BuildAppSound(Engine::Scene& scene, const RootSceneOptions& options) {
    Engine::SceneObject* sound = Persistent(scene, "AppSoundManager");
    auto* controller = sound->AddComponent<Framework::Sound::CueSoundController>();
    // The controller is added first so that the manager can be linked to it at once. The reboot
    // stops sounds only when this link is set.
    sound->AddComponent<AppSoundManager>()->soundController = Engine::Ref<Framework::Sound::CueSoundController>(controller);

    auto* soundAssets = Persistent(scene, "SoundAssetManager")->AddComponent<Framework::Sound::SoundAssetManager>();
    // Each of the three options replaces the component's own value only when it is given. With an
    // empty soundInstallTarget, for example, installTargetPath stays as the component set it.
    if (options.soundTransport) soundAssets->transport = options.soundTransport;
    if (!options.soundStreamingAssets.empty()) soundAssets->streamingAssetsPath = options.soundStreamingAssets;
    if (!options.soundInstallTarget.empty()) soundAssets->installTargetPath = options.soundInstallTarget;
}

void RegisterRootScene(Engine::SceneManager& scenes, RootSceneOptions options) {
    // The options are moved into the callback, so they outlast the caller's copy. The callback
    // cannot change them, so building the scene a second time starts from the same values.
    scenes.RegisterScene(kRootSceneName, [options = std::move(options)](Engine::Scene& scene) { Build(scene, options); });
}

}  // namespace Ovani::Boot
