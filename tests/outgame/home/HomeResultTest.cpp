// The home frame's post-battle chain over the stand-in windows: the stack the frame becomes
// visible with, per result case, and the order the results, bonds result, S-rank rewards and
// notices play in; the transition is consumed on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../window/OutGameFixture.h"
#include "LoginBonusMaster.h"
#include "net/api/game/GameRequests.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;
using Ovani::Api::Game::GameResultInfo;

struct ResultCase {
    const char* name;
    uint32_t questId;
    int32_t category;      // of the played quest's group
    uint32_t limit, clears;  // the group's daily limit and today's clears
    int players;
    enum Rewards { None, CardAndItems, CharmOnly } rewards;
    bool noResult;
    std::vector<std::string> stack;  // modals bottom to top when the frame shows
    std::vector<std::string> order;  // what plays, in order
};

class HomeResultTest : public OutGameServicesTest, public ::testing::WithParamInterface<ResultCase> {
protected:
    void Arrange(const ResultCase& c) {
        user().SavedData().UserCode = 12345;
        Ovani::Master::QuestGroupSchedule schedule;
        schedule.QuestGroupId = 50;
        schedule.StartAt = 0;
        schedule.EndAt = 0xFFFFFFFFu;
        schedule.DailyClearLimit = c.limit;
        Ovani::Master::QuestGroup group;
        group.Id = 50;
        group.Title = "森";
        group.QuestCategory = c.category;
        Ovani::Master::Quest quest;
        quest.Id = 501;
        quest.GroupId = 50;
        user().SetQuestDailySchedule({schedule}, {group}, {quest});
        Ovani::Utility::UserQuestGroup record;
        record.QuestGroupId = 50;
        record.DailyClearCount = c.clears;
        user().SetUserQuestGroups({record});
        user().outGameTransitionID = Ovani::Utility::OutGameTransitionID::HomeResult;
        if (c.noResult) return;
        auto result = std::make_shared<GameResultInfo>();
        result->GameInfo = std::make_shared<Ovani::Api::Game::GameInfoForResult>();
        result->GameInfo->QuestId = c.questId;
        result->UserInfos.resize(static_cast<size_t>(c.players));
        if (c.rewards == ResultCase::CardAndItems) {
            Ovani::Api::Common::AcquiredItem item, card;
            item.Item = std::make_shared<Ovani::Api::Common::Item>();
            item.Item->ItemCategory = static_cast<Ovani::ItemCategory>(4);
            item.Item->ItemId = 7;
            item.Item->Count = 300;
            card.UserCard = std::make_shared<Ovani::Utility::UserCard>();
            card.UserCard->CardId = 1001;
            result->SRankCompleteRewards = {item, card};
        } else if (c.rewards == ResultCase::CharmOnly) {
            Ovani::Api::Common::AcquiredItem charm;
            charm.UserCharm = std::make_shared<Ovani::Utility::UserCharm>();
            charm.UserCharm->CharmId = 33;
            result->SRankCompleteRewards = {charm};
        }
        Ovani::Api::Game::GameResultStore::Instance().gameResultInfo = result;
    }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (auto* modal : manager->activeModalPresenter)
            if (auto* w = dynamic_cast<StandInWindow*>(modal)) names.push_back(w->line().name);
        return names;
    }
    // Dismisses what plays, as the player would, and lists it.
    std::vector<std::string> PlayThrough(OutGameUIHomeFrameWindowPresenter* home) {
        std::vector<std::string> order;
        for (int guard = 0; guard < 12 && home->IsResultChainRunning(); ++guard) {
            Engine::SceneObject* tap = nullptr;
            std::string what;
            StepUntil([&] {
                if (!home->IsResultChainRunning()) return true;
                for (const char* name : {StandInNames::ProductionCloseButton, StandInNames::ReceivedRewardCloseButton,
                                         StandInNames::ResultOkButton}) {
                    for (Engine::SceneObject* node : ui.FindAll(std::string("**/") + name)) {
                        if (node->activeInHierarchy() && ui.CanTap(node)) {
                            tap = node;
                            return true;
                        }
                    }
                }
                return false;
            }, 300);
            if (!tap) break;
            for (const auto& call : calls()) {
                if ((call.find(".PlayAnimation") != std::string::npos || call == "ReceivedReward.OnShowDialog") &&
                    std::find(order.begin(), order.end(), call) == order.end())
                    order.push_back(call);
            }
            ui.Tap(tap);
            StepUntil([&] { return !tap->activeInHierarchy() || !ui.CanTap(tap); }, 60);
        }
        return order;
    }
};

