/*
 * Follows system dialogs from creation to their return to the cache. CreateOkDialog and
 * CreateOkCancelDialog take a dialog from the cache of its kind and normally show it. A tap, the
 * back key or HideDialog closes it, and after the close it goes back for reuse. One screen guard
 * serves all open dialogs and depends on the count of shown ones, so the cases check counts,
 * caches and guard together. The last cases cover the scale rule, a failed set-up and the
 * connection and day-change dialogs built on the same service.
 */
#include "app/system/dialog/SystemDialogManager.h"

#include "app/AppSoundManager.h"
#include "app/system/CanvasScale.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogServices.h"
#include "app/SystemTimeManager.h"
#include "app/ui/UICommonButton.h"
#include "engine/core/Debug.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/ports/Reboot.h"
#include "../SystemUiFixture.h"

namespace {

using Ovani::SoundID;
using Ovani::SystemOneButtonDialogController;
using Ovani::SystemTwoButtonDialogController;

class SystemDialogManagerTest : public system_ui_test::SystemUiTest {
protected:
    void SetUp() override { StartAll(); }
    // GuardOn reads a null guard as down, so the result can be passed to it even right after a
    // reload.
    Framework::UI::RaycastDetector* guard() const { return dialogs->screenGuard.get(); }
};

TEST_F(SystemDialogManagerTest, DialogsComeFromTheCacheAndTheCacheGrowsOnDemand) {
    EXPECT_EQ(dialogs->oneButtonCacheCount(), 2u);
    EXPECT_EQ(dialogs->twoButtonCacheCount(), 2u);
    std::vector<SystemOneButtonDialogController*> open;
    // Two dialogs are prepared at the start. The cache goes 2, 1, 0, and the third request has to
    // create a copy, which raises the created count to 3.
    for (int i = 0; i < 3; ++i) open.push_back(dialogs->CreateOkDialog("t", "m" + std::to_string(i), nullptr));
    EXPECT_EQ(dialogs->oneButtonCacheCount(), 0u);
    EXPECT_EQ(dialogs->createdOneButtonCount(), 3u) << "the third one is a new copy";
    EXPECT_EQ(dialogs->showDialogCount(), 3);
    // The latest shown is drawn on top of the others.
    Engine::SceneObject* uiRoot = dialogs->uiRoot.get();
    // Later children are drawn over earlier ones, so the dialog shown last must be the last child.
    EXPECT_EQ(uiRoot->GetChild(uiRoot->childCount() - 1), open[2]->sceneObject());

    for (auto* d : open) UntilOpen(d);
    for (auto* d : open) dialogs->HideDialog(d, true).Forget();
    // The three closes run side by side in the loop. The extra copy is kept as well, so the cache
    // ends at 3 and not at 2.
    ASSERT_TRUE(StepUntil([&] { return dialogs->oneButtonCacheCount() == 3u; }));
    EXPECT_EQ(dialogs->createdOneButtonCount(), 3u);
    EXPECT_EQ(dialogs->showDialogCount(), 0);
    EXPECT_FALSE(GuardOn(guard()));
}

TEST_F(SystemDialogManagerTest, OkPlaysTheTapSoundClosesAndOnlyThenRunsTheAction) {
    bool closedWhenRun = false;
    int runs = 0;
    // Declared before the call because the action captures it by reference and reads it only when
    // it runs, after the assignment.
    SystemOneButtonDialogController* d = nullptr;
    d = dialogs->CreateOkDialog("お知らせ", "本文", [&] {
        ++runs;
        // Has to be read inside the action, as this is the moment that counts: with the dialog
        // already back in the cache, the action can open another one and reuse it.
        closedWhenRun = !d->IsShow() && d->canvasGroup->alpha() == 0.0f && dialogs->oneButtonCacheCount() == 2u;
    });
    ASSERT_TRUE(UntilOpen(d));
    EXPECT_EQ(ui.TextOf(d->titleText->sceneObject()), "お知らせ");
    EXPECT_TRUE(ui.IsVisible(d->messageText->sceneObject()));
    ASSERT_TRUE(ui.Tap(d->OKButton()->sceneObject()));
    ASSERT_TRUE(StepUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(closedWhenRun) << "the action runs after the close, with the dialog back in its cache";
    EXPECT_EQ(sounds, std::vector<SoundID>{SoundID::se_sys_tap01});

    // Without an action the button only closes.
    auto* bare = dialogs->CreateOkDialog("t", "m", nullptr);
    ASSERT_TRUE(UntilOpen(bare));
    // Calls the click action directly, without a simulated touch.
    bare->OKButton()->InvokeClickAction();
    EXPECT_TRUE(UntilClosed(bare));
}

TEST_F(SystemDialogManagerTest, TheBackKeyShowsTheHintWhileADialogMovesAndAnswersOnceItIsOpen) {
    std::string answer;
    auto* two = dialogs->CreateOkCancelDialog("t", "m", [&] { answer = "ok"; }, [&] { answer = "cancel"; });
    // An opening dialog holds a disable, so the press gives the hint and no answer. The disable is
    // back at 0 once the dialog is open.
    ui.BackKey();  // while it opens
    EXPECT_TRUE(BalloonPlaying());
    EXPECT_TRUE(answer.empty());
    ASSERT_TRUE(UntilOpen(two));
    EXPECT_EQ(backKey->invalidCount(), 0);
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return !answer.empty(); }));
    EXPECT_EQ(answer, "cancel") << "the back key is Cancel on a two-button dialog";
    EXPECT_EQ(sounds, std::vector<SoundID>{SoundID::se_sys_cancel});
    // The dialog's own override is gone after the answer; left behind, it would send later presses
    // to a closed dialog.
    EXPECT_EQ(backKey->overrideCount(), 0u);

    auto* one = dialogs->CreateOkDialog("t", "m", [&] { answer = "one ok"; });
    ASSERT_TRUE(UntilOpen(one));
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return answer == "one ok"; })) << "and OK on a one-button dialog";
}

