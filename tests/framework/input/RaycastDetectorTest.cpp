/*
 * Checks that a full-screen raycast detector keeps taps from the button beneath it for as long as
 * it is enabled. The fixture builds the canvas, button and guard, and the tests send taps through
 * a UI driver and look at the tap result and the click count.
 */
#include "framework/input/RaycastDetector.h"

#include "engine/scene/Templates.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

namespace {

// A button under a full-screen guard, as the dialogs and the back key set it up.
class RaycastDetectorTest : public ui_test::UiTest {
protected:
    RaycastDetectorTest() {
        canvas = MakeCanvas();
        Engine::Image* image = ImageBox(canvas, "Button", {0, 0}, {300, 100});
        button = image->sceneObject()->AddComponent<Engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Engine::SceneObject* guardNode = canvas->CreateChild("ScreenGuard");
        // Anchors at opposite corners with no extra size stretch the guard over the whole parent,
        // so it covers the button at any canvas size.
        guardNode->rectTransform()->set_anchorMin({0, 0});
        guardNode->rectTransform()->set_anchorMax({1, 1});
        guardNode->rectTransform()->set_sizeDelta({0, 0});
        guard = guardNode->AddComponent<Framework::UI::RaycastDetector>();
        Step();
    }
    Engine::SceneObject* canvas = nullptr;
    Engine::Button* button = nullptr;
    Framework::UI::RaycastDetector* guard = nullptr;
    int clicks = 0;
};

TEST_F(RaycastDetectorTest, AnEnabledGuardSwallowsTapsAndADisabledOneLetsThemThrough) {
    Engine::UiDriver ui(world_);
    const auto refused = ui.Tap(button->sceneObject());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.reason.find("ScreenGuard"), std::string::npos) << refused.reason;
    // Lets two frames pass so that a click delivered late would still be counted.
    ui.Frames(2);
    EXPECT_EQ(clicks, 0);

    guard->set_enabled(false);
    const auto landed = ui.Tap(button->sceneObject());
    ASSERT_TRUE(landed.ok) << landed.reason;
    ui.Frames(2);
    EXPECT_GE(clicks, 1);
}

TEST_F(RaycastDetectorTest, ACopiedGuardStillGuards) {
    Engine::SceneObject* copy = Engine::Instantiate(guard->sceneObject(), canvas, false);
    // With the original switched off, only the copy can refuse the tap.
    guard->set_enabled(false);
    Step();
    ASSERT_NE(copy->GetComponent<Framework::UI::RaycastDetector>(), nullptr);
    Engine::UiDriver ui(world_);
    EXPECT_FALSE(ui.Tap(button->sceneObject()).ok);
}

}  // namespace
