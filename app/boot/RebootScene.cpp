/*
 * Runs a reboot as one coroutine: Start counts it and launches Run, which awaits Terminate, then
 * Reboot, and then requests the title. The teardown finds its services through the current world
 * or their Instance(), and skips an absent one while still logging the step, so the log reads the
 * same either way. Reloads go through the world's IResidentServices, and most of the waits after
 * them poll that same interface. The two halves share no state beyond the world's RebootLog.
 */
#include "app/boot/RebootScene.h"

#include "app/AppSoundManager.h"
#include "app/boot/ResidentServices.h"
#include "app/boot/RootScene.h"
#include "app/common/CommonObject.h"
#include "app/ports/BattleCardAssets.h"
#include "app/ports/IconServices.h"
#include "app/ports/RoomConnection.h"
#include "app/scene/TransitionManager.h"
#include "app/sound/SoundAssetManager.h"
#include "app/title/TitleScene.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::Boot {

namespace {

// The log is looked up for each line, so a line lands in the world that is current at that moment.
void Note(const std::string& line) {
    Engine::World::Current().Get<RebootLog>().lines.push_back(line);
    Engine::Debug::Log(line);
}

// A teardown step of a port's service, when it is in this build; the step is logged either way.
template <class Port, class Step>
void PortStep(Step step, const char* line) {
    if (auto* service = Engine::World::Current().Find<Port>()) step(*service);
    Note(line);
}
template <class Step>
void IconStep(Step step, const char* line) {
    PortStep<IIconServices>(step, line);
}

void Reload(Resident resident, const char* line) {
    Note(line);
    ResidentServicesOf(Engine::World::Current()).Reload(resident);
}

// The residents are looked up again on each poll, so a manager that appears during the wait is
// noticed. There is no time limit: a service that never gets ready holds the reboot here, with one
// warning in the log.
Engine::Task<void> WaitReady(Resident resident, const char* name) {
    Engine::World& world = Engine::World::Current();
    co_await WaitWithWatchdog(name, [&world, resident] { return ResidentServicesOf(world).IsInitialized(resident); });
}

}  // namespace

void RebootScene::ChangeScene() {
    if (auto* transitions = TransitionManager::Instance()) {
        transitions->TransitionScene(SceneID::RebootScene);
    } else {
        Engine::Debug::LogWarning("[Boot] no transition manager for the reboot");
    }
}

void RebootScene::Start() {
    ++Engine::World::Current().Get<RebootLog>().reboots;
    task_ = Run();
    task_.Forget("[Reboot] ");
}

// The title is requested only when both halves have finished; an exception from either leaves Run
// before that line.
Engine::Task<void> RebootScene::Run() {
    co_await Terminate();
    co_await Reboot();
    TitleScene::ChangeScene();
}

Engine::Task<void> RebootScene::Terminate() {
    Note("Start Terminate");

    // The controller is checked as well as the manager, because the link between them is set
    // separately and may be empty.
    if (auto* sound = AppSoundManager::Instance(); sound != nullptr && sound->soundController) {
        sound->StopBGMAll(0.0f);
        sound->StopSEAll(0.0f);
        sound->StopBgsAll(0.0f);
    }
    Note("Stop AllSound");
    if (auto* pools = Framework::Utility::ObjectPool::ObjectPoolManager::Instance()) pools->ResetAll();
    Note("ResetAll ObjectPool");
    // The icon services and card illustrations are torn down ahead of ReleaseAll, so that users of
    // assets go before the assets.
    IconStep([](IIconServices& icons) { icons.DestroyCardIcon(); }, "Destroy CardIcon");
    IconStep([](IIconServices& icons) { icons.DestroyItemIcon(); }, "Destroy ItemIcon");
    PortStep<IBattleCardAssets>([](IBattleCardAssets& cards) { cards.UnloadCardIllusts(); }, "Unload CardIllust");
    IconStep([](IIconServices& icons) { icons.DestroyIconSpriteLoader(); }, "Destroy IconSpriteLoader");
    IconStep([](IIconServices& icons) { icons.DestroyStampManager(); }, "Destroy StampManager");
    auto* assets = AssetSystem::AssetManager::Instance();
    if (assets) assets->ReleaseAll();
    Note("ReleaseAll Asset");
    if (assets) assets->ResetService();
    Note("ResetService Asset");
    if (auto* soundAssets = Framework::Sound::SoundAssetManager::Instance()) soundAssets->Cleanup();
    Note("Cleanup SoundAsset");
    if (auto* room = Engine::World::Current().Find<IRoomConnection>()) room->Disconnect();
    Note("Disconnect AppNetwork");
    if (auto* http = Engine::World::Current().Find<Network::HttpConnectionManager>()) http->Cleanup();
    Note("Cleanup HttpConnection");
    // Run goes on to Reboot only after this, so the reloads start in a later frame than the
    // teardown.
    co_await Engine::NextFrame();
    Note("Finish Terminate");
}

Engine::Task<void> RebootScene::Reboot() {
    Note("Start Reboot");
    // The reloads are all requested before the first wait, so waiting for one service does not
    // delay the start of the next.
    Reload(Resident::LoadingWindow, "Reload LoadingWindow");
    Reload(Resident::TouchEffect, "Reload TouchEffect");
    Note("Reload CommonObject");
    if (auto* common = CommonObject::Instance()) common->ReloadLocalAssets();
    Reload(Resident::BackKey, "Reload BackKey");
    Reload(Resident::SystemDialog, "Reload WindowManager");

    co_await WaitReady(Resident::LoadingWindow, "LoadingWindowManager.IsInitialized");
    Note("Finish LoadingWindow");
    // A missing CommonObject counts as finished, whereas a missing loading window, back key or
    // dialog manager counts as not ready and keeps its wait going.
    co_await WaitWithWatchdog("CommonObject.IsLoading", [] {
        auto* common = CommonObject::Instance();
        return common == nullptr || !common->IsLoading();
    });
    Note("Finish CommonObject");
    co_await WaitReady(Resident::BackKey, "BackKeyActionManager.IsInitialized");
    Note("Finish BackKey");
    co_await WaitReady(Resident::SystemDialog, "SystemDialogManager.IsInitialized");
    Note("Finish WindowManager");
    Note("Finish Reboot");
}

}  // namespace Ovani::Boot
