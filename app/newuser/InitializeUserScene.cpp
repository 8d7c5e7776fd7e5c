#include "app/newuser/InitializeUserScene.h"

#include <utility>

#include "app/common/CommonObject.h"
#include "app/links/Attribution.h"
#include "app/newuser/InitializeUserUIManager.h"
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
    CheckedTaskFlow(std::shared_ptr<Framework::Flow::AsyncTaskFlow> inner, std::function<void(bool failed)> done)
        : inner_(std::move(inner)), done_(std::move(done)) {}
    void Entry(FlowSystemBase& system) override {
        if (inner_) inner_->Entry(system);
    }
    FlowStatus Execute(FlowSystemBase& system) override {
        return inner_ ? inner_->Execute(system) : FlowStatus::Complete;
    }
    void Exit(FlowSystemBase& system) override {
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

InitializeUserScene::Services InitializeUserScene::Services::Defaults() {
    Services s;
    s.download = std::make_shared<DownloadManagerPort>();
    s.registerDownloadListener = [](InitializeUserScene& scene) { DownloadManager::Instance().RegisterListener(&scene); };
    s.unregisterDownloadListener = [](InitializeUserScene& scene) {
        DownloadManager::Instance().UnregisterListener(&scene);
    };
    s.resetObjectPools = [] {
        if (auto* pools = Framework::Utility::ObjectPool::ObjectPoolManager::Instance()) pools->ResetAll();
    };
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
    s.isRefreshing = [] {
        auto* common = CommonObject::Instance();
        auto* sound = Framework::Sound::SoundAssetManager::Instance();
        return (common && common->IsLoading()) || (sound && sound->IsBusy());
    };
    s.availableStorage = [] { return Utility::FileUtilPlugin::GetAvailableStorageSize(false); };
    // The icon services are the kit's (through the world's port), the tips pictures the loading
    // window's.
    s.destroyFactories = [] {
        auto* icons = Engine::World::Current().Find<IIconServices>();
        if (!icons) return;
        icons->DestroyCardIcon();
        icons->DestroyItemIcon();
        icons->DestroyIconSpriteLoader();
        icons->DestroyStampManager();
        icons->UnloadCardIllusts();
    };
    s.createFactories = []() -> Engine::Task<void> {
        if (auto* icons = Engine::World::Current().Find<IIconServices>()) co_await icons->CreateFactories();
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
    s.findListener = []() -> IListener* { return InitializeUserUIManager::Instance(); };
    s.fatalError = [](const std::string& message, const std::string& title) {
        Network::HttpConnectionManager::Current().FatalError(message, title, false);
    };
    return s;
}

InitializeUserScene::InitializeUserScene() : services_(Services::Defaults()) {
    _jobs = std::make_shared<FlowQueueSystem>(KORVA::Sequence::EnumType<JobIndex>{}, RunFlowCapacity);
}

InitializeUserScene::~InitializeUserScene() = default;

void InitializeUserScene::SetAssetInstanceController(AssetSystem::AssetInstanceController* controller) {
    _assetInstanceCtrl = Engine::Ref<AssetSystem::AssetInstanceController>(controller);
}

bool InitializeUserScene::IsSecondVisit() const { return Api::Login::LoginManager::Instance().TutorialCardId != 0; }

void InitializeUserScene::Awake() {
    if (!IsSecondVisit()) {
        if (auto* ctrl = _assetInstanceCtrl.get()) ctrl->InstantiateAll();
    }
    if (services_.registerDownloadListener) {
        services_.registerDownloadListener(*this);
        registered_ = true;
    }
    _main = std::make_unique<FsmSystem>(KORVA::Sequence::EnumType<MainIndex>{});
    RegisterJobs();
    RegisterStates();
    _main->SetState(MainIndex::InitScene);
}

void InitializeUserScene::Update() {
    if (_main) _main->Execute();
}

void InitializeUserScene::OnDestroy() {
    if (_main) _main->Clear();
    if (registered_ && services_.unregisterDownloadListener) services_.unregisterDownloadListener(*this);
    registered_ = false;
}

void InitializeUserScene::ChangeScene() {
    if (auto* transitions = TransitionManager::Instance()) {
        transitions->TransitionInitializeUserScene();
    } else {
        Engine::Debug::LogWarning("InitializeUserScene.ChangeScene: no scene switcher");
    }
}

// --- operations of the screens ---

void InitializeUserScene::InitTutorial() { _main->SetState(MainIndex::InitTutorial); }

void InitializeUserScene::ValidateUserName(const std::string& userName) {
    _userName = userName;
    _main->SetState(MainIndex::ValidateName);
}

void InitializeUserScene::ConfirmUserName() {
    Utility::UserDataManager::Instance().TutorialUserName = _userName;
    _main->SetState(MainIndex::CheckDL);
}

void InitializeUserScene::StartDL() { _main->SetState(MainIndex::StartDL); }
void InitializeUserScene::StartOutGameTutorial() { _main->SetState(MainIndex::StartTutorialOutGame); }
void InitializeUserScene::CreateUser() { _main->SetState(MainIndex::CreateUser); }

// --- download notifications ---

void InitializeUserScene::OnDLError(DLError failure) {
    switch (failure) {
        case DownloadFailure::MasterInitFailed:
        case DownloadFailure::AssetInitFailed:
        case DownloadFailure::SoundInitFailed:
            RaiseError(Error::DLInitFailed);
            break;
        case DownloadFailure::MasterDLFailed:
        case DownloadFailure::AssetDLFailed:
        case DownloadFailure::SoundDLFailed:
            RaiseError(Error::DLFailed);
            break;
        case DownloadFailure::None:
            break;
    }
}

void InitializeUserScene::OnStartDL() {
    if (_listener) _listener->OnStartDL(*this);
}
void InitializeUserScene::OnUpdateDL(float progress) {
    if (_listener) _listener->OnUpdateDL(*this, progress);
}
void InitializeUserScene::OnFinishDL() {
    if (_listener) _listener->OnFinishDL(*this);
}

// --- errors ---

void InitializeUserScene::RaiseError(Error error) {
    errorPending_ = true;
    _main->SetState(MainIndex::QuitJob);
    if (_listener) _listener->OnError(*this, error);
    // Nothing on the screens offers a way on after a failed request (and on the second visit
    // there are no screens): the player gets a dialog whose OK goes back to the title, where a
    // new account signs in and a missing one starts over.
    if (error == Error::RequestError && services_.fatalError) services_.fatalError(kRequestErrorMessage, kRequestErrorTitle);
}

void InitializeUserScene::KeepErrorOverSuccessor() {
    if (errorPending_) _main->SetState(MainIndex::QuitJob);
}

std::function<void(bool)> InitializeUserScene::CheckRequest() {
    return [this](bool succeeded) {
        if (!succeeded) RaiseError(Error::RequestError);
    };
}

// --- jobs ---

void InitializeUserScene::RegisterJobs() {
    auto& jobs = *_jobs;
    auto reg = [&jobs](Job index, std::shared_ptr<IFlow> flow) { jobs.RegisterFlow(static_cast<int>(index), std::move(flow)); };

    reg(Job::DestroyFactory, Step([this](FlowSystemBase&) {
            if (services_.destroyFactories) services_.destroyFactories();
        }));
    reg(Job::InitDL, Step(
                         [this](FlowSystemBase& system) {
                             const auto* onlyMaster = static_cast<const bool*>(system.UserParameter().get());
                             if (services_.download) services_.download->InitDownload("Default", onlyMaster && *onlyMaster);
                         },
                         [this](FlowSystemBase&) {
                             return services_.download && services_.download->IsBusy() ? FlowStatus::End
                                                                                       : FlowStatus::Complete;
                         }));
    std::shared_ptr<Framework::Flow::AsyncTaskFlow> deserialize;
    if (services_.deserializeMaster) deserialize = services_.deserializeMaster();
    reg(Job::DeserializeMaster, std::make_shared<CheckedTaskFlow>(std::move(deserialize), [this](bool failed) {
            // The cached tables did not parse: go back to the title, which downloads them again.
            if (failed) RaiseError(Error::DLInitFailed);
        }));
    reg(Job::Download, Step(
                           [this](FlowSystemBase&) {
                               const int64_t total = services_.download ? services_.download->TotalSize() : 0;
                               const int64_t free = services_.availableStorage ? services_.availableStorage() : total;
                               if (free < total) {
                                   RaiseError(Error::DLOutOfDiskSpace);
                                   return;
                               }
                               if (services_.download) services_.download->StartDownload();
                           },
                           [this](FlowSystemBase&) {
                               return !errorPending_ && services_.download && services_.download->IsBusy()
                                          ? FlowStatus::End
                                          : FlowStatus::Complete;
                           }));
    reg(Job::CreateInnerMaster, Step([this](FlowSystemBase&) {
            if (services_.createInnerMaster) services_.createInnerMaster();
        }));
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
                if (auto* ctrl = _assetInstanceCtrl.get(); ctrl && !ctrl->HasInstances()) return FlowStatus::End;
            }
            _listener = services_.findListener ? services_.findListener() : nullptr;
            return FlowStatus::Complete;
        }));
    std::shared_ptr<Framework::Flow::AsyncTaskFlow> factories;
    if (services_.createFactories) factories = std::make_shared<Framework::Flow::AsyncTaskFlow>(services_.createFactories);
    reg(Job::CreateFactory, std::make_shared<CheckedTaskFlow>(std::move(factories), nullptr));
    reg(Job::ChangeToOutGame, Step([this](FlowSystemBase&) {
            if (Utility::UserDataManager::Instance().IsSignupComplete() && services_.enableBackKey) services_.enableBackKey();
            if (services_.changeToOutGame) {
                services_.changeToOutGame();
            } else {
                Engine::Debug::LogWarning("InitializeUserScene: no out-game scene to enter");
            }
        }));

    using ValidateFlow = Framework::Flow::ApiRequestFlow<Api::User::UserValidateNameRequest>;
    reg(Job::UserValidateNameRequest,
        std::make_shared<ValidateFlow>(
            [this](FlowSystemBase&, Api::User::UserValidateNameRequest* request) { request->body.Name = _userName; },
            ValidateFlow::ExecuteCallback{},
            [this](FlowSystemBase&, Api::User::UserValidateNameRequest* request) {
                if (!request->IsSucceeded()) {
                    RaiseError(Error::RequestError);
                    return;
                }
                if (_listener) _listener->OnValidateText(*this, request->ResponseData.Valid);
            }));
    reg(Job::ResetObjectPool, Step([this](FlowSystemBase&) {
            if (services_.resetObjectPools) services_.resetObjectPools();
        }));

    namespace S = Api::Schedule;
    reg(Job::RegularEventDailyScheduleRequest, S::CreateRegularEventDailyScheduleFlow(CheckRequest()));
    reg(Job::BannerDailyScheduleRequest, S::CreateBannerDailyScheduleFlow(CheckRequest()));
    reg(Job::HomeDailyScheduleRequest, S::CreateHomeDailyScheduleFlow(CheckRequest()));
    reg(Job::QuestDailyScheduleRequest, S::CreateQuestDailyScheduleFlow(CheckRequest()));
    reg(Job::GachaDailyScheduleRequest, S::CreateGachaDailyScheduleFlow(CheckRequest()));
    reg(Job::ShopDailyScheduleRequest, S::CreateShopDailyScheduleFlow(CheckRequest()));

    auto& login = Api::Login::LoginManager::Instance();
    reg(Job::InitUUID, Step([](FlowSystemBase&) { Api::Login::LoginManager::Instance().InitializeUUID(); }));
    reg(Job::Authorize, login.CreateAuthorizeFlow(CheckRequest()));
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
    auto& fsm = *_main;
    auto run = [this](Job job, KORVA::Sequence::ObjectRef parameter = {}) {
        _jobs->RunFlow(static_cast<int>(job), std::move(parameter));
    };
    auto startJob = [this] {
        if (_listener) _listener->OnStartJob(*this);
    };
    auto finishJob = [this] {
        if (_listener) _listener->OnFinishJob(*this);
    };
    using Entry = FlowState::EntryCallback;
    using Exit = FlowState::ExitCallback;
    auto jobState = [this](State next, FsmStatus status, Entry entry, Exit exit) {
        return std::make_shared<FlowState>(_jobs, status, static_cast<int>(next), std::move(entry), FlowState::ExecuteCallback{},
                                           std::move(exit));
    };
    auto reg = [&fsm](State index, std::shared_ptr<KORVA::Sequence::Fsm::IState> state) {
        fsm.RegisterState(index, std::move(state));
    };

    reg(State::InitScene, jobState(
                              State::Idle, FsmStatus::Continue,
                              [run](FsmSystem&, FlowSystemBase*) { run(Job::WaitAssetInstance); },
                              [this](FsmSystem& m, FlowSystemBase*) {
                                  if (_listener) _listener->OnSceneOpen(*this);
                                  if (IsSecondVisit()) {
                                      if (services_.enableBackKey) services_.enableBackKey();
                                      m.SetState(MainIndex::CreateUser);
                                  }
                                  KeepErrorOverSuccessor();
                              }));
    reg(State::InitTutorial, jobState(
                                 State::Idle, FsmStatus::Continue,
                                 [run, startJob](FsmSystem&, FlowSystemBase*) {
                                     startJob();
                                     run(Job::DestroyFactory);
                                     run(Job::ResetObjectPool);
                                     run(Job::InitDL, std::make_shared<bool>(false));
                                     run(Job::DeserializeMaster);
                                 },
                                 [this, finishJob](FsmSystem&, FlowSystemBase*) {
                                     finishJob();
                                     // The name entry does not open behind a failed set-up.
                                     if (!errorPending_ && _listener) _listener->OnInitializedTutorial(*this);
                                     KeepErrorOverSuccessor();
                                 }));
    reg(State::Idle, std::make_shared<CommonState>());
    auto finishing = [this, finishJob](FsmSystem&, FlowSystemBase*) {
        finishJob();
        KeepErrorOverSuccessor();
    };
    reg(State::ValidateName, jobState(
                                 State::Idle, FsmStatus::Continue,
                                 [run, startJob](FsmSystem&, FlowSystemBase*) {
                                     startJob();
                                     run(Job::UserValidateNameRequest);
                                 },
                                 finishing));
    reg(State::CheckDL, std::make_shared<CommonState>([this](FsmSystem& m) {
            m.SetState(MainIndex::Idle);
            const int64_t total = services_.download ? services_.download->TotalSize() : 0;
            if (!_listener) return;
            if (total < 1) {
                _listener->OnStandbyComics(*this, false);
            } else {
                _listener->OnStandbyDL(*this, total);
            }
        }));
    reg(State::StartDL, jobState(
                            State::Idle, FsmStatus::Continue,
                            [this, run, startJob](FsmSystem&, FlowSystemBase*) {
                                startJob();
                                if (_listener) _listener->OnStandbyComics(*this, true);
                                run(Job::Download);
                            },
                            finishing));
    reg(State::StartOutGame, jobState(
                                 State::Idle, FsmStatus::Continue,
                                 [run, startJob](FsmSystem&, FlowSystemBase*) {
                                     startJob();
                                     run(Job::ChangeToOutGame);
                                 },
                                 finishing));
    reg(State::StartTutorialOutGame, jobState(
                                         State::Idle, FsmStatus::Continue,
                                         [run, startJob](FsmSystem&, FlowSystemBase*) {
                                             startJob();
                                             run(Job::CreateInnerMaster);
                                             run(Job::RefleshCachedObject);
                                             run(Job::HomeDailyScheduleRequest);
                                             run(Job::CreateFactory);
                                             run(Job::ChangeToOutGame);
                                         },
                                         finishing));
    reg(State::QuitJob, std::make_shared<CommonState>([this](FsmSystem& m) {
            _jobs->Clear();
            errorPending_ = false;
            m.SetState(MainIndex::Idle);
        }));
    reg(State::CreateUser, jobState(
                               State::StartOutGame, FsmStatus::End,
                               [run, startJob](FsmSystem&, FlowSystemBase*) {
                                   startJob();
                                   for (Job job : {Job::InitUUID, Job::SignUpRequest, Job::Authorize, Job::SignInRequest,
                                                   Job::SystemTimeRequest, Job::QuestDailyScheduleRequest,
                                                   Job::GachaDailyScheduleRequest, Job::ShopDailyScheduleRequest,
                                                   Job::RegularEventDailyScheduleRequest, Job::BannerDailyScheduleRequest,
                                                   Job::MissionListRequest}) {
                                       run(job);
                                   }
                               },
                               finishing));
}

}  // namespace Ovani::NewUser
