/*
 * Tests how buttons and a slider turn pointer events into animation triggers and actions. Buttons
 * collect the events of a frame and act on the last one in their step, so a test delivers events,
 * steps, and then reads the animator's trigger log and the click count. The two button kinds share
 * this path but differ in how they show being disabled. The slider is checked for the order of its
 * own handling and its listeners.
 */
#include <string>
#include <vector>

#include "app/ui/dialog/TitleUICommonButton.h"
#include "app/ui/UiKit.h"
#include "app/ui/CommonUISlider.h"
#include "app/ui/UICommonButton.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;
using namespace Ovani;

namespace {

class ButtonTest : public ui_test::UiTest {
protected:
    // Reuses canvas_ when there is one, so a test sets it to nullptr to start on a fresh canvas.
    // Each button made here adds to the same clicks_, and its first frame already logs "Normal".
    template <class B>
    B* MakeButton(const std::string& name = "OkButton") {
        canvas_ = canvas_ ? canvas_ : MakeCanvas();
        ImageBox(canvas_, "Background", {0, 0}, {1080, 1920});
        B* button = Ui::Button<B>(canvas_, name, "", Ui::Box({0, 0}, {300, 100}));
        button->SetOnClickAction([this] { ++clicks_; });
        Step();  // the button's first frame
        return button;
    }
    // Returns the live log, which keeps growing; take its size first to compare later entries.
    static const std::vector<std::string>& Log(PointerTriggerButton* b) { return b->animator->triggerLog(); }
    // The pointer events a frame delivers, as the event system would, then the button's step.
    void Deliver(PointerTriggerButton* b, const std::string& events) {
        PointerEventData e;
        SceneObject* node = b->sceneObject();
        for (char c : events) {
            if (c == 'd') node->GetComponent<ObservablePointerDownTrigger>()->OnPointerDown(e);
            if (c == 'u') node->GetComponent<ObservablePointerUpTrigger>()->OnPointerUp(e);
            if (c == 'c') node->GetComponent<ObservablePointerClickTrigger>()->OnPointerClick(e);
        }
        Step();
    }
    SceneObject* canvas_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ButtonTest, ATapThroughTheEventSystemHighlightsThenPressesAndClicksOnce) {
    UICommonButton* button = MakeButton<UICommonButton>();
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap("Canvas/OkButton"));
    // There is no "Highlighted_Out": the click follows the release within the same frame and
    // replaces it.
    EXPECT_EQ(Log(button), (std::vector<std::string>{"Normal", "Highlighted", "Pressed"}));
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(button->triggerState(), ButtonTriggerState::None);
}

TEST_F(ButtonTest, OnlyTheLastPointerEventOfAFrameCounts) {
    struct Case {
        const char* events;
        const char* trigger;  // nullptr: none
        int clicks;
    };
    // In "cu" the release comes last, so the click is lost and the action does not run; "cc" still
    // runs it once.
    const Case cases[] = {
        {"d", "Highlighted", 0},  {"u", "Highlighted_Out", 0}, {"c", "Pressed", 1},
        {"duc", "Pressed", 1},    {"cu", "Highlighted_Out", 0}, {"cc", "Pressed", 1},
        {"", nullptr, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.events);
        canvas_ = nullptr;
        clicks_ = 0;
        for (int kind = 0; kind < 2; ++kind) {
            PointerTriggerButton* b = kind == 0 ? static_cast<PointerTriggerButton*>(MakeButton<UICommonButton>())
                                                : MakeButton<TitleUICommonButton>();
            // Skips the "Normal" logged by the first frame, leaving only what the delivered events
            // caused.
            const size_t before = Log(b).size();
            Deliver(b, k.events);
            Step();  // the next frame has no event: nothing more happens
            std::vector<std::string> expected;
            if (k.trigger) expected.push_back(k.trigger);
            EXPECT_EQ(std::vector<std::string>(Log(b).begin() + before, Log(b).end()), expected);
        }
        // clicks_ is summed over both button kinds, hence twice the count of the case.
        EXPECT_EQ(clicks_, 2 * k.clicks);
    }
}

