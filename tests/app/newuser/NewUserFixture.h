#pragma once
// The new-user scene over the game API stand-in: a fake start-up download, recording hooks for
// the services the scene reaches, and a listener that writes down what the scene told it.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/links/Attribution.h"
#include "app/newuser/InitializeUserScene.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "framework/sequence/AsyncTaskFlow.h"
#include "net/api/ApiFixture.h"
#include "net/api/login/LoginManager.h"
#include "serialization/MsgPackWriter.h"

namespace newuser_test {

using Ovani::NewUser::DownloadFailure;
using Ovani::NewUser::InitializeUserScene;
using Ovani::Network::RecordingConnectionDialogs;

// Each phase stays busy for a few frames; the test may make it fail.
class FakeDownload : public Ovani::NewUser::IStartupDownload {
public:
    explicit FakeDownload(std::vector<std::string>& log) : log_(log) {}
    void InitDownload(const std::string& label, bool onlyMaster) override {
        log_.push_back("InitDL(" + label + "," + (onlyMaster ? "master" : "full") + ")");
        busyFrames = 3;
        if (scene && initFailure != DownloadFailure::None) scene->OnDLError(initFailure);
    }
    void StartDownload() override {
        log_.push_back("StartDownload");
        busyFrames = 4;
        downloading = true;
        if (scene) scene->OnStartDL();
    }
    bool IsBusy() const override { return busyFrames > 0; }
    int64_t TotalSize() const override { return totalSize; }
    // One frame of the download's own work (called by the fixture before each frame).
    void Tick() {
        if (busyFrames <= 0) return;
        if (--busyFrames > 0) {
            if (downloading && scene) scene->OnUpdateDL(0.5f);
            return;
        }
        if (!downloading || !scene) return;
        downloading = false;
        if (downloadFailure != DownloadFailure::None) {
            scene->OnDLError(downloadFailure);
        } else {
            scene->OnUpdateDL(1.0f);
            scene->OnFinishDL();
        }
    }

    Ovani::DownloadManager::IListener* scene = nullptr;
    int64_t totalSize = 0;
    DownloadFailure initFailure = DownloadFailure::None;
    DownloadFailure downloadFailure = DownloadFailure::None;

private:
    std::vector<std::string>& log_;
    int busyFrames = 0;
    bool downloading = false;
};

class RecordingListener : public InitializeUserScene::IListener {
public:
    explicit RecordingListener(std::vector<std::string>& log) : log_(log) {}
    void OnSceneOpen(InitializeUserScene& scene) override {
        log_.push_back("OnSceneOpen");
        scene.InitTutorial();
    }
    void OnInitializedTutorial(InitializeUserScene&) override { log_.push_back("OnInitializedTutorial"); }
    void OnStartJob(InitializeUserScene&) override { log_.push_back("OnStartJob"); }
    void OnFinishJob(InitializeUserScene&) override { log_.push_back("OnFinishJob"); }
    void OnStandbyComics(InitializeUserScene&, bool downloadable) override {
        log_.push_back(std::string("OnStandbyComics(") + (downloadable ? "true" : "false") + ")");
    }
    void OnStandbyDL(InitializeUserScene&, int64_t size) override {
        log_.push_back("OnStandbyDL(" + std::to_string(size) + ")");
    }
    void OnStartDL(InitializeUserScene&) override { log_.push_back("OnStartDL"); }
    void OnUpdateDL(InitializeUserScene&, float progress) override {
        log_.push_back("OnUpdateDL(" + std::to_string(static_cast<int>(progress * 100)) + ")");
    }
    void OnFinishDL(InitializeUserScene&) override { log_.push_back("OnFinishDL"); }
    void OnError(InitializeUserScene&, InitializeUserScene::Error error) override {
        log_.push_back("OnError(" + std::to_string(static_cast<int>(error)) + ")");
    }
    void OnValidateText(InitializeUserScene&, bool valid) override {
        log_.push_back(std::string("OnValidateText(") + (valid ? "true" : "false") + ")");
    }

private:
    std::vector<std::string>& log_;
};

// The name check's reply data.
inline std::vector<uint8_t> ValidReply(bool valid) {
    Framework::MsgPackWriter w;
    w.WriteMapHeader(1);
    w.Write(std::string_view("1"));
    w.Write(valid);
    return w.ToArray();
}

class NewUserTest : public api_test::ApiTest {
protected:
    NewUserTest() {
        // Frames take no game time while requests are in flight (their time-out runs on the frame
        // clock and the stand-in answers in real time); tests that need time set a delta.
        auto source = std::make_unique<Engine::FixedFrameTimeSource>(0.0);
        clock_ = source.get();
        client_.loop().SetTimeSource(std::move(source));
        Ovani::AdUtility::InstallIdSource() = [this] { return user().InstallID(); };
    }

