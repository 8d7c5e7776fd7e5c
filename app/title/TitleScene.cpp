/*
 * Runs the title as a state machine whose states queue jobs: requests, master data, downloads,
 * cache refreshes and schedules. The constructor registers the jobs first, then the states, and
 * enters InitScene. From there a state either leads on to the next by itself or goes to Idle and
 * tells the listener, whose screens answer with one of the operations, such as AgreeTerm or
 * StartDL. Work on the application's side goes through services_, which can be replaced. Failed
 * requests and failed asynchronous jobs raise an error, and that holds back the notices that offer
 * the next step.
 */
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
using KORVA::Sequence::Flow::FlowSystemBase;
using KORVA::Sequence::Fsm::CommonState;
using KORVA::Sequence::Fsm::FsmSystem;
using Utility::UserDataManager;

namespace {

constexpr const char* kDownloadLabel = "Default";

}  // namespace

void TitleScene::ChangeScene() { AppTitleServices::EnterTitleScene(); }

// Starts with the plain ITitleServices, so services_ is never null. The callbacks registered here
// reach services_ through the scene when they run, so services set later are used without
// registering anything again.
TitleScene::TitleScene() : FlowScene(32), services_(std::make_shared<ITitleServices>()) {
    RegisterJobs();
    RegisterStates();
    SetState(MainIndex::InitScene);
}

// Coroutines hold their own copy of this shared flag and test it after a wait, before they touch
// the scene again.
TitleScene::~TitleScene() { *alive_ = false; }

// Null puts the plain services back instead of leaving the scene without any.
void TitleScene::SetServices(std::shared_ptr<ITitleServices> services) {
    services_ = services ? std::move(services) : std::make_shared<ITitleServices>();
    // Both callbacks hold the services they were made with. The listener is therefore unregistered
    // from the same object it was registered with, even after services_ points to another one.
    ListenToDownloads([s = services_](DownloadManager::IListener* l) { s->RegisterDownloadListener(l); },
                      [s = services_](DownloadManager::IListener* l) { s->UnregisterDownloadListener(l); });
}

void TitleScene::Awake() {
    // Services set before Awake have already hooked up the listener; doing it again would be
    // redundant. Otherwise the current services are hooked up now.
    if (!IsListeningToDownloads()) SetServices(services_);
}

void TitleScene::OnDestroy() {
    // Cancelled before the base class tears the flow down, while the scene's own members are still
    // whole.
    cancel_.Cancel();
    FlowScene::OnDestroy();
}

// ----- errors -----

void TitleScene::CheckRequest(bool succeeded, const std::optional<ErrorStatus>& status) {
    if (succeeded) return;
    // A failure without a status compares unequal to UserNotAuthorized, so it becomes the general
    // RequestError.
    RaiseError(status == ErrorStatus::UserNotAuthorized ? Error::UserNotAuthorized : Error::RequestError);
}

// ----- operations of the screens -----

void TitleScene::InitScene() { SetState(MainIndex::InitScene); }
void TitleScene::CheckGameStart() { SetState(MainIndex::CheckGameStart); }
void TitleScene::StartDL() { SetState(MainIndex::StartDL); }
void TitleScene::StartOutGame() { SetState(MainIndex::StartOutGame); }
void TitleScene::StartInGame() {
    // Set here and not in the state, because the tutorial also ends in an in-game transition and
    // must not be marked as a resumed battle.
    services_->SetStateResume(true);
    SetState(MainIndex::StartInGame);
}
void TitleScene::StartTutorialInGame() { SetState(MainIndex::StartTutorialInGame); }
void TitleScene::QuitJob() { SetState(MainIndex::QuitJob); }
void TitleScene::ClearCache() { SetState(MainIndex::ClearCache); }

