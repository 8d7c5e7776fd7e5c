// The header and footer bars as the out-game scene builds them, over the stand-in screens: the
// header's numbers and gauges, its menu, profile and stamina recovery windows made once each,
// the footer's tabs, balloon and special box button, and the room lock's question.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../data/user/MasterStub.h"
#include "OutGameFixture.h"
#include "engine/ui/Snapshot.h"
#include "engine/ui/UiDriver.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUIHeaderView.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUISimpleDialogs.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;
using HN = OutGameUIHeaderView::Names;
using FN = OutGameUIFooterView::Names;
namespace N = StandInNames;

class OutGameBarsTest : public OutGameServicesTest {
protected:
    Engine::SceneObject* Find(const std::string& name) { return ui.FindByName(name); }
    // False when the tap does not land, so a case fails at the tap and not at a later wait.
    bool Tap(const std::string& name) { return static_cast<bool>(ui.Tap(Find(name))); }
    // The last entry of the active list is the dialog on top. Null means that no dialog is open,
    // which the waits use as the sign of a finished close.
    OutGameUIDialogWindowPresenter* TopDialog() const {
        return manager->activeDialogPresenter.empty() ? nullptr : manager->activeDialogPresenter.back();
    }
    // Counts exact matches in the recorded calls. Cases clear the record first when Enter could
    // already have added to it.
    int Count(const std::string& call) { return static_cast<int>(std::count(calls().begin(), calls().end(), call)); }
    // A change of frame takes several steps, and a tap or check made before its end would see the
    // old frame.
    bool Settled() { return StepUntil([&] { return !manager->IsChangingFrame(); }, 600); }
};

TEST(OutGameHeaderViewTest, CountsAndTimersFormatAsOneTable) {
    struct Case {
        uint64_t count, cap;
        const char* shown;
    };
    // The plus sign appears from one above the cap: 1,000,000,000 coins show as the cap with a
    // plus, while exactly 999,999,999 show without it.
    for (const Case& c : {Case{1'000'000'000, OutGameUIHeaderView::kCoinCap, "999,999,999+"},
                          Case{999'999'999, OutGameUIHeaderView::kCoinCap, "999,999,999"},
                          Case{10'000'000, OutGameUIHeaderView::kCrystalCap, "9,999,999+"},
                          Case{1234, OutGameUIHeaderView::kStaminaCap, "1,234"}, Case{0, OutGameUIHeaderView::kCoinCap, "0"}}) {
        EXPECT_EQ(OutGameUIHeaderView::FormatCapped(c.count, c.cap), c.shown);
    }
    using std::chrono::seconds;
    // 26 hours and 5 minutes lose one whole day, which leaves 02:05:00.
    EXPECT_EQ(OutGameUIHeaderView::FormatAllRecover(seconds(26 * 3600 + 5 * 60)), "02:05:00") << "whole days are not shown";
    EXPECT_EQ(OutGameUIHeaderView::FormatAllRecover(seconds(3 * 3600 + 7)), "03:00:07");
    EXPECT_EQ(OutGameUIHeaderView::FormatNextRecover(seconds(179)), "02:59");
    EXPECT_EQ(OutGameUIHeaderView::FormatNextRecover(seconds(0)), "00:00");
}

TEST(OutGameHeaderRankTest, TheRankGaugeNeverDividesByZero) {
    struct Case {
        std::optional<uint64_t> start;
        uint64_t exp, next;
        float ratio;
    };
    // The ratio is the progress inside the current rank: from 100 to 200 with 150 points it is 50
    // / 100 = 0.5. When start and next are equal there is nothing left to fill and the gauge is
    // full, and without a start value it is empty.
    for (const Case& c : {Case{100, 150, 200, 0.5f}, Case{100, 100, 200, 0.0f}, Case{500, 900, 500, 1.0f},
                          Case{500, 500, 500, 1.0f}, Case{std::nullopt, 150, 200, 0.0f}, Case{0, 0, 0, 1.0f}}) {
        const float ratio = OutGameUIHeaderPresenter::RankRatio(c.start, c.exp, c.next);
        EXPECT_FALSE(std::isnan(ratio));
        EXPECT_EQ(ratio, c.ratio) << c.exp << " of " << c.next;
    }
}

TEST_F(OutGameBarsTest, BeforeSignUpTheHeaderShowsTheTutorialNameAndEmptyGauges) {
    // No user code and no account are set here, so the header has just the tutorial name to show.
    user().TutorialUserName = "ボール";
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    OutGameUIHeaderView* view = header()->headerView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->playerName->text(), "ボール");
    EXPECT_EQ(view->coinNumText->text(), "0");
    EXPECT_EQ(view->crystalNumText->text(), "0");
    EXPECT_EQ(view->maxStaminaText->text(), "0");
    EXPECT_EQ(view->staminaGaugeImage->fillAmount(), 0.0f) << "a maximum of 0 gives an empty gauge";
    EXPECT_FALSE(std::isnan(view->rankGaugeImage->fillAmount()));
    // Full (0 of 0): neither timer shows; the switch area still flips the choice for later.
    EXPECT_EQ(view->StaminaRecoverCanvasGroup()->alpha(), 0.0f);
    EXPECT_EQ(view->AllStaminaRecoverCanvasGroup()->alpha(), 0.0f);
    ASSERT_TRUE(Tap(HN::StaminaInfo));
    // The tap changes the stored choice although neither timer is visible, so the choice takes
    // effect once stamina is missing again.
    EXPECT_TRUE(header()->isDisplayAllStaminaRecover());
    EXPECT_EQ(view->AllStaminaRecoverCanvasGroup()->alpha(), 0.0f);
}

