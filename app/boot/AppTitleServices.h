#pragma once
// The title scene's services in the running client: the shared objects and sound sheets, the
// caches, the deep-link routes and attribution, the title's sounds, ripple and spinner over the
// services of this layer; the scene changes, system dialogs, icon services and the battle's
// suspend files through the boot's hooks (BootServices). The start-up download is the base's.
#include "app/title/TitleServices.h"

namespace Ovani::Boot {

class AppTitleServices : public ITitleServices {
public:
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

    void PlaySe(const std::string& cue) override;
    void PlayBgm(const std::string& cue) override;
    void StopBgm() override;
    void EnableTouchEffect() override;
    void ShowLoadingIndicator() override;
    void HideLoadingIndicator() override;
    void OpenOneButtonDialog(const std::string& title, const std::string& message) override;
};

}  // namespace Ovani::Boot