TEST_F(ButtonTest, CommonButtonInteractableTogglesTheHitAreaAndAlwaysShowsNormal) {
    UICommonButton* button = MakeButton<UICommonButton>();
    UiDriver ui(world_);
    EXPECT_EQ(Log(button), std::vector<std::string>{"Normal"});

    button->SetInteractable(true);  // same value: nothing
    EXPECT_EQ(Log(button).size(), 1u);

    // Without the clearing, the leftover trigger could still fire after the layout and override
    // "Normal".
    button->animator->SetTrigger("Pressed");  // a trigger left set is cleared by the layout
    button->SetInteractable(false);
    EXPECT_FALSE(button->animator->GetBool("Pressed"));
    EXPECT_EQ(Log(button).back(), "Normal");
    EXPECT_FALSE(button->raycastDetector->raycastTarget);
    EXPECT_FALSE(ui.CanTap(ui.Find("Canvas/OkButton")));

    button->set_Interactable(true);
    EXPECT_TRUE(button->raycastDetector->raycastTarget);
    ASSERT_TRUE(ui.Tap("Canvas/OkButton"));
    EXPECT_EQ(clicks_, 1);

    // The back key's path: runs the action now; without one it does nothing.
    button->InvokeClickAction();
    EXPECT_EQ(clicks_, 2);
    button->SetOnClickAction(nullptr);
    button->InvokeClickAction();
    EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, TitleButtonShowsDisabledAndLaysOutAgainWhenEnabledAgain) {
    TitleUICommonButton* button = MakeButton<TitleUICommonButton>();
    EXPECT_EQ(Log(button), std::vector<std::string>{"Normal"});
    button->SetInteractable(false);
    EXPECT_EQ(Log(button).back(), "Disabled");
    EXPECT_FALSE(button->raycastDetector->raycastTarget);
    button->SetInteractable(false);
    // Setting the same value again adds nothing: the log still holds "Normal" and "Disabled".
    EXPECT_EQ(Log(button).size(), 2u);

    // While inactive the layout waits; enabling again applies it once.
    button->sceneObject()->SetActive(false);
    button->SetInteractable(true);
    EXPECT_EQ(Log(button).size(), 2u);
    button->sceneObject()->SetActive(true);
    EXPECT_EQ(Log(button), (std::vector<std::string>{"Normal", "Disabled", "Normal"}));
    EXPECT_TRUE(button->raycastDetector->raycastTarget);
}

TEST_F(ButtonTest, ADestroyedButtonDropsItsActionAndStopsListening) {
    UICommonButton* button = MakeButton<UICommonButton>();
    // Fetched before the button goes, since the test needs the trigger afterwards to send it a
    // click.
    auto* click = button->sceneObject()->GetComponent<ObservablePointerClickTrigger>();
    Destroy(Ref<UICommonButton>(button));
    Step();
    PointerEventData e;
    click->OnPointerClick(e);  // the trigger stays on the node; nobody listens
    Step();
    EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, SliderEventsComeAfterTheSlidersOwnHandling) {
    SceneObject* canvas = MakeCanvas();
    Image* track = ImageBox(canvas, "VolumeSlider", {0, 0}, {600, 60});
    auto* slider = track->sceneObject()->AddComponent<CommonUISlider>();
    slider->targetGraphic = track;
    // Starts away from the centre, so that reading 0.5 in the down listener proves the slider had
    // handled the press before the listener ran.
    slider->SetValueWithoutNotify(0.25f);
    std::vector<std::string> seen;
    slider->onPointerDown.AddListener([&](const PointerEventData&) { seen.push_back("down " + std::to_string(slider->value())); });
    slider->onPointerUp.AddListener([&](const PointerEventData&) { seen.push_back("up"); });
    slider->onPointerExit.AddListener([&](const PointerEventData&) { seen.push_back("exit"); });
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap("Canvas/VolumeSlider"));  // the centre: the slider has already moved to 0.5
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "down " + std::to_string(0.5f));
    EXPECT_EQ(seen[1], "up");
    PointerEventData e;
    // Sent directly, so the exit listener is checked whether or not the tap produced an exit of
    // its own.
    slider->OnPointerExit(e);
    EXPECT_EQ(seen.back(), "exit");
    EXPECT_FALSE(slider->isPointerInside());
}

}  // namespace