    // A save the account started ends before the device folder goes.
    ~NewUserTest() override {
        FramesUntil([] { return !Ovani::Utility::SaveDataManager::Instance().IsSaving(); });
    }

    // The scene's services: everything records into log_.
    InitializeUserScene::Services FakeServices(bool withListener = true) {
        InitializeUserScene::Services s;
        s.download = std::shared_ptr<Ovani::NewUser::IStartupDownload>(&download_, [](auto*) {});
        s.destroyFactories = [this] { log_.push_back("DestroyFactory"); };
        s.resetObjectPools = [this] { log_.push_back("ResetObjectPool"); };
        s.deserializeMaster = [this] {
            return std::make_unique<Framework::Flow::AsyncTaskFlow>([this]() -> Engine::Task<void> {
                log_.push_back("DeserializeMaster");
                co_await Engine::NextFrame();
                if (failDeserialize_) throw std::runtime_error("table does not parse");
            });
        };
        s.createInnerMaster = [this] { log_.push_back("CreateInnerMaster"); };
        s.refreshCachedObjects = [this] {
            log_.push_back("RefleshCachedObject");
            refreshFrames_ = 2;
        };
        s.isRefreshing = [this] { return refreshFrames_-- > 0; };
        s.createFactories = [this]() -> Engine::Task<void> {
            log_.push_back("CreateFactory");
            co_await Engine::NextFrame();
        };
        s.availableStorage = [this] { return freeStorage_; };
        s.enableBackKey = [this] { log_.push_back("EnableBackKey"); };
        s.changeToOutGame = [this] { log_.push_back("ChangeToOutGame"); };
        s.findListener = [this, withListener]() -> InitializeUserScene::IListener* {
            return withListener ? &listener_ : nullptr;
        };
        s.fatalError = [this](const std::string& message, const std::string& title) {
            manager().FatalError(message, title, false);
        };
        return s;
    }

    InitializeUserScene* MakeScene(InitializeUserScene::Services services) {
        auto* host = Engine::SceneObject::Create("InitializeUserScene");
        host->SetActive(false);
        scene_ = host->AddComponent<InitializeUserScene>();
        scene_->SetServices(std::move(services));
        download_.scene = scene_;
        host->SetActive(true);
        return scene_;
    }

    void Frame() {
        download_.Tick();
        client_.loop().Step();
    }
    // Steps frames until the predicate holds (false after ten seconds). Frames are cheap and the
    // stand-in servers answer on their own threads, so a loaded machine may need many frames: the
    // wall-clock deadline is the bound, not a frame count.
    template <class F>
    bool FramesUntil(F done, int limit = std::numeric_limits<int>::max()) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < limit && std::chrono::steady_clock::now() < end; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::yield();
        }
        return done();
    }
    bool Logged(const std::string& entry) const {
        for (const auto& e : log_) {
            if (e == entry) return true;
        }
        return false;
    }
    int CountLogged(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log_) n += e == entry;
        return n;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& c : server_.captured()) paths.push_back(c.path);
        return paths;
    }
    // Steps until the requests have settled and the scene waits in Idle.
    bool SettleInIdle() {
        return FramesUntil([&] {
            return scene_->CurrentState() == InitializeUserScene::MainIndex::Idle && manager().sendingCount() == 0;
        });
    }
    // Through the first set-up to the name entry.
    void OpenNameEntry() {
        MakeScene(FakeServices());
        ASSERT_TRUE(FramesUntil([&] { return Logged("OnInitializedTutorial"); }));
        ASSERT_TRUE(SettleInIdle());
    }

    Engine::FixedFrameTimeSource* clock_ = nullptr;
    std::vector<std::string> log_;
    FakeDownload download_{log_};
    RecordingListener listener_{log_};
    InitializeUserScene* scene_ = nullptr;
    int64_t freeStorage_ = int64_t(1) << 40;
    int refreshFrames_ = 0;
    bool failDeserialize_ = false;
};

}  // namespace newuser_test
