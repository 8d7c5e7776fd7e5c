#include "app/title/TitleScene.h"

#include "app/title/AppTitleServices.h"
#include "app/title/TitleUIManager.h"
#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "framework/sequence/AsyncTaskFlow.h"
#include "framework/sequence/CommonFlow.h"
#include "framework/sequence/CommonState.h"
#include "framework/sequence/FlowState.h"
#include "net/api/common/RequestFlow.h"
#include "net/api/login/LoginManager.h"
#include "net/api/schedule/ScheduleRequests.h"
#include "net/api/system/SystemRequests.h"
#include "net/api/user/UserRequests.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/URLSetting.h"

namespace Ovani {

using KORVA::Sequence::FlowStatus;
using KORVA::Sequence::Fsm::FsmStatus;
using KORVA::Sequence::Flow::CommonFlow;
using KORVA::Sequence::Flow::FlowQueueSystem;
using KORVA::Sequence::Flow::FlowSystemBase;
using KORVA::Sequence::Fsm::CommonState;
using KORVA::Sequence::Fsm::FlowState;
using KORVA::Sequence::Fsm::FsmSystem;
using Utility::UserDataManager;

namespace {

constexpr const char* kDownloadLabel = "Default";

}  // namespace

// A job state whose error stands: the queue emptying after a failed job must not carry the
// flow on to the successor as if the job had done its work.
class TitleScene::JobState : public FlowState {
public:
    JobState(TitleScene& scene, MainIndex next, EntryCallback entry, ExitCallback exit)
        : FlowState(scene.jobs_, FsmStatus::Continue, static_cast<int>(next), std::move(entry), {}, std::move(exit)),
          scene_(scene) {}
    using FlowState::Execute;
    FsmStatus Execute(FsmSystem& fsm, FlowSystemBase* flow) override {
        const FsmStatus status = FlowState::Execute(fsm, flow);
        if (scene_.errorInState_ && !fsm.IsState(MainIndex::QuitJob)) fsm.SetNextState(static_cast<int>(MainIndex::QuitJob));
        return status;
    }

private:
    TitleScene& scene_;
};

void TitleScene::ChangeScene() { AppTitleServices::EnterTitleScene(); }

TitleScene::TitleScene()
    : services_(std::make_shared<ITitleServices>()),
      _main(KORVA::Sequence::EnumType<MainIndex>{}),
      jobs_(std::make_shared<FlowQueueSystem>(KORVA::Sequence::EnumType<JobIndex>{}, 32)) {
    RegisterJobs();
    RegisterStates();
    _main.SetState(MainIndex::InitScene);
}

TitleScene::~TitleScene() {
    *alive_ = false;
    if (registeredForDownloads_) services_->UnregisterDownloadListener(this);
}

void TitleScene::SetServices(std::shared_ptr<ITitleServices> services) {
    if (!services) services = std::make_shared<ITitleServices>();
    if (registeredForDownloads_) services_->UnregisterDownloadListener(this);
    services_ = std::move(services);
    services_->RegisterDownloadListener(this);
    registeredForDownloads_ = true;
}

void TitleScene::Awake() {
    if (!registeredForDownloads_) {
        services_->RegisterDownloadListener(this);
        registeredForDownloads_ = true;
    }
}

void TitleScene::Update() { _main.Execute(); }

void TitleScene::OnDestroy() {
    cancel_.Cancel();
    // The screens may already be gone in the same destroy pass: the leaving steps tell nobody.
    _listener = nullptr;
    _main.Clear();
    if (registeredForDownloads_) services_->UnregisterDownloadListener(this);
    registeredForDownloads_ = false;
}

// ----- errors -----

void TitleScene::RaiseError(Error error) {
    errorInState_ = true;
    _main.SetState(MainIndex::QuitJob);
    Tell([&](IListener& l) { l.OnError(*this, error); });
}

void TitleScene::CheckRequest(bool succeeded, const std::optional<ErrorStatus>& status) {
    if (succeeded) return;
    RaiseError(status == ErrorStatus::UserNotAuthorized ? Error::UserNotAuthorized : Error::RequestError);
}

void TitleScene::OnDLError(DLError error) {
    switch (error) {
        case DLError::MasterInitFailed:
        case DLError::AssetInitFailed:
        case DLError::SoundInitFailed:
            RaiseError(Error::DLInitFailed);
            break;
        case DLError::MasterDLFailed:
        case DLError::AssetDLFailed:
        case DLError::SoundDLFailed:
            RaiseError(Error::DLFailed);
            break;
        default:
            break;
    }
}

void TitleScene::OnStartDL() {
    Tell([&](IListener& l) { l.OnStartDL(*this); });
}
void TitleScene::OnUpdateDL(float progress) {
    Tell([&](IListener& l) { l.OnUpdateDL(*this, progress); });
}
void TitleScene::OnFinishDL() {
    Tell([&](IListener& l) { l.OnFinishDL(*this); });
}

// ----- operations of the screens -----

void TitleScene::InitScene() { _main.SetState(MainIndex::InitScene); }
void TitleScene::CheckGameStart() { _main.SetState(MainIndex::CheckGameStart); }
void TitleScene::StartDL() { _main.SetState(MainIndex::StartDL); }
void TitleScene::StartOutGame() { _main.SetState(MainIndex::StartOutGame); }
void TitleScene::StartInGame() {
    services_->SetStateResume(true);
    _main.SetState(MainIndex::StartInGame);
}
void TitleScene::StartTutorialInGame() { _main.SetState(MainIndex::StartTutorialInGame); }
void TitleScene::QuitJob() { _main.SetState(MainIndex::QuitJob); }
void TitleScene::ClearCache() { _main.SetState(MainIndex::ClearCache); }

Engine::Task<void> TitleScene::AgreeTerm() {
    auto alive = alive_;
    co_await UserDataManager::Instance().AgreeTerm();
    if (!*alive) co_return;
    _main.SetState(UserDataManager::Instance().IsSignupComplete() ? MainIndex::InitNetwork
                                                                  : MainIndex::InitFirstMaster);
}

// ----- jobs -----

// A request job: the flow is made with a completion that looks at the run's request, so that a
// failed request raises the matching error. A request dropped unfinished (the queue cleared by
// QuitJob or the scene's end) raises nothing: only completed requests are judged.
template <class Request, class MakeFlow>
void TitleScene::RegisterRequestJob(JobIndex index, MakeFlow make) {
    using Flow = Framework::Flow::ApiRequestFlow<Request>;
    auto check = std::make_shared<std::function<void()>>();
    std::shared_ptr<Flow> flow = make([check](bool) {
        if (*check) (*check)();
    });
    std::weak_ptr<Flow> weak = flow;
    *check = [this, weak] {
        auto f = weak.lock();
        if (!f || !f->request() || !f->request()->IsCompleted()) return;
        CheckRequest(f->request()->IsSucceeded(), f->request()->Status);
    };
    jobs_->RegisterFlow(static_cast<int>(index), flow);
}

namespace {

template <class Request>
auto PlainRequest(std::function<void(Request&)> fill = {}) {
    return [fill = std::move(fill)](Api::OnRequestComplete done) {
        return Api::MakeRequestFlow<Request>(fill, std::move(done));
    };
}

Engine::Task<void> InitSaveDataTask() { co_await UserDataManager::Instance().InitInstallId(); }

Engine::Task<void> DeserializeMasterTask() {
    auto* master = Master::MasterDataManager::Instance();
    if (!master) throw std::runtime_error("TitleScene: no master data manager");
    co_await master->DeserializeDataBinariesAsync();
}

}  // namespace

void TitleScene::RegisterJobs() {
    auto& q = *jobs_;
    auto reg = [&](JobIndex i, std::shared_ptr<KORVA::Sequence::IFlow> f) { q.RegisterFlow(static_cast<int>(i), std::move(f)); };
    // A failed asynchronous job is an error of the flow: the title does not go on as if it had
    // done its work.
    auto async = [this](Framework::Flow::AsyncTaskFlow::TaskCallback task) {
        return std::make_shared<Framework::Flow::AsyncTaskFlow>(
            std::move(task), Framework::Flow::AsyncTaskFlow::EntryCallback{},
            Framework::Flow::AsyncTaskFlow::ExecuteCallback{}, Framework::Flow::AsyncTaskFlow::ExitCallback{},
            [this](FlowSystemBase&, std::exception_ptr) { RaiseError(Error::RequestError); });
    };

    reg(JobIndex::WaitAssetInstance,
        std::make_shared<CommonFlow<>>(
            CommonFlow<>::EntryCallback{},
            [this](FlowSystemBase&) { return services_->IsAssetInstancesReady() ? FlowStatus::Complete : FlowStatus::End; },
            [this](FlowSystemBase&) {
                _listener = listenerSource_ ? listenerSource_() : static_cast<IListener*>(TitleUIManager::Instance());
            }));
    reg(JobIndex::SetupURLSettings, std::make_shared<CommonFlow<>>([](FlowSystemBase&) {
            auto& http = Engine::World::Current().Get<Network::HttpConnectionManager>();
            Network::URLSetting::Current().SetupDefault(http.settings().apiBaseUrl);
        }));
    RegisterRequestJob<Api::User::UserAuthorizeRequest>(JobIndex::Authorize, [](Api::OnRequestComplete done) {
        return Api::Login::LoginManager::Instance().CreateAuthorizeFlow(std::move(done));
    });
    RegisterRequestJob<Api::System::SystemEntrypointRequest>(JobIndex::SystemEntrypointRequest,
                                                            PlainRequest<Api::System::SystemEntrypointRequest>());
    RegisterRequestJob<Api::System::SystemVersionRequest>(JobIndex::SystemVersionRequest,
                                                         PlainRequest<Api::System::SystemVersionRequest>());
    RegisterRequestJob<Api::System::SystemTimeRequest>(JobIndex::SystemTimeRequest,
                                                      PlainRequest<Api::System::SystemTimeRequest>());
    RegisterRequestJob<Api::System::TutorialStartRequest>(
        JobIndex::TutorialStartRequest, PlainRequest<Api::System::TutorialStartRequest>([](auto& r) {
            const auto& user = UserDataManager::Instance();
            r.body.InstallId = user.InstallID();
            r.body.InstallTime = user.InstalledAt();
        }));
    reg(JobIndex::InitSaveData, async([] { return InitSaveDataTask(); }));
    reg(JobIndex::InitDL, std::make_shared<CommonFlow<>>(
                              [this](FlowSystemBase& flow) {
                                  const auto* onlyMaster = static_cast<const bool*>(flow.UserParameter().get());
                                  services_->InitDownload(kDownloadLabel, onlyMaster && *onlyMaster);
                              },
                              [this](FlowSystemBase&) {
                                  return services_->IsDownloadBusy() ? FlowStatus::End : FlowStatus::Complete;
                              }));
    reg(JobIndex::DeserializeMaster, async([] { return DeserializeMasterTask(); }));
    reg(JobIndex::Download, std::make_shared<CommonFlow<>>(
                                [this](FlowSystemBase&) {
                                    downloadRefused_ = services_->AvailableStorageSize() < services_->DownloadTotalSize();
                                    if (downloadRefused_) RaiseError(Error::DLOutOfDiskSpace);
                                    else services_->StartDownload();
                                },
                                [this](FlowSystemBase&) {
                                    return !downloadRefused_ && services_->IsDownloadBusy() ? FlowStatus::End
                                                                                            : FlowStatus::Complete;
                                }));
    reg(JobIndex::CreateInnerMaster, std::make_shared<CommonFlow<>>([](FlowSystemBase&) {
            if (auto* master = Master::MasterDataManager::Instance()) master->CreateInnterMaster();
        }));
    reg(JobIndex::RefleshCachedObject,
        std::make_shared<CommonFlow<>>(
            [this](FlowSystemBase&) { services_->RefreshCachedObjects(); },
            [this](FlowSystemBase&) {
                return services_->IsRefreshingCachedObjects() ? FlowStatus::End : FlowStatus::Complete;
            }));
    RegisterRequestJob<Api::Schedule::QuestDailyScheduleRequest>(
        JobIndex::QuestDailyScheduleRequest,
        [](Api::OnRequestComplete done) { return Api::Schedule::CreateQuestDailyScheduleFlow(std::move(done)); });
    RegisterRequestJob<Api::Schedule::GachaDailyScheduleRequest>(
        JobIndex::GachaDailyScheduleRequest,
        [](Api::OnRequestComplete done) { return Api::Schedule::CreateGachaDailyScheduleFlow(std::move(done)); });
    RegisterRequestJob<Api::Schedule::ShopDailyScheduleRequest>(
        JobIndex::ShopDailyScheduleRequest,
        [](Api::OnRequestComplete done) { return Api::Schedule::CreateShopDailyScheduleFlow(std::move(done)); });
    reg(JobIndex::InitScheme, std::make_shared<CommonFlow<>>([this](FlowSystemBase&) {
            Engine::Debug::Log("Start EntryInitScheme");
            services_->RegisterDeepLinkRoutes();
            if (!UserDataManager::Instance().IsSignupComplete()) services_->SendAttributionEvent("first_wake_up");
            Engine::Debug::Log("Finish EntryInitScheme");
        }));
    RegisterRequestJob<Api::Schedule::RegularEventDailyScheduleRequest>(
        JobIndex::RegularEventDailyScheduleRequest, [](Api::OnRequestComplete done) {
            return Api::Schedule::CreateRegularEventDailyScheduleFlow(std::move(done));
        });
    RegisterRequestJob<Api::Schedule::BannerDailyScheduleRequest>(
        JobIndex::BannerDailyScheduleRequest,
        [](Api::OnRequestComplete done) { return Api::Schedule::CreateBannerDailyScheduleFlow(std::move(done)); });
    RegisterRequestJob<Api::Schedule::HomeDailyScheduleRequest>(
        JobIndex::HomeDailyScheduleRequest,
        [](Api::OnRequestComplete done) { return Api::Schedule::CreateHomeDailyScheduleFlow(std::move(done)); });
    RegisterRequestJob<Api::User::UserMissionGetListRequest>(JobIndex::MissionListRequest,
                                                            PlainRequest<Api::User::UserMissionGetListRequest>());
    reg(JobIndex::CreateFactory, async([this] { return services_->CreateFactories(); }));
    reg(JobIndex::CreateScheduleResource, async([this] { return services_->CreateScheduleResource(); }));
    RegisterRequestJob<Api::User::UserSignInRequest>(JobIndex::SignInRequest, [](Api::OnRequestComplete done) {
        return Api::Login::LoginManager::Instance().CreateSignInFlow(std::move(done));
    });
    reg(JobIndex::ClearCache, async([this] { return RunClearCache(); }));
    reg(JobIndex::ChangeToTutorialInGame,
        std::make_shared<CommonFlow<>>([this](FlowSystemBase&) { services_->ChangeToTutorialInGame(); }));
}

Engine::Task<void> TitleScene::RunClearCache() {
    auto alive = alive_;
    bool ok = true;
    try {
        if (auto* master = Master::MasterDataManager::Instance()) master->DeleteCache();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("TitleScene: the master cache could not be deleted: ") + e.what());
        ok = false;
    }
    const bool contentCleared = co_await services_->ClearContentCaches();
    if (!*alive) co_return;
    ok = ok && contentCleared;
    if (!ok) Engine::Debug::LogError("TitleScene: the cache clearing failed");
    Tell([&](IListener& l) { l.OnClearedCache(*this, ok); });
}

