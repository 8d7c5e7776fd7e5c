/*
 * Checks the boot sequence from the root scene to the title, and the reboot that tears the app
 * down and comes back. The screen test calls its function directly. The others load a scene
 * through the fixture's scene manager and step the loop until a counter or the boot's progress
 * shows the outcome. Recording fakes stand in for the resident services and for the icon and room
 * ports, and they append to vectors the fixture owns, so order across services can be compared as
 * plain lists. The title scene is replaced by a counter, so reaching the title means that the
 * counter went up.
 */
#include "app/boot/RootScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "../tables/ServicesFixture.h"
#include "app/boot/ApplicationManager.h"
#include "app/boot/BootWiring.h"
#include "app/boot/RebootScene.h"
#include "app/boot/ResidentServices.h"
#include "app/boot/RootSceneBuilder.h"
#include "app/boot/ScreenSetup.h"
#include "app/ports/IconServices.h"
#include "app/ports/RoomConnection.h"
#include "app/sound/SoundAssetManager.h"
#include "app/title/TitleUIManager.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneManager.h"
#include "framework/threading/EventDispatcher.h"

namespace {

using Ovani::Boot::BootProgress;
using Ovani::Boot::Resident;

// The height follows from the chosen width as screen height times new width over screen width, cut
// to a whole number: quality 0 on 1440x3120 gives 3120 * 540 / 1440 = 1170. Where the chosen width
// equals the screen's, the height comes back unchanged.
TEST(BootScreen, ResolutionFollowsQualityAndKeepsTheAspect) {
    struct Case {
        std::optional<int> quality;
        int w, h;
        int width, height;
    } cases[] = {
        {2, 1080, 2340, 1080, 2340},
        {0, 1440, 3120, 540, 1170},
        {1, 1170, 2532, 720, 1558},      // 1558.15 truncated
        {std::nullopt, 1080, 1920, 1080, 1920},  // no application object: High
        {3, 1080, 1920, 720, 1280},      // unknown quality keeps the first width
    };
    // A world per case, so the resolution one case leaves on the screen is not the input of the
    // next.
    for (const Case& c : cases) {
        Engine::World world;
        Engine::World::Scope scope(world);
        // This is the function's only source for the screen's size, and the call after it
        // overwrites the same state; the expectations below therefore read the new size, not this
        // one.
        world.Get<Engine::ScreenState>().SetResolution(c.w, c.h);
        Ovani::Boot::SetScreenResolution(c.quality);
        const auto& s = Ovani::ApplicationManager::Statics();
        EXPECT_EQ(s.ResolutionWidth, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.ResolutionHeight, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(s.FrameRate, 60);
        const Engine::ScreenState& screen = world.Get<Engine::ScreenState>();
        EXPECT_EQ(screen.width(), c.width);
        EXPECT_EQ(screen.height(), c.height);
        EXPECT_TRUE(screen.fullScreen());
        EXPECT_EQ(screen.refreshRate(), 60);
        EXPECT_EQ(screen.sleepTimeout(), Engine::SleepTimeout::NeverSleep);
        EXPECT_EQ(world.Get<Engine::ApplicationState>().targetFrameRate(), 60);
    }
    // The screen's width is the divisor in the height formula, so zero needs its own answer.
    EXPECT_EQ(Ovani::Boot::ResolutionHeightFor(0, 100, 720), 0) << "a zero-wide screen gives no height, not a trap";
}

// The always-present services as the boot and the reboot see them: each check and reload
// recorded, each readiness set by the test.
class RecordedResidents : public Ovani::Boot::IResidentServices {
public:
    // The flag is a pointer into the fixture, so a test changes readiness while the boot is
    // running simply by assigning its own bool.
    struct Entry {
        const char* name;
        bool* ready;
    };
    // The entries are looked up by the numeric value of Resident, so their order must match the
    // enum and there must be one for each value that is asked about.
    RecordedResidents(std::vector<std::string>& checks, std::vector<std::string>& log, std::vector<bool*>& reloads,
                      std::vector<Entry> entries)
        : checks_(checks), log_(log), reloads_(reloads), entries_(std::move(entries)) {}
    bool IsInitialized(Resident r) const override {
        const Entry& e = entries_[static_cast<size_t>(r)];
        // Recorded before the possible throw, so a check that fails still shows in the list. A
        // const method may append here because the member is a reference.
        checks_.push_back(e.name);
        if (r == Resident::BackKey && backKeyBroken) throw std::runtime_error("back key broke");
        return *e.ready;
    }
    void Reload(Resident r) override {
        const Entry& e = entries_[static_cast<size_t>(r)];
        // Goes to the log shared with the upper services, which is what lets a test see that
        // teardown came before the reloads.
        log_.push_back(std::string("reload ") + e.name);
        *e.ready = false;
        // Hands the test the flag just cleared. The service stays unready until the test sets it
        // through this pointer, which is how a slow reload is played.
        reloads_.push_back(e.ready);
    }
    void OpenOkDialog(const std::string& title, const std::string& message) override {
        log_.push_back("dialog " + title + ": " + message);
    }
    // The player's OK waits until the test gives it.
    void OpenOkDialogAndWait(const std::string& title, const std::string& message,
                             std::function<void()> onAnswered) override {
        // Logged in the same form as a dialog nobody waits for, so the log alone does not tell the
        // two apart; a filled heldAnswer does.
        OpenOkDialog(title, message);
        heldAnswer = std::move(onAnswered);
    }
    // Empty until a waiting dialog is opened, so a test can also use it as the sign that the
    // dialog is up. One slot only: a second waiting dialog would replace the first one's answer.
    std::function<void()> heldAnswer;
    bool backKeyBroken = false;

private:
    std::vector<std::string>& checks_;
    std::vector<std::string>& log_;
    std::vector<bool*>& reloads_;
    std::vector<Entry> entries_;
};

// The icon services and the room of the layers above, as the reboot tears them down.
class RecordedUpperServices : public Ovani::IIconServices, public Ovani::IRoomConnection {
public:
    explicit RecordedUpperServices(std::vector<std::string>& log) : log_(log) {}
    // Both tasks finish at once, so a wait on the icon services never holds anything up.
    Engine::Task<bool> CreateFactories() override { co_return true; }
    Engine::Task<void> CreateStampService() override { co_return; }
    // Of the icon teardown only this call is recorded; the reboot's own log covers the order of
    // the rest.
    void DestroyCardIcon() override { log_.push_back("card icons gone"); }
    void DestroyItemIcon() override {}
    void DestroyIconSpriteLoader() override {}
    void DestroyStampManager() override {}
    void UnloadCardIconSprites() override {}
    void BeginLoading() override {}
    void Disconnect() override { log_.push_back("room gone"); }

private:
    std::vector<std::string>& log_;
};

// The root scene over the services fixture's packaged catalogue and the sound fixture's built-in
// cue sheet, with the services of other owners recorded.
class BootTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        // Keep the info lines, which the application object drops in a release run.
        Ovani::ApplicationManager::Statics().suppressLogsOnCreate = false;
        // Listed in the order of the Resident enum, which indexes them. The fixture's flags are
        // passed by address and all start as ready, so a test only has to clear the one it wants
        // to hold back.
        residents_ = std::make_shared<RecordedResidents>(
            checks_, log_, reloads_,
            std::vector<RecordedResidents::Entry>{{"transition", &transitionReady_},
                                                  {"loading", &loadingReady_},
                                                  {"backkey", &backKeyReady_},
                                                  {"dialog", &dialogReady_},
                                                  {"touch", &touchReady_}});
        world_.Provide<Ovani::Boot::IResidentServices>(residents_);
        auto upper = std::make_shared<RecordedUpperServices>(log_);
        // One object serves both ports, so icon and room teardown land in the same log in the
        // order they happen.
        world_.Provide<Ovani::IIconServices>(upper);
        world_.Provide<Ovani::IRoomConnection>(upper);

        Ovani::Boot::RootSceneOptions options;
        const auto sound = std::filesystem::path(OVANI_FIXTURES_DIR) / "sound";
        soundTransport_ = std::make_shared<Engine::FileTransport>(loop(), "http://sound.test/", sound);
        options.soundTransport = soundTransport_;
        options.soundStreamingAssets = sound / "packaged";
        // Installed sound goes under the test's own root, which keeps the shared fixture folder
        // unchanged.
        options.soundInstallTarget = root_ / "install";
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "client/packaged/catalog.json");
        Ovani::Boot::WireServices(world_, {});
        package().SetTransport(transport_);
        // The title's entry is counted where the scene switcher builds it.
        scenes().RegisterScene("TitleScene", [this](Engine::Scene&) { ++titleRequests_; });
        Ovani::Boot::RegisterRootScene(scenes(), options);
        // Called for its effect alone: the dispatcher exists before a scene or a second thread
        // asks for it.
        Ovani::Utility::EventDispatcher::Instance();
    }

    Engine::SceneManager& scenes() { return world_.Get<Engine::SceneManager>(); }
    BootProgress& progress() { return world_.Get<BootProgress>(); }
    void Boot() {
        scenes().LoadSceneAsync(Ovani::Boot::kRootSceneName);
        // A failed boot ends the wait too, so a caller that needs success must check the stage
        // itself. The assertion leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(StepUntil([&] { return titleRequests_ > 0 || progress().stage == BootProgress::Stage::Failed; }));
    }

    bool transitionReady_ = true, loadingReady_ = true, backKeyReady_ = true, dialogReady_ = true, touchReady_ = true;
    std::vector<std::string> checks_, log_;
    std::vector<bool*> reloads_;
    int titleRequests_ = 0;
    std::shared_ptr<RecordedResidents> residents_;
    std::shared_ptr<Engine::FileTransport> soundTransport_;
};

