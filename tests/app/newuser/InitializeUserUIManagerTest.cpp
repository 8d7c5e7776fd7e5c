// The new-user screens on the scene: a player taps through name entry, download and comic to the
// movie; the labels, the canvas rule, the name filter, the back key and the error dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include "NewUserFixture.h"
#include "app/newuser/InitializeUserSceneBuilder.h"
#include "app/newuser/InitializeUserUIManager.h"
#include "engine/anim/MoviePlayer.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"

namespace newuser_test {
namespace {

using Ovani::NewUser::InitializeUserDownloadDialogController;
using Ovani::NewUser::InitializeUserUIManager;
using Error = InitializeUserScene::Error;

// Puts the real screens between the scene and the test. The test acts by tapping controls by name
// and reads the results from the screens themselves, from the recorders below and from the
// fixture's log_.
class NewUserScreensTest : public NewUserTest {
protected:
    // The size is fixed before any screen is built, so layout does not depend on a default
    // resolution.
    NewUserScreensTest() { client_.world().Get<Engine::ScreenState>().SetResolution(1080, 1920); }

    // Builds the screens into the active scene and replaces their outside services with recorders.
    // Effects and music share one list, with music marked by "bgm:" or "stop-bgm", so a single
    // comparison also checks their order. ui_ is a plain pointer to a component and must not be
    // used once its scene object is destroyed.
    InitializeUserUIManager* MakeScreens() {
        auto& scene = client_.world().Get<Engine::SceneManager>().GetActiveScene();
        ui_ = InitializeUserUIManager::Build(scene);
        InitializeUserUIManager::Services s;
        s.playSe = [this](const std::string& cue, float) { sounds_.push_back(cue); };
        s.playBgm = [this](const std::string& cue, bool, float) { sounds_.push_back("bgm:" + cue); };
        s.stopBgm = [this](float) { sounds_.push_back("stop-bgm"); };
        s.enableBackKey = [this] { ++backKeyEnables_; };
        // Keeps a copy of the delegate, so a test can fire it later as a press of the back key.
        // Only the latest action is held, and removal empties it, so an empty backKey_ means the
        // screens have no back action at that moment.
        s.pushBackKey = [this](const Engine::Delegate<void()>& action) {
            backKey_ = [action] { action.Invoke(); };
            ++backKeyIds_;
        };
        s.removeBackKey = [this](const Engine::Delegate<void()>&) { backKey_ = nullptr; };
        s.fatalError = [this](const std::string& message, const std::string& title) {
            dialogs_log_.push_back(title + "|" + message);
        };
        // Both dialog hooks write "title|message" although their parameters come in opposite
        // order. Only this one receives an OK action, which is stored for the test to run.
        s.showOneButtonDialog = [this](const std::string& title, const std::string& message, std::function<void()> ok) {
            dialogs_log_.push_back(title + "|" + message);
            dialogOk_ = std::move(ok);
        };
        s.reboot = [this] { ++reboots_; };
        ui_->SetServices(std::move(s));
        return ui_;
    }

    // The scene with its screens, through the set-up to the name entry.
    void OpenScreens(int64_t downloadSize = 0) {
        download_.totalSize = downloadSize;
        // The screens have to exist before MakeScene activates the scene, because the listener
        // hook below returns whatever ui_ holds when it is called.
        MakeScreens();
        auto services = FakeServices();
        // The screens take the place of the recording listener, so callbacks such as OnStartDL no
        // longer appear in log_. What remains there are the service hooks and the fake download,
        // for example StartDownload and ChangeToOutGame.
        services.findListener = [this]() -> InitializeUserScene::IListener* { return ui_; };
        MakeScene(std::move(services));
        ASSERT_TRUE(FramesUntil([&] { return ui_->nameInputDialog->IsShown(); }));
    }

    // What the player does: tap the field, then type.
    void TypeName(const std::string& text) {
        ASSERT_TRUE(Tap("NameInputField"));
        ui_->nameInputDialog->inputField->Type(text);
    }
    // A player's tap comes a moment after the control appeared (its first frame has run).
    Engine::UiDriver::Result Tap(const std::string& name) {
        Frame();
        Engine::UiDriver driver(client_.world());
        auto r = driver.Tap(name);
        // One more frame lets the effects of the tap run before the caller looks at the screens.
        Frame();
        return r;
    }
    // True only at full opacity, so a comic that is still fading in does not count as shown.
    bool ComicShown() const { return ui_->comic->canvasGroup->alpha() == 1.0f; }