TEST_F(OutGameBarsTest, TheHeaderFollowsTheUserDataUntilItIsDisposed) {
    user().SavedData().UserCode = 12345;
    Ovani::Utility::UserAccount account;
    account.Id = "user-1";
    account.Name = "たま";
    user().SetUserAccount(account);
    // Builds the whole item list, since each call replaces the previous one. Category 4 holds the
    // coins; category 2 holds the crystals under two ids, one for paid and one for free.
    auto items = [](uint64_t coin, uint64_t paid, uint64_t free) {
        std::vector<Ovani::Utility::UserItem> list(3);
        const uint32_t kinds[3][2] = {{4, 0}, {2, 1}, {2, 2}};
        const uint64_t counts[3] = {coin, paid, free};
        for (size_t i = 0; i < 3; ++i) {
            list[i].ItemCategory = kinds[i][0];
            list[i].ItemId = kinds[i][1];
            list[i].Count = counts[i];
        }
        return list;
    };
    // The crystal number is the sum of both kinds: 4,000,000 + 6,000,000 goes past the cap
    // although neither part does.
    user().SetUserItems(items(1'000'000'000, 4'000'000, 6'000'000));
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    OutGameUIHeaderView* view = header()->headerView();
    EXPECT_EQ(view->playerName->text(), "たま");
    EXPECT_EQ(view->coinNumText->text(), "999,999,999+");
    EXPECT_EQ(view->crystalNumText->text(), "9,999,999+");
    user().SetUserItems(items(1234, 0, 5));
    // No step runs between the setter and this check, so the header has to update inside the
    // setter's call.
    EXPECT_EQ(view->coinNumText->text(), "1,234");
    EXPECT_EQ(view->crystalNumText->text(), "5");
    account.Name = "ぽち";
    user().SetUserAccount(account);
    EXPECT_EQ(view->playerName->text(), "ぽち");
    // After the tear-down the callbacks are gone: a later change reaches nothing.
    m.Dispose();
    // These calls would reach a destroyed view if the header had left its callbacks registered.
    user().SetUserItems(items(1, 1, 1));
    user().SetUserAccount(account);
    EXPECT_EQ(header()->headerView(), nullptr);
}

TEST_F(OutGameBarsTest, TheStaminaGaugeAndTimersFollowTheStaminaAndTheSwitchKeepsItsChoice) {
    auto ranks = std::make_shared<user_test::MasterStub>();
    // The first row is rank 1 from 0 points with a maximum stamina of 100, the second is rank 2
    // from 100 points. The source has to be provided before the stamina is set up, because the
    // maximum comes from it.
    ranks->ranks = {{1, 0, 10, 100}, {2, 100, 12, 110}};
    world_.Provide<Ovani::Utility::IUserDataMasterSource>(ranks);
    user().SavedData().UserCode = 12345;
    const uint32_t now = 1'767'600'000;
    Ovani::Utility::UserStamina record;
    // A point takes 180 s. 30 s into the next one leaves 150 s, shown as 02:30. The 50 missing
    // points take 50 * 180 - 30 = 8970 s, shown as 02:29:30.
    record.RecoverStartAt = now - 50 * 180 - 30;  // 50 points recovered, 30 s into the next
    user().InitializeStamina(record, now);
    ASSERT_EQ(user().MaxStamina(), 100u);
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    OutGameUIHeaderView* view = header()->headerView();
    EXPECT_EQ(view->currentStaminaText->text(), "50");
    EXPECT_EQ(view->maxStaminaText->text(), "100");
    EXPECT_FLOAT_EQ(view->staminaGaugeImage->fillAmount(), 0.5f);
    EXPECT_EQ(view->staminaRecoverText->text(), "02:30");
    EXPECT_EQ(view->allStaminaRecoverText->text(), "02:29:30");
    EXPECT_EQ(view->StaminaRecoverCanvasGroup()->alpha(), 1.0f);
    EXPECT_EQ(view->AllStaminaRecoverCanvasGroup()->alpha(), 0.0f);
    EXPECT_EQ(view->rankText->text(), "1");
    EXPECT_EQ(view->nextRankUpUserExpText->text(), "100");

    ASSERT_TRUE(Tap(HN::StaminaInfo));
    EXPECT_EQ(view->StaminaRecoverCanvasGroup()->alpha(), 0.0f);
    EXPECT_EQ(view->AllStaminaRecoverCanvasGroup()->alpha(), 1.0f);
    // 60 s later the 150 s left have become 90 s. The text follows the tick although its timer is
    // the hidden one at the moment.
    user().Tick(now + 60);
    EXPECT_EQ(view->staminaRecoverText->text(), "01:30");
    // Full: no timer; spent again: the full-recovery timer the player chose comes back.
    user().Tick(now + 9000);
    EXPECT_EQ(view->currentStaminaText->text(), "100");
    EXPECT_FLOAT_EQ(view->staminaGaugeImage->fillAmount(), 1.0f);
    EXPECT_EQ(view->AllStaminaRecoverCanvasGroup()->alpha(), 0.0f);
    EXPECT_EQ(view->StaminaRecoverCanvasGroup()->alpha(), 0.0f);
    // 20 points' worth of time before the new now gives 20 of 100, so a timer is needed again.
    record.RecoverStartAt = now + 9000 - 20 * 180;
    user().InitializeStamina(record, now + 9000);
    EXPECT_EQ(view->currentStaminaText->text(), "20");
    // The choice made by the tap outlived the full state: the full-recovery timer returns, not the
    // default one.
    EXPECT_EQ(view->AllStaminaRecoverCanvasGroup()->alpha(), 1.0f);
    EXPECT_EQ(view->StaminaRecoverCanvasGroup()->alpha(), 0.0f);
}

TEST_F(OutGameBarsTest, TheFooterMarksOneTabAfterTheFirstChangeAndShowsOneButtonInItsSlot) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    OutGameUIFooterView* view = footer()->footerView();
    // Counts the tabs whose selected look is visible. Checking for 1 catches both a tab left
    // marked after a change and no tab marked at all.
    auto selected = [&] {
        int n = 0;
        for (const auto& tab : view->FooterButtons()) n += tab->SelectedButton()->canvasGroup->alpha() == 1.0f ? 1 : 0;
        return n;
    };
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(view->FooterButtons()[0]->SelectedButton()->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(view->FooterButtons()[0]->DefaultButton()->canvasGroup->alpha(), 0.0f);
    // Before sign-up neither the tab's loop nor a balloon plays.
    EXPECT_FALSE(view->FooterButtonAnimations()[0]->isPlaying());
    for (const auto& balloon : view->FooterButtonBalloonRootList()) EXPECT_EQ(balloon->alpha(), 0.0f);

    ASSERT_TRUE(Tap(FN::Tab(OutGameUIFrameType::Card)));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Card);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(view->FooterButtons()[1]->SelectedButton()->canvasGroup->alpha(), 1.0f);

    // Off Home the back button takes the shared slot: the special box button is hidden and
    // takes no touch.
    EXPECT_FALSE(ui.CanTap(Find(FN::SpecialButton)));
    EXPECT_EQ(view->SpecialButtonCanvas()->alpha(), 0.0f);
    ASSERT_TRUE(Tap(FN::BackButton));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Home);
    EXPECT_TRUE(ui.CanTap(Find(FN::SpecialButton)));

    struct Look {
        SpecialBoxState state;
        float ratio, fill, coolTime, completed;
    };
    // The given ratio counts in the normal state alone: cool time shows an empty gauge despite
    // 0.7, and complete shows a full one despite 0.2.
    for (const Look& l : {Look{SpecialBoxState::CoolTime, 0.7f, 0.0f, 1.0f, 0.0f}, Look{SpecialBoxState::Normal, 0.7f, 0.7f, 0.0f, 0.0f},
                          Look{SpecialBoxState::Complete, 0.2f, 1.0f, 0.0f, 1.0f}}) {
        m.SetFooterSpecialBoxButtonState(l.state, l.ratio);
        OutGameUIFooterSpecialButtonView* look = view->SpecialButtonView();
        EXPECT_FLOAT_EQ(look->gauge->fillAmount(), l.fill);
        EXPECT_EQ(look->coolTimeCanvasGroup->alpha(), l.coolTime);
        EXPECT_EQ(look->completedCanvasGroup->alpha(), l.completed);
    }
}

