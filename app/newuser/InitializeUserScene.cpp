/*
 * Runs the new-user sequence as a state machine whose states run lists of jobs. The screens call
 * operations such as ValidateUserName or StartDL, which only store input and set a state; the
 * state's jobs do the work through the replaceable Services hooks or API request flows. Results go
 * back to the screens through IListener, and failures go through RaiseError. Awake registers the
 * jobs, then the states, and only then enters InitScene. A second visit skips the screens and goes
 * from InitScene to CreateUser and on to StartOutGame.
 */
#include "app/newuser/InitializeUserScene.h"

#include <utility>

#include "app/common/CommonObject.h"
#include "app/links/Attribution.h"
#include "app/newuser/InitializeUserUIManager.h"
#include "app/ports/BattleCardAssets.h"
#include "app/ports/IconServices.h"
#include "app/scene/TransitionManager.h"
#include "app/sound/SoundAssetManager.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "data/master/MasterDataManager.h"
#include "data/storage/FileUtil.h"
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
#include "net/api/user/UserDataRequests.h"
#include "net/api/user/UserRequests.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::NewUser {

namespace {

using KORVA::Sequence::FlowStatus;
using KORVA::Sequence::IFlow;
using KORVA::Sequence::Flow::CommonFlow;
using KORVA::Sequence::Flow::FlowSystemBase;
using KORVA::Sequence::Fsm::CommonState;
using KORVA::Sequence::Fsm::FlowState;
using KORVA::Sequence::Fsm::FsmStatus;
using Job = InitializeUserScene::JobIndex;
using State = InitializeUserScene::MainIndex;

// Runs an asynchronous step (or nothing, when there is none) and tells the owner afterwards
// whether it failed, so that a failed step is not taken for done.
class CheckedTaskFlow : public IFlow {
public:
    // Either argument may be empty: without an inner flow the step completes on its first Execute,
    // and without a callback a failure goes unreported.
    CheckedTaskFlow(std::shared_ptr<Framework::Flow::AsyncTaskFlow> inner, std::function<void(bool failed)> done)
        : inner_(std::move(inner)), done_(std::move(done)) {}
    void Entry(FlowSystemBase& system) override {
        if (inner_) inner_->Entry(system);
    }
    FlowStatus Execute(FlowSystemBase& system) override {
        return inner_ ? inner_->Execute(system) : FlowStatus::Complete;
    }
    void Exit(FlowSystemBase& system) override {
        // The inner flow exits before its fault is read. With no inner flow the callback gets
        // false, so an absent step counts as done, not as failed.
        if (inner_) inner_->Exit(system);
        if (done_) done_(inner_ && inner_->IsFaulted());
    }

private:
    std::shared_ptr<Framework::Flow::AsyncTaskFlow> inner_;
    std::function<void(bool)> done_;
};

std::shared_ptr<CommonFlow<>> Step(CommonFlow<>::EntryCallback entry, CommonFlow<>::ExecuteCallback execute = {}) {
    return std::make_shared<CommonFlow<>>(std::move(entry), std::move(execute));
}

}  // namespace

namespace {
// The game's download service behind the scene's seam.
class DownloadManagerPort : public IStartupDownload {
public:
    void InitDownload(const std::string& label, bool onlyMaster) override {
        DownloadManager::Instance().InitDownload(label, onlyMaster);
    }
    void StartDownload() override { DownloadManager::Instance().StartDownload(); }
    bool IsBusy() const override { return DownloadManager::Instance().IsBusy(); }
    int64_t TotalSize() const override { return DownloadManager::Instance().TotalSize(); }
};
}  // namespace

