// The out-game's window framework driven as the shipping scene builds it, over the stand-in
// screens: the canvas fit, the start sequence, frame changes, the window stacks and the mends
// that keep a failing screen from freezing the out-game.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "OutGameFixture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Snapshot.h"
#include "framework/rendering/QualitySettingParameters.h"
#include "outgame/home/HomeBgScenes.h"
#include "outgame/window/OutGameUIBackgroundManager.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIHeaderView.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;

std::shared_ptr<OutGameUIModalWindowPresenter> StandInModal(const char* line = "StartCheck") {
    // The cast gives null when the named screen is not a modal, so a wrong name shows up at the
    // first use of the pointer.
    return std::dynamic_pointer_cast<OutGameUIModalWindowPresenter>(CreateStandInScreen(line));
}

// A modal whose hooks can be told to fail.
class TestModal : public OutGameUIModalWindowPresenter {
public:
    // Read when the view is loaded, so a test that wants another template has to set it before
    // LoadWindow.
    OutGameResourceID content = OutGameResourceID::InGameStartCheckWindowItem;
    bool throwOnBackground = false;
    // Throws only while the flag is set. A test can therefore load the modal normally, make just
    // the show fail, and clear the flag again before it disposes of the modal.
    bool SetOverrideBackground(bool) override {
        if (throwOnBackground) throw std::runtime_error("background failed");
        return false;
    }

protected:
    Engine::Task<void> LoadModalView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContent<OutGameUIWindowView>(content);
        OutGameUIWindowView* view = co_await load;
        modalWindow()->SetWindowView(view);
    }
    Engine::Task<void> OnWillShowModal() override { return Engine::CompletedTask(); }
    void OnShowModal() override {}
    Engine::Task<void> OnWillHideModal() override { return Engine::CompletedTask(); }
    void OnHideModal() override {}
};

// The smallest dialog that can be stacked: it loads a real content view, and its hooks complete at
// once, so its timing comes from the framework alone.
class TestDialog : public OutGameUIDialogWindowPresenter {
protected:
    Engine::Task<void> LoadDialogView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContent<OutGameUIWindowView>(OutGameResourceID::InGameStartCheckWindowItem);
        OutGameUIWindowView* view = co_await load;
        dialogWindow()->SetWindowView(view);
    }
    Engine::Task<void> OnWillShowDialog() override { return Engine::CompletedTask(); }
    void OnShowDialog() override {}
    Engine::Task<void> OnWillHideDialog() override { return Engine::CompletedTask(); }
    void OnHideDialog() override {}
};

// A frame whose hooks do nothing, for cases about one hook or the load alone.
class QuietFrame : public OutGameUIFrameWindowPresenter {
public:
    Engine::Task<void> OnWillShowFrame() override { return Engine::CompletedTask(); }
    Engine::Task<void> OnWillHideFrame() override { return Engine::CompletedTask(); }
    Engine::Task<void> ReloadFrame() override { return Engine::CompletedTask(); }

protected:
    // Loads no view at all, so a frame derived from this one that keeps this method has no window
    // view to work with.
    Engine::Task<void> LoadFrameView() override { return Engine::CompletedTask(); }
    void OnShowFrame() override {}
    void OnHideFrame() override {}
};

// The offset of the upper edge from its anchor. Pulling the edge down makes it negative, so -54
// stands for an area that starts 54 units below the top.
float Top(const Engine::Ref<Engine::SceneObject>& node) { return node->rectTransform()->offsetMax().y; }
// The offset of the lower edge from its anchor, positive when the edge is lifted: 34 stands for an
// area that ends 34 units above the bottom.
float Bottom(const Engine::Ref<Engine::SceneObject>& node) { return node->rectTransform()->offsetMin().y; }

// A frame in the Home tab's slot that records its hooks as the stand-ins do: the framework's
// order is checked on it, the home frame's own behaviour in tests/outgame/home.
class RecordingHomeFrame final : public OutGameUIFrameWindowPresenter {
public:
    Engine::Task<void> OnWillShowFrame() override { return Record("OnWillShowFrame"); }
    Engine::Task<void> OnWillHideFrame() override { return Record("OnWillHideFrame"); }
    Engine::Task<void> ReloadFrame() override { return Record("ReloadFrame"); }

protected:
    Engine::Task<void> LoadFrameView() override {
        // Recorded before the first suspension, so the log shows the order in which loads start,
        // not the order in which they finish. The returned task is already complete and can be
        // dropped.
        Record("Load");
        Engine::Task<OutGameUIWindowView*> load = LoadContent<OutGameUIWindowView>(OutGameResourceID::HomeFrame);
        OutGameUIWindowView* view = co_await load;
        frameWindow()->SetWindowView(view);
    }
    void OnShowFrame() override { Record("OnShowFrame"); }
    void OnHideFrame() override { Record("OnHideFrame"); }

private:
    static Engine::Task<void> Record(const char* hook) {
        StandInState().calls.push_back(std::string("Home.") + hook);
        return Engine::CompletedTask();
    }
};

class RecordingHomeFrames final : public IOutGameFrameFactory {
public:
    std::shared_ptr<OutGameUIFrameWindowPresenter> CreateFrame(OutGameUIFrameType type, bool signedUp) override {
        if (type == OutGameUIFrameType::Home) return std::make_shared<RecordingHomeFrame>();
        return standIns_.CreateFrame(type, signedUp);
    }
    OutGameTutorialOverlay* AddTutorialOverlay(Engine::SceneObject* node) override { return standIns_.AddTutorialOverlay(node); }
    OutGameHome3dScene* AddHome3dScene(Engine::SceneObject* locator) override { return standIns_.AddHome3dScene(locator); }

private:
    StandInFrameFactory standIns_;
};