TEST_F(OutGameBarsTest, TheStoryBalloonFollowsTheFirstChaptersSectionsAsOneTable) {
    using Ovani::Master::StorySection;
    // Builds a section that points at a scenario or a quest, depending on the type; the id is
    // looked up in the matching user records.
    auto section = [](Ovani::StoryQuestType type, uint32_t id) {
        auto s = std::make_shared<StorySection>();
        s->StoryQuestType = type;
        s->StoryQuestId = id;
        return std::shared_ptr<const StorySection>(s);
    };
    const auto story = Ovani::StoryQuestType::Story;
    const auto quest = Ovani::StoryQuestType::Quest;
    Ovani::Utility::UserScenario read;
    read.ScenarioId = 10;
    Ovani::Utility::UserQuest cleared, tried;
    cleared.QuestId = 20;
    cleared.ClearCount = 2;
    tried.QuestId = 21;
    tried.ClearCount = 0;
    // Scenario 10 counts as read because a record exists. For a quest the record is not enough: 20
    // has been cleared twice, 21 was tried but has a clear count of 0.
    user().SetUserScenarios({read});
    user().SetUserQuests({cleared, tried});
    struct Case {
        const char* what;
        Ovani::Master::RecordList<StorySection> sections;
        bool unfinished;
    };
    const Case cases[] = {
        {"an unread story section", {section(story, 10), section(story, 11)}, true},
        {"a quest with a record but no clear", {section(story, 10), section(quest, 21)}, true},
        {"a quest never started", {section(quest, 20), section(quest, 22)}, true},
        {"everything finished", {section(story, 10), section(quest, 20)}, false},
        {"no section at all", {}, false},
    };
    // One unfinished section is enough for true, and an empty list gives false, so a chapter
    // without sections invites nobody.
    for (const Case& c : cases) EXPECT_EQ(OutGameUIFooterPresenter::IsAnySectionUnfinished(c.sections), c.unfinished) << c.what;
    // Without a story part in the master there is nothing to invite to.
    EXPECT_FALSE(OutGameUIFooterPresenter::IsFirstChapterUnfinished());
}

