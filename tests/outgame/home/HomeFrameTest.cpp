// The home frame as the out-game scene builds it, over the stand-in windows and the client's
// content: its badges and bond counter, the footer's special box button, the talk-scene shuffle
// bag and the buttons' windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../window/OutGameFixture.h"
#include "app/SystemTimeManager.h"
#include "data/master/schedules/HomeSchedules.h"
#include "data/master/schedules/QuestSchedules.h"
#include "pipeline/ports/ServerClock.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUtility.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;
using HomeNames = OutGameUIHomeView::Names;

// The user data reads the server's clock as the app's boot provides it.
struct ServerClock final : Ovani::Network::IServerClock {
    // Reads the same clock as the fixture's Now, so times a test stamps on its records agree with
    // the time the user data sees.
    uint64_t UnixNow() const override {
        return static_cast<uint64_t>(Ovani::SystemTimeManager::Instance().GetTime().ToUnixTimeSeconds());
    }
};

// The talk scenes as a recorder: what the home frame asked to load and to play.
class RecordingTalk final : public IOutGameHomeAdventure {
public:
    // Both lists keep call order and duplicates, so their sizes count the requests and a repeated
    // id is noticed.
    std::vector<uint32_t> loaded, played;
    void Init(Engine::SceneObject*, Engine::SceneObject*) override {}
    // Returns a finished task, so a preload costs no frames and its ids are recorded by the time
    // the call returns.
    Engine::Task<void> LoadResource(std::vector<uint32_t> ids) override {
        for (uint32_t id : ids) loaded.push_back(id);
        return Engine::CompletedTask();
    }
    // No scene ever counts as running here, so a test can ask for several plays in a row without
    // ending one first.
    bool IsPlay() const override { return false; }
    void Play(uint32_t adventureId, bool) override { played.push_back(adventureId); }
    void Stop() override {}
    void Destory() override {}
};

class HomeFrameTest : public OutGameServicesTest {
protected:
    // The services are provided at construction, before a test body calls Enter, so the frame
    // finds them when it is built.
    HomeFrameTest() {
        world_.Provide<Ovani::Network::IServerClock>(std::make_shared<ServerClock>());
        world_.Provide<IOutGameHomeAdventure>(std::make_shared<RecordingTalk>());
    }
    // A test that wants a signed-up user calls this before Enter; the BeforeSignUp test leaves it
    // out to see the other state.
    void SignUp() { user().SavedData().UserCode = 12345; }
    // The home frame, kept across tab changes.
    OutGameUIHomeFrameWindowPresenter* home() {
        // The frame is cached the first time the current one is the home frame, so the pointer
        // still works while another tab is current. If the cast fails the result is null and the
        // next call tries again.
        if (!home_ && manager) home_ = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
        return home_;
    }
    OutGameUIHomeFrameWindowPresenter* home_ = nullptr;
    // Dereferences home() unchecked, so it needs an Enter that has reached the home frame; tests
    // that are not sure assert home() first.
    OutGameUIHomeView& view() { return *home()->homeView(); }
    // The static cast holds because the constructor provided a RecordingTalk for this interface; a
    // test that provides another type must not call this.
    RecordingTalk& talk() { return static_cast<RecordingTalk&>(*world_.Find<IOutGameHomeAdventure>()); }
    uint32_t Now() const { return static_cast<uint32_t>(Ovani::SystemTimeManager::Instance().GetTime().ToUnixTimeSeconds()); }
    // A missing group gives -1, which equals neither the hidden 0 nor the shown 1, so it fails
    // both kinds of expectation instead of passing as hidden.
    static float Alpha(const Engine::CanvasGroup* group) { return group ? group->alpha() : -1.0f; }
    std::vector<Ovani::Utility::UserPresentBox> Presents(int n) const {
        std::vector<Ovani::Utility::UserPresentBox> list(static_cast<size_t>(n));
        for (auto& p : list) p.BoxCreatedAt = Now();
        return list;
    }
    bool Tap(const std::string& name) { return static_cast<bool>(ui.Tap(ui.FindByName(name))); }
    // Compares the whole logged string, arguments included, so "PresentBox.Initialize()" does not
    // count a call logged with an argument.
    int Count(const std::string& call) { return static_cast<int>(std::count(calls().begin(), calls().end(), call)); }
    OutGameUIFooterSpecialButtonView* SpecialButton() const {
        auto* f = footer();
        return f && f->footerView() ? f->footerView()->SpecialButtonView() : nullptr;
    }
};

