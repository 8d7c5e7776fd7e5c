// The home frame's post-battle chain over the stand-in windows: the stack the frame becomes
// visible with, per result case, and the order the results, bonds result, event productions,
// S-rank rewards, round release and notices play in; the transition is consumed on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../../data/master/MasterTestSupport.h"
#include "../window/OutGameFixture.h"
#include "data/master/RewardRecords.h"
#include "engine/core/Debug.h"
#include "LoginBonusMaster.h"
#include "net/api/game/GameRequests.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/standin/OutGameStandInParts.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;
using Ovani::Api::Game::GameResultInfo;

// One row of the result table. Most fields feed Arrange, which turns them into schedules, records
// and a stored result; stack, order and eventCalls are what the test expects back. Rows are filled
// by position, so a new field belongs at the end with a default, as the last four have, or the
// existing rows would shift.
struct ResultCase {
    const char* name;
    // Arrange makes quest 501 in group 50, plus three quests of the extra group. A row with
    // another id, such as 777, stands for a result whose quest is not in the schedule, and then
    // the results window is expected alone.
    uint32_t questId;
    int32_t category;      // of the played quest's group
    // With a limit of 3, one clear leaves the stage select in the stack and three clears take it
    // out. A limit of 0 means no limit, so even nine clears keep it.
    uint32_t limit, clears;  // the group's daily limit and today's clears
    // Two players add the bonds result, which lies under the results window in the stack and so
    // plays after it.
    int players;
    // Says which S-rank rewards the result carries. A card or a charm gets its own production
    // before the received-reward dialog, and a plain item appears in the dialog alone.
    enum Rewards { None, CardAndItems, CharmOnly, CardOnly } rewards;
    // True leaves the pending transition without a result from Arrange; the row then expects no
    // window at all, yet the transition must still be consumed.
    bool noResult;
    std::vector<std::string> stack;  // modals bottom to top when the frame shows
    std::vector<std::string> order;  // what plays, in order
    // The played group's place in the open events (group 50 of event 7, walked to past event 8):
    // the last, first or second warm-up round, the main group (its extra group's hardest quest
    // with a reward icon or without), the extra group, or an event whose schedule is over.
    enum Event { NotEvent, WarmUpLast, WarmUpRound1, WarmUpRound2, Main, MainNoIcon, Extra, EventClosed } event = NotEvent;
    // Tickets bring the extra stage production after the event's main group. After its extra group
    // they add nothing, and that row expects the results only.
    bool tickets = false;                 // extra stage tickets in the result
    // The two flags at the end of EventWarmUpStage.Initialize tell which round is released:
    // clearing round 1 with rewards gives (7,true,false), clearing round 2 gives (7,false,true),
    // and clearing without rewards gives (7,false,false).
    std::vector<std::string> eventCalls{};  // what the event's windows were asked, in order
    bool groupClosed = false;             // the played group's schedule ended before the result came
};

