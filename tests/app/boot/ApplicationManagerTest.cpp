// The application object: quality detection from the packaged table and its level mapping, the
// log routing, pause and resume (suspend save, deep-link confirmation), frame rate and time scale.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/ApplicationManager.h"
#include "app/settings/GameSettings.h"
#include "data/user/UserDataManager.h"
#include "engine/loop/LoopFixture.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::ApplicationManager;
using Ovani::ApplicationState;
using Ovani::QualitySettingsController;
using Level = ApplicationManager::QualityLevel;

// Gives each test an empty directory as the application's root, so quality tables and saved
// settings do not pass from one test to another.
class ApplicationManagerTest : public loop_test::LoopTest {
protected:
    ApplicationManagerTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-app-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters, which is why it gets the
        // string's own writable buffer.
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        QualitySettingsController::CreateList();
    }
    ~ApplicationManagerTest() override {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the test program.
        std::filesystem::remove_all(root_, ec);
    }

    // Binary mode keeps line endings as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before the application object reads it.
    void WriteQualityTable(const std::string& text) {
        std::ofstream(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "QualitySettings.txt",
                      std::ios::binary)
            << text;
    }
    // The application object with its quality controller on a child, through its first frame.
    ApplicationManager* Create(bool suppressLogs = false) {
        // Set before the component is added, since it is the setting the new object starts with.
        ApplicationManager::Statics().suppressLogsOnCreate = suppressLogs;
        auto* host = Engine::SceneObject::Create("ApplicationManager");
        auto* child = Engine::SceneObject::Create("QualitySettings");
        child->SetParent(host, false);
        child->AddComponent<QualitySettingsController>();
        auto* manager = host->AddComponent<ApplicationManager>();
        loop().Step();
        return manager;
    }
    static std::string EngineLevelName() {
        return Engine::QualitySettings::names()[Engine::QualitySettings::GetQualityLevel()];
    }

    std::filesystem::path root_;
};

// The header and rows without a comma are passed over, and names are compared without spaces and
// case: "Adreno (TM) 640" and "adreno(tm)640" both become "adreno(tm)640". No match, or a level
// that is not known, gives Middle.
TEST(QualityTable, FirstMatchingRowWinsAndMiddleOtherwise) {
    const std::string table =
        "GPU,Level\n"
        "Mali-G52 MC2,low\n"
        "Adreno (TM) 640,High\n"
        "short line\n"
        "Adreno (TM) 650,Ultra\n"
        "PowerVR Rogue GE8320 ,Low\r\n";
    struct Case {
        const char* device;
        Level level;
    };
    const Case cases[] = {
        {"Mali-G52 MC2", Level::Low},      {"adreno(tm)640", Level::High},  // spaces and case ignored
        {"PowerVR Rogue GE8320", Level::Low},  // CRLF and trailing space
        {"Adreno (TM) 650", Level::Middle},    // not a level name
        {"Unknown GPU", Level::Middle},        {"gpu", Level::Middle},  // the header is not a row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationManager::MatchQualityTable(table, c.device), c.level) << c.device;
    }
    // A row with an empty pattern matches every device; the rows after it are never reached.
    EXPECT_EQ(ApplicationManager::MatchQualityTable("h,l\n,high\nMali-G52 MC2,low\n", "Mali-G52 MC2"), Level::High);
}

TEST_F(ApplicationManagerTest, FirstStartDetectsTheQualityAndLaterStartsKeepTheStoredOne) {
    WriteQualityTable("GPU,Level\nTest GPU,Low\n");
    // Differs from the table's "Test GPU" in case only and still has to match; it is set before
    // Create because detection happens during the first start.
    Engine::SystemInfo::state().graphicsDeviceName = "test gpu";
    Engine::LogCapture log;
    ApplicationManager* first = Create();
    EXPECT_TRUE(first->GameSettings().IsInitialStartUp);
    // Low is stored as 0, which the engine side shows as "Very Low" with a detail limit of 1000.
    EXPECT_EQ(first->GameSettings().QualityNum, 0);
    EXPECT_TRUE(log.Contains("Matched GPU name: Test GPU\nApply quality level: Low"));
    EXPECT_TRUE(log.Contains("Initial quality level: Very Low"));
    EXPECT_TRUE(log.Contains("Device infomation\nOS: "));
    EXPECT_EQ(EngineLevelName(), "Very Low");
    EXPECT_EQ(Engine::QualitySettings::GlobalMaximumLOD(), 1000);
    // Saving before the object is destroyed is what gives the second start a stored choice to
    // keep.
    first->GameSettings().Save();
    Engine::DestroyImmediate(first->sceneObject());

    // The table changes; the stored choice stands.
    WriteQualityTable("GPU,Level\n,High\n");
    // Drops the first start's lines, which would otherwise make the check for a missing "Initial
    // quality level" fail.
    log.Clear();
    ApplicationManager* second = Create();
    EXPECT_EQ(second->GameSettings().QualityNum, 0);
    EXPECT_FALSE(log.Contains("Initial quality level"));
    EXPECT_EQ(EngineLevelName(), "Very Low");
}