TEST_F(OutGameBarsTest, TheMenuOpensOnceAndItsEntriesOpenTheirScreensOverAHiddenMenu) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    calls().clear();
    // Two taps while the menu still loads make one menu, shown once it has loaded.
    Engine::SceneObject* menuButton = Find(HN::MenuButton);
    // Neither tap waits for the load to end, so the second one arrives while the first is still at
    // work.
    ASSERT_TRUE(ui.Tap(menuButton));
    ASSERT_TRUE(ui.Tap(menuButton));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() != nullptr; }));
    Frames(30);
    EXPECT_EQ(Count("MenuDialog.Load"), 1);
    EXPECT_EQ(header()->menuDialog(), TopDialog());

    ASSERT_TRUE(Tap(N::MenuOptionButton));
    // The entry's screen is a modal and the menu a dialog. They are kept in separate lists, so
    // each is waited for in its own.
    ASSERT_TRUE(StepUntil([&] { return !m.activeModalPresenter.empty(); }));
    Frames(30);
    EXPECT_EQ(TopDialog(), nullptr) << "the menu is hidden before the entry's screen opens";
    EXPECT_EQ(Count("MenuDialog.OnWillHideDialog"), 1);
    EXPECT_EQ(Count("Option.OnShowModal"), 1);
    EXPECT_FALSE(Find(HN::MenuButton)->activeSelf()) << "the menu's screens hide the header's menu and profile";
    EXPECT_FALSE(Find(HN::PlayerInfoDetailButton)->activeSelf());

    ui.BackKey();
    // Once the modal is gone the header's two buttons have to be back, or the player could not
    // open the menu again.
    ASSERT_TRUE(StepUntil([&] { return m.activeModalPresenter.empty(); }));
    Frames(30);
    EXPECT_TRUE(Find(HN::MenuButton)->activeSelf());
    EXPECT_TRUE(Find(HN::PlayerInfoDetailButton)->activeSelf());

    // The profile from the menu and from its own button is one window.
    ASSERT_TRUE(Tap(HN::MenuButton));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() != nullptr; }));
    Frames(30);
    ASSERT_TRUE(Tap(N::MenuProfileButton));
    ASSERT_TRUE(StepUntil([&] { return !m.activeModalPresenter.empty(); }));
    Frames(30);
    // Kept to compare with the presenter after the second opening: the same pointer, together with
    // a load count of 1, shows that the window was reused.
    auto* profile = header()->profile();
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return m.activeModalPresenter.empty(); }));
    Frames(30);
    ASSERT_TRUE(Tap(HN::PlayerInfoDetailButton));
    ASSERT_TRUE(StepUntil([&] { return !m.activeModalPresenter.empty(); }));
    EXPECT_EQ(header()->profile(), profile);
    EXPECT_EQ(Count("Profile.Load"), 1);
    EXPECT_EQ(Count("MenuDialog.Load"), 1);
    Frames(30);
    ui.BackKey();
    ASSERT_TRUE(StepUntil([&] { return m.activeModalPresenter.empty(); }));
    Frames(30);
}