// The hooks look their managers up when they run, not here, so this can be built before the
// managers exist. Where a lookup is tested for null, an absent manager makes the hook do nothing,
// or only log.
InitializeUserScene::Services InitializeUserScene::Services::Defaults() {
    Services s;
    s.download = std::make_shared<DownloadManagerPort>();
    s.registerDownloadListener = [](DownloadManager::IListener& scene) { DownloadManager::Instance().RegisterListener(&scene); };
    s.unregisterDownloadListener = [](DownloadManager::IListener& scene) {
        DownloadManager::Instance().UnregisterListener(&scene);
    };
    s.resetObjectPools = [] {
        if (auto* pools = Framework::Utility::ObjectPool::ObjectPoolManager::Instance()) pools->ResetAll();
    };
    // RegisterJobs calls this during Awake, so the master manager must exist by then; a null
    // result becomes a DeserializeMaster job that completes without work.
    s.deserializeMaster = []() -> std::unique_ptr<Framework::Flow::AsyncTaskFlow> {
        auto* master = Master::MasterDataManager::Instance();
        return master ? master->CreateDeserializeFlow() : nullptr;
    };
    s.createInnerMaster = [] {
        if (auto* master = Master::MasterDataManager::Instance()) master->CreateInnterMaster();
    };
    s.refreshCachedObjects = [] {
        if (auto* common = CommonObject::Instance()) {
            common->ReloadLocalAssets();
            common->LoadRemoteAssets();
        }
        if (auto* sound = Framework::Sound::SoundAssetManager::Instance()) sound->LoadResidentAssets();
    };
    // Either manager still loading keeps this true; an absent one counts as finished.
    s.isRefreshing = [] {
        auto* common = CommonObject::Instance();
        auto* sound = Framework::Sound::SoundAssetManager::Instance();
        return (common && common->IsLoading()) || (sound && sound->IsBusy());
    };
    s.availableStorage = [] { return Utility::FileUtilPlugin::GetAvailableStorageSize(false); };
    // The icon services through the world's port, as the title reaches them; the tips pictures
    // are the loading window's.
    s.destroyFactories = [] {
        // The two ports are found separately, so a world with only one of them still gets that
        // one's part of the clean-up.
        auto* icons = Engine::World::Current().Find<IIconServices>();
        auto* cards = Engine::World::Current().Find<IBattleCardAssets>();
        if (icons) {
            icons->DestroyCardIcon();
            icons->DestroyItemIcon();
        }
        if (cards) cards->UnloadCardIllusts();
        if (icons) {
            icons->DestroyIconSpriteLoader();
            icons->DestroyStampManager();
        }
    };
    // The coroutine may be suspended for long. The lambda captures nothing, so the coroutine does
    // not depend on the closure's lifetime; a capture added here would live in the closure, not in
    // the coroutine frame.
    s.createFactories = []() -> Engine::Task<void> {
        if (auto* icons = Engine::World::Current().Find<IIconServices>()) {
            // A factory whose templates did not load has logged it; the scene goes on without icons.
            (void)co_await icons->CreateFactories();
            co_await icons->CreateStampService();
        }
        // Awaited after the icon services, and also when there are none, so the job lasts until
        // the tips pictures are loaded.
        if (auto* loading = LoadingWindowManager::Instance()) co_await loading->LoadTipsImages();
    };
    s.enableBackKey = [] {
        if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
    };
    s.changeToOutGame = [] {
        if (auto* transitions = TransitionManager::Instance()) {
            transitions->TransitionOutGameScene();
        } else {
            Engine::Debug::LogWarning("InitializeUserScene: no scene switcher for the out-game");
        }
    };
    // Gives null while no screen manager exists, which is why WaitAssetInstance asks for it only
    // after the screens have been instantiated.
    s.findListener = []() -> IListener* { return InitializeUserUIManager::Instance(); };
    s.fatalError = [](const std::string& message, const std::string& title) {
        Network::HttpConnectionManager::Current().FatalError(message, title, false);
    };
    return s;
}

InitializeUserScene::InitializeUserScene() : FlowScene(RunFlowCapacity), services_(Services::Defaults()) {}

InitializeUserScene::~InitializeUserScene() = default;

void InitializeUserScene::SetAssetInstanceController(AssetSystem::AssetInstanceController* controller) {
    _assetInstanceCtrl = Engine::Ref<AssetSystem::AssetInstanceController>(controller);
}