TEST_F(HomeFrameTest, TheFrameFactoryGivesTheRealHomeFrameWithItsView) {
    SignUp();
    Enter();
    ASSERT_NE(home(), nullptr) << "the Home tab is the home frame, not a stand-in";
    EXPECT_NE(ui.FindByName(HomeNames::StageButton), nullptr);
    EXPECT_EQ(Count("Home.Load"), 0);
}

TEST_F(HomeFrameTest, AMissingNoDeadlineConstantLogsOnceAndLeavesTheMarkerAtZero) {
    Engine::LogCapture log;
    // Puts a nonzero marker in place first, so the zero found after Enter must have been written
    // by the start and is not a leftover default.
    OutGameUtility::SetNotShowDateTimeStamp(12345);
    SignUp();
    Enter();
    size_t lines = 0;
    // Adds 1 for each log entry that mentions the constant and 0 for the others, so a second
    // report would make the sum 2.
    for (const auto& e : log.Entries()) lines += e.message.find("not_show_date_timestamp") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_FALSE(OutGameUtility::ShouldShowTimeStamp(0)) << "0 is the marker";
    EXPECT_TRUE(OutGameUtility::ShouldShowTimeStamp(12345));
}

TEST_F(HomeFrameTest, ThePresentBadgeFollowsTheCountAsOneTable) {
    SignUp();
    Enter();
    OutGameUICommonBadgeView* badge = view().presentBadgeView.get();
    struct Case {
        int presents;
        float alpha;
        const char* text;
    };
    // The order of the rows matters: the row with 0 presents follows the one with 3 and expects
    // the text "3" to remain on the hidden badge. 99 is the last number written out, and 100
    // becomes "99+".
    for (const Case& c : {Case{3, 1, "3"}, Case{0, 0, "3"}, Case{99, 1, "99"}, Case{100, 1, "99+"}}) {
        // No frame runs between this call and the checks, so the badge has to follow the data
        // change within the call itself.
        user().SetPresentBoxData(Presents(c.presents));
        EXPECT_EQ(Alpha(badge->badgeObject.get()), c.alpha) << c.presents;
        EXPECT_EQ(badge->badgeCountText->text(), c.text) << c.presents << ": below 1 the text stays as it was";
    }
}

TEST_F(HomeFrameTest, BeforeSignUpEveryCountIsZeroAndNothingIsRefreshed) {
    // Four presents are waiting, so the hidden badge below comes from the missing sign-up and not
    // from an empty box.
    user().SetPresentBoxData(Presents(4));
    Enter();
    ASSERT_NE(home(), nullptr);
    OutGameUIHomeView& v = view();
    EXPECT_EQ(Alpha(v.presentBadgeView->badgeObject.get()), 0.0f);
    EXPECT_EQ(Alpha(v.missionBadgeView->badgeObject.get()), 0.0f);
    EXPECT_EQ(v.currentKizunaCountText->text(), "0");
    EXPECT_EQ(Alpha(v.kizunaButton->canvasGroup.get()), 1.0f);
    EXPECT_EQ(Alpha(v.getRewardKizunaButton->canvasGroup.get()), 0.0f);
    EXPECT_EQ(Alpha(v.completeKizunaRoot.get()), 0.0f);
    EXPECT_EQ(Alpha(v.kizunaBadgeView->badgeObject.get()), 0.0f);
    EXPECT_EQ(Alpha(v.bannerContentRoot.get()), 0.0f);
    EXPECT_EQ(home()->specialBoxPictureLoads(), 0) << "the footer's special box button is untouched";
}

TEST_F(HomeFrameTest, TheBondsInfoShowsItsFourCasesAsOneTable) {
    SignUp();
    Enter();
    OutGameUIHomeView& v = view();
    struct Case {
        int points, rental;
        bool reward, complete;
        float plain, getReward, completeMark, badge;
    };
    // A reward to collect swaps the plain button for the reward button, completion adds its mark
    // while the plain button stays, and a rental count above 0 lights the badge. With 300 points,
    // 2 rentals and a reward, for instance, the plain button is hidden and the reward button and
    // badge show.
    for (const Case& c : {Case{120, 0, false, false, 1, 0, 0, 0}, Case{300, 2, true, false, 0, 1, 0, 1},
                          Case{0, 0, false, true, 1, 0, 1, 0}, Case{45, 1, false, false, 1, 0, 0, 1}}) {
        home()->SetKizunaInfo(c.points, c.rental, c.reward, c.complete);
        EXPECT_EQ(v.currentKizunaCountText->text(), std::to_string(c.points));
        EXPECT_EQ(Alpha(v.kizunaButton->canvasGroup.get()), c.plain) << c.points;
        // Alpha alone does not stop a button from taking touches, so the hidden plain button must
        // also let raycasts through to what lies beneath it.
        EXPECT_EQ(v.kizunaButton->canvasGroup->blocksRaycasts(), c.plain == 1) << c.points;
        EXPECT_EQ(Alpha(v.getRewardKizunaButton->canvasGroup.get()), c.getReward) << c.points;
        EXPECT_EQ(Alpha(v.completeKizunaRoot.get()), c.completeMark) << c.points;
        EXPECT_EQ(Alpha(v.kizunaBadgeView->badgeObject.get()), c.badge) << c.points;
    }
}