TEST_F(OutGameBarsTest, PastTheDayBoundaryTheUnlockedMenuStillOpensButTheProfileDoesNot) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    // The server's time a minute before the daily reset, then two minutes of real time.
    float realtime = 0.0f;
    // The clock reads the local variable by reference, so the test moves time by assigning to it.
    // The source is set before the server time so that the time is anchored at 0.
    Ovani::SystemTimeManager::Instance().SetRealtimeSource([&] { return realtime; });
    SetHour(4, 59);
    // 4:59 plus 120 s is 5:01, past the daily reset.
    realtime = 120.0f;
    calls().clear();
    ASSERT_TRUE(Tap(HN::MenuButton));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() != nullptr; })) << "the menu itself makes no day check";
    EXPECT_EQ(Count("MenuDialog.Load"), 1);
    Frames(30);
    ASSERT_TRUE(Tap(N::MenuCloseButton));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() == nullptr; }));
    Frames(30);
    ASSERT_TRUE(Tap(HN::PlayerInfoDetailButton));
    // Nothing is expected to open, so there is no event to wait for; 60 frames give a wrong
    // opening time to show itself.
    Frames(60);
    EXPECT_EQ(Count("Profile.Load"), 0) << "the profile button stops at the day check";
    EXPECT_EQ(header()->profile(), nullptr);
    // Takes the source out again before the variable it refers to goes out of scope.
    Ovani::SystemTimeManager::Instance().SetRealtimeSource({});
}

