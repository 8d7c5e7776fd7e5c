// The home frame's banner carousel over the client's content: the layouts, the page order and
// cap, the picture cache and its fall-back, the pool of page views, and what a tap on each banner
// kind opens, the unsafe addresses included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../window/OutGameFixture.h"
#include "app/SystemTimeManager.h"
#include "engine/device/Application.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "pipeline/ports/ServerClock.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;
using Ovani::Master::HomeBanner;
using Ovani::Master::InfoType;

// Answers from the same system time the tests set, so moving that time moves the server's clock
// with it. The result is in whole seconds.
struct ServerClock final : Ovani::Network::IServerClock {
    uint64_t UnixNow() const override {
        return static_cast<uint64_t>(Ovani::SystemTimeManager::Instance().GetTime().ToUnixTimeSeconds());
    }
};

class HomeBannerTest : public OutGameServicesTest {
protected:
    // Provided in the constructor, so that the clock is in place before SetUp enters the out-game.
    HomeBannerTest() { world_.Provide<Ovani::Network::IServerClock>(std::make_shared<ServerClock>()); }
    void SetUp() override {
        OutGameServicesTest::SetUp();
        user().SavedData().UserCode = 12345;
        Enter();
        // The base for the banner and schedule periods, which are set relative to it rather than
        // to fixed times.
        now = static_cast<uint32_t>(Ovani::SystemTimeManager::Instance().GetTime().ToUnixTimeSeconds());
    }
    // Makes a banner whose period is running, from 100 seconds before now to 100000 after. The
    // description carries the id, which is how the tests tell which banner is showing.
    HomeBanner Banner(uint32_t id, uint32_t priority, InfoType type = InfoType::None, std::string param = "") const {
        HomeBanner b;
        b.Id = id;
        b.Priority = priority;
        b.InfoType = type;
        b.StartAt = now - 100;
        b.EndAt = now + 100000;
        b.Param1 = std::move(param);
        b.Description = "banner " + std::to_string(id);
        return b;
    }
    // The carousel rebuilt over these banners with the server clock at `now` to the second.
    void Show(const std::vector<HomeBanner>& banners) {
        user().SetBannerDailySchedule(banners, {});
        // Without setting the time back to `now`, seconds spent on earlier steps could carry the
        // clock past a banner that ends exactly at `now`. It has to happen before the rebuild,
        // which picks the banners in period.
        Ovani::SystemTimeManager::Instance().SetSystemTime(now);
        Run(home()->InitializeHomeBanner());
    }
    // The home frame, kept across tab changes.
    OutGameUIHomeFrameWindowPresenter* home() {
        // Looked up once while Home is the current frame, then kept, because after a change to
        // another tab currentFramePresenter is no longer the home frame. A failed cast leaves null
        // and is tried again on the next call.
        if (!home_ && manager) home_ = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
        return home_;
    }
    OutGameUIHomeFrameWindowPresenter* home_ = nullptr;
    OutGameUIHomeView& view() { return *home()->homeView(); }
    // A missing group gives -1, which matches neither the hidden 0 nor the shown 1 that the tests
    // expect.
    static float Alpha(const Engine::CanvasGroup* g) { return g ? g->alpha() : -1.0f; }
    std::vector<Engine::SceneObject*> Pages() {
        std::vector<Engine::SceneObject*> pages;
        for (const auto& rect : view().ScrollRect()->pageRects()) pages.push_back(rect->sceneObject());
        return pages;
    }
    std::string PictureOf(Engine::SceneObject* page) const {
        // A page without the parts view or its image gives an empty string instead of a crash.
        auto* parts = page->GetComponent<OutGameUIHomeViewBannerPartsView>();
        return parts && parts->bannerImage ? ui.SpriteOf(parts->bannerImage->sceneObject()) : "";
    }
    int Count(const std::string& call) { return static_cast<int>(std::count(calls().begin(), calls().end(), call)); }
    // Taps the banner as its page's button does and lets the tap's task run.
    void TapBanner(const HomeBanner& banner) {
        // The task is held here until it completes, or for at most 120 steps if it does not.
        Engine::Task<void> tap = home()->OnClickHomeBanner(banner);
        StepUntil([&] { return tap.IsCompleted(); }, 120);
        int frames = 0;
        // Steps on until the counter reaches 11, giving windows that the tap left opening some
        // frames to appear.
        StepUntil([&] { return ++frames > 10; });
    }
    bool TermOverShown() {
        auto* d = home()->termOverDialog();
        // The dialog may exist without being on screen, so both are asked: that it was made and
        // that the manager shows it now.
        return d && manager->IsDialogShown(static_cast<OutGameUIDialogWindow*>(d->Window()));
    }

