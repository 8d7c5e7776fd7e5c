/*
 * Drives the full-screen comic viewer in a stepped UI scene and checks paging, snapping, page
 * layout, the menu fade and which buttons take taps. Page indexes run against the reading order:
 * index 0 is the closing page and the highest index is the first picture, so reading on lowers the
 * index while the counter rises. A page turn changes the index at once and then animates the
 * content, so the index can be checked right after a call but the resting position only after
 * Settle.
 */
#include <cmath>
#include <string>
#include <vector>

#include "app/comic/ComicViewerFactory.h"
#include "engine/core/Debug.h"
#include "engine/device/Input.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;
using namespace Ovani;

namespace {

constexpr float kW = 1080.0f;

// The viewer and pager are plain pointers that the fixture never deletes. Both stay null until
// Build has run, so a test that makes its own viewer must not use the helpers below.
class ComicViewerTest : public ui_test::UiTest {
protected:
    // Gives one page more than the pictures asked for, because the viewer adds the closing page:
    // Build(3) makes four and opens at index 3 with the counter at 1/4. The numbered sprite names
    // let a test tell which picture landed on which index.
    TitleComicFullScreenController* Build(int pictures, bool endless = false) {
        SceneObject* canvas = MakeCanvas();
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (int i = 1; i <= pictures; ++i) sprites.push_back(MakeSprite("comic_" + std::to_string(i), {kW, 1920}));
        ComicViewerLayout layout;
        layout.endless = endless;
        viewer_ = CreateComicViewer(canvas, sprites, layout);
        viewer_->Initialize();
        viewer_->Show();
        pager_ = viewer_->comicScrollRect.get();
        Step();  // the buttons' first frame
        return viewer_;
    }
    std::string Counter() const { return viewer_->pageInfo->text(); }
    float ContentX() const { return pager_->content->anchoredPosition().x; }
    // The index is the page's own, not its place on screen: the layout moves pages about while
    // this order stays the same.
    SceneObject* Page(int index) const { return pager_->pageRects()[static_cast<size_t>(index)]->sceneObject(); }
    float PageX(int index) const { return pager_->pageRects()[static_cast<size_t>(index)]->localPosition().x; }
    // Sixty frames is only a limit, as a snap of 0.2 s needs about 12 at 1/60 s. A failed assert
    // leaves this helper alone, and the calling test carries on.
    void Settle() {
        for (int i = 0; i < 60 && pager_->isScrollAnimating(); ++i) Step();
        ASSERT_FALSE(pager_->isScrollAnimating());
    }
    TitleComicFullScreenController* viewer_ = nullptr;
    TitleUIPageScrollRect* pager_ = nullptr;
};

TEST_F(ComicViewerTest, BuildsTheClosingPageThenThePicturesLastToFirstAndOpensOnTheFirst) {
    Build(3);
    ASSERT_EQ(pager_->PageMax(), 4);
    EXPECT_EQ(pager_->PageIndex(), 3);
    EXPECT_EQ(Counter(), "1/4");
    for (int index = 0; index < 4; ++index) EXPECT_EQ(Page(index)->name(), "Page" + std::to_string(index));
    // The closing page and the picture pages use the same view, which holds both parts and hides
    // one by alpha. Raycasts are checked too, since a group can be invisible and still take taps.
    auto* closing = Page(0)->GetComponent<TitleComicPartsView>();
    EXPECT_EQ(closing->comicRoot->alpha(), 0.0f);
    EXPECT_FALSE(closing->comicRoot->blocksRaycasts());
    EXPECT_EQ(closing->lastPageRoot->alpha(), 1.0f);
    EXPECT_EQ(viewer_->LastPageButton(), closing->nextButton.get());
    for (int index = 1; index <= 3; ++index) {
        auto* page = Page(index)->GetComponent<TitleComicPartsView>();
        // Index 1 shows comic_3, index 2 comic_2 and index 3 comic_1.
        EXPECT_EQ(page->comicPage->sprite()->name(), "comic_" + std::to_string(4 - index));
        EXPECT_EQ(page->lastPageRoot->alpha(), 0.0f);
        EXPECT_FALSE(page->lastPageRoot->blocksRaycasts());
    }
    // Centre slot 1 of four holds the current page; what would lie to its right is hidden.
    EXPECT_TRUE(Page(2)->activeSelf());
    EXPECT_TRUE(Page(3)->activeSelf());
    EXPECT_FALSE(Page(0)->activeSelf());
    EXPECT_FALSE(Page(1)->activeSelf());
    EXPECT_EQ(PageX(2), 0.0f);
    EXPECT_EQ(PageX(3), kW);
    // Page 3 is placed at 1080 and the content rests at -1620, so the page's centre falls at 1080
    // - 1620 + 540 = 0, the centre of the pager.
    EXPECT_EQ(pager_->contentCenterPositionX(), -1.5f * kW);
    EXPECT_EQ(ContentX(), -1.5f * kW);
}

TEST_F(ComicViewerTest, StartsHiddenAndShowsOnRequest) {
    SceneObject* canvas = MakeCanvas();
    // Made by hand because Build calls Show, and the state before Show is what counts here.
    auto* viewer = CreateComicViewer(canvas, {MakeSprite("p", {kW, 1920})});
    viewer->Initialize();
    EXPECT_EQ(viewer->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(viewer->canvasGroup->blocksRaycasts());
    viewer->Show();
    EXPECT_EQ(viewer->canvasGroup->alpha(), 1.0f);
    viewer->SetVisibleProgress(false);
    EXPECT_EQ(viewer->progressCanvasGroup->alpha(), 0.0f);
    viewer->Hide();
    EXPECT_FALSE(viewer->canvasGroup->blocksRaycasts());
}

// ReleaseMove answers the change of page index: content shifted left gives +1, shifted right gives
// -1. The limit is inclusive, so 108 px of 1080 turns the page and 97.2 px does not.
TEST_F(ComicViewerTest, ReleaseDecidesByTenPercentOrAFlickOfFive) {
    Build(3);
    pager_->InitPage(2);
    struct Case {
        float share;  // of the page width, content right of centre is positive
        float lastDelta;
        int move;
    };
    // A flick wins over the offset: with the content 54 px left of centre, a last delta of +5
    // still gives -1. At 4.9 the flick does not count, and 54 px alone is too little.
    const Case cases[] = {
        {-0.09f, 0, 0}, {-0.10f, 0, 1}, {0.09f, 0, 0}, {0.10f, 0, -1},
        {-0.05f, 5.0f, -1}, {-0.05f, -5.0f, 1}, {0.05f, 4.9f, 0}, {0.05f, -4.9f, 0}, {0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.share) + " " + std::to_string(c.lastDelta));
        pager_->content->set_anchoredPosition({pager_->contentCenterPositionX() + c.share * kW, 0});
        EXPECT_EQ(pager_->ReleaseMove(c.lastDelta), c.move);
    }
}

TEST_F(ComicViewerTest, ADragTurnsOnePageWithASnapAndASmallSlowOneSpringsBack) {
    Build(3);
    UiDriver ui(world_);
    SceneObject* pagerNode = ui.Find("Canvas/ComicViewer/Pager");
    // Dragging the content right brings the next picture (a lower index) in.
    ASSERT_TRUE(ui.Drag(pagerNode, {300, 0}, 5));
    // 300 px is well past the 108 px limit, so the page turns, and the index has changed while the
    // snap still runs.
    EXPECT_EQ(pager_->PageIndex(), 2);
    EXPECT_EQ(Counter(), "2/4");
    EXPECT_TRUE(pager_->isScrollAnimating());
    Settle();
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());