// Arrange has to run before Enter, because the start of the home frame reads the transition and
// runs the chain. The fixtures further down derive from this one and use TEST_F, where GetParam
// has no value, so Arrange takes its case as an argument.
class HomeResultTest : public OutGameServicesTest, public ::testing::WithParamInterface<ResultCase> {
protected:
    void Arrange(const ResultCase& c) {
        user().SavedData().UserCode = 12345;
        Ovani::Master::QuestGroupSchedule schedule;
        schedule.QuestGroupId = 50;
        schedule.StartAt = 0;
        // An end of 1 is one second after the Unix epoch, long over at any time the tests run; the
        // largest 32-bit value keeps the group open.
        schedule.EndAt = c.groupClosed ? 1 : 0xFFFFFFFFu;
        schedule.DailyClearLimit = c.limit;
        Ovani::Master::QuestGroup group;
        group.Id = 50;
        group.Title = "森";
        group.QuestCategory = c.category;
        Ovani::Master::Quest quest;
        quest.Id = 501;
        quest.GroupId = 50;
        // The event's extra group: quests 602 and 603 are its hardest, 603 the higher id.
        Ovani::Master::QuestGroup extra;
        extra.Id = 60;
        extra.QuestCategory = 4;
        std::vector<Ovani::Master::Quest> quests = {quest};
        for (auto [id, difficulty] : {std::pair{601u, 1u}, {602u, 3u}, {603u, 3u}}) {
            Ovani::Master::Quest q;
            q.Id = id;
            q.GroupId = 60;
            q.Difficulty = difficulty;
            quests.push_back(q);
        }
        user().SetQuestDailySchedule({schedule}, {group, extra}, quests);
        // Rows outside events get no event data, so the event windows must stay away from their
        // stacks and calls.
        if (c.event != ResultCase::NotEvent) ArrangeEvent(c);
        Ovani::Utility::UserQuestGroup record;
        record.QuestGroupId = 50;
        record.DailyClearCount = c.clears;
        user().SetUserQuestGroups({record});
        // This marks the next visit of Home as a return from battle. The chain must set it back to
        // None, or the visit after that would run the results again.
        user().outGameTransitionID = Ovani::Utility::OutGameTransitionID::HomeResult;
        // The transition is already set at this point, so the frame starts its chain and finds
        // that there is no result to show.
        if (c.noResult) return;
        auto result = std::make_shared<GameResultInfo>();
        result->GameInfo = std::make_shared<Ovani::Api::Game::GameInfoForResult>();
        result->GameInfo->QuestId = c.questId;
        // The entries are left as they are constructed; it is their number that decides whether
        // the bonds result plays.
        result->UserInfos.resize(static_cast<size_t>(c.players));
        if (c.rewards == ResultCase::CardAndItems) {
            Ovani::Api::Common::AcquiredItem item, card;
            item.Item = std::make_shared<Ovani::Api::Common::Item>();
            item.Item->ItemCategory = static_cast<Ovani::ItemCategory>(4);
            item.Item->ItemId = 7;
            item.Item->Count = 300;
            card.UserCard = std::make_shared<Ovani::Utility::UserCard>();
            card.UserCard->CardId = 1001;
            // The item comes before the card in the list although the card's production is
            // expected first, so the chain has to sort by kind and cannot just follow the list.
            // The dialog still shows the first entry, the item.
            result->SRankCompleteRewards = {item, card};
        } else if (c.rewards == ResultCase::CardOnly) {
            Ovani::Api::Common::AcquiredItem card;
            card.UserCard = std::make_shared<Ovani::Utility::UserCard>();
            card.UserCard->CardId = 1001;
            result->SRankCompleteRewards = {card};
        } else if (c.rewards == ResultCase::CharmOnly) {
            Ovani::Api::Common::AcquiredItem charm;
            charm.UserCharm = std::make_shared<Ovani::Utility::UserCharm>();
            charm.UserCharm->CharmId = 33;
            result->SRankCompleteRewards = {charm};
        }
        if (c.tickets) {
            Ovani::Api::Common::AcquiredItem ticket;
            ticket.Item = std::make_shared<Ovani::Api::Common::Item>();
            ticket.Item->ItemId = 90;
            ticket.Item->Count = 1;
            result->ExQuestTicketRewards = {ticket};
        }
        Ovani::Api::Game::GameResultStore::Instance().gameResultInfo = result;
    }
    // Builds two events, with event 8 listed before event 7. Event 8 uses groups 80 to 82, so a
    // search for the played group 50 has to pass over it and go on to event 7. The warm-up, main
    // and extra rows each place group 50 in a different role of event 7.
    void ArrangeEvent(const ResultCase& c) {
        using Round = Ovani::Master::RegularEventWarmupRound;
        auto schedule = [](uint32_t id, uint32_t eventId, uint32_t endAt) {
            Ovani::Master::RegularEventSchedule s;
            s.Id = id;
            s.RegularEventId = eventId;
            s.StartAt = 0;
            s.EndAt = endAt;
            return s;
        };
        auto event = [](uint32_t id, uint32_t main, uint32_t ex) {
            Ovani::Master::RegularEvent e;
            e.Id = id;
            e.MainQuestGroupId = main;
            e.ExQuestGroupId = ex;
            return e;
        };
        auto round = [](uint32_t id, uint32_t eventId, uint32_t groupId, uint32_t number) {
            Round r;
            r.Id = id;
            r.RegularEventId = eventId;
            r.QuestGroupId = groupId;
            r.RoundNumber = number;
            return r;
        };
        std::vector<Round> rounds = {round(80, 8, 82, 1)};  // the event walked past has its own round
        const std::map<ResultCase::Event, std::vector<uint32_t>> groupsOfRounds = {
            {ResultCase::WarmUpLast, {48, 49, 50}}, {ResultCase::WarmUpRound1, {50, 51, 52}}, {ResultCase::WarmUpRound2, {49, 50, 52}}};
        auto it = groupsOfRounds.find(c.event);
        // Rows that are not about warm-up give event 7 the rounds 41 to 43, so group 50 cannot be
        // taken for one of its rounds.
        const std::vector<uint32_t> groups = it == groupsOfRounds.end() ? std::vector<uint32_t>{41, 42, 43} : it->second;
        // Round numbers start at 1 and follow the list: for WarmUpRound2 the groups 49, 50 and 52
        // become rounds 1, 2 and 3, which makes the played group round 2.
        for (uint32_t i = 0; i < groups.size(); ++i) rounds.push_back(round(70 + i, 7, groups[i], i + 1));
        const bool main = c.event == ResultCase::Main || c.event == ResultCase::MainNoIcon;
        user().SetRegularEventDailySchedule(
            {schedule(2, 8, 0xFFFFFFFFu), schedule(1, 7, c.event == ResultCase::EventClosed ? 1 : 0xFFFFFFFFu)},
            {event(8, 80, 81), event(7, main ? 50 : 40, c.event == ResultCase::Extra ? 50 : 60)}, rounds, {}, {}, {});
        // The main reward icons of the extra group's quests (none for its hardest one).
        Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();
        auto* master = Engine::SceneObject::Create("Master")->AddComponent<Ovani::Master::MasterDataManager>();
        auto icon = [](uint32_t questId, uint32_t itemId) {
            return master_test::Make<Ovani::Master::QuestMainRewardIcon>([&](Ovani::Master::QuestMainRewardIcon& i) {
                i.Id = questId;
                i.ItemCategory = static_cast<Ovani::Master::ItemCategory>(1);
                i.ItemId = itemId;
            });
        };
        const master_test::Bytes key(32, 7), iv(16, 9);
        // Quests 602 and 603 tie for the highest difficulty, and the higher id wins. With both
        // icons the production is therefore expected with 2002; without the icon of 603 it is
        // expected with 0, not with 2001 from quest 602.
        const master_test::Bytes plain = c.event == ResultCase::MainNoIcon ? master_test::Array(icon(602, 2001))
                                                                           : master_test::Array(icon(602, 2001), icon(603, 2002));
        // The table goes in the way the game reads it, as an encrypted buffer, so the same key and
        // IV must be used for packing and for reading.
        master->Deserialize("quest_main_reward_icon", Framework::Packer::Instance().EncryptBuffer(plain, key, iv), key, iv, false);
    }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (auto* modal : manager->activeModalPresenter)
            if (auto* w = dynamic_cast<StandInWindow*>(modal)) names.push_back(w->line().name);
        return names;
    }
    // Dismisses what plays, as the player would, and lists it.
    std::vector<std::string> PlayThrough(OutGameUIHomeFrameWindowPresenter* home) {
        // Each pass waits for a close button that can be tapped, notes the play calls logged since
        // the last pass, taps the button and waits for it to go. What comes back is the order in
        // which the windows played.
        std::vector<std::string> order;
        // Twelve passes are more than any row has windows. If the chain still runs after them, the
        // loop ends and the caller's check of IsResultChainRunning reports it, so the test does
        // not hang.
        for (int guard = 0; guard < 12 && home->IsResultChainRunning(); ++guard) {
            Engine::SceneObject* tap = nullptr;
            std::string what;
            StepUntil([&] {
                if (!home->IsResultChainRunning()) return true;
                for (const char* name : {StandInNames::ProductionCloseButton, StandInNames::ReceivedRewardCloseButton,
                                         StandInNames::ResultOkButton, StandInNames::RoundReleaseCloseButton}) {
                    for (Engine::SceneObject* node : ui.FindAll(std::string("**/") + name)) {
                        // Being active is not enough, since the button of a window further down
                        // the stack can be active and covered; the one that takes a tap belongs to
                        // the window now playing.
                        if (node->activeInHierarchy() && ui.CanTap(node)) {
                            tap = node;
                            return true;
                        }
                    }
                }
                return false;
            }, 300);
            // Nothing to tap means that the chain ended during the wait or that 300 steps went by
            // without a button.
            if (!tap) break;
            for (const auto& call : calls()) {
                // Loads, initializations and other calls in the log are left out. The find over
                // order keeps a call from being added again, because every pass reads the log from
                // its start; a call logged twice with the same arguments is therefore listed once.
                if ((call.find(".PlayAnimation") != std::string::npos || call.find(".PlayRoundRelease") != std::string::npos ||
                     call == "ReceivedReward.OnShowDialog") &&
                    std::find(order.begin(), order.end(), call) == order.end()) {
                    order.push_back(call);
                    // Taken before the tap, while the window still waits, so it holds the header
                    // and footer state the player sees during that window.
                    modeWhilePlaying[call] = manager->modalMode;
                }
            }
            ui.Tap(tap);
            // Without this wait the next pass could find the same button while its window is still
            // closing and tap it twice.
            StepUntil([&] { return !tap->activeInHierarchy() || !ui.CanTap(tap); }, 60);
        }
        return order;
    }
    // The modal mode while each of PlayThrough's windows waited for its tap.
    std::map<std::string, OutGameUIModalMode> modeWhilePlaying;
};