TEST_F(SystemDialogManagerTest, TheGuardStaysUpUntilTheLastDialogCloses) {
    auto* a = dialogs->CreateOkDialog("a", "a", nullptr);
    auto* b = dialogs->CreateOkCancelDialog("b", "b", nullptr, nullptr);
    EXPECT_TRUE(GuardOn(guard()));
    // Both have to be fully open, so that the hides below start from a settled state.
    ASSERT_TRUE(UntilOpen(a) && UntilOpen(b));
    // Showing an open dialog again changes nothing.
    dialogs->ShowDialog(a);
    // If the second ShowDialog were counted, the two hides below would bring the count only from 3
    // to 1 and the guard would stay up.
    EXPECT_EQ(dialogs->showDialogCount(), 2);

    auto hideA = dialogs->HideDialog(a, true);
    ASSERT_TRUE(StepUntil([&] { return hideA.IsCompleted(); }));
    EXPECT_TRUE(GuardOn(guard()));
    // Without the animation the dialog is back in its cache at once, and the back key lets go of it.
    auto hideB = dialogs->HideDialog(b, false);
    // Completed on return, without a frame having run.
    EXPECT_TRUE(hideB.IsCompleted());
    EXPECT_FALSE(GuardOn(guard()));
    EXPECT_EQ(dialogs->twoButtonCacheCount(), 2u);
    EXPECT_EQ(b->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(backKey->overrideCount(), 0u);
    // Hiding a hidden dialog changes no count.
    dialogs->HideDialog(b, false).Forget();
    // A second hide that was counted would give -1 here and put the same dialog into the cache
    // twice, making it 3.
    EXPECT_EQ(dialogs->showDialogCount(), 0);
    EXPECT_EQ(dialogs->twoButtonCacheCount(), 2u);
}

TEST_F(SystemDialogManagerTest, APreparedDialogThatIsNeverShownGoesBackToItsCache) {
    // The last argument keeps the dialog from being shown. It has left the cache, which drops from
    // 2 to 1, but neither the shown count nor the guard reacts.
    auto* d = dialogs->CreateOkCancelDialog("t", "m", nullptr, nullptr, false);
    EXPECT_FALSE(d->IsShow());
    EXPECT_EQ(dialogs->twoButtonCacheCount(), 1u);
    EXPECT_EQ(dialogs->showDialogCount(), 0);
    EXPECT_FALSE(GuardOn(guard()));
    auto hide = dialogs->HideDialog(d, true);
    // There is nothing on screen to animate, so the hide completes at once although an animation
    // was asked for.
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_EQ(dialogs->twoButtonCacheCount(), 2u);
    // The same dialog went back; none was created in its place.
    EXPECT_EQ(dialogs->createdTwoButtonCount(), 2u);
    EXPECT_EQ(dialogs->showDialogCount(), 0);

    // One that is shown later is counted as usual.
    auto* later = dialogs->CreateOkDialog("t", "m", nullptr, false);
    dialogs->ShowDialog(later);
    EXPECT_EQ(dialogs->showDialogCount(), 1);
    EXPECT_TRUE(GuardOn(guard()));
}

TEST_F(SystemDialogManagerTest, ReloadRebuildsEverythingAndForgetsOpenDialogs) {
    auto* d = dialogs->CreateOkDialog("t", "m", nullptr);
    ASSERT_TRUE(UntilOpen(d));
    // Turns null when the dialog is destroyed, while d itself would keep pointing at the old
    // place.
    Engine::Ref<SystemOneButtonDialogController> old(d);
    dialogs->Reload();
    EXPECT_FALSE(dialogs->IsInitialized());
    // The guard is down at once, although a dialog was open and never closed in the usual way.
    EXPECT_FALSE(GuardOn(guard()));
    ASSERT_TRUE(StepUntil([&] { return dialogs->IsInitialized(); }));
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(dialogs->showDialogCount(), 0);
    EXPECT_EQ(dialogs->oneButtonCacheCount(), 2u);
    // The created count starts afresh with the new caches and does not add to the old one.
    EXPECT_EQ(dialogs->createdOneButtonCount(), 2u);

    // A dialog after the reload takes the guard down again when it closes.
    auto* next = dialogs->CreateOkDialog("t", "m", nullptr);
    ASSERT_TRUE(UntilOpen(next));
    dialogs->HideDialog(next, false).Forget();
    // Would fail if the dialog lost in the reload were still counted as shown.
    EXPECT_FALSE(GuardOn(guard()));
    EXPECT_EQ(backKey->invalidCount(), 0) << "the open dialog destroyed by the reload gave its disable back";
}

// The count of shown dialogs, which a search for an open one may skip on when it is 0, counts
// both kinds from Show to the start of their close, and a shown dialog that is destroyed.
TEST_F(SystemDialogManagerTest, TheShownCountFollowsShowHideAndDestruction) {
    // The count is static and shared by all dialogs, so the case compares with its value at the
    // start and does not assume 0.
    const long before = SystemOneButtonDialogController::ShownCount();
    auto* ok = dialogs->CreateOkDialog("t", "m", nullptr);
    EXPECT_EQ(SystemOneButtonDialogController::ShownCount(), before + 1);
    auto* two = dialogs->CreateOkCancelDialog("t", "m", nullptr, nullptr);
    EXPECT_EQ(SystemOneButtonDialogController::ShownCount(), before + 2);
    ASSERT_TRUE(UntilOpen(ok));
    // Called on the dialog itself, past the manager, so the check for a repeated Show has to sit
    // in the dialog.
    ok->Show();
    EXPECT_EQ(SystemOneButtonDialogController::ShownCount(), before + 2) << "a second Show of a shown dialog counts once";
    dialogs->HideDialog(ok, true).Forget();
    EXPECT_EQ(SystemOneButtonDialogController::ShownCount(), before + 1) << "a closing dialog is no longer shown";
    ASSERT_TRUE(UntilOpen(two));
    Engine::Ref<SystemOneButtonDialogController> gone(two);
    dialogs->Reload();
    // two is still shown when the reload destroys it. Its share of the count must be given back
    // then, since no close will do it.
    ASSERT_TRUE(StepUntil([&] { return dialogs->IsInitialized() && gone.get() == nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return SystemOneButtonDialogController::ShownCount() == before; }));
}

TEST_F(SystemDialogManagerTest, RetryDialogsAnswerOnceAndCanBeTakenDownAtOnce) {
    Ovani::SystemConnectionDialogs connection;
    int ok = 0, cancel = 0;
    connection.ShowRetry("通信エラー", "retry?", [&] { ++ok; }, [&] { ++cancel; });
    connection.ShowForceRetry("通信エラー", "again", [&] { ++ok; });
    EXPECT_EQ(dialogs->showDialogCount(), 2);
    EXPECT_EQ(connection.openRetryCount(), 2u);
    // Takes both dialogs down within the call; the counts are checked before a frame runs.
    connection.CloseRetryDialogs();
    EXPECT_EQ(dialogs->showDialogCount(), 0);
    EXPECT_EQ(connection.openRetryCount(), 0u);
    // Gives a late callback time to arrive, so that the zero below means something.
    Frames(30);
    EXPECT_EQ(ok + cancel, 0) << "taking a dialog down is no answer";

    connection.ShowRetry("通信エラー", "once more?", [&] { ++ok; }, [&] { ++cancel; });
    Engine::SceneObject* message = ui.FindByText("once more?");
    ASSERT_NE(message, nullptr);
    Frames(30);
    // The button is looked up next to the message, so the tap lands on this dialog and not on a
    // cached one with the same child names.
    const auto tapped = ui.Tap(message->parent()->FindChild("CancelButton"));
    ASSERT_TRUE(tapped.ok) << tapped.reason;
    ASSERT_TRUE(StepUntil([&] { return cancel == 1; }));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(connection.openRetryCount(), 0u) << "an answered dialog is forgotten, so closing later cannot hit its next use";
}

TEST(CanvasScaleTest, NarrowScreensMatchByWidthAndTheOthersByHeight) {
    struct Case {
        int width, height;
        float match;
    };
    // The limit is a width of 0.562 times the height. 1080 / 1920 = 0.5625 lies just above it and
    // matches by height (1), while 1080 / 1922 = 0.5619 lies just below and matches by width (0).
    // 1125 / 2436 = 0.46 and 1536 / 2048 = 0.75 are clear cases.
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{1080, 1922, 0.0f}, Case{1125, 2436, 0.0f}, Case{1536, 2048, 1.0f}}) {
        EXPECT_EQ(Ovani::CanvasScale::MatchFor(c.width, c.height), c.match) << c.width << " x " << c.height;
    }
}