TEST_F(OutGameBarsTest, TheStaminaRecoveryIsRebuiltBeforeEveryOpening) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    calls().clear();
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(Tap(HN::StaminaRecoveryButton));
        ASSERT_TRUE(StepUntil([&] { return TopDialog() != nullptr; }));
        Frames(30);
        // Grows by one with each opening, while the load count checked after the loop stays at 1:
        // the window is kept and its content is built anew.
        EXPECT_EQ(Count("RecoveryStamina.Initialize"), opening);
        ASSERT_TRUE(Tap(N::RecoveryStaminaCloseButton));
        ASSERT_TRUE(StepUntil([&] { return TopDialog() == nullptr; }));
        Frames(30);
    }
    EXPECT_EQ(Count("RecoveryStamina.Load"), 1);
    std::vector<std::string> order;
    // Keeps two kinds of calls in the order they came. The first has to be the rebuild, because a
    // window shown before it would still have the old content.
    for (const auto& c : calls()) {
        if (c == "RecoveryStamina.Initialize" || c == "RecoveryStamina.OnWillShowDialog") order.push_back(c);
    }
    EXPECT_EQ(order.front(), "RecoveryStamina.Initialize");
}

TEST_F(OutGameBarsTest, TheRoomLobbyHoldsTheLockOnBothBarsAndDropsItWhenItCloses) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    // The lobby is made by the test and not by a bar, so the test also loads, shows, hides and
    // disposes it.
    auto lobby = std::dynamic_pointer_cast<OutGameUIModalWindowPresenter>(CreateStandInScreen(OutGameScreenNames::RoomLobby));
    ASSERT_TRUE(lobby);
    Run(lobby->LoadWindow());
    Run(lobby->Show(true));
    EXPECT_EQ(header()->lockFlag(), OutGameUIHeaderFooterLockFlag::MultiRoom);
    EXPECT_EQ(footer()->lockFlag(), OutGameUIHeaderFooterLockFlag::MultiRoom);
    // The lobby hides the footer as well as locking it. Both the mode and the lock have to be
    // undone by its close.
    EXPECT_EQ(m.modalMode, OutGameUIModalMode::NoFooter);
    Run(lobby->Hide(true, true));
    EXPECT_EQ(header()->lockFlag(), OutGameUIHeaderFooterLockFlag::None);
    EXPECT_EQ(footer()->lockFlag(), OutGameUIHeaderFooterLockFlag::None);
    EXPECT_EQ(m.modalMode, OutGameUIModalMode::Normal);
    lobby->Dispose();
}

