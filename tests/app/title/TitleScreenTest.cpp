// The title screen over the title flow, tapped by object name: the touch to start, the terms
// and the comic, the error dialogs, the dialog stack, and the unfinished-battle check; and the
// rules that decide the texts and the canvas fit.
#include <gtest/gtest.h>

#include <iostream>

#include "TitleFixture.h"
#include "app/title/TitleSceneBuilder.h"
#include "app/title/TitleTexts.h"
#include "app/title/TitleUIManager.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "app/links/UIWebViewContainer.h"
#include "app/links/WebUrl.h"
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/ui/UiDriver.h"
#include "net/api/game/GameRequests.h"
#include "serialization/MsgPackWriter.h"

namespace title_test {
namespace {

using Ovani::TitleUIManager;
using N = Ovani::TitleUIManager::Names;

TEST(TitleTextsTest, DownloadSizeLabelsAndPercentages) {
    // The figures fit a megabyte of 1,000,000 bytes and a gigabyte of 1024 such megabytes:
    // 1,000,000,000 bytes are 1000MB, and 1000 / 1024 = 0.977 reads 0.98GB, while 2500 / 1024
    // reads 2.44GB. The unit changes at 1000MB, not 1024MB, and a single byte still shows as 1MB.
    const std::pair<int64_t, const char*> sizes[] = {
        {1, "ダウンロードサイズ：約1MB"},
        {999'000'000, "ダウンロードサイズ：約999MB"},
        {1'000'000'000, "ダウンロードサイズ：約0.98GB"},
        {2'500'000'000, "ダウンロードサイズ：約2.44GB"},
    };
    for (const auto& [bytes, label] : sizes) EXPECT_EQ(Ovani::TitleTexts::DownloadSizeLabel(bytes), label) << bytes;
    // Percentages are cut off, not rounded: 0.999 must read 99%, so that 100% appears only once
    // the progress has reached 1.
    const std::pair<float, const char*> percents[] = {{0.0f, "0%"}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    for (const auto& [p, text] : percents) EXPECT_EQ(Ovani::TitleTexts::ProgressPercent(p), text) << p;
}

TEST(TitleTextsTest, CanvasMatchAndSafeAreaByAspect) {
    struct Case {
        int w, h;
        float match, bottom, top;
    };
    // r is width * 1000 / height in whole numbers, held against a target of 562. 1080 * 1000 /
    // 1920 = 562.5 truncates to 562 and keeps the height match; two pixels more of height give
    // 561, which switches to the width match and the insets together. The tablet's r is 750.
    const Case cases[] = {
        {1080, 2340, 0.0f, 34.0f, -54.0f},  // r = 461: tall, inset
        {1080, 1920, 1.0f, 0.0f, 0.0f},     // r = 562: exactly the target
        {1080, 1922, 0.0f, 34.0f, -54.0f},  // r = 561.9 truncates to 561
        {1536, 2048, 1.0f, 0.0f, 0.0f},     // a tablet
    };
    for (const auto& c : cases) {
        const auto fit = Ovani::TitleTexts::FitCanvas(c.w, c.h);
        EXPECT_EQ(fit.matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        EXPECT_EQ(fit.safeAreaBottom, c.bottom) << c.w << "x" << c.h;
        EXPECT_EQ(fit.safeAreaTop, c.top) << c.w << "x" << c.h;
    }
}

TEST(TitleTextsTest, UserCodeIsItsLittleEndianBytesInBase32) {
    // 1 is the bytes 01 00 .. 00: "ae" then zero groups, no padding.
    EXPECT_EQ(Ovani::TitleTexts::UserCodeText(1), "aeaaaaaaaaaaa");
    // Eight bytes are 64 bits, and groups of five bits need 13 characters, so a code of zero keeps
    // the full width instead of shrinking.
    EXPECT_EQ(Ovani::TitleTexts::UserCodeText(0).size(), 13u);
}

// Drives the real screen through object names while the services and the server are test doubles
// from the base fixture. Open() has to come first in a test: screen_ is null until then, and both
// WaitTouchReady() and Shown() dereference it.
class TitleScreenTest : public TitleTest {
protected:
    // The resolution is set before Open() builds the scene, so the canvas is fitted to a tall
    // screen (r = 461) in these tests.
    TitleScreenTest() { client_.world().Get<Engine::ScreenState>().SetResolution(1080, 2340); }
    // The screen and the flow, the way the title scene's instance list makes them.
    TitleUIManager& Open() {
        // The scene must be built before Instance() is asked for, because building it is what
        // creates the screen. The flow is kept in title_ for tests that call the screen's
        // callbacks directly.
        auto& scene = client_.world().Get<Engine::SceneManager>().GetActiveScene();
        title_ = Ovani::BuildTitleScene(scene, services_);
        screen_ = TitleUIManager::Instance();
        return *screen_;
    }
    // Both conditions matter: the touch has to be accepted and the screen has to know its flow. A
    // false result means the wait ran out, so callers assert on it.
    bool WaitTouchReady() {
        return StepUntil([&] { return screen_->IsTouchReady() && screen_->title() != nullptr; });
    }
    // Runs one frame after the tap so that the caller can check its effect at once. On failure it
    // prints the reason and the UI tree; tests that expect a tap to be ignored call ui_.Tap
    // directly to avoid that output.
    Engine::UiDriver::Result Tap(const char* name) {
        auto r = ui_.Tap(ui_.FindByName(name));
        if (!r) std::cerr << "tap " << name << ": " << r.reason << "\n" << ui_.Dump() << "\n";
        Frames(1);
        return r;
    }
    // Goes by the list of open dialogs, not by the scene: a dialog object that merely exists, or
    // has been closed, does not count as shown.
    bool Shown(const std::string& dialog) const {
        for (auto* d : screen_->activeDialogs())
            if (d->sceneObject()->name() == dialog) return true;
        return false;
    }

    // Built from the world of client_, a base class member and therefore constructed earlier.
    Engine::UiDriver ui_{client_.world()};
    TitleUIManager* screen_ = nullptr;
};

TEST_F(TitleScreenTest, ReturningPlayerTapsTheTitleThroughToTheOutGame) {
    SeedAccount();
    auto& screen = Open();
    // Before the flow opens the scene the touch does nothing.
    Frames(1);
    // The result is dropped on purpose: whether or not the tap lands, what counts is that the
    // guard stays down.
    ui_.Tap(ui_.FindByName(N::TouchArea));
    EXPECT_FALSE(screen.IsScreenGuardUp());
    ASSERT_TRUE(WaitTouchReady());
    // The title music may not have been requested yet, so an empty list passes; if there are
    // sounds, the latest must be the music.
    EXPECT_TRUE(services_->sounds.empty() || services_->sounds.back() == "bgm:bgm_title");

    ASSERT_TRUE(Tap(N::TouchArea)) << ui_.Dump();
    EXPECT_EQ(services_->sounds.back(), "se_sys_tap_vorch");
    EXPECT_TRUE(screen.IsScreenGuardUp());
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));
    // A single sign-in shows that one touch ran the flow once.
    EXPECT_EQ(server_.CountFor("/user/sign_in"), 1u);
    EXPECT_TRUE(services_->oneButtonDialogs.empty());
    // The account's code is shown; the tall screen got the width match.
    EXPECT_EQ(ui_.TextOf(ui_.FindByName(N::UserCodeText)), Ovani::TitleTexts::UserCodeText(123456789));
    EXPECT_EQ(screen.sceneObject()->GetComponent<Engine::CanvasScaler>()->matchWidthOrHeight, 0.0f);
    // The tap area runs from below the character logo (560 high at 380) to the centre's lower edge.
    auto* tap = ui_.FindByName(N::TouchArea)->rectTransform();
    // The logo's lower edge is 380 - 560 / 2 = 100, which is the top of the tap area. Its lower
    // edge is 100 - 1060 = -960, half of a 1920 high centre.
    EXPECT_FLOAT_EQ(tap->localPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(tap->sizeDelta().y, 1060.0f);
}

TEST_F(TitleScreenTest, ErrorsShowTheirDialogAndHandTheTouchBack) {
    SeedAccount();
    // Queues one refusal only. The first authorisation consumes it, so the second touch later in
    // the test can get through without any further setup.
    server_.Push("/user/authorize", [] {
        OvaniTest::GameApiServer::Script s;
        s.status = 2060;
        return s;
    }());
    auto& screen = Open();
    ASSERT_TRUE(WaitTouchReady());
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return !services_->oneButtonDialogs.empty(); }));
    EXPECT_EQ(services_->oneButtonDialogs[0].first, "ログインできません");
    EXPECT_EQ(services_->oneButtonDialogs[0].second, TitleUIManager::MSG_NOT_AUTHORIZED);
    EXPECT_FALSE(screen.IsScreenGuardUp());
    // Settling first gives a late request the time to arrive; otherwise the zero count of
    // /master/all below would prove little.
    ASSERT_TRUE(SettleIdle());
    EXPECT_EQ(server_.CountFor("/master/all"), 0u);

    // Touching again authorises again and goes on.
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));
    EXPECT_EQ(server_.CountFor("/user/authorize"), 2u);

