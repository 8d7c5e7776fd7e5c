// The start-up download end to end against the stand-ins: both phases with the combined
// progress, each kind failing on the wire and the retry that follows, and the guards around the
// phases (overlap, listeners changing during a notification, exceptions).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "DownloadFixture.h"
#include "engine/core/Debug.h"

namespace {

using namespace download_test;
using Ovani::DLError;
using Status = Framework::Sound::SoundAssetManager::Status;
using Events = std::vector<std::string>;

TEST_F(DownloadTest, FullInitialisationThenDownloadReportsOneCombinedProgressAndFetchesEveryKind) {
    Engine::LogCapture log;
    ASSERT_TRUE(Init());
    const int64_t masterBytes = MasterBytes();
    ASSERT_GT(masterBytes, 0);
    const int64_t total = masterBytes + kAssetBytes + kSoundBytes;
    EXPECT_EQ(listener_.events, (Events{"StartInit", "FinishInit:" + std::to_string(total)}));
    EXPECT_TRUE(listener_.busyAtEnd);
    EXPECT_EQ(dl().masterSize(), masterBytes);
    EXPECT_EQ(dl().assetSize(), kAssetBytes);
    EXPECT_EQ(dl().soundSize(), kSoundBytes);
    EXPECT_EQ(dl().TotalSize(), total);
    // The registered base is kept; the platform folder is derived from it.
    EXPECT_EQ(dl().assetAddress(), content_->baseUrl() + "/content/remote");
    EXPECT_EQ(dl().PlatformAssetAddress(), content_->baseUrl() + "/content/remote/Android");

    listener_.Clear();
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "FinishDL"}));
    EXPECT_TRUE(listener_.busyAtEnd);  // the finish reaches listeners before IsBusy clears
    ASSERT_GE(listener_.progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(listener_.progress.begin(), listener_.progress.end()));
    EXPECT_FLOAT_EQ(listener_.progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(dl().CurrentProgress(), 1.0f);  // the last report may come a frame before the end
    EXPECT_TRUE(std::any_of(listener_.progress.begin(), listener_.progress.end(),
                            [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_FALSE(log.Contains("Invalid "));

    // Every kind is on the device.
    EXPECT_EQ(stand_.requested().size(), stand_.tables().size());
    EXPECT_EQ(package().cache().List(), (std::vector<std::string>{"pool", "ui"}));
    for (const char* file : {"bgm_main.acb", "bgm_main.awb", "se_extra.acb"}) {
        EXPECT_TRUE(std::filesystem::exists(root_ / "install/RemoteSoundAssets" / file)) << file;
    }
    std::vector<std::string> finishes;
    for (const auto& e : log.Entries()) {
        if (e.message.rfind("Finish ", 0) == 0 && e.message.find('.') != std::string::npos) finishes.push_back(e.message);
    }
    EXPECT_EQ(finishes, (std::vector<std::string>{
                            "Finish MasterDataManager.GetMasterDataList", "Finish MasterDataManager.LoadDataBinary",
                            "Finish AssetManager.SetServiceAsync", "Finish SoundAssetManager.SetServiceAsync",
                            "Finish MasterDataManager.LoadMaster", "Finish AssetManager.DownloadAsync",
                            "Finish SoundAssetManager.DownloadAssets"}));

    // A second full initialisation in the same pass fetches the sound catalogue again and finds
    // nothing missing; the download that follows does nothing at all.
    listener_.Clear();
    ASSERT_TRUE(Init());
    EXPECT_EQ(listener_.events, (Events{"StartInit", "FinishInit:0"}));
    listener_.Clear();
    dl().StartDownload();
    EXPECT_FALSE(dl().IsBusy());
    loop().Step();
    EXPECT_TRUE(listener_.events.empty());
}

TEST_F(DownloadTest, MasterOnlyInitialisationTouchesNeitherAssetsNorSound) {
    ASSERT_TRUE(Init(/*onlyMaster=*/true));
    EXPECT_EQ(listener_.events, (Events{"StartInit", "FinishInit:" + std::to_string(MasterBytes())}));
    EXPECT_EQ(dl().assetSize(), 0);
    EXPECT_EQ(dl().soundSize(), 0);
    EXPECT_EQ(dl().TotalSize(), MasterBytes());
    EXPECT_EQ(assets_->addedLocatorCount(), 0u);
    EXPECT_EQ(sound_->status(), Status::DownloadCatalogReady);

    listener_.Clear();
    Engine::LogCapture log;
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "FinishDL"}));
    // The skipped asset step still logs its finish; the sound step, skipped too, does not.
    EXPECT_TRUE(log.Contains("Finish AssetManager.DownloadAsync"));
    EXPECT_FALSE(log.Contains("Finish SoundAssetManager.DownloadAssets"));
    EXPECT_TRUE(package().cache().List().empty());
}

