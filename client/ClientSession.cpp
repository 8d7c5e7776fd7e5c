#include "ClientSession.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#include "EmbeddedStandIns.h"
#include "OutGamePlayer.h"
#include "ScriptedPlayer.h"
#include "app/boot/AppScenes.h"
#include "app/boot/BootWiring.h"
#include "app/boot/RebootScene.h"
#include "app/boot/RootSceneBuilder.h"
#include "app/boot/ScreenSetup.h"
#include "app/newuser/InitializeUserScene.h"
#include "app/scene/TransitionManager.h"
#include "app/common/CommonObject.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/setup/BattleCardAssetsProvider.h"
#include "battle/standin/GameSceneRootStandIn.h"
#include "data/master/MasterDataManager.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/anim/MoviePlayer.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Battery.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/ThreadPool.h"
#include "engine/math/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "framework/threading/EventDispatcher.h"
#include "kit/services/KitIconServices.h"
#include "framework/threading/TaskUtil.h"
#include "outgame/standin/OutGamePortStandIns.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameScene.h"
#include "outgame/window/OutGameUIManager.h"
#include "pipeline/SharedEnums.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace OvaniClient {

namespace {

// Wall-clock frames paced to the target rate, as a device's display would pace them.
class PacedFrameTimeSource : public Engine::FrameTimeSource {
public:
    explicit PacedFrameTimeSource(double fps) : period_(1.0 / fps), last_(Clock::now()), next_(last_) {}
    double NextDelta() override {
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
        const auto now = Clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else {
            next_ = now;  // late: start counting again from here instead of racing to catch up
        }
        const auto t = Clock::now();
        const double delta = std::chrono::duration<double>(t - last_).count();
        last_ = t;
        return delta;
    }

private:
    using Clock = std::chrono::steady_clock;
    double period_;
    Clock::time_point last_;
    Clock::time_point next_;
};

std::filesystem::path FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovani-client-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary device folder");
    return pattern;
}

// The battle's root scene of a signed-up player as the out-game enters it: the loading screen
// stays up while the solo run sets the battle up in this scene (battle/setup), whose root then
// loads the battle through its own scenes in this world, until the session is sent back to the
// out-game.
class BattleSceneHost : public Engine::Component {
public:
    void Awake() override {
        if (auto* common = Ovani::CommonObject::Instance()) common->ResetLoadProgressOfGameSceneRoot();
        Engine::Debug::Log("[Battle] the battle's root scene is entered; the battle is set up in it");
    }
};

}  // namespace

struct ClientSession::Impl {
    SessionOptions options;
    bool ownsRoot = false;
    std::filesystem::path root;
    std::unique_ptr<OvaniTest::EmbeddedStandIns> standIns;  // before the world: it outlives the client
    std::unique_ptr<Engine::World> world;
    std::vector<SceneVisit> visits;
    std::function<void(ClientSession&)> perFrame;
    std::function<void(const RequestSeen&)> requestHook;
    std::optional<NetworkFailure> firstFailure;
    std::string apiUrl;
    // The servers the session knows by role: address prefix and name, longest first.
    std::vector<std::pair<std::string, std::string>> servers;
    bool playerEnabled = true;
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    long long launchFrame = 0;
    std::shared_ptr<Engine::MainThreadChannel> channel;
    std::unique_ptr<ScriptedPlayer> player;

    void Seen(const Engine::HttpCallRecord& call) {
        RequestSeen seen{"", "", &call};
        for (const auto& [prefix, name] : servers) {
            if (call.url.compare(0, prefix.size(), prefix) == 0) {
                seen.server = name;
                seen.path = call.url.substr(prefix.size());
                // The content servers' paths are kept whole, as their logs show them.
                if (name == "asset" || name == "sound") seen.path = call.url.substr(prefix.size() - name.size() - 1);
                break;
            }
        }
        const auto parsed = Engine::ParseUrl(call.url);
        if (seen.server.empty()) {
            seen.server = parsed ? parsed->Authority() : call.url;
            seen.path = parsed ? parsed->target : "";
        }
        if (!firstFailure && call.error != Engine::HttpError::None && call.error != Engine::HttpError::Canceled) {
            firstFailure = NetworkFailure{parsed ? parsed->Authority() : call.host, call.error, call.errorMessage};
        }
        if (requestHook) requestHook(seen);
    }