// Has no SetUp that starts the services, because its cases change templates or screen before a
// manager is created.
class SystemDialogSetupTest : public system_ui_test::SystemUiTest {};

TEST_F(SystemDialogSetupTest, AMissingTemplateLeavesTheServiceUninitialised) {
    std::vector<std::string> errors;
    Engine::Debug::SetHandler([&](Engine::LogType type, std::string_view m) {
        if (type == Engine::LogType::Error) errors.emplace_back(m);
    });
    // Must come before the manager is created. The fixture's constructor registers the templates
    // anew for the next case.
    Engine::Templates::Current().Unregister(Ovani::SystemUiTemplates::TwoButtonDialog);
    StartManager();
    // Created directly, because StartDialogs expects the initialisation to succeed.
    dialogs = Ovani::SystemUiTemplates::CreateSystemDialogManager(scene());
    Frames(30);
    // The handler refers to the local errors list and must be removed before that goes out of
    // scope. No ASSERT stands in between, as its early return would skip this line.
    Engine::Debug::SetHandler(nullptr);
    EXPECT_FALSE(dialogs->IsInitialized());
    EXPECT_FALSE(errors.empty());
    // Without initialisation a request returns null, so callers must be ready for that.
    EXPECT_EQ(dialogs->CreateOkDialog("t", "m", nullptr), nullptr);
}

