// The dialog family's shell (sizing, footer buttons), its stacking in the manager and the simple
// text and action dialogs with their back-key answers, in the out-game scene.
#include <memory>
#include <string>
#include <vector>

#include "OutGameFixture.h"
#include "app/ui/UiKit.h"
#include "engine/core/Debug.h"
#include "engine/ui/Layout.h"
#include "outgame/window/OutGameUIDialogShell.h"
#include "outgame/window/OutGameUISimpleDialogs.h"
#include "outgame/window/OutGameUISound.h"

using namespace Ovani;
using namespace Ovani::OutGame;
using outgame_test::OutGameTest;

namespace {

// A dialog recording its hooks, on the simple text content.
class HookDialog final : public OutGameUIDialogWindowPresenter {
public:
    // The log is held by reference, so the vector has to outlive the dialog. Several dialogs may
    // share one log, and an entry names only the hook, not the dialog that wrote it.
    explicit HookDialog(std::vector<std::string>& log) : log_(log) {}

protected:
    // Suspends until the text dialog's content is loaded and only then hands the view to the
    // shell, so the shell gets a finished view.
    Engine::Task<void> LoadDialogView() override {
        Engine::Task<OutGameUISimpleTextDialogWindowView*> load =
            LoadContent<OutGameUISimpleTextDialogWindowView>(OutGameResourceID::OutGameUISimpleTextDialogView);
        OutGameUISimpleTextDialogWindowView* view = co_await load;
        dialogWindow()->SetView(view);
    }
    // Both awaited hooks write their entry and return a task that is already complete. They add no
    // wait of their own, which the stacking test needs when it expects Hide(false) to be complete
    // on return.
    Engine::Task<void> OnWillShowDialog() override {
        log_.push_back("WillShow");
        return Engine::CompletedTask();
    }
    void OnShowDialog() override { log_.push_back("Show"); }
    Engine::Task<void> OnWillHideDialog() override {
        log_.push_back("WillHide");
        return Engine::CompletedTask();
    }
    void OnHideDialog() override { log_.push_back("Hide"); }

private:
    std::vector<std::string>& log_;
};

// Fixture for the dialog tests. It records played sound ids and button clicks in call order, so a
// test can compare whole sequences and notice an extra entry as well as a missing one.
class DialogTest : public OutGameTest {
protected:
    void SetUp() override {
        StartServices();
        SetHour(12, 0);
        user().SavedData().UserCode = 42;  // signed up: no tutorial over the screens
        // The listener keeps a lambda that writes into this fixture. Ids are stored as plain ints
        // so that a failed comparison prints readable numbers; kTap and kCancel below are cast the
        // same way.
        world_.Get<OutGameUISoundListener>().onPlayed = [this](SoundID id) { played.push_back(static_cast<int>(id)); };
    }
    void TearDown() override {
        // Runs after every test of this fixture: whatever a test opened must have given back its
        // back-key blocks and finished its loads by then, so a leak fails the test that caused it.
        EXPECT_EQ(BackKeyBlocks(), 0);
        EXPECT_EQ(Loading(), 0);
    }
    // Builds a bare shell straight into the scene, without a presenter or the manager, so sizing
    // and footer buttons can be checked with no load or animation involved.
    OutGameUIDialogWindow* Shell() {
        Engine::SceneObject* root = BuildDialogShell(scene());
        return root->GetComponent<OutGameUIDialogWindow>();
    }
    // Asks for exactly full alpha and for blocked raycasts together, so a dialog halfway through a
    // fade, or one that is visible but takes no touches, does not count as shown.
    static bool Shown(const OutGameUIDialogWindow* shell) {
        return shell->canvasGroup->alpha() == 1.0f && shell->canvasGroup->blocksRaycasts();
    }
    std::vector<int> played;
    std::vector<std::string> clicks;
};

using Type = OutGameUIDialogButtonType;
constexpr int kTap = static_cast<int>(SoundID::se_sys_tap01);
constexpr int kCancel = static_cast<int>(SoundID::se_sys_cancel);

// Worked through: the width is 600 of content plus a margin of 20 on both sides, 640; the height
// is 400 of content plus a header of 80 and a footer of 120, 600. The view root keeps the plain
// content size of 600 by 400.
TEST_F(DialogTest, TheFrameTakesTheContentSizePlusMarginsHeaderAndFooter) {
    OutGameUIDialogWindow* shell = Shell();
    shell->viewHorizontalMargin = 20.0f;
    shell->headerRect->SetSizeWithCurrentAnchors(1, 80.0f);
    shell->footerRect->SetSizeWithCurrentAnchors(1, 120.0f);
    Engine::SceneObject* content = Engine::SceneObject::CreateUI(scene(), "Content");
    Ui::Place(*content, Ui::Box({0, 0}, {600, 400}));
    auto* view = content->AddComponent<OutGameUIDialogWindowView>();
    // The view is made by hand here and not from a template, so its rect has to be assigned before
    // SetView.
    view->rect = content->rectTransform();
    shell->SetView(view);
    EXPECT_EQ(shell->dialogBaseRect->rect().size(), Engine::Vector2(640, 600));
    EXPECT_EQ(shell->viewRootRect->rect().size(), Engine::Vector2(600, 400));
    EXPECT_EQ(content->parent(), shell->viewRootRect->sceneObject());
    EXPECT_EQ(shell->view(), view);
}

TEST_F(DialogTest, FooterButtonsAreClonesInParameterOrderWithTheirLabelsAndActions) {
    OutGameUIDialogWindow* shell = Shell();
    EXPECT_EQ(shell->GetLayoutFooterButton(0), nullptr) << "no buttons before a layout";
    shell->LayoutFooterButtons({{Type::Common, "キャンセル", [this] { clicks.push_back("cancel"); }},
                                {Type::Positive, "OK", [this] { clicks.push_back("ok"); }}});
    Engine::Transform* footer = shell->footerRect->transform();
    ASSERT_EQ(footer->childCount(), 2);
    OutGameUITextButton* cancel = shell->GetLayoutFooterButton(0);
    OutGameUITextButton* ok = shell->GetLayoutFooterButton(1);
    EXPECT_EQ(cancel->sceneObject(), footer->GetChild(0)->sceneObject()) << "cancel first";
    EXPECT_EQ(cancel->sceneObject()->name(), DialogShellNames::CommonButton);
    EXPECT_EQ(ok->sceneObject()->name(), DialogShellNames::PositiveButton);
    EXPECT_EQ(cancel->Text()->text(), "キャンセル");
    EXPECT_EQ(ok->Text()->text(), "OK");
    // With two buttons laid out, the indices 2 and -1 both lie outside the row and give the first
    // button. Null comes back only in the case above, where there has been no layout yet.
    EXPECT_EQ(shell->GetLayoutFooterButton(2), cancel);
    EXPECT_EQ(shell->GetLayoutFooterButton(-1), cancel);
    for (OutGameUITextButton* b : {cancel, ok}) {
        auto* element = b->sceneObject()->GetComponent<Engine::LayoutElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->minWidth(), 160.0f);
        EXPECT_EQ(element->minHeight(), 60.0f);
        EXPECT_GE(b->sceneObject()->rectTransform()->rect().width, 160.0f);
    }
    EXPECT_EQ(shell->commonButtonOriginal->Text()->text(), "") << "the templates stay as they are";
    // Clicked in the reverse of the layout order, so the recorded sequence shows that both clones
    // carry their own action and not one shared or last-assigned one.
    ok->InvokeClickAction();
    cancel->InvokeClickAction();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(DialogTest, ASecondLayoutReplacesTheFirstAndABadListChangesNothing) {
    OutGameUIDialogWindow* shell = Shell();
    shell->LayoutFooterButtons({{Type::Positive, "OK", [this] { clicks.push_back("stale"); }}});
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // frame stepped after the second layout gives the destruction time to take effect.
    Engine::Ref<OutGameUITextButton> first(shell->GetLayoutFooterButton(0));
    shell->LayoutFooterButtons({{Type::Negative, "閉じる", [this] { clicks.push_back("close"); }}});
    Frames(1);
    EXPECT_FALSE(first) << "the earlier clone is gone, not left clickable with its old action";
    EXPECT_EQ(shell->footerRect->transform()->childCount(), 1);
    EXPECT_EQ(shell->GetLayoutFooterButton(0)->Text()->text(), "閉じる");

    Engine::LogCapture logs;
    // The valid entry stands before the unknown one on purpose: a layout that cloned as it went
    // would already have replaced the old button when it met type 7. The whole list has to be
    // checked before anything changes.
    shell->LayoutFooterButtons({{Type::Positive, "OK", nullptr}, {static_cast<Type>(7), "?", nullptr}});
    Frames(1);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "unknown type 7"));
    EXPECT_EQ(shell->footerRect->transform()->childCount(), 1) << "nothing cloned for a refused list";
    EXPECT_EQ(shell->GetLayoutFooterButton(0)->Text()->text(), "閉じる");
}