    // The frame ends once what it started off the main thread has handed its result back:
    // requests (for 200 ms at most: a server may never answer, and a request's own wait clock
    // judges that), and work on the shared pool, for as long as it takes. All of that pool work
    // returns to the main thread, and something there waits for it (the master download for its
    // cache writes, the battle's finish for the save that keeps it), so a headless run's frame
    // counts do not follow the speed of the disk or the machine's load: a loaded machine may hold
    // a save's write past any bound one could set. Only work that has not ended after
    // kPoolWorkGuard lets the frame go, with a warning, for that is a fault, not a slow disk.
    // Work whose end nobody waits for does not belong on that pool: every frame that queued it
    // would pay for it here (the battle's snapshots have a writer of their own).
    void WaitForNetwork() {
        auto& http = world->Get<Engine::HttpClient>();
        const auto start = std::chrono::steady_clock::now();
        auto& pool = Engine::ThreadPool::Shared();
        while (channel->pending() == 0) {
            const auto waited = std::chrono::steady_clock::now() - start;
            const bool requests = http.active() + http.queued() > 0 && waited < kRequestWait;
            const bool poolWork = pool.pendingCount() > 0;
            if (poolWork && waited >= kPoolWorkGuard) {
                Engine::Debug::LogWarning("the frame goes on with work on the pool that has not ended in " +
                                          std::to_string(kPoolWorkGuard.count()) + " s: frame counts may differ from run to run");
                return;
            }
            if (!requests && !poolWork) return;
            http.WaitForNetwork(std::chrono::microseconds(100));
        }
    }
    static constexpr std::chrono::milliseconds kRequestWait{200};
    static constexpr std::chrono::seconds kPoolWorkGuard{30};
};

