#pragma once
// The title flow headless against the game API stand-in over loopback: a master data manager in
// the scene, the title scene with services that record what the scene asked of them, and a
// listener that records the notifications (and can answer them as the screens would).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/title/TitleScene.h"
#include "data/master/MasterDataManager.h"
#include "engine/scene/SceneObject.h"
#include "framework/threading/TaskUtil.h"
#include "net/api/ApiFixture.h"

namespace title_test {

using Ovani::TitleScene;
using Error = Ovani::TitleScene::Error;
using Main = Ovani::TitleScene::MainIndex;

// Services that record the scene's calls. The download runs the master part for real (list and
// cache check against the stand-in), as the start-up download does, and reports the sizes the
// test sets.
class FakeServices : public Ovani::ITitleServices {
public:
    std::vector<std::string> calls;
    std::vector<Ovani::DownloadManager::IListener*> listeners;
    int64_t totalSize = 0;
    int64_t freeStorage = INT64_MAX;
    bool busy = false;
    // Set to fail the next initialisation or download with this error.
    Ovani::DLError failInit = Ovani::DLError::None;
    Ovani::DLError failDownload = Ovani::DLError::None;
    bool failScheduleResource = false;
    bool clearOk = true;
    bool interrupted = false;
    bool resumeFlag = false;

    void RegisterDownloadListener(Ovani::DownloadManager::IListener* l) override { listeners.push_back(l); }
    void UnregisterDownloadListener(Ovani::DownloadManager::IListener* l) override { std::erase(listeners, l); }
    void InitDownload(const std::string& label, bool onlyMaster) override {
        calls.push_back("InitDownload(" + label + (onlyMaster ? ",master)" : ",all)"));
        busy = true;
        RunInit().Forget("FakeServices");
    }
    void StartDownload() override {
        calls.push_back("StartDownload");
        busy = true;
        RunDownload().Forget("FakeServices");
    }
    bool IsDownloadBusy() const override { return busy; }
    int64_t DownloadTotalSize() const override { return totalSize; }
    int64_t AvailableStorageSize() const override { return freeStorage; }
    void RefreshCachedObjects() override { calls.push_back("RefreshCachedObjects"); }
    Engine::Task<void> CreateFactories() override {
        calls.push_back("CreateFactories");
        co_return;
    }
    Engine::Task<void> CreateScheduleResource() override {
        calls.push_back("CreateScheduleResource");
        if (failScheduleResource) throw std::runtime_error("no stamp service");
        co_return;
    }
    void RegisterDeepLinkRoutes() override { calls.push_back("RegisterDeepLinkRoutes"); }
    void SendAttributionEvent(const std::string& name) override { calls.push_back("Attribution(" + name + ")"); }
    Engine::Task<bool> ClearContentCaches() override {
        calls.push_back("ClearContentCaches");
        co_await Engine::NextFrame();
        co_return clearOk;
    }
    void ChangeToOutGame() override { calls.push_back("ChangeToOutGame"); }
    void ChangeToInGame() override { calls.push_back("ChangeToInGame"); }
    void ChangeToTutorialInGame() override { calls.push_back("ChangeToTutorialInGame"); }
    void RemoveBackKeyInvalid() override { calls.push_back("RemoveBackKeyInvalid"); }
    bool IsExistsAnyInterruptedData() const override { return interrupted; }
    void DeleteInterruptedData() override {
        calls.push_back("DeleteInterruptedData");
        interrupted = false;
    }
    void SetStateResume(bool resume) override { resumeFlag = resume; }

