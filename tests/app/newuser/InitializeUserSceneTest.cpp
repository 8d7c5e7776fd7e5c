// The new-user scene's two visits against the game API stand-in: which jobs run in which order,
// the name check, the download and its storage check, account creation, and what a failure leads
// to.
#include <gtest/gtest.h>

#include "NewUserFixture.h"
#include "app/scene/SceneID.h"
#include "app/scene/TransitionManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"

namespace newuser_test {
namespace {

using Error = InitializeUserScene::Error;
using State = InitializeUserScene::MainIndex;
using Kind = RecordingConnectionDialogs::Kind;

// Copies the stretch from the first `from` up to and including the next `to`. If `to` never
// follows, the copy runs to the end of the log, and if `from` is absent the result is empty, so a
// caller taking back() needs a log that holds `from`.
std::vector<std::string> Between(const std::vector<std::string>& log, const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& e : log) {
        if (e == from) in = true;
        if (in) out.push_back(e);
        if (in && e == to) break;
    }
    return out;
}

// Walks one scene through the whole first visit in the order a player would cause it: set-up, two
// name checks, confirmation, hand-over. Each step waits for a log entry first, because the scene's
// jobs run across frames and the public calls return before their work is done.
TEST_F(NewUserTest, FirstVisitSetsUpThenNamesThenHandsOverToTheOutGameTutorial) {
    MakeScene(FakeServices());
    ASSERT_TRUE(FramesUntil([&] { return Logged("OnInitializedTutorial"); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"OnSceneOpen", "OnStartJob", "DestroyFactory", "ResetObjectPool",
                                              "InitDL(Default,full)", "DeserializeMaster", "OnFinishJob",
                                              "OnInitializedTutorial"}));
    // The log entry alone does not show that the scene is back in Idle with no request pending, so
    // this waits for both before the next job is asked for.
    ASSERT_TRUE(SettleInIdle());

    // The same name twice is sent twice; the reply's flag reaches the screens.
    server_.SetFixtureData("/user/validate_name", ValidReply(true));
    for (int i = 0; i < 2; ++i) {
        scene_->ValidateUserName("ボール");
        // The count is compared with i + 1 rather than just looking for the entry: on the second
        // pass the first reply is still in the log, and only a second one makes the count 2.
        ASSERT_TRUE(FramesUntil([&, i] { return CountLogged("OnValidateText(true)") == i + 1; }));
        ASSERT_TRUE(SettleInIdle());
    }
    EXPECT_EQ(server_.CountFor("/user/validate_name"), 2u);
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().TutorialUserName, "");  // not before the confirmation

    // Nothing to download: the comic opens at once.
    log_.clear();
    scene_->ConfirmUserName();
    ASSERT_TRUE(FramesUntil([&] { return Logged("OnStandbyComics(false)"); }));
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().TutorialUserName, "ボール");
    EXPECT_FALSE(Logged("StartDownload"));

    // Emptied so that the wait below cannot be met by an OnFinishJob from an earlier job, and so
    // that the exact comparison covers this job alone.
    log_.clear();
    scene_->StartOutGameTutorial();
    ASSERT_TRUE(FramesUntil([&] { return Logged("OnFinishJob"); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"OnStartJob", "CreateInnerMaster", "RefleshCachedObject", "CreateFactory",
                                              "ChangeToOutGame", "OnFinishJob"}));
    // The server's record is not cleared during the test, so this is the traffic of the whole
    // visit: two name checks and one schedule request, with nothing sent by the set-up or the
    // confirmation.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/user/validate_name", "/user/validate_name", "/home/daily_schedule"}));
    // No account yet: the back key is left to the out-game tutorial.
    EXPECT_FALSE(Logged("EnableBackKey"));
}

