#include "app/boot/BootWiring.h"

#include <cstdint>

#include "app/SystemTimeManager.h"
#include "app/boot/RebootScene.h"
#include "app/download/DownloadManager.h"
#include "app/boot/SceneEntries.h"
#include "app/system/SystemUiTemplates.h"
#include "app/system/loading/LoadingRootTemplate.h"
#include "app/system/loading/SpriteAsset.h"
#include "app/system/touch/TouchEffectManager.h"
#include "app/tables/TextTables.h"
#include "data/user/UserDataManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/HttpContentTransport.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Templates.h"
#include "net/api/system/ServerAddresses.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::Boot {

namespace {

class RebootIntoTitle : public Network::IRebootService {
public:
    void RequestReboot() override { RebootScene::ChangeScene(); }
    void OpenStore(const std::string& url) override { Engine::Application::OpenURL(url); }
};

// The entry point's content addresses go to the start-up download.
class ContentAddressesToDownload : public Api::System::IContentAddressSink {
public:
    void RegisterAddress(const std::string& assetUrl, const std::string& soundUrl) override {
        DownloadManager::Instance().RegisterAddress(assetUrl, soundUrl);
    }
};

uint64_t ServerUnixNow() {
    const int64_t s = SystemTimeManager::Instance().GetTime().ToUnixTimeSeconds();
    return s < 0 ? 0 : static_cast<uint64_t>(s);
}

}  // namespace

Wiring WireServices(Engine::World& world, const WiringOptions& options) {
    Engine::World::Scope scope(world);
    Engine::HttpClient& http = world.Get<Engine::HttpClient>();
    if (!options.trustedCaFile.empty()) {
        Engine::HttpClientSettings settings;
        settings.trustedCaFile = options.trustedCaFile;
        http.Configure(settings);
    }
    Wiring wiring;
    wiring.contentTransport = std::make_shared<Engine::HttpContentTransport>(http);
    world.Get<Engine::AssetPackage>().SetTransport(wiring.contentTransport);
    RegisterTextAndColorTables(world.Get<Engine::DataAssetFactories>());
    RegisterSpriteAssets(world.Get<Engine::DataAssetFactories>());
    LoadingRootTemplate::Register(Engine::Templates::Current());
    TouchEffectTemplate::Register(Engine::Templates::Current());
    SystemUiTemplates::Register(Engine::Templates::Current());

    auto& pipeline = world.Get<Network::HttpConnectionManager>();
    if (!options.apiBaseUrl.empty()) pipeline.settings().apiBaseUrl = options.apiBaseUrl;
    pipeline.SetReboot(std::make_shared<RebootIntoTitle>());
    pipeline.SetUnixClock(&ServerUnixNow);
    Api::System::ServerAddresses::Instance().SetContentSink(std::make_shared<ContentAddressesToDownload>());
    Api::System::ServerAddresses::Instance().systemTimeSink = [](uint64_t time) {
        SystemTimeManager::Instance().SetSystemTime(time);
    };

    // Stamina follows the server clock; a recount a second is what its screens show.
    auto lastTick = std::make_shared<int64_t>(-1);
    world.Get<Engine::PlayerLoop>().AddHandler(Engine::LoopPhase::Update, [&world, lastTick] {
        const auto now = static_cast<int64_t>(world.Get<Engine::FrameClock>().realtimeSinceStartup());
        if (now == *lastTick) return;
        *lastTick = now;
        auto& user = Utility::UserDataManager::Instance();
        if (user.IsSignupComplete()) user.Tick(static_cast<uint32_t>(ServerUnixNow()));
    });
    InstallSceneEntries(world);
    return wiring;
}

}  // namespace Ovani::Boot
