// The title flow against the game API stand-in: the returning player's road to the out-game with
// its request log, the new player's road to the tutorial battle, the error paths and the retry.
#include <gtest/gtest.h>

#include "TitleFixture.h"
#include "engine/core/Debug.h"

namespace title_test {
namespace {

const std::vector<std::string> kStartupLog = {
    "/system/entrypoint",        "/system/version",        "/user/authorize",
    "/master/all",               "/user/sign_in",          "/system/time",
    "/user_mission/list",        "/quest/daily_schedule",  "/gacha/daily_schedule",
    "/shop/daily_schedule",      "/regular_event/daily_schedule", "/banner/daily_schedule",
    "/home/daily_schedule",
};

TEST_F(TitleTest, ReturningPlayerRunsFromTheEntryPointToTheOutGame) {
    SeedAccount();
    Engine::LogCapture log;
    auto& title = MakeTitle();
    recorder_.onSceneOpen = [](TitleScene& t) { t.CheckGameStart(); };
    recorder_.onChangeScene = [](TitleScene& t) { t.StartOutGame(); };
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));

    EXPECT_EQ(Paths(), kStartupLog);
    EXPECT_TRUE(recorder_.errors.empty());
    EXPECT_EQ(title.CurrentState(), Main::StartOutGame);
    // No terms for a player who agreed to the current ones; no download dialog with nothing due.
    EXPECT_FALSE(recorder_.Has("StandbyTerms"));
    EXPECT_FALSE(recorder_.Has("StandbyDL(0)"));
    const std::vector<std::string> events = {"SceneOpen", "StartJob", "FinishJob", "StartJob", "FinishJob",
                                             "StandbyChangeScene"};
    EXPECT_EQ(recorder_.events, events);
    const std::vector<std::string> calls = {"RegisterDeepLinkRoutes", "InitDownload(Default,all)",
                                            "RefreshCachedObjects",   "CreateFactories",
                                            "CreateScheduleResource", "RemoveBackKeyInvalid",
                                            "ChangeToOutGame"};
    EXPECT_EQ(services_->calls, calls);
    // The account road sends no attribution event; the deep-link step is logged.
    EXPECT_TRUE(log.Contains("Start EntryInitScheme"));
    EXPECT_TRUE(log.Contains("Finish EntryInitScheme"));
    // The scene stays registered for the download notifications until it goes.
    EXPECT_EQ(services_->listeners.size(), 1u);
    Engine::DestroyImmediate(title.sceneObject());
    EXPECT_TRUE(services_->listeners.empty());
}

TEST_F(TitleTest, NewPlayerAgreesToTheTermsAndReachesTheTutorialBattle) {
    auto& title = MakeTitle();
    ASSERT_TRUE(SettleIdle());
    // The very first start asks the server time for the install record, and is a first wake-up.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/system/entrypoint", "/system/version", "/system/time"}));
    EXPECT_FALSE(user().InstallID().empty());
    EXPECT_TRUE(services_->Called("Attribution(first_wake_up)"));

    // Without an account the terms are always shown; rejecting leaves the flow idle.
    title.CheckGameStart();
    Frames(2);
    EXPECT_TRUE(recorder_.Has("StandbyTerms"));
    EXPECT_EQ(title.CurrentState(), Main::Idle);
    auto agreed = title.AgreeTerm();
    recorder_.onTutorial = [](TitleScene& t) { t.StartTutorialInGame(); };
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToTutorialInGame"); }));

    const auto captured = server_.captured();
    ASSERT_EQ(Paths(), (std::vector<std::string>{"/system/entrypoint", "/system/version", "/system/time",
                                                  "/tutorial/start", "/master/all"}));
    // The tutorial start carries the install record.
    EXPECT_FALSE(captured[3].body.empty());
    EXPECT_TRUE(services_->Called("InitDownload(Default,master)"));
    EXPECT_TRUE(services_->Called("StartDownload"));  // master only: no size dialog
    EXPECT_FALSE(recorder_.Has("StandbyDL(0)"));
    EXPECT_TRUE(services_->Called("CreateFactories"));
    EXPECT_EQ(user().IsUpdatedTerm(), false);
}