TEST_F(NewUserTest, RefusedNameGoesBackToIdleWithoutConfirming) {
    OpenNameEntry();
    server_.SetFixtureData("/user/validate_name", ValidReply(false));
    scene_->ValidateUserName("x");
    ASSERT_TRUE(FramesUntil([&] { return Logged("OnValidateText(false)"); }));
    ASSERT_TRUE(SettleInIdle());
    EXPECT_EQ(Between(log_, "OnStartJob", "OnFinishJob").back(), "OnFinishJob");
    EXPECT_FALSE(Logged("OnStandbyComics(false)"));
}

// Tests the storage check on its boundary: with 5000 bytes to fetch, 5000 free is enough and 4999
// is not. In both cases the comic is announced first, so a shortage reaches the screens as an
// error after the comic has opened.
TEST_F(NewUserTest, DownloadRunsBehindTheComicWhenTheStorageHoldsIt) {
    struct Case {
        int64_t free;
        bool starts;
    };
    for (const Case c : {Case{5000, true}, Case{4999, false}}) {
        SCOPED_TRACE(c.free);
        log_.clear();
        download_.totalSize = 5000;
        freeStorage_ = c.free;
        OpenNameEntry();
        scene_->ConfirmUserName();
        ASSERT_TRUE(FramesUntil([&] { return Logged("OnStandbyDL(5000)"); }));
        // Cleared a second time because the set-up has already logged an OnFinishJob, which would
        // end the next wait at once.
        log_.clear();
        scene_->StartDL();
        ASSERT_TRUE(FramesUntil([&] { return Logged("OnFinishJob"); }));
        ASSERT_TRUE(SettleInIdle());
        if (c.starts) {
            // The progress entries follow from the fake's four busy frames: the counter goes 4 to
            // 3, 2 and 1 with 50 reported each time, then reaches 0, where it reports 100 and
            // finishes.
            EXPECT_EQ(log_, (std::vector<std::string>{"OnStartJob", "OnStandbyComics(true)", "StartDownload", "OnStartDL",
                                                      "OnUpdateDL(50)", "OnUpdateDL(50)", "OnUpdateDL(50)",
                                                      "OnUpdateDL(100)", "OnFinishDL", "OnFinishJob"}));
        } else {
            EXPECT_EQ(log_, (std::vector<std::string>{"OnStartJob", "OnStandbyComics(true)", "OnError(4)", "OnFinishJob"}));
        }
        // Each case gets a scene of its own. MakeScene points the shared fake download at the new
        // scene before activating it.
        Engine::DestroyImmediate(scene_->sceneObject());
    }
}