class OutGameUIManagerTest : public OutGameServicesTest {
protected:
    // Provided in the constructor, so the factory is in place before a test enters the scene and
    // the manager asks for its frames. A test that needs other frames provides its own before
    // entering.
    OutGameUIManagerTest() { world_.Provide<IOutGameFrameFactory>(std::make_shared<RecordingHomeFrames>()); }
};

TEST_F(OutGameUIManagerTest, TheCanvasFitsEachScreenAsOneTable) {
    OutGameUIManager& m = Enter();
    struct Case {
        int w, h;
        bool wide;
    };
    // The first and last sizes are 9:16 (1920 / 1080 and 2560 / 1440 are both about 1.78) and
    // count as wide. The other two are taller, about 2.17, and get the inset layout with 54 at the
    // top and 34 at the bottom.
    for (const Case c : {Case{1080, 1920, true}, Case{1080, 2340, false}, Case{1125, 2436, false}, Case{1440, 2560, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        m.SetCanvasScale(c.w, c.h);
        EXPECT_EQ(m.canvasScaler->matchWidthOrHeight, c.wide ? 1.0f : 0.0f);
        EXPECT_EQ(m.statusBar->height(), c.wide ? 32.0f : 54.0f);
        EXPECT_EQ(m.statusBar->color().a, c.wide ? 1.0f : 0.0f);
        EXPECT_EQ(m.statusBar->color().r, 0.0f);
        EXPECT_EQ(Bottom(m.safeAreaRectTransform), c.wide ? 0.0f : 34.0f);
        EXPECT_EQ(Top(m.safeAreaRectTransform), c.wide ? -32.0f : -54.0f);
        // These three areas differ from the safe area: they leave room for the status bar on wide
        // screens only, and on tall ones they reach the upper edge of the screen.
        for (const auto* area : {&m.fullScreenRectTransform, &m.dialogRectTransform, &m.productionRectTransform}) {
            EXPECT_EQ(Top(*area), c.wide ? -32.0f : 0.0f);
        }
        // The full-screen and production contents (the latter only with its fit on).
        Engine::SceneObject* contents = Engine::SceneObject::CreateUI(scene(), "Contents");
        // Both values are unlike any expected result. The 5 must survive, since only the vertical
        // offsets are fitted, and the 7 must be replaced on wide and tall screens alike.
        contents->rectTransform()->set_offsetMin({5, 7});
        FitContentsToSafeArea(contents->rectTransform(), c.w, c.h);
        EXPECT_EQ(contents->rectTransform()->offsetMin(), Engine::Vector2(5, c.wide ? 0.0f : 34.0f));
        EXPECT_EQ(contents->rectTransform()->offsetMax().y, c.wide ? 0.0f : -54.0f);
        // The production view's SetCanvasScale takes no size, so the screen state has to hold the
        // size of this row before it is called.
        world_.Get<Engine::ScreenState>().SetResolution(c.w, c.h);
        for (bool on : {false, true}) {
            Engine::SceneObject* node = Engine::SceneObject::CreateUI(scene(), "Production");
            auto* view = node->AddComponent<OutGameUIProductionWindowView>();
            view->contentsRectTransform = Engine::Ref<Engine::SceneObject>(Engine::SceneObject::CreateUI(scene(), "C"));
            view->contentsRectTransform->rectTransform()->set_offsetMin({0, 3});
            view->isSetCanvasScale = on;
            view->SetCanvasScale();
            // With the fit off, the 3 set above has to stay; with it on, it becomes 0 on a wide
            // screen and 34 on a tall one.
            EXPECT_EQ(view->contentsRectTransform->rectTransform()->offsetMin().y, on ? (c.wide ? 0.0f : 34.0f) : 3.0f);
        }
    }
    // The loop ends on 1440 by 2560, so the resolution is put back to 1080 by 1920 by hand.
    world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
}

TEST_F(OutGameUIManagerTest, TheStartLoadsTheFramesInOrderAndEndsWithTheFirstFrameUncovered) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    // All five loads come before the first show hook, so no frame is shown until the last one has
    // loaded, even though Home itself loads first.
    const std::vector<std::string> expected = {"Home.Load",  "Card.Load",         "StoryMap.Load",   "TutorialGacha.Load",
                                               "Shop.Load",  "Home.OnWillShowFrame", "Home.OnShowFrame"};
    EXPECT_EQ(calls(), expected) << "the tutorial gacha frame takes the gacha slot before sign-up";
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Home);
    EXPECT_EQ(m.frameWindowRootCanvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(m.frameWindowRootCanvasGroup->blocksRaycasts());
    EXPECT_TRUE(m.headerRootCanvasGroup->blocksRaycasts());
    ASSERT_TRUE(footer() && footer()->footerView());
    ASSERT_TRUE(header() && header()->headerView());
    EXPECT_EQ(footer()->footerView()->sceneObject()->parent(), m.footerRoot.get());
    EXPECT_EQ(header()->headerView()->sceneObject()->parent(), m.headerRoot.get());
    EXPECT_EQ(footer()->currentSelectFrame(), OutGameUIFrameType::Home);
    EXPECT_EQ(footer()->footerView()->BackButtonCanvas()->alpha(), 0.0f);
    EXPECT_EQ(m.backgroundManager->mode(), OutGameUIBackgroundManager::BackgroundMode::Home3d);
}

TEST_F(OutGameUIManagerTest, AStoryResultOpensTheStoryFrameWhichTakesTheResult) {
    // Has to be set before the scene is entered, because the start reads it to choose the first
    // frame. Set afterwards, the start would already have opened Home.
    user().outGameTransitionID = Ovani::Utility::OutGameTransitionID::StoryResult;
    OutGameUIManager& m = Enter();
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Story);
    Engine::SceneObject* ok = ui.FindByName(StandInNames::StoryResultOkButton);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ui.Tap(ok)) << ui.CanTap(ok).reason;
    // Tapping OK takes the result: the transition id goes back to None and the count of taken
    // results is one, so the same result is not offered again.
    EXPECT_EQ(user().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None);
    EXPECT_EQ(state().storyResultsTaken, 1);
}

