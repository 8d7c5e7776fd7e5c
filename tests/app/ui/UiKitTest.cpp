// The screen kit: where its placements put a node, and that a kit-built screen is one a player
// can tap through by name (labels and layers that let touches through do not catch them).
#include "app/ui/UiKit.h"

#include <gtest/gtest.h>

#include "app/ui/UICommonButton.h"
#include "app/ui/dialog/DialogKit.h"
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;
using namespace Ovani;

namespace {

class UiKitTest : public ui_test::UiTest {};

TEST_F(UiKitTest, PlacementsPutNodesWhereTheEditorWould) {
    SceneObject* canvas = Ui::ScreenCanvas(scene(), "Screen");
    canvas->GetComponent<Canvas>()->UpdateLayout();
    struct Case {
        const char* name;
        Ui::Placement placement;
        Rect screen;  // x, y, width, height on the 1080 x 1920 screen
    };
    const Case cases[] = {
        {"fill", Ui::Fill(), Rect(0, 0, 1080, 1920)},
        {"centred box", Ui::Box({100, -200}, {300, 100}), Rect(540 + 100 - 150, 960 - 200 - 50, 300, 100)},
        // Pinned to the top-left corner and turning about its own left edge.
        {"corner box", Ui::Box({0, 0}, {400, 200}).Anchor({0, 1}).Pivot({0, 0.5f}), Rect(0, 1920 - 100, 400, 200)},
    };
    for (const auto& c : cases) {
        SceneObject* node = Ui::Node(canvas, c.name, c.placement);
        const Rect r = ScreenRect(node);
        EXPECT_FLOAT_EQ(r.x, c.screen.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.screen.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.screen.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.screen.height) << c.name;
    }
}

TEST_F(UiKitTest, AKitBuiltScreenIsTappedByNameThroughItsLabelsAndOnlyWhileItsLayerTakesTouches) {
    SceneObject* canvas = Ui::ScreenCanvas(scene(), "Screen");
    SceneObject* layer = Ui::Node(canvas, "Layer");
    auto* group = layer->AddComponent<CanvasGroup>();
    int animated = 0, plain = 0;
    auto* ok = Ui::Button<UICommonButton>(layer, "OkButton", "OK", Ui::Box({0, 200}, {320, 110}));
    ok->SetOnClickAction([&] { ++animated; });
    auto* skip = Ui::Button<Engine::Button>(layer, "SkipButton", "スキップ", Ui::Box({0, -200}, {320, 110}));
    skip->onClick.AddListener([&] { ++plain; });
    Step();

    UiDriver ui(world_);
    // The label sits over the whole button and is what the player sees; the tap goes through it.
    EXPECT_EQ(ui.FindByText("OK"), ui.Find("Screen/Layer/OkButton/Label"));
    ASSERT_TRUE(ui.Tap("Screen/Layer/OkButton"));
    ASSERT_TRUE(ui.Tap("Screen/Layer/SkipButton"));
    Step();
    EXPECT_EQ(animated, 1);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(ok->animator->triggerLog().back(), "Pressed");

    Ui::SetLayer(group, 0.0f, false);
    EXPECT_FALSE(ui.CanTap(ui.Find("Screen/Layer/OkButton")));
    EXPECT_FALSE(ui.CanTap(ui.Find("Screen/Layer/SkipButton")));
    Ui::SetLayer(group, 1.0f, true);
    EXPECT_TRUE(ui.CanTap(ui.Find("Screen/Layer/SkipButton")));
}

TEST_F(UiKitTest, ADialogShownAgainWhileItsOutClipPlaysStaysUp) {
    SceneObject* canvas = Ui::ScreenCanvas(scene(), "Screen");
    auto [dialog, contents] = Ui::Dialog<TitleBaseDialogController>(canvas, "Dialog", {.outSeconds = 0.25f});
    Ui::Button<TitleUICommonButton>(contents, "OkButton", "OK", Ui::Box({0, 0}, {320, 110}));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->canvasGroup->alpha(), 0.0f);

    dialog->Show();
    Task<void> hide = dialog->Hide();
    EXPECT_FALSE(dialog->IsShown());
    Step(3);
    dialog->Show();
    for (int i = 0; i < 30 && !hide.IsCompleted(); ++i) Step();
    ASSERT_TRUE(hide.IsCompleted());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->canvasGroup->alpha(), 1.0f);
    UiDriver ui(world_);
    EXPECT_TRUE(ui.CanTap(ui.Find("Screen/Dialog/Contents/OkButton")));
}

}  // namespace
