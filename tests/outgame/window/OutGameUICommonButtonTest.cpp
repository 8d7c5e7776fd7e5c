// The out-game's button family: the press machine's timings, the interactable look, visibility,
// the tab's label colours and clones, driven through the pointer triggers and the UI driver.
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/scene/Templates.h"
#include "outgame/window/OutGameUIWidgetKit.h"

using namespace Ovani;
using namespace Ovani::OutGame;

namespace {

// The button callbacks append to the inherited `events` list and the animator triggers are read
// back separately, so a case can check what ran and what was shown independently of each other.
class CommonButtonTest : public widget_test::WidgetTest {
protected:
    // The object is named "Button" under the canvas, which is the path "Canvas/Button" that the
    // taps look up. Without `withLongPress` no long-press action is set, so a hold of any tested
    // length still ends in a click.
    OutGameUICommonButton* MakeButton(bool withLongPress) {
        auto* button = Widgets::CommonButton(canvas, "Button", "", Ui::Box({0, 0}, {300, 120}));
        button->SetOnClickAction([this] { events.push_back("click"); });
        if (withLongPress)
            button->SetOnLongPressAction([this, button] { events.push_back(Started(button->pressTime())); },
                                         [this] { events.push_back("long end"); });
        // One frame runs before the button is handed out; after it the trigger history holds just
        // "Normal", the baseline the tests count from.
        Frames(1);
        return button;
    }
    // At 60 frames a second the press time after the frame of the threshold lies in [0.5, 0.5 + 1/60).
    static std::string Started(float t) {
        // A press time inside the window becomes a fixed text, so the event lists can be compared
        // exactly: 0.508 gives "long start at 0.5 s", while 0.52 puts the number itself into the
        // failure message.
        return t >= 0.5f && t < 0.5f + 1.0f / 60.0f ? "long start at 0.5 s" : "long start at " + std::to_string(t);
    }
};

// The cases sit on both sides of the threshold: 29 frames are about 0.483 s and end as a click, 31
// frames are about 0.517 s and end as a long press. Once a long press has started, the release
// gives "long end" and no click, wherever the pointer is.
TEST_F(CommonButtonTest, PressClickAndLongPressFollowTheHoldTime) {
    struct Case {
        const char* what;
        bool longPress;
        int heldFrames;  // frames from the down's frame to the release's
        bool releasedOver;
        std::vector<std::string> events;
        // "Pressed" is the look of a click; a release that does not click leaves
        // "Highlighted_Out".
        const char* lastTrigger;
    };
    const Case cases[] = {
        {"0.49 s released over it: one click", true, 29, true, {"click"}, "Pressed"},
        {"0.5 s: the start once, the end on release, no click", true, 31, true, {"long start at 0.5 s", "long end"},
         "Highlighted_Out"},
        {"3 s without a long-press action: one click", false, 180, true, {"click"}, "Pressed"},
        {"released outside: nothing runs", true, 10, false, {}, "Highlighted_Out"},
        {"a long press released outside still ends", true, 60, false, {"long start at 0.5 s", "long end"},
         "Highlighted_Out"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        events.clear();
        OutGameUICommonButton* button = MakeButton(k.longPress);
        Deliver(button, "d");
        EXPECT_EQ(LastTrigger(button), "Highlighted");
        // Starts at 1 because the frame of the down counts as the first, so 29 held frames need 28
        // more here.
        for (int i = 1; i < k.heldFrames; ++i) Frames(1);
        Deliver(button, k.releasedOver ? "uc" : "u");
        Frames(1);
        EXPECT_EQ(events, k.events);
        EXPECT_EQ(LastTrigger(button), k.lastTrigger);
        EXPECT_EQ(button->pressState(), PressGestureButton::PressState::None);
        EXPECT_EQ(button->pressTime(), 0.0f);
        // Each case builds a button with the same name and box, so the old one has to be gone
        // before the next is made.
        Engine::Destroy(button->sceneObject());
        Frames(1);
    }
}

TEST_F(CommonButtonTest, ATapThroughTheEventSystemClicksOnce) {
    OutGameUICommonButton* button = MakeButton(false);
    ASSERT_TRUE(ui.Tap("Canvas/Button"));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    // This is the whole history since creation: the look at rest, the down, then the click.
    EXPECT_EQ(Triggers(button), (std::vector<std::string>{"Normal", "Highlighted", "Pressed"}));
}

TEST_F(CommonButtonTest, InteractableReplaysTheLookOnlyOnAChangeAndKeepsAPressGoing) {
    OutGameUICommonButton* button = MakeButton(false);
    ASSERT_EQ(Triggers(button), (std::vector<std::string>{"Normal"}));
    button->SetInteractable(true);
    EXPECT_EQ(Triggers(button).size(), 1u) << "the same value sends no trigger";
    // The two setters are used in turn on purpose: both act on the same state, so each call here
    // is a real change and sends one trigger.
    button->set_Interactable(false);
    button->SetInteractable(true);
    EXPECT_EQ(Triggers(button), (std::vector<std::string>{"Normal", "Disabled", "Normal"}));

    // Disabled mid-press: the touch target goes off, the press stays, and the release still
    // finishes the gesture.
    Deliver(button, "d");
    // Turning off the raycast target stops new hits only. `Deliver` still reaches the button
    // afterwards, which is how the release below completes the click.
    button->SetInteractable(false);
    EXPECT_FALSE(button->raycastDetector->raycastTarget);
    EXPECT_EQ(button->pressState(), PressGestureButton::PressState::Press);
    EXPECT_FALSE(ui.Tap("Canvas/Button")) << "a disabled button takes no new tap";
    Deliver(button, "uc");
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));