TEST_F(OutGameUIManagerTest, FrameChangesReloadOrSwapAndSetTheBackButtonAndTheTimeOfDay) {
    OutGameUIManager& m = Enter();
    int specialEnabled = 0;
    m.ActionOnEnableSpecialButton = [&] { ++specialEnabled; };
    // Drops what the start recorded, so the comparison below sees only the hooks of this change.
    // The same is done before the later comparison.
    calls().clear();
    Run(m.ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    EXPECT_EQ(calls(), std::vector<std::string>{"Home.ReloadFrame"}) << "the same frame reloads only";
    calls().clear();
    Run(m.ChangeFrame(OutGameUIFrameType::Card, false, LoadType::None));
    // The hooks interleave: the old frame's will-hide and the new frame's will-show both come
    // before the old frame is reported hidden and the new one shown. Frames that rely on this
    // order would break if a swap finished one side first.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Home.OnWillHideFrame", "Card.OnWillShowFrame", "Home.OnHideFrame",
                                                 "Card.OnShowFrame"}));
    EXPECT_EQ(footer()->footerView()->BackButtonCanvas()->alpha(), 1.0f);
    EXPECT_EQ(specialEnabled, 0);
    Run(m.ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    EXPECT_EQ(footer()->footerView()->BackButtonCanvas()->alpha(), 0.0f);
    EXPECT_EQ(specialEnabled, 1) << "the special button's enable runs on Home";

    struct Clock {
        int hour, minute;
        OutGameUIFrameType frame;
        bool night;
    };
    // Night runs from 17:00 up to but not including 5:00, so 16:59 and 5:00 are day while 17:00
    // and 4:59 are night. The last row shows that 17:00 gives no night on the Card frame.
    for (const Clock c : {Clock{16, 59, OutGameUIFrameType::Home, false}, Clock{17, 0, OutGameUIFrameType::Home, true},
                          Clock{4, 59, OutGameUIFrameType::Home, true}, Clock{5, 0, OutGameUIFrameType::Home, false},
                          Clock{16, 0, OutGameUIFrameType::Home, false}, Clock{17, 0, OutGameUIFrameType::Card, false}}) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // The clock is set before the change of frame, because that change is what brings IsNight
        // up to date.
        SetHour(c.hour, c.minute);
        Run(m.ChangeFrame(c.frame, false, LoadType::None));
        EXPECT_EQ(m.IsNight, c.night);
    }

    // A frame type without a presenter leaves everything as it was.
    const int blocks = BackKeyBlocks();
    // The value 9 has no presenter. The back-key block count is compared as well, since a change
    // that took a block and then gave up would leave the back key dead. Card is still current from
    // the last row above.
    Run(m.ChangeFrame(static_cast<OutGameUIFrameType>(9), false, LoadType::None));
    EXPECT_EQ(BackKeyBlocks(), blocks);
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Card);

    // Both offsets are kept so that the return to Normal can be compared with the real earlier
    // layout and not with fixed numbers. Without the footer the body reaches down to 0.
    const Engine::Vector2 min = m.bodyRectTransform->rectTransform()->offsetMin();
    const Engine::Vector2 max = m.bodyRectTransform->rectTransform()->offsetMax();
    m.ChangeModalMode(OutGameUIModalMode::NoHeaderFooter);
    EXPECT_EQ(m.footerRootCanvasGroup->alpha(), 0.0f);
    EXPECT_EQ(Bottom(m.bodyRectTransform), 0.0f);
    m.ChangeModalMode(OutGameUIModalMode::Normal);
    EXPECT_EQ(m.bodyRectTransform->rectTransform()->offsetMin(), min);
    EXPECT_EQ(m.bodyRectTransform->rectTransform()->offsetMax(), max);
}