// Read afresh from the user data at each call, not fixed in Awake. An id of 0 means a first visit,
// with screens to instantiate and wait for; any other id, say 1001, leads straight to account
// creation.
bool InitializeUserScene::IsSecondVisit() const { return Utility::UserDataManager::Instance().tutorialGachaCardMasterId != 0; }

void InitializeUserScene::Awake() {
    if (!IsSecondVisit()) {
        // Only a first visit has screens; WaitAssetInstance later waits for these instances under
        // the same condition.
        if (auto* ctrl = _assetInstanceCtrl.get()) ctrl->InstantiateAll();
    }
    // The hooks are taken now: the services may be replaced later without this scene.
    auto subscribe = services_.registerDownloadListener;
    auto unsubscribe = services_.unregisterDownloadListener;
    // One hook without the other is allowed: the wrappers below test their own hook again before
    // calling it.
    if (subscribe || unsubscribe) {
        ListenToDownloads([subscribe](DownloadManager::IListener* l) { if (subscribe) subscribe(*l); },
                          [unsubscribe](DownloadManager::IListener* l) { if (unsubscribe) unsubscribe(*l); });
    }
    // Jobs come first because states refer to them by index, and InitScene runs one as soon as it
    // is entered. This step also calls deserializeMaster and copies createFactories, so replacing
    // those two hooks has an effect only before Awake; the job callbacks read their other hooks
    // from services_ when they run.
    RegisterJobs();
    RegisterStates();
    SetState(MainIndex::InitScene);
}

void InitializeUserScene::ChangeScene() {
    if (auto* transitions = TransitionManager::Instance()) {
        transitions->TransitionInitializeUserScene();
    } else {
        Engine::Debug::LogWarning("InitializeUserScene.ChangeScene: no scene switcher");
    }
}

// --- operations of the screens ---

void InitializeUserScene::InitTutorial() { SetState(MainIndex::InitTutorial); }

void InitializeUserScene::ValidateUserName(const std::string& userName) {
    // Stored before the state changes, because the validation job copies _userName into the
    // request body.
    _userName = userName;
    SetState(MainIndex::ValidateName);
}

// Takes the name last given to ValidateUserName. The server's verdict is not kept here; the
// listener received it in OnValidateText, so the screen decides when to confirm.
void InitializeUserScene::ConfirmUserName() {
    Utility::UserDataManager::Instance().TutorialUserName = _userName;
    SetState(MainIndex::CheckDL);
}

void InitializeUserScene::StartDL() { SetState(MainIndex::StartDL); }
void InitializeUserScene::StartOutGameTutorial() { SetState(MainIndex::StartTutorialOutGame); }
void InitializeUserScene::CreateUser() { SetState(MainIndex::CreateUser); }

// --- errors ---

void InitializeUserScene::OnErrorRaised(Error error) {
    // Nothing on the screens offers a way on after a failed request (and on the second visit
    // there are no screens): the player gets a dialog whose OK goes back to the title, where a
    // new account signs in and a missing one starts over.
    if (error == Error::RequestError && services_.fatalError) services_.fatalError(kRequestErrorMessage, kRequestErrorTitle);
}

// Shared by the request flows that have nothing to do on success. The callback captures this and
// is kept in the registered flows, so the scene must outlive them.
std::function<void(bool)> InitializeUserScene::CheckRequest() {
    return [this](bool succeeded) {
        if (!succeeded) RaiseError(Error::RequestError);
    };
}

// --- jobs ---