TEST_P(HomeResultTest, RebuildsTheScreensUnderTheResultAndPlaysInOrder) {
    const ResultCase& c = GetParam();
    Arrange(c);
    Enter();
    auto* home = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(user().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None) << "consumed on every way out";
    EXPECT_EQ(Stack(), c.stack) << "the stack the frame becomes visible with";
    EXPECT_EQ(PlayThrough(home), c.order);
    EXPECT_FALSE(home->IsResultChainRunning());
    EXPECT_TRUE(StepUntil([&] { return BackKeyBlocks() == 0; })) << "the last window's exit ends";
    EXPECT_EQ(manager->modalMode, OutGameUIModalMode::Normal) << "header and footer back";
    for (const auto& call : calls()) {
        if (call.rfind("ReceivedReward.Initialize(", 0) == 0) {
            EXPECT_EQ(call, c.rewards == ResultCase::CharmOnly ? "ReceivedReward.Initialize(12,33,1,森)"
                                                                : "ReceivedReward.Initialize(4,7,300,森)");
        }
        if (call.rfind("SRankComplete", 0) == 0 && call.find(".Initialize(") != std::string::npos) {
            EXPECT_EQ(call, c.rewards == ResultCase::CharmOnly ? "SRankCompleteItem.Initialize(12,33)"
                                                                : "SRankCompleteCard.Initialize(1001)");
        }
    }
}

const std::vector<std::string> kResource = {"ModeSelect", "GroupSelect", "StageSelect", "InGameResult"};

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
        ResultCase{"CharmOnly", 501, 3, 0, 0, 1, ResultCase::CharmOnly, false, {"ModeSelect", "StageSelect", "InGameResult"},
                   {"InGameResult.PlayAnimation(501)", "SRankCompleteItem.PlayAnimation(12,33)", "ReceivedReward.OnShowDialog"}},
        ResultCase{"UnknownQuestResultsOnly", 777, 3, 0, 0, 1, ResultCase::None, false, {"InGameResult"},
                   {"InGameResult.PlayAnimation(777)"}},
        ResultCase{"MissingResultSkipsTheChain", 501, 3, 0, 0, 1, ResultCase::None, true, {}, {}}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// Right after a sign-in with a login bonus pending: the results first, then the reload notice,
// whose close brings Home back with the bonus and the news.
class HomeResultReloadTest : public HomeResultTest {};

TEST_F(HomeResultReloadTest, AResultWithABonusPendingEndsInTheReloadNoticeAndItsCloseRunsTheArrivalChain) {
    auto master = std::make_shared<LoginBonusMaster>();
    master->campaigns = {{5, {Ovani::LoginBonusType::Permanet, 7}}};
    world_.Provide<Ovani::Utility::IUserDataMasterSource>(master);
    Ovani::Utility::UserLoginBonusInfo bonus;
    bonus.LoginBonusId = 5;
    bonus.LoginBonusItemId = 501;
    user().SetLoginBonusInfo({bonus});
    user().IsFirstVisitHomeAfterSignIn = true;
    const ResultCase c{"Materia", 501, 3, 0, 0, 1, ResultCase::None, false, {}, {}};
    Arrange(c);
    Enter();
    auto* home = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "LoginBonus.Load"), 0) << "no bonus under a result";
    EXPECT_EQ(PlayThrough(home), std::vector<std::string>{"InGameResult.PlayAnimation(501)"});
    EXPECT_TRUE(user().IsFirstVisitHomeAfterSignIn) << "the bonus is still pending";
    Engine::SceneObject* ok = nullptr;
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
    ASSERT_TRUE(StepUntil([&] { return std::count(calls().begin(), calls().end(), "LoginBonus.PlayAnimation(5)") == 1; }))
        << "closing the notice reloads Home, which plays the bonus";
    EXPECT_FALSE(user().IsFirstVisitHomeAfterSignIn);
    ASSERT_TRUE(ui.Tap(ui.FindByName(StandInNames::ProductionCloseButton)));
    ASSERT_TRUE(StepUntil([&] { return std::count(calls().begin(), calls().end(), "NewsWebView.OnShowDialog") == 1; }));
    ASSERT_TRUE(ui.Tap(ui.FindByName(StandInNames::NewsCloseButton)));
    EXPECT_TRUE(StepUntil([&] { return !home->IsArrivalChainRunning() && BackKeyBlocks() == 0; }));
}

}  // namespace
}  // namespace outgame_test