TEST_F(DialogTest, OnlyTheTopOfThreeDialogsDimsAndHideWithoutAnimationRunsEveryHook) {
    OutGameUIManager& m = Enter();
    std::vector<std::string> log;
    std::vector<std::shared_ptr<HookDialog>> dialogs;
    for (int i = 0; i < 3; ++i) {
        dialogs.push_back(std::make_shared<HookDialog>(log));
        Open(dialogs.back());
    }
    // Covering a dialog takes its dimming away, so with three open only index 2 dims. Hiding the
    // top one then passes the dimming down to index 1, and index 0 stays undimmed.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dialogs[i]->dialogWindow()->IsBackGroundVisible(), i == 2) << i;
    Run(dialogs[2]->Hide(true));
    EXPECT_TRUE(dialogs[1]->dialogWindow()->IsBackGroundVisible());
    EXPECT_FALSE(dialogs[0]->dialogWindow()->IsBackGroundVisible());

    log.clear();
    int willHide = 0;
    dialogs[1]->AddActionWillHide([&](OutGameUIBaseWindowPresenter&) { ++willHide; });
    // The task is kept and not run, because the point is that a hide without animation is done
    // when the call returns. All checks up to the dimming of the lowest dialog are made without
    // stepping a frame.
    auto hide = dialogs[1]->Hide(false);
    EXPECT_TRUE(hide.IsCompleted()) << "no clip to wait for";
    EXPECT_FALSE(Shown(dialogs[1]->dialogWindow()));
    EXPECT_FALSE(dialogs[1]->dialogWindow()->IsBackGroundVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"WillHide", "Hide"}));
    EXPECT_EQ(willHide, 1);
    EXPECT_TRUE(dialogs[0]->dialogWindow()->IsBackGroundVisible());
    Run(dialogs[0]->Hide(true));
    EXPECT_EQ(m.dialogWindowRootCanvasGroup->alpha(), 0.0f) << "the layer goes with the last dialog";

    // A parked dialog hidden again runs its hooks and changes nothing else.
    log.clear();
    Run(dialogs[0]->Hide(true));
    EXPECT_EQ(log, (std::vector<std::string>{"WillHide", "Hide"}));
    for (auto& d : dialogs) d->Dispose();
}