void InitializeUserScene::RegisterJobs() {
    auto reg = [this](Job index, std::shared_ptr<IFlow> flow) { RegisterJob(index, std::move(flow)); };

    reg(Job::DestroyFactory, Step([this](FlowSystemBase&) {
            if (services_.destroyFactories) services_.destroyFactories();
        }));
    reg(Job::InitDL, Step(
                         [this](FlowSystemBase& system) {
                             // The parameter arrives untyped and the cast is not checked, so
                             // whoever runs this job must pass a bool or nothing. Nothing means
                             // the same as false: not only the master data.
                             const auto* onlyMaster = static_cast<const bool*>(system.UserParameter().get());
                             if (services_.download) services_.download->InitDownload("Default", onlyMaster && *onlyMaster);
                         },
                         [this](FlowSystemBase&) {
                             // In these execute callbacks End is the answer while work is still
                             // going on, and Complete is the one that finishes the job.
                             return services_.download && services_.download->IsBusy() ? FlowStatus::End
                                                                                       : FlowStatus::Complete;
                         }));
    std::shared_ptr<Framework::Flow::AsyncTaskFlow> deserialize;
    // The flow is created once, at registration, and only executed when InitTutorial runs the job.
    if (services_.deserializeMaster) deserialize = services_.deserializeMaster();
    reg(Job::DeserializeMaster, std::make_shared<CheckedTaskFlow>(std::move(deserialize), [this](bool failed) {
            // The cached tables did not parse: go back to the title, which downloads them again.
            if (failed) RaiseError(Error::DLInitFailed);
        }));
    reg(Job::Download, Step(
                           [this](FlowSystemBase&) {
                               const int64_t total = services_.download ? services_.download->TotalSize() : 0;
                               // Without a storage hook the free space is taken as equal to the
                               // total, so the test below passes. With a total of 500, 499 free
                               // raises the error and 500 starts the download.
                               const int64_t free = services_.availableStorage ? services_.availableStorage() : total;
                               if (free < total) {
                                   RaiseError(Error::DLOutOfDiskSpace);
                                   return;
                               }
                               if (services_.download) services_.download->StartDownload();
                           },
                           [this](FlowSystemBase&) {
                               // A raised error ends the wait even if the service is still busy.
                               // This also finishes the job after the disk-space error above,
                               // where no download was started.
                               return !ErrorRaised() && services_.download && services_.download->IsBusy()
                                          ? FlowStatus::End
                                          : FlowStatus::Complete;
                           }));
    reg(Job::CreateInnerMaster, Step([this](FlowSystemBase&) {
            if (services_.createInnerMaster) services_.createInnerMaster();
        }));
    // The entry only starts the reload; the execute callback holds the job until isRefreshing
    // turns false, so the jobs listed after it find the assets loaded.
    reg(Job::RefleshCachedObject, Step(
                                      [this](FlowSystemBase&) {
                                          if (services_.refreshCachedObjects) services_.refreshCachedObjects();
                                      },
                                      [this](FlowSystemBase&) {
                                          return services_.isRefreshing && services_.isRefreshing() ? FlowStatus::End
                                                                                                    : FlowStatus::Complete;
                                      }));
    reg(Job::WaitAssetInstance, Step({}, [this](FlowSystemBase&) {
            if (!IsSecondVisit()) {
                // Holds the job while the controller has no instances yet. With no controller set
                // there is nothing to wait for and the job goes on at once.
                if (auto* ctrl = _assetInstanceCtrl.get(); ctrl && !ctrl->HasInstances()) return FlowStatus::End;
            }
            // Done only now because the screen manager may be among the objects just waited for.
            // The listener is set to null when the hook is unset or finds none.
            SetListener(services_.findListener ? services_.findListener() : nullptr);
            return FlowStatus::Complete;
        }));
    std::shared_ptr<Framework::Flow::AsyncTaskFlow> factories;
    // The flow keeps its own copy of the hook, and the coroutine does not start until the flow is
    // run.
    if (services_.createFactories) factories = std::make_shared<Framework::Flow::AsyncTaskFlow>(services_.createFactories);
    // No callback, unlike DeserializeMaster: a fault while making icons raises no scene error.
    reg(Job::CreateFactory, std::make_shared<CheckedTaskFlow>(std::move(factories), nullptr));
    reg(Job::ChangeToOutGame, Step([this](FlowSystemBase&) {
            // Tested when the job runs, since it serves two states: StartOutGame, reached after
            // account creation, and StartTutorialOutGame, where sign-up may still lie ahead. In
            // the second case the back-key hook is left alone.
            if (Utility::UserDataManager::Instance().IsSignupComplete() && services_.enableBackKey) services_.enableBackKey();
            if (services_.changeToOutGame) {
                services_.changeToOutGame();
            } else {
                Engine::Debug::LogWarning("InitializeUserScene: no out-game scene to enter");
            }
        }));

    using ValidateFlow = Framework::Flow::ApiRequestFlow<Api::User::UserValidateNameRequest>;
    // The body is filled in when the flow prepares its request, not at registration, so a second
    // attempt sends the newly entered name.
    reg(Job::UserValidateNameRequest,
        std::make_shared<ValidateFlow>(
            [this](FlowSystemBase&, Api::User::UserValidateNameRequest* request) { request->body.Name = _userName; },
            ValidateFlow::ExecuteCallback{},
            [this](FlowSystemBase&, Api::User::UserValidateNameRequest* request) {
                // Leaves before ResponseData is read, because a failed request has no verdict to
                // pass on.
                if (!request->IsSucceeded()) {
                    RaiseError(Error::RequestError);
                    return;
                }
                // A refused name is still a successful request: Valid is false, the screen hears
                // of it and can ask again, and no error dialog appears.
                Tell([&](IListener& l) { l.OnValidateText(*this, request->ResponseData.Valid); });
            }));
    reg(Job::ResetObjectPool, Step([this](FlowSystemBase&) {
            if (services_.resetObjectPools) services_.resetObjectPools();
        }));

    namespace S = Api::Schedule;
    // These lines only make the schedule jobs available. The home schedule is run by
    // StartTutorialOutGame, the five others by CreateUser.
    reg(Job::RegularEventDailyScheduleRequest, S::CreateRegularEventDailyScheduleFlow(CheckRequest()));
    reg(Job::BannerDailyScheduleRequest, S::CreateBannerDailyScheduleFlow(CheckRequest()));
    reg(Job::HomeDailyScheduleRequest, S::CreateHomeDailyScheduleFlow(CheckRequest()));
    reg(Job::QuestDailyScheduleRequest, S::CreateQuestDailyScheduleFlow(CheckRequest()));
    reg(Job::GachaDailyScheduleRequest, S::CreateGachaDailyScheduleFlow(CheckRequest()));
    reg(Job::ShopDailyScheduleRequest, S::CreateShopDailyScheduleFlow(CheckRequest()));

    auto& login = Api::Login::LoginManager::Instance();
    // Put off into a step so that the UUID is set up when CreateUser begins, not when the scene
    // wakes; the login flows below are only created here.
    reg(Job::InitUUID, Step([](FlowSystemBase&) { Api::Login::LoginManager::Instance().InitializeUUID(); }));
    reg(Job::Authorize, login.CreateAuthorizeFlow(CheckRequest()));
    // Has its own callback instead of CheckRequest because success must be logged as well; the
    // early return keeps a failed sign-up from being counted as a finished tutorial.
    reg(Job::SignUpRequest, login.CreateSignUpFlow([this](bool succeeded) {
            if (!succeeded) {
                RaiseError(Error::RequestError);
                return;
            }
            AdUtility::LogCommon("finish_tutorial");
        }));
    reg(Job::SignInRequest, login.CreateSignInFlow(CheckRequest()));
    reg(Job::SystemTimeRequest, Api::MakeRequestFlow<Api::System::SystemTimeRequest>({}, CheckRequest()));
    reg(Job::MissionListRequest, Api::MakeRequestFlow<Api::User::UserMissionGetListRequest>({}, CheckRequest()));
}

