// The frame's layout pass lays out only what changed. Each change of the table is made to one
// screen, a frame runs, and every rect is compared with what laying out every canvas whole gives:
// a change the pass is not told of, or a subtree it does not widen far enough, leaves a rect
// behind.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Templates.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// Holds one screen that mixes stretched nodes, groups inside groups, sizes fitted to content and a
// nested canvas, and reads its rects back as plain numbers. Build has to run first, since the node
// pointers are null until then. They are raw pointers into the scene: the cases destroy grid cells
// and a component of Header, but none of the nodes held here, so later cases can go on using them.
class LayoutChangeTest : public ui_test::UiTest {
protected:
    // Canvas
    //   Panel (stretched)
    //     Column: vertical group sized by its content
    //       Header (layout element), Row: horizontal group (Icon, Label, Badge off),
    //       Grid: grid sized by its content (7 cells), Footer (a stretched child)
    //     Side (stretched): horizontal group of three flexible cells
    //   Overlay: nested sorting canvas with a vertical list of four items
    void Build() {
        canvas = MakeCanvas();
        panel = canvas->CreateChild("Panel");
        panel->rectTransform()->set_anchorMin({0, 0});
        panel->rectTransform()->set_anchorMax({1, 1});
        // The offsets are insets from the stretched anchors: a canvas of 1000 by 1000 leaves Panel
        // 960 by 940. A new screen size therefore has to reach Side through Panel, with no setter
        // called on either.
        panel->rectTransform()->set_offsetMin({20, 30});
        panel->rectTransform()->set_offsetMax({-20, -30});

        // The height of 10 is a placeholder that the fitter replaces. When a child's height
        // changes, Column's own height changes with it, so laying out that child alone is not
        // enough.
        column = Box(panel, "Column", {0, 0}, {600, 10});
        column->rectTransform()->set_pivot({0.5f, 1});
        auto* v = column->AddComponent<VerticalLayoutGroup>();
        v->set_spacing(8);
        v->set_padding({.left = 10, .right = 10, .top = 12, .bottom = 4});
        v->set_childControlWidth(true);
        v->set_childForceExpandHeight(false);
        column->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);

        header = Box(column, "Header", {}, {50, 50});
        header->AddComponent<LayoutElement>()->set_preferredHeight(60);

        row = Box(column, "Row", {}, {100, 10});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->set_spacing(6);
        h->set_childForceExpandWidth(false);
        h->set_childAlignment(TextAnchor::MiddleCenter);
        icon = ImageBox(row, "Icon", {}, {64, 64})->sceneObject();
        label = Box(row, "Label", {}, {200, 40});
        labelText = label->AddComponent<Text>();
        labelText->set_text("name");
        badge = Box(row, "Badge", {}, {30, 30});
        // Starts inactive so that a case can switch it on; until then the row leaves no room for
        // it.
        badge->SetActive(false);

        grid = Box(column, "Grid", {}, {330, 10});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->set_cellSize({100, 50});
        g->set_spacing({10, 10});
        grid->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
        // The 1 x 1 size is a placeholder too: a grid gives its children its own cell size.
        for (int i = 0; i < 7; ++i) Box(grid, "Cell" + std::to_string(i), {}, {1, 1});

        footer = Box(column, "Footer", {}, {300, 80});
        // Fill is 10 smaller than Footer on both axes and has no layout group directly above it,
        // so its rect follows from its anchors alone. Changing it is the case that counts one
        // subtree and no groups.
        SceneObject* fill = footer->CreateChild("Fill");
        fill->rectTransform()->set_anchorMin({0, 0});
        fill->rectTransform()->set_anchorMax({1, 1});
        fill->rectTransform()->set_sizeDelta({-10, -10});