    // The download errors, straight from the flow.
    struct Case {
        Error error;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {Error::DLFailed, TitleUIManager::TITLE_FAILED_DOWNLOAD, TitleUIManager::MSG_FAILED_DOWNLOAD},
        {Error::DLOutOfDiskSpace, "容量不足", TitleUIManager::MSG_CHECK_STORAGE},
    };
    // Calls the screen's error callback itself, so no download has to be staged. The list is
    // emptied for each error, which makes entry 0 the dialog of the current case.
    for (const auto& c : cases) {
        services_->oneButtonDialogs.clear();
        screen.OnError(*title_, c.error);
        ASSERT_EQ(services_->oneButtonDialogs.size(), 1u);
        EXPECT_EQ(services_->oneButtonDialogs[0].first, c.title);
        EXPECT_EQ(services_->oneButtonDialogs[0].second, c.message);
    }
    // A failed download setup is reported as a fatal error, not as a one-button dialog, and its
    // text announces the return to the title.
    screen.OnError(*title_, Error::DLInitFailed);
    ASSERT_EQ(services_->fatalErrors.size(), 1u);
    EXPECT_EQ(services_->fatalErrors[0].first, "通信エラー");
    EXPECT_EQ(services_->fatalErrors[0].second, "通信エラーが発生しました\nタイトルへ戻ります");
    services_->oneButtonDialogs.clear();
    // For a request error the screen adds no dialog of its own.
    screen.OnError(*title_, Error::RequestError);
    EXPECT_TRUE(services_->oneButtonDialogs.empty());
}