    // 50 px over 20 frames: under a tenth of the page and no flick.
    const float centre = pager_->contentCenterPositionX();
    // 50 px is 4.6 percent of the page and 2.5 px a frame, so neither the offset nor the flick
    // rule turns it.
    ASSERT_TRUE(ui.Drag(pagerNode, {50, 0}, 20));
    EXPECT_EQ(pager_->PageIndex(), 2);
    Settle();
    EXPECT_EQ(ContentX(), centre);
}

TEST_F(ComicViewerTest, TheEndsOfAComicThatDoesNotWrapSpringBack) {
    Build(3);
    pager_->NextList();  // the first picture is the highest index: nothing lies beyond
    EXPECT_EQ(pager_->PageIndex(), 3);
    Settle();
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());
    EXPECT_EQ(Counter(), "1/4");

    pager_->InitPage(0);
    EXPECT_EQ(Counter(), "4/4");
    EXPECT_FALSE(Page(3)->activeSelf());  // left of the closing page: hidden
    EXPECT_TRUE(Page(1)->activeSelf());
    pager_->PrevList();
    EXPECT_EQ(pager_->PageIndex(), 0);
    Settle();
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());
}

TEST_F(ComicViewerTest, PagesThatDoNotWrapLieInIndexOrderOnEveryPage) {
    // Five pages (four pictures) open anywhere: the shown pages run left to right by index, one
    // page wide, with the current page centred and both its neighbours next to it.
    Build(4);
    // Each page takes its turn as the current one, because the two end pages have a neighbour on
    // one side only.
    for (int current = 0; current < pager_->PageMax(); ++current) {
        SCOPED_TRACE("current page " + std::to_string(current));
        pager_->InitPage(current);
        std::vector<int> shown;
        for (int i = 0; i < pager_->PageMax(); ++i)
            if (Page(i)->activeSelf()) shown.push_back(i);
        ASSERT_FALSE(shown.empty());
        for (size_t k = 1; k < shown.size(); ++k) {
            // With page 0 current, for example, page 4 may not show up on its left as it would
            // when wrapping.
            EXPECT_EQ(shown[k], shown[k - 1] + 1) << "a gap or a wrapped page among the shown ones";
            EXPECT_EQ(PageX(shown[k]) - PageX(shown[k - 1]), kW);
        }
        for (int neighbour : {current - 1, current + 1}) {
            if (neighbour < 0 || neighbour >= pager_->PageMax()) continue;
            EXPECT_TRUE(Page(neighbour)->activeSelf()) << neighbour;
        }
        // The content's x puts the current page's centre at the pager's centre.
        EXPECT_EQ(ContentX() + PageX(current) + kW / 2.0f, 0.0f);
    }
}