TEST_F(DialogTest, TheFrameTakesNoTapWhileItsClipPlays) {
    Enter();
    auto dialog = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
    Run(dialog->LoadWindow());
    auto show = dialog->Show(true);
    // Three frames are enough to be inside the opening clip but not at its end; the assertion
    // after it guards that assumption, since the tap checks mean nothing once the show is
    // complete.
    Frames(3);
    ASSERT_FALSE(show.IsCompleted());
    EXPECT_FALSE(dialog->dialogWindow()->baseCanvasGroup->blocksRaycasts());
    EXPECT_FALSE(ui.CanTap(dialog->dialogWindow()->GetLayoutFooterButton(0)->sceneObject()));
    Run(std::move(show));
    // The same button that refused the tap during the clip must accept it now. The result is kept
    // in a variable so its reason can be printed with the interface dump on failure.
    const auto tap = ui.CanTap(dialog->dialogWindow()->GetLayoutFooterButton(0)->sceneObject());
    EXPECT_TRUE(tap) << tap.reason << "\n" << ui.Dump();
    dialog->Dispose();
}

TEST_F(DialogTest, TheSimpleDialogsAnswerTheirButtonsAndTheBackKey) {
    Enter();
    // One row is one way of answering a dialog. The rows show that the text dialog treats the back
    // key like its OK, sound included, while the action dialog treats it as a silent cancel.
    // Without callbacks the action dialog stays open, because closing it is the callback's job.
    struct Case {
        const char* what;
        bool action;      // the action dialog (else the text dialog)
        bool callbacks;   // the action dialog's callbacks set
        const char* tap;  // a footer label, or nullptr for the back key
        std::vector<int> sounds;
        std::vector<std::string> calls;
        bool staysOpen;
    };
    const Case cases[] = {
        {"text dialog, back key", false, false, nullptr, {kTap}, {}, false},
        {"text dialog, OK", false, false, "OK", {kTap}, {}, false},
        {"action dialog, back key: cancel without a sound", true, true, nullptr, {}, {"cancel"}, false},
        {"action dialog, キャンセル", true, true, "キャンセル", {kCancel}, {"cancel"}, false},
        {"action dialog, OK", true, true, "OK", {kTap}, {"ok"}, false},
        {"no callbacks, back key", true, false, nullptr, {}, {}, true},
        {"no callbacks, キャンセル", true, false, "キャンセル", {kCancel}, {}, true},
        {"no callbacks, OK", true, false, "OK", {kTap}, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The recorders belong to the fixture and live across the rows, so they are emptied here;
        // otherwise a row would be compared with the sounds and clicks of the rows before it.
        played.clear();
        clicks.clear();
        std::shared_ptr<OutGameUISimpleBodyDialogWindowPresenter> dialog;
        if (k.action) {
            auto action = std::make_shared<OutGameUISimpleActionDialogWindowPresenter>();
            Run(action->LoadWindow());
            if (k.callbacks) {
                action->SetAction(
                    [this](OutGameUISimpleActionDialogWindowPresenter& d) {
                        clicks.push_back("ok");
                        // The callback returns nothing and cannot wait, so the hide is started and
                        // let go. The 30 frames stepped after the tap let it finish before the
                        // checks.
                        d.Hide(true).Forget("[test] ");
                    },
                    [this](OutGameUISimpleActionDialogWindowPresenter& d) {
                        clicks.push_back("cancel");
                        d.Hide(true).Forget("[test] ");
                    });
            }
            dialog = action;
        } else {
            dialog = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
            Run(dialog->LoadWindow());
        }
        dialog->SetTitle("確認");
        dialog->SetBodyText("ルームから退室しますか？");
        Run(dialog->Show(true));
        EXPECT_EQ(backKey->overrideCount(), 1u);
        if (k.tap) {
            ASSERT_TRUE(ui.TapText(k.tap));
        } else {
            ui.BackKey();
        }
        Frames(30);
        EXPECT_EQ(played, k.sounds);
        EXPECT_EQ(clicks, k.calls);
        EXPECT_EQ(Shown(dialog->dialogWindow()), k.staysOpen);
        EXPECT_EQ(backKey->overrideCount(), k.staysOpen ? 1u : 0u) << "registered exactly while shown";
        dialog->Dispose();
        EXPECT_EQ(dialog->bodyView(), nullptr);
        Frames(2);
    }
    EXPECT_EQ(backKey->overrideCount(), 0u);
}

TEST_F(DialogTest, OfTwoStackedTheTopAnswersAndAShowAgainRegistersOnce) {
    Enter();
    auto text = std::make_shared<OutGameUISimpleTextDialogWindowPresenter>();
    auto action = std::make_shared<OutGameUISimpleActionDialogWindowPresenter>();
    text->SetBodyText("通信に失敗しました");  // before the load: kept for the view
    Run(text->LoadWindow());
    EXPECT_EQ(text->bodyView()->bodyText->text(), "通信に失敗しました");
    Run(action->LoadWindow());
    // Only the cancel action is given, as this test never presses OK on the action dialog.
    action->SetAction(nullptr, [this](OutGameUISimpleActionDialogWindowPresenter& d) {
        clicks.push_back("cancel");
        d.Hide(true).Forget("[test] ");
    });
    Open(text);
    Run(action->Show(true));
    // The footer's row puts キャンセル left of OK, side by side inside the frame.
    OutGameUIDialogWindow* shell = action->dialogWindow();
    const Engine::Vector2 cancel = ui.CenterOf(shell->GetLayoutFooterButton(0)->sceneObject());
    const Engine::Vector2 ok = ui.CenterOf(shell->GetLayoutFooterButton(1)->sceneObject());
    EXPECT_LT(cancel.x, ok.x);
    EXPECT_EQ(cancel.y, ok.y);
    EXPECT_GE(ok.x - cancel.x, 340.0f) << "side by side, not overlapping";
    EXPECT_TRUE(ui.CanTap(shell->GetLayoutFooterButton(0)->sceneObject()));
    ui.BackKey();
    Frames(30);
    // One back key press reaches one dialog: the action dialog on top records its cancel, and the
    // text dialog below is still shown until the second press.
    EXPECT_EQ(clicks, (std::vector<std::string>{"cancel"}));
    EXPECT_TRUE(Shown(text->dialogWindow())) << "the lower one did not answer";
    EXPECT_FALSE(Shown(action->dialogWindow()));
    ui.BackKey();
    Frames(30);
    EXPECT_FALSE(Shown(text->dialogWindow()));
    // Two back key presses leave a single sound. The action dialog's cancel by back key was
    // silent, so the one tap sound comes from the text dialog closing.
    EXPECT_EQ(played, (std::vector<int>{kTap}));

    // Shown, hidden, shown again: one registration at a time, and the footer laid out once.
    Run(text->Show(true));
    Run(text->Hide(true));
    Run(text->Show(true));
    EXPECT_EQ(backKey->overrideCount(), 1u);
    EXPECT_EQ(text->dialogWindow()->footerRect->transform()->childCount(), 1);
    Run(text->Hide(true));
    EXPECT_EQ(backKey->overrideCount(), 0u);
    text->Dispose();
    action->Dispose();
}

}  // namespace
