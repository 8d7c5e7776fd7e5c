/*
 * Carries the application from its first frame to the request for the title. Awake makes the root
 * object persistent, Start fills in the crash reporter's settings and launches SetupSystem, and
 * Update drains the event queue. SetupSystem is one long coroutine in which later phases rely on
 * earlier ones: the save, the system services, the sound, then the title. BootProgress, kept in
 * the world, follows it by stage and by finished step. WaitWithWatchdog is the polling wait that
 * the reboot uses as well.
 */
#include "app/boot/RootScene.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include "app/AppSoundManager.h"
#include "app/BuildInfo.h"
#include "app/boot/ResidentServices.h"
#include "app/links/Attribution.h"
#include "app/sound/SoundAssetManager.h"
#include "app/title/TitleScene.h"
#include "app/title/TitleUIManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "framework/threading/EventDispatcher.h"
#include "serialization/resolvers/MsgPackResolver.h"

namespace Ovani::Boot {

namespace {

// Called after a step has finished, so the last entry names the last step that worked, and a hang
// or failure lies in the one after it.
void Passed(BootProgress& progress, const char* step) { progress.steps.emplace_back(step); }

std::function<bool()> ReadyOf(Engine::World& world, Resident resident) {
    return [&world, resident] { return ResidentServicesOf(world).IsInitialized(resident); };
}

}  // namespace

// The name and condition are taken by value because the coroutine outlives the caller's
// temporaries. The inner lambda may capture by reference, as the locals live in the coroutine's
// frame until the wait ends. A wait begun at 12.0 seconds warns at the first unmet poll at or
// after 42.0, once, and goes on polling without a limit.
Engine::Task<void> WaitWithWatchdog(std::string name, std::function<bool()> condition) {
    Engine::FrameClock& clock = Engine::World::Current().Get<Engine::FrameClock>();
    const double started = clock.realtimeSinceStartup();
    bool warned = false;
    co_await Engine::WaitUntil([&] {
        // Tested before the clock, so a condition met late but by this poll gives no warning.
        if (condition()) return true;
        if (!warned && clock.realtimeSinceStartup() - started >= RootScene::kWatchdogSeconds) {
            warned = true;
            Engine::Debug::LogWarning("[Boot] still waiting for " + name);
        }
        return false;
    });
}

void RootScene::Awake() {
    // Update must keep running after the title has replaced the root scene, or queued events would
    // no longer be delivered.
    Engine::DontDestroyOnLoad(sceneObject());
    Engine::Time::set_timeScale(1.0f);
}

void RootScene::Start() {
    SetupCrashReporter();
    // The coroutine is kept in a member, through which setupTask() lets others follow the boot.
    setup_ = SetupSystem();
    setup_.Forget("[Boot] ");
}

void RootScene::Update() { Ovani::Utility::EventDispatcher::Instance().ReceiveEvent(); }

void RootScene::SetupCrashReporter() {
    CrashReporterSetup& crash = Engine::World::Current().Get<CrashReporterSetup>();
    crash.appVersion = App::BuildInfo::VERSION_STR;
    crash.releaseStage = kReleaseStage;
    crash.configured = true;
}

Engine::Task<void> RootScene::SetupSystem() {
    Engine::World& world = Engine::World::Current();
    BootProgress& progress = world.Get<BootProgress>();
    try {
        progress.stage = BootProgress::Stage::Storage;
        // Both links are optional. The scene builder creates these two objects without making them
        // persistent, so this is where they are kept across scene changes.
        if (attributionReceiver) Engine::DontDestroyOnLoad(attributionReceiver.get());
        if (attributionObject) Engine::DontDestroyOnLoad(attributionObject->sceneObject());
        Passed(progress, "Persistent attribution");
        Framework::Serialize::Resolvers::MsgPackResolver::RegisterMsgPackFormatter();
        Passed(progress, "RegisterMsgPackFormatter");
        Utility::FileUtil::Initialize();
        Passed(progress, "FileUtil.Initialize");
        Utility::SaveDataManager& save = Utility::SaveDataManager::Instance();
        save.Initialize(Utility::UserDataManager::Instance().SavedData());
        save.Load();
        Passed(progress, "SaveDataManager.Load");

        progress.stage = BootProgress::Stage::WaitServices;
        // A missing asset manager counts as not ready, so the boot stays here until one exists.
        co_await WaitWithWatchdog("AssetManager.IsInitialized", [] {
            auto* assets = AssetSystem::AssetManager::Instance();
            return assets != nullptr && assets->IsInitialized();
        });
        Passed(progress, "Wait AssetManager");
        co_await WaitWithWatchdog("TransitionManager", ReadyOf(world, Resident::Transition));
        Passed(progress, "Wait TransitionManager");
        co_await WaitWithWatchdog("LoadingWindowManager.IsInitialized", ReadyOf(world, Resident::LoadingWindow));
        Passed(progress, "Wait LoadingWindowManager");
        co_await WaitWithWatchdog("BackKeyActionManager.IsInitialized", ReadyOf(world, Resident::BackKey));
        Passed(progress, "Wait BackKeyActionManager");
        co_await WaitWithWatchdog("SystemDialogManager.IsInitialized", ReadyOf(world, Resident::SystemDialog));
        Passed(progress, "Wait SystemDialogManager");
        // From here on the file store's messages reach the player as system dialogs.
        Utility::FileUtil::OnStorageMessage().Add([&world](Utility::FileUtil::StorageMessage message) {
            const bool low = message == Utility::FileUtil::StorageMessage::LowStorage;
            ResidentServicesOf(world).OpenOkDialog(low ? TitleUIManager::TITLE_CHECK_STORAGE : kWriteErrorTitle,
                                                   low ? TitleUIManager::MSG_CHECK_STORAGE : kWriteErrorMessage);
        });
        // The damaged slots were kept aside by the load; the player hears of it, and answers,
        // before the title starts a new account.
        if (save.LostDamagedSave()) {
            // Shared with the dialog, which may outlive a boot that is torn down. The callbacks are
            // named locals: a lambda temporary that captures by copy inside a coroutine's
            // expression is not copied soundly by every compiler.
            auto answered = std::make_shared<bool>(false);
            std::function<void()> onAnswer = [answered] { *answered = true; };
            std::function<bool()> isAnswered = [answered] { return *answered; };
            ResidentServicesOf(world).OpenOkDialogAndWait(kLostSaveTitle, kLostSaveMessage, onAnswer);
            // The flag may be set already, since onAnswer runs at once where no dialog can be
            // shown; the wait is then skipped.
            if (!*answered) co_await Engine::WaitUntil(isAnswered);
            Passed(progress, "Tell the damaged save");
        }

        progress.stage = BootProgress::Stage::SoundStart;
        AppSoundManager::Initialize();
        Passed(progress, "AppSoundManager.Initialize");
        auto* soundAssets = Framework::Sound::SoundAssetManager::Instance();
        // Thrown here because the wait below treats a missing manager as not busy; without this
        // check the boot would reach the title with no sound assets set up.
        if (soundAssets == nullptr) throw std::runtime_error("the root scene has no SoundAssetManager");
        soundAssets->Initialize(false);
        Passed(progress, "SoundAssetManager.Initialize");

        progress.stage = BootProgress::Stage::WaitSound;
        co_await WaitWithWatchdog("SoundAssetManager.IsBusy", [] {
            auto* sound = Framework::Sound::SoundAssetManager::Instance();
            return sound == nullptr || !sound->IsBusy();
        });
        Passed(progress, "Wait SoundAssetManager");

        progress.stage = BootProgress::Stage::HandOver;
        // Taken before the request, so it names the frame in which the title was asked for.
        progress.handOverFrame = world.Get<Engine::FrameClock>().frameCount();
        TitleScene::ChangeScene();
        Passed(progress, "TitleScene.ChangeScene");
        // Done means that the title has been requested; nothing here waits for it to load.
        progress.stage = BootProgress::Stage::Done;
    } catch (...) {
        // Failed replaces the stage that was running, so the steps list is what still shows how
        // far the boot came. The exception is thrown on, so the task ends with the error and not
        // as a success.
        progress.stage = BootProgress::Stage::Failed;
        throw;
    }
}

}  // namespace Ovani::Boot