TEST_F(ComicViewerTest, TheLeftButtonReadsOnAndTwoQuickPressesTurnTwoPages) {
    Build(3);
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap("Canvas/ComicViewer/Pager/LeftButton"));
    EXPECT_EQ(pager_->PageIndex(), 2);
    EXPECT_EQ(Counter(), "2/4");
    // The second press lands while the first snap still runs.
    ASSERT_TRUE(pager_->isScrollAnimating());
    pager_->PrevList();
    // The second press counts from index 2, the target of the running snap, and not from the page
    // where that snap began.
    EXPECT_EQ(pager_->PageIndex(), 1);
    Settle();
    EXPECT_EQ(Counter(), "3/4");
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());

    // The same holds the other way: 1 to 2 to 3, with the second call two frames into the first
    // snap.
    pager_->InitPage(1);
    pager_->NextList();
    Step(2);
    pager_->NextList();
    EXPECT_EQ(pager_->PageIndex(), 3);
}

// The snap follows a quarter sine over 0.2 s, or 12 frames. Its first step covers sin(0.131) =
// 0.1305 of the page, about 141 px of 1080.
TEST_F(ComicViewerTest, TheSnapEasesOutTowardsTheNeighbour) {
    Build(3);
    pager_->InitPage(2);
    const float start = ContentX();
    pager_->PrevList();  // towards index 1: the content moves right by one page
    // The first sample is taken before any Step, because PrevList makes the first move itself.
    std::vector<float> xs{ContentX()};
    for (int i = 0; i < 20 && pager_->isScrollAnimating(); ++i) {
        Step();
        xs.push_back(ContentX());
    }
    ASSERT_FALSE(pager_->isScrollAnimating());
    // The first step (in the frame of the press) is sin(dt / 0.2 * pi / 2) of the way.
    EXPECT_NEAR(xs.front() - start, kW * std::sin((1.0f / 60.0f) / 0.2f * 1.5707964f), 0.5f);
    // The last sample is left out, since by then the snap has ended and the content is back at its
    // centre position, which may lie left of the sample before.
    for (size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());
}