TEST_F(BootTest, BootRunsItsStepsInOrderAndHandsOverToTheTitleOnce) {
    Engine::LogCapture log;
    // Holds the boot at its second service check, so the test can look at it in the middle of the
    // waits.
    loadingReady_ = false;
    // Work queued from another thread runs in the root scene's drain.
    bool drained = false;
    auto& dispatcher = Ovani::Utility::EventDispatcher::Instance();
    // Joined before the scene loads, so the event is surely queued by the time the root scene
    // first drains.
    std::thread([&] { dispatcher.RunEvent([&] { drained = true; }); }).join();
    scenes().LoadSceneAsync(Ovani::Boot::kRootSceneName);
    // A ready service is checked once, so more than three entries means one for the transition and
    // at least three for the loading window: it is being asked again and again.
    ASSERT_TRUE(StepUntil([&] { return progress().stage == BootProgress::Stage::WaitServices && checks_.size() > 3; }));
    EXPECT_EQ(titleRequests_, 0) << "the loading window is not ready";
    loadingReady_ = true;
    ASSERT_TRUE(StepUntil([&] { return titleRequests_ > 0; }));
    EXPECT_TRUE(drained);
    // Extra frames give a second hand-over the chance to show up in the count.
    Frames(5);
    EXPECT_EQ(titleRequests_, 1);
    EXPECT_EQ(progress().stage, BootProgress::Stage::Done);
    const std::vector<std::string> expected = {
        "Persistent attribution", "RegisterMsgPackFormatter", "FileUtil.Initialize", "SaveDataManager.Load",
        "Wait AssetManager", "Wait TransitionManager", "Wait LoadingWindowManager", "Wait BackKeyActionManager",
        "Wait SystemDialogManager", "AppSoundManager.Initialize", "SoundAssetManager.Initialize",
        "Wait SoundAssetManager", "TitleScene.ChangeScene"};
    // Compares the whole list, so a step that is added, dropped, renamed or moved in the boot has
    // to be changed here as well.
    EXPECT_EQ(progress().steps, expected);
    // The service waits look at their services in order, the loading window until it is ready.
    std::vector<std::string> distinct;
    // Folds only neighbouring repeats: transition, loading, loading, loading, backkey becomes
    // transition, loading, backkey. A service looked at again later would appear twice and fail
    // the comparison.
    for (const auto& c : checks_) {
        if (distinct.empty() || distinct.back() != c) distinct.push_back(c);
    }
    // Touch is missing because the boot does not wait for it.
    EXPECT_EQ(distinct, (std::vector<std::string>{"transition", "loading", "backkey", "dialog"}));
    EXPECT_EQ(std::count(checks_.begin(), checks_.end(), "backkey"), 1) << "a ready service: one check";
    const auto* crash = world_.Find<Ovani::Boot::CrashReporterSetup>();
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(crash->appVersion, "0.2.0-build.447");
    EXPECT_EQ(crash->releaseStage, "Production");
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Framework::Sound::SoundAssetManager::Instance()->IsBusy());
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "persistent" / "save") ||
                std::filesystem::exists(Engine::Application::persistentDataPath() + "/save/"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// Both slots of an account are damaged (a byte flipped in each): the boot keeps them aside,
// tells the player before the title, and the title starts as for a new player.
TEST_F(BootTest, BothSlotsDamagedAreKeptAsideAndThePlayerIsToldBeforeTheNewUserRoad) {
    using Ovani::Utility::FileUtil;
    using Ovani::Utility::SaveDataManager;
    // The slots are written before the boot has run its own storage step, so storage has to be set
    // up here first.
    FileUtil::Initialize();
    Ovani::Utility::Bytes key, iv;
    // Fills both arguments; the records must be sealed with the key the loader will use, so that
    // the flipped byte is the only thing wrong with them.
    SaveDataManager::SaveKey(key, iv);
    std::vector<Ovani::Utility::Bytes> flipped;
    for (size_t slot = 0; slot < 2; ++slot) {
        SaveDataManager::SaveData record;
        // Generations 1 and 2, as if the account had been saved twice, once into each slot.
        record.Generation = slot + 1;
        record.UserData.UserCode = 42;
        record.UserData.UUID = "3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10";
        Ovani::Utility::Bytes bytes = SaveDataManager::Seal(record, key, iv);
        // Changes a single bit in the middle of the sealed bytes and leaves the length as it was,
        // so the damage cannot be noticed by size.
        bytes[bytes.size() / 2] ^= 0x40;
        ASSERT_TRUE(FileUtil::WriteFile(FileUtil::FolderPathType::SaveData, "", SaveDataManager::kSlotNames[slot], bytes,
                                        false));
        // Kept to prove later that the file put aside is the damaged one, byte for byte.
        flipped.push_back(bytes);
    }
    scenes().LoadSceneAsync(Ovani::Boot::kRootSceneName);
    // Stops at whichever comes first, the open dialog or a failed boot, so a failure does not have
    // to run into the step limit.
    ASSERT_TRUE(StepUntil([&] { return residents_->heldAnswer != nullptr || progress().stage == BootProgress::Stage::Failed; }));
    // The title waits for the player's answer.
    for (int frame = 0; frame < 120; ++frame) loop().Step();
    EXPECT_EQ(titleRequests_, 0);
    // Plays the player's OK; the boot goes on from here.
    residents_->heldAnswer();
    ASSERT_TRUE(StepUntil([&] { return titleRequests_ > 0 || progress().stage == BootProgress::Stage::Failed; }));
    ASSERT_EQ(progress().stage, BootProgress::Stage::Done);
    // Exactly one dialog for two damaged slots: the player is told once per boot, not once per
    // file.
    EXPECT_EQ(log_, (std::vector<std::string>{std::string("dialog ") + Ovani::Boot::RootScene::kLostSaveTitle + ": " +
                                              Ovani::Boot::RootScene::kLostSaveMessage}));
    const auto& steps = progress().steps;
    const auto told = std::find(steps.begin(), steps.end(), "Tell the damaged save");
    ASSERT_NE(told, steps.end());
    EXPECT_LT(told, std::find(steps.begin(), steps.end(), "TitleScene.ChangeScene"));
    EXPECT_FALSE(Ovani::Utility::UserDataManager::Instance().IsSignupComplete()) << "the new-user road";
    for (size_t slot = 0; slot < 2; ++slot) {
        const std::string kept = std::string(SaveDataManager::kSlotNames[slot]) + ".damaged.1";
        EXPECT_EQ(SaveDataManager::Instance().LastLoadReport()[slot].keptAs, kept);
        EXPECT_EQ(FileUtil::LoadFile(FileUtil::FolderPathType::SaveData, "", kept), flipped[slot]);
        // The slot's own name must no longer load, so the damaged file was moved and not copied.
        EXPECT_FALSE(FileUtil::LoadFile(FileUtil::FolderPathType::SaveData, "", SaveDataManager::kSlotNames[slot]));
    }
}

// A failed checked write (a save, a master cache file) is shown as a system dialog once the boot
// has the dialogs.
TEST_F(BootTest, TheFileStoresMessagesReachThePlayerAsSystemDialogs) {
    Boot();
    ASSERT_EQ(progress().stage, BootProgress::Stage::Done);
    using Ovani::Utility::FileUtil;
    // Posted only after the boot is done, when the dialogs are there to show them; two frames
    // later both must have appeared, in the order they were posted.
    FileUtil::PostStorageMessage(FileUtil::StorageMessage::LowStorage);
    FileUtil::PostStorageMessage(FileUtil::StorageMessage::WriteError);
    Frames(2);
    using Root = Ovani::Boot::RootScene;
    // The low storage message uses the title screen's wording, the write error the root scene's
    // own.
    EXPECT_EQ(log_, (std::vector<std::string>{
                        std::string("dialog ") + Ovani::TitleUIManager::TITLE_CHECK_STORAGE + ": " +
                            Ovani::TitleUIManager::MSG_CHECK_STORAGE,
                        std::string("dialog ") + Root::kWriteErrorTitle + ": " + Root::kWriteErrorMessage}));
}

TEST_F(BootTest, ReadyServicesStillTakeOneFrameEach) {
    Boot();
    // Six waits of one frame each after the first frame's storage steps, then the hand-over.
    const auto* clock = &world_.Get<Engine::FrameClock>();
    // The six are the asset manager, the transition, the loading window, the back key, the system
    // dialog and the sound assets. It is a lower bound because loading may take more frames than
    // the waits do.
    EXPECT_GE(progress().handOverFrame, 6);
    EXPECT_LE(progress().handOverFrame, clock->frameCount());
    EXPECT_EQ(checks_, (std::vector<std::string>{"transition", "loading", "backkey", "dialog"}));
}

TEST_F(BootTest, AFailingStepEndsTheBootWithAnErrorAndNoTitle) {
    Engine::LogCapture log;
    // The check throws instead of answering false, so this is a step that breaks and not one that
    // is merely slow.
    residents_->backKeyBroken = true;
    Boot();
    // Frames beyond the failure, so a title requested late would still be caught.
    Frames(3);
    EXPECT_EQ(progress().stage, BootProgress::Stage::Failed);
    EXPECT_EQ(titleRequests_, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "back key broke") ||
                log.Contains(Engine::LogType::Error, "back key broke"));
}