TEST_F(SystemDialogSetupTest, TheDialogCanvasFollowsTheScaleRule) {
    StartAll();  // 1080 x 1920
    EXPECT_EQ(dialogs->canvasScaler->matchWidthOrHeight, 1.0f) << "562/1000 and wider: by height";

    world_.Get<Engine::ScreenState>().SetResolution(1080, 1922);
    auto* narrow = Ovani::SystemUiTemplates::CreateSystemDialogManager(scene());
    // The rule gives only 0 or 1, so 0.5 makes sure that the value checked below was set by the
    // initialisation.
    narrow->canvasScaler->matchWidthOrHeight = 0.5f;
    ASSERT_TRUE(StepUntil([&] { return narrow->IsInitialized(); }));
    EXPECT_EQ(narrow->canvasScaler->matchWidthOrHeight, 0.0f) << "narrower: by width";
}

TEST_F(SystemDialogSetupTest, TheConnectionDialogsAndTheDayChangeUseTheSystemDialogs) {
    StartAll();
    Ovani::InstallSystemDialogs(world_);
    int reboots = 0;
    // Counts the requests through a pointer to the local counter, so the case can still read it
    // after the service has been handed to the world.
    struct CountingReboot : Ovani::Network::IRebootService {
        int* count;
        explicit CountingReboot(int* c) : count(c) {}
        void RequestReboot() override { ++*count; }
        void OpenStore(const std::string&) override {}
    };
    world_.Provide<Ovani::Network::IRebootService>(std::make_shared<CountingReboot>(&reboots));

    // A retry dialog taken down by the fatal error, which shows its own one-button dialog.
    auto& time = Ovani::SystemTimeManager::Instance();
    float realtime = 0.0f;
    time.SetRealtimeSource([&] { return realtime; });
    // 04:59:50 at the game's zone (UTC+9) is 19:59:50 UTC.
    time.SetSystemTime(1767211190);
    // Ten seconds on the realtime source bring the game's clock to 05:00:00, and the change is
    // expected at exactly that moment, not only after it.
    realtime = 10.0f;
    EXPECT_TRUE(time.CheckDateChange());
    EXPECT_EQ(dialogs->showDialogCount(), 1);
    Engine::SceneObject* message = ui.FindByText("日付が変わりました\nタイトルへ戻ります");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(ui.TextOf(ui.FindByText("日付更新")), "日付更新");
    // Lets the dialog finish opening, as only then does it catch touches.
    Frames(30);
    ASSERT_TRUE(ui.Tap(message->parent()->FindChild("OkButton")));
    ASSERT_TRUE(StepUntil([&] { return reboots == 1; }));
    // The reboot comes after the close, so no dialog may be counted any more.
    EXPECT_EQ(dialogs->showDialogCount(), 0);
}

}  // namespace
