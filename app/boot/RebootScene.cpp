#include "app/boot/RebootScene.h"

#include "app/AppSoundManager.h"
#include "app/boot/BootServices.h"
#include "app/boot/RootScene.h"
#include "app/common/CommonObject.h"
#include "app/sound/SoundAssetManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::Boot {

namespace {

void Note(const std::string& line) {
    Engine::World::Current().Get<RebootLog>().lines.push_back(line);
    Engine::Debug::Log(line);
}

void RunIfSet(const std::function<void()>& step, const char* line) {
    if (step) step();
    Note(line);
}

void Reload(const ServiceHooks& hooks, const char* line) {
    Note(line);
    if (hooks.reload) hooks.reload();
}

Engine::Task<void> WaitReady(const ServiceHooks& hooks, const char* name) {
    if (!hooks.present()) co_return;
    co_await WaitWithWatchdog(name, hooks.isInitialized);
}

}  // namespace

void RebootScene::ChangeScene() {
    BootServices& services = BootServices::Current();
    if (services.changeToReboot) {
        services.changeToReboot();
    } else {
        Engine::Debug::LogWarning("[Boot] no transition into the reboot scene in this build");
    }
}

void RebootScene::Start() {
    ++Engine::World::Current().Get<RebootLog>().reboots;
    task_ = Run();
    task_.Forget("[Reboot] ");
}

Engine::Task<void> RebootScene::Run() {
    co_await Terminate();
    co_await Reboot();
    BootServices& services = BootServices::Current();
    if (services.changeToTitle) services.changeToTitle();
}

Engine::Task<void> RebootScene::Terminate() {
    BootServices& services = BootServices::Current();
    Note("Start Terminate");

    if (auto* sound = AppSoundManager::Instance(); sound != nullptr && sound->soundController) {
        sound->StopBGMAll(0.0f);
        sound->StopSEAll(0.0f);
        sound->StopBgsAll(0.0f);
    }
    Note("Stop AllSound");
    if (auto* pools = Framework::Utility::ObjectPool::ObjectPoolManager::Instance()) pools->ResetAll();
    Note("ResetAll ObjectPool");
    RunIfSet(services.destroyCardIcon, "Destroy CardIcon");
    RunIfSet(services.destroyItemIcon, "Destroy ItemIcon");
    RunIfSet(services.unloadCardIllust, "Unload CardIllust");
    RunIfSet(services.destroyIconSpriteLoader, "Destroy IconSpriteLoader");
    RunIfSet(services.destroyStampManager, "Destroy StampManager");
    auto* assets = AssetSystem::AssetManager::Instance();
    if (assets) assets->ReleaseAll();
    Note("ReleaseAll Asset");
    if (assets) assets->ResetService();
    Note("ResetService Asset");
    if (auto* soundAssets = Framework::Sound::SoundAssetManager::Instance()) soundAssets->Cleanup();
    Note("Cleanup SoundAsset");
    RunIfSet(services.disconnectNetwork, "Disconnect AppNetwork");
    if (auto* http = Engine::World::Current().Find<Network::HttpConnectionManager>()) http->Cleanup();
    Note("Cleanup HttpConnection");
    co_await Engine::NextFrame();
    Note("Finish Terminate");
}

Engine::Task<void> RebootScene::Reboot() {
    BootServices& services = BootServices::Current();
    Note("Start Reboot");
    Reload(services.loadingWindow, "Reload LoadingWindow");
    Reload(services.touchEffect, "Reload TouchEffect");
    Note("Reload CommonObject");
    if (auto* common = CommonObject::Instance()) common->ReloadLocalAssets();
    Reload(services.backKey, "Reload BackKey");
    Reload(services.systemDialog, "Reload WindowManager");

    co_await WaitReady(services.loadingWindow, "LoadingWindowManager.IsInitialized");
    Note("Finish LoadingWindow");
    co_await WaitWithWatchdog("CommonObject.IsLoading", [] {
        auto* common = CommonObject::Instance();
        return common == nullptr || !common->IsLoading();
    });
    Note("Finish CommonObject");
    co_await WaitReady(services.backKey, "BackKeyActionManager.IsInitialized");
    Note("Finish BackKey");
    co_await WaitReady(services.systemDialog, "SystemDialogManager.IsInitialized");
    Note("Finish WindowManager");
    Note("Finish Reboot");
}

}  // namespace Ovani::Boot