TEST_F(TitleScreenTest, DownloadDialogShowsTheSizeAndTheProgress) {
    SeedAccount();
    // The size drives the label checked below: 1,000,000,000 bytes read 0.98GB. The failure is
    // armed from the start but only takes effect after OK, since the first offer is cancelled.
    services_->totalSize = 1'000'000'000;
    services_->failDownload = Ovani::DLError::SoundDLFailed;
    auto& screen = Open();
    ASSERT_TRUE(WaitTouchReady());
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::DownloadDialog); }));
    EXPECT_EQ(ui_.TextOf(ui_.FindByName(N::DownloadSize)), "ダウンロードサイズ：約0.98GB");
    // Cancel hands the touch back; touching again offers the download again.
    ASSERT_TRUE(Tap(N::DownloadCancel));
    EXPECT_FALSE(screen.IsScreenGuardUp());
    ASSERT_TRUE(SettleIdle());
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::DownloadDialog); }));
    ASSERT_TRUE(Tap(N::DownloadOk));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::ProgressDialog); }));
    // Half progress has to be seen on some step before the failure closes the dialog, so this wait
    // must stay ahead of the one for the error.
    ASSERT_TRUE(StepUntil([&] { return ui_.TextOf(ui_.FindByName(N::ProgressText)) == "50%"; }));
    // The failed download closes the progress and says so; the flow rests.
    ASSERT_TRUE(StepUntil([&] { return !services_->oneButtonDialogs.empty(); }));
    ASSERT_TRUE(SettleIdle());
    EXPECT_FALSE(Shown(N::ProgressDialog));
    EXPECT_EQ(services_->oneButtonDialogs[0].first, "確認");
    // No sign-in may have been sent: the flow must stop at the failed download and not carry on to
    // the out-game.
    EXPECT_EQ(server_.CountFor("/user/sign_in"), 0u);
}