// The room lobby's lock makes a tab, menu or profile tap ask first; the question's two answers.
class OutGameRoomLockTest : public OutGameBarsTest {
protected:
    std::shared_ptr<OutGameUIModalWindowPresenter> OpenLobby() {
        // Returns the lobby shown and settled. The caller owns it and has to dispose it after the
        // room is left or the lobby hidden.
        auto lobby = std::dynamic_pointer_cast<OutGameUIModalWindowPresenter>(CreateStandInScreen(OutGameScreenNames::RoomLobby));
        Run(lobby->LoadWindow());
        Run(lobby->Show(true));
        Frames(30);
        return lobby;
    }
    // The question the bar shows now, checked for its texts.
    OutGameUISimpleActionDialogWindowPresenter* Question(OutGameUIRoomLeaveQuestion& question) {
        // The null check comes first because the question has no dialog before it is asked, and
        // two null pointers would compare equal. Header and footer each have their own question,
        // so the top dialog must belong to the one passed in.
        if (!StepUntil([&] { return TopDialog() != nullptr && TopDialog() == question.dialog(); })) return nullptr;
        Frames(30);
        auto* dialog = static_cast<OutGameUISimpleActionDialogWindowPresenter*>(TopDialog());
        EXPECT_EQ(dialog->dialogWindow()->titleText->text(), OutGameUIRoomLeaveQuestion::Title);
        EXPECT_EQ(dialog->bodyView()->bodyText->text(), OutGameUIRoomLeaveQuestion::Body);
        return dialog;
    }
    // Footer order: "キャンセル" first, then "OK".
    bool Answer(OutGameUISimpleActionDialogWindowPresenter* dialog, bool ok) {
        // False when the layout has no such button or the tap does not land.
        OutGameUITextButton* button = dialog->dialogWindow()->GetLayoutFooterButton(ok ? 1 : 0);
        return button && ui.Tap(button->sceneObject());
    }
    // A tap on the Shop tab over the lobby (a screen over the lobby brings the footer back, which
    // the lobby itself hides), and the question it asks.
    OutGameUISimpleActionDialogWindowPresenter* AskByShopTab() {
        // Without this the tab cannot be tapped, since the lobby set the mode without a footer
        // when it opened.
        manager->ChangeModalMode(OutGameUIModalMode::Normal);
        if (!Tap(FN::Tab(OutGameUIFrameType::Shop))) return nullptr;
        return Question(footer()->roomLeaveQuestion());
    }
};

TEST_F(OutGameRoomLockTest, ATabTapAsksFirstCancelKeepsTheRoomAndOkChangesToTheTab) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    auto lobby = OpenLobby();
    auto* question = AskByShopTab();
    ASSERT_TRUE(question);
    ASSERT_TRUE(Answer(question, false));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() == nullptr; }));
    Frames(30);
    // Cancel closes the question and nothing else: frame, lock and lobby are as they were before
    // the tap.
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Home);
    EXPECT_EQ(footer()->lockFlag(), OutGameUIHeaderFooterLockFlag::MultiRoom) << "Cancel keeps the room";
    EXPECT_FALSE(m.activeModalPresenter.empty());

    question = AskByShopTab();
    ASSERT_TRUE(question);
    ASSERT_TRUE(Answer(question, true));
    // The frame type alone does not say that the change is over, so the wait also asks for the end
    // of the change before the lobby and the locks are checked.
    ASSERT_TRUE(StepUntil([&] { return m.currentFrameType == OutGameUIFrameType::Shop && !m.IsChangingFrame(); }));
    EXPECT_TRUE(m.activeModalPresenter.empty()) << "the change closed the lobby";
    EXPECT_EQ(footer()->lockFlag(), OutGameUIHeaderFooterLockFlag::None);
    EXPECT_EQ(header()->lockFlag(), OutGameUIHeaderFooterLockFlag::None) << "the lobby's close dropped the lock from both bars";
    lobby->Dispose();
}

TEST_F(OutGameRoomLockTest, TheQuestionsJapaneseIsDrawnWithTheFontNotTheFallbackBoxes) {
    const std::string font = Engine::CanvasSnapshot::FontFile();
    // Both pictures would use the fallback boxes on a machine without a font and the comparison
    // would mean nothing.
    if (font.empty()) GTEST_SKIP() << "no font file on this machine";
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    auto lobby = OpenLobby();
    auto* question = AskByShopTab();
    ASSERT_TRUE(question);
    const Engine::CanvasSnapshot drawn = Engine::CanvasSnapshot::Render(0.5f);
    // An empty name switches to the fallback boxes for the second picture. The scene does not step
    // between the two renders, so the font is what differs.
    ASSERT_TRUE(Engine::CanvasSnapshot::UseFontFile(""));
    const Engine::CanvasSnapshot boxes = Engine::CanvasSnapshot::Render(0.5f);
    // The font is put back before the comparison, so that a failing check does not leave later
    // tests drawing with the boxes.
    ASSERT_TRUE(Engine::CanvasSnapshot::UseFontFile(font));
    // The pixels of the question's body label, at the snapshot's half scale.
    const Engine::Rect r = Engine::RectTransformUtility::ScreenRect(*question->bodyView()->bodyText->rectTransform(), nullptr);
    int differing = 0;
    // The label's rectangle is in full-size pixels and the pictures are half as large, so each
    // edge is divided by 2.
    for (int y = static_cast<int>(r.y / 2); y < static_cast<int>((r.y + r.height) / 2); ++y) {
        for (int x = static_cast<int>(r.x / 2); x < static_cast<int>((r.x + r.width) / 2); ++x) {
            const Engine::Color32 a = drawn.At(x, y), b = boxes.At(x, y);
            // A pixel counts once, however many of its colour channels differ; alpha is not
            // compared.
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    }
    // Asking for more than 50 pixels keeps a few stray differences from passing as real glyphs.
    EXPECT_GT(differing, 50) << "the body label looks the same with the fallback font";
    ASSERT_TRUE(Answer(question, false));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() == nullptr; }));
    Frames(30);
    lobby->Dispose();
}