    InitializeUserUIManager* ui_ = nullptr;
    std::vector<std::string> sounds_;
    std::vector<std::string> dialogs_log_;
    std::function<void()> backKey_;
    std::function<void()> dialogOk_;
    int backKeyIds_ = 0;
    int backKeyEnables_ = 0;
    int reboots_ = 0;
};

// Follows one player from the first screen to the finished account. It checks the joins between
// the steps: button states, sounds, who holds the back key, when the name is stored, and that a
// double tap on skip hands over only once.
TEST_F(NewUserScreensTest, PlayerTapsFromNameEntryThroughDownloadAndSkippedMovieToTheOutGame) {
    OpenScreens(1'500'000);
    EXPECT_EQ(sounds_, (std::vector<std::string>{"stop-bgm", "bgm:bgm_home_noon"}));
    EXPECT_EQ(backKeyEnables_, 1);

    auto* field = ui_->nameInputDialog->inputField.get();
    auto* ok = ui_->nameInputDialog->okButton.get();
    EXPECT_FALSE(ok->Interactable());
    TypeName("ボ😀ール");  // a character outside the Basic Multilingual Plane is refused
    EXPECT_EQ(field->text(), "ボール");
    EXPECT_TRUE(ok->Interactable());
    // One Backspace for each of the three characters kept, since the refused one never entered the
    // field. The button has to follow deletions as well as typing.
    for (int i = 0; i < 3; ++i) field->Backspace();
    EXPECT_FALSE(ok->Interactable());  // the last character deleted
    field->Type("ボール");

    server_.SetFixtureData("/user/validate_name", ValidReply(true));
    ASSERT_TRUE(Tap("NameInputOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->nameDialog->IsShown(); }));
    EXPECT_EQ(ui_->nameDialog->nameText->text(), "ボール");
    EXPECT_EQ(scene_->UserName(), "ボール");
    EXPECT_TRUE(static_cast<bool>(backKey_));

    ASSERT_TRUE(Tap("NameConfirmOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->downloadDialog->IsShown(); }));
    // The confirmation registered a back action, and leaving it by OK must take that action away.
    // Otherwise the back key would act on a dialog that is no longer open.
    EXPECT_FALSE(static_cast<bool>(backKey_));
    EXPECT_EQ(user().TutorialUserName, "ボール");
    EXPECT_EQ(ui_->downloadDialog->sizeText->text(), "ダウンロードサイズ：約2MB");

    sounds_.clear();
    ASSERT_TRUE(Tap("DownloadOKButton"));
    // The download starts only after the change to the comic, which is why the comic can be
    // expected at full opacity just below.
    ASSERT_TRUE(FramesUntil([&] { return Logged("StartDownload"); }));
    EXPECT_EQ(sounds_, (std::vector<std::string>{"se_sys_tap01", "manga_read_start"}));
    EXPECT_TRUE(ComicShown());
    ASSERT_TRUE(FramesUntil([&] { return ui_->comic->LastPageButton()->Interactable(); }));
    EXPECT_EQ(ui_->comic->ProgressText()->text(), "100%");
    EXPECT_FLOAT_EQ(ui_->comic->ProgressBar()->fillAmount(), 1.0f);

    // The clip is registered under the path the movie component uses, and this has to happen
    // before the Next button starts playback.
    client_.world().Get<Engine::MovieLibrary>().Register(ui_->movie->movieComponent->moviePath, {120, 30000, 1000});
    sounds_.clear();
    ASSERT_TRUE(Tap("NextButton"));
    EXPECT_EQ(sounds_, (std::vector<std::string>{"se_sys_tap01", "manga_read_end", "stop-bgm"}));
    auto* movie = ui_->movie.get();
    ASSERT_TRUE(FramesUntil([&] { return movie->movieComponent->player().status() == Engine::MovieStatus::Playing; }));
    EXPECT_FALSE(movie->IsSkipVisible());
    ASSERT_TRUE(Tap("MovieTapArea"));
    EXPECT_TRUE(movie->IsSkipVisible());
    // The first tap on the movie only reveals this button. Frames still take no game time here, so
    // its three-second hiding cannot fall between the taps.
    ASSERT_TRUE(Tap("MovieSkipButton"));
    ASSERT_TRUE(Tap("MovieSkipButton"));  // a second tap before the scene moves on
    ASSERT_TRUE(FramesUntil([&] { return Logged("ChangeToOutGame"); }));

    // Long after the skip the stopped movie does not finish a second time.
    clock_->set_delta(1.0 / 60.0);
    // 400 frames at 1/60 s are about 6.7 seconds of game time, during which a late end of the
    // movie would show up as a second finish or a second hand-over.
    for (int i = 0; i < 400; ++i) Frame();
    EXPECT_EQ(movie->finishCount(), 1);
    EXPECT_EQ(CountLogged("ChangeToOutGame"), 1);
    EXPECT_EQ(CountLogged("CreateInnerMaster"), 1);

    // The out-game tutorial draws a card and enters the scene again: the account is made with
    // the confirmed name.
    Engine::DestroyImmediate(ui_->sceneObject());
    Engine::DestroyImmediate(scene_->sceneObject());
    // Back to zero before account requests go out, because their time-out runs on the frame clock.
    clock_->set_delta(0.0);
    Ovani::Utility::UserDataManager::Instance().tutorialGachaCardMasterId = 1002;
    log_.clear();
    MakeScene(FakeServices(false));
    ASSERT_TRUE(FramesUntil([&] { return Logged("ChangeToOutGame"); }));
    EXPECT_TRUE(user().IsSignupComplete());
    const auto captured = server_.captured();
    auto signUp = std::find_if(captured.begin(), captured.end(), [](const auto& c) { return c.path == "/user/sign_up"; });
    ASSERT_NE(signUp, captured.end());
    // The body is binary, but the name's UTF-8 bytes stand in it unbroken, so a plain substring
    // search finds it.
    const std::string body(signUp->body.begin(), signUp->body.end());
    EXPECT_NE(body.find("ボール"), std::string::npos);
    EXPECT_EQ(Ovani::AttributionService::Current().events.back().name, "finish_tutorial");
}

// With a size of 0 the download dialog is skipped and the comic opens with its last-page button
// already usable. This is also the test in which the movie ends by itself and not by a skip.
TEST_F(NewUserScreensTest, NothingToDownloadOpensTheComicReadyAndTheMovieEndFinishesOnce) {
    OpenScreens(0);
    server_.SetFixtureData("/user/validate_name", ValidReply(true));
    TypeName("ボール");
    ASSERT_TRUE(Tap("NameInputOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->nameDialog->IsShown(); }));
    ASSERT_TRUE(Tap("NameConfirmOKButton"));
    // Waits for the mask to be inactive as well as for the comic to be opaque, so the Next button
    // is tapped only after the cross-fade has ended.
    ASSERT_TRUE(FramesUntil([&] { return ComicShown() && !ui_->screenMask->sceneObject()->activeSelf(); }));
    EXPECT_FALSE(ui_->downloadDialog->IsShown());
    EXPECT_EQ(ui_->comic->ProgressText()->text(), "100%");
    EXPECT_TRUE(ui_->comic->LastPageButton()->Interactable());

    client_.world().Get<Engine::MovieLibrary>().Register(ui_->movie->movieComponent->moviePath, {60, 30000, 1000});
    // Gives each frame game time so that the movie can play through to its end; with the fixture's
    // zero delta it would be left waiting.
    clock_->set_delta(1.0 / 60.0);
    ASSERT_TRUE(Tap("NextButton"));
    ASSERT_TRUE(FramesUntil([&] { return Logged("ChangeToOutGame"); }));
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(ui_->movie->finishCount(), 1);
    EXPECT_EQ(CountLogged("ChangeToOutGame"), 1);
}

TEST_F(NewUserScreensTest, RefusedNameShowsTheInvalidDialogAndTheBackKeyActsAsItsOK) {
    OpenScreens();
    server_.SetFixtureData("/user/validate_name", ValidReply(false));
    TypeName("ばつ");
    ASSERT_TRUE(Tap("NameInputOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->errorNameDialog->IsShown(); }));
    EXPECT_FALSE(ui_->nameInputDialog->IsShown());
    ASSERT_TRUE(static_cast<bool>(backKey_));
    // The call goes through a copy because the action leads to removeBackKey, which sets backKey_
    // to null. Running backKey_ itself would destroy the function while it is executing.
    auto back = backKey_;
    back();
    ASSERT_TRUE(FramesUntil([&] { return ui_->nameInputDialog->IsShown(); }));
    EXPECT_FALSE(ui_->errorNameDialog->IsShown());
    EXPECT_FALSE(static_cast<bool>(backKey_));
    // Closing the refusal leaves the name entry as the one active dialog, so the refusal is really
    // gone from the list and not just hidden behind it.
    EXPECT_EQ(ui_->ActiveDialogs().size(), 1u);

    // The confirmation's Cancel returns to the entry as well, and the name can be sent again.
    server_.SetFixtureData("/user/validate_name", ValidReply(true));
    // Nothing is typed again: the entry still holds the refused text, and sending it a second time
    // must reach the server, as the count of 2 below confirms.
    ASSERT_TRUE(Tap("NameInputOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->nameDialog->IsShown(); }));
    ASSERT_TRUE(Tap("NameConfirmCancelButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->nameInputDialog->IsShown(); }));
    EXPECT_EQ(server_.CountFor("/user/validate_name"), 2u);
    // Being accepted by the server does not store the name. Cancel leaves it empty, and only the
    // confirmation's OK writes it.
    EXPECT_EQ(user().TutorialUserName, "");
}

// Calls OnError on the screens directly, so every error can be tried on one open set of screens.
// An empty `shown` means no dialog is expected: for RequestError the scene side already has a
// fatal dialog open, and a second one would cover it.
TEST_F(NewUserScreensTest, DownloadErrorsShowTheirDialogsAndOKRebootsToTheTitle) {
    struct Case {
        Error error;
        std::string shown;
        bool rebootsOnOk;
    };
    const Case cases[] = {
        {Error::DLFailed,
         std::string(InitializeUserUIManager::TITLE_FAILED_DOWNLOAD) + "|" + InitializeUserUIManager::MSG_FAILED_DOWNLOAD,
         true},
        {Error::DLOutOfDiskSpace,
         std::string(InitializeUserUIManager::TITLE_CHECK_STORAGE) + "|" + InitializeUserUIManager::MSG_CHECK_STORAGE, true},
        {Error::DLInitFailed, "通信エラー|通信エラーが発生しました\nタイトルへ戻ります", false},
        {Error::RequestError, "", false},
    };
    OpenScreens();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error));
        dialogs_log_.clear();
        // Dropped so that the OK action of an earlier case cannot stand in for one this case
        // failed to provide.
        dialogOk_ = nullptr;
        const int reboots = reboots_;
        ui_->OnError(*scene_, c.error);
        if (c.shown.empty()) {
            EXPECT_TRUE(dialogs_log_.empty());
            continue;
        }
        ASSERT_EQ(dialogs_log_, std::vector<std::string>{c.shown});
        if (c.rebootsOnOk) {
            ASSERT_TRUE(static_cast<bool>(dialogOk_));
            dialogOk_();
            EXPECT_EQ(reboots_, reboots + 1);
        }
    }
}

// Destroys the screens between the tap on download OK and the start of the download. The pending
// fade must not call on into the scene afterwards, so nothing is started and the scene stays in
// Idle.
TEST_F(NewUserScreensTest, ScreensGoneDuringTheComicFadeStartNothing) {
    OpenScreens(5000);
    server_.SetFixtureData("/user/validate_name", ValidReply(true));
    TypeName("ボール");
    ASSERT_TRUE(Tap("NameInputOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->nameDialog->IsShown(); }));
    ASSERT_TRUE(Tap("NameConfirmOKButton"));
    ASSERT_TRUE(FramesUntil([&] { return ui_->downloadDialog->IsShown(); }));
    ASSERT_TRUE(Tap("DownloadOKButton"));
    // Makes sure the fade is really in progress; without it the test could pass although the
    // screens were destroyed too early or too late.
    ASSERT_TRUE(ui_->screenMask->sceneObject()->activeSelf());  // the cross-fade runs
    Engine::DestroyImmediate(ui_->sceneObject());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(Logged("StartDownload"));
    EXPECT_EQ(scene_->CurrentState(), InitializeUserScene::MainIndex::Idle);
}

TEST(NewUserLabels, DownloadSizeAndProgressTexts) {
    // The expected texts fit megabytes of 1,000,000 bytes rounded up, so 1 byte gives 1MB and
    // 1,500,000 gives 2MB. From 1000MB on the figure is divided by 1024 and shown with two
    // decimals: 999,500,000 rounds up to 1000MB, and 1000 / 1024 gives 0.98GB.
    const std::pair<int64_t, const char*> sizes[] = {
        {1, "ダウンロードサイズ：約1MB"},
        {1'500'000, "ダウンロードサイズ：約2MB"},
        {999'000'000, "ダウンロードサイズ：約999MB"},
        {999'500'000, "ダウンロードサイズ：約0.98GB"},
        {1'000'000'000, "ダウンロードサイズ：約0.98GB"},
        {3'000'000'000, "ダウンロードサイズ：約2.93GB"},
    };
    for (const auto& [size, label] : sizes) {
        EXPECT_EQ(InitializeUserDownloadDialogController::DownloadSizeLabel(size), label) << size;
    }
    // Progress is cut off, not rounded: 0.999 gives 99%, so 100% appears only when the work is
    // complete.
    const std::pair<float, const char*> progress[] = {{0.0f, "0%"}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    for (const auto& [p, label] : progress) EXPECT_EQ(InitializeUserUIManager::ProgressLabel(p), label) << p;
}

TEST_F(NewUserScreensTest, CanvasMatchesWidthOnTallScreensAndInsetsTheSafeArea) {
    MakeScreens();
    struct Case {
        int w, h, rate;
        float match, bottom, top;
    };
    // The rate is width * 1000 / height without its fraction: 1080 by 1920 gives 562.5 and so 562,
    // and one pixel more in height still gives 562 and the same layout. The cases alternate on one
    // set of screens, so the third also checks that the insets of the tall case return to zero.
    for (const Case c : {Case{1080, 1920, 562, 1.0f, 0.0f, 0.0f}, Case{1080, 2160, 500, 0.0f, 34.0f, -54.0f},
                         Case{1080, 1921, 562, 1.0f, 0.0f, 0.0f}, Case{1080, 2400, 450, 0.0f, 34.0f, -54.0f}}) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(InitializeUserUIManager::AspectRate(c.w, c.h), c.rate);
        ui_->FitCanvas(c.w, c.h);
        EXPECT_EQ(ui_->canvasScaler->matchWidthOrHeight, c.match);
        auto* safe = ui_->safeAreas.front().get();
        EXPECT_EQ(safe->offsetMin().y, c.bottom);
        // The top inset is negative because offsetMax moves the upper edge down, while the
        // positive offsetMin moves the lower edge up.
        EXPECT_EQ(safe->offsetMax().y, c.top);
    }
}

TEST_F(NewUserScreensTest, SkipButtonHidesThreeSecondsAfterTheLastTap) {
    MakeScreens();
    Frame();  // the screens start
    auto* movie = ui_->movie.get();
    clock_->set_delta(0.25);
    movie->ShowSkip();
    EXPECT_TRUE(movie->IsSkipVisible());
    for (int i = 0; i < 9; ++i) Frame();   // 2 s
    movie->ShowSkip();                     // restarts the 3 s
    for (int i = 0; i < 11; ++i) Frame();  // 2.5 s since the last tap
    EXPECT_TRUE(movie->IsSkipVisible());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(movie->IsSkipVisible());
}

}  // namespace
}  // namespace newuser_test

namespace newuser_test {
namespace {

// Goes through the registered scene builder instead of MakeScene, so scene_ stays null and helpers
// that read it, such as SettleInIdle, cannot be used here.
TEST_F(NewUserTest, SceneLoadsWithItsScreensOnlyOnTheFirstVisit) {
    auto& scenes = client_.world().Get<Engine::SceneManager>();
    Ovani::NewUser::RegisterInitializeUserScene(scenes, [this](InitializeUserScene::Services& s) {
        auto fake = FakeServices();
        fake.findListener = s.findListener;  // the screens the scene made
        // MakeScene normally connects the fake download to the scene. Here the registration hook
        // does it, and the second load replaces the pointer to the first scene in the same way.
        fake.registerDownloadListener = [this](Ovani::DownloadManager::IListener& scene) { download_.scene = &scene; };
        s = fake;
    });
    scenes.LoadScene("InitializeUserScene");
    ASSERT_TRUE(FramesUntil([] {
        auto* ui = InitializeUserUIManager::Instance();
        return ui && ui->nameInputDialog->IsShown();
    }));

    // The card id is what changes between the two loads of the same scene name; with it set, the
    // scene goes straight to making the account.
    Ovani::Utility::UserDataManager::Instance().tutorialGachaCardMasterId = 1002;
    log_.clear();
    scenes.LoadScene("InitializeUserScene");
    ASSERT_TRUE(FramesUntil([&] { return Logged("ChangeToOutGame"); }));
    // Null shows two things: the first visit's screens went away with their scene, and the second
    // load built none.
    EXPECT_EQ(InitializeUserUIManager::Instance(), nullptr);
    EXPECT_TRUE(user().IsSignupComplete());
}

}  // namespace
}  // namespace newuser_test
