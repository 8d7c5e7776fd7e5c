/*
 * Carries out the title flow's requests through the game's managers and through the hooks in
 * BootServices::Current(). Managers and hooks are looked up anew on each call, and an absent one
 * is skipped, so the flow goes on in a build without it. Missing scene changes and dialogs leave a
 * warning, while the other hooks are passed over silently. Cache refreshing is started by one call
 * and then polled through another, whereas the Task methods are awaited.
 */
#include "app/boot/AppTitleServices.h"

#include "app/boot/BootServices.h"
#include "app/common/CommonObject.h"
#include "app/links/Attribution.h"
#include "app/links/SchemeController.h"
#include "app/sound/SoundAssetManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "assets/AssetSystem/AssetManager.h"
#include "app/AppSoundManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "engine/core/Debug.h"

namespace Ovani::Boot {

namespace {

// `what` serves only the warning text; without a hook the caller simply carries on and no scene
// change happens.
void Call(const std::function<void()>& hook, const char* what) {
    if (hook) {
        hook();
    } else {
        Engine::Debug::LogWarning(std::string("[Boot] no ") + what + " in this build");
    }
}

}  // namespace

// Starts the loads without awaiting them; IsRefreshingCachedObjects tells when they are done.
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
    // A missing manager counts as idle, otherwise a caller polling for the end would wait forever.
    return (sound != nullptr && sound->IsBusy()) || (common != nullptr && common->IsLoading());
}

Engine::Task<void> AppTitleServices::CreateFactories() {
    auto& hook = BootServices::Current().createFactories;
    // Without a hook the task completes without waiting for anything.
    if (hook) co_await hook();
}

Engine::Task<void> AppTitleServices::CreateScheduleResource() {
    auto& stamps = BootServices::Current().createStampService;
    // The stamp hook runs to its end before the tips images begin to load.
    if (stamps) co_await stamps();
    if (auto* loading = LoadingWindowManager::Instance()) co_await loading->LoadTipsImages();
}

void AppTitleServices::RegisterDeepLinkRoutes() { SchemeController::Initialize(); }
void AppTitleServices::SendAttributionEvent(const std::string& name) { AdUtility::LogCommon(name); }

// The result speaks for the asset cache alone: it stays true when there is no asset manager, and
// the sound cache removal does not affect it.
Engine::Task<bool> AppTitleServices::ClearContentCaches() {
    bool ok = true;
    if (auto* sound = Framework::Sound::SoundAssetManager::Instance()) sound->RemoveCacheAll();
    if (auto* assets = AssetSystem::AssetManager::Instance()) {
        AssetSystem::HandlePtr clearing = assets->ClearCacheAsync();
        co_await clearing;
        // The error is read before Dispose gives the handle up.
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
    // No hook reads as no interrupted data.
    return hook ? hook() : false;
}
void AppTitleServices::DeleteInterruptedData() {
    if (auto& hook = BootServices::Current().deleteInterruptedData) hook();
}
void AppTitleServices::SetStateResume(bool resume) {
    if (auto& hook = BootServices::Current().setStateResume) hook(resume);
}

void AppTitleServices::PlaySe(const std::string& cue) {
    // The controller is tested as well as the manager, because PlaySEOneShotPan dereferences it
    // unchecked.
    if (auto* sound = AppSoundManager::Instance(); sound != nullptr && sound->soundController) {
        sound->PlaySEOneShotPan(cue, 0, 0, 1.0f);
    }
}
void AppTitleServices::PlayBgm(const std::string& cue) {
    if (auto* sound = AppSoundManager::Instance(); sound != nullptr && sound->soundController) {
        sound->PlayBGM(cue, true, 0.0f);
    }
}
void AppTitleServices::StopBgm() {
    // Stops the BGM the manager remembers as started last, not every BGM.
    if (auto* sound = AppSoundManager::Instance(); sound != nullptr && sound->soundController) sound->StopBGM(0.0f);
}
void AppTitleServices::EnableTouchEffect() {
    if (auto* ripple = TouchEffectManager::Instance()) ripple->set_Enable(true);
}
void AppTitleServices::ShowLoadingIndicator() {
    if (auto* loading = LoadingWindowManager::Instance()) loading->ShowLoading();
}
void AppTitleServices::HideLoadingIndicator() {
    if (auto* loading = LoadingWindowManager::Instance()) loading->HideLoading();
}
void AppTitleServices::OpenOneButtonDialog(const std::string& title, const std::string& message) {
    auto& open = BootServices::Current().openOneButtonDialog;
    if (open) {
        open(title, message, nullptr);
    } else {
        // Only the title reaches the log; the message text is dropped.
        Engine::Debug::LogWarning("[Boot] no system dialog in this build: " + title);
    }
}

}  // namespace Ovani::Boot