ClientSession::ClientSession(SessionOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.options = std::move(options);
    if (s.options.dataRoot.empty()) {
        s.root = FreshFolder();
        s.ownsRoot = true;
    } else {
        s.root = s.options.dataRoot;
        std::filesystem::create_directories(s.root);
    }
    std::string apiUrl = s.options.apiUrl;
    if (apiUrl.empty()) {
        s.standIns = std::make_unique<OvaniTest::EmbeddedStandIns>(
            std::string(Ovani::Master::MasterSettings::DefaultDownloadKey()));
        apiUrl = s.standIns->apiBaseUrl();
        s.servers = {{s.standIns->master().endpoint(), "master"},
                     {s.standIns->assetUrl(), "asset"},
                     {s.standIns->soundUrl(), "sound"}};
    }
    s.apiUrl = apiUrl;
    {
        std::string api = apiUrl;
        while (!api.empty() && api.back() == '/') api.pop_back();
        s.servers.emplace_back(api + "/api", "api");
        std::sort(s.servers.begin(), s.servers.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }

    Ovani::MessagePackResolverSetup::InstallLoadHook();
    s.world = std::make_unique<Engine::World>();
    Engine::World& world = *s.world;
    Engine::World::Scope scope(world);
    world.Get<Engine::Random>().InitState(s.options.seed.value_or(static_cast<int>(std::random_device{}())));
    world.Get<Engine::ApplicationState>().SetRoot(s.root);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    RestoreFrameClock();
    s.channel = world.Get<Engine::MainThreadQueue>().channel();
    loop.AddHandler(Engine::LoopPhase::EndOfFrame, [this] { impl_->WaitForNetwork(); });

    Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();
    Ovani::Utility::EventDispatcher::Instance();  // its main thread is the first user's

    const Ovani::Boot::Wiring wiring = Ovani::Boot::WireServices(world, {apiUrl, s.options.caFile});
    world.Get<Engine::AssetPackage>().SetPackagedCatalogue(s.options.fixtures / "client/packaged/catalog.json");

    Engine::SceneManager& scenes = world.Get<Engine::SceneManager>();
    Ovani::Boot::RootSceneOptions root;
    root.soundTransport = wiring.contentTransport;
    root.soundStreamingAssets = s.options.fixtures / "sound/packaged";
    Ovani::Boot::RegisterRootScene(scenes, std::move(root));
    Ovani::Boot::RegisterAppScenes(scenes);
    // The battle's root scene: the tutorial battle's stand-in before the account exists, the
    // solo battle's host after.
    scenes.RegisterScene(Ovani::Battle::kGameSceneRootName, [](Engine::Scene& scene) {
        if (Ovani::Utility::UserDataManager::Instance().IsSignupComplete()) {
            scene.CreateObject("GameSceneRoot")->AddComponent<BattleSceneHost>();
        } else {
            Ovani::Battle::BuildGameSceneRootStandIn(scene);
        }
    });
    // The battle's snapshots are sealed and written on a worker: a save point costs its frame
    // only the records' lines.
    Ovani::Battle::InstallBattleSuspendService(world, {}, {}, Ovani::Battle::SnapshotWrites::OffTheMainThread);
    Ovani::OutGame::RegisterOutGameScene(world);
    // A headless machine has no battery: the status bar shows a phone's, at 80 % and charging.
    world.Get<Engine::BatteryState>() = {0.8f, Engine::BatteryStatus::Charging};
    Ovani::Battle::InstallBattleCardAssets(world);
    Ovani::InstallKitIconServices(world);
    Ovani::OutGame::ProvidePortStandIns(world);
    Ovani::Boot::InstallRuntimeLoadHook(world);
    s.player = std::make_unique<ScriptedPlayer>(world);

    // The movie the new-user scene plays (the movie middleware reads its header from the file).
    world.Get<Engine::MovieLibrary>().Register("movie/opening.usm", {120, 30000, 1000});

    // The tutorial battle's stand-in sends a new player on as the tutorial does: its result to
    // the new-user scene.
    world.Get<Ovani::Battle::GameSceneRootStandInState>().onFinished = [] {
        if (Ovani::Utility::UserDataManager::Instance().IsSignupComplete()) {
            if (auto* transitions = Ovani::TransitionManager::Instance()) transitions->TransitionOutGameScene();
        } else {
            Ovani::NewUser::InitializeUserScene::ChangeScene();
        }
    };

    world.Get<Engine::HttpClient>().SetObserver([this](const Engine::HttpCallRecord& call) { impl_->Seen(call); });

    scenes.AddActiveSceneChanged([this](Engine::Scene*, Engine::Scene& next) {
        impl_->visits.push_back({next.name(), frameCount(), realSeconds(),
                                 Ovani::Utility::UserDataManager::Instance().IsSignupComplete()});
    });
}

ClientSession::~ClientSession() {
    Impl& s = *impl_;
    {
        Engine::World::Scope scope(*s.world);
        s.world->Get<Engine::SceneManager>().Shutdown();
    }
    s.world.reset();
    s.standIns.reset();
    if (s.ownsRoot) {
        std::error_code ec;
        std::filesystem::remove_all(s.root, ec);
    }
}

Engine::World& ClientSession::world() { return *impl_->world; }
OvaniTest::EmbeddedStandIns* ClientSession::standIns() { return impl_->standIns.get(); }
const std::filesystem::path& ClientSession::dataRoot() const { return impl_->root; }

namespace {

bool Await(ClientSession& session, Engine::Task<bool> task) {
    session.RunUntil([&] { return task.IsCompleted(); }, 600);
    return task.IsCompletedSuccessfully() && task.Result();
}

void OpenSave() {
    Ovani::Utility::FileUtil::Initialize();
    auto& save = Ovani::Utility::SaveDataManager::Instance();
    save.Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
    save.Load();
}

}  // namespace

bool ClientSession::SeedAccount(const std::string& uuid, uint64_t userCode, uint32_t termsVersion) {
    Engine::World::Scope scope(*impl_->world);
    OpenSave();
    auto& user = Ovani::Utility::UserDataManager::Instance();
    if (!Await(*this, user.SetAndSaveUUID(uuid)) || !Await(*this, user.SetAndSaveUserCode(userCode))) return false;
    if (!Await(*this, user.InitInstallId())) return false;
    user.CurrentTermVersion = termsVersion;
    const bool agreed = Await(*this, user.AgreeTerm());
    user.CurrentTermVersion = 0;
    // No write may land after the caller takes the device folder over (a test that damages the
    // slots next must find them as it left them).
    auto& save = Ovani::Utility::SaveDataManager::Instance();
    RunUntil([&] { return !save.IsSaving(); }, 600);
    return agreed && !save.IsSaving();
}

bool ClientSession::HasAccount() {
    Engine::World::Scope scope(*impl_->world);
    OpenSave();
    return Ovani::Utility::UserDataManager::Instance().IsSignupComplete();
}

void ClientSession::Launch() {
    Engine::World::Scope scope(*impl_->world);
    impl_->launched = std::chrono::steady_clock::now();
    impl_->launchFrame = static_cast<long long>(impl_->world->Get<Engine::FrameClock>().frameCount());
    impl_->world->Get<Engine::SceneManager>().LoadSceneAsync(Ovani::Boot::kRootSceneName);
}

void ClientSession::RestoreFrameClock() {
    Engine::PlayerLoop& loop = impl_->world->Get<Engine::PlayerLoop>();
    if (impl_->options.wallClock) {
        loop.SetTimeSource(std::make_unique<PacedFrameTimeSource>(60.0));
    } else {
        loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    }
}

void ClientSession::Step() { StepWithin(1LL << 40); }

void ClientSession::StepWithin(long long frames) {
    Engine::World::Scope scope(*impl_->world);
    // A tap runs two frames of its own before this frame's: none when they would pass the end.
    if (impl_->playerEnabled && frames > 2) impl_->player->Step();
    if (impl_->perFrame) impl_->perFrame(*this);
    impl_->world->Get<Engine::PlayerLoop>().Step();
}

bool ClientSession::RunUntil(const std::function<bool()>& done, long long maxFrames) {
    const long long end = frameCount() + maxFrames;
    while (frameCount() < end) {
        if (done()) return true;
        StepWithin(end - frameCount());
    }
    return done();
}

long long ClientSession::frameCount() const {
    return static_cast<long long>(impl_->world->Get<Engine::FrameClock>().frameCount()) - impl_->launchFrame;
}

double ClientSession::realSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - impl_->launched).count();
}