// No account is seeded here, and that alone makes the player new: the user code is hidden and the
// touch leads to the terms.
TEST_F(TitleScreenTest, NewPlayerRejectsThenAgreesAndReadsTheComicIntoTheTutorial) {
    auto& screen = Open();
    ASSERT_TRUE(WaitTouchReady());
    EXPECT_FALSE(ui_.FindByName(N::UserCodeText)->activeSelf());
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::TermsDialog); }));
    // The back key is the terms' Cancel: the reject dialog follows; its OK hands the touch back.
    services_->PressBack();
    ASSERT_TRUE(StepUntil([&] { return Shown(N::RejectTermsDialog); }));
    EXPECT_FALSE(Shown(N::TermsDialog));
    ASSERT_TRUE(Tap(N::RejectTermsOk));
    EXPECT_FALSE(screen.IsScreenGuardUp());
    // The dialog's closing needs a little time after the tap, so the list is checked two frames
    // later.
    Frames(2);
    EXPECT_TRUE(screen.activeDialogs().empty());

    // Touching again shows the terms again; agreeing opens the comic while the master data comes.
    ASSERT_TRUE(Tap(N::TouchArea));
    ASSERT_TRUE(StepUntil([&] { return Shown(N::TermsDialog); }));
    ASSERT_TRUE(Tap(N::TermsOk));
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ShowComic"); }));  // behind the screen mask
    // The comic opens before the master data has arrived. Its Next button must stay disabled until
    // then, or the player could enter the tutorial without the data.
    EXPECT_FALSE(screen.IsComicNextEnabled());
    ASSERT_TRUE(StepUntil([&] { return screen.IsComicNextEnabled(); }));
    EXPECT_FALSE(Shown(N::ProgressDialog));  // no progress for the master-only download
    ASSERT_TRUE(Tap(N::ComicNext));
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToTutorialInGame"); }));
    EXPECT_EQ(services_->sounds.back(), "manga_read_end");
}

TEST_F(TitleScreenTest, MenuDialogsStackTheirDimmingAndClearTheCache) {
    SeedAccount();
    auto& screen = Open();
    ASSERT_TRUE(WaitTouchReady());
    ASSERT_TRUE(Tap(N::MenuButton));
    EXPECT_TRUE(Shown(N::MenuDialog));
    // An account player cannot start a data transfer from the title.
    EXPECT_FALSE(ui_.FindByName(N::MenuTransfer)->GetComponent<Ovani::TitleUICommonButton>()->Interactable());
    ASSERT_TRUE(Tap(N::MenuCacheClear));
    auto* menu = screen.dialog(N::MenuDialog);
    auto* clear = screen.dialog(N::CacheClearDialog);
    // Only the top dialog dims what lies behind it. The menu's guard goes fully transparent while
    // another dialog covers it, so the dimming does not add up, and it comes back once that dialog
    // closes.
    EXPECT_EQ(menu->touchGuard->color().a, 0.0f);
    EXPECT_GT(clear->touchGuard->color().a, 0.0f);
    ASSERT_TRUE(Tap(N::CacheClearCancel));
    Frames(1);
    EXPECT_GT(menu->touchGuard->color().a, 0.0f);

    ASSERT_TRUE(Tap(N::MenuCacheClear));
    ASSERT_TRUE(Tap(N::CacheClearOk));
    // The loading display is up while the cache is cleared and has to be back at 0 when the
    // completion dialog shows; a value left at 1 would mean an unbalanced show and hide.
    EXPECT_EQ(services_->loading, 1);
    ASSERT_TRUE(StepUntil([&] { return Shown(N::CacheClearCompleteDialog); }));
    EXPECT_EQ(services_->loading, 0);
    ASSERT_TRUE(Tap(N::CacheClearCompleteOk));
    Frames(1);
    EXPECT_FALSE(Shown(N::CacheClearCompleteDialog));

    // A failed clearing says so instead of reporting a clean cache.
    services_->clearOk = false;
    ASSERT_TRUE(Tap(N::MenuCacheClear));
    ASSERT_TRUE(Tap(N::CacheClearOk));
    // Nothing earlier in this test raises a one-button dialog, so the first entry is the failure
    // message.
    ASSERT_TRUE(StepUntil([&] { return !services_->oneButtonDialogs.empty(); }));
    EXPECT_EQ(services_->oneButtonDialogs[0].second, TitleUIManager::MSG_FAILED_CACHE_CLEAR);
    EXPECT_FALSE(Shown(N::CacheClearCompleteDialog));

    // The help page opens with its address; the back key closes the top dialog.
    Ovani::WebUrl::RegisterServerAddress("https://web.example/page3");
    ASSERT_TRUE(Tap(N::MenuHelp));
    EXPECT_EQ(services_->webPages.back(), "https://web.example/page3");
    auto* helpPage = ui_.Find("**/TitleHelpWebDialog/**/ContentRoot")->GetComponent<Ovani::UIWebViewContainer>();
    ASSERT_NE(helpPage->webView(), nullptr);
    // Comparing the whole list also catches a page that is loaded twice.
    EXPECT_EQ(helpPage->webView()->loads(), std::vector<std::string>{"https://web.example/page3"});
    services_->PressBack();
    Frames(1);
    EXPECT_FALSE(Shown(TitleUIManager::WebDialogName(TitleUIManager::WebViewType::Help)));
    EXPECT_TRUE(Shown(N::MenuDialog));
    ASSERT_TRUE(Tap(N::MenuClose));
    Frames(1);
    EXPECT_TRUE(screen.activeDialogs().empty());
    // Closed dialogs must take their back-key handlers with them; one left behind would answer a
    // later press for a dialog that is gone.
    EXPECT_TRUE(services_->backKey.empty());
}

