#pragma once
// The title scene's logic: a flow (FlowScene: a state machine over one job queue) that brings
// the player from the title to the out-game, a resumed battle or the tutorial battle. The
// screens listen through TitleScene::IListener and call the public operations, which only
// request a state; the switch happens at the scene's next per-frame step.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/scene/FlowScene.h"
#include "app/title/TitleServices.h"
#include "engine/core/Cancellation.h"
#include "pipeline/ErrorStatus.h"

namespace Ovani {

class TitleScene;

// The title flow's vocabulary (see FlowScene).
struct TitleFlow {
    enum class MainIndex : int32_t {
        InitScene = 0,
        Idle = 1,
        CheckGameStart = 2,
        InitFirstMaster = 3,
        InitNetwork = 4,
        CheckDL = 5,
        StartDL = 6,
        PreChangeScene = 7,
        StartTutorialInGame = 8,
        ClearCache = 9,
        QuitJob = 10,
        StartOutGame = 11,
        StartInGame = 12,
        Count = 13,
    };

    enum class JobIndex : int32_t {
        WaitAssetInstance,
        SetupURLSettings,
        Authorize,
        SystemEntrypointRequest,
        SystemVersionRequest,
        SystemTimeRequest,
        TutorialStartRequest,
        InitSaveData,
        InitDL,
        DeserializeMaster,
        Download,
        CreateInnerMaster,
        RefleshCachedObject,
        QuestDailyScheduleRequest,
        GachaDailyScheduleRequest,
        ShopDailyScheduleRequest,
        InitScheme,
        RegularEventDailyScheduleRequest,
        BannerDailyScheduleRequest,
        HomeDailyScheduleRequest,
        MissionListRequest,
        CreateFactory,
        CreateScheduleResource,
        SignInRequest,
        ClearCache,
        ChangeToTutorialInGame,
        Count,
    };

    enum class Error : int32_t {
        None = 0,
        RequestError = 1,
        DLInitFailed = 2,
        DLFailed = 3,
        DLOutOfDiskSpace = 4,
        UserNotAuthorized = 5,
    };

    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnSceneOpen(TitleScene& title) = 0;
        virtual void OnStartJob(TitleScene& title) = 0;
        virtual void OnFinishJob(TitleScene& title) = 0;
        virtual void OnStandbyTutorial(TitleScene& title) = 0;
        virtual void OnStandbyBan(TitleScene& title) = 0;
        virtual void OnStandbyTerms(TitleScene& title) = 0;
        virtual void OnStandbyDL(TitleScene& title, int64_t downloadSize) = 0;
        virtual void OnStandbyChangeScene(TitleScene& title) = 0;
        virtual void OnStartDL(TitleScene& title) = 0;
        virtual void OnUpdateDL(TitleScene& title, float progress) = 0;
        virtual void OnFinishDL(TitleScene& title) = 0;
        // succeeded is false when some cache could not be deleted: the screens say so instead of
        // reporting a clean cache.
        virtual void OnClearedCache(TitleScene& title, bool succeeded) = 0;
        virtual void OnError(TitleScene& title, Error error) = 0;
    };
};

class TitleScene : public FlowScene<TitleScene, TitleFlow> {
public:
    // Enters the title scene (back key: offer to close the application; no loading screen).
    static void ChangeScene();

    TitleScene();
    ~TitleScene() override;

    // The services around the scene; set before the first frame (the default does nothing).
    void SetServices(std::shared_ptr<ITitleServices> services);
    ITitleServices& services() const { return *services_; }
    // Where the screens are found when WaitAssetInstance ends (default: the title screen's
    // singleton).
    void SetListenerSource(std::function<IListener*()> source) { listenerSource_ = std::move(source); }

    // ----- what the screens call -----
    void InitScene();
    void CheckGameStart();
    Engine::Task<void> AgreeTerm();
    void StartDL();
    void StartOutGame();
    void StartInGame();
    void StartTutorialInGame();
    void QuitJob();
    void ClearCache();

    // Engine hooks.
    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterJobs();
    void RegisterStates();
    void CheckRequest(bool succeeded, const std::optional<ErrorStatus>& status);
    template <class Request, class MakeFlow>
    void RegisterRequestJob(JobIndex index, MakeFlow make);
    Engine::Task<void> RunClearCache();

    std::shared_ptr<ITitleServices> services_;
    std::function<IListener*()> listenerSource_;
    bool downloadRefused_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Engine::CancellationTokenSource cancel_;
};

}  // namespace Ovani