std::string ClientSession::activeScene() const {
    Engine::World::Scope scope(*impl_->world);
    return impl_->world->Get<Engine::SceneManager>().GetActiveScene().name();
}

const std::vector<SceneVisit>& ClientSession::visits() const { return impl_->visits; }

bool ClientSession::Reached(const std::string& scene) const {
    for (const auto& v : impl_->visits) {
        if (v.name == scene) return true;
    }
    return false;
}

void ClientSession::StartQuest(uint32_t questId) {
    Engine::World::Scope scope(*impl_->world);
    impl_->world->Get<Ovani::OutGame::OutGameStandInState>().startFailure.clear();
    impl_->player->outGame().questToPick = questId;
}

bool ClientSession::InBattleScene() const {
    Engine::World::Scope scope(*impl_->world);
    auto* transitions = Ovani::TransitionManager::Instance();
    return transitions && !transitions->During() && transitions->CurrentSceneID() == Ovani::SceneID::GameSceneRoot;
}

const std::string& ClientSession::questStartFailure() const {
    return impl_->world->Get<Ovani::OutGame::OutGameStandInState>().startFailure;
}

void ClientSession::LeaveBattle(const std::string& failure) {
    Engine::World::Scope scope(*impl_->world);
    if (!failure.empty()) {
        Ovani::Battle::LeaveFailedBattle(failure);
        return;
    }
    // The battle plays in a world of its own: the return its end sets (to the story frame for a
    // story quest, else home) is carried over into this one.
    auto& user = Ovani::Utility::UserDataManager::Instance();
    if (user.outGameTransitionID == Ovani::Utility::OutGameTransitionID::None) {
        const auto* quest = user.GetQuest(impl_->world->Get<Ovani::OutGame::OutGameStandInState>().selectedQuestId);
        const auto* group = quest ? user.GetQuestGroup(quest->GroupId) : nullptr;
        if (group) {
            user.outGameTransitionID = group->QuestCategory == static_cast<int32_t>(Ovani::QuestCategory::Story)
                                           ? Ovani::Utility::OutGameTransitionID::StoryResult
                                           : Ovani::Utility::OutGameTransitionID::HomeResult;
        }
    }
    if (auto* loading = Ovani::LoadingWindowManager::Instance()) loading->HideOutToIn();
    if (auto* transitions = Ovani::TransitionManager::Instance()) transitions->TransitionOutGameScene();
}

bool ClientSession::BackInOutGame() const {
    Engine::World::Scope scope(*impl_->world);
    auto* transitions = Ovani::TransitionManager::Instance();
    return transitions && !transitions->During() && transitions->CurrentSceneID() == Ovani::SceneID::OutGameUIScene;
}

bool ClientSession::OutGameReady() const {
    Engine::World::Scope scope(*impl_->world);
    auto* manager = Ovani::OutGame::OutGameUIManager::Instance();
    return manager && manager->IsStarted() &&
           Ovani::Utility::UserDataManager::Instance().outGameTransitionID != Ovani::Utility::OutGameTransitionID::StoryResult;
}

ScriptedPlayer& ClientSession::player() { return *impl_->player; }
bool ClientSession::ReachedSignedUp(const std::string& scene) const {
    for (const auto& v : impl_->visits) {
        if (v.name == scene && v.signedUp) return true;
    }
    return false;
}

void ClientSession::SetPlayerEnabled(bool enabled) { impl_->playerEnabled = enabled; }
void ClientSession::SetPerFrame(std::function<void(ClientSession&)> hook) { impl_->perFrame = std::move(hook); }
void ClientSession::SetRequestHook(std::function<void(const RequestSeen&)> hook) { impl_->requestHook = std::move(hook); }
const std::optional<NetworkFailure>& ClientSession::firstNetworkFailure() const { return impl_->firstFailure; }
const std::string& ClientSession::apiBaseUrl() const { return impl_->apiUrl; }

}  // namespace OvaniClient