Engine::Task<void> TitleScene::AgreeTerm() {
    // The scene may be destroyed while the agreement is being stored, so the flag is copied first
    // and nothing of the scene is used until it has been tested.
    auto alive = alive_;
    co_await UserDataManager::Instance().AgreeTerm();
    if (!*alive) co_return;
    // A player who has signed up goes on to authorization. A new one first gets the master data
    // the tutorial needs.
    SetState(UserDataManager::Instance().IsSignupComplete() ? MainIndex::InitNetwork : MainIndex::InitFirstMaster);
}

// ----- jobs -----

// A request job: the flow is made with a completion that looks at the run's request, so that a
// failed request raises the matching error. A request dropped unfinished (the queue cleared by
// QuitJob or the scene's end) raises nothing: only completed requests are judged.
template <class Request, class MakeFlow>
void TitleScene::RegisterRequestJob(JobIndex index, MakeFlow make) {
    using Flow = Framework::Flow::ApiRequestFlow<Request>;
    // Starts out empty, because the flow needs its completion when it is made while the check
    // needs the finished flow. The shared box lets the check be filled in afterwards.
    auto check = std::make_shared<std::function<void()>>();
    std::shared_ptr<Flow> flow = make([check](bool) {
        if (*check) (*check)();
    });
    // The flow owns its completion, which owns the check. A strong pointer back to the flow would
    // close the circle and neither would ever be freed.
    std::weak_ptr<Flow> weak = flow;
    *check = [this, weak] {
        auto f = weak.lock();
        if (!f || !f->request() || !f->request()->IsCompleted()) return;
        CheckRequest(f->request()->IsSucceeded(), f->request()->Status);
    };
    RegisterJob(index, flow);
}

namespace {

// Makes the factory for a request that needs no special flow. The optional filler writes the
// request's body; without one the request goes out as it was constructed.
template <class Request>
auto PlainRequest(std::function<void(Request&)> fill = {}) {
    return [fill = std::move(fill)](Api::OnRequestComplete done) {
        return Api::MakeRequestFlow<Request>(fill, std::move(done));
    };
}

Engine::Task<void> InitSaveDataTask() { co_await UserDataManager::Instance().InitInstallId(); }

// A table whose cache file the parse finds damaged is downloaded again in this start, so the
// download's size is taken again once the parse is done.
Engine::Task<void> DeserializeMasterTask(std::shared_ptr<ITitleServices> services) {
    auto* master = Master::MasterDataManager::Instance();
    // Thrown inside an asynchronous job, this becomes RequestError. CreateInnerMaster and the
    // cache clearing, by contrast, skip a missing manager.
    if (!master) throw std::runtime_error("TitleScene: no master data manager");
    co_await master->DeserializeDataBinariesAsync();
    services->RelistMasterDownload();
}

}  // namespace