// A bundle GET answering 500 fails the asset step; the scene's retry is a fresh full
// initialisation without a new address registration, and then the download succeeds.
TEST_F(DownloadTest, BundleAnsweringServerErrorReportsAssetFailureAndTheRetrySucceeds) {
    SetContentStatus(assetMount_, "bundles/pool.bundle", 500);
    ASSERT_TRUE(Init());
    listener_.Clear();
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "Error:AssetDLFailed"}));
    EXPECT_TRUE(listener_.busyAtEnd);
    EXPECT_FALSE(std::filesystem::exists(root_ / "install/RemoteSoundAssets/se_extra.acb"));  // never reached

    SetContentStatus(assetMount_, "bundles/pool.bundle", 200);
    listener_.Clear();
    ASSERT_TRUE(Init());
    const int64_t missingAssets = dl().assetSize();
    EXPECT_GT(missingAssets, 0);
    EXPECT_EQ(dl().masterSize(), 0);  // the master tables came in the failed run
    EXPECT_EQ(dl().soundSize(), kSoundBytes);
    EXPECT_EQ(listener_.events, (Events{"StartInit", "FinishInit:" + std::to_string(missingAssets + kSoundBytes)}));

    listener_.Clear();
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "FinishDL"}));
    // The released handle of the failed run does not count the asset share as done.
    EXPECT_FLOAT_EQ(listener_.progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(dl().CurrentProgress(), 1.0f);  // the last report may come a frame before the end
    EXPECT_EQ(package().cache().List(), (std::vector<std::string>{"pool", "ui"}));
    EXPECT_TRUE(std::filesystem::exists(root_ / "install/RemoteSoundAssets/se_extra.acb"));
}

// After a sound file fails the sound manager is in its error state; the retry's initialisation
// returns it to the catalogue step instead of failing at once.
TEST_F(DownloadTest, SoundFileAnsweringServerErrorReportsSoundFailureAndTheRetrySucceeds) {
    SetContentStatus(soundMount_, "se_extra.acb", 500);
    ASSERT_TRUE(Init());
    listener_.Clear();
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "Error:SoundDLFailed"}));
    EXPECT_TRUE(sound_->IsError());

    SetContentStatus(soundMount_, "se_extra.acb", 200);
    listener_.Clear();
    ASSERT_TRUE(Init());
    ASSERT_EQ(listener_.events.size(), 2u);
    EXPECT_EQ(listener_.events[1].rfind("FinishInit:", 0), 0u) << listener_.events[1];
    EXPECT_EQ(dl().assetSize(), 0);
    EXPECT_GT(dl().soundSize(), 0);
    listener_.Clear();
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "FinishDL"}));
    EXPECT_TRUE(std::filesystem::exists(root_ / "install/RemoteSoundAssets/se_extra.acb"));
}

TEST_F(DownloadTest, CatalogueFailuresEachReportTheirInitialisationError) {
    struct Case {
        const char* name;
        const OvaniTest::StaticMount* mount;
        const char* file;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"asset catalogue missing", &assetMount_, "catalog_1.json", "Error:AssetInitFailed"},
        {"sound catalogue missing", &soundMount_, "SoundAssets.json", "Error:SoundInitFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetContentStatus(*c.mount, c.file, 404);
        listener_.Clear();
        ASSERT_TRUE(Init());
        EXPECT_EQ(listener_.events, (Events{"StartInit", c.error}));
        EXPECT_FALSE(dl().IsBusy());
        SetContentStatus(assetMount_, "catalog_1.json", 200);
        SetContentStatus(soundMount_, "SoundAssets.json", 200);
    }
    // With both back, the next initialisation succeeds.
    listener_.Clear();
    ASSERT_TRUE(Init());
    ASSERT_EQ(listener_.events.size(), 2u);
    EXPECT_EQ(listener_.events[1].rfind("FinishInit:", 0), 0u);
}