    // A notification waiting for the frame is dropped by the change of look.
    button->SetInteractable(true);
    events.clear();
    Engine::PointerEventData e;
    // The trigger is called directly with no frame after it, so the down is still pending when the
    // button is disabled. If it survived, the next frame would start a press and "Disabled" would
    // not be the last trigger.
    button->sceneObject()->GetComponent<Engine::ObservablePointerDownTrigger>()->OnPointerDown(e);
    button->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(button->pressState(), PressGestureButton::PressState::None);
    EXPECT_EQ(LastTrigger(button), "Disabled");
}

TEST_F(CommonButtonTest, VisibilityWritesOnlyWhatDiffersAndCodeCanClickWithoutTheLook) {
    OutGameUICommonButton* button = MakeButton(false);
    Engine::CanvasGroup* group = button->canvasGroup.get();
    // Write counts are compared because setting an equal value again would not show in the values
    // themselves.
    const int alphaWrites = group->alphaWrites, blockWrites = group->blocksRaycastsWrites;
    button->SetVisible(true);
    EXPECT_EQ(group->alphaWrites, alphaWrites);
    EXPECT_EQ(group->blocksRaycastsWrites, blockWrites);
    button->SetVisible(false);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(ui.Tap("Canvas/Button"));
    button->SetVisible(true);
    EXPECT_TRUE(ui.CanTap(button->sceneObject()));

    const size_t looks = Triggers(button).size();
    // The action runs inside the call, so the click is in `events` without a frame in between.
    button->InvokeClickAction();
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    EXPECT_EQ(Triggers(button).size(), looks) << "no pressed look";
}