TEST_F(OutGameUIManagerTest, ThreeModalsStackAndTheBackKeyClosesThemTopFirst) {
    OutGameUIManager& m = Enter();
    int specialEnabled = 0;
    m.ActionOnEnableSpecialButton = [&] { ++specialEnabled; };
    std::vector<std::shared_ptr<OutGameUIModalWindowPresenter>> modals = {StandInModal(), StandInModal(), StandInModal()};
    std::vector<std::string> clips;
    for (size_t i = 0; i < modals.size(); ++i) {
        Run(modals[i]->LoadWindow());
        Engine::Task<void> show = modals[i]->Show(true);
        // Only the first modal covers the frame, so the fade is watched on its show alone. The
        // loop stops at zero alpha, when the show completes, or after 30 steps, so a fade that
        // never ends cannot hang the test.
        if (i == 0) {
            // The frame root fades out once, linearly over 0.1 s, to exactly 0.
            std::vector<float> alphas;
            while (!show.IsCompleted() && alphas.size() < 30 && m.frameWindowRootCanvasGroup->alpha() > 0.0f) {
                loop().Step();
                alphas.push_back(m.frameWindowRootCanvasGroup->alpha());
            }
            // At least five samples show that the alpha went down over several frames and did not
            // jump, and the loop after it demands that each sample is lower than the one before.
            ASSERT_GE(alphas.size(), 5u);
            EXPECT_EQ(alphas.back(), 0.0f);
            for (size_t k = 1; k < alphas.size(); ++k) EXPECT_LT(alphas[k], alphas[k - 1]);
        }
        Run(show);
        clips.push_back(modals[i]->modalWindow()->lastClip());
        if (i > 0) {
            EXPECT_EQ(modals[i - 1]->modalWindow()->canvasGroup->alpha(), 0.0f) << "the covered modal faded";
        }
    }
    // The opening clip follows the stack position modulo the number of clips: with two clips,
    // positions 0, 1 and 2 give In_0, In_1 and In_0 again.
    EXPECT_EQ(clips, (std::vector<std::string>{"In_0", "In_1", "In_0"}));
    EXPECT_FALSE(m.frameWindowRootCanvasGroup->blocksRaycasts());
    // The variable closed counts the presses made. After the first, two modals are left, index 2
    // has played its closing clip and index 1 is uncovered. After the third there is no modal left
    // to uncover, hence the check for less than 3.
    for (size_t closed = 1; closed <= 3; ++closed) {
        backKey->OnBackKeyPressed();
        // Waits for the window to leave the list and for the back-key blocks to reach zero. With
        // only the first condition, the next press could come while the key is still blocked and
        // be lost.
        ASSERT_TRUE(StepUntil([&] { return m.activeModalWindows.size() == 3 - closed && BackKeyBlocks() == 0; }));
        EXPECT_EQ(modals[3 - closed]->modalWindow()->lastClip(), "Out_0");
        if (closed < 3) {
            EXPECT_EQ(modals[2 - closed]->modalWindow()->canvasGroup->alpha(), 1.0f) << "uncovered in its shown state";
        }
    }
    EXPECT_TRUE(m.frameWindowRootCanvasGroup->blocksRaycasts());
    EXPECT_EQ(m.frameWindowRootCanvasGroup->alpha(), 1.0f);
    // One call for three closings: the special button is enabled when the last modal goes, not
    // each time one is closed.
    EXPECT_EQ(specialEnabled, 1);
    for (auto& modal : modals) modal->Dispose();
}

TEST_F(OutGameUIManagerTest, OnlyTheTopDialogDimsAndAFrameChangeClosesEveryWindowTopFirst) {
    OutGameUIManager& m = Enter();
    auto first = std::make_shared<TestDialog>(), second = std::make_shared<TestDialog>();
    Open(first);
    Open(second);
    EXPECT_FALSE(first->dialogWindow()->IsBackGroundVisible());
    EXPECT_TRUE(second->dialogWindow()->IsBackGroundVisible());
    // Hiding the top dialog hands the dimming back to the one below, which lost it when it was
    // covered.
    Run(second->Hide(true));
    EXPECT_TRUE(first->dialogWindow()->IsBackGroundVisible());

    auto a = StandInModal(), b = StandInModal();
    Open(a);
    Open(b);
    std::vector<std::string> closed;
    a->AddActionWillHide([&](OutGameUIBaseWindowPresenter&) { closed.push_back("a"); });
    b->AddActionWillHide([&](OutGameUIBaseWindowPresenter&) { closed.push_back("b"); });
    first->AddActionWillHide([&](OutGameUIBaseWindowPresenter&) { closed.push_back("dialog"); });
    // The change of frame closes the modals from the top down, b before a, and then the dialog
    // that is still open. The second dialog was hidden earlier and has no recorder.
    Run(m.ChangeFrame(OutGameUIFrameType::Card, false, LoadType::None));
    EXPECT_EQ(closed, (std::vector<std::string>{"b", "a", "dialog"}));
    EXPECT_TRUE(m.activeModalWindows.empty());
    EXPECT_TRUE(m.activeDialogWindows.empty());
    EXPECT_EQ(m.dialogWindowRootCanvasGroup->alpha(), 0.0f);
    // The four presenters have different types, so they are listed as base pointers. The shared
    // pointers above still own them while Dispose runs.
    for (auto* p : std::initializer_list<OutGameUIBaseWindowPresenter*>{a.get(), b.get(), first.get(), second.get()}) p->Dispose();
}

