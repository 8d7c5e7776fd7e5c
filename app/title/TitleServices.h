#pragma once
// What the title scene needs of the services around it that it does not own: the start-up
// download, the shared assets, the icon services, the scene changes, the back key, the deep
// links and attribution, and the battle's suspend files. The scene talks to them only through
// this seam, so that it runs headless against stand-ins and so that the battle (a higher layer)
// is reached through an interface passed down at boot.
//
// Every operation has a harmless default (nothing to do, nothing to wait for), so a stand-in
// overrides only what its test looks at.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/loop/Task.h"

namespace Ovani {

// The failures the start-up download reports to its listeners.
enum class TitleDownloadError : int32_t {
    None = 0,
    MasterInitFailed = 1,
    AssetInitFailed = 2,
    SoundInitFailed = 3,
    MasterDLFailed = 4,
    AssetDLFailed = 5,
    SoundDLFailed = 6,
};

// The download notifications the title listens to (the download service's listener slots).
class ITitleDownloadListener {
public:
    virtual ~ITitleDownloadListener() = default;
    virtual void OnDLError(TitleDownloadError error) = 0;
    virtual void OnStartInitDL() = 0;
    virtual void OnFinishInitDL(int64_t downloadSize) = 0;
    virtual void OnStartDL() = 0;
    virtual void OnUpdateDL(float progress) = 0;
    virtual void OnFinishDL() = 0;
};

class ITitleServices {
public:
    virtual ~ITitleServices() = default;

    // ----- start-up download -----
    virtual void RegisterDownloadListener(ITitleDownloadListener* /*listener*/) {}
    virtual void UnregisterDownloadListener(ITitleDownloadListener* /*listener*/) {}
    virtual void InitDownload(const std::string& /*label*/, bool /*onlyMaster*/) {}
    virtual void StartDownload() {}
    virtual bool IsDownloadBusy() const { return false; }
    virtual int64_t DownloadTotalSize() const { return 0; }
    // Free bytes for the application's files.
    virtual int64_t AvailableStorageSize() const { return INT64_MAX; }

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
};

}  // namespace Ovani
