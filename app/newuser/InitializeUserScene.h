#pragma once
// The new-user scene's logic: a flow (FlowScene: a state machine over one job queue) that names
// the player, downloads the rest of the content and, on the second visit (after the out-game
// tutorial has drawn a card), creates the account. The screens listen through IListener and
// drive the scene through its public operations, each of which only requests a state; the
// switch happens at the next per-frame step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/download/DownloadManager.h"
#include "app/scene/FlowScene.h"
#include "engine/core/Object.h"
#include "engine/loop/Task.h"

namespace Framework::Flow {
class AsyncTaskFlow;
}

namespace Ovani::AssetSystem {
class AssetInstanceController;
}

namespace Ovani::NewUser {

using DownloadFailure = ::Ovani::DLError;

// The scene's hold on the start-up download service (DownloadManager unless a test fakes it):
// the two phases and their progress. The service calls the scene back as its listener.
class IStartupDownload {
public:
    virtual ~IStartupDownload() = default;
    virtual void InitDownload(const std::string& label, bool onlyMaster) = 0;
    virtual void StartDownload() = 0;
    virtual bool IsBusy() const = 0;
    virtual int64_t TotalSize() const = 0;
};

class InitializeUserScene;

// The new-user flow's vocabulary (see FlowScene).
struct InitializeUserFlow {
    enum class Error : int32_t { None = 0, RequestError = 1, DLInitFailed = 2, DLFailed = 3, DLOutOfDiskSpace = 4 };

    enum class MainIndex : int32_t {
        InitScene,
        InitTutorial,
        Idle,
        ValidateName,
        CheckDL,
        StartDL,
        StartOutGame,
        StartTutorialOutGame,
        QuitJob,
        CreateUser,
        Count
    };

    enum class JobIndex : int32_t {
        DestroyFactory,
        InitDL,
        DeserializeMaster,
        Download,
        CreateInnerMaster,
        RefleshCachedObject,
        WaitAssetInstance,
        CreateFactory,
        ChangeToOutGame,
        UserValidateNameRequest,
        ResetObjectPool,
        RegularEventDailyScheduleRequest,
        BannerDailyScheduleRequest,
        HomeDailyScheduleRequest,
        InitUUID,
        Authorize,
        SignUpRequest,
        SignInRequest,
        SystemTimeRequest,
        MissionListRequest,
        QuestDailyScheduleRequest,
        GachaDailyScheduleRequest,
        ShopDailyScheduleRequest,
        Count
    };

    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnSceneOpen(InitializeUserScene& scene) = 0;
        virtual void OnInitializedTutorial(InitializeUserScene& scene) = 0;
        virtual void OnStartJob(InitializeUserScene& scene) = 0;
        virtual void OnFinishJob(InitializeUserScene& scene) = 0;
        virtual void OnStandbyComics(InitializeUserScene& scene, bool isDownloadable) = 0;
        virtual void OnStandbyDL(InitializeUserScene& scene, int64_t downloadSize) = 0;
        virtual void OnStartDL(InitializeUserScene& scene) = 0;
        virtual void OnUpdateDL(InitializeUserScene& scene, float progress) = 0;
        virtual void OnFinishDL(InitializeUserScene& scene) = 0;
        virtual void OnError(InitializeUserScene& scene, Error error) = 0;
        virtual void OnValidateText(InitializeUserScene& scene, bool valid) = 0;
    };
};

class InitializeUserScene : public FlowScene<InitializeUserScene, InitializeUserFlow> {
public:
    static constexpr int RunFlowCapacity = 32;

    // Everything the scene reaches outside itself. Defaults() wires the game's services (what
    // lives in the layers above through the world's ports); a test replaces what it fakes. An
    // empty hook does nothing (a predicate answers "done").
    struct Services {
        std::shared_ptr<IStartupDownload> download;
        // Registers and unregisters the scene with the download service.
        std::function<void(DownloadManager::IListener&)> registerDownloadListener;
        std::function<void(DownloadManager::IListener&)> unregisterDownloadListener;
        // The icon services of the out-game (card and item icon factories, icon pictures,
        // stamps) and the card illustrations.
        std::function<void()> destroyFactories;
        std::function<Engine::Task<void>()> createFactories;
        std::function<void()> resetObjectPools;
        std::function<std::unique_ptr<Framework::Flow::AsyncTaskFlow>()> deserializeMaster;
        std::function<void()> createInnerMaster;
        // Shared objects and resident sound; the job waits until isRefreshing answers false.
        std::function<void()> refreshCachedObjects;
        std::function<bool()> isRefreshing;
        std::function<int64_t()> availableStorage;
        // Lifts one hold of the back key.
        std::function<void()> enableBackKey;
        std::function<void()> changeToOutGame;
        // The screens, once the instance list has made them.
        std::function<IListener*()> findListener;
        // The one-button dialog whose OK reboots to the title.
        std::function<void(const std::string& message, const std::string& title)> fatalError;

        static Services Defaults();
    };

    static constexpr const char* kRequestErrorTitle = "通信エラー";
    static constexpr const char* kRequestErrorMessage = "通信エラーが発生しました\nタイトルへ戻ります";

    InitializeUserScene();
    ~InitializeUserScene() override;

    // Must be called before the scene's first frame (Awake builds the machine).
    void SetServices(Services services) { services_ = std::move(services); }
    Services& services() { return services_; }
    // The scene's instance list (the screens and their dialogs), set by the scene builder.
    void SetAssetInstanceController(AssetSystem::AssetInstanceController* controller);

    void Awake() override;

    // Operations of the screens.
    void InitTutorial();
    void ValidateUserName(const std::string& userName);
    void ConfirmUserName();
    void StartDL();
    void StartOutGameTutorial();
    void CreateUser();
    // Enters the new-user scene through the scene switcher (with the out-game loading screen).
    static void ChangeScene();

    bool IsSecondVisit() const;
    const std::string& UserName() const { return _userName; }

private:
    void RegisterJobs();
    void RegisterStates();
    // A failed request also gets the dialog that returns to the title.
    void OnErrorRaised(Error error) override;
    // The completion check of an API job: a failed request raises RequestError.
    std::function<void(bool)> CheckRequest();

    Services services_;
    Engine::Ref<AssetSystem::AssetInstanceController> _assetInstanceCtrl;
    std::string _userName;
};

}  // namespace Ovani::NewUser