        side = panel->CreateChild("Side");
        side->rectTransform()->set_anchorMin({0, 0});
        side->rectTransform()->set_anchorMax({1, 0});
        side->rectTransform()->set_pivot({0.5f, 0});
        side->rectTransform()->set_sizeDelta({-40, 120});
        auto* s = side->AddComponent<HorizontalLayoutGroup>();
        s->set_childForceExpandWidth(false);
        s->set_childControlWidth(true);
        s->set_childControlHeight(true);
        // The weights 1, 2 and 3 share the width left over after three preferred widths of 40. If
        // Panel is 760 wide, Side is 720 and 600 is left over, so the cells get 40 + 100, 40 + 200
        // and 40 + 300.
        for (int i = 0; i < 3; ++i) {
            auto* e = Box(side, "Flex" + std::to_string(i), {}, {40, 40})->AddComponent<LayoutElement>();
            e->set_preferredWidth(40);
            e->set_flexibleWidth(static_cast<float>(i + 1));
        }

        overlay = Box(canvas, "Overlay", {0, 200}, {400, 10});
        auto* nested = overlay->AddComponent<Canvas>();
        // While the outer canvas is enabled, this list is laid out as part of it, which is why the
        // screen case of the second test counts its group as well.
        nested->overrideSorting = true;
        auto* list = overlay->AddComponent<VerticalLayoutGroup>();
        list->set_childForceExpandHeight(false);
        overlay->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 4; ++i) Box(overlay, "Item" + std::to_string(i), {}, {380, 30 + 5.0f * i});
        // Lays the new tree out once. Without this frame the changes made while building would
        // still be pending and would be counted in the first case, where "nothing" expects zero.
        Step();
    }

    // Every value of every node under the canvas, the inactive ones too.
    struct Value {
        std::string what;
        float value;
    };
    // The lists are compared index by index in walk order. The path is stored with the value
    // because, after a reorder, the same index can belong to another node.
    std::vector<Value> Rects() {
        std::vector<Value> out;
        canvas->Walk(
            [&out](SceneObject& o) {
                const RectTransform* rt = o.rectTransform();
                const Rect r = rt->rect();
                const Vector3 p = rt->localPosition();
                const Rect s = RectTransformUtility::ScreenRect(*rt, nullptr);
                // The rect and local position describe a node relative to its surroundings, while
                // the screen rect also depends on its ancestors. A parent left behind therefore
                // shows in the values of its children too.
                const float values[] = {r.x, r.y, r.width, r.height, p.x, p.y, s.x, s.y, s.width, s.height};
                // One index bounded by the size of values reads both arrays, so a value added
                // above needs its name at the same place here.
                static const char* const names[] = {"rect.x", "rect.y", "rect.w", "rect.h", "pos.x",
                                                    "pos.y",  "scr.x",  "scr.y",  "scr.w",  "scr.h"};
                for (size_t i = 0; i < std::size(values); ++i) out.push_back({o.path() + " " + names[i], values[i]});
                return true;
            },
            true);
        return out;
    }
    // Compares bits, with no tolerance: 0.0 and -0.0 count as different, and a NaN equals an
    // identical NaN. The partial pass must end on exactly the numbers the whole one computes, not
    // close ones.
    static bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    SceneObject *canvas = nullptr, *panel = nullptr, *column = nullptr, *header = nullptr, *row = nullptr;
    SceneObject *icon = nullptr, *label = nullptr, *badge = nullptr, *grid = nullptr, *footer = nullptr;
    SceneObject *side = nullptr, *overlay = nullptr;
    Text* labelText = nullptr;
};