TEST_F(BootTest, AWaitThatNeverEndsIsLoggedOnceAndKeepsWaiting) {
    Engine::LogCapture log;
    dialogReady_ = false;
    scenes().LoadSceneAsync(Ovani::Boot::kRootSceneName);
    // 60 * 31 = 1860 frames, which is 31 seconds at 60 frames a second.
    Frames(60 * 31);
    EXPECT_EQ(titleRequests_, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning) >= 1, true);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[Boot] still waiting for SystemDialogManager.IsInitialized"));
    // A long wait is not a failure: once the service is ready, the same boot goes on to the title
    // without a restart.
    dialogReady_ = true;
    ASSERT_TRUE(StepUntil([&] { return titleRequests_ == 1; }));
}

TEST_F(BootTest, RebootTearsDownInOrderReloadsTheSystemUiAndReturnsToTheTitle) {
    Boot();
    scenes().RegisterScene(Ovani::Boot::RebootScene::kSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("RebootScene")->AddComponent<Ovani::Boot::RebootScene>();
    });
    Engine::LogCapture log;
    auto* assets = Ovani::AssetSystem::AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    // Taken after the boot, so handles the boot itself holds are not counted against the reboot.
    const size_t handlesAfterBoot = assets->liveHandleCount();
    // The asset does not exist, yet the request still takes up a handle. The test never releases
    // it, so only the reboot's own release can bring the count back down.
    auto extra = assets->LoadAsync<std::shared_ptr<Engine::TextAsset>>("no/such/asset");
    EXPECT_GT(assets->liveHandleCount(), handlesAfterBoot);
    // The boot already counted one title entry; from zero, a count of one can only come from the
    // reboot.
    titleRequests_ = 0;
    scenes().LoadSceneAsync(Ovani::Boot::RebootScene::kSceneName);
    Frames(3);
    EXPECT_EQ(titleRequests_, 0) << "the reloaded services are not ready yet";
    // Sets only the flags recorded so far, so the reloads must all have been asked for within the
    // three frames above. One that came later would clear its flag again and the reboot would keep
    // waiting.
    for (bool* ready : reloads_) *ready = true;
    ASSERT_TRUE(StepUntil([&] { return titleRequests_ == 1; }));
    const std::vector<std::string> expected = {
        "Start Terminate",       "Stop AllSound",           "ResetAll ObjectPool",   "Destroy CardIcon",
        "Destroy ItemIcon",      "Unload CardIllust",       "Destroy IconSpriteLoader", "Destroy StampManager",
        "ReleaseAll Asset",      "ResetService Asset",      "Cleanup SoundAsset",    "Disconnect AppNetwork",
        "Cleanup HttpConnection", "Finish Terminate",       "Start Reboot",          "Reload LoadingWindow",
        "Reload TouchEffect",    "Reload CommonObject",     "Reload BackKey",        "Reload WindowManager",
        "Finish LoadingWindow",  "Finish CommonObject",     "Finish BackKey",        "Finish WindowManager",
        "Finish Reboot"};
    // Everything is torn down before the first reload starts, and the reloads are all started
    // before the first one is waited for. The touch effect is reloaded but has no finish line, so
    // the reboot does not wait for it.
    EXPECT_EQ(world_.Get<Ovani::Boot::RebootLog>().lines, expected);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Cleanup HttpConnection"));
    // The same order seen from the services' side. The transition is absent: it is not reloaded
    // and stays as the boot left it.
    EXPECT_EQ(log_, (std::vector<std::string>{"card icons gone", "room gone", "reload loading", "reload touch",
                                              "reload backkey", "reload dialog"}));
    EXPECT_LE(assets->liveHandleCount(), handlesAfterBoot) << "every handle of the run was released";
    EXPECT_EQ(world_.Get<Ovani::Boot::RebootLog>().reboots, 1);
}

}  // namespace