// The game's levels sit one name lower than their engine counterparts suggest: level 0 is "Very
// Low" and level 1 is "Low". A number above 2, such as 7, is treated like 2.
TEST_F(ApplicationManagerTest, LevelsMapToEngineNamesAndDetailLimits) {
    ApplicationManager* m = Create();
    QualitySettingsController* controller = m->GetQualitySettingsController();
    ASSERT_NE(controller, nullptr);
    struct Case {
        int level;
        const char* name;
        int lod;
    };
    for (const Case& c : {Case{0, "Very Low", 1000}, Case{1, "Low", 2000}, Case{2, "Medium", 3000}, Case{7, "Medium", 3000}}) {
        controller->SetLevel(c.level);
        EXPECT_EQ(EngineLevelName(), c.name) << c.level;
        EXPECT_EQ(Engine::QualitySettings::GlobalMaximumLOD(), c.lod) << c.level;
    }
    // A name the engine does not know leaves the level as it was.
    controller->SetLevelName("Extreme");
    EXPECT_EQ(EngineLevelName(), "Medium");
}

TEST_F(ApplicationManagerTest, MissingQualityTableGivesMiddle) {
    Engine::LogCapture log;
    ApplicationManager* m = Create();
    // 1 is Middle, the same result as for a device that no row matches; the unreadable file costs
    // a warning and nothing more.
    EXPECT_EQ(m->GameSettings().QualityNum, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "quality table could not be read"));
}

// Without a capture, so the lines reach the installed handler.
TEST_F(ApplicationManagerTest, SuppressedLogsDropInfoTurnWarningsIntoBreadcrumbsAndPassErrorsOn) {
    std::vector<std::string> device;
    Engine::Debug::SetHandler([&](Engine::LogType, std::string_view m) { device.emplace_back(m); });
    ApplicationManager* m = Create(/*suppressLogs=*/true);
    // The cast is not checked at run time, so it relies on the manager's default breadcrumbs being
    // the recording kind.
    auto crumbs = std::static_pointer_cast<Ovani::RecordingCrashBreadcrumbs>(m->breadcrumbs);
    EXPECT_TRUE(m->SuppressOutputLogs());
    // Start-up may have written lines and breadcrumbs already; the list is emptied and the count
    // noted, so that only the three calls below are measured.
    device.clear();
    const size_t before = crumbs->breadcrumbs().size();

    Engine::Debug::Log("an info line");
    Engine::Debug::LogWarning("a warning");
    Engine::Debug::LogError("an error");
    EXPECT_EQ(device, (std::vector<std::string>{"an error"}));
    const auto all = crumbs->breadcrumbs();
    // Exactly one more: the warning becomes a breadcrumb, while the info line and the error leave
    // none.
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back().name, "Warning");
    EXPECT_EQ(all.back().type, "log");
    EXPECT_EQ(all.back().metadata, (std::map<std::string, std::string>{{"message", "a warning"}}));

    m->SetSuppressOutputLogs(true);  // the same value again changes nothing
    m->SetSuppressOutputLogs(false);
    Engine::Debug::Log("info again");
    EXPECT_EQ(device.back(), "info again");
    EXPECT_EQ(Engine::Debug::FilterLevel(), Engine::LogType::Log);

    // Going away leaves the logger as it was found.
    m->SetSuppressOutputLogs(true);
    Engine::DestroyImmediate(m->sceneObject());
    Engine::Debug::Log("after");
    EXPECT_EQ(device.back(), "after");
    // The handler refers to a local vector, so it has to be removed before the test returns.
    Engine::Debug::SetHandler({});
}