// An interactable tab takes the colour of `normalId`, a disabled one that of `selectedId`. With
// {3, 99}, true looks up 3 and gives the 0.25 grey, while false looks up 99 and gives black.
TEST_F(CommonButtonTest, TheTabsLabelTakesTheFontColourOfItsState) {
    struct Case {
        int32_t normalId, selectedId;
        bool interactable;
        Engine::Color expected;
    };
    const Case cases[] = {
        {3, 99, true, {0.25f, 0.25f, 0.25f, 1}},
        {3, 99, false, {0, 0, 0, 1}},  // an id the table lacks: black
        {99, 3, false, {0.25f, 0.25f, 0.25f, 1}},
    };
    for (const Case& k : cases) {
        auto* tab = Widgets::TabButton(canvas, "Tab", "カード", Ui::Box({0, 0}, {200, 120}), k.normalId, k.selectedId);
        // Magenta is neither expected colour, so a label that was not recoloured fails the
        // comparison.
        tab->Text()->set_color(Engine::Color(1, 0, 1, 1));
        Frames(1);
        // Setting the opposite value first makes the next call a change whatever state the tab
        // started in.
        tab->SetInteractable(!k.interactable);
        tab->SetInteractable(k.interactable);
        const Engine::Color c = tab->Text()->color();
        EXPECT_EQ(c.r, k.expected.r);
        EXPECT_EQ(c.g, k.expected.g);
        EXPECT_EQ(c.b, k.expected.b);
        EXPECT_EQ(c.a, k.expected.a);
        // Every call recolours, a repeated one too.
        tab->Text()->set_color(Engine::Color(1, 0, 1, 1));
        // Unlike the triggers, which a repeated value does not send again, the label colour has to
        // be written on this second, equal call.
        tab->SetInteractable(k.interactable);
        EXPECT_EQ(tab->Text()->color().g, k.expected.g);
        Engine::Destroy(tab->sceneObject());
        Frames(1);
    }
}

TEST_F(CommonButtonTest, AClonedTextButtonHasItsOwnLabelAndNoAction) {
    auto* original = Widgets::TextButton(canvas, "Template", "OK", Ui::Box({0, 300}, {300, 120}));
    // Set before the copy is made, so an action carried over to the clone could show up as
    // "original" in `events`.
    original->SetOnClickAction([this] { events.push_back("original"); });
    Engine::SceneObject* copy = Engine::Instantiate(original->sceneObject(), canvas, false);
    copy->set_name("Copy");
    // The centres end up 600 apart with boxes 120 high, so the two buttons do not overlap and a
    // tap hits just one.
    copy->rectTransform()->set_anchoredPosition({0, -300});
    auto* clone = copy->GetComponent<OutGameUITextButton>();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->Text(), original->Text());
    // The clone's references must point into its own hierarchy. If they still led to the original,
    // changing the clone's text or visibility would alter the template.
    EXPECT_EQ(clone->Text()->sceneObject()->parent(), copy);
    EXPECT_EQ(clone->canvasGroup->sceneObject(), copy);
    clone->Text()->set_text("閉じる");
    clone->SetOnClickAction([this] { events.push_back("clone"); });
    Frames(1);
    // The tap finds its target by label, which works because the clone's text was changed and the
    // original still reads "OK".
    ASSERT_TRUE(ui.TapText("閉じる"));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"clone"}));
    EXPECT_EQ(original->Text()->text(), "OK");
}

}  // namespace

namespace {

// An untouched button and its animator leave the frame's pass; a press wakes both and plays as
// before, a held press keeps counting, and the button sleeps again once released.
TEST_F(CommonButtonTest, AnIdleButtonSleepsAndStillAnswersAPress) {
    OutGameUICommonButton* button = MakeButton(true);
    Frames(2);
    // Both are asserted asleep first; otherwise the press below would not prove that a sleeping
    // button wakes.
    ASSERT_TRUE(button->stepsAsleep());
    ASSERT_TRUE(button->animator->stepsAsleep());
    Deliver(button, "d");
    EXPECT_EQ(LastTrigger(button), "Highlighted");
    EXPECT_FALSE(button->stepsAsleep()) << "a press is being timed";
    // 40 frames are about 0.67 s, well past the threshold, yet the start is logged once. A button
    // that slept during the hold would never reach it.
    Frames(40);
    EXPECT_EQ(events, (std::vector<std::string>{"long start at 0.5 s"}));
    Deliver(button, "uc");
    EXPECT_EQ(events, (std::vector<std::string>{"long start at 0.5 s", "long end"}));
    Frames(2);
    EXPECT_TRUE(button->stepsAsleep());
    EXPECT_TRUE(button->animator->stepsAsleep());
    // The second press begins from sleep again and is short, so it must end as a click with no
    // trace of the earlier long press.
    ASSERT_TRUE(ui.Tap("Canvas/Button"));
    Frames(1);
    EXPECT_EQ(events.back(), "click");
    EXPECT_EQ(LastTrigger(button), "Pressed");
}

}  // namespace