// Four download failures fold into two scene errors, depending on the phase. The fake reports an
// init failure from inside InitDownload, but a download failure only on its last busy frame, in
// place of the 100 percent and finish calls.
TEST_F(NewUserTest, DownloadFailuresMapToTheScenesErrors) {
    struct Case {
        DownloadFailure failure;
        bool duringInit;
        Error expected;
    };
    const Case cases[] = {
        {DownloadFailure::MasterInitFailed, true, Error::DLInitFailed},
        {DownloadFailure::SoundInitFailed, true, Error::DLInitFailed},
        {DownloadFailure::AssetDLFailed, false, Error::DLFailed},
        {DownloadFailure::SoundDLFailed, false, Error::DLFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        log_.clear();
        // The fake is shared by all cases, so both failures are reset first. Otherwise the
        // SoundInitFailed of the second case would still break the set-up of the third, which has
        // to reach the name entry.
        download_.initFailure = download_.downloadFailure = DownloadFailure::None;
        download_.totalSize = 10;
        (c.duringInit ? download_.initFailure : download_.downloadFailure) = c.failure;
        MakeScene(FakeServices());
        const std::string error = "OnError(" + std::to_string(static_cast<int>(c.expected)) + ")";
        if (c.duringInit) {
            ASSERT_TRUE(FramesUntil([&] { return Logged(error); }));
            ASSERT_TRUE(SettleInIdle());
            // A failed set-up does not open the name entry behind the error.
            EXPECT_FALSE(Logged("OnInitializedTutorial"));
        } else {
            ASSERT_TRUE(FramesUntil([&] { return Logged("OnInitializedTutorial"); }));
            ASSERT_TRUE(SettleInIdle());
            // Started directly, without a name check or confirmation, since only the download's
            // outcome matters here.
            scene_->StartDL();
            ASSERT_TRUE(FramesUntil([&] { return Logged(error); }));
            ASSERT_TRUE(SettleInIdle());
            EXPECT_FALSE(Logged("OnFinishDL"));
        }
        // The fake goes on counting down its busy frames after an init failure, so this also
        // checks that the error is passed on once and not again when the phase ends.
        EXPECT_EQ(CountLogged(error), 1);
        EXPECT_TRUE(dialogs_->shown().empty());  // the screens own these dialogs
        Engine::DestroyImmediate(scene_->sceneObject());
    }
}

// The fake's deserialize flow throws one frame after it starts, so the exception comes out of a
// running task and not out of the call that made it. The scene has to turn it into an error for
// the screens and still return to Idle.
TEST_F(NewUserTest, CachedTablesThatDoNotParseStopTheSetUp) {
    failDeserialize_ = true;
    MakeScene(FakeServices());
    ASSERT_TRUE(FramesUntil([&] { return Logged("OnError(2)"); }));
    ASSERT_TRUE(SettleInIdle());
    EXPECT_FALSE(Logged("OnInitializedTutorial"));
}

// The drawn card's id and the confirmed name are in place before the scene opens, and no listener
// is given. The log therefore holds only service calls, with no screen callbacks among them.
TEST_F(NewUserTest, SecondVisitCreatesTheAccountWithoutScreens) {
    Ovani::Utility::UserDataManager::Instance().tutorialGachaCardMasterId = 1002;
    user().TutorialUserName = "ボール";
    MakeScene(FakeServices(false));
    ASSERT_TRUE(FramesUntil([&] { return Logged("ChangeToOutGame"); }));
    // The order is part of the check: sign-up, authorize and sign-in come before the time, the
    // schedules and the mission list. The failure test below takes its request counts from
    // positions in this list.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/user/sign_up", "/user/authorize", "/user/sign_in", "/system/time",
                                                 "/quest/daily_schedule", "/gacha/daily_schedule", "/shop/daily_schedule",
                                                 "/regular_event/daily_schedule", "/banner/daily_schedule",
                                                 "/user_mission/list"}));
    EXPECT_TRUE(user().IsSignupComplete());
    // Once when the scene opens, once on the way into the out-game.
    EXPECT_EQ(log_, (std::vector<std::string>{"EnableBackKey", "EnableBackKey", "ChangeToOutGame"}));
    // ASSERT stops the test here if the count is wrong, because the following lines index the
    // first event.
    ASSERT_EQ(Ovani::AttributionService::Current().events.size(), 1u);
    EXPECT_EQ(Ovani::AttributionService::Current().events[0].name, "finish_tutorial");
    EXPECT_EQ(Ovani::AttributionService::Current().events[0].parameters.at("install_id"), user().InstallID());
    EXPECT_TRUE(dialogs_->shown().empty());
}

