/*
 * Carries out the title's requests by passing them to the application's managers, or to ports
 * found in the current world. The manager or port is looked up at the moment of the call, so
 * nothing is cached and the order in which managers appear does not matter. One that is absent
 * makes the call do nothing or return a neutral answer, in some cases with a warning. The only
 * state kept here is the stack of back key overrides, which pairs each push with its removal.
 */
#include "app/title/AppTitleServices.h"

#include <stdexcept>

#include "app/AppSoundManager.h"
#include "app/common/CommonObject.h"
#include "app/links/Attribution.h"
#include "app/links/SchemeController.h"
#include "app/links/WebUrl.h"
#include "app/ports/BattleResume.h"
#include "app/ports/IconServices.h"
#include "app/scene/TransitionManager.h"
#include "app/sound/SoundAssetManager.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/api/system/ServerAddresses.h"
#include "net/platform/BackupManager.h"

namespace Ovani {

using Framework::Sound::SoundAssetManager;

namespace {
// Gives null when the world holds no such port, and callers treat that as the feature being
// absent.
template <class Port>
Port* Find() {
    return Engine::World::Current().Find<Port>();
}
}  // namespace

void AppTitleServices::EnterTitleScene() {
    if (auto* back = BackKeyActionManager::Instance())
        back->SetBackKeyAction(BackKeyActionManager::ActionType::ApplicationClose);
    if (auto* transitions = TransitionManager::Instance()) transitions->TransitionScene(SceneID::TitleScene);
    else Engine::Debug::LogWarning("TitleScene.ChangeScene: no transition manager");
}

// Only starts the reloads. The caller has to poll IsRefreshingCachedObjects to learn when they
// have finished.
void AppTitleServices::RefreshCachedObjects() {
    if (auto* common = CommonObject::Instance()) {
        common->ReloadLocalAssets();
        common->LoadRemoteAssets();
    }
    if (auto* sound = SoundAssetManager::Instance()) sound->LoadResidentAssets();
}

bool AppTitleServices::IsRefreshingCachedObjects() const {
    const auto* sound = SoundAssetManager::Instance();
    const auto* common = CommonObject::Instance();
    // A missing manager counts as idle, so a job that polls this does not wait for something that
    // will never load.
    return (sound && sound->IsBusy()) || (common && common->IsLoading());
}

Engine::Task<void> AppTitleServices::CreateFactories() {
    auto* icons = Find<IIconServices>();
    // No icon port means nothing to create, which counts as success; only a port that reports
    // false fails the job.
    if (!icons) co_return;
    // An icon template that does not load fails the job like any other content load.
    if (!co_await icons->CreateFactories()) throw std::runtime_error("the icon factories could not load their templates");
}

// The two steps run one after the other: the tips images are not requested until the stamp service
// has been created.
Engine::Task<void> AppTitleServices::CreateScheduleResource() {
    if (auto* icons = Find<IIconServices>()) co_await icons->CreateStampService();
    if (auto* loading = LoadingWindowManager::Instance()) co_await loading->LoadTipsImages();
}

void AppTitleServices::RegisterDeepLinkRoutes() { SchemeController::Initialize(); }

void AppTitleServices::SendAttributionEvent(const std::string& name) { AdUtility::LogCommon(name); }

// Clears the sound caches, then the asset cache. A failure in the first does not keep the second
// from being tried; it only turns the result to false. A manager that is absent has nothing to
// clear and leaves the result true.
Engine::Task<bool> AppTitleServices::ClearContentCaches() {
    bool ok = true;
    if (auto* sound = SoundAssetManager::Instance()) {
        try {
            sound->RemoveCacheAll();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[Sound] the sound caches could not be deleted: ") + e.what());
            ok = false;
        }
    }
    if (auto* assets = AssetSystem::AssetManager::Instance()) {
        auto handle = assets->ClearCacheAsync();
        // Without a handle there is nothing to wait for, and the result stays as the sound step
        // left it.
        if (handle) {
            while (!handle->IsDone()) co_await Engine::NextFrame();
            if (handle->Error() != AssetSystem::ErrorCode::None) {
                Engine::Debug::LogError("[Title] the asset cache could not be cleared: " +
                                        AssetSystem::ToString(handle->Error()));
                ok = false;
            }
            // The error is read and logged before this, because the handle is given up here.
            handle->Dispose();
        }
    }
    co_return ok;
}

void AppTitleServices::ChangeToOutGame() {
    if (auto* transitions = TransitionManager::Instance()) transitions->TransitionOutGameScene();
    else Engine::Debug::LogWarning("[Title] no transition manager for the out-game");
}

void AppTitleServices::ChangeToInGame() {
    if (auto* transitions = TransitionManager::Instance()) transitions->TransitionInGameScene();
}

// The tutorial battle uses the same transition as a normal one; what sets them apart has to be
// settled before this call.
void AppTitleServices::ChangeToTutorialInGame() { ChangeToInGame(); }

void AppTitleServices::RemoveBackKeyInvalid() {
    if (auto* back = BackKeyActionManager::Instance()) back->RemoveInvalid();
}

bool AppTitleServices::IsExistsAnyInterruptedData() const {
    const auto* battle = Find<IBattleResume>();
    return battle && battle->IsExistsAnyInterruptedData();
}

void AppTitleServices::DeleteInterruptedData() {
    if (auto* battle = Find<IBattleResume>()) battle->DeleteInterruptedData();
}

void AppTitleServices::SetStateResume(bool resume) {
    if (auto* battle = Find<IBattleResume>()) battle->SetStateResume(resume);
}

void AppTitleServices::PlaySe(const std::string& cue) {
    if (auto* sound = AppSoundManager::Instance()) sound->PlaySEOneShot(cue, 1.0f);
}

void AppTitleServices::PlayBgm(const std::string& cue) {
    if (auto* sound = AppSoundManager::Instance()) sound->PlayBGM(cue, true, 0.0f);
}

void AppTitleServices::StopBgm() {
    if (auto* sound = AppSoundManager::Instance()) sound->StopBGM(0.0f);
}

void AppTitleServices::EnableTouchEffect() {
    if (auto* touch = TouchEffectManager::Instance()) touch->set_Enable(true);
}

void AppTitleServices::ShowLoadingIndicator() {
    if (auto* loading = LoadingWindowManager::Instance()) loading->ShowLoading();
}

void AppTitleServices::HideLoadingIndicator() {
    if (auto* loading = LoadingWindowManager::Instance()) loading->HideLoading();
}

// Overrides stack up: after pushing A and then B, the first removal withdraws B and the second
// withdraws A. The delegate is built once and a copy is kept, because the back key manager is
// later handed that same delegate to remove.
void AppTitleServices::PushBackKeyOverride(std::function<void()> action) {
    Engine::Delegate<void()> d(std::move(action));
    overrides_.push_back(d);
    if (auto* back = BackKeyActionManager::Instance()) back->SetOverrideAction(d);
}

void AppTitleServices::RemoveBackKeyOverride() {
    // A removal without a matching push is ignored.
    if (overrides_.empty()) return;
    const Engine::Delegate<void()> d = overrides_.back();
    // The entry is dropped even when the back key manager is gone, so the stack does not keep an
    // override that can no longer be withdrawn.
    overrides_.pop_back();
    if (auto* back = BackKeyActionManager::Instance()) back->RemoveOverrideAction(d);
}

// Pairs with EnableBackKey: this adds one block and that removes one. RemoveBackKeyInvalid makes
// the same removing call.
void AppTitleServices::DisableBackKey() {
    if (auto* back = BackKeyActionManager::Instance()) back->AddInvalid();
}

void AppTitleServices::EnableBackKey() {
    if (auto* back = BackKeyActionManager::Instance()) back->RemoveInvalid();
}

void AppTitleServices::OpenOneButtonDialog(const std::string& title, const std::string& message) {
    if (auto* dialogs = SystemDialogManager::Instance()) dialogs->CreateOkDialog(title, message, {}, true);
    else Engine::Debug::LogWarning("[Title] no system dialogs for: " + title);
}

Engine::Task<void> AppTitleServices::StartRestore() {
    // Without the transfer's screens the restore would wait on dialogs no one sees: the player is
    // told it cannot start instead.
    if (!Find<Network::IBackupScreens>()) {
        Engine::Debug::LogWarning("[Title] no data transfer screens in this build: the restore is refused");
        OpenOneButtonDialog(Network::BackupTexts::kTitle, Network::BackupTexts::kUnavailable);
        co_return;
    }
    // The instance is looked up only after Init has finished, since Init may be what brings it
    // into being.
    co_await Network::BackupManager::Init();
    if (auto* backup = Network::BackupManager::Instance()) backup->StartRestore();
}

std::string AppTitleServices::WebPageAddress(int32_t type) const {
    // The web page addresses of the entry point; the app's own copy first, when it has one.
    const auto& web = Api::System::ServerAddresses::Instance().web;
    // Returns a copy, so the result does not depend on the lifetime of either source. With an
    // empty app address and a reply of "R" the result is "R"; with an app address "A" it is "A",
    // whatever the reply holds.
    auto pick = [](const std::string& app, const std::string& reply) { return app.empty() ? reply : app; };
    switch (type) {
        case 1: return pick(WebUrl::Legal(), web.Legal);
        case 2: return pick(WebUrl::Privacy(), web.Privacy);
        case 3: return pick(WebUrl::Help(), web.Help);
        case 4: return pick(WebUrl::Support(), web.Support);
        case 5: return pick(WebUrl::News(), web.News);
        // A type outside 1 to 5, such as 0 or 6, gives an empty address rather than an error.
        default: return {};
    }
}

}  // namespace Ovani
