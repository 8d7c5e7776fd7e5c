#include "app/boot/AppTitleServices.h"

#include "app/boot/BootServices.h"
#include "app/common/CommonObject.h"
#include "app/download/DownloadManager.h"
#include "app/links/Attribution.h"
#include "app/links/SchemeController.h"
#include "app/sound/SoundAssetManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "assets/AssetSystem/AssetManager.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"

namespace Ovani::Boot {

// Hands the start-up download's notifications to one title listener; the failure codes are the
// same numbers on both sides.
class AppTitleServices::Relay : public DownloadManager::IListener {
public:
    explicit Relay(ITitleDownloadListener& target) : target_(target) {}
    void OnDLError(DLError error) override { target_.OnDLError(static_cast<TitleDownloadError>(error)); }
    void OnStartInitDL() override { target_.OnStartInitDL(); }
    void OnFinishInitDL(int64_t downloadSize) override { target_.OnFinishInitDL(downloadSize); }
    void OnStartDL() override { target_.OnStartDL(); }
    void OnUpdateDL(float progress) override { target_.OnUpdateDL(progress); }
    void OnFinishDL() override { target_.OnFinishDL(); }

private:
    ITitleDownloadListener& target_;
};

namespace {

void Call(const std::function<void()>& hook, const char* what) {
    if (hook) {
        hook();
    } else {
        Engine::Debug::LogWarning(std::string("[Boot] no ") + what + " in this build");
    }
}

}  // namespace

AppTitleServices::AppTitleServices() = default;

AppTitleServices::~AppTitleServices() {
    if (auto* world = Engine::World::CurrentOrNull()) {
        if (auto* download = world->Find<DownloadManager>()) {
            for (auto& [listener, relay] : relays_) download->UnregisterListener(relay.get());
        }
    }
}

void AppTitleServices::RegisterDownloadListener(ITitleDownloadListener* listener) {
    if (listener == nullptr || relays_.count(listener) != 0) return;
    auto relay = std::make_unique<Relay>(*listener);
    DownloadManager::Instance().RegisterListener(relay.get());
    relays_.emplace(listener, std::move(relay));
}

void AppTitleServices::UnregisterDownloadListener(ITitleDownloadListener* listener) {
    auto it = relays_.find(listener);
    if (it == relays_.end()) return;
    DownloadManager::Instance().UnregisterListener(it->second.get());
    relays_.erase(it);
}

void AppTitleServices::InitDownload(const std::string& label, bool onlyMaster) {
    DownloadManager::Instance().InitDownload(label, onlyMaster);
}
void AppTitleServices::StartDownload() { DownloadManager::Instance().StartDownload(); }
bool AppTitleServices::IsDownloadBusy() const { return DownloadManager::Instance().IsBusy(); }
int64_t AppTitleServices::DownloadTotalSize() const { return DownloadManager::Instance().TotalSize(); }
int64_t AppTitleServices::AvailableStorageSize() const { return Utility::FileUtilPlugin::GetAvailableStorageSize(false); }

void AppTitleServices::RefreshCachedObjects() {
    if (auto* common = CommonObject::Instance()) {
        common->ReloadLocalAssets();
        common->LoadRemoteAssets();
    }
    if (auto* sound = Framework::Sound::SoundAssetManager::Instance()) sound->LoadResidentAssets();
}

bool AppTitleServices::IsRefreshingCachedObjects() const {
    const auto* sound = Framework::Sound::SoundAssetManager::Instance();
    const auto* common = CommonObject::Instance();
    return (sound != nullptr && sound->IsBusy()) || (common != nullptr && common->IsLoading());
}

Engine::Task<void> AppTitleServices::CreateFactories() {
    auto& hook = BootServices::Current().createFactories;
    if (hook) co_await hook();
}

Engine::Task<void> AppTitleServices::CreateScheduleResource() {
    auto& stamps = BootServices::Current().createStampService;
    if (stamps) co_await stamps();
    if (auto* loading = LoadingWindowManager::Instance()) co_await loading->LoadTipsImages();
}

void AppTitleServices::RegisterDeepLinkRoutes() { SchemeController::Initialize(); }
void AppTitleServices::SendAttributionEvent(const std::string& name) { AdUtility::LogCommon(name); }

Engine::Task<bool> AppTitleServices::ClearContentCaches() {
    bool ok = true;
    if (auto* sound = Framework::Sound::SoundAssetManager::Instance()) sound->RemoveCacheAll();
    if (auto* assets = AssetSystem::AssetManager::Instance()) {
        AssetSystem::HandlePtr clearing = assets->ClearCacheAsync();
        co_await clearing;
        ok = clearing->Error() == AssetSystem::ErrorCode::None;
        clearing->Dispose();
    }
    co_return ok;
}

void AppTitleServices::ChangeToOutGame() { Call(BootServices::Current().changeToOutGame, "out-game scene"); }
void AppTitleServices::ChangeToInGame() { Call(BootServices::Current().changeToInGame, "battle scene"); }
void AppTitleServices::ChangeToTutorialInGame() {
    Call(BootServices::Current().changeToTutorialInGame, "tutorial battle scene");
}
void AppTitleServices::RemoveBackKeyInvalid() {
    if (auto& hook = BootServices::Current().removeBackKeyInvalid) hook();
}

bool AppTitleServices::IsExistsAnyInterruptedData() const {
    auto& hook = BootServices::Current().isExistsAnyInterruptedData;
    return hook ? hook() : false;
}
void AppTitleServices::DeleteInterruptedData() {
    if (auto& hook = BootServices::Current().deleteInterruptedData) hook();
}
void AppTitleServices::SetStateResume(bool resume) {
    if (auto& hook = BootServices::Current().setStateResume) hook(resume);
}

}  // namespace Ovani::Boot