TEST_F(OutGameUIManagerTest, AFailingHookGivesBackTheBackKeyAndTheTouches) {
    OutGameUIManager& m = Enter();
    auto modal = std::make_shared<TestModal>();
    Run(modal->LoadWindow());
    // Switched on after the load, so the failure falls inside the show, at a point where touches
    // and the back key can already be held.
    modal->throwOnBackground = true;
    Engine::Task<void> show = modal->Show(true);
    // Stepped until complete and then inspected, because here the fault is the expected result.
    // What matters is that the blocks and the raycasts of all three roots are given back although
    // the show did not succeed.
    ASSERT_TRUE(StepUntil([&] { return show.IsCompleted(); }));
    EXPECT_TRUE(show.IsFaulted()) << "the task still faults with the error";
    EXPECT_EQ(BackKeyBlocks(), 0);
    EXPECT_TRUE(m.frameWindowRootCanvasGroup->blocksRaycasts());
    EXPECT_TRUE(m.headerRootCanvasGroup->blocksRaycasts());
    EXPECT_TRUE(m.footerRootCanvasGroup->blocksRaycasts());
    // The modal is taken out of the manager's window and presenter lists by hand, and the throwing
    // is switched off, so that Dispose does not run into the same failure again.
    m.RemoveModal(modal->modalWindow());
    m.activeModalPresenter.clear();
    modal->throwOnBackground = false;
    modal->Dispose();
}

TEST_F(OutGameUIManagerTest, AMissingTemplateFaultsTheLoadNamingItsKey) {
    Enter();
    auto modal = std::make_shared<TestModal>();
    // Chosen before LoadWindow, which picks up the template. The error text must contain the key
    // as the number 141, so that a log line is enough to tell which template could not be found.
    modal->content = OutGameResourceID::ComicWindowItem;
    Engine::Task<void> load = modal->LoadWindow();
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.IsFaulted());
    try {
        // The task holds its error as an exception pointer, whose message can only be read by
        // throwing it again and catching it.
        std::rethrow_exception(load.Exception());
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("141"), std::string::npos) << e.what();
    }
    // A failed load must also be taken off the loading count, or the out-game would go on waiting
    // for it.
    EXPECT_EQ(Loading(), 0);
    modal->Dispose();
}

TEST_F(OutGameUIManagerTest, DisposingAShownModalHidesItFirstAndAShellWithoutClipsShowsAtOnce) {
    OutGameUIManager& m = Enter();
    auto modal = StandInModal();
    Run(modal->LoadWindow());
    // The clips belong to the shell that LoadWindow creates, so they can be cleared only after it.
    // With both lists empty, choosing a clip by modulo of the count would divide by zero.
    modal->modalWindow()->inAnimationClips.clear();
    modal->modalWindow()->outAnimationClips.clear();
    Run(modal->Show(true));
    EXPECT_EQ(modal->modalWindow()->lastClip(), "") << "no clip, no modulo by zero";
    EXPECT_EQ(modal->modalWindow()->canvasGroup->alpha(), 1.0f);
    modal->Dispose();
    // Disposing of a shown modal starts a hide that can take some frames. The step lets it end
    // before the lists are checked.
    StepUntil([&] { return BackKeyBlocks() == 0; });
    EXPECT_TRUE(m.activeModalPresenter.empty()) << "the presenter list and the window list never part";
    EXPECT_TRUE(m.activeModalWindows.empty());
    EXPECT_TRUE(m.frameWindowRootCanvasGroup->blocksRaycasts());
}

TEST_F(OutGameUIManagerTest, LifeCycleHooksRunOnASecondShowAndAParkedHideWithoutMovingAnything) {
    OutGameUIManager& m = Enter();
    auto modal = StandInModal("ModeSelect");
    Run(modal->LoadWindow());
    Engine::CanvasGroup* group = modal->modalWindow()->canvasGroup.get();
    // Counts writes and not values: setting the same alpha again would leave the value alone but
    // still raise the counter. The modal has been loaded and not shown, so making it invisible
    // changes nothing.
    const int writes = group->alphaWrites + group->blocksRaycastsWrites;
    modal->modalWindow()->SetVisible(false);
    EXPECT_EQ(group->alphaWrites + group->blocksRaycastsWrites, writes) << "SetVisible writes nothing when unchanged";
    std::vector<int> order;
    modal->AddActionWillHide([&](OutGameUIBaseWindowPresenter&) { order.push_back(1); });
    modal->AddActionWillHide([&](OutGameUIBaseWindowPresenter&) { order.push_back(2); });
    calls().clear();
    // The modal is not on the stack at this point, yet its two hide hooks run, and so do the added
    // actions, in the order they were added.
    Run(modal->Hide(true, true));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ModeSelect.OnWillHideModal", "ModeSelect.OnHideModal"}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Run(modal->Show(true));
    calls().clear();
    // A show on a modal that is already shown runs both show hooks again but must not add it to
    // the stack twice. The size check guards this: a second entry would be left behind after one
    // hide.
    Run(modal->Show(true));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ModeSelect.OnWillShowModal", "ModeSelect.OnShowModal"}));
    EXPECT_EQ(m.activeModalWindows.size(), 1u);
    Run(modal->Hide(false, true));
    modal->Dispose();
}

