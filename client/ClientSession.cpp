#include "ClientSession.h"

#include <stdlib.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#include "EmbeddedStandIns.h"
#include "app/boot/BootServices.h"
#include "app/boot/BootWiring.h"
#include "app/boot/RebootScene.h"
#include "app/boot/RootSceneBuilder.h"
#include "app/boot/ScreenSetup.h"
#include "battle/standin/GameSceneRootStandIn.h"
#include "data/master/MasterDataManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "framework/threading/EventDispatcher.h"
#include "framework/threading/TaskUtil.h"
#include "outgame/standin/OutGameSceneStandIn.h"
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

}  // namespace

struct ClientSession::Impl {
    SessionOptions options;
    bool ownsRoot = false;
    std::filesystem::path root;
    std::unique_ptr<OvaniTest::EmbeddedStandIns> standIns;  // before the world: it outlives the client
    std::unique_ptr<Engine::World> world;
    std::vector<SceneVisit> visits;
    std::function<void(ClientSession&)> player;
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    std::shared_ptr<Engine::MainThreadChannel> channel;

    void WaitForNetwork() {
        auto& http = world->Get<Engine::HttpClient>();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (http.active() + http.queued() > 0 && channel->pending() == 0 &&
               std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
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
    }

    Ovani::MessagePackResolverSetup::InstallLoadHook();
    s.world = std::make_unique<Engine::World>();
    Engine::World& world = *s.world;
    Engine::World::Scope scope(world);
    world.Get<Engine::Random>().InitState(s.options.seed.value_or(static_cast<int>(std::random_device{}())));
    world.Get<Engine::ApplicationState>().SetRoot(s.root);
    Engine::PlayerLoop& loop = world.Get<Engine::PlayerLoop>();
    if (s.options.wallClock) {
        loop.SetTimeSource(std::make_unique<PacedFrameTimeSource>(60.0));
    } else {
        loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    }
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
    root.textLocalTable = "text-local";
    root.textRemoteTable = "text-remote";
    root.colorTable = "color-ui";
    root.partsColorTable = "color-parts";
    root.fontColorTable = "color-font";
    root.loadingRootAsset = "loading-root";
    root.touchEffectAsset = "touch-effect";
    Ovani::Boot::RegisterRootScene(scenes, std::move(root));
    scenes.RegisterScene(Ovani::Boot::RebootScene::kSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("RebootScene")->AddComponent<Ovani::Boot::RebootScene>();
    });
    Ovani::Battle::RegisterGameSceneRootStandIn(scenes);
    Ovani::OutGame::RegisterOutGameSceneStandIn(scenes);
    if (!scenes.HasScene("TitleScene")) scenes.RegisterScene("TitleScene", [](Engine::Scene&) {});
    Ovani::Boot::InstallRuntimeLoadHook(world);

    // Until the transition manager is part of this build, scene requests load the scene directly.
    Ovani::Boot::BootServices& services = world.Get<Ovani::Boot::BootServices>();
    if (!services.changeToTitle) {
        services.changeToTitle = [&scenes] { scenes.LoadSceneAsync("TitleScene"); };
    }
    if (!services.changeToReboot) {
        services.changeToReboot = [&scenes] { scenes.LoadSceneAsync(Ovani::Boot::RebootScene::kSceneName); };
    }

    scenes.AddActiveSceneChanged([this](Engine::Scene*, Engine::Scene& next) {
        impl_->visits.push_back({next.name(), frameCount(), realSeconds()});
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

void ClientSession::Launch() {
    Engine::World::Scope scope(*impl_->world);
    impl_->launched = std::chrono::steady_clock::now();
    impl_->world->Get<Engine::SceneManager>().LoadSceneAsync(Ovani::Boot::kRootSceneName);
}

void ClientSession::Step() {
    Engine::World::Scope scope(*impl_->world);
    if (impl_->player) impl_->player(*this);
    impl_->world->Get<Engine::PlayerLoop>().Step();
}

bool ClientSession::RunUntil(const std::function<bool()>& done, long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

long long ClientSession::frameCount() const {
    return static_cast<long long>(impl_->world->Get<Engine::FrameClock>().frameCount());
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

void ClientSession::SetPlayer(std::function<void(ClientSession&)> player) { impl_->player = std::move(player); }

}  // namespace OvaniClient