TEST_F(TitleTest, UpdatedTermsAreShownToAnAccountPlayer) {
    SeedAccount(2);  // the server's terms are version 3
    auto& title = MakeTitle();
    ASSERT_TRUE(SettleIdle());
    title.CheckGameStart();
    Frames(2);
    EXPECT_TRUE(recorder_.Has("StandbyTerms"));
    EXPECT_EQ(server_.CountFor("/user/authorize"), 0u);
    recorder_.onChangeScene = [](TitleScene& t) { t.StartOutGame(); };
    auto agreed = title.AgreeTerm();
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));
    EXPECT_FALSE(user().IsUpdatedTerm());
}

// Each error ends the state through QuitJob: the flow rests in Idle, the standby notification of
// the state is held back, and nothing after the failed job runs.
OvaniTest::GameApiServer::Script Status(int32_t status) {
    OvaniTest::GameApiServer::Script script;
    script.status = status;
    return script;
}

struct ErrorCase {
    const char* name;
    std::function<void(TitleTest&, FakeServices&, OvaniTest::GameApiServer&)> arrange;
    Error expected;
    const char* notSent;  // a request that must not follow
};

TEST_F(TitleTest, EveryErrorEndsInQuitJobAndItsDialogError) {
    const std::vector<ErrorCase> cases = {
        {"authorisation moved to another device",
         [](TitleTest&, FakeServices&, OvaniTest::GameApiServer& s) { s.Push("/user/authorize", Status(2060)); },
         Error::UserNotAuthorized, "/master/all"},
        {"sign-in handed another status",
         [](TitleTest&, FakeServices&, OvaniTest::GameApiServer& s) { s.Push("/user/sign_in", Status(2070)); },
         Error::RequestError, "/system/time"},
        {"asset catalogue failed",
         [](TitleTest&, FakeServices& f, OvaniTest::GameApiServer&) { f.failInit = Ovani::DLError::AssetInitFailed; },
         Error::DLInitFailed, "/user/sign_in"},
        {"the last job of the sign-in state failed",
         [](TitleTest&, FakeServices& f, OvaniTest::GameApiServer&) { f.failScheduleResource = true; },
         Error::RequestError, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh scene and a fresh log.
        services_ = std::make_shared<FakeServices>();
        recorder_ = Recorder{};
        SeedAccount();
        c.arrange(*this, *services_, server_);
        const size_t before = server_.captured().size();
        auto& title = MakeTitle();
        recorder_.onSceneOpen = [](TitleScene& t) { t.CheckGameStart(); };
        recorder_.onChangeScene = [](TitleScene& t) { t.StartOutGame(); };
        ASSERT_TRUE(StepUntil([&] { return !recorder_.errors.empty(); }));
        ASSERT_TRUE(SettleIdle());
        Frames(5);
        EXPECT_EQ(recorder_.errors, std::vector<Error>{c.expected});
        EXPECT_EQ(title.CurrentState(), Main::Idle);
        EXPECT_FALSE(recorder_.Has("StandbyChangeScene"));
        EXPECT_FALSE(services_->Called("ChangeToOutGame"));
        if (c.notSent) {
            const auto all = server_.captured();
            for (size_t i = before; i < all.size(); ++i) EXPECT_NE(all[i].path, c.notSent);
        }
        Engine::DestroyImmediate(title.sceneObject());
    }
}

TEST_F(TitleTest, DownloadSizeAndFreeStorageDecideTheDownload) {
    SeedAccount();
    services_->totalSize = 5'000'000;
    services_->freeStorage = 4'999'999;
    auto& title = MakeTitle();
    recorder_.onSceneOpen = [](TitleScene& t) { t.CheckGameStart(); };
    recorder_.onChangeScene = [](TitleScene& t) { t.StartOutGame(); };
    ASSERT_TRUE(StepUntil([&] { return recorder_.Has("StandbyDL(5000000)"); }));
    ASSERT_TRUE(SettleIdle());
    // One byte short: nothing is downloaded and the flow does not go on to the sign-in.
    title.StartDL();
    ASSERT_TRUE(StepUntil([&] { return !recorder_.errors.empty(); }));
    ASSERT_TRUE(SettleIdle());
    EXPECT_EQ(recorder_.errors, std::vector<Error>{Error::DLOutOfDiskSpace});
    EXPECT_FALSE(services_->Called("StartDownload"));
    EXPECT_EQ(server_.CountFor("/user/sign_in"), 0u);

    // Exactly enough: the download runs with its progress, then the sign-in state.
    services_->freeStorage = 5'000'000;
    title.StartDL();
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));
    EXPECT_TRUE(recorder_.Has("StartDL"));
    EXPECT_TRUE(recorder_.Has("UpdateDL(50)"));
    EXPECT_TRUE(recorder_.Has("FinishDL"));
    EXPECT_EQ(server_.CountFor("/user/sign_in"), 1u);
}