TEST_F(OutGameUIManagerTest, TheTearDownGoesOnPastAFailingFrameAndDestroysTheIconFactories) {
    OutGameUIManager& m = Enter();
    // A frame whose Dispose throws.
    class Throwing : public QuietFrame {
    public:
        Engine::Task<void> LoadWindow() override { return Engine::CompletedTask(); }
        void Dispose() override { throw std::runtime_error("dispose failed"); }
    };
    // The real first frame is disposed of here because the manager loses its only way to reach it
    // once the slot is overwritten.
    m.framePresenters[0]->Dispose();
    m.framePresenters[0] = std::make_shared<Throwing>();
    // The first frame started the out-game's icon factories; the tear-down destroys them even
    // past the frame that throws.
    EXPECT_TRUE(Ovani::DeckIconFactory::Instance() && Ovani::DeckIconFactory::Instance()->IsReady());
    EXPECT_EQ(Ovani::DeckIconFactory::Instance()->capacity(), 50);
    EXPECT_EQ(Ovani::CharmIconFactory::Instance()->capacity(), 500);
    // Cleared after the manual Dispose above, so nothing recorded by the replaced frame can mix
    // with the calls of the tear-down.
    calls().clear();
    m.Dispose();
    EXPECT_FALSE(Ovani::DeckIconFactory::Instance());
    EXPECT_FALSE(Ovani::CharmIconFactory::Instance());
    // The throwing frame sits in the first slot, so all four frames after it show that the loop
    // went on. Stopping at the exception would leave this list empty.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Card.Dispose", "StoryMap.Dispose", "TutorialGacha.Dispose", "Shop.Dispose"}));
    EXPECT_EQ(header()->headerView(), nullptr) << "the header's view goes with the tear-down";
}


TEST_F(OutGameUIManagerTest, AFailingFirstFrameEndsInTheErrorDialogNeverACoveredScreen) {
    // The stand-ins' frames, but the card frame's content fails to load.
    class FailingFrames : public IOutGameFrameFactory {
    public:
        StandInFrameFactory inner;
        std::shared_ptr<OutGameUIFrameWindowPresenter> CreateFrame(OutGameUIFrameType type, bool signedUp) override {
            if (type != OutGameUIFrameType::Card) return inner.CreateFrame(type, signedUp);
            class Broken : public QuietFrame {
            protected:
                Engine::Task<void> LoadFrameView() override {
                    // Returns a task that has already failed instead of throwing from the call, so
                    // the error reaches the manager through the await, as that of a failed load
                    // does.
                    return Engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("card frame failed")));
                }
            };
            return std::make_shared<Broken>();
        }
        OutGameTutorialOverlay* AddTutorialOverlay(Engine::SceneObject* node) override { return inner.AddTutorialOverlay(node); }
        OutGameHome3dScene* AddHome3dScene(Engine::SceneObject* locator) override { return inner.AddHome3dScene(locator); }
    };
    // Takes the place of the factory the fixture provided in its constructor. It has to happen
    // before Enter, which makes the manager create its frames.
    world_.Provide<IOutGameFrameFactory>(std::make_shared<FailingFrames>());
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.startTask().IsFaulted());
    EXPECT_FALSE(m.IsStarted());
    bool dialogShown = false;
    // Other one-button dialogs can exist in the scene, so the search wants one that is shown and
    // has the error title. The title text is tested for null before it is read.
    for (auto* dialog : Engine::SceneObject::FindObjectsOfType<Ovani::SystemOneButtonDialogController>()) {
        if (dialog->IsShow() && dialog->titleText && dialog->titleText->text() == "エラー") dialogShown = true;
    }
    EXPECT_TRUE(dialogShown) << "the error dialog, whose OK returns to the title";
    // The dialog may hold the back key while it opens. It has to be free within 120 steps, or the
    // player could not leave the error by that key.
    EXPECT_TRUE(StepUntil([&] { return BackKeyBlocks() == 0; }, 120)) << "only the dialog's opening held the back key";
}

TEST_F(OutGameUIManagerTest, AManagerDestroyedWhileAFrameLoadsTakesNothingWhenTheLoadComesBack) {
    // The card frame's load waits on the test; the manager goes while it waits.
    struct HeldFrames : public IOutGameFrameFactory {
        StandInFrameFactory inner;
        Engine::TaskCompletionSource<void> held;
        // A weak pointer, so that the factory does not keep the frame alive itself. Only then does
        // an expired pointer prove that the others have let go of it.
        std::weak_ptr<OutGameUIFrameWindowPresenter> card;
        std::shared_ptr<OutGameUIFrameWindowPresenter> CreateFrame(OutGameUIFrameType type, bool signedUp) override {
            if (type != OutGameUIFrameType::Card) return inner.CreateFrame(type, signedUp);
            class Held : public QuietFrame {
            public:
                explicit Held(Engine::Task<void> wait) : wait_(std::move(wait)) {}
                // Returns the waiting task in place of a load, so the manager is held at this
                // frame until the test sets the result.
                Engine::Task<void> LoadWindow() override { return wait_; }

            private:
                Engine::Task<void> wait_;
            };
            auto made = std::make_shared<Held>(held.task());
            card = made;
            return made;
        }
        OutGameTutorialOverlay* AddTutorialOverlay(Engine::SceneObject* node) override { return inner.AddTutorialOverlay(node); }
        OutGameHome3dScene* AddHome3dScene(Engine::SceneObject* locator) override { return inner.AddHome3dScene(locator); }
    };
    // The test keeps its own pointer to the factory, since it needs the completion source and the
    // weak pointer after the manager is gone.
    auto frames = std::make_shared<HeldFrames>();
    world_.Provide<IOutGameFrameFactory>(frames);
    {
        // The scene is built directly and not with Enter, because this start cannot finish while
        // the card frame is held back.
        Engine::SceneManager::ActivationScope wake(world_.Get<Engine::SceneManager>());
        Ovani::OutGame::BuildOutGameScene(scene());
    }
    // The weak pointer counts as expired until the factory has made the card frame, so this waits
    // for the manager to ask for it. From then on the start is waiting for the held load.
    ASSERT_TRUE(StepUntil([&] { return !frames->card.expired(); }, 1200)) << "the start reaches the card frame";
    OutGameUIManager* m = OutGameUIManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsStarted());
    // Destroys the manager in the middle of its start. The two frames after it let the destruction
    // take effect before the instance is checked.
    Engine::Destroy(m->sceneObject());
    Frames(2);
    EXPECT_EQ(OutGameUIManager::Instance(), nullptr);
    // The load comes back to a manager that is gone: the frame is dropped, not stored in it.
    frames->held.SetResult();
    Frames(2);
    EXPECT_TRUE(frames->card.expired()) << "nothing holds the frame the gone manager asked for";
}