void TitleScene::RegisterJobs() {
    auto reg = [this](JobIndex i, std::shared_ptr<KORVA::Sequence::IFlow> f) { RegisterJob(i, std::move(f)); };
    // A failed asynchronous job is an error of the flow: the title does not go on as if it had
    // done its work.
    auto async = [this](Framework::Flow::AsyncTaskFlow::TaskCallback task) {
        // Only the task and the error handler are given; the callbacks between them stay empty.
        // The handler ignores which exception it gets, so an icon template that fails to load also
        // shows up as RequestError.
        return std::make_shared<Framework::Flow::AsyncTaskFlow>(
            std::move(task), Framework::Flow::AsyncTaskFlow::EntryCallback{},
            Framework::Flow::AsyncTaskFlow::ExecuteCallback{}, Framework::Flow::AsyncTaskFlow::ExitCallback{},
            [this](FlowSystemBase&, std::exception_ptr) { RaiseError(Error::RequestError); });
    };

    // Complete ends a polling job, while End leaves it to be asked again. The listener is attached
    // on exit, once the asset instances are ready, because the screens' manager may not exist
    // before then. A listenerSource_, if set, takes the place of that manager.
    reg(JobIndex::WaitAssetInstance,
        std::make_shared<CommonFlow<>>(
            CommonFlow<>::EntryCallback{},
            [this](FlowSystemBase&) { return services_->IsAssetInstancesReady() ? FlowStatus::Complete : FlowStatus::End; },
            [this](FlowSystemBase&) {
                SetListener(listenerSource_ ? listenerSource_() : static_cast<IListener*>(TitleUIManager::Instance()));
            }));
    // Puts the default address in place before the first request job of InitScene is run.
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
            // Read inside the filler and not captured at registration, which happens in the
            // constructor, before InitSaveData has set up the install id.
            r.body.InstallId = user.InstallID();
            r.body.InstallTime = user.InstalledAt();
        }));
    reg(JobIndex::InitSaveData, async([] { return InitSaveDataTask(); }));
    reg(JobIndex::InitDL, std::make_shared<CommonFlow<>>(
                              [this](FlowSystemBase& flow) {
                                  // RunJob hands the flag over as an untyped pointer, so the type
                                  // here must match the bool made in RegisterStates. A missing
                                  // parameter counts as false, meaning the full download.
                                  const auto* onlyMaster = static_cast<const bool*>(flow.UserParameter().get());
                                  services_->InitDownload(kDownloadLabel, onlyMaster && *onlyMaster);
                              },
                              [this](FlowSystemBase&) {
                                  return services_->IsDownloadBusy() ? FlowStatus::End : FlowStatus::Complete;
                              }));
    reg(JobIndex::DeserializeMaster, async([this] { return DeserializeMasterTask(services_); }));
    reg(JobIndex::Download, std::make_shared<CommonFlow<>>(
                                [this](FlowSystemBase&) {
                                    // The answer is kept for the polling step below. The test is
                                    // strict: with 100 free and 100 to fetch the download starts,
                                    // with 99 free it is refused and DLOutOfDiskSpace is raised.
                                    downloadRefused_ = services_->AvailableStorageSize() < services_->DownloadTotalSize();
                                    if (downloadRefused_) RaiseError(Error::DLOutOfDiskSpace);
                                    else services_->StartDownload();
                                },
                                [this](FlowSystemBase&) {
                                    // A refused download completes at once, since nothing was
                                    // started that could be waited for.
                                    return !downloadRefused_ && services_->IsDownloadBusy() ? FlowStatus::End
                                                                                            : FlowStatus::Complete;
                                }));
    reg(JobIndex::CreateInnerMaster, std::make_shared<CommonFlow<>>([](FlowSystemBase&) {
            if (auto* master = Master::MasterDataManager::Instance()) master->CreateInnterMaster();
        }));
    // Starts the reloads on entry and then polls, so later jobs find the shared objects and sounds
    // already refreshed.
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
            // Sent while sign-up is incomplete, so a player who leaves before finishing it sends
            // the event again at the next start.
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
    // Unlike the other asynchronous jobs, RunClearCache catches a master cache failure itself and
    // reports the outcome to the listener.
    reg(JobIndex::ClearCache, async([this] { return RunClearCache(); }));
    reg(JobIndex::ChangeToTutorialInGame,
        std::make_shared<CommonFlow<>>([this](FlowSystemBase&) { services_->ChangeToTutorialInGame(); }));
}

// Deletes the master cache, then the content caches, and tells the listener the combined result. A
// failure reported as false does not raise the scene's error; the listener learns of it through
// the flag.
Engine::Task<void> TitleScene::RunClearCache() {
    auto alive = alive_;
    bool ok = true;
    try {
        if (auto* master = Master::MasterDataManager::Instance()) master->DeleteCache();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("TitleScene: the master cache could not be deleted: ") + e.what());
        ok = false;
    }
    // Awaited on its own line rather than inside the && below, which would skip the content caches
    // whenever the master cache had failed. If the master cache throws and the content clears, the
    // listener gets false, yet the content is gone.
    const bool contentCleared = co_await services_->ClearContentCaches();
    // The scene can end during the wait, and Tell needs it alive.
    if (!*alive) co_return;
    ok = ok && contentCleared;
    if (!ok) Engine::Debug::LogError("TitleScene: the cache clearing failed");
    Tell([&](IListener& l) { l.OnClearedCache(*this, ok); });
}