TEST_P(HomeResultTest, RebuildsTheScreensUnderTheResultAndPlaysInOrder) {
    const ResultCase& c = GetParam();
    Arrange(c);
    Enter();
    auto* home = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
    ASSERT_NE(home, nullptr);
    // Checked before any window is dismissed, so the transition must be consumed by the time the
    // frame is entered and not at the end of the chain.
    EXPECT_EQ(user().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None) << "consumed on every way out";
    // Read before PlayThrough, because dismissing the windows takes them off the stack.
    EXPECT_EQ(Stack(), c.stack) << "the stack the frame becomes visible with";
    EXPECT_EQ(PlayThrough(home), c.order);
    EXPECT_FALSE(home->IsResultChainRunning());
    // The chain can be over while the last window still plays its exit, so the back key's blocks
    // are awaited and not read at once.
    EXPECT_TRUE(StepUntil([&] { return BackKeyBlocks() == 0; })) << "the last window's exit ends";
    EXPECT_EQ(manager->modalMode, OutGameUIModalMode::Normal) << "header and footer back";
    for (const auto& call : calls()) {
        // The dialog shows the first reward as an item; a card or a charm as one of its kind.
        if (call.rfind("ReceivedReward.Initialize(", 0) == 0) {
            // The arguments are category, id, count and the title of the played group. A charm
            // goes in as category 12 and a card as category 1, each with a count of 1, while the
            // item keeps its own 4, 7 and 300.
            EXPECT_EQ(call, c.rewards == ResultCase::CharmOnly  ? "ReceivedReward.Initialize(12,33,1,森)"
                            : c.rewards == ResultCase::CardOnly ? "ReceivedReward.Initialize(1,1001,1,森)"
                                                                : "ReceivedReward.Initialize(4,7,300,森)");
        }
        if (call.rfind("SRankComplete", 0) == 0 && call.find(".Initialize(") != std::string::npos) {
            // One prefix matches both the card and the item production, so the comparison also
            // checks that the right one of the two was made.
            EXPECT_EQ(call, c.rewards == ResultCase::CharmOnly ? "SRankCompleteItem.Initialize(12,33)"
                                                                : "SRankCompleteCard.Initialize(1001)");
        }
    }
    std::vector<std::string> eventCalls;
    for (const auto& call : calls()) {
        // Picks out the event windows by name. Of their calls only Initialize and
        // SetIsRoundRelease are compared, so the log may hold other calls of these windows without
        // upsetting the rows.
        const bool eventWindow = call.rfind("Event", 0) == 0 || call.rfind("StageClearProduction.", 0) == 0 ||
                                 call.rfind("ExtraStageProduction.", 0) == 0;
        if (eventWindow && (call.find(".Initialize(") != std::string::npos || call.find(".SetIsRoundRelease(") != std::string::npos))
            eventCalls.push_back(call);
    }
    // Compares the full list for every row, so a row outside events, whose list is empty, fails if
    // an event window was initialized.
    EXPECT_EQ(eventCalls, c.eventCalls);
    // The stage productions play with header and footer still hidden; the round release after
    // they are back.
    for (const auto& [call, mode] : modeWhilePlaying) {
        if (call.rfind("StageClearProduction.", 0) == 0 || call.rfind("ExtraStageProduction.", 0) == 0) {
            EXPECT_EQ(mode, OutGameUIModalMode::NoHeaderFooter) << call;
        }
        if (call.rfind("EventWarmUpStage.", 0) == 0 || call.rfind("SRankComplete", 0) == 0) {
            EXPECT_EQ(mode, OutGameUIModalMode::Normal) << call;
        }
    }
}

