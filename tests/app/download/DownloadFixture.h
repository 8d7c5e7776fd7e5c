#pragma once
// The start-up download against the stand-ins: the game API stand-in serving the sample master
// tables, a loopback content server with the asset content (under "/content/remote/Android/")
// and the sound content (under "/sound/server/"), and the three managers in a scene, each with
// its folders under a fresh temporary root. The frame clock is frozen, so no request times out
// on a busy machine; frames still count.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameApiServer.h"
#include "MasterStandIn.h"
#include "StaticFiles.h"
#include "app/download/DownloadManager.h"
#include "app/sound/SoundAssetManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterSources.h"
#include "engine/loop/LoopFixture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/HttpContent.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "framework/threading/TaskUtil.h"
#include "pipeline/RecordingPorts.h"
#include "pipeline/HttpConnectionManager.h"

namespace download_test {

// Every notification as a line ("StartInit", "FinishInit:1234", "StartDL", "Update", "FinishDL",
// "Error:AssetDLFailed"), the progress values, and whether the manager was still busy when the
// phase's last notification came.
struct RecordingListener : Ovani::DownloadManager::IListener {
    std::vector<std::string> events;
    std::vector<float> progress;
    bool busyAtEnd = false;

    void OnDLError(Ovani::DLError error) override {
        events.push_back(std::string("Error:") + Ovani::ToString(error));
        busyAtEnd = Ovani::DownloadManager::Instance().IsBusy();
    }
    void OnStartInitDL() override { events.push_back("StartInit"); }
    void OnFinishInitDL(int64_t size) override {
        events.push_back("FinishInit:" + std::to_string(size));
        busyAtEnd = Ovani::DownloadManager::Instance().IsBusy();
    }
    void OnStartDL() override { events.push_back("StartDL"); }
    void OnUpdateDL(float p) override {
        if (events.empty() || events.back() != "Update") events.push_back("Update");
        progress.push_back(p);
    }
    void OnFinishDL() override {
        events.push_back("FinishDL");
        busyAtEnd = Ovani::DownloadManager::Instance().IsBusy();
    }
    void Clear() {
        events.clear();
        progress.clear();
        busyAtEnd = false;
    }
};

class DownloadTest : public loop_test::LoopTest {
protected:
    static constexpr int64_t kAssetBytes = 178 + 1619;   // ui.bundle + pool.bundle: group "Default"
    static constexpr int64_t kSoundBytes = 190 + 19 + 49;  // the three sound files of the catalogue

    DownloadTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-download-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.0));
        Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();

        auto& http = pipeline();
        http.settings().apiBaseUrl = api_.baseUrl();
        world_.Provide<Ovani::Network::IConnectionDialogs>(dialogs_);
        world_.Provide<Ovani::Network::IRebootService>(reboot_);
        world_.Provide<Ovani::Network::IServerClock>(std::make_shared<Ovani::Network::FixedServerClock>(1767225600));

        const std::filesystem::path fixtures(OVANI_FIXTURES_DIR);
        assetMount_ = {"/content/remote/Android/", fixtures / "assets/remote/Android"};
        soundMount_ = {"/sound/server/", fixtures / "sound/server"};
        content_ = std::make_unique<content_test::HttpContent>(
            world_, std::vector<OvaniTest::StaticMount>{assetMount_, soundMount_});
        package().SetTransport(content_->transport());
        package().SetPackagedCatalogue(fixtures / "assets/packaged/aa/catalog.json");

        auto* host = Engine::SceneObject::Create("Services");
        master_ = host->AddComponent<Ovani::Master::MasterDataManager>();
        master_->SetCacheStore(std::make_shared<Ovani::Master::MasterFileCache>(root_.string()));
        assets_ = host->AddComponent<Ovani::AssetSystem::AssetManager>();
        sound_ = host->AddComponent<Framework::Sound::SoundAssetManager>();
        sound_->installTargetPath = root_ / "install";
        sound_->streamingAssetsPath = fixtures / "sound/packaged";
        sound_->transport = content_->transport();
        sound_->Initialize(false);
        EXPECT_TRUE(StepUntil([&] { return assets_->IsInitialized(); }));

        dl().RegisterAddress(content_->baseUrl() + "/content/remote", content_->baseUrl() + "/sound/server");
        dl().RegisterListener(&listener_);
    }
    ~DownloadTest() override {
        pipeline().Cleanup();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    Ovani::DownloadManager& dl() { return Ovani::DownloadManager::Instance(); }
    Ovani::Network::HttpConnectionManager& pipeline() { return world_.Get<Ovani::Network::HttpConnectionManager>(); }
    Engine::AssetPackage& package() { return world_.Get<Engine::AssetPackage>(); }

    template <class F>
    bool StepUntil(F done) {
        return loop_test::StepUntil(loop(), done);
    }
    // Runs a phase to its end (IsBusy false again).
    bool RunPhase() { return StepUntil([&] { return !dl().IsBusy(); }); }
    bool Init(bool onlyMaster = false) {
        dl().InitDownload("Default", onlyMaster);
        return RunPhase();
    }
    bool Download() {
        dl().StartDownload();
        return RunPhase();
    }

    // The file at this request path under the mount answers the status (no body), or again its
    // bytes when the status is 200.
    void SetContentStatus(const OvaniTest::StaticMount& mount, const std::string& relative, int status) {
        const std::string path = mount.prefix + relative;
        if (status == 200) {
            content_->server().Route(path, [mount, path](const OvaniTest::ServerRequest&) {
                return OvaniTest::ServeStaticFile(mount, path);
            });
        } else {
            content_->SetStatus(path, status);
        }
    }

    int64_t MasterBytes() const {
        int64_t total = 0;
        for (const auto& t : stand_.tables()) total += t.size;
        return total;
    }

    std::filesystem::path root_;
    OvaniTest::GameApiServer api_;
    OvaniTest::MasterStandIn stand_{api_, std::string(OVANI_FIXTURES_DIR "/master/tables"),
                                    std::string(Ovani::Master::MasterSettings::DefaultDownloadKey())};
    std::shared_ptr<Ovani::Network::RecordingConnectionDialogs> dialogs_ =
        std::make_shared<Ovani::Network::RecordingConnectionDialogs>();
    std::shared_ptr<Ovani::Network::RecordingReboot> reboot_ = std::make_shared<Ovani::Network::RecordingReboot>();
    OvaniTest::StaticMount assetMount_, soundMount_;
    std::unique_ptr<content_test::HttpContent> content_;
    Ovani::Master::MasterDataManager* master_ = nullptr;
    Ovani::AssetSystem::AssetManager* assets_ = nullptr;
    Framework::Sound::SoundAssetManager* sound_ = nullptr;
    RecordingListener listener_;
};

}  // namespace download_test