// Needs no window fixture, because the state is a static function of the box record, its master
// row and a time.
TEST(HomeSpecialBoxStateTest, CoolTimeWinsOverCompleteAsOneTable) {
    Ovani::Utility::UserSpecialBox record;
    record.CurrentSpecialBoxId = 3;
    Ovani::Utility::SpecialBoxRow row;
    row.RequiredPoint = 100;
    struct Case {
        uint32_t points, activatedAt, now;
        SpecialBoxState state;
    };
    // The rows sit on the borders. A box activated at 1000 is out of cool time at exactly 1000,
    // while 1001 still waits; 100 points of the required 100 are complete and 99 are not. The
    // first row is full but activates at 2000, so cool time wins.
    for (const Case& c : {Case{100, 2000, 1000, SpecialBoxState::CoolTime}, Case{100, 1000, 1000, SpecialBoxState::Complete},
                          Case{99, 1000, 1000, SpecialBoxState::Normal}, Case{10, 1001, 1000, SpecialBoxState::CoolTime}}) {
        record.CurrentSpecialPoint = c.points;
        record.ActivatedAt = c.activatedAt;
        const Ovani::Utility::ClientUserSpecialBox box(record, row);
        EXPECT_EQ(OutGameUIHomeFrameWindowPresenter::SpecialBoxStateAt(box, c.now), c.state) << c.points << " at " << c.now;
    }
    // The box id is padded to five digits, so box 3 gives 00003.
    EXPECT_EQ(OutGameUIHomeFrameWindowPresenter::SpecialBoxPictureAddress(3),
              "UI/OutGame/Parts/Footer/Texture/ButtonBack_Special_Lop_Spb00003.png");
}

TEST_F(HomeFrameTest, TheSpecialBoxPictureLoadsOncePerBoxAndFallsBackToBoxZero) {
    SignUp();
    Ovani::Utility::UserSpecialBox box;
    box.CurrentSpecialBoxId = 3;
    box.CurrentSpecialPoint = 0;
    // Ten minutes ahead of the clock, so the box is still in cool time when the button is checked.
    box.ActivatedAt = Now() + 600;
    user().SetUserSpecialBox(box);
    Enter();
    OutGameUIFooterSpecialButtonView* button = SpecialButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(home()->specialBoxPictureLoads(), 1);
    EXPECT_EQ(Alpha(button->coolTimeCanvasGroup.get()), 1.0f) << "in cool time";
    EXPECT_NE(ui.SpriteOf(button->iconImage->sceneObject()), "");
    // Kept to show later that box 7 ends up with a different picture and does not simply keep this
    // one.
    const std::string box3 = ui.SpriteOf(button->iconImage->sceneObject());

    // Card and back: the same box refreshes its state but loads nothing.
    Run(manager->ChangeFrame(OutGameUIFrameType::Card, false, LoadType::None));
    Run(manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    EXPECT_EQ(home()->specialBoxPictureLoads(), 1);

    // Box 7 has no picture: box 0's shows.
    box.CurrentSpecialBoxId = 7;
    user().SetUserSpecialBox(box);
    // Run waits for the whole update, so the load is over when the checks read the sprite. The
    // counter goes from 1 to 2: the missing picture and its fallback together count as one load.
    Run(home()->CheckAndUpdateSpecialBoxButton());
    EXPECT_EQ(home()->specialBoxPictureLoads(), 2);
    EXPECT_NE(ui.SpriteOf(button->iconImage->sceneObject()), box3);
    EXPECT_NE(ui.SpriteOf(button->iconImage->sceneObject()), "");
}

TEST_F(HomeFrameTest, TheButtonsOpenTheirWindowsOnceAndThePresentBoxRefreshesItsBadge) {
    SignUp();
    user().SetPresentBoxData(Presents(2));
    Enter();
    ASSERT_TRUE(Tap(HomeNames::PresentButton));
    // Opening takes frames, so the test steps until the window logs that it is shown instead of
    // checking right after the tap.
    ASSERT_TRUE(StepUntil([&] { return Count("PresentBox.OnShowModal") == 1; }));
    EXPECT_EQ(Count("PresentBox.Initialize()"), 1);
    // Everything received while the box is open: its close hides the badge at once.
    user().SetPresentBoxData({});
    user().SetPresentBoxData(Presents(0));
    EXPECT_EQ(Alpha(view().presentBadgeView->badgeObject.get()), 0.0f);
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return Count("PresentBox.OnHideModal") == 1; }));
    ASSERT_TRUE(Tap(HomeNames::PresentButton));
    // The log is not cleared between the visits, so the second opening is awaited as a count of 2,
    // while Load must still stand at 1.
    ASSERT_TRUE(StepUntil([&] { return Count("PresentBox.OnShowModal") == 2; }));
    EXPECT_EQ(Count("PresentBox.Load"), 1) << "made once and kept";
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return Count("PresentBox.OnHideModal") == 2; }));

    ASSERT_TRUE(Tap(HomeNames::StageButton));
    ASSERT_TRUE(StepUntil([&] { return Count("ModeSelect.OnShowModal") == 1; }));
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return Count("ModeSelect.OnHideModal") == 1; }));
    ASSERT_TRUE(Tap(HomeNames::MultiPlayButton));
    ASSERT_TRUE(StepUntil([&] { return Count("RoomSearch.OnShowModal") == 1; })) << "no box over its limit";
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return Count("RoomSearch.OnHideModal") == 1; }));
    ASSERT_TRUE(Tap(HomeNames::NewsButton));
    ASSERT_TRUE(StepUntil([&] { return Count("NewsWebView.OnShowDialog") == 1; }));
    EXPECT_EQ(Count("NewsWebView.Initialize(3)"), 1) << "the standard news page";
}