// The cases run in order on one tree and build on each other: "group enabled" needs the case that
// disabled the group, and the number of grid cells carries over. Moving, adding or removing a case
// can change what the later ones test.
TEST_F(LayoutChangeTest, EveryChangeLaysOutWhatAWholeRebuildWould) {
    Build();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves = true;  // some rect differs from before the change
    };
    const Case cases[] = {
        {"screen size", [&] { world_.Get<ScreenState>().SetResolution(720, 1440); }},
        {"scaler match", [&] { canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1; }},
        {"panel offsets", [&] { panel->rectTransform()->set_offsetMin({60, 30}); }},
        {"column spacing", [&] { column->GetComponent<VerticalLayoutGroup>()->set_spacing(20); }},
        {"row padding", [&] { row->GetComponent<HorizontalLayoutGroup>()->set_padding({.left = 30, .top = 8}); }},
        {"row alignment", [&] { row->GetComponent<HorizontalLayoutGroup>()->set_childAlignment(TextAnchor::LowerRight); }},
        {"header preferred height", [&] { header->GetComponent<LayoutElement>()->set_preferredHeight(90); }},
        {"leaf size", [&] { icon->rectTransform()->set_sizeDelta({64, 120}); }},
        {"leaf text (measures nothing yet)", [&] { labelText->set_text("a longer name"); }, false},
        {"child activated", [&] { badge->SetActive(true); }},
        {"child deactivated", [&] { icon->SetActive(false); }},
        {"child added", [&] { grid->CreateChild("Cell7"); }},
        {"child removed now", [&] { DestroyImmediate(grid->FindChild("Cell0")); }},
        {"child removed in the destroy pass",
         [&] {
             // Destroy only marks the cell. This frame runs the destroy pass and the loop's Step
             // adds another, so a layout follows the removal wherever the pass falls within a
             // frame.
             Destroy(grid->FindChild("Cell1"));
             Step();
         }},
        {"child reordered", [&] { badge->SetAsFirstSibling(); }},
        {"child moved to another group", [&] { label->SetParent(column, false); }},
        {"copy made under a group", [&] { Instantiate(footer, column); }},
        {"grid cell size", [&] { grid->GetComponent<GridLayoutGroup>()->set_cellSize({80, 40}); }},
        {"grid fixed columns",
         [&] {
             auto* g = grid->GetComponent<GridLayoutGroup>();
             // Six cells are left here: seven built, one added and two removed. Four columns put
             // them in two rows, four and two.
             g->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
             g->set_constraintCount(4);
         }},
        {"fitter released, then a cell added (the grid keeps its size)",
         [&] {
             grid->GetComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::Unconstrained);
             // The new nodes lengthen the list of rects, which alone makes this case count as
             // moved. What it really checks is where the twelve cells end up.
             for (int i = 0; i < 6; ++i) Box(grid, "More" + std::to_string(i), {}, {1, 1});
         }},
        {"group disabled, then a sibling resized",
         [&] {
             // Badge is the row's only active child by now, as Icon was switched off and Label
             // moved to the column. With the group off nothing places Badge, so the next case has
             // something to put back.
             row->GetComponent<HorizontalLayoutGroup>()->set_enabled(false);
             badge->rectTransform()->set_sizeDelta({90, 90});
         }},
        {"group enabled", [&] { row->GetComponent<HorizontalLayoutGroup>()->set_enabled(true); }},
        {"ignore layout", [&] { header->GetComponent<LayoutElement>()->set_ignoreLayout(true); }},
        {"pivot of a placed child", [&] { footer->rectTransform()->set_pivot({0, 0}); }},
        {"placed child moved by hand (put back)", [&] { footer->rectTransform()->set_anchoredPosition({5, 5}); }, false},
        {"reverse arrangement", [&] { column->GetComponent<VerticalLayoutGroup>()->set_reverseArrangement(true); }},
        {"flexible share", [&] { side->GetChild(0)->GetComponent<LayoutElement>()->set_flexibleWidth(6); }},
        {"layout element added", [&] { badge->AddComponent<LayoutElement>()->set_preferredWidth(150); }},
        {"layout element removed", [&] { DestroyImmediate(header->GetComponent<LayoutElement>()); }},
        {"nested canvas list grows", [&] { Box(overlay, "Item4", {}, {380, 70}); }},
        {"outer canvas disabled: the nested one stands alone", [&] { canvas->GetComponent<Canvas>()->set_enabled(false); }},
        {"outer canvas enabled again (the nested one keeps where it stood)",
         [&] { canvas->GetComponent<Canvas>()->set_enabled(true); }, false},
        {"changed while its canvas was off",
         [&] {
             // The frames in between matter: the spacing changes while the canvas is off, and a
             // frame passes before it is enabled again. The change must survive that frame and not
             // be dropped as already handled.
             canvas->GetComponent<Canvas>()->set_enabled(false);
             Step();
             column->GetComponent<VerticalLayoutGroup>()->set_spacing(2);
             Step();
             canvas->GetComponent<Canvas>()->set_enabled(true);
         }},
        {"changed while inactive",
         [&] {
             // The same check for an inactive subtree: the new cell size is set and a frame goes
             // by before the column comes back.
             column->SetActive(false);
             Step();
             grid->GetComponent<GridLayoutGroup>()->set_cellSize({120, 60});
             Step();
             column->SetActive(true);
         }},
        {"subtree moved out of the canvas and back",
         [&] {
             // While detached, the column has no canvas above it, yet the spacing set then must
             // show once it is back. The rects are read only after its return, so both lists cover
             // the same nodes.
             column->SetParent(nullptr, false);
             Step();
             column->GetComponent<VerticalLayoutGroup>()->set_spacing(30);
             Step();
             column->SetParent(panel, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken after the previous case's whole rebuild, so a rect left behind by one case does
        // not carry over into the next.
        const auto before = Rects();
        c.change();
        Step();
        const auto changed = Rects();
        // Must follow the copy in changed, because it overwrites the rects that the frame
        // produced.
        Canvas::ForceRebuildAllCanvases();
        const auto whole = Rects();
        ASSERT_EQ(changed.size(), whole.size());
        // A different count already proves a move. It also keeps the loop from reading before[i],
        // which could be out of range when nodes were added.
        bool moved = changed.size() != before.size();
        for (size_t i = 0; i < changed.size(); ++i) {
            EXPECT_TRUE(SameBits(changed[i].value, whole[i].value))
                << changed[i].what << ": " << changed[i].value << " laid out as " << whole[i].value << " whole";
            if (!moved && (before[i].what != changed[i].what || !SameBits(before[i].value, changed[i].value))) moved = true;
        }
        // Guards the table itself: a change without effect would match the whole rebuild trivially
        // and test nothing.
        EXPECT_EQ(moved, c.moves) << "the change did not show (or showed where it should not)";
    }
}

// What a frame lays out: nothing when nothing changed, the groups a changed leaf feeds and no
// more, the canvas whole when the screen changed.
TEST_F(LayoutChangeTest, AFrameLaysOutOnlyWhatChanged) {
    Build();
    // A live reference to running totals; the loop copies them before a change and checks the
    // difference.
    auto& counters = world_.Get<LayoutQueue>().counters;
    struct Case {
        const char* name;
        std::function<void()> change;
        size_t subtrees, groups;
    };
    // Order matters here too: "the same text again" expects zero because the case before it set
    // that very text. The screen case is one subtree, the whole canvas, with five groups: Column,
    // Row, Grid, Side and the nested list.
    const Case cases[] = {
        {"nothing", [] {}, 0, 0},
        {"a text in the row", [&] { labelText->set_text("other"); }, 1, 3},  // the column, its row and grid
        {"the same text again", [&] { labelText->set_text("other"); }, 0, 0},
        {"an item of the nested list", [&] { overlay->GetChild(2)->rectTransform()->set_sizeDelta({380, 90}); }, 1, 1},
        {"a leaf of a plain node", [&] { footer->GetChild(0)->rectTransform()->set_sizeDelta({-20, -20}); }, 1, 0},
        {"the screen", [&] { world_.Get<ScreenState>().SetResolution(1080, 2340); }, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = counters;
        c.change();
        Step();
        EXPECT_EQ(counters.subtrees - before.subtrees, c.subtrees);
        EXPECT_EQ(counters.groups - before.groups, c.groups);
    }
}

}  // namespace