TEST_F(ComicViewerTest, EndlessModeWrapsBothWays) {
    Build(3, true);
    // When wrapping, all four slots are filled, whereas the plain mode opens with pages 0 and 1
    // hidden.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Page(i)->activeSelf());
    pager_->NextList();
    EXPECT_EQ(pager_->PageIndex(), 0);
    Settle();
    EXPECT_EQ(Counter(), "4/4");
    pager_->PrevList();
    EXPECT_EQ(pager_->PageIndex(), 3);
    Settle();
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());
}

// With two pages the same page is the neighbour on both sides, so it has to move to whichever side
// the drag uncovers. The content is three pages wide, with page 0 at 0 or at 2160 and the middle
// left for the current page.
TEST_F(ComicViewerTest, EndlessWithTwoPagesMovesTheOtherPageToTheDraggedSide) {
    Build(1, true);
    ASSERT_TRUE(pager_->IsOnlyTwoElements());
    EXPECT_EQ(pager_->content->sizeDelta().x, 3 * kW);  // room for the other page on either side
    EXPECT_EQ(PageX(0), 0.0f);
    EXPECT_TRUE(pager_->isTwoPageLayoutLeft());

    UiDriver ui(world_);
    auto& input = world_.Get<InputState>();
    const Vector2 at = ui.CenterOf(ui.Find("Canvas/ComicViewer/Pager"));
    input.AddTouch(0, TouchPhase::Began, at);
    Step();
    input.AddTouch(0, TouchPhase::Moved, at + Vector2(-100, 0));
    Step();
    EXPECT_FALSE(pager_->isTwoPageLayoutLeft());
    EXPECT_EQ(PageX(0), 2 * kW);
    input.AddTouch(0, TouchPhase::Moved, at + Vector2(100, 0));
    Step();
    EXPECT_TRUE(pager_->isTwoPageLayoutLeft());
    EXPECT_EQ(PageX(0), 0.0f);
    input.AddTouch(0, TouchPhase::Ended, at + Vector2(100, 0));
    Step();
    // The finger ends 100 px right of its start, short of the 108 px limit, so it is the 200 px
    // jump between the two moves that takes the page from 1 to 0.
    EXPECT_EQ(pager_->PageIndex(), 0);  // a flick to the right: one page on
    Settle();
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());

    pager_->NextList();
    EXPECT_EQ(pager_->PageIndex(), 1);
    // Raising the index brings a page in from the right, so the other page must be laid out on
    // that side.
    EXPECT_FALSE(pager_->isTwoPageLayoutLeft());
}

TEST_F(ComicViewerTest, MenuFadesInAndAPageTurnFadesItOut) {
    Build(3);
    UiDriver ui(world_);
    CanvasGroup* menu = viewer_->menuCanvasGroup.get();
    ASSERT_TRUE(ui.Tap("Canvas/ComicViewer/Pager/CenterButton"));
    EXPECT_TRUE(viewer_->isViewMenu());
    EXPECT_GT(menu->alpha(), 0.0f);
    EXPECT_FALSE(menu->blocksRaycasts());  // input follows only at the end of the fade
    Step(13);
    EXPECT_EQ(menu->alpha(), 1.0f);
    EXPECT_TRUE(menu->blocksRaycasts());

    pager_->PrevList();
    EXPECT_FALSE(viewer_->isViewMenu());
    Step(13);
    EXPECT_EQ(menu->alpha(), 0.0f);
    EXPECT_FALSE(menu->blocksRaycasts());
}

