#include <any>
#include <string>
#include <vector>

#include "engine/device/Input.h"
#include "engine/ui/ListViews.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

class ScrollViewTest : public ui_test::UiTest {
protected:
    // A 400 x 400 view at the screen centre with a content of the given size pinned to its top.
    template <class S = ScrollRect>
    S* MakeScroll(SceneObject* canvas, Vector2 contentSize) {
        Image* view = ImageBox(canvas, "View", {0, 0}, {400, 400});
        view->sceneObject()->AddComponent<Mask>();
        SceneObject* content = view->sceneObject()->CreateChild("Content");
        RectTransform* c = content->rectTransform();
        c->set_anchorMin({0, 1});
        c->set_anchorMax({0, 1});
        c->set_pivot({0, 1});
        c->set_sizeDelta(contentSize);
        auto* s = view->sceneObject()->AddComponent<S>();
        s->content = c;
        return s;
    }
};

TEST_F(ScrollViewTest, DragsMoveTheContentAndReleaseKeepsTheVelocity) {
    SceneObject* canvas = MakeCanvas();
    ScrollRect* s = MakeScroll(canvas, {400, 1200});
    s->horizontal = false;
    UiDriver ui(world_);
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1.0f);

    // Without inertia the content stays where the finger left it.
    s->inertia = false;
    ASSERT_TRUE(ui.Drag(s->sceneObject(), {0, 300}, 5));
    EXPECT_NEAR(s->content->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1 - 300.0f / 800.0f, 1e-5f);
    ui.Frames(30);
    EXPECT_NEAR(s->content->anchoredPosition().y, 300, 1e-3f);

    // With inertia it glides on after release, slower each frame, and stops inside the bounds.
    s->inertia = true;
    s->set_verticalNormalizedPosition(1);
    ASSERT_TRUE(ui.Drag(s->sceneObject(), {0, 300}, 5));
    const float v0 = s->velocity().y;
    const float y0 = s->content->anchoredPosition().y;
    EXPECT_GT(v0, 1500);
    EXPECT_LT(v0, 3600);  // never above the finger's own speed (60 px a frame)
    EXPECT_GT(y0, 300);
    ui.Frames(1);
    EXPECT_LT(s->velocity().y, v0);
    EXPECT_GT(s->content->anchoredPosition().y, y0);
    ui.Frames(240);
    EXPECT_EQ(s->velocity().y, 0);
    EXPECT_GT(s->content->anchoredPosition().y, 300);
    EXPECT_LE(s->content->anchoredPosition().y, 800.01f);

    // Dragged past the end: elastic gives way less than the finger, then springs back.
    s->set_verticalNormalizedPosition(0);
    s->StopMovement();
    s->inertia = false;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
    auto& input = world_.Get<InputState>();
    const Vector2 at = ui.CenterOf(s->sceneObject());
    input.AddTouch(0, TouchPhase::Began, at);
    ui.Frames(1);
    input.AddTouch(0, TouchPhase::Moved, at + Vector2(0, 200));
    ui.Frames(1);
    const float over = s->content->anchoredPosition().y - 800;
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 200);
    input.AddTouch(0, TouchPhase::Ended, at + Vector2(0, 200));
    ui.Frames(120);
    EXPECT_NEAR(s->content->anchoredPosition().y, 800, 1.0f);
    EXPECT_FALSE(seen.empty());

    // Clamped never leaves the bounds.
    s->movementType = ScrollRect::MovementType::Clamped;
    ASSERT_TRUE(ui.Drag(s->sceneObject(), {0, 500}, 2));
    EXPECT_NEAR(s->content->anchoredPosition().y, 800, 1e-3f);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 0, 1e-5f);
}

// A row cell that counts its binds.
class RowCell : public Component, public IRecyclingCell {
public:
    void UpdateItemData(const std::any& item, int index) override {
        text = std::any_cast<std::string>(item);
        row = index;
    }
    void Hide() override { row = -1; }
    std::string text;
    int row = -1;
};

TEST_F(ScrollViewTest, RecyclingListBindsOnlyTheRowsInView) {
    SceneObject* canvas = MakeCanvas();
    ScrollRect* s = MakeScroll(canvas, {400, 0});
    s->horizontal = false;
    s->inertia = false;
    auto* list = s->sceneObject()->AddComponent<RecyclingListView>();
    list->scrollRect = s;
    list->cellFactory = [](SceneObject* content) {
        SceneObject* cell = content->CreateChild("Row");
        cell->AddComponent<Image>();
        cell->AddComponent<RowCell>();
        return cell;
    };
    std::vector<std::any> items;
    std::vector<float> heights;
    for (int i = 0; i < 100; ++i) {
        items.push_back(std::string("row ") + std::to_string(i));
        heights.push_back(i % 2 == 0 ? 50.0f : 150.0f);
    }
    list->SetItemData(items, heights);
    EXPECT_EQ(list->shownRows(), (std::vector<int>{0, 1, 2, 3}));  // 50+150+50+150 fill the 400
    EXPECT_EQ(list->bindCount(), 4);
    ui_test::UiTest::Step(2);
    EXPECT_EQ(list->bindCount(), 4);  // nothing moved, nothing rebound

    list->MoveToIndex(50);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 5000);
    EXPECT_EQ(list->shownRows(), (std::vector<int>{50, 51, 52, 53}));
    const float saved = list->scrollPosition();
    EXPECT_LE(list->cellCount(), 6);

    // Scrolling a little binds only the rows that came into view.
    const int before = list->bindCount();
    list->set_scrollPosition(saved + 50);  // row 50 leaves, row 54 enters
    EXPECT_EQ(list->shownRows(), (std::vector<int>{51, 52, 53, 54}));
    EXPECT_EQ(list->bindCount(), before + 1);
    UiDriver ui(world_);
    EXPECT_EQ(ui.FindAll("**/Row").size(), static_cast<size_t>(list->cellCount()));

    // Past the end is clamped; the last row sits at the bottom of the view.
    list->MoveToIndex(1000);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 10000 - 400);
    EXPECT_EQ(list->shownRows().back(), 99);

    // Clear hides every cell; new data restores the saved place.
    list->Clear();
    EXPECT_TRUE(list->shownRows().empty());
    list->SetItemData(items, heights);
    list->set_scrollPosition(saved);
    EXPECT_EQ(list->shownRows(), (std::vector<int>{50, 51, 52, 53}));
    int bound = 0;
    for (RowCell* c : canvas->GetComponentsInChildren<RowCell>()) {
        if (c->row == 52) {
            EXPECT_EQ(c->text, "row 52");
            ++bound;
        }
    }
    EXPECT_EQ(bound, 1);
}

