// The icon base's press machine and layout, driven through the UI driver and the pointer
// triggers as the event system delivers them.
#include <string>
#include <vector>

#include "IconFixture.h"
#include "kit/icons/IconTemplates.h"

using namespace Ovani;

namespace {

// Icons are driven in two ways: Deliver calls the trigger components directly, giving control of
// each frame, while ui.Tap goes through the UI driver. Both end in the actions that MakeIcon
// installs, which append to events in the order they run.
class BaseIconViewTest : public icon_test::IconTest {
protected:
    // A card icon of design size 200 on the canvas, with counting actions.
    CardIconView* MakeIcon(bool withLongPress) {
        static const char* const kNoLocators[PartedIconView::kPartBits] = {};
        CardIconView* icon = IconTemplates::BuildBaseIcon<CardIconView>(scene(), "Icon", 200, kNoLocators, 0);
        icon->sceneObject()->transform()->SetParent(canvas->transform(), false);
        icon->SetOnClickAction([this] { events.push_back("click"); });
        if (withLongPress)
            icon->SetOnLongPressAction([this, icon] { events.push_back("long start after " + Seconds(icon->pressTime())); },
                                       [this] { events.push_back("long end"); });
        Frames(1);
        return icon;
    }
    // Each letter is one pointer event: d is down, u is up, c is click. All letters of one call
    // land in the same frame, because Step runs once after the loop; "uc" is thus a release over
    // the icon.
    void Deliver(BaseIconView* icon, const std::string& pointer) {
        Engine::PointerEventData e;
        Engine::SceneObject* node = icon->sceneObject();
        for (char c : pointer) {
            if (c == 'd') node->GetComponent<Engine::ObservablePointerDownTrigger>()->OnPointerDown(e);
            if (c == 'u') node->GetComponent<Engine::ObservablePointerUpTrigger>()->OnPointerUp(e);
            if (c == 'c') node->GetComponent<Engine::ObservablePointerClickTrigger>()->OnPointerClick(e);
        }
        Step();
    }
    void Step() {
        ++frame;
        Frames(1);
    }
    static std::string LastTrigger(BaseIconView* icon) {
        const auto& log = icon->animator->triggerLog();
        return log.empty() ? "" : log.back();
    }
    // Press time moves in steps of 1/60 s, so the first value at or past the threshold may lie up
    // to one frame above 0.5. Other values are printed as they are, which puts the wrong time into
    // the failure message.
    static std::string Seconds(float t) { return t >= 0.5f && t < 0.5f + 1.0f / 60.0f ? "0.5 s" : std::to_string(t); }
    std::vector<std::string> events;
    int frame = 0;
};

TEST_F(BaseIconViewTest, PressesClicksAndLongPressesAsOneMachine) {
    struct Case {
        const char* what;
        bool longPress;
        int heldFrames;         // frames between the down and the release
        bool releasedOver;      // the release is a click (over the icon) or an up only (away)
        std::vector<std::string> events;
        const char* lastTrigger;
    };
    // At 60 frames a second the press time grows by 1/60 s a frame after the down's frame.
    const Case cases[] = {
        {"0.49 s and released over it is a click", true, 29, true, {"click"}, "Pressed"},
        {"0.5 s starts the long press once; its release runs the end, no click", true, 40, true,
         {"long start after 0.5 s", "long end"}, "Highlighted_Out"},
        {"without a long-press action 3 s is a click", false, 180, true, {"click"}, "Pressed"},
        {"a release away runs nothing", true, 10, false, {}, "Highlighted_Out"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        events.clear();
        BaseIconView* icon = MakeIcon(k.longPress);
        frame = 0;
        Deliver(icon, "d");
        EXPECT_EQ(icon->pressState(), PressGestureButton::PressState::Press);
        // Starts at 1 because Deliver has already run the down's frame. A hold of 29 frames stays
        // below the 30 that make 0.5 s, while 40 goes past it.
        for (int i = 1; i < k.heldFrames; ++i) Step();
        Deliver(icon, k.releasedOver ? "uc" : "u");
        Step();
        EXPECT_EQ(events, k.events);
        EXPECT_EQ(LastTrigger(icon), k.lastTrigger);
        EXPECT_EQ(icon->pressState(), PressGestureButton::PressState::None);
        // Each case builds its own icon, so the old one is removed and a frame is run before the
        // next begins.
        Engine::Destroy(icon->sceneObject());
        Step();
    }
}

TEST_F(BaseIconViewTest, AStateChangeMidPressEndsThePressAndTheSameStateDoesNot) {
    BaseIconView* icon = MakeIcon(true);
    Deliver(icon, "d");
    // A new icon is already Normal, so this sets the state it has and must leave the press alone.
    icon->set_IconState(IconState::Normal);
    EXPECT_EQ(icon->pressState(), PressGestureButton::PressState::Press);
    icon->set_IconState(IconState::DisableInteractable);
    EXPECT_EQ(icon->pressState(), PressGestureButton::PressState::None);
    EXPECT_EQ(LastTrigger(icon), "Normal");
    // 40 frames pass the 0.5 s threshold with no release, so a press that had survived the state
    // change would have started its long press by now.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(BaseIconViewTest, TheStatesDecideTouchesAndTheGreyedPicture) {
    struct Case {
        IconState state;
        bool tapLands;
        bool greyed;
    };
    // Touch and grey are independent, and the four states cover all their combinations.
    // DisableInteractable is greyed yet still takes the tap; NoInteractable looks normal yet
    // ignores it.
    for (const Case& k : {Case{IconState::Normal, true, false}, Case{IconState::Disable, false, true},
                          Case{IconState::NoInteractable, false, false},
                          Case{IconState::DisableInteractable, true, true}}) {
        SCOPED_TRACE(static_cast<int>(k.state));
        events.clear();
        BaseIconView* icon = MakeIcon(false);
        icon->set_IconState(k.state);
        EXPECT_EQ(icon->disabledImage->sceneObject()->activeSelf(), k.greyed);
        const bool tapped = static_cast<bool>(ui.Tap(icon->raycastDetector->sceneObject()));
        Frames(2);
        // The click action decides whether the tap landed; the driver's own answer is only printed
        // when the check fails.
        EXPECT_EQ(!events.empty() && events[0] == "click", k.tapLands) << tapped;
        Engine::Destroy(icon->sceneObject());
        Step();
    }
}

TEST_F(BaseIconViewTest, SizeScalesTheDesignRectangleAndVisibilityKeepsTheState) {
    BaseIconView* icon = MakeIcon(false);
    EXPECT_EQ(icon->originalSize().x, 200.0f);
    // The rectangle keeps its design size and is scaled instead: 120 / 200 = 0.6 on x and y, with
    // z left at 1.
    icon->SetSize({120, 120});
    const Engine::Vector3 scale = icon->baseRectTransform->localScale();
    EXPECT_FLOAT_EQ(scale.x, 0.6f);
    EXPECT_FLOAT_EQ(scale.y, 0.6f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    // Hiding goes through the canvas group, by alpha and raycast blocking, so the icon state is
    // not used up to express visibility.
    icon->SetVisible(false);
    EXPECT_EQ(icon->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(icon->canvasGroup->blocksRaycasts());
    EXPECT_EQ(icon->iconState(), IconState::Normal);
}

}  // namespace
