/*
 * Presses the device back key through the UI driver and checks who answers: a disable comes first,
 * then the newest override, then the policy set by SetBackKeyAction. The answer shows in the
 * balloon, in the confirmation dialogs with their screen guard, in the log that the overrides
 * write and in two call counters. Effects of a press are checked at once, while the opening and
 * closing of a confirmation need frames to run. Other cases cover what a new policy wipes and what
 * a reload keeps.
 */
#include "app/system/backkey/BackKeyActionManager.h"

#include <string>
#include <vector>

#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "../SystemUiFixture.h"

namespace {

using Ovani::BackKeyActionManager;
using ActionType = Ovani::BackKeyActionManager::ActionType;

// Overrides as screens push them: methods of an object, so that the same method of the same
// object is the same override.
struct Screen {
    std::vector<std::string>* log;
    void CloseA() { log->push_back("A"); }
    void CloseB() { log->push_back("B"); }
};

// The manager accepts this local type, so a callable member of this name is all it needs from a
// page.
struct WebPage {
    std::function<void()> ActionOnWebViewClose;
};

class BackKeyTest : public system_ui_test::SystemUiTest {
protected:
    void SetUp() override {
        StartManager();
        StartBackKey();
        rebootCalls = 0;
        // The two ways out are replaced by counters, so a confirmed dialog ends in a number the
        // case can check.
        backKey->returnToTitle = [this] { ++rebootCalls; };
        backKey->quitApplication = [this] { ++quitCalls; };
    }
    // Asks the manager each time, because Reload replaces the root and a stored pointer would go
    // stale.
    Ovani::BackKeyRoot* root() const { return backKey->backKeyRoot(); }
    bool GuardUp() const { return root()->ScreenGuard()->enabled(); }