    // Moved forward by a test that needs a later time; Show() sets the system time to it.
    uint32_t now = 0;
};

TEST_F(HomeBannerTest, TheLayoutFollowsTheNumberOfRunningBannersAsOneTable) {
    struct Case {
        const char* what;
        std::vector<HomeBanner> banners;
        // Expected alphas of the three roots: 1 is shown, 0 hidden.
        float content, single, multi;
        // Pages of the scrolling layout only, so it is 0 when a single banner shows.
        size_t pages;
        const char* description;
    };
    HomeBanner ended = Banner(1, 5);
    ended.EndAt = now - 1;
    HomeBanner edge = Banner(2, 5);
    // Ends in the very second the clock is set to. It still counts as running and, with priority 5
    // against 1, comes first.
    edge.EndAt = now;
    std::vector<HomeBanner> six;
    // Priorities fall from 9 for banner 1 to 4 for banner 6, so banner 1 leads and the cap of five
    // leaves one out.
    for (uint32_t i = 1; i <= 6; ++i) six.push_back(Banner(i, 10 - i));
    const std::vector<Case> cases = {
        {"none in period", {ended}, 0, 0, 0, 0, ""},
        {"one, single layout", {ended, Banner(3, 1)}, 1, 1, 0, 0, "banner 3"},
        {"priorities 5 and 9", {Banner(1, 5), Banner(2, 9)}, 1, 0, 1, 2, "banner 2"},
        {"EndAt is inclusive", {edge, Banner(3, 1)}, 1, 0, 1, 2, "banner 2"},
        {"six banners, five dots", six, 1, 0, 1, 5, "banner 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that text left by the previous row cannot satisfy this one. The first row
        // expects it to stay empty.
        view().bannerDescriptionText->set_text("");
        Show(c.banners);
        EXPECT_EQ(Alpha(view().bannerContentRoot.get()), c.content);
        EXPECT_EQ(Alpha(view().bannerSingleRoot.get()), c.single);
        // Alpha alone does not stop a canvas group from catching taps, so the hidden layout must
        // also stop blocking raycasts.
        EXPECT_EQ(view().bannerSingleRoot->blocksRaycasts(), c.single == 1);
        EXPECT_EQ(Alpha(view().bannerMultiRoot.get()), c.multi);
        EXPECT_EQ(view().bannerMultiRoot->blocksRaycasts(), c.multi == 1);
        EXPECT_EQ(home()->viewHomeBannerList().size(), c.pages);
        EXPECT_EQ(view().ScrollRect()->pageRects().size(), c.pages);
        EXPECT_EQ(view().bannerDescriptionText->text(), c.description);
        if (c.pages == 5) {
            for (const auto& dot : view().pageInfoItems) EXPECT_TRUE(dot->sceneObject()->activeSelf()) << "every dot of six banners";
        }
    }
}

TEST_F(HomeBannerTest, PicturesAreCachedPerBannerAndPageViewsAreReusedWithoutGrowing) {
    Show({Banner(1, 9), Banner(2, 8), Banner(7, 7)});
    ASSERT_EQ(Pages().size(), 3u);
    EXPECT_EQ(home()->bannerPictureLoads(), 3);
    EXPECT_NE(PictureOf(Pages()[0]), PictureOf(Pages()[1]));
    const std::string banner0 = PictureOf(Pages()[2]);
    EXPECT_NE(banner0, "") << "banner 7 has no picture: banner 0's shows";
    user().SetBannerDailySchedule({Banner(0, 1), Banner(9, 0)}, {});
    Run(home()->InitializeHomeBanner());
    // Banner 0 leads here with priority 1 against 0, and its own picture is the one banner 7
    // showed in its place.
    EXPECT_EQ(PictureOf(Pages()[0]), banner0);

    // Back to three: the two unused views of the two-banner build stayed in the pool.
    user().SetBannerDailySchedule({Banner(1, 9), Banner(2, 8), Banner(7, 7)}, {});
    Run(home()->InitializeHomeBanner());
    // Both counters are read before the tab changes, so the second visit is measured against them.
    const int made = home()->bannerPagesMade();
    const int loads = home()->bannerPictureLoads();
    // Builds of three, two and three banners made three views in all: the number made follows the
    // largest build, not the sum.
    EXPECT_EQ(made, 3);
    // A second visit of the tab: the same banners make no page view and load no picture.
    Run(manager->ChangeFrame(OutGameUIFrameType::Card, false, LoadType::None));
    EXPECT_TRUE(view().ScrollRect()->pageRects().empty()) << "leaving the tab empties the pager";
    Run(manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    EXPECT_EQ(home()->bannerPagesMade(), made);
    EXPECT_EQ(home()->bannerPictureLoads(), loads);
    EXPECT_EQ(home()->bannerPoolSize(), 3u);
    EXPECT_EQ(Pages().size(), 3u);
}

TEST_F(HomeBannerTest, ATapFollowsTheBannersKindAndRefusesUnsafeAddressesAsOneTable) {
    Ovani::Master::QuestGroupSchedule materia, resource, story, open, event;
    // Ids 31 to 35 run in the same order as the groups, categories and records below, which are
    // matched to them by index.
    materia.QuestGroupId = 31, resource.QuestGroupId = 32, story.QuestGroupId = 33, open.QuestGroupId = 34;
    event.QuestGroupId = 35;
    std::vector<Ovani::Master::QuestGroupSchedule> schedules = {materia, resource, story, open, event};
    for (auto& s : schedules) {
        s.StartAt = now - 100;
        s.EndAt = now + 100000;
        // A limit of 0 means no daily limit, so group 34 stays open even though its record below
        // has 3 clears.
        s.DailyClearLimit = s.QuestGroupId == 34 ? 0 : 3;
    }
    std::vector<Ovani::Master::QuestGroup> groups(5);
    const int32_t categories[] = {3, 2, 1, 2, 4};  // Materia, Resource, Story, Resource, Event
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].Id = 31 + static_cast<uint32_t>(i);
        groups[i].QuestCategory = categories[i];
    }
    user().SetQuestDailySchedule(schedules, groups, {});
    std::vector<Ovani::Utility::UserQuestGroup> records(5);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].QuestGroupId = 31 + static_cast<uint32_t>(i);
        // The event group's clears are not used up: only its category keeps it from the stages.
        records[i].DailyClearCount = records[i].QuestGroupId == 35 ? 0 : 3;
    }
    user().SetUserQuestGroups(records);
    Show({Banner(1, 1)});
    // Refers to the live list, which grows as the rows below are tapped and is not emptied between
    // them.
    const auto& urls = Engine::Application::state().openedUrls();

    struct Case {
        const char* what;
        HomeBanner banner;
        const char* call;  // the stand-in call the tap leads to ("" for none)
        bool termOver;
        // A running total over the table, not a count per row: the https Url raises it to 1 and
        // each later row expects that same 1. Moving or adding a row that opens an address changes
        // the rows after it.
        size_t urlsOpened;
    };
    // Groups 32 and 34 share category 2 and both have 3 clears. With a limit of 3 the first leads
    // to the group selection, Initialize(2), while the second has no limit and goes to its stages,
    // Initialize(34). "3x" must be rejected as a whole and not read as 3, so it ends in the
    // period-over dialog like the unknown group 99.
    const std::vector<Case> cases = {
        {"a Notice without an absolute address", Banner(1, 1, InfoType::Notice, "news/1"), "NewsWebView.Initialize(3)", false, 0},
        {"a Notice with a served address", Banner(1, 1, InfoType::Notice, "https://web.example/notice/1"),
         "NewsWebView.Initialize(https://web.example/notice/1,お知らせ)", false, 0},
        {"a javascript: Notice", Banner(1, 1, InfoType::Notice, "javascript:alert(1)"), "NewsWebView.Initialize(3)", false, 0},
        {"an intent: Url", Banner(1, 1, InfoType::Url, "intent://scan/#Intent;scheme=zxing;end"), "", false, 0},
        {"an https Url", Banner(1, 1, InfoType::Url, "https://web.example/page"), "", false, 1},
        {"a Materia group with its clears used up", Banner(1, 1, InfoType::Stage, "31"), "", false, 1},
        {"a Resource group with its clears used up", Banner(1, 1, InfoType::Stage, "32"), "GroupSelect.Initialize(2)", false, 1},
        {"a Story group", Banner(1, 1, InfoType::Stage, "33"), "", false, 1},
        {"an Event group", Banner(1, 1, InfoType::Stage, "35"), "", false, 1},
        {"a group without a daily limit", Banner(1, 1, InfoType::Stage, "34"), "StageSelect.Initialize(34)", false, 1},
        {"a group with no schedule", Banner(1, 1, InfoType::Stage, "99"), "", true, 1},
        {"a Stage banner naming no number", Banner(1, 1, InfoType::Stage, "3x"), "", true, 1},
        {"an Event banner naming no number", Banner(1, 1, InfoType::Event, ""), "", true, 1},
        {"an event not running", Banner(1, 1, InfoType::Event, "5"), "", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls().clear();
        // The notice's address came with the banner schedule's reply.
        Show({c.banner});
        TapBanner(c.banner);
        if (*c.call) {
            EXPECT_EQ(Count(c.call), 1) << ::testing::PrintToString(calls());
        } else {
            // A row without an expected call must initialize no window at all, not merely avoid a
            // particular one.
            for (const auto& call : calls()) EXPECT_EQ(call.find(".Initialize("), std::string::npos) << call;
        }
        EXPECT_EQ(TermOverShown(), c.termOver);
        EXPECT_EQ(urls.size(), c.urlsOpened);
        // Checked on each row, because a tap that ends early, on a refused address or an ended
        // period, must release the indicator too.
        EXPECT_EQ(Loading(), 0) << "the loading indicator is released";
        // Whatever opened is closed again for the next row.
        Run(manager->HideAllDialogWindow());
        Run(manager->HideAllModalWindow());
    }
    // Together with the final count of 1 this shows that the https address is the only one handed
    // to the platform.
    EXPECT_EQ(urls.front(), "https://web.example/page");
}

TEST_F(HomeBannerTest, ABannerTappedAfterItsEndShowsThePeriodOverAndTheCarouselLosesIt) {
    HomeBanner a = Banner(1, 9, InfoType::Shop);
    a.EndAt = now + 30;
    Show({a, Banner(2, 1)});
    ASSERT_EQ(home()->viewHomeBannerList().size(), 2u);
    // EndAt itself is still in period, so one second past it is the first moment the banner has
    // ended.
    now = a.EndAt + 1;
    // Moves the clock without a rebuild, so the carousel still holds the ended banner when it is
    // tapped. The rebuild checked below therefore comes from the tap itself.
    Ovani::SystemTimeManager::Instance().SetSystemTime(now);
    TapBanner(a);
    ASSERT_TRUE(TermOverShown());
    EXPECT_EQ(home()->viewHomeBannerList().size(), 0u) << "rebuilt at the new time: one banner, the single layout";
    EXPECT_EQ(Alpha(view().bannerSingleRoot.get()), 1.0f);
    EXPECT_EQ(view().bannerDescriptionText->text(), "banner 2");
    EXPECT_EQ(manager->currentFrameType, OutGameUIFrameType::Home) << "the ended Shop banner goes nowhere";
}

}  // namespace
}  // namespace outgame_test