TEST_F(OutGameRoomLockTest, UnderTheLockTheProfileAndTheMenuAskFirstAndCancelOpensNothing) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    auto lobby = OpenLobby();
    // Both buttons go through the header's one question, so the second round also shows that it
    // can be asked again after a cancel.
    for (const char* button : {HN::PlayerInfoDetailButton, HN::MenuButton}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Tap(button));
        auto* question = Question(header()->roomLeaveQuestion());
        ASSERT_TRUE(question);
        ASSERT_TRUE(Answer(question, false));
        ASSERT_TRUE(StepUntil([&] { return TopDialog() == nullptr; }));
        Frames(30);
        EXPECT_EQ(header()->lockFlag(), OutGameUIHeaderFooterLockFlag::MultiRoom);
        // The lobby is the one modal in the list, so a size of 1 means that no profile was opened
        // over it.
        EXPECT_EQ(m.activeModalPresenter.size(), 1u) << "the lobby stays";
    }
    // Null presenters show that the screens were not even created, which is stronger than not
    // being shown.
    EXPECT_EQ(header()->profile(), nullptr);
    EXPECT_EQ(header()->menuDialog(), nullptr);
    Run(lobby->Hide(true, true));
    lobby->Dispose();
}

TEST_F(OutGameRoomLockTest, TheMenuUnderTheLockLeavesTheRoomForHomeFirstThenOpens) {
    OutGameUIManager& m = Enter();
    ASSERT_TRUE(m.IsStarted());
    // Starts from Card so that the move to Home can be seen. From Home the frame type would be the
    // same with or without it.
    ASSERT_TRUE(Tap(FN::Tab(OutGameUIFrameType::Card)));
    ASSERT_TRUE(Settled());
    auto lobby = OpenLobby();
    calls().clear();
    ASSERT_TRUE(Tap(HN::MenuButton));
    auto* question = Question(header()->roomLeaveQuestion());
    ASSERT_TRUE(question);
    // The menu's load has to wait for the answer, because Cancel must leave nothing behind.
    EXPECT_EQ(Count("MenuDialog.Load"), 0) << "nothing opens before the answer";
    ASSERT_TRUE(Answer(question, true));
    // The question is itself the top dialog for a while, so the wait asks for the menu by identity
    // and not for just any dialog.
    ASSERT_TRUE(StepUntil([&] { return TopDialog() != nullptr && TopDialog() == header()->menuDialog(); }));
    EXPECT_EQ(m.currentFrameType, OutGameUIFrameType::Home) << "Home first, then the menu";
    EXPECT_TRUE(m.activeModalPresenter.empty());
    EXPECT_EQ(header()->lockFlag(), OutGameUIHeaderFooterLockFlag::None);
    Frames(30);
    ASSERT_TRUE(Tap(N::MenuCloseButton));
    ASSERT_TRUE(StepUntil([&] { return TopDialog() == nullptr; }));
    Frames(30);
    lobby->Dispose();
}

}  // namespace
}  // namespace outgame_test
