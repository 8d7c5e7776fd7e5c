#pragma once
// The title scene's services in the running client: the start-up download, the shared objects
// and sound sheets, the caches, the deep-link routes and attribution over the services of this
// layer, and the scene changes, icon services and the battle's suspend files through the boot's
// hooks (BootServices).
#include <map>
#include <memory>

#include "app/title/TitleServices.h"

namespace Ovani::Boot {

class AppTitleServices : public ITitleServices {
public:
    AppTitleServices();
    ~AppTitleServices() override;

    void RegisterDownloadListener(ITitleDownloadListener* listener) override;
    void UnregisterDownloadListener(ITitleDownloadListener* listener) override;
    void InitDownload(const std::string& label, bool onlyMaster) override;
    void StartDownload() override;
    bool IsDownloadBusy() const override;
    int64_t DownloadTotalSize() const override;
    int64_t AvailableStorageSize() const override;

    void RefreshCachedObjects() override;
    bool IsRefreshingCachedObjects() const override;
    Engine::Task<void> CreateFactories() override;
    Engine::Task<void> CreateScheduleResource() override;

    void RegisterDeepLinkRoutes() override;
    void SendAttributionEvent(const std::string& name) override;
    Engine::Task<bool> ClearContentCaches() override;

    void ChangeToOutGame() override;
    void ChangeToInGame() override;
    void ChangeToTutorialInGame() override;
    void RemoveBackKeyInvalid() override;

    bool IsExistsAnyInterruptedData() const override;
    void DeleteInterruptedData() override;
    void SetStateResume(bool resume) override;

    class Relay;

private:
    std::map<ITitleDownloadListener*, std::unique_ptr<Relay>> relays_;
};

}  // namespace Ovani::Boot
