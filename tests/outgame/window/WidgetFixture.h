#pragma once
// A world for the out-game's widgets: the services catalogue's colour tables loaded by a colour
// manager, a 1080 x 1920 canvas, the UI driver, and helpers that deliver pointer notifications
// to a button as the event system would and read its animator's triggers.
#include <string>
#include <vector>

#include "../../app/tables/ServicesFixture.h"
#include "app/tables/UIColorManager.h"
#include "app/ui/UiKit.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Reactive.h"
#include "engine/ui/UiDriver.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace widget_test {

class WidgetTest : public services_test::ServicesTest {
protected:
    WidgetTest() : ui(world_) {
        world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        auto* host = Engine::SceneObject::Create("Colours");
        colours = host->AddComponent<Ovani::UIColorManager>();
        colours->refColorTable = Engine::AssetReference("color-ui");
        colours->refPartsColorTable = Engine::AssetReference("color-parts");
        colours->refFontColorTable = Engine::AssetReference("color-font");
        StartManager();
        EXPECT_TRUE(StepUntil([&] { return colours->IsLoaded(); }));
        canvas = Ovani::Ui::ScreenCanvas(scene(), "Canvas");
    }

    Engine::Scene& scene() { return world_.Get<Engine::SceneManager>().GetActiveScene(); }

    // Pointer notifications of one frame ('d' down, 'u' up, 'c' click), then that frame.
    void Deliver(Ovani::PointerTriggerButton* button, const std::string& pointer) {
        Engine::PointerEventData e;
        Engine::SceneObject* node = button->sceneObject();
        for (char c : pointer) {
            if (c == 'd') node->GetComponent<Engine::ObservablePointerDownTrigger>()->OnPointerDown(e);
            if (c == 'u') node->GetComponent<Engine::ObservablePointerUpTrigger>()->OnPointerUp(e);
            if (c == 'c') node->GetComponent<Engine::ObservablePointerClickTrigger>()->OnPointerClick(e);
        }
        Frames(1);
    }
    static const std::vector<std::string>& Triggers(Ovani::PointerTriggerButton* button) {
        return button->animator->triggerLog();
    }
    static std::string LastTrigger(Ovani::PointerTriggerButton* button) {
        const auto& log = Triggers(button);
        return log.empty() ? "" : log.back();
    }

    Engine::UiDriver ui;
    Ovani::UIColorManager* colours = nullptr;
    Engine::SceneObject* canvas = nullptr;
    std::vector<std::string> events;
};

}  // namespace widget_test