TEST_F(TitleTest, AFailedDownloadIsRetriedByTouchingAgain) {
    SeedAccount();
    services_->totalSize = 1'000;
    services_->failDownload = Ovani::DLError::AssetDLFailed;
    auto& title = MakeTitle();
    recorder_.onSceneOpen = [](TitleScene& t) { t.CheckGameStart(); };
    recorder_.onDL = [](TitleScene& t, int64_t) { t.StartDL(); };
    recorder_.onChangeScene = [](TitleScene& t) { t.StartOutGame(); };
    ASSERT_TRUE(StepUntil([&] { return !recorder_.errors.empty(); }));
    ASSERT_TRUE(SettleIdle());
    EXPECT_EQ(recorder_.errors, std::vector<Error>{Error::DLFailed});
    // The failed last job of StartDL must not pass for a finished download.
    EXPECT_EQ(server_.CountFor("/user/sign_in"), 0u);

    // The touch to start runs the checks again: authorise, initialise, download, sign in.
    services_->totalSize = 1'000;
    title.CheckGameStart();
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));
    EXPECT_EQ(services_->Count("InitDownload(Default,all)"), 2);
    EXPECT_EQ(services_->Count("StartDownload"), 2);
    EXPECT_EQ(server_.CountFor("/user/authorize"), 2u);
    EXPECT_EQ(server_.CountFor("/system/entrypoint"), 1u);  // the start-up requests are not repeated
    EXPECT_EQ(recorder_.errors.size(), 1u);
}

TEST_F(TitleTest, ErrorInTheFirstMasterStateHoldsTheTutorialBack) {
    auto& title = MakeTitle();
    ASSERT_TRUE(SettleIdle());
    services_->failInit = Ovani::DLError::MasterDLFailed;
    auto agreed = title.AgreeTerm();
    ASSERT_TRUE(StepUntil([&] { return !recorder_.errors.empty(); }));
    ASSERT_TRUE(SettleIdle());
    EXPECT_EQ(recorder_.errors, std::vector<Error>{Error::DLFailed});
    EXPECT_FALSE(recorder_.Has("StandbyTutorial"));
    EXPECT_TRUE(recorder_.Has("FinishJob"));
}

TEST_F(TitleTest, CacheClearReportsItsOutcome) {
    SeedAccount();
    auto& title = MakeTitle();
    ASSERT_TRUE(SettleIdle());
    title.ClearCache();
    ASSERT_TRUE(StepUntil([&] { return recorder_.Has("ClearedCache"); }));
    ASSERT_TRUE(SettleIdle());
    EXPECT_TRUE(services_->Called("ClearContentCaches"));
    // Only the caches go: the account and the install record stay.
    EXPECT_TRUE(user().IsSignupComplete());
    EXPECT_FALSE(user().InstallID().empty());

    services_->clearOk = false;
    Engine::LogCapture log;
    title.ClearCache();
    ASSERT_TRUE(StepUntil([&] { return recorder_.Has("ClearCacheFailed"); }));
    EXPECT_TRUE(log.Contains("cache clearing failed"));
}

TEST_F(TitleTest, ResumeSetsTheBattleFlagAndEntersTheBattle) {
    SeedAccount();
    auto& title = MakeTitle();
    ASSERT_TRUE(SettleIdle());
    title.StartInGame();
    Frames(2);
    EXPECT_TRUE(services_->resumeFlag);
    EXPECT_TRUE(services_->Called("ChangeToInGame"));
    EXPECT_TRUE(services_->Called("RemoveBackKeyInvalid"));
}

}  // namespace
}  // namespace title_test