// ----- states -----

void TitleScene::RegisterStates() {
    auto runJob = [this](JobIndex job, bool onlyMaster = false) {
        jobs_->RunFlow(static_cast<int>(job), job == JobIndex::InitDL ? std::make_shared<bool>(onlyMaster) : nullptr);
    };
    auto enterJobs = [this](bool tell) {
        errorInState_ = false;
        if (tell) Tell([&](IListener& l) { l.OnStartJob(*this); });
    };
    auto finishJob = [this] { Tell([&](IListener& l) { l.OnFinishJob(*this); }); };
    auto jobState = [this](MainIndex next, std::function<void(FsmSystem&, FlowSystemBase*)> entry,
                           std::function<void(FsmSystem&, FlowSystemBase*)> exit) {
        return std::make_shared<JobState>(*this, next, std::move(entry), std::move(exit));
    };
    auto reg = [this](MainIndex i, std::shared_ptr<KORVA::Sequence::Fsm::IState> s) { _main.RegisterState(i, std::move(s)); };

    reg(MainIndex::InitScene, jobState(
                                  MainIndex::Idle,
                                  [=](FsmSystem&, FlowSystemBase*) {
                                      enterJobs(false);
                                      runJob(JobIndex::WaitAssetInstance);
                                      runJob(JobIndex::SetupURLSettings);
                                      runJob(JobIndex::SystemEntrypointRequest);
                                      runJob(JobIndex::SystemVersionRequest);
                                      if (UserDataManager::Instance().InstallID().empty()) runJob(JobIndex::SystemTimeRequest);
                                      runJob(JobIndex::InitSaveData);
                                      runJob(JobIndex::InitScheme);
                                  },
                                  // Also after an error: the screens need the scene to take the
                                  // touch to start again.
                                  [this](FsmSystem&, FlowSystemBase*) { Tell([&](IListener& l) { l.OnSceneOpen(*this); }); }));
    reg(MainIndex::Idle, std::make_shared<CommonState>());
    reg(MainIndex::CheckGameStart, std::make_shared<CommonState>([this](FsmSystem&) {
            const auto& user = UserDataManager::Instance();
            if (!user.IsUpdatedTerm() && user.IsSignupComplete()) {
                _main.SetState(MainIndex::InitNetwork);
            } else {
                _main.SetState(MainIndex::Idle);
                Tell([&](IListener& l) { l.OnStandbyTerms(*this); });
            }
        }));
    reg(MainIndex::InitFirstMaster, jobState(
                                        MainIndex::Idle,
                                        [=](FsmSystem&, FlowSystemBase*) {
                                            enterJobs(true);
                                            runJob(JobIndex::TutorialStartRequest);
                                            runJob(JobIndex::InitDL, true);
                                            runJob(JobIndex::DeserializeMaster);
                                            runJob(JobIndex::Download);
                                            runJob(JobIndex::CreateInnerMaster);
                                        },
                                        [=, this](FsmSystem&, FlowSystemBase*) {
                                            finishJob();
                                            // Without the master data the tutorial must not be offered.
                                            if (!errorInState_) Tell([&](IListener& l) { l.OnStandbyTutorial(*this); });
                                        }));
    reg(MainIndex::InitNetwork, jobState(
                                    MainIndex::CheckDL,
                                    [=](FsmSystem&, FlowSystemBase*) {
                                        enterJobs(true);
                                        runJob(JobIndex::Authorize);
                                        runJob(JobIndex::InitDL, false);
                                        runJob(JobIndex::DeserializeMaster);
                                    },
                                    [=](FsmSystem&, FlowSystemBase*) { finishJob(); }));
    reg(MainIndex::CheckDL, std::make_shared<CommonState>([this](FsmSystem&) {
            const int64_t size = services_->DownloadTotalSize();
            if (size < 1) {
                _main.SetState(MainIndex::PreChangeScene);
            } else {
                _main.SetState(MainIndex::Idle);
                Tell([&](IListener& l) { l.OnStandbyDL(*this, size); });
            }
        }));
    reg(MainIndex::StartDL, jobState(
                                MainIndex::PreChangeScene,
                                [=](FsmSystem&, FlowSystemBase*) {
                                    enterJobs(true);
                                    runJob(JobIndex::Download);
                                },
                                [=](FsmSystem&, FlowSystemBase*) { finishJob(); }));
    reg(MainIndex::PreChangeScene,
        jobState(
            MainIndex::Idle,
            [=](FsmSystem&, FlowSystemBase*) {
                enterJobs(true);
                for (JobIndex j : {JobIndex::CreateInnerMaster, JobIndex::RefleshCachedObject, JobIndex::SignInRequest,
                                   JobIndex::SystemTimeRequest, JobIndex::MissionListRequest,
                                   JobIndex::QuestDailyScheduleRequest, JobIndex::GachaDailyScheduleRequest,
                                   JobIndex::ShopDailyScheduleRequest, JobIndex::RegularEventDailyScheduleRequest,
                                   JobIndex::BannerDailyScheduleRequest, JobIndex::HomeDailyScheduleRequest,
                                   JobIndex::CreateFactory, JobIndex::CreateScheduleResource})
                    runJob(j);
            },
            [=, this](FsmSystem&, FlowSystemBase*) {
                finishJob();
                // Without a sign-in the unfinished-battle check must not run.
                if (!errorInState_) Tell([&](IListener& l) { l.OnStandbyChangeScene(*this); });
            }));
    reg(MainIndex::StartTutorialInGame, jobState(
                                            MainIndex::Idle,
                                            [=](FsmSystem&, FlowSystemBase*) {
                                                enterJobs(true);
                                                runJob(JobIndex::CreateFactory);
                                                runJob(JobIndex::ChangeToTutorialInGame);
                                            },
                                            [=](FsmSystem&, FlowSystemBase*) { finishJob(); }));
    reg(MainIndex::ClearCache, jobState(
                                   MainIndex::Idle,
                                   [=](FsmSystem&, FlowSystemBase*) {
                                       enterJobs(true);
                                       runJob(JobIndex::ClearCache);
                                   },
                                   [=](FsmSystem&, FlowSystemBase*) { finishJob(); }));
    reg(MainIndex::QuitJob, std::make_shared<CommonState>([this](FsmSystem&) {
            Engine::Debug::Log("QuitJob");
            jobs_->Clear();
            _main.SetState(MainIndex::Idle);
        }));
    reg(MainIndex::StartOutGame, std::make_shared<CommonState>([this](FsmSystem&) {
            services_->RemoveBackKeyInvalid();
            services_->ChangeToOutGame();
        }));
    reg(MainIndex::StartInGame, std::make_shared<CommonState>([this](FsmSystem&) {
            services_->RemoveBackKeyInvalid();
            services_->ChangeToInGame();
        }));
}

}  // namespace Ovani