// A list source of the test's own: answers nothing (the request failed) or throws.
struct FailingListSource : Ovani::Master::IMasterListSource {
    bool throws = false;
    Engine::Task<std::optional<Ovani::Master::MasterListReply>> RequestMasterList(Ovani::Master::Language) override {
        co_await Engine::NextFrame();
        if (throws) throw std::runtime_error("list source broke");
        co_return std::nullopt;
    }
};

TEST_F(DownloadTest, MasterListFailureOrExceptionReportsMasterInitFailedAndReleasesTheCatalogueHandle) {
    auto source = std::make_shared<FailingListSource>();
    master_->SetListSource(source);
    const size_t baseline = assets_->liveHandleCount();
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "no reply");
        source->throws = throws;
        listener_.Clear();
        Engine::LogCapture log;
        ASSERT_TRUE(Init());
        EXPECT_EQ(listener_.events, (Events{"StartInit", "Error:MasterInitFailed"}));
        EXPECT_FALSE(dl().IsBusy());
        EXPECT_EQ(log.Contains(Engine::LogType::Exception, "list source broke"), throws);
        EXPECT_TRUE(StepUntil([&] { return !sound_->IsBusy(); }));  // left to finish on its own
        EXPECT_EQ(assets_->liveHandleCount(), baseline);
    }
}

TEST_F(DownloadTest, AServiceGoneMidDownloadReportsThatStepAndClearsBusy) {
    ASSERT_TRUE(Init());
    Engine::DestroyImmediate(assets_);
    assets_ = nullptr;
    listener_.Clear();
    Engine::LogCapture log;
    ASSERT_TRUE(Download());
    EXPECT_EQ(listener_.events, (Events{"StartDL", "Update", "Error:AssetDLFailed"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "no asset manager"));
}

TEST_F(DownloadTest, OverlappingPhasesAreRefusedWithAWarning) {
    Engine::LogCapture log;
    dl().InitDownload("Default", false);
    dl().InitDownload("Other", true);
    dl().StartDownload();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "InitDownload is refused"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "StartDownload is refused"));
    ASSERT_TRUE(RunPhase());
    EXPECT_EQ(dl().label(), "Default");
    EXPECT_EQ(std::count(listener_.events.begin(), listener_.events.end(), "StartInit"), 1);

    dl().StartDownload();
    dl().InitDownload("Default", false);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "InitDownload is refused"));
    ASSERT_TRUE(RunPhase());
    EXPECT_EQ(listener_.events.back(), "FinishDL");
}

// A listener that changes the list while a notification is delivered: removes another one (as
// a scene destroyed in a callback would) and adds a newcomer.
struct ListChanger : RecordingListener {
    Ovani::DownloadManager::IListener* victim = nullptr;
    Ovani::DownloadManager::IListener* newcomer = nullptr;
    void OnStartInitDL() override {
        RecordingListener::OnStartInitDL();
        Ovani::DownloadManager::Instance().UnregisterListener(victim);
        Ovani::DownloadManager::Instance().RegisterListener(newcomer);
    }
};

TEST_F(DownloadTest, ListenersHearEachNotificationOnceAndChangesDuringOneCountFromTheNext) {
    dl().UnregisterListener(&listener_);
    ListChanger changer;
    RecordingListener victim, newcomer;
    changer.victim = &victim;
    changer.newcomer = &newcomer;
    dl().RegisterListener(&changer);
    dl().RegisterListener(&changer);
    dl().RegisterListener(&victim);
    EXPECT_EQ(dl().listenerCount(), 2u);
    ASSERT_TRUE(Init(true));
    const std::string finish = "FinishInit:" + std::to_string(MasterBytes());
    EXPECT_EQ(changer.events, (Events{"StartInit", finish}));
    EXPECT_TRUE(victim.events.empty());
    EXPECT_EQ(newcomer.events, (Events{finish}));
    dl().UnregisterListener(&changer);
    dl().UnregisterListener(&newcomer);
    EXPECT_EQ(dl().listenerCount(), 0u);
}

}  // namespace