// --- states ---

void InitializeUserScene::RegisterStates() {
    auto jobs = [this](std::initializer_list<Job> list) {
        // The list is copied into a vector because an initializer_list's array is gone once the
        // registering statement ends, while this callback runs later. The jobs are started in list
        // order, so the order in the tables below matters.
        return [this, list = std::vector<Job>(list)](FsmSystem&, FlowSystemBase*) {
            for (Job job : list) RunJob(job);
        };
    };

    RegisterState(State::InitScene, JobState(
                                        State::Idle, jobs({Job::WaitAssetInstance}),
                                        [this](FsmSystem& m, FlowSystemBase*) {
                                            // The listener was set by the WaitAssetInstance job
                                            // just completed, so this is the first moment the
                                            // screens can be told.
                                            Tell([&](IListener& l) { l.OnSceneOpen(*this); });
                                            if (IsSecondVisit()) {
                                                if (services_.enableBackKey) services_.enableBackKey();
                                                // Replaces the Idle given above as the next state:
                                                // with no screens on a second visit, nobody else
                                                // would start account creation.
                                                m.SetState(MainIndex::CreateUser);
                                            }
                                        },
                                        JobNotices::Quiet));
    RegisterState(State::InitTutorial, JobState(
                                           State::Idle,
                                           [this](FsmSystem&, FlowSystemBase*) {
                                               RunJob(Job::DestroyFactory);
                                               RunJob(Job::ResetObjectPool);
                                               // False asks for all of the data, not only the
                                               // master tables. CheckDL and the Download job read
                                               // TotalSize later, so this set-up has to come before
                                               // them.
                                               RunJob(Job::InitDL, std::make_shared<bool>(false));
                                               RunJob(Job::DeserializeMaster);
                                           },
                                           [this](FsmSystem&, FlowSystemBase*) {
                                               // The name entry does not open behind a failed set-up.
                                               if (!ErrorRaised()) Tell([&](IListener& l) { l.OnInitializedTutorial(*this); });
                                           }));
    RegisterState(State::ValidateName, JobState(State::Idle, jobs({Job::UserValidateNameRequest}), {}));
    RegisterState(State::CheckDL, std::make_shared<CommonState>([this](FsmSystem& m) {
                      // Set before the listener is told, so that a state the listener sets from
                      // inside its callback, such as StartDL, comes after Idle and is not
                      // overwritten by it.
                      m.SetState(MainIndex::Idle);
                      const int64_t total = services_.download ? services_.download->TotalSize() : 0;
                      Tell([&](IListener& l) {
                          // A total of 0, also used when there is no download service, goes
                          // straight to the comics; from 1 byte up the screen is offered the
                          // download with its size.
                          if (total < 1) {
                              l.OnStandbyComics(*this, false);
                          } else {
                              l.OnStandbyDL(*this, total);
                          }
                      });
                  }));
    RegisterState(State::StartDL, JobState(
                                      State::Idle,
                                      [this](FsmSystem&, FlowSystemBase*) {
                                          // The comics are announced before the download starts so
                                          // that they can play while it runs; true marks that
                                          // case, against the false CheckDL passes when nothing is
                                          // to be loaded.
                                          Tell([&](IListener& l) { l.OnStandbyComics(*this, true); });
                                          RunJob(Job::Download);
                                      },
                                      {}));
    // Entered as the next state of CreateUser, so it has no operation of its own for the screens.
    RegisterState(State::StartOutGame, JobState(State::Idle, jobs({Job::ChangeToOutGame}), {}));
    // Enters the out-game for the tutorial, before any account request is made by this state. The
    // scene change is last because the inner master data, the reloaded assets, the home schedule
    // and the icon factories are prepared for the scene it opens.
    RegisterState(State::StartTutorialOutGame,
                  JobState(State::Idle,
                           jobs({Job::CreateInnerMaster, Job::RefleshCachedObject, Job::HomeDailyScheduleRequest,
                                 Job::CreateFactory, Job::ChangeToOutGame}),
                           {}));
    // The order carries the login: the UUID first, then sign-up, authorization and sign-in, and
    // only after these the time, schedule and mission requests. StartOutGame follows as the next
    // state.
    RegisterState(State::CreateUser,
                  JobState(State::StartOutGame,
                           jobs({Job::InitUUID, Job::SignUpRequest, Job::Authorize, Job::SignInRequest,
                                 Job::SystemTimeRequest, Job::QuestDailyScheduleRequest, Job::GachaDailyScheduleRequest,
                                 Job::ShopDailyScheduleRequest, Job::RegularEventDailyScheduleRequest,
                                 Job::BannerDailyScheduleRequest, Job::MissionListRequest}),
                           {}, JobNotices::Tell, FsmStatus::End));
}

}  // namespace Ovani::NewUser
