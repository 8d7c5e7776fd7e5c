// The arrival chain of the first home visit after a sign-in: the day's login bonuses laid over the
// frame and played by type and id, the ones that do not qualify left out, then the news; and
// nothing on a second visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../window/OutGameFixture.h"
#include "data/user/UserDataMasterSource.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace outgame_test {
namespace {

using namespace Ovani::OutGame;
using Ovani::Utility::LoginBonusItemRow;
using Ovani::Utility::UserLoginBonusInfo;

// The login bonus campaigns of the master data: a type and a number of days each.
class LoginBonusMaster final : public Ovani::Utility::IUserDataMasterSource {
public:
    // Keyed by campaign id. A test fills it before signing in; an id left out has neither a type
    // nor any item rows.
    std::map<uint32_t, std::pair<Ovani::LoginBonusType, int>> campaigns;
    // This and the other queries unrelated to login bonuses give fixed or empty answers, enough to
    // satisfy the interface.
    uint32_t GetPlayerRankIndex(uint64_t) const override { return 1; }
    std::optional<Ovani::Utility::PlayerRankRow> GetPlayerRank(uint32_t) const override { return std::nullopt; }
    uint32_t MaxPlayerRank() const override { return 1; }
    std::optional<std::string> GetCommonConstant(std::string_view) const override { return std::nullopt; }
    std::optional<Ovani::Master::Mission> GetMission(uint64_t) const override { return std::nullopt; }
    std::vector<uint32_t> GetKizunaRewardPoints(uint32_t) const override { return {}; }
    std::optional<Ovani::LoginBonusType> GetLoginBonusType(uint32_t id) const override {
        auto it = campaigns.find(id);
        return it == campaigns.end() ? std::nullopt : std::optional(it->second.first);
    }
    std::vector<LoginBonusItemRow> GetLoginBonusItems(uint32_t id) const override {
        std::vector<LoginBonusItemRow> rows;
        auto it = campaigns.find(id);
        // The loop condition also covers an unknown id: the end iterator is tested before it is
        // read, so such an id yields no rows. Days count from 1.
        for (int day = 1; it != campaigns.end() && day <= it->second.second; ++day) {
            LoginBonusItemRow row;
            // Row ids stay distinct between campaigns while a campaign has fewer than 100 days:
            // campaign 5 with 7 days gets 501 to 507. SignInWith builds its item ids by the same
            // formula, so the two must change together.
            row.Id = id * 100 + static_cast<uint32_t>(day);
            row.LoginBonusId = id;
            row.Idx = static_cast<uint32_t>(day);
            rows.push_back(row);
        }
        return rows;
    }
    std::optional<Ovani::Utility::SpecialBoxRow> GetSpecialBox(uint32_t) const override { return std::nullopt; }
};

class HomeArrivalTest : public OutGameServicesTest {
protected:
    // The world is handed the same object the fixture keeps, so campaigns a test assigns
    // afterwards are the ones the services read.
    HomeArrivalTest() : master(std::make_shared<LoginBonusMaster>()) {
        world_.Provide<Ovani::Utility::IUserDataMasterSource>(master);
    }
    // Signs in with these campaigns' bonuses pending and enters the out-game.
    void SignInWith(const std::vector<uint32_t>& ids) {
        user().SavedData().UserCode = 12345;
        std::vector<UserLoginBonusInfo> infos;
        for (uint32_t id : ids) {
            UserLoginBonusInfo info;
            info.LoginBonusId = id;
            // Points at the campaign's first day, the row that GetLoginBonusItems makes for day 1.
            info.LoginBonusItemId = id * 100 + 1;
            infos.push_back(info);
        }
        // The pending bonuses and the first-visit flag have to be in place before Enter(), which
        // brings up the home frame whose arrival chain uses them.
        user().SetLoginBonusInfo(infos);
        user().IsFirstVisitHomeAfterSignIn = true;
        Enter();
        // Stays null if the frame entered is not the home frame.
        home_ = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter);
    }
    // The productions in the order they played ("LoginBonus.PlayAnimation(3)"), each dismissed
    // as the player would.
    std::vector<std::string> PlayThrough() {
        // At most 20 productions, so a chain that keeps playing cannot hang the test. Each round
        // waits for one more play than already dismissed, or for the news.
        for (size_t played = 0; played < 20; ++played) {
            if (!StepUntil([&] { return Count("NewsWebView.OnShowDialog") > 0 || Plays().size() > played; }, 300)) break;
            // The wait also ends when the news opens. With no new play by then, the bonuses are
            // over and there is nothing left to dismiss.
            if (Plays().size() == played) break;
            Engine::SceneObject* close = TopClose();
            // A production that cannot be dismissed ends the loop, and the plays recorded so far
            // are returned for the comparison.
            if (!close || !ui.Tap(close)) break;
        }
        return Plays();
    }
    std::vector<std::string> Plays() {
        std::vector<std::string> plays;
        // The leading dot and open bracket match both the LoginBonus and the EventLoginBonus
        // calls, in the order they were recorded.
        for (const auto& c : calls())
            if (c.find(".PlayAnimation(") != std::string::npos) plays.push_back(c);
        return plays;
    }
    // Compares whole strings, arguments included, so "NewsWebView.Initialize(3)" does not count an
    // Initialize with another argument.
    int Count(const std::string& call) { return static_cast<int>(std::count(calls().begin(), calls().end(), call)); }
    Engine::SceneObject* TopClose() {
        if (manager->activeProductionWindows.empty()) return nullptr;
        Engine::SceneObject* found = nullptr;
        // Searches only the window added last. The callback returns true to keep walking and false
        // to stop at the first close button.
        manager->activeProductionWindows.back()->sceneObject()->Walk([&](Engine::SceneObject& n) {
            if (n.name() != StandInNames::ProductionCloseButton) return true;
            found = &n;
            return false;
        });
        return found;
    }