TEST_F(HomeFrameTest, TheRoomButtonNamesTheBoxesOverTheirLimitAsOneTable) {
    SignUp();
    Enter();
    struct Case {
        size_t cards, charms;
        const char* opened;
    };
    // Each box holds one, so 2 cards give the notice with 0, 2 charms the one with 1 and both the
    // one with 2. The last row has exactly 1 of each: a full box is not over its limit, and the
    // room search opens.
    for (const Case& c : {Case{2, 1, "BoxOver.Initialize(0)"}, Case{1, 2, "BoxOver.Initialize(1)"},
                          Case{2, 2, "BoxOver.Initialize(2)"}, Case{1, 1, "RoomSearch.OnShowModal"}}) {
        SCOPED_TRACE(c.opened);
        // One card and one charm fit each box.
        Ovani::Utility::UserItem cardBox, charmBox;
        cardBox.ItemCategory = Ovani::Utility::ItemCategoryNumber::CardBox;
        charmBox.ItemCategory = Ovani::Utility::ItemCategoryNumber::CharmBox;
        cardBox.Count = charmBox.Count = 1;
        user().SetUserItems({cardBox, charmBox});
        std::vector<Ovani::Utility::UserCard> cards(c.cards);
        // Each card gets its own id, so two cards stay two records wherever records are told apart
        // by id; the charms below do the same.
        for (size_t i = 0; i < cards.size(); ++i) cards[i].Id = "C-" + std::to_string(i);
        user().SetUserCards(cards);
        std::vector<Ovani::Utility::UserCharm> charms(c.charms);
        for (size_t i = 0; i < charms.size(); ++i) charms[i].Id = "M-" + std::to_string(i);
        user().SetUserCharms(charms);
        // Clears the log so that the counts below belong to this row alone.
        calls().clear();
        Run(home()->OnClickMulti());
        EXPECT_EQ(Count(c.opened), 1) << ::testing::PrintToString(calls());
        // rfind with position 0 is a starts-with test: it is true for the three box notices and
        // false for the room search.
        const bool over = std::string(c.opened).rfind("BoxOver", 0) == 0;
        EXPECT_EQ(Count("RoomSearch.OnShowModal"), over ? 0 : 1) << "the room screen opens only with room in both boxes";
        // Closes dialogs and modals alike, whichever the row opened, so the next row starts from
        // the bare home frame.
        Run(manager->HideAllDialogWindow());
        Run(manager->HideAllModalWindow());
    }
}