// ----- states -----

void TitleScene::RegisterStates() {
    auto runJob = [this](JobIndex job, bool onlyMaster = false) {
        // InitDL alone takes a parameter, and a new bool is made for each run. For the other jobs
        // onlyMaster has no effect.
        RunJob(job, job == JobIndex::InitDL ? std::make_shared<bool>(onlyMaster) : nullptr);
    };
    auto jobs = [runJob](std::initializer_list<JobIndex> list) {
        // The list is copied into a vector because the array behind an initializer_list ends with
        // the registering expression, while this callback runs much later.
        return [runJob, list = std::vector<JobIndex>(list)](FsmSystem&, FlowSystemBase*) {
            for (JobIndex job : list) runJob(job);
        };
    };
    // What the screens are told when a job state has done its work (not after an error).
    auto standby = [this](void (IListener::*notice)(TitleScene&)) {
        // The notice is a pointer to a listener method, so one helper serves each notice that
        // takes only the scene.
        return [this, notice](FsmSystem&, FlowSystemBase*) {
            if (!ErrorRaised()) Tell([&](IListener& l) { (l.*notice)(*this); });
        };
    };

    // The jobs are queued in the order they depend on each other: the listener and the default
    // address come before the first request, and the install id is set up before InitScheme runs.
    RegisterState(MainIndex::InitScene,
                  JobState(
                      MainIndex::Idle,
                      [runJob](FsmSystem&, FlowSystemBase*) {
                          runJob(JobIndex::WaitAssetInstance);
                          runJob(JobIndex::SetupURLSettings);
                          runJob(JobIndex::SystemEntrypointRequest);
                          runJob(JobIndex::SystemVersionRequest);
                          // Tested while the jobs are being queued, before InitSaveData has run,
                          // so it tells whether this start began without an install id.
                          if (UserDataManager::Instance().InstallID().empty()) runJob(JobIndex::SystemTimeRequest);
                          runJob(JobIndex::InitSaveData);
                          runJob(JobIndex::InitScheme);
                      },
                      // Also after an error: the screens need the scene to take the touch to start again.
                      [this](FsmSystem&, FlowSystemBase*) { Tell([&](IListener& l) { l.OnSceneOpen(*this); }); },
                      JobNotices::Quiet));
    // A signed-up player whose terms have not changed goes straight to InitNetwork. Changed terms
    // or an incomplete sign-up stop at the terms screen, which continues through AgreeTerm.
    RegisterState(MainIndex::CheckGameStart, std::make_shared<CommonState>([this](FsmSystem&) {
                      const auto& user = UserDataManager::Instance();
                      if (!user.IsUpdatedTerm() && user.IsSignupComplete()) {
                          SetState(MainIndex::InitNetwork);
                      } else {
                          // Idle is set before the listener is told, so a state the listener sets
                          // from within the notice is not overwritten. CheckDL keeps the same
                          // order.
                          SetState(MainIndex::Idle);
                          Tell([&](IListener& l) { l.OnStandbyTerms(*this); });
                      }
                  }));
    // The path of a new player: only the master data is fetched, without authorization. The inner
    // master is built last, because it needs the data that was just downloaded.
    RegisterState(MainIndex::InitFirstMaster,
                  JobState(
                      MainIndex::Idle,
                      [runJob](FsmSystem&, FlowSystemBase*) {
                          runJob(JobIndex::TutorialStartRequest);
                          // True limits the listing to master data; the other content is left for
                          // InitNetwork, which passes false.
                          runJob(JobIndex::InitDL, true);
                          runJob(JobIndex::DeserializeMaster);
                          runJob(JobIndex::Download);
                          runJob(JobIndex::CreateInnerMaster);
                      },
                      // Without the master data the tutorial must not be offered.
                      standby(&IListener::OnStandbyTutorial)));
    // Authorizes first, then lists the full download. The parse comes after the listing because it
    // can add damaged tables to it, and CheckDL reads the total only when all of this is done.
    RegisterState(MainIndex::InitNetwork, JobState(
                                              MainIndex::CheckDL,
                                              [runJob](FsmSystem&, FlowSystemBase*) {
                                                  runJob(JobIndex::Authorize);
                                                  runJob(JobIndex::InitDL, false);
                                                  runJob(JobIndex::DeserializeMaster);
                                              },
                                              {}));
    RegisterState(MainIndex::CheckDL, std::make_shared<CommonState>([this](FsmSystem&) {
                      const int64_t size = services_->DownloadTotalSize();
                      // A total of 0 means everything is already here, so the download prompt is
                      // skipped. With a total of 500 the listener is given 500 and the scene waits
                      // in Idle until StartDL is called.
                      if (size < 1) {
                          SetState(MainIndex::PreChangeScene);
                      } else {
                          SetState(MainIndex::Idle);
                          Tell([&](IListener& l) { l.OnStandbyDL(*this, size); });
                      }
                  }));
    // Reached only by the player's consent on the download screen, and leads on to the same
    // preparation as a start with nothing to download.
    RegisterState(MainIndex::StartDL, JobState(MainIndex::PreChangeScene, jobs({JobIndex::Download}), {}));
    // The last preparation before leaving the title. Inner master data and cached objects come
    // first because the download may have changed them, then the sign-in, then the requests for
    // the player's missions and the daily schedules. The factories and the schedule's resources
    // are made at the end, when those replies are in.
    RegisterState(MainIndex::PreChangeScene,
                  JobState(MainIndex::Idle,
                           jobs({JobIndex::CreateInnerMaster, JobIndex::RefleshCachedObject, JobIndex::SignInRequest,
                                 JobIndex::SystemTimeRequest, JobIndex::MissionListRequest,
                                 JobIndex::QuestDailyScheduleRequest, JobIndex::GachaDailyScheduleRequest,
                                 JobIndex::ShopDailyScheduleRequest, JobIndex::RegularEventDailyScheduleRequest,
                                 JobIndex::BannerDailyScheduleRequest, JobIndex::HomeDailyScheduleRequest,
                                 JobIndex::CreateFactory, JobIndex::CreateScheduleResource}),
                           // Without a sign-in the unfinished-battle check must not run.
                           standby(&IListener::OnStandbyChangeScene)));
    // This path does not pass through PreChangeScene, so the factories have to be created here
    // before the battle is entered.
    RegisterState(MainIndex::StartTutorialInGame,
                  JobState(MainIndex::Idle, jobs({JobIndex::CreateFactory, JobIndex::ChangeToTutorialInGame}), {}));
    RegisterState(MainIndex::ClearCache, JobState(MainIndex::Idle, jobs({JobIndex::ClearCache}), {}));
    // No following state is set, since the transition leaves the title. The back key block is
    // lifted first because the back key manager is shared and outlasts this scene.
    RegisterState(MainIndex::StartOutGame, std::make_shared<CommonState>([this](FsmSystem&) {
                      services_->RemoveBackKeyInvalid();
                      services_->ChangeToOutGame();
                  }));
    // Creates no factories, because the path here runs through PreChangeScene. The resume flag was
    // already set by the StartInGame operation.
    RegisterState(MainIndex::StartInGame, std::make_shared<CommonState>([this](FsmSystem&) {
                      services_->RemoveBackKeyInvalid();
                      services_->ChangeToInGame();
                  }));
}

}  // namespace Ovani