    std::shared_ptr<LoginBonusMaster> master;
    OutGameUIHomeFrameWindowPresenter* home_ = nullptr;
};

using T = Ovani::LoginBonusType;
struct ArrivalCase {
    // Becomes the test's name suffix, so it may hold only letters and digits, as googletest
    // requires, and must be unique in the table.
    const char* what;
    std::map<uint32_t, std::pair<T, int>> campaigns;
    std::vector<uint32_t> pending;
    std::vector<std::string> played;  // each production's line and campaign, in the order played
};

class HomeArrivalTableTest : public HomeArrivalTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(HomeArrivalTableTest, LoginBonusesPlayByTypeThenIdThenTheNewsAndASecondVisitShowsNothing) {
    const ArrivalCase& c = GetParam();
    master->campaigns = c.campaigns;
    SignInWith(c.pending);
    // Compares the whole list, so a bonus that should have been left out fails the case just as a
    // wrong order does.
    EXPECT_EQ(PlayThrough(), c.played);
    ASSERT_TRUE(StepUntil([&] { return Count("NewsWebView.OnShowDialog") == 1; })) << "the news follows the bonuses";
    EXPECT_EQ(Count("NewsWebView.Initialize(3)"), 1);
    EXPECT_TRUE(home_->IsArrivalChainRunning()) << "until the news closes";
    EXPECT_TRUE(user().LoginBonusInfos().empty()) << "shown once";
    EXPECT_FALSE(user().IsFirstVisitHomeAfterSignIn);
    ASSERT_TRUE(ui.Tap(ui.FindByName(StandInNames::NewsCloseButton)));
    ASSERT_TRUE(StepUntil([&] { return !home_->IsArrivalChainRunning(); }));
    // Each played production is disposed of exactly once, whichever of the two kinds it is. The
    // count is taken only after the chain has ended.
    EXPECT_EQ(Count("LoginBonus.Dispose") + Count("EventLoginBonus.Dispose"), static_cast<int>(c.played.size()))
        << "played productions are released together";

    // A second visit of the same sign-in, and Home chosen again: nothing.
    calls().clear();
    Run(manager->ChangeFrame(OutGameUIFrameType::Card, false, LoadType::None));
    Run(manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    Run(manager->ChangeFrame(OutGameUIFrameType::Home, false, LoadType::None));
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(Count("NewsWebView.OnShowDialog"), 0);
}

// Type goes before id: event campaign 2 plays after Permanet 5 although its id is lower and it is
// pending first. Within a type the id decides, so 3 plays before 7 whatever the pending order. In
// the third case the one-day Special campaign plays, while the two-day Special, the Apology and
// the 17-day Permanet do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeArrivalTableTest,
    ::testing::Values(
        ArrivalCase{"Permanet5AndEvent2", {{5, {T::Permanet, 7}}, {2, {T::Event, 7}}}, {2, 5},
                    {"LoginBonus.PlayAnimation(5)", "EventLoginBonus.PlayAnimation(2)"}},
        ArrivalCase{"Permanet7And3", {{7, {T::Permanet, 7}}, {3, {T::Permanet, 7}}}, {7, 3},
                    {"LoginBonus.PlayAnimation(3)", "LoginBonus.PlayAnimation(7)"}},
        ArrivalCase{"OnlyQualifyingOnesShow",
                    {{1, {T::Special, 2}}, {2, {T::Apology, 1}}, {3, {T::Permanet, 17}}, {4, {T::Special, 1}}},
                    {1, 2, 3, 4},
                    {"LoginBonus.PlayAnimation(4)"}},
        ArrivalCase{"NoneThenTheNewsAtOnce", {}, {}, {}}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace outgame_test