// A failed request, wherever it falls in the queue, stops the queue and leaves through a
// one-button dialog to the title; the last job's failure does not pass for success.
TEST_F(NewUserTest, FailedAccountRequestShowsTheDialogAndRebootsToTheTitle) {
    struct Case {
        const char* path;
        size_t requestsSent;
    };
    // requestsSent is the failing path's place in the queue: 1st, 4th and 10th. The third case
    // still expects all ten although the second got past sign-up, so an interrupted run is
    // repeated from its beginning.
    for (const Case c : {Case{"/user/sign_up", 1}, Case{"/system/time", 4}, Case{"/user_mission/list", 10}}) {
        SCOPED_TRACE(c.path);
        log_.clear();
        Ovani::Utility::UserDataManager::Instance().tutorialGachaCardMasterId = 1002;
        OvaniTest::GameApiServer::Script script;
        script.status = 2060;
        server_.Push(c.path, script);
        // The server keeps the requests of earlier cases, so only the difference from this point
        // belongs to the current one.
        const size_t before = server_.captured().size();
        MakeScene(FakeServices(false));
        ASSERT_TRUE(FramesUntil([&] { return dialogs_->IsOpen(Kind::Fatal); }));
        ASSERT_TRUE(SettleInIdle());
        // Extra frames give a queue that had wrongly carried on the chance to send its next
        // request before the count is checked.
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(server_.captured().size() - before, c.requestsSent);
        EXPECT_FALSE(Logged("ChangeToOutGame"));
        EXPECT_EQ(scene_->CurrentState(), State::Idle);
        EXPECT_EQ(dialogs_->shown().back().title, InitializeUserScene::kRequestErrorTitle);
        EXPECT_EQ(dialogs_->shown().back().message, InitializeUserScene::kRequestErrorMessage);
        // The reboot counter also runs on across cases, hence the comparison with its value just
        // before the press.
        const int reboots = reboot_->reboots;
        ASSERT_TRUE(dialogs_->PressOk(Kind::Fatal));
        EXPECT_EQ(reboot_->reboots, reboots + 1);
        Engine::DestroyImmediate(scene_->sceneObject());
        manager().Cleanup();
    }
}

// A failed request is a third outcome beside accepted and refused: the listener gets an error and
// neither verdict, so the screens cannot take a lost reply for a bad name.
TEST_F(NewUserTest, FailedNameCheckReportsRequestErrorAndNoVerdict) {
    OpenNameEntry();
    OvaniTest::GameApiServer::Script script;
    script.status = 2060;
    server_.Push("/user/validate_name", script);
    scene_->ValidateUserName("ボール");
    ASSERT_TRUE(FramesUntil([&] { return Logged("OnError(1)"); }));
    ASSERT_TRUE(SettleInIdle());
    EXPECT_FALSE(Logged("OnValidateText(true)"));
    EXPECT_FALSE(Logged("OnValidateText(false)"));
    EXPECT_TRUE(dialogs_->IsOpen(Kind::Fatal));
}

// Covers both branches of the static call: without a TransitionManager it only logs a warning, and
// with one it starts a transition that loads the registered scene once. The scene is registered
// with a counting stub, so none of its real content is built.
TEST_F(NewUserTest, ChangeSceneGoesThroughTheSceneSwitcher) {
    Engine::LogCapture log;
    InitializeUserScene::ChangeScene();  // none there: only a warning
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no scene switcher"));
    int loads = 0;
    client_.world().Get<Engine::SceneManager>().RegisterScene("InitializeUserScene", [&](Engine::Scene&) { ++loads; });
    auto* transitions = Engine::SceneObject::Create("TransitionManager")->AddComponent<Ovani::TransitionManager>();
    InitializeUserScene::ChangeScene();
    // The transition is already under way when ChangeScene returns, before any frame has run. The
    // wait below relies on that, as it would otherwise end immediately.
    EXPECT_TRUE(transitions->During());
    ASSERT_TRUE(FramesUntil([&] { return !transitions->During(); }));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(transitions->CurrentSceneID(), Ovani::SceneID::InitializeUserScene);
}

}  // namespace
}  // namespace newuser_test

namespace newuser_test {
namespace {

// The fixture normally hands the scene to the fake download directly. Here the default register
// and unregister hooks are put back, so the real service's listener count shows that the scene
// enters itself once and removes itself when destroyed, leaving no pointer to a dead scene.
TEST_F(NewUserTest, SceneListensToTheDownloadServiceWhileItLives) {
    auto services = FakeServices();
    const auto defaults = InitializeUserScene::Services::Defaults();
    services.registerDownloadListener = defaults.registerDownloadListener;
    services.unregisterDownloadListener = defaults.unregisterDownloadListener;
    MakeScene(services);
    EXPECT_EQ(Ovani::DownloadManager::Instance().listenerCount(), 1u);
    Engine::DestroyImmediate(scene_->sceneObject());
    EXPECT_EQ(Ovani::DownloadManager::Instance().listenerCount(), 0u);
}

}  // namespace
}  // namespace newuser_test
