#pragma once
// What the title scene needs of the services around it that it does not own: the start-up
// download, the shared assets, the icon services, the scene changes, the back key, the deep
// links and attribution, and the battle's suspend files. The scene talks to them only through
// this seam, so that it runs headless against stand-ins; AppTitleServices is the game's. What
// it reaches of the higher layers goes through the world's ports (app/ports/).
//
// The download operations default to the start-up download service and the free storage of the
// device; every other operation has a harmless default (nothing to do, nothing to wait for), so
// a stand-in overrides only what its test looks at.
#include <cstdint>
#include <functional>
#include <string>

#include "app/download/DownloadManager.h"
#include "engine/loop/Task.h"

namespace Ovani {

class ITitleServices {
public:
    virtual ~ITitleServices() = default;

    // ----- start-up download -----
    virtual void RegisterDownloadListener(DownloadManager::IListener* listener);
    virtual void UnregisterDownloadListener(DownloadManager::IListener* listener);
    virtual void InitDownload(const std::string& label, bool onlyMaster);
    virtual void StartDownload();
    virtual bool IsDownloadBusy() const;
    virtual int64_t DownloadTotalSize() const;
    // After the cached master tables are parsed: the tables found damaged join the download.
    virtual void RelistMasterDownload();
    // Free bytes for the application's files.
    virtual int64_t AvailableStorageSize() const;

    // ----- screens and shared objects -----
    // The title scene's instance list has created all its screens.
    virtual bool IsAssetInstancesReady() const { return true; }
    // Reload the shared objects and load the resident sound sheets; then poll IsRefreshing.
    virtual void RefreshCachedObjects() {}
    virtual bool IsRefreshingCachedObjects() const { return false; }
    // Each icon service only when it does not exist yet.
    virtual Engine::Task<void> CreateFactories() { co_return; }
    // Stamp service and loading tips (they need the stored home schedule).
    virtual Engine::Task<void> CreateScheduleResource() { co_return; }

    // ----- deep links and attribution -----
    virtual void RegisterDeepLinkRoutes() {}
    virtual void SendAttributionEvent(const std::string& /*name*/) {}

    // ----- caches -----
    // Deletes the sound caches and the asset cache (the master cache is the scene's own call);
    // true when everything was deleted.
    virtual Engine::Task<bool> ClearContentCaches() { co_return true; }

    // ----- scene changes and back key -----
    virtual void ChangeToOutGame() {}
    virtual void ChangeToInGame() {}
    virtual void ChangeToTutorialInGame() {}
    virtual void RemoveBackKeyInvalid() {}

    // ----- the battle side -----
    virtual bool IsExistsAnyInterruptedData() const { return false; }
    virtual void DeleteInterruptedData() {}
    // The battle director's class-wide resume flag.
    virtual void SetStateResume(bool /*resume*/) {}

    // ----- what the title screen uses -----
    virtual void PlaySe(const std::string& /*cue*/) {}
    virtual void PlayBgm(const std::string& /*cue*/) {}
    virtual void StopBgm() {}
    virtual void EnableTouchEffect() {}
    virtual void ShowLoadingIndicator() {}
    virtual void HideLoadingIndicator() {}
    // The back-key stack: an override acts for the top dialog until it is removed; a disable
    // count holds every back press while a dialog moves.
    virtual void PushBackKeyOverride(std::function<void()> /*action*/) {}
    virtual void RemoveBackKeyOverride() {}
    virtual void DisableBackKey() {}
    virtual void EnableBackKey() {}
    // A one-button system dialog whose OK only closes it.
    virtual void OpenOneButtonDialog(const std::string& /*title*/, const std::string& /*message*/) {}
    // The API layer's fatal error: its OK reboots to the title.
    virtual void FatalError(const std::string& message, const std::string& title);
    // The account platform's data transfer (restore) dialog.
    virtual Engine::Task<void> StartRestore() { co_return; }
    // The address a title web dialog shows (empty: nothing to load).
    virtual std::string WebPageAddress(int32_t /*type*/) const { return {}; }
    virtual void ShowWebPage(const std::string& /*address*/) {}
    virtual void HideWebPage() {}
    // The new player's comic before the tutorial.
    virtual void ShowComic() {}
};

}  // namespace Ovani
