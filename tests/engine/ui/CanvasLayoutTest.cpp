/*
 * Checks where canvases, anchored boxes, layout groups and canvas groups put things, in screen
 * pixels or in effective state. Each test builds a small tree through the shared fixture, runs a
 * frame or a layout update where one is needed, and compares rectangles with values worked out
 * from the anchors. Screen coordinates start at the lower left with y going up, and a rectangle's
 * x and y are its lower-left corner. The default screen is 1080 by 1920, so its centre, (540,
 * 960), appears in many of the expected numbers.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

class CanvasLayoutTest : public ui_test::UiTest {};

// The margin of 0.05 px takes up float error from scaling, and the name tells which rectangle of
// which row was off.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 0.05f) << what;
    EXPECT_NEAR(r.y, y, 0.05f) << what;
    EXPECT_NEAR(r.width, w, 0.05f) << what;
    EXPECT_NEAR(r.height, h, 0.05f) << what;
}

// Screen rects of a centred box, a stretched panel and a top bar, worked out by hand for each
// screen: scale s, canvas size (W, H) = screen / s.
TEST_F(CanvasLayoutTest, AnchoredAndStretchedChildrenAtThreeScreenSizes) {
    struct Case {
        int sw, sh;
        float match;
        float scale;
    };
    // The reference size is 1080 by 1920. Match 0 takes the width ratio and match 1 the height
    // ratio, so 2340 / 1920 gives 1.21875. Match 0.5 is their geometric mean: 1440 / 1080 is 4/3
    // and 1920 / 1920 is 1, and the square root of the product is 1.1547.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 2340, 0.0f, 1.0f},             // tall phone, width matched
        {720, 1280, 1.0f, 720.0f / 1080.0f},  // same aspect, smaller
        {1080, 2340, 1.0f, 2340.0f / 1920.0f},
        {1440, 1920, 0.5f, 1.1547005f},  // sqrt(4/3 * 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " match " << c.match);
        // The resolution is set before the canvas is made, so the scale read below belongs to this
        // row's screen.
        world_.Get<ScreenState>().SetResolution(c.sw, c.sh);
        SceneObject* canvas = MakeCanvas("Canvas", c.match);
        const float s = canvas->GetComponent<Canvas>()->scaleFactor();
        EXPECT_NEAR(s, c.scale, 1e-4f);
        const float W = c.sw / s, H = c.sh / s;
        EXPECT_NEAR(canvas->rectTransform()->rect().width, W, 0.01f);

        SceneObject* box = Box(canvas, "Box", {100, -50}, {200, 100});
        // The corner is the screen centre plus position minus half the size, with that offset
        // scaled. On the first screen this is 540 + 0 and 960 - 100, so the box starts at (540,
        // 860).
        ExpectRect(ScreenRect(box), c.sw / 2.0f + (100 - 100) * s, c.sh / 2.0f + (-50 - 50) * s, 200 * s, 100 * s,
                   "centred box");

        SceneObject* panel = canvas->CreateChild("Panel");
        RectTransform* p = panel->rectTransform();
        p->set_anchorMin({0, 0});
        p->set_anchorMax({1, 1});
        // With the anchors on opposite corners of the canvas the offsets act as insets: 10 and 30
        // are lost from the width, 20 and 40 from the height.
        p->set_offsetMin({10, 20});
        p->set_offsetMax({-30, -40});
        EXPECT_NEAR(p->rect().width, W - 40, 0.01f);
        EXPECT_NEAR(p->rect().height, H - 60, 0.01f);
        ExpectRect(ScreenRect(panel), 10 * s, 20 * s, (W - 40) * s, (H - 60) * s, "stretched panel");

        SceneObject* bar = panel->CreateChild("TopBar");
        RectTransform* b = bar->rectTransform();
        b->set_anchorMin({0, 1});
        b->set_anchorMax({1, 1});
        // The pivot on the top edge makes the position measure down from the panel's top, and a
        // zero width delta keeps the panel's full width. On the first screen the bar's lower edge
        // is at 1920 - 40 - 5 - 80 = 1795.
        b->set_pivot({0.5f, 1});
        b->set_sizeDelta({0, 80});
        b->set_anchoredPosition({0, -5});
        ExpectRect(ScreenRect(bar), 10 * s, (H - 40 - 5 - 80) * s, (W - 40) * s, 80 * s, "top bar");

        Destroy(canvas);
        // A frame runs after the destroy, so the next row's canvas does not share the scene with
        // this one.
        Step();
    }
}

TEST_F(CanvasLayoutTest, ScreenPointToLocalPointOnOverlayAndCameraCanvases) {
    SceneObject* overlay = MakeCanvas();
    SceneObject* box = Box(overlay, "Box", {0, 0}, {200, 100});
    // Moving the pivot to the corner while the position stays (0, 0) puts the box's lower-left
    // corner on the screen centre. The point (590, 1000) is then (50, 40) in local space.
    box->rectTransform()->set_pivot({0, 0});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box->rectTransform(), {590, 1000}, nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 40, 1e-3f);

    // A camera canvas shows the same layout through an orthographic camera.
    SceneObject* camObj = SceneObject::Create(scene(), "UICamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the view height is 5 world units, so canvas units are much smaller than world units
    // here and the tolerances below are wider than for the overlay.
    cam->orthographicSize = 5;
    SceneObject* root = SceneObject::CreateUI(scene(), "CameraCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    // This canvas is put together by hand, so its layout is brought up to date after the fields
    // are set and before the box is placed in it.
    canvas->UpdateLayout();
    SceneObject* b2 = Box(root, "Box", {0, 0}, {200, 100});
    b2->rectTransform()->set_pivot({0, 0});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*b2->rectTransform(), {590, 1000}, cam, local));
    EXPECT_NEAR(local.x, 50, 1e-2f);
    EXPECT_NEAR(local.y, 40, 1e-2f);
    const Rect r = RectTransformUtility::ScreenRect(*b2->rectTransform(), cam);
    EXPECT_NEAR(r.x, 540, 0.05f);
    EXPECT_NEAR(r.width, 200, 0.05f);
}

TEST_F(CanvasLayoutTest, LayoutGroupsPlaceChildrenInChildOrder) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* row = Box(canvas, "Row", {0, 0}, {600, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->set_spacing(10);
    h->set_padding({.left = 20});
    // Without forced expansion the children keep their own widths and the spare room stays at the
    // right end of the row.
    h->set_childForceExpandWidth(false);
    h->set_childAlignment(TextAnchor::MiddleLeft);
    Box(row, "A", {}, {100, 50});
    Box(row, "B", {}, {150, 50});
    SceneObject* hidden = Box(row, "Hidden", {}, {999, 50});
    // An inactive child must take neither a slot nor a gap. Its width of 999 would push C far to
    // the right if it were counted.
    hidden->SetActive(false);
    Box(row, "C", {}, {50, 50});
    row->GetChild(0)->SetSiblingIndex(1);  // B, A, Hidden, C
    Step();
    // The row is 600 wide around 540, so it starts at 240. B is at 260, A at 420 and C at 530.
    const float left = 540 - 300;
    EXPECT_NEAR(ScreenRect(row->FindChild("B")).x, left + 20, 0.01f);
    EXPECT_NEAR(ScreenRect(row->FindChild("A")).x, left + 20 + 150 + 10, 0.01f);
    EXPECT_NEAR(ScreenRect(row->FindChild("C")).x, left + 20 + 150 + 10 + 100 + 10, 0.01f);
    EXPECT_NEAR(ScreenRect(row->FindChild("C")).y, 960 - 25, 0.01f);  // middle of the row

    // A vertical list that grows with its content.
    SceneObject* list = Box(canvas, "List", {0, 0}, {300, 10});
    // With the pivot on the top edge the list grows downwards, and its top stays at 960 whatever
    // its height.
    list->rectTransform()->set_pivot({0.5f, 1});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->set_spacing(4);
    v->set_childControlWidth(true);
    v->set_childControlHeight(false);
    v->set_childForceExpandHeight(false);
    auto* fit = list->AddComponent<ContentSizeFitter>();
    fit->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) Box(list, "Item" + std::to_string(i), {}, {10, 40});
    Step();
    // Three items of 40 and two gaps of 4 make 128, replacing the initial height of 10. The last
    // item therefore ends at the list's lower edge, 960 - 128 = 832.
    EXPECT_NEAR(list->rectTransform()->rect().height, 3 * 40 + 2 * 4, 0.01f);
    EXPECT_NEAR(ScreenRect(list->FindChild("Item2")).width, 300, 0.01f);
    EXPECT_NEAR(ScreenRect(list->FindChild("Item2")).y, 960 - 128, 0.01f);

    // Three cells and two gaps take 320 of the 330 units, and a fourth cell would need 430, so
    // five cells fall into rows of three and two. The grid's top is at 965 because its height of
    // 10 is centred on 960.
    SceneObject* grid = Box(canvas, "Grid", {0, 0}, {330, 10});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->set_cellSize({100, 50});
    g->set_spacing({10, 10});
    for (int i = 0; i < 5; ++i) Box(grid, "Cell" + std::to_string(i), {}, {1, 1});
    Step();
    const Rect c4 = ScreenRect(grid->FindChild("Cell4"));  // second row, second column
    EXPECT_NEAR(c4.x, 540 - 165 + 110, 0.01f);
    EXPECT_NEAR(c4.y, 965 - 60 - 50, 0.01f);
    EXPECT_NEAR(c4.width, 100, 0.01f);
}

}  // namespace

namespace {

TEST_F(CanvasLayoutTest, GroupsReachDownTheTreeAndWritesAreCounted) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* outer = canvas->CreateChild("Outer");
    SceneObject* inner = outer->CreateChild("Inner");
    SceneObject* leaf = inner->CreateChild("Leaf");
    auto* og = outer->AddComponent<CanvasGroup>();
    auto* ig = inner->AddComponent<CanvasGroup>();
    og->set_alpha(0.5f);
    ig->set_alpha(0.5f);
    og->set_interactable(false);
    // Alphas multiply down the tree, 0.5 * 0.5 = 0.25, while one group that is not interactable is
    // enough to switch the leaf off.
    GroupState s = EffectiveGroupState(*leaf);
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);
    ig->ignoreParentGroups = true;  // the outer group no longer reaches the leaf
    s = EffectiveGroupState(*leaf);
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_TRUE(s.interactable);
    og->set_enabled(false);
    ig->ignoreParentGroups = false;
    // The inner group listens to its parents again, but the outer one is disabled and counts for
    // nothing, so only the inner 0.5 remains.
    EXPECT_FLOAT_EQ(EffectiveGroupState(*leaf).alpha, 0.5f);
    og->set_alpha(3.0f);
    EXPECT_FLOAT_EQ(og->alpha(), 1.0f);
    // Calls to the setter are counted, not distinct results: 0.5 and the clamped 3.0 make two.
    EXPECT_EQ(og->alphaWrites, 2);
    EXPECT_EQ(og->interactableWrites, 1);

    auto* image = leaf->AddComponent<Image>();
    // Each pair is the amount written and the amount kept after clamping to 0..1.
    const float fills[][2] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (auto& f : fills) {
        image->set_fillAmount(f[0]);
        EXPECT_FLOAT_EQ(image->fillAmount(), f[1]);
    }
    EXPECT_EQ(image->fillAmountWrites, 3);
    image->set_sprite(MakeSprite("icon", {64, 32}));
    // The size comes from the sprite, so the sprite has to be set first.
    image->SetNativeSize();
    EXPECT_EQ(leaf->rectTransform()->rect().width, 64);
    EXPECT_EQ(image->spriteWrites, 1);
}

}  // namespace
