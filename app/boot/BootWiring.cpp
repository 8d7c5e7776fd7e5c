#include "app/boot/BootWiring.h"

#include <cstdint>
#include <map>
#include <string>

#include "app/SystemTimeManager.h"
#include "app/boot/RebootScene.h"
#include "app/boot/RoomAppPorts.h"
#include "app/download/DownloadManager.h"
#include "app/links/NotificationManager.h"
#include "app/ports/RoomConnection.h"
#include "app/system/SystemUiTemplates.h"
#include "app/system/dialog/SystemDialogServices.h"
#include "app/system/loading/LoadingRootTemplate.h"
#include "app/system/loading/SpriteAsset.h"
#include "app/system/touch/TouchEffectManager.h"
#include "app/tables/TextTables.h"
#include "data/ports/StaminaRecoverTimeSink.h"
#include "data/user/MasterDataUserSource.h"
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
#include "net/api/notify/NotifyRefetcher.h"
#include "net/ports/ContentAddressSink.h"
#include "net/ports/CrashReporter.h"
#include "net/ports/SystemTimeSink.h"
#include "net/room/AppNetworkManager.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/ports/Reboot.h"
#include "pipeline/ports/ServerClock.h"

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

// The game clock follows the server time of the time reply, and the request headers follow it.
class ServerTime : public Network::IServerClock, public Api::System::ISystemTimeSink {
public:
    uint64_t UnixNow() const override { return ServerUnixNow(); }
    void SetSystemTime(uint64_t unixSeconds) override {
        SystemTimeManager::Instance().SetSystemTime(unixSeconds);
        // The sign-in's stamina was counted on the device clock when the server's time was not
        // yet known: count it again now, not at the next whole second, which a scene change may
        // never wait for.
        auto& user = Utility::UserDataManager::Instance();
        if (user.IsSignupComplete()) user.Tick(static_cast<uint32_t>(ServerUnixNow()));
    }
};

// The stamina-full notification is scheduled for the time of the user data's last recount.
class StaminaTimeToNotification : public Utility::IStaminaRecoverTimeSink {
public:
    void SetStaminaRecoverTime(uint32_t unixSeconds) override {
        NotificationManager::ScheduleStaminaRecoverParam::Current().StaminaRecoverTime = unixSeconds;
    }
};

// The crash-report SDK is a platform service this build does not have: the metadata the report
// would carry is kept in memory.
class CrashMetadataStandIn : public Api::System::ICrashReporter {
public:
    void SetMetadata(const std::string& key, const std::string& value) override { metadata[key] = value; }
    std::map<std::string, std::string> metadata;
};

}  // namespace

Wiring WireServices(Engine::World& world, const WiringOptions& options) {
    Engine::World::Scope scope(world);
    Engine::HttpClient& http = world.Get<Engine::HttpClient>();
    if (!options.trustedCaFile.empty()) {
        Engine::HttpClientSettings settings;
        settings.trustedCaFile = options.trustedCaFile;
        http.Configure(settings);
        // The real-time server is verified against the same CA as the game API: a room's wss://
        // sockets are made later, by the room, and take it from their manager.
        world.Get<Network::SocketManager>().SetTrustedCaFile(options.trustedCaFile);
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
    world.Provide<Network::IRebootService>(std::make_shared<RebootIntoTitle>());
    auto serverTime = std::make_shared<ServerTime>();
    world.Provide<Network::IServerClock>(serverTime);
    world.Provide<Api::System::ISystemTimeSink>(serverTime);
    world.Provide<Api::System::IContentAddressSink>(std::make_shared<ContentAddressesToDownload>());
    world.Provide<Network::INotifyRefetcher>(std::make_shared<Api::Notify::CatalogueNotifyRefetcher>());
    world.Provide<Utility::IUserDataMasterSource>(std::make_shared<Utility::MasterDataUserSource>());
    world.Provide<Utility::IStaminaRecoverTimeSink>(std::make_shared<StaminaTimeToNotification>());
    if (!world.FindOptional<Api::System::ICrashReporter>()) {
        world.Provide<Api::System::ICrashReporter>(std::make_shared<CrashMetadataStandIn>());
    }
    InstallRoomConnection(world);
    InstallSystemDialogs(world);
    InstallRoomAppPorts(world);

    // Stamina follows the server clock; a recount a second is what its screens show.
    auto lastTick = std::make_shared<int64_t>(-1);
    world.Get<Engine::PlayerLoop>().AddHandler(Engine::LoopPhase::Update, [&world, lastTick] {
        const auto now = static_cast<int64_t>(world.Get<Engine::FrameClock>().realtimeSinceStartup());
        if (now == *lastTick) return;
        *lastTick = now;
        auto& user = Utility::UserDataManager::Instance();
        if (user.IsSignupComplete()) user.Tick(static_cast<uint32_t>(ServerUnixNow()));
    });
    return wiring;
}

}  // namespace Ovani::Boot
