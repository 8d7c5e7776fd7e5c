/*
 * Drives a horizontal pager with pointer drags, direct calls and single frame steps, and checks
 * which page is current, where the pages lie and which indices were reported. The fixture builds
 * the pager and its pages, records the reported indices in order, and can run a snap to its end. A
 * turn changes the index and reports it at once, while the content reaches its place only after
 * the snap, so final positions are checked after settling. The build step leaves out InitPage, so
 * a test that turns pages calls it first.
 */
#include <string>
#include <vector>

#include "engine/ui/UiDriver.h"
#include "kit/widgets/OutGameUIPageScrollRect.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;
using namespace Ovani;

namespace {

// Page and pager width. Its small multiples are exact in a float, which lets positions be compared
// with ==.
constexpr float kW = 1000.0f;

class PageScrollRectTest : public ui_test::UiTest {
protected:
    OutGameUIPageScrollRect* Build(int pages, bool infinite, bool carousel = false, int dots = 0) {
        SceneObject* canvas = MakeCanvas();
        Image* hit = ImageBox(canvas, "Pager", {0, 0}, {kW, 600});
        pager_ = hit->sceneObject()->AddComponent<OutGameUIPageScrollRect>();
        pager_->isInfiniteScroll = infinite;
        pager_->isCarousel = carousel;
        SceneObject* content = Box(hit->sceneObject(), "Content", {0, 300}, {0, 600});
        // Pivot at the left edge: a wider content grows to the right, and the pages lie at 0, 1000
        // and 2000 inside it.
        content->rectTransform()->set_pivot({0, 1});
        pager_->content = content->rectTransform();
        for (int i = 0; i < dots; ++i) {
            SceneObject* dot = Box(canvas, "Dot" + std::to_string(i), {0, -400}, {20, 20});
            auto* view = dot->AddComponent<OutGameUIPageInfoItemView>();
            view->onImage = ImageBox(dot, "On", {0, 0}, {20, 20});
            view->offImage = ImageBox(dot, "Off", {0, 0}, {20, 20});
            pager_->pageInfoItems.emplace_back(view);
        }
        for (int i = 0; i < pages; ++i) {
            pages_.push_back(Box(canvas, "Page" + std::to_string(i), {0, 0}, {kW, 600}));
            pager_->SetItem(pages_.back());
        }
        // Installed after the pages, so reports_ starts with the test's own InitPage.
        pager_->ActionIsPageChange = [this](int index) { reports_.push_back(index); };
        return pager_;
    }
    float ContentX() const { return pager_->content->anchoredPosition().x; }
    float PageX(int i) const { return pages_[static_cast<size_t>(i)]->rectTransform()->localPosition().x; }
    // The pages from left to right by their places.
    std::vector<int> Order() const {
        std::vector<int> order;
        // Tries the four places 0, 1000, 2000 and 3000. A page that is inactive or between places
        // is left out.
        for (float x = 0; x < kW * 4; x += kW)
            for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
                if (pages_[static_cast<size_t>(i)]->activeSelf() && PageX(i) == x) order.push_back(i);
        return order;
    }
    void Settle() {
        for (int i = 0; i < 60 && pager_->isScrollAnimating(); ++i) Step();
        ASSERT_FALSE(pager_->isScrollAnimating());
        EXPECT_EQ(ContentX(), pager_->contentCenterPositionX());
    }
    // A release with the content moved by share of the page and a last finger step of lastDelta.
    void Release(float share, float lastDelta) {
        PointerEventData e;
        e.delta = {lastDelta, 0};
        pager_->OnDrag(e);
        // Placed after OnDrag, which may move the content itself, so that OnEndDrag sees exactly
        // share: -0.1 is 100 px to the left.
        pager_->content->set_anchoredPosition({pager_->contentCenterPositionX() + share * kW, 0});
        pager_->OnEndDrag(e);
    }
    SceneObject* Node() const { return pager_->sceneObject(); }

    OutGameUIPageScrollRect* pager_ = nullptr;
    std::vector<SceneObject*> pages_;
    std::vector<int> reports_;
};

TEST_F(PageScrollRectTest, AFinitePagerTurnsOnATenthAndSpringsBackAtItsEnds) {
    Build(3, false);
    pager_->InitPage(0);
    EXPECT_EQ(reports_, (std::vector<int>{0}));
    EXPECT_EQ(Order(), (std::vector<int>{0, 1}));  // nothing before the first page
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Drag(Node(), {300, 0}, 10));  // nothing lies left of the first page
    Settle();
    EXPECT_EQ(pager_->PageIndex(), 0);
    EXPECT_EQ(reports_, (std::vector<int>{0}));

    ASSERT_TRUE(ui.Drag(Node(), {-0.1f * kW, 0}, 50));  // slow: 2 px a frame, a tenth in all
    EXPECT_EQ(pager_->PageIndex(), 1);
    EXPECT_EQ(reports_, (std::vector<int>{0, 1}));
    Settle();
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));

    pager_->InitPage(2);
    pager_->NextList();  // the last page: springs back without a report
    Settle();
    EXPECT_EQ(pager_->PageIndex(), 2);
    EXPECT_EQ(reports_, (std::vector<int>{0, 1, 2}));
}