class CarouselCell : public Component, public ICarouselCell {
public:
    void UpdateContent(const std::any&, int i) override { index = i; }
    void UpdatePosition(float pos) override { p = pos; }
    int index = -1;
    float p = 0;
};

TEST_F(ScrollViewTest, CarouselScrollsToAnIndexWithEasingAndSnapsAfterADrag) {
    SceneObject* canvas = MakeCanvas();
    Image* area = ImageBox(canvas, "Carousel", {0, 0}, {500, 300});
    auto* scroller = area->sceneObject()->AddComponent<CarouselScroller>();
    auto* view = area->sceneObject()->AddComponent<CarouselView>();
    view->scroller = scroller;
    view->cellFactory = [](SceneObject* parent) {
        SceneObject* c = parent->CreateChild("Cell");
        c->AddComponent<CarouselCell>();
        return c;
    };
    std::vector<int> selections;
    scroller->onSelectionChanged.AddListener([&](int i) { selections.push_back(i); });
    view->UpdateContents({std::any(0), std::any(1), std::any(2), std::any(3), std::any(4)});
    EXPECT_EQ(selections, std::vector<int>{0});
    // Cells at p = 0.5 (selected), 0.7, 0.9.
    auto cells = view->visibleCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].first, 0);
    EXPECT_FLOAT_EQ(cells[0].second, 0.5f);
    EXPECT_FLOAT_EQ(cells[2].second, 0.9f);

    bool done = false;
    scroller->ScrollTo(3, 0.35f, Ease::OutCubic, [&] { done = true; });
    Step(10);  // 10/60 s of 0.35 s
    const float t = (10.0f / 60.0f) / 0.35f;
    EXPECT_NEAR(scroller->position(), 3 * Evaluate(Ease::OutCubic, t), 1e-3f);
    EXPECT_FALSE(done);
    Step(12);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(scroller->position(), 3);
    EXPECT_EQ(selections, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(view->visibleCells()[0].first, 1);  // 1 at p = 0.1 ... 4 at p = 0.7

    // A drag of 1.4 view widths to the left goes one item on, and snaps back to a whole one.
    scroller->JumpTo(0);
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Drag(area->sceneObject(), {-350, 0}, 10));
    ui.Frames(120);
    EXPECT_FLOAT_EQ(scroller->position(), std::round(scroller->position()));
    EXPECT_GE(scroller->position(), 1);
    EXPECT_FALSE(scroller->isScrolling());

    // Looping goes the short way round: from 0 to 4 is one step back.
    scroller->loop = true;
    scroller->JumpTo(0);
    scroller->ScrollTo(4, 0.2f);
    Step(3);
    EXPECT_LT(scroller->position(), 0);
    Step(20);
    EXPECT_EQ(scroller->selectedIndex(), 4);
}

TEST_F(ScrollViewTest, PagedScrollRectSettlesOnWholePages) {
    SceneObject* canvas = MakeCanvas();
    auto* pager = MakeScroll<PagedScrollRect>(canvas, {1200, 400});
    for (int i = 0; i < 3; ++i) Box(pager->content->sceneObject(), "Page" + std::to_string(i), {}, {400, 400});
    std::vector<int> pages;
    pager->onPageChanged.AddListener([&](int p) { pages.push_back(p); });
    pager->InitPage(0);
    pager->InitPage(0);  // reported even when it does not change
    EXPECT_EQ(pages, (std::vector<int>{0, 0}));

    UiDriver ui(world_);
    ASSERT_TRUE(ui.Drag(pager->sceneObject(), {-120, 0}, 30));  // slow, past a fifth of a page
    ui.Frames(30);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(pager->content->anchoredPosition().x, -400, 1e-3f);
    ASSERT_TRUE(ui.Drag(pager->sceneObject(), {50, 0}, 30));  // too short, too slow
    ui.Frames(30);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(pager->content->anchoredPosition().x, -400, 1e-3f);
    ASSERT_TRUE(ui.Drag(pager->sceneObject(), {-50, 0}, 1));  // short but a flick
    ui.Frames(30);
    EXPECT_EQ(pager->currentPage(), 2);
    pager->NextPage();  // the last page stays
    ui.Frames(30);
    EXPECT_EQ(pager->currentPage(), 2);
    pager->PrevPage();
    EXPECT_TRUE(pager->isMoving());
    ui.Frames(30);
    EXPECT_NEAR(pager->content->anchoredPosition().x, -400, 1e-3f);
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 2, 1}));
}

}  // namespace