// The group of category 2 has a group select between mode select and stage select; the rows of
// category 3 go straight to the stage select. In every stack the results window comes last and so
// lies on top.
const std::vector<std::string> kResource = {"ModeSelect", "GroupSelect", "StageSelect", "InGameResult"};
// The two event stacks differ in their third screen: the warm-up stage for a round's group, the
// main stage for the main group.
const std::vector<std::string> kWarmUp = {"ModeSelect", "EventStageTop", "EventWarmUpStage", "InGameResult"};
const std::vector<std::string> kMain = {"ModeSelect", "EventStageTop", "EventMainStage", "InGameResult"};

// The rows differ from their neighbours in few fields, so a failing name points at a rule: the
// daily limit, the number of players, the kind of reward or the group's place in the event. Both
// round release rows carry rewards, and the row without rewards expects the same screens but no
// release. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeResultTest,
    ::testing::Values(
        ResultCase{"Resource", 501, 2, 3, 1, 1, ResultCase::None, false, kResource, {"InGameResult.PlayAnimation(501)"}},
        ResultCase{"Materia", 501, 3, 3, 1, 1, ResultCase::None, false, {"ModeSelect", "StageSelect", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)"}},
        ResultCase{"DailyLimitReached", 501, 2, 3, 3, 1, ResultCase::None, false, {"ModeSelect", "GroupSelect", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)"}},
        ResultCase{"LimitZeroNeverBlocks", 501, 3, 0, 9, 1, ResultCase::None, false,
                   {"ModeSelect", "StageSelect", "InGameResult"}, {"InGameResult.PlayAnimation(501)"}},
        ResultCase{"TwoPlayersShowTheBondsResult", 501, 3, 0, 0, 2, ResultCase::None, false,
                   {"ModeSelect", "StageSelect", "InGameResultKizuna", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "InGameResultKizuna.PlayAnimation(501)"}},
        ResultCase{"CardBeforeItems", 501, 3, 0, 0, 1, ResultCase::CardAndItems, false,
                   {"ModeSelect", "StageSelect", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "SRankCompleteCard.PlayAnimation(1001)", "ReceivedReward.OnShowDialog"}},
        ResultCase{"CardOnly", 501, 3, 0, 0, 1, ResultCase::CardOnly, false, {"ModeSelect", "StageSelect", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "SRankCompleteCard.PlayAnimation(1001)", "ReceivedReward.OnShowDialog"}},
        ResultCase{"CharmOnly", 501, 3, 0, 0, 1, ResultCase::CharmOnly, false, {"ModeSelect", "StageSelect", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "SRankCompleteItem.PlayAnimation(12,33)", "ReceivedReward.OnShowDialog"}},
        ResultCase{"UnknownQuestResultsOnly", 777, 3, 0, 0, 1, ResultCase::None, false, {"InGameResult"},
                   {"InGameResult.PlayAnimation(777)"}},
        ResultCase{"MissingResultSkipsTheChain", 501, 3, 0, 0, 1, ResultCase::None, true, {}, {}},
        ResultCase{"EventWarmUpLastRoundCelebratesTheClear", 501, 4, 0, 0, 2, ResultCase::CardAndItems, false,
                   {"ModeSelect", "EventStageTop", "EventWarmUpStage", "InGameResultKizuna", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "InGameResultKizuna.PlayAnimation(501)",
                    "StageClearProduction.PlayAnimation()", "SRankCompleteCard.PlayAnimation(1001)", "ReceivedReward.OnShowDialog"},
                   ResultCase::WarmUpLast, false,
                   {"EventStageTop.Initialize(7)", "StageClearProduction.Initialize()", "EventWarmUpStage.Initialize(7,false,false)"}},
        ResultCase{"EventWarmUpRound1ReleasesRound2", 501, 4, 0, 0, 1, ResultCase::CardAndItems, false, kWarmUp,
                   {"InGameResult.PlayAnimation(501)", "SRankCompleteCard.PlayAnimation(1001)", "ReceivedReward.OnShowDialog",
                    "EventWarmUpStage.PlayRoundReleaseAnimation"},
                   ResultCase::WarmUpRound1, false,
                   {"EventStageTop.Initialize(7)", "EventWarmUpStage.SetIsRoundRelease(true)",
                    "EventWarmUpStage.Initialize(7,true,false)"}},
        ResultCase{"EventWarmUpRound2ReleasesRound3", 501, 4, 0, 0, 1, ResultCase::CharmOnly, false, kWarmUp,
                   {"InGameResult.PlayAnimation(501)", "SRankCompleteItem.PlayAnimation(12,33)", "ReceivedReward.OnShowDialog",
                    "EventWarmUpStage.PlayRoundReleaseAnimation"},
                   ResultCase::WarmUpRound2, false,
                   {"EventStageTop.Initialize(7)", "EventWarmUpStage.SetIsRoundRelease(true)",
                    "EventWarmUpStage.Initialize(7,false,true)"}},
        ResultCase{"EventWarmUpWithoutRewardsReleasesNothing", 501, 4, 0, 0, 1, ResultCase::None, false, kWarmUp,
                   {"InGameResult.PlayAnimation(501)"}, ResultCase::WarmUpRound1, false,
                   {"EventStageTop.Initialize(7)", "EventWarmUpStage.SetIsRoundRelease(false)",
                    "EventWarmUpStage.Initialize(7,false,false)"}},
        ResultCase{"EventMainWithTicketsShowsTheExtraStage", 501, 4, 0, 0, 2, ResultCase::None, false,
                   {"ModeSelect", "EventStageTop", "EventMainStage", "InGameResultKizuna", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "InGameResultKizuna.PlayAnimation(501)",
                    "ExtraStageProduction.PlayAnimation(2002)"},
                   ResultCase::Main, true,
                   {"EventStageTop.Initialize(7)", "EventMainStage.Initialize(7,50)", "ExtraStageProduction.Initialize(2002)"}},
        ResultCase{"EventMainHardestExtraQuestWithoutIconGivesCard0", 501, 4, 0, 0, 1, ResultCase::None, false, kMain,
                   {"InGameResult.PlayAnimation(501)", "ExtraStageProduction.PlayAnimation(0)"}, ResultCase::MainNoIcon, true,
                   {"EventStageTop.Initialize(7)", "EventMainStage.Initialize(7,50)", "ExtraStageProduction.Initialize(0)"}},
        ResultCase{"EventMainWithoutTickets", 501, 4, 0, 0, 1, ResultCase::None, false, kMain, {"InGameResult.PlayAnimation(501)"},
                   ResultCase::Main, false, {"EventStageTop.Initialize(7)", "EventMainStage.Initialize(7,50)"}},
        ResultCase{"EventExtraStopsAtTheTop", 501, 4, 0, 0, 1, ResultCase::None, false,
                   {"ModeSelect", "EventStageTop", "InGameResult"}, {"InGameResult.PlayAnimation(501)"}, ResultCase::Extra, true,
                   {"EventStageTop.Initialize(7)"}},
        ResultCase{"EventNoLongerOpenResultsOnly", 501, 4, 0, 0, 1, ResultCase::None, false, {"InGameResult"},
                   {"InGameResult.PlayAnimation(501)"}, ResultCase::EventClosed, true, {}}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// A result whose group's schedule ended meanwhile rebuilds no screen and gives the results; an
// event group's then gives the stage-closed notice, which the chain waits on, a Materia group's
// nothing more.
class HomeResultClosedGroupTest : public HomeResultTest {
protected:
    // Plays a result whose group closed during the battle, with category 4 for an event's group
    // and any other for the rest. The expectations stand in the body, so the stack and order of
    // the case stay empty and unused.
    void PlayTheResultOfAClosedGroup(int32_t category) {
        ResultCase c{"GroupClosed", 501, category, 0, 0, 1, ResultCase::None, false, {}, {}};
        c.groupClosed = true;
        Arrange(c);
        Enter();
        auto* home = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(Stack(), std::vector<std::string>{"InGameResult"}) << "no screen is rebuilt";
        EXPECT_EQ(PlayThrough(home), std::vector<std::string>{"InGameResult.PlayAnimation(501)"});
        Engine::SceneObject* ok = nullptr;
        // Run once per step by StepUntil, and leaves the button it finds in ok for the tap that
        // follows. Title and body must both match, so another text dialog is not mistaken for the
        // notice, and it turns true only when the button takes a tap.
        auto notice = [&] {
            for (auto* dialog : manager->activeDialogPresenter) {
                auto* text = dynamic_cast<OutGameUISimpleTextDialogWindowPresenter*>(dialog);
                if (text && text->dialogWindow()->titleText->text() == "挑戦期間終了" && text->bodyView() &&
                    text->bodyView()->bodyText->text() == "イベントの挑戦期間は終了しています") {
                    if (auto* button = text->dialogWindow()->GetLayoutFooterButton(0)) ok = button->sceneObject();
                }
            }
            return ok && ui.CanTap(ok);
        };
        if (category == 4) {
            ASSERT_TRUE(StepUntil(notice)) << "the event's stage-closed notice follows the results";
            // The notice is open and not yet answered, so a chain that had already ended here
            // would not have waited for it.
            EXPECT_TRUE(home->IsResultChainRunning()) << "the chain waits on the notice";
            ASSERT_TRUE(ui.Tap(ok));
        } else {
            // Nothing is expected to appear, so the wait is cut to 30 steps; the default wait
            // would only make a passing test slower.
            EXPECT_FALSE(StepUntil(notice, 30)) << "no notice for a group that is not an event's";
        }
        EXPECT_TRUE(StepUntil([&] { return !home->IsResultChainRunning() && BackKeyBlocks() == 0; }));
        EXPECT_EQ(user().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None);
    }
};

TEST_F(HomeResultClosedGroupTest, AnEventGroupGivesTheResultsThenTheStageClosedNotice) { PlayTheResultOfAClosedGroup(4); }
TEST_F(HomeResultClosedGroupTest, AMateriaGroupGivesTheResultsOnly) { PlayTheResultOfAClosedGroup(3); }

// A screen whose load fails, and a factory that gives it for the stage select.
class ResultFailingWindow final : public OutGameUIBaseWindowPresenter {
public:
    // The co_return after the throw is not reached, but it makes the function a coroutine. The
    // exception then travels in the task and comes out where the task is awaited; without it the
    // call itself would throw.
    Engine::Task<void> LoadWindow() override {
        throw std::runtime_error("the stage select's template is missing");
        co_return;
    }
    Engine::Task<void> Show(bool) override { co_return; }

protected:
    Engine::Task<void> LoadView() override { co_return; }
    Engine::Task<void> OnWillShow() override { co_return; }
    void OnShow() override {}
    void OnHide() override {}
};

class ResultFailingStageSelect final : public IOutGameScreenFactory {
public:
    std::shared_ptr<OutGameUIBaseWindowPresenter> CreateScreen(std::string_view name) override {
        if (name == HomeScreenNames::StageSelect) return std::make_shared<ResultFailingWindow>();
        return shipping.CreateScreen(name);
    }
    StandInScreenFactory shipping;
};

// A chain that fails half-way (the stage select cannot load) still consumes the transition, so
// the next visit of Home runs no chain again; the out-game's start fails with it, which says so
// and goes back to the title (whose start clears the back key's blocks, so they are not counted).
class HomeResultFailureTest : public HomeResultTest {
protected:
    // Overrides the inherited TearDown without calling it, so checks added to the base do not run
    // here. The loading display must be back at zero even though the start failed.
    void TearDown() override { EXPECT_EQ(Loading(), 0); }
};

TEST_F(HomeResultFailureTest, AChainThatFailsHalfWayStillConsumesTheTransition) {
    // Provided before Enter, so the screens of the chain are made by the failing factory.
    world_.Provide<IOutGameScreenFactory>(std::make_shared<ResultFailingStageSelect>());
    Engine::LogCapture log;
    const ResultCase c{"Materia", 501, 3, 0, 0, 1, ResultCase::None, false, {}, {}};
    Arrange(c);
    Enter();
    EXPECT_EQ(user().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None);
    // The stack is built from the bottom up, so the mode select has been initialized once by the
    // time the stage select fails.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "ModeSelect.Initialize()"), 1) << "the steps before the failure ran";
    // The dot in the prefix limits the count to the results window itself; calls of
    // InGameResultKizuna do not match.
    EXPECT_EQ(std::count_if(calls().begin(), calls().end(), [](const std::string& call) { return call.rfind("InGameResult.", 0) == 0; }), 0)
        << "the steps after it did not run";
    EXPECT_TRUE(manager->startTask().IsFaulted());
    // The logged line ends in the text thrown by LoadWindow, which ties the failed start to this
    // very exception.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the out-game did not start: the stage select's template is missing"));
}

// Right after a sign-in with a login bonus pending: the results first, then the reload notice,
// whose close brings Home back with the bonus and the news.
class HomeResultReloadTest : public HomeResultTest {};

TEST_F(HomeResultReloadTest, AResultWithABonusPendingEndsInTheReloadNoticeAndItsCloseRunsTheArrivalChain) {
    auto master = std::make_shared<LoginBonusMaster>();
    // Campaign 5 has to match the LoginBonusId set below; it is also the 5 in the animation call
    // awaited later.
    master->campaigns = {{5, {Ovani::LoginBonusType::Permanet, 7}}};
    world_.Provide<Ovani::Utility::IUserDataMasterSource>(master);
    Ovani::Utility::UserLoginBonusInfo bonus;
    bonus.LoginBonusId = 5;
    bonus.LoginBonusItemId = 501;
    user().SetLoginBonusInfo({bonus});
    // This flag is what makes the bonus pending. It must outlast the results and fall once the
    // bonus has played, and the test checks both.
    user().IsFirstVisitHomeAfterSignIn = true;
    const ResultCase c{"Materia", 501, 3, 0, 0, 1, ResultCase::None, false, {}, {}};
    Arrange(c);
    Enter();
    auto* home = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
    ASSERT_NE(home, nullptr);
    // Entering Home has already put up the results at this point, so the bonus must not even have
    // been loaded.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "LoginBonus.Load"), 0) << "no bonus under a result";
    EXPECT_EQ(PlayThrough(home), std::vector<std::string>{"InGameResult.PlayAnimation(501)"});
    EXPECT_TRUE(user().IsFirstVisitHomeAfterSignIn) << "the bonus is still pending";
    Engine::SceneObject* ok = nullptr;
    // The chain goes on to the notice by itself after the results. Its button is looked up on each
    // step and tapped only once it takes taps, since the dialog needs frames to open.
    ASSERT_TRUE(StepUntil([&] {
        for (auto* dialog : manager->activeDialogPresenter) {
            auto* text = dynamic_cast<OutGameUISimpleTextDialogWindowPresenter*>(dialog);
            if (text && text->dialogWindow()->titleText->text() == "ログインボーナス") {
                if (auto* button = text->dialogWindow()->GetLayoutFooterButton(0)) ok = button->sceneObject();
            }
        }
        return ok && ui.CanTap(ok);
    }));
    ASSERT_TRUE(ui.Tap(ok));
    // The bonus plays first and the news opens after it is closed, so each window is awaited
    // before its close button is looked for.
    ASSERT_TRUE(StepUntil([&] { return std::count(calls().begin(), calls().end(), "LoginBonus.PlayAnimation(5)") == 1; }))
        << "closing the notice reloads Home, which plays the bonus";
    EXPECT_FALSE(user().IsFirstVisitHomeAfterSignIn);
    ASSERT_TRUE(ui.Tap(ui.FindByName(StandInNames::ProductionCloseButton)));
    ASSERT_TRUE(StepUntil([&] { return std::count(calls().begin(), calls().end(), "NewsWebView.OnShowDialog") == 1; }));
    ASSERT_TRUE(ui.Tap(ui.FindByName(StandInNames::NewsCloseButton)));
    // Uses the pointer taken before the reload, so the test relies on the reload keeping the same
    // home presenter.
    EXPECT_TRUE(StepUntil([&] { return !home->IsArrivalChainRunning() && BackKeyBlocks() == 0; }));
}

}  // namespace
}  // namespace outgame_test