// Stands in for the running battle and notes each state it is asked to save for.
struct FakeBattle : Ovani::IBattleSuspend {
    bool ok = true, multi = false;
    std::vector<ApplicationState> stacked;
    bool IsOk() const override { return ok; }
    bool IsMultiplay() const override { return multi; }
    void StackInterruptedData(ApplicationState s) override { stacked.push_back(s); }
};

// A save needs a battle that is present, reports itself ok and is not multiplayer; the cases take
// away one of these at a time.
TEST_F(ApplicationManagerTest, PauseSavesOnlyARunningSinglePlayerBattle) {
    Create();
    struct Case {
        bool hasBattle, ok, multi, saves;
    };
    for (const Case& c : {Case{true, true, false, true}, Case{true, true, true, false}, Case{true, false, false, false},
                          Case{false, false, false, false}}) {
        // A new object per case starts with an empty list, so a save cannot be left over from the
        // case before.
        auto battle = std::make_shared<FakeBattle>();
        battle->ok = c.ok;
        battle->multi = c.multi;
        world_.Provide<Ovani::IBattleSuspend>(c.hasBattle ? battle : nullptr);
        world_.Get<Engine::SceneManager>().SendApplicationPause(true);
        // Resuming must add nothing: a saving case expects exactly one entry, Pause.
        world_.Get<Engine::SceneManager>().SendApplicationPause(false);
        EXPECT_EQ(battle->stacked, c.saves ? std::vector<ApplicationState>{ApplicationState::Pause}
                                           : std::vector<ApplicationState>{});
    }
}

// OK goes to the title and keeps the link, Cancel forgets the link and stays; with a battle stored
// or no account there is no question at all.
TEST_F(ApplicationManagerTest, ResumeWithAPendingDeepLinkAsksBeforeGoingToTheTitle) {
    ApplicationManager* m = Create();
    struct Shown {
        std::string title, message;
        std::function<void()> ok, cancel;
    };
    std::vector<Shown> dialogs;
    int reboots = 0;
    // Takes the place of the system dialog and keeps both callbacks, so the test can press either
    // answer by calling it.
    m->hooks.openOkCancelDialog = [&](const std::string& t, const std::string& msg, std::function<void()> ok,
                                      std::function<void()> cancel) { dialogs.push_back({t, msg, ok, cancel}); };
    m->hooks.rebootToTitle = [&] { ++reboots; };
    auto& user = Ovani::Utility::UserDataManager::Instance();
    // Puts the link back each time, since the answers and the silent cases may have emptied it.
    auto resumeWithLink = [&] {
        user.schemeURI = "ovani://friend?code=1";
        m->OnApplicationPause(false);
    };

    user.SavedData().UserCode = 42;
    resumeWithLink();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "確認");
    EXPECT_EQ(dialogs[0].message, ApplicationManager::MSG_CHECK_SCHEME);
    dialogs[0].ok();
    EXPECT_EQ(reboots, 1);
    EXPECT_EQ(user.schemeURI, "ovani://friend?code=1");  // kept for the next pass

    resumeWithLink();
    ASSERT_EQ(dialogs.size(), 2u);
    dialogs[1].cancel();
    EXPECT_TRUE(user.schemeURI.empty());
    EXPECT_EQ(reboots, 1);

    // A battle in progress, or no account yet: the link is dropped without a dialog.
    user.SavedData().GameID = "game-1";
    resumeWithLink();
    EXPECT_TRUE(user.schemeURI.empty());
    // Cleared so that the missing user code is the only reason left for the last case.
    user.SavedData().GameID.clear();
    user.SavedData().UserCode = 0;
    resumeWithLink();
    EXPECT_TRUE(user.schemeURI.empty());
    // Still the two dialogs from before: neither of the last resumes opened one.
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(ApplicationManagerTest, FrameRateAndTimeScaleReachTheEngine) {
    ApplicationManager* m = Create();
    // The rate is both remembered in the statics and passed on to the engine.
    m->ChangeFrameRate(30);
    EXPECT_EQ(ApplicationManager::Statics().FrameRate, 30);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 30);
    ApplicationManager::SetTimeScale(0.4f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.4f);
    // The scale is set through a static call and not on this object, so the test puts it back to
    // normal speed itself.
    ApplicationManager::SetTimeScale(1.0f);
}

}  // namespace