TEST_F(OutGameUIManagerTest, BackgroundsCrossFadeToTheLastAskedAndIgnoreUnknownTypes) {
    OutGameUIManager& m = Enter();
    OutGameUIBackgroundManager& bg = *m.backgroundManager;
    // Three requests without a frame between them, so the later ones arrive while the first fade
    // has barely begun. Card is asked for twice, and the last request has to win over the Shop
    // fade in between.
    bg.ShowCommonBackground(CommonBackgroundType::Card, true);
    bg.ShowCommonBackground(CommonBackgroundType::Shop, true);
    bg.ShowCommonBackground(CommonBackgroundType::Card, true);
    // Sixty steps give the fades time to end, so an alpha between 0 and 1 afterwards would be a
    // view left behind and not one still moving.
    for (int i = 0; i < 60; ++i) loop().Step();
    OutGameUIBackgroundView* card = bg.commonBackgroundViews[1].get();
    OutGameUIBackgroundView* shop = bg.commonBackgroundViews[4].get();
    EXPECT_EQ(bg.currentBackground(), card);
    EXPECT_EQ(card->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(shop->canvasGroup->alpha(), 0.0f) << "nothing half visible";
    // The last sibling is drawn over the others, so the index plus one must equal the parent's
    // child count.
    EXPECT_EQ(card->sceneObject()->GetSiblingIndex() + 1, card->sceneObject()->parent()->childCount()) << "on top";
    // Both values lie outside the known types. They are cast on purpose to show that a bad value
    // leaves the view and the reported type on Card and does not index past the list of views.
    for (int type : {0, 7}) {
        bg.ShowCommonBackground(static_cast<CommonBackgroundType>(type), false);
        EXPECT_EQ(bg.currentBackground(), card);
        EXPECT_EQ(bg.commonBackGroundType(), CommonBackgroundType::Card);
    }
}


// The home background shows the 3D home scene's picture: one square texture of the quality's
// width, made at the start, rendered by the shown location's camera, released at the tear-down.
TEST_F(OutGameUIManagerTest, TheHomeBackgroundShowsTheTextureTheHomeSceneRendersInto) {
    OutGameUIManager& m = Enter();
    OutGameUIBackgroundManager& bg = *m.backgroundManager;
    // A copy of the shared pointer, which keeps the texture object alive after the manager lets go
    // of it. The last checks need it to ask whether the texture itself was released.
    const std::shared_ptr<Engine::RenderTexture> texture = bg.homeRenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), QualitySettingParameters::Home3dRenderTextureWidth());
    EXPECT_EQ(texture->height(), texture->width());
    EXPECT_EQ(texture->depth(), 24);
    EXPECT_EQ(texture->format(), Engine::RenderTextureFormat::ARGB32);
    ASSERT_TRUE(bg.homeBackgroundView && bg.homeBackgroundView->rawImage);
    EXPECT_EQ(bg.homeBackgroundView->rawImage->texture, texture);

    // The manager holds the scene through a base type, so the cast is needed to reach the current
    // location and its camera. It gives null if another scene was installed, which the next
    // assertion catches.
    auto* scenes = dynamic_cast<Ovani::HomeBgScenes*>(bg.homeScene.get());
    ASSERT_TRUE(scenes && scenes->current()) << "Home shows scene 101";
    Ovani::HomeBgLocationController* shown = scenes->current()->currentController();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->renderCamera->targetTexture, texture) << "the scene renders into the manager's texture";
    // The count is compared before and after one step, which proves that the camera goes on
    // rendering and did not just fill the texture once at the start.
    const int renders = texture->renderCount;
    loop().Step();
    EXPECT_GT(texture->renderCount, renders);
    EXPECT_EQ(texture->lastClearColor, shown->renderCamera->backgroundColor);
    // What the screen shows under the frame: the location's sky, not a placeholder.
    m.frameWindowRootCanvasGroup->set_alpha(0.0f);
    m.headerRootCanvasGroup->set_alpha(0.0f);
    m.footerRootCanvasGroup->set_alpha(0.0f);
    if (m.tutorialManager) m.tutorialManager->Hide();  // a new player's hint dims the screen
    const Engine::CanvasSnapshot shot = Engine::CanvasSnapshot::Render(0.25f);
    const Engine::Color sky = shown->renderCamera->backgroundColor;
    const Engine::Color32 at = shot.At(shot.width() / 2, shot.height() / 2);
    // The camera's colour runs from 0 to 1 and the pixel from 0 to 255, so the colour is scaled by
    // 255. A difference of 1 allows for rounding to whole steps.
    EXPECT_NEAR(at.r, sky.r * 255.0f, 1.0f);
    EXPECT_NEAR(at.g, sky.g * 255.0f, 1.0f);
    EXPECT_NEAR(at.b, sky.b * 255.0f, 1.0f);

    // Screens from 9:16 wider lift the home view over the bottom inset; taller ones do not.
    for (const auto& [w, h, y] : {std::tuple{1080, 1920, -34.0f}, std::tuple{1080, 2340, 0.0f}}) {
        world_.Get<Engine::ScreenState>().SetResolution(w, h);
        bg.PlaceHomeBackgroundView();
        EXPECT_EQ(bg.homeBackgroundView->sceneObject()->rectTransform()->anchoredPosition().y, y) << w << "x" << h;
    }
    world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);

    // Disposing has to clear three things: the manager's own pointer, the texture's memory, and
    // the image's reference, which would otherwise go on pointing at a released texture.
    bg.Dispose();
    EXPECT_FALSE(bg.homeRenderTexture());
    EXPECT_FALSE(texture->IsCreated()) << "released";
    EXPECT_FALSE(bg.homeBackgroundView->rawImage->texture);
}