TEST_F(PageScrollRectTest, AReleaseTurnsOnATenthOrAFlickOfFive) {
    Build(3, false);
    pager_->InitPage(1);
    struct Case {
        float share;
        float lastDelta;
        int page;
    };
    // Negative is leftwards, to the next page. The limits themselves turn the page: -0.10 turns
    // and -0.09 does not, a step of -5 turns and -4.9 does not. Page 1 of three leaves room both
    // ways.
    const Case cases[] = {
        {-0.09f, 0, 1},  {-0.10f, 0, 2}, {0.09f, 0, 1},      {0.10f, 0, 0},
        {-0.09f, -5.0f, 2}, {-0.09f, -4.9f, 1}, {0.05f, 5.0f, 0}, {0.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.share) + " " + std::to_string(c.lastDelta));
        pager_->InitPage(1);
        Release(c.share, c.lastDelta);
        EXPECT_EQ(pager_->PageIndex(), c.page);
        Settle();
    }
}

TEST_F(PageScrollRectTest, AnEndlessPagerReportsAtTheSnapsStartAndWrapsTheLayout) {
    Build(3, true, false, 3);
    pager_->InitPage(2);
    reports_.clear();
    pager_->NextList();
    // From the last page on to 0, reported while the snap still runs; the dots have switched by
    // then too.
    EXPECT_EQ(reports_, (std::vector<int>{0}));
    EXPECT_TRUE(pager_->isScrollAnimating());
    EXPECT_TRUE(pager_->pageInfoItems[0]->onImage->enabled());
    EXPECT_FALSE(pager_->pageInfoItems[2]->onImage->enabled());
    EXPECT_TRUE(pager_->pageInfoItems[2]->offImage->enabled());
    Settle();
    EXPECT_EQ(Order(), (std::vector<int>{2, 0, 1}));
    // Page 0 now lies in the middle, from 1000 to 2000; its centre, 1500, meets the pager's when
    // the content stands at -1500.
    EXPECT_EQ(ContentX(), -1.5f * kW);
}

TEST_F(PageScrollRectTest, AnEndlessPagerOfTwoAlternatesWithTheOtherPageOnTheRight) {
    Build(2, true);
    pager_->InitPage(0);
    // Three places for two pages: the spare one lets the other page stand on the side being turned
    // to.
    EXPECT_EQ(pager_->content->rect().width, 3 * kW);
    for (int turn = 1; turn <= 4; ++turn) {
        pager_->NextList();
        const int other = turn % 2;
        EXPECT_EQ(PageX(other), 2 * kW) << "turn " << turn;  // brought to the right before the snap
        Settle();
        EXPECT_EQ(pager_->PageIndex(), other);
    }
    EXPECT_EQ(reports_, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST_F(PageScrollRectTest, TheCarouselTurnsEveryPauseAndATouchStopsIt) {
    Build(3, true, true);
    pager_->InitPage(0);
    EXPECT_TRUE(pager_->IsCarouselRunning());
    Step(179);
    EXPECT_EQ(pager_->PageIndex(), 0);
    Step(2);
    EXPECT_EQ(pager_->PageIndex(), 1);
    EXPECT_TRUE(pager_->isScrollAnimating());
    Step(13);  // the 0.2 s snap
    EXPECT_FALSE(pager_->isScrollAnimating());
    Step(180);
    EXPECT_EQ(pager_->PageIndex(), 2);

    // A drag stops the loop; the release starts a full pause again.
    Settle();
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Drag(Node(), {20, 0}, 100));
    EXPECT_EQ(pager_->PageIndex(), 2);
    Settle();
    // The drag's 100 frames and these 160 exceed the pause of about 180, so page 2 still showing
    // proves that the count began again at the release. Thirty more pass it, and 2 wraps to 0.
    Step(160);
    EXPECT_EQ(pager_->PageIndex(), 2);
    Step(30);
    EXPECT_EQ(pager_->PageIndex(), 0);

    // One page never turns by itself.
    pager_->RemoveAll();
    EXPECT_FALSE(pager_->IsCarouselRunning());
    // Puts back a page taken out above, so RemoveAll has to leave the page objects alive.
    pager_->SetItem(pages_[0]);
    pager_->InitPage(0);
    EXPECT_FALSE(pager_->IsCarouselRunning());
}

TEST_F(PageScrollRectTest, InitPageReportsTheCurrentPageAndIgnoresOneOutOfRange) {
    Build(3, false);
    pager_->InitPage(1);
    pager_->InitPage(1);
    pager_->InitPage(3);
    pager_->InitPage(-1);
    EXPECT_EQ(reports_, (std::vector<int>{1, 1}));
    EXPECT_EQ(pager_->PageIndex(), 1);
}

TEST_F(PageScrollRectTest, AnEmptyPagerOrAPageOfNoWidthMovesNothing) {
    Build(0, true);
    pager_->PrevList();
    pager_->NextList();
    UiDriver ui(world_);
    ASSERT_TRUE(ui.Drag(Node(), {-400, 0}, 5));
    EXPECT_EQ(ContentX(), 0.0f);
    EXPECT_FALSE(pager_->isScrollAnimating());
    EXPECT_TRUE(reports_.empty());

    SceneObject* flat = Box(Node(), "Flat", {0, 0}, {0, 600});
    pager_->SetItem(flat);
    pager_->SetItem(Box(Node(), "Other", {0, 0}, {kW, 600}));
    pager_->InitPage(0);
    // Half of kW and a step of -20 would each turn a page of normal width; with a current page of
    // width 0 neither may.
    Release(-0.5f, -20.0f);
    EXPECT_EQ(pager_->PageIndex(), 0);
}

}  // namespace
