#pragma once
// The title's services over the application's own managers: the transition manager, the back
// key, the system dialogs, the loading indicator, the sound, the touch effect, the shared
// objects, the caches, the deep links, attribution and the data transfer. What lives in higher
// layers (the icon services, the stamp service, the battle's suspend files and resume flag) is
// reached through the world's ports (IIconServices, IBattleResume); without them there is
// nothing to create and no battle to resume.
#include <functional>
#include <string>
#include <vector>

#include "app/title/TitleServices.h"
#include "engine/core/Delegate.h"

namespace Ovani {

class AppTitleServices : public ITitleServices {
public:
    // Enters the title scene the way the boot and the reboot do: the back key offers to close
    // the application, and the transition manager loads the title without a loading screen.
    static void EnterTitleScene();

    bool IsAssetInstancesReady() const override { return true; }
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
    void PushBackKeyOverride(std::function<void()> action) override;
    void RemoveBackKeyOverride() override;
    void DisableBackKey() override;
    void EnableBackKey() override;
    void OpenOneButtonDialog(const std::string& title, const std::string& message) override;
    Engine::Task<void> StartRestore() override;
    std::string WebPageAddress(int32_t type) const override;

private:
    std::vector<Engine::Delegate<void()>> overrides_;
};

}  // namespace Ovani