// The unfinished-battle check: what the saved game state and the game-info reply decide.
struct ResumeCase {
    const char* name;
    // Empty means no saved game: the loop then saves nothing, queues no reply and expects no
    // request.
    std::string gameId;
    bool started, guest, continueState;
    uint32_t savedCount;
    int32_t replyStatus;
    uint32_t replyCount;
    bool suspendFiles;
    bool resumable;
    // The saved continue count and continue state expected while the resume dialog is open; rows
    // that cannot resume are checked for a count of 0 instead.
    uint32_t countAfter;
    bool continueStateAfter;
};

TEST_F(TitleScreenTest, UnfinishedBattleDecisionTable) {
    // A game resumes in two ways: started with suspend files, or not started with no continue
    // used. A started game's count follows the server: saved 2 against 3 becomes 3 and clears the
    // continue state, while 3 against 3 keeps it. A guest's game keeps its 2 and its state even
    // though the server says 3.
    const ResumeCase cases[] = {
        {"no game, suspend files left", "", true, false, false, 0, 0, 0, true, false, 0, false},
        {"game info refused", "g1", true, false, false, 0, 2070, 0, true, false, 0, false},
        {"started without suspend files", "g1", true, false, false, 0, 0, 0, false, false, 0, false},
        {"started as a guest", "g1", true, true, true, 2, 0, 3, true, true, 2, true},
        {"continue count behind the server", "g1", true, false, true, 2, 0, 3, true, true, 3, false},
        {"continue count level with the server", "g1", true, false, true, 3, 0, 3, true, true, 3, true},
        {"not started, no continue, no files", "g1", false, false, false, 0, 0, 0, false, true, 0, false},
        {"not started after a continue", "g1", false, false, false, 1, 0, 0, true, false, 0, false},
    };
    SeedAccount();
    auto& screen = Open();
    ASSERT_TRUE(WaitTouchReady());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded calls and back-key handlers of the previous row must go, or Called() would
        // find an old ChangeToOutGame and PressBack() could reach a stale handler.
        services_->calls.clear();
        services_->backKey.clear();
        services_->interrupted = c.suspendFiles;
        auto& user = this->user();
        // The user data outlives a row, so it is reset first; the row without a game id depends on
        // this to have no game at all.
        ASSERT_TRUE(client_.Await(user.ResetGameData()));
        if (!c.gameId.empty()) {
            ASSERT_TRUE(client_.Await(user.SetAndSaveGameData(c.gameId, c.guest)));
            ASSERT_TRUE(client_.Await(user.SetAndSaveIsGameStarted(c.started)));
            ASSERT_TRUE(client_.Await(user.SetAndSaveContinueCount(c.savedCount, c.continueState)));
        }
        OvaniTest::GameApiServer::Script reply;
        reply.status = c.replyStatus;
        Ovani::Api::Game::GameInfoResponse info;
        // UserGameInfo is held by pointer and must exist before its count can be set. The reply is
        // packed as MessagePack, so the client's own decoding is exercised too.
        info.UserGameInfo = std::make_shared<Ovani::Api::Game::UserGameInfo>();
        info.UserGameInfo->ContinueCount = c.replyCount;
        Framework::MsgPackWriter writer;
        info.Pack(writer);
        const auto bytes = writer.ToArray();
        reply.data = std::vector<uint8_t>(bytes.begin(), bytes.end());
        // Queued only when a request will follow; an unused reply would be left for a later row
        // and answer the wrong case.
        if (!c.gameId.empty()) server_.Push("/game/game_info", reply);
        // The server's count runs on over all rows, so each row compares against its own starting
        // point.
        const size_t infoBefore = server_.CountFor("/game/game_info");

        client_.Await(screen.SelectTransitionScene());
        Frames(2);
        EXPECT_EQ(server_.CountFor("/game/game_info") - infoBefore, c.gameId.empty() ? 0u : 1u);
        if (c.resumable) {
            EXPECT_TRUE(Shown(N::ResumeDialog));
            // Holds for the guest row as well: the guest mark is dropped by the time the dialog
            // opens.
            EXPECT_FALSE(user.IsGuestGame());
            EXPECT_EQ(user.ContinueCount(), c.countAfter);
            EXPECT_EQ(user.IsContinueState(), c.continueStateAfter);
            EXPECT_FALSE(services_->Called("ChangeToOutGame"));
            // The game id survives until the player decides; only Cancel drops it.
            EXPECT_EQ(user.GameID(), c.gameId);
            // Back key = Cancel: the game is dropped and the out-game follows.
            services_->PressBack();
            ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToOutGame"); }));
            EXPECT_TRUE(user.GameID().empty());
        } else {
            EXPECT_FALSE(Shown(N::ResumeDialog));
            EXPECT_TRUE(services_->Called("ChangeToOutGame"));
            EXPECT_TRUE(user.GameID().empty());
            EXPECT_EQ(user.ContinueCount(), 0u);
        }
        // The suspend files go in both branches: after Cancel where a resume was offered, and
        // without asking where it was not.
        EXPECT_TRUE(services_->Called("DeleteInterruptedData"));
        EXPECT_FALSE(services_->interrupted);
        // The next case starts from a scene that has not left.
        title_->InitScene();
        ASSERT_TRUE(SettleIdle());
        // Walks over a copy, because hiding a dialog takes it out of activeDialogs() and would
        // disturb a loop over the list itself.
        for (auto* d : std::vector(screen.activeDialogs())) client_.Await(screen.HideDialog(*d));
    }
}

TEST_F(TitleScreenTest, ResumeOkDropsThePendingLinkAndEntersTheBattle) {
    SeedAccount();
    auto& screen = Open();
    ASSERT_TRUE(WaitTouchReady());
    // Suspend files, a game id and the started flag together make the game resumable, as in the
    // table above.
    services_->interrupted = true;
    ASSERT_TRUE(client_.Await(user().SetAndSaveGameData("g9", false)));
    ASSERT_TRUE(client_.Await(user().SetAndSaveIsGameStarted(true)));
    client_.Await(screen.SelectTransitionScene());
    ASSERT_TRUE(Shown(N::ResumeDialog));
    ASSERT_TRUE(Tap(N::ResumeOk));
    ASSERT_TRUE(StepUntil([&] { return services_->Called("ChangeToInGame"); }));
    // The flag tells the battle to resume rather than start anew, and the game id has to outlive
    // the scene change for the same reason.
    EXPECT_TRUE(services_->resumeFlag);
    EXPECT_EQ(user().GameID(), "g9");  // the battle resumes from it
}

}  // namespace
}  // namespace title_test