TEST_F(ComicViewerTest, TwoTapsOnTheCentreWithinTheFadeEndWhereTheyBegan) {
    Build(3);
    CanvasGroup* menu = viewer_->menuCanvasGroup.get();
    viewer_->OnClickMenu();
    Step(3);
    // The first fade is only part way here, so the second press has to turn it round from the
    // present alpha. If both fades ran side by side, alpha could rise between samples, which the
    // loop below would catch.
    viewer_->OnClickMenu();
    EXPECT_FALSE(viewer_->isViewMenu());
    std::vector<float> alphas{menu->alpha()};
    while (viewer_->isMenuFading()) {
        Step();
        alphas.push_back(menu->alpha());
    }
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);  // one fade, no flicker
    EXPECT_EQ(menu->alpha(), 0.0f);
    EXPECT_FALSE(menu->blocksRaycasts());
}

TEST_F(ComicViewerTest, APressDuringASnapStopsItAndCentresTheNewPage) {
    Build(3);
    pager_->PrevList();
    Step(2);
    ASSERT_TRUE(pager_->isScrollAnimating());
    UiDriver ui(world_);
    auto& input = world_.Get<InputState>();
    const Vector2 at = ui.CenterOf(ui.Find("Canvas/ComicViewer/Pager"));
    input.AddTouch(0, TouchPhase::Began, at);
    Step();
    // The press lands in the snap from index 3 to 2. The index keeps its new value and the content
    // goes to its centre within this frame instead of finishing the movement.
    EXPECT_FALSE(pager_->isScrollAnimating());
    EXPECT_EQ(pager_->PageIndex(), 2);
    EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());
    input.AddTouch(0, TouchPhase::Ended, at);
    Step();
}

TEST_F(ComicViewerTest, TheClosingPagesButtonIsTheOneThatTakesTaps) {
    Build(2);
    int next = 0;
    viewer_->LastPageButton()->SetOnClickAction([&] { ++next; });
    pager_->InitPage(0);
    Step();
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Tap(viewer_->LastPageButton()->sceneObject()));
    EXPECT_EQ(next, 1);
    // The picture pages' copies of the button are hidden and take nothing.
    auto* picture = Page(1)->GetComponent<TitleComicPartsView>();
    // The picture page is made current first, so that its button fails the tap check for being
    // hidden and not for lying off screen.
    pager_->InitPage(1);
    EXPECT_FALSE(ui.CanTap(picture->nextButton->sceneObject()));
}

TEST_F(ComicViewerTest, AnOutOfRangePageIsClampedNotReadPastTheEnd) {
    Build(3);
    // Opened after Build, so that only the two InitPage calls are counted: 9 becomes 3 and -2
    // becomes 0, with one warning each.
    LogCapture log;
    pager_->InitPage(9);
    EXPECT_EQ(pager_->PageIndex(), 3);
    EXPECT_EQ(Counter(), "1/4");
    pager_->InitPage(-2);
    EXPECT_EQ(pager_->PageIndex(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(ComicViewerTest, RemoveAllForgetsThePages) {
    Build(2);
    pager_->RemoveAll();
    EXPECT_EQ(pager_->PageMax(), 0);
    // The index falls back to 0 although no page has that index, so paging has to cope with an
    // empty list.
    EXPECT_EQ(pager_->PageIndex(), 0);
    EXPECT_EQ(pager_->contentWidth(), 0.0f);
    pager_->NextList();  // nothing to move: no fault
    pager_->PrevList();
    EXPECT_EQ(pager_->PageIndex(), 0);
}

}  // namespace