// A day whose only home background did not load (and so no scene 101 either) shows the flat
// home background, with a log line, rather than an empty picture.
TEST_F(OutGameUIManagerTest, WithoutAnyHomeSceneTheCommonHomeBackgroundStandsIn) {
    std::vector<Ovani::Master::HomeUiSetting> settings(1);
    settings[0].HomeBackgroundId = 102;
    // The largest 32-bit value, so the end time does not rule this setting out whatever the clock
    // says.
    settings[0].EndAt = 0xFFFFFFFFu;
    // The schedule must be in place before the scene is entered, as the background is chosen
    // during the start. The log capture is opened before that too, since the warning is written
    // then.
    user().SetHomeDailySchedule(settings, {}, {}, {});
    Engine::LogCapture log;
    OutGameUIManager& m = Enter();
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Home);
    EXPECT_EQ(m.backgroundManager->mode(), OutGameUIBackgroundManager::BackgroundMode::Common);
    EXPECT_EQ(m.backgroundManager->commonBackGroundType(), CommonBackgroundType::Home);
    // The flat Home background is the first entry of the view list; the cross-fade test finds Card
    // at 1 and Shop at 4 in the same list.
    EXPECT_EQ(m.backgroundManager->currentBackground(), m.backgroundManager->commonBackgroundViews[0].get());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no home scene to show"));
}


// The start check shows the selected deck as deck icons from the real factory, each with its
// card's deck picture; a second showing gives the first icons back before it takes new ones.
TEST_F(OutGameUIManagerTest, TheStartCheckShowsTheSelectedDeckAsDeckIcons) {
    using Ovani::Utility::UserCard;
    using Ovani::Utility::UserDeckInfo;
    Ovani::Utility::UserAccount account;
    // The account, the cards and the deck are tied together by this id, so the same value is
    // written into all of them.
    account.Id = "U-0001";
    user().SetUserAccount(account);
    std::vector<UserCard> cards;
    UserDeckInfo deck;
    deck.UserId = account.Id;
    deck.DeckIndex = 0;
    for (uint32_t id : {9501u, 9502u, 9503u, 9504u}) {
        UserCard card;
        card.Id = "C-" + std::to_string(id);
        card.UserId = account.Id;
        card.CardId = id;
        cards.push_back(card);
        Ovani::Utility::UserDeckCardSlot slot;
        // A slot refers to the user's own card, for example "C-9501", and not to the card number
        // 9501. The icon's card number therefore has to be looked up through the user cards.
        slot.UserCardId = card.Id;
        deck.CardSlots.push_back(slot);
    }
    user().SetUserCards(cards);
    user().SetUserDecks({deck});
    Enter();
    auto startCheck = std::static_pointer_cast<OutGameUIModalWindowPresenter>(CreateStandInScreen("StartCheck"));
    Open(startCheck);
    // A reference to the live list, so the size checked after the second showing is that of the
    // new set of icons and not of a copy made now.
    auto& icons = state().startCheckDeckIcons;
    ASSERT_EQ(icons.size(), 4u);
    // Icons load over several frames. The picture can be read only when all four are complete, and
    // an entry that is empty counts as not ready.
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(icons.begin(), icons.end(), [](const auto& i) { return i && i->IsCompleteLoading(); });
    }, 60));
    for (size_t k = 0; k < icons.size(); ++k) {
        EXPECT_EQ(icons[k]->CardID(), 9501u + k);
        // The deck picture's red channel carries the fixture seed (card id + 5).
        EXPECT_EQ(icons[k]->sprite()->texture()->GetPixel32(0, 0).r, (9501 + k + 5) % 251);
        EXPECT_EQ(icons[k]->currentPartsFlag(), 511u);
    }
    // Remembers one icon of the first showing. If it still exists after the hide and the second
    // show, it was given back to the factory and not destroyed.
    const Engine::Ref<Ovani::DeckIconView> first = icons.front();
    Run(startCheck->Hide(false, true));
    Run(startCheck->Show(false));
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(Ovani::DeckIconFactory::Instance()->parkedCount(0), 0);  // the four went back and came out again
    EXPECT_TRUE(first.get());
    Run(startCheck->Hide(false, true));
}

}  // namespace
}  // namespace outgame_test