    // What the screen asked for.
    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, std::string>> oneButtonDialogs;  // title, message
    std::vector<std::pair<std::string, std::string>> fatalErrors;      // title, message
    std::vector<std::function<void()>> backKey;  // override stack
    int backKeyDisable = 0;
    int loading = 0;
    std::vector<std::string> webPages;
    void PlaySe(const std::string& cue) override { sounds.push_back(cue); }
    void PlayBgm(const std::string& cue) override { sounds.push_back("bgm:" + cue); }
    void ShowLoadingIndicator() override { ++loading; }
    void HideLoadingIndicator() override { --loading; }
    void PushBackKeyOverride(std::function<void()> action) override { backKey.push_back(std::move(action)); }
    void RemoveBackKeyOverride() override {
        if (!backKey.empty()) backKey.pop_back();
    }
    void DisableBackKey() override { ++backKeyDisable; }
    void EnableBackKey() override { --backKeyDisable; }
    void OpenOneButtonDialog(const std::string& title, const std::string& message) override {
        oneButtonDialogs.emplace_back(title, message);
    }
    void FatalError(const std::string& message, const std::string& title) override {
        fatalErrors.emplace_back(title, message);
    }
    std::string WebPageAddress(int32_t type) const override { return "https://web.example/page" + std::to_string(type); }
    void ShowWebPage(const std::string& address) override { webPages.push_back(address); }
    void ShowComic() override { calls.push_back("ShowComic"); }
    // The back key as the player presses it: the top override acts.
    void PressBack() {
        // A copy: the action removes itself from the stack while it runs.
        if (!backKey.empty() && backKeyDisable == 0) {
            auto action = backKey.back();
            action();
        }
    }

    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

private:
    void Report(Ovani::DLError e) {
        for (auto* l : std::vector(listeners)) l->OnDLError(e);
    }
    Engine::Task<void> RunInit() {
        auto* master = Ovani::Master::MasterDataManager::Instance();
        const bool listed = co_await master->GetMasterDataList();
        if (listed) co_await master->LoadDataBinary();
        auto e = listed ? failInit : Ovani::DLError::MasterInitFailed;
        failInit = Ovani::DLError::None;
        if (e != Ovani::DLError::None) Report(e);
        busy = false;
    }
    Engine::Task<void> RunDownload() {
        for (auto* l : std::vector(listeners)) l->OnStartDL();
        co_await Engine::NextFrame();
        for (auto* l : std::vector(listeners)) l->OnUpdateDL(0.5f);
        co_await Engine::NextFrame();
        auto e = failDownload;
        failDownload = Ovani::DLError::None;
        if (e != Ovani::DLError::None) Report(e);
        else for (auto* l : std::vector(listeners)) l->OnFinishDL();
        if (e == Ovani::DLError::None) totalSize = 0;
        busy = false;
    }
};

// Records every notification; each answer can be scripted.
class Recorder : public TitleScene::IListener {
public:
    std::vector<std::string> events;
    std::vector<Error> errors;
    std::function<void(TitleScene&)> onChangeScene, onTerms, onTutorial, onSceneOpen;
    std::function<void(TitleScene&, int64_t)> onDL;
    bool clearedOk = false;

    void OnSceneOpen(TitleScene& t) override {
        events.push_back("SceneOpen");
        if (onSceneOpen) onSceneOpen(t);
    }
    void OnStartJob(TitleScene&) override { events.push_back("StartJob"); }
    void OnFinishJob(TitleScene&) override { events.push_back("FinishJob"); }
    void OnStandbyTutorial(TitleScene& t) override {
        events.push_back("StandbyTutorial");
        if (onTutorial) onTutorial(t);
    }
    void OnStandbyBan(TitleScene&) override { events.push_back("StandbyBan"); }
    void OnStandbyTerms(TitleScene& t) override {
        events.push_back("StandbyTerms");
        if (onTerms) onTerms(t);
    }
    void OnStandbyDL(TitleScene& t, int64_t size) override {
        events.push_back("StandbyDL(" + std::to_string(size) + ")");
        if (onDL) onDL(t, size);
    }
    void OnStandbyChangeScene(TitleScene& t) override {
        events.push_back("StandbyChangeScene");
        if (onChangeScene) onChangeScene(t);
    }
    void OnStartDL(TitleScene&) override { events.push_back("StartDL"); }
    void OnUpdateDL(TitleScene&, float p) override { events.push_back("UpdateDL(" + std::to_string(int(p * 100)) + ")"); }
    void OnFinishDL(TitleScene&) override { events.push_back("FinishDL"); }
    void OnClearedCache(TitleScene&, bool ok) override {
        events.push_back(ok ? "ClearedCache" : "ClearCacheFailed");
        clearedOk = ok;
    }
    void OnError(TitleScene&, Error e) override {
        events.push_back("Error(" + std::to_string(static_cast<int>(e)) + ")");
        errors.push_back(e);
    }
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

class TitleTest : public api_test::ApiTest {
protected:
    TitleTest() {
        Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();
        Engine::SceneObject::Create("Master")->AddComponent<Ovani::Master::MasterDataManager>();
    }

    // A player whose account exists on this device and who agreed to the server's terms.
    void SeedAccount(uint32_t termVersion = 3) {
        ASSERT_TRUE(client_.Await(user().SetAndSaveUUID("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10")));
        ASSERT_TRUE(client_.Await(user().SetAndSaveUserCode(123456789)));
        ASSERT_TRUE(client_.Await(user().InitInstallId()));
        user().CurrentTermVersion = termVersion;
        ASSERT_TRUE(client_.Await(user().AgreeTerm()));
        user().CurrentTermVersion = 0;
    }

    TitleScene& MakeTitle() {
        auto* object = Engine::SceneObject::Create("TitleScene");
        title_ = object->AddComponent<TitleScene>();
        title_->SetServices(services_);
        title_->SetListenerSource([this]() -> TitleScene::IListener* { return &recorder_; });
        return *title_;
    }
    template <class F>
    bool StepUntil(F f) {
        return client_.StepUntil(f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) client_.loop().Step();
    }
    // Steps until the scene rests in Idle after its jobs (or the budget ends).
    bool SettleIdle() {
        Frames(2);
        return StepUntil([&] { return title_->CurrentState() == Main::Idle && title_->jobs().RunFlowCount() == 0; });
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& c : server_.captured()) out.push_back(c.path);
        return out;
    }

    std::shared_ptr<FakeServices> services_ = std::make_shared<FakeServices>();
    Recorder recorder_;
    TitleScene* title_ = nullptr;
};

}  // namespace title_test