    std::vector<std::string> log;
    // Holds the address of log, which is therefore declared before it.
    Screen screen{&log};
    int rebootCalls = 0;
    int quitCalls = 0;
};

TEST_F(BackKeyTest, TheSetUpHidesTheBalloonAndTheConfirmations) {
    EXPECT_EQ(root()->BalloonCanvasGroup()->alpha(), 0.0f);
    EXPECT_FALSE(GuardUp());
    EXPECT_FALSE(root()->ReturnTitleDialog()->IsShow());
    EXPECT_EQ(root()->ReturnTitleDialog()->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(root()->CanvasScaler()->matchWidthOrHeight, 1.0f) << "1080 x 1920 matches by height";
}

TEST_F(BackKeyTest, DisablesComeFirstThenTheNewestOverride) {
    backKey->SetBackKeyAction(ActionType::ApplicationClose);
    const BackKeyActionManager::Action a(&screen, &Screen::CloseA), b(&screen, &Screen::CloseB);
    backKey->SetOverrideAction(a);
    // The override is already set, so the balloon at the next press shows that a disable outranks
    // it.
    backKey->AddInvalid();
    ui.BackKey();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(BalloonPlaying());
    backKey->RemoveInvalid();

    backKey->SetOverrideAction(b);
    // Equal by object and method, so the count stays at 2. The entry also keeps its place below b:
    // had it moved to the top, the log would start with "A".
    backKey->SetOverrideAction(BackKeyActionManager::Action(&screen, &Screen::CloseA));  // already there
    EXPECT_EQ(backKey->overrideCount(), 2u);
    ui.BackKey();
    EXPECT_FALSE(BalloonPlaying()) << "a press first takes the balloon down";
    // Removal goes by equality too; a newly built Action finds the stored one.
    backKey->RemoveOverrideAction(BackKeyActionManager::Action(&screen, &Screen::CloseB));
    ui.BackKey();
    backKey->RemoveOverrideAction(a);
    backKey->RemoveOverrideAction(a);  // not there any more: nothing
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(backKey->overrideCount(), 0u);
    EXPECT_FALSE(root()->ApplicationCloseDialog()->IsShow());
}

TEST_F(BackKeyTest, TheDisableCountNeverGoesBelowZero) {
    backKey->AddInvalid();
    backKey->AddInvalid();
    // Three removals against two disables go 2, 1, 0, 0. If the count fell to -1, the next
    // AddInvalid would only bring it back to 0 and the press below would run the override.
    for (int i = 0; i < 3; ++i) backKey->RemoveInvalid();
    EXPECT_EQ(backKey->invalidCount(), 0);
    backKey->AddInvalid();
    backKey->SetOverrideAction(BackKeyActionManager::Action(&screen, &Screen::CloseA));
    ui.BackKey();
    EXPECT_TRUE(log.empty());
    // Drops all disables in one call, however many are held.
    backKey->ClearInvalid();
    ui.BackKey();
    EXPECT_EQ(log, std::vector<std::string>{"A"});
}

TEST_F(BackKeyTest, PoliciesWithoutAConfirmation) {
    backKey->SetBackKeyAction(ActionType::None);
    ui.BackKey();
    EXPECT_TRUE(BalloonPlaying());

    backKey->SetBackKeyAction(ActionType::CutomAction);
    EXPECT_FALSE(BalloonPlaying()) << "a new policy hides the balloon";
    ui.BackKey();
    EXPECT_TRUE(BalloonPlaying()) << "a custom policy without an action shows the hint";

    backKey->SetBackKeyAction(ActionType::CutomAction, BackKeyActionManager::Action(&screen, &Screen::CloseB));
    ui.BackKey();
    EXPECT_EQ(log, std::vector<std::string>{"B"});
    EXPECT_FALSE(BalloonPlaying());

    // An unknown value does nothing.
    backKey->SetBackKeyAction(static_cast<ActionType>(7));
    ui.BackKey();
    EXPECT_FALSE(BalloonPlaying());
    // Still the one entry from the custom action above: the press reached neither an action nor
    // the hint.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(BackKeyTest, ReturnTitleAsksFirstAndASecondPressAnswersCancel) {
    backKey->SetBackKeyAction(ActionType::ReturnTitle);
    Ovani::SystemTwoButtonDialogController* confirm = root()->ReturnTitleDialog();
    ui.BackKey();
    EXPECT_TRUE(confirm->IsShow());
    EXPECT_TRUE(GuardUp());
    // The opening dialog holds a disable, so this press gets the hint and is not taken as an
    // answer. The disable is given back once the dialog is open.
    ui.BackKey();  // while it opens
    EXPECT_TRUE(BalloonPlaying());
    ASSERT_TRUE(UntilOpen(confirm));
    EXPECT_EQ(backKey->invalidCount(), 0);
    ui.BackKey();
    EXPECT_FALSE(confirm->IsShow());
    EXPECT_TRUE(GuardUp()) << "the guard stays until the close is over";
    ASSERT_TRUE(UntilClosed(confirm));
    // The guard may come down one frame after the dialog has become invisible.
    Frames(1);
    EXPECT_FALSE(GuardUp());
    EXPECT_EQ(rebootCalls, 0);
    // Nothing registered for the confirmation may be left, or the next press would go to a closed
    // dialog instead of asking again.
    EXPECT_EQ(backKey->overrideCount(), 0u);

    // OK leads to the reboot, after the close.
    ui.BackKey();
    ASSERT_TRUE(UntilOpen(confirm));
    ASSERT_TRUE(ui.Tap(confirm->OKButton()->sceneObject()));
    ASSERT_TRUE(StepUntil([&] { return rebootCalls == 1; }));
    // By the time the reboot is called, the guard is down and the dialog is invisible.
    EXPECT_FALSE(GuardUp());
    EXPECT_EQ(confirm->canvasGroup->alpha(), 0.0f);
}

TEST_F(BackKeyTest, ApplicationCloseQuitsOnOk) {
    backKey->SetBackKeyAction(ActionType::ApplicationClose);
    Ovani::SystemTwoButtonDialogController* confirm = root()->ApplicationCloseDialog();
    ui.BackKey();
    ASSERT_TRUE(UntilOpen(confirm));
    ASSERT_TRUE(ui.Tap(confirm->OKButton()->sceneObject()));
    ASSERT_TRUE(StepUntil([&] { return quitCalls == 1; }));
    // The two confirmations must lead to their own exits and not to each other's.
    EXPECT_EQ(rebootCalls, 0);
}

TEST_F(BackKeyTest, ANewPolicyDuringAnOpenConfirmationStartsClean) {
    backKey->SetBackKeyAction(ActionType::ReturnTitle);
    Ovani::SystemTwoButtonDialogController* confirm = root()->ReturnTitleDialog();
    ui.BackKey();
    ASSERT_TRUE(UntilOpen(confirm));
    backKey->AddInvalid();
    backKey->SetOverrideAction(BackKeyActionManager::Action(&screen, &Screen::CloseA));
    // Setting a policy wipes the state of the former one within the call: the dialog disappears
    // without its closing animation, and guard, overrides and disables are all reset. No frame is
    // run before the checks.
    backKey->SetBackKeyAction(ActionType::ApplicationClose);
    EXPECT_FALSE(confirm->IsShow());
    EXPECT_EQ(confirm->canvasGroup->alpha(), 0.0f) << "hidden at once";
    EXPECT_FALSE(GuardUp());
    EXPECT_EQ(backKey->overrideCount(), 0u);
    EXPECT_EQ(backKey->invalidCount(), 0);
    EXPECT_EQ(backKey->actionType(), ActionType::ApplicationClose);
}

TEST_F(BackKeyTest, AConfirmationCutShortDoesNotTakeAwayATransitionsDisable) {
    backKey->SetBackKeyAction(ActionType::ReturnTitle);
    ui.BackKey();
    ASSERT_TRUE(root()->ReturnTitleDialog()->IsShow());
    EXPECT_EQ(backKey->invalidCount(), 1) << "the opening holds one";
    // A scene change starts while it opens: new policy, then the transition's own disable.
    backKey->SetBackKeyAction(ActionType::None);
    backKey->AddInvalid();
    // Gives the abandoned opening time to run on. If it still returned the disable it once held,
    // the count would fall from 1 to 0 and the key would work in the middle of the transition.
    Frames(30);
    EXPECT_EQ(backKey->invalidCount(), 1);
    ui.BackKey();
    EXPECT_TRUE(BalloonPlaying());
}

TEST_F(BackKeyTest, AWebPageForwardsItsBackPressesUntilItUnregisters) {
    WebPage page, other;
    backKey->RegisterWebView(&page);
    // The first registration holds until that same page unregisters.
    backKey->RegisterWebView(&other);  // a second page is not connected
    ASSERT_TRUE(page.ActionOnWebViewClose);
    EXPECT_FALSE(other.ActionOnWebViewClose);
    EXPECT_EQ(backKey->registeredWebView(), &page);

    backKey->SetOverrideAction(BackKeyActionManager::Action(&screen, &Screen::CloseA));
    // Stands for a back press inside the page, which reaches the manager through this callback.
    page.ActionOnWebViewClose();
    EXPECT_EQ(log, std::vector<std::string>{"A"}) << "the same rules as the device key";
    backKey->AddInvalid();
    page.ActionOnWebViewClose();
    EXPECT_TRUE(BalloonPlaying());

    backKey->UnregisterWebView(&other);  // not the registered one
    EXPECT_EQ(backKey->registeredWebView(), &page);
    backKey->UnregisterWebView(&page);
    // The callback is cleared, so a page that lives on no longer reaches the manager.
    EXPECT_FALSE(page.ActionOnWebViewClose);
    backKey->RegisterWebView(&other);
    EXPECT_TRUE(other.ActionOnWebViewClose);
}

TEST_F(BackKeyTest, ReloadBuildsANewRootAndKeepsThePolicy) {
    backKey->SetBackKeyAction(ActionType::ReturnTitle);
    backKey->AddInvalid();
    // The reference turns null when the object is destroyed, which lets the case prove that the
    // old root is gone.
    Engine::Ref<Ovani::BackKeyRoot> old(root());
    backKey->Reload();
    EXPECT_FALSE(backKey->IsInitialized());
    ui.BackKey();  // ignored until it is ready again
    ASSERT_TRUE(StepUntil([&] { return backKey->IsInitialized(); }));
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_NE(root(), nullptr);
    EXPECT_EQ(backKey->actionType(), ActionType::ReturnTitle);
    // Unlike a new policy, a reload keeps the disables. They have to be cleared below before a
    // press can open the confirmation.
    EXPECT_EQ(backKey->invalidCount(), 1);
    backKey->ClearInvalid();
    ui.BackKey();
    EXPECT_TRUE(root()->ReturnTitleDialog()->IsShow()) << "the new confirmations are wired";
    ASSERT_TRUE(UntilOpen(root()->ReturnTitleDialog()));
    ASSERT_TRUE(ui.Tap(root()->ReturnTitleDialog()->OKButton()->sceneObject()));
    // The returnToTitle callback was set before the reload and must still be the one that is
    // called.
    EXPECT_TRUE(StepUntil([&] { return rebootCalls == 1; }));
}

}  // namespace