TEST_F(HomeFrameTest, TalkScenesPlayFiveOfEightOnceEachPerCycle) {
    SignUp();
    std::vector<Ovani::Master::HomeUiSetting> settings(1);
    settings[0].Id = 1;
    settings[0].StartAt = 0;
    settings[0].EndAt = 0xFFFFFFFFu;
    settings[0].HomeAdventureGroupId = 4;
    std::vector<Ovani::Master::HomeAdventureGroup> rows;
    for (uint32_t i = 1; i <= 8; ++i) {
        Ovani::Master::HomeAdventureGroup row;
        row.Id = i;
        row.HomeAdventureGroupId = 4;
        row.AdventureId = 100 + i;
        rows.push_back(row);
    }
    // Set before Enter, because the scenes are chosen and preloaded while the home frame is
    // entered.
    user().SetHomeDailySchedule(settings, rows, {}, {});
    Enter();
    ASSERT_EQ(talk().loaded.size(), 5u) << "five of the group's eight are preloaded";
    const std::set<uint32_t> loaded(talk().loaded.begin(), talk().loaded.end());
    EXPECT_EQ(loaded.size(), 5u);
    // The second cycle shows that the bag is refilled with the same five scenes and does not draw
    // on the three that were left out.
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::set<uint32_t> played;
        for (int tap = 0; tap < 5; ++tap) {
            home()->PlayAdventure();
            played.insert(talk().played.back());
        }
        // Five plays can fill a set of five ids only if none was repeated, so equality with the
        // preloaded set covers both the choice and the absence of repeats.
        EXPECT_EQ(played, loaded) << "cycle " << cycle << ": each preloaded scene once";
    }
    EXPECT_EQ(talk().played.size(), 10u);
}

TEST_F(HomeFrameTest, ATapWithAGroupWithoutRowsPlaysNothing) {
    SignUp();
    std::vector<Ovani::Master::HomeUiSetting> settings(1);
    settings[0].EndAt = 0xFFFFFFFFu;
    settings[0].HomeAdventureGroupId = 9;
    // The setting names group 9 but the list of rows is empty, so there is nothing to preload or
    // to draw from.
    user().SetHomeDailySchedule(settings, {}, {}, {});
    Enter();
    home()->PlayAdventure();
    EXPECT_TRUE(talk().played.empty());
}

// Every open quest of a long schedule stays on the mode select's window, where a player can tap
// it: a schedule past seven rows of four puts more to a row instead of a row below the window.
TEST_F(HomeFrameTest, TheModeSelectKeepsEveryQuestOfALongScheduleTappable) {
    SignUp();
    // 28 quests are exactly seven rows of four, the most that fit at four to a row, and 29 is the
    // first count that would need an eighth row. 6 ends in a part-filled row, and 40 goes well
    // past the limit.
    for (const uint32_t count : {6u, 21u, 28u, 29u, 40u}) {
        SCOPED_TRACE(std::to_string(count) + " quests");
        Ovani::Master::QuestGroupSchedule schedule;
        schedule.QuestGroupId = 50;
        schedule.StartAt = 0;
        schedule.EndAt = 0xFFFFFFFFu;
        Ovani::Master::QuestGroup group;
        group.Id = 50;
        group.QuestCategory = static_cast<int32_t>(Ovani::QuestCategory::Story);
        std::vector<Ovani::Master::Quest> quests(count);
        for (uint32_t i = 0; i < count; ++i) {
            quests[i].Id = 9000 + i;
            quests[i].GroupId = 50;
        }
        user().SetQuestDailySchedule({schedule}, {group}, quests);
        // Enters on the first pass only; later passes replace the schedule under the same home
        // frame, so the mode select must take up the new list each time it opens.
        if (!home()) Enter();
        // The log runs on across the passes, so the next show and hide are awaited as one more
        // than the count so far.
        const int shown = Count("ModeSelect.OnShowModal");
        ASSERT_TRUE(Tap(HomeNames::StageButton));
        ASSERT_TRUE(StepUntil([&] { return Count("ModeSelect.OnShowModal") == shown + 1; }));
        for (const auto& quest : quests) {
            Engine::SceneObject* row = ui.FindByName("ModeSelectQuest_" + std::to_string(quest.Id));
            // Stops the test on a missing row, since the tap check below needs a real object.
            ASSERT_NE(row, nullptr) << quest.Id;
            EXPECT_TRUE(static_cast<bool>(ui.CanTap(row))) << quest.Id;
        }
        ui.BackKey();
        ASSERT_TRUE(StepUntil([&] { return Count("ModeSelect.OnHideModal") == shown + 1; }));
    }
}

}  // namespace
}  // namespace outgame_test
