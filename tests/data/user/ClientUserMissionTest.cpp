// The mission screens' list: released missions joined with their master rows, grouped by type,
// highest priority first; the all-clear goal from the player's record; new = in progress and not
// shown yet.
#include "data/user/ClientUserMission.h"

#include <gtest/gtest.h>

#include "UserDataFixture.h"
#include "engine/core/Debug.h"

using namespace Ovani::Utility;
using Ovani::MissionTarget;

namespace {

// Master rows and player records with deliberately different goals go into one session,
// ClientUserMissionList joins them on construction, and the groups are then read back by type. The
// row values are chosen so that each expected result points at a single source: the master table,
// the player's record or the set of displayed ids. The session's master rows and displayed ids are
// filled before the list is built.
class ClientUserMissionTest : public user_test::UserDataTest {};

TEST_F(ClientUserMissionTest, ReleasedMissionsByTypeAndPriorityWithTheirGoalsAndNewFlags) {
    user_test::UserSession s(root_);
    struct Row {
        uint32_t id;
        MissionType type;
        uint32_t priority;
        MissionTarget target;
        uint64_t masterAmount;
    };
    const Row rows[] = {
        {1, MissionType::Challenge, 5, MissionTarget::QuestClear, 3},
        {2, MissionType::Challenge, 9, MissionTarget::LoginCount, 7},
        {3, MissionType::Challenge, 5, MissionTarget::PlayerRank, 10},  // same priority as 1: list order
        {4, MissionType::Weekly, 1, MissionTarget::WeeklyMissionAllClear, 99},
        {5, MissionType::EventDaily, 2, MissionTarget::DailyMissionAllClear, 99},
        {6, MissionType::Event, 2, MissionTarget::EventMissionAllClear, 99},
        {7, MissionType::Event, 3, MissionTarget::GetNCards, 0xFFFFFFFFull},  // read as -1
        {8, MissionType::Weekly, 4, MissionTarget::WeeklyLoginCount, 5},
    };
    // Name and reward are derived from the id, so a record joined to the wrong row shows up:
    // mission 7 has to come back as "mission 7" with a reward count of 70.
    for (const Row& r : rows) {
        Ovani::Master::Mission m;
        m.Id = r.id;
        m.MissionType = r.type;
        m.Priority = r.priority;
        m.MissionTarget = r.target;
        m.MissionTargetAmount = r.masterAmount;
        m.Name = "mission " + std::to_string(r.id);
        m.EndAt = 2'000'000'000;
        m.RewardItemCategory = Ovani::ItemCategory::Crystal;
        m.RewardItemCount = r.id * 10;
        s.master.missions[r.id] = m;
    }
    // Amount and progress default to 0. Mission 2 is recorded that way, so its expected goal of 7
    // can only have come from the master row.
    auto mission = [](uint64_t id, MissionState state, uint64_t amount = 0, uint64_t progress = 0) {
        UserMission m;
        m.MissionId = id;
        m.State = state;
        m.MissionTargetAmount = amount;
        m.ProgressCount = progress;
        return m;
    };
    // Missions 2 and 6 are both in progress, so being listed here is what keeps them from being
    // new. Missions 1 and 4 are in progress too but absent here, and come out new.
    s.user().SetDisplayedMissionIds({2, 6});
    // Mission 1 carries a goal of 50 against the master's 3, and mission 4 carries 12 against 99,
    // so the goal shown tells which side was read.
    const std::vector<UserMission> list = {
        mission(1, MissionState::Progressing, 50, 1), mission(2, MissionState::Progressing),
        mission(3, MissionState::Achieved),           mission(4, MissionState::Progressing, 12),
        mission(5, MissionState::Achieved, 4),        mission(6, MissionState::Progressing, 8),
        mission(7, MissionState::RewardReceived),     mission(8, MissionState::Unreleased),
        mission(42, MissionState::Achieved),  // no master row
    };
    // The capture has to exist before the list is built, because the join and its error for
    // mission 42 happen in the constructor.
    Engine::LogCapture log;
    const ClientUserMissionList missions(list);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "mission 42 has no master row"));

    // A missing group and an empty one both give an empty vector here; the null result is checked
    // on its own with weeklyOnly below.
    auto ids = [&](MissionType type) {
        std::vector<uint32_t> out;
        if (const auto* group = missions.GetClientMissionList(type)) {
            for (const auto& m : *group) out.push_back(m.MissionId);
        }
        return out;
    };
    // Priority 9 puts mission 2 first, then the two with priority 5 keep the order of the records,
    // 1 before 3.
    EXPECT_EQ(ids(MissionType::Challenge), (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_EQ(ids(MissionType::Weekly), (std::vector<uint32_t>{4})) << "the unreleased one is left out";
    EXPECT_EQ(ids(MissionType::Event), (std::vector<uint32_t>{7, 6}));
    EXPECT_EQ(ids(MissionType::EventDaily), (std::vector<uint32_t>{5}));
    EXPECT_EQ(missions.GetAchievedMissionCount(MissionType::Challenge), 1);
    // Mission 7 has had its reward received and mission 6 is still in progress, so neither counts
    // as achieved, though both stay in the group.
    EXPECT_EQ(missions.GetAchievedMissionCount(MissionType::Event), 0);
    EXPECT_EQ(missions.GetAchievedMissionCount(MissionType::EventDaily), 1);

    // A type with no missions gives null rather than an empty group, so callers must check before
    // reading it, while the count accepts such a type and gives 0.
    const ClientUserMissionList weeklyOnly({mission(4, MissionState::Progressing)});
    EXPECT_EQ(weeklyOnly.GetClientMissionList(MissionType::Challenge), nullptr) << "a type without missions";
    EXPECT_EQ(weeklyOnly.GetAchievedMissionCount(MissionType::Challenge), 0);

    // Goal, new flag and the joined fields, mission by mission.
    struct Expect {
        // The index is the position inside the type's sorted group. The amount is signed because
        // the list holds the goal as a signed number, which turns 0xFFFFFFFF into -1.
        MissionType type;
        size_t index;
        uint32_t id;
        int32_t amount;
        bool isNew;
    } expects[] = {
        {MissionType::Challenge, 0, 2, 7, false},    // shown before
        {MissionType::Challenge, 1, 1, 3, true},     // not an all-clear target: the master's goal
        {MissionType::Challenge, 2, 3, 10, false},   // achieved is never new
        {MissionType::Weekly, 0, 4, 12, true},       // all-clear: the player's goal
        {MissionType::EventDaily, 0, 5, 4, false},
        {MissionType::Event, 0, 7, -1, false},       // a goal past 2^31 reads as the screens read it
        {MissionType::Event, 1, 6, 8, false},
    };
    // A row added to expects must name a type that has at least one listed mission, since the
    // group pointer is dereferenced directly.
    for (const Expect& e : expects) {
        SCOPED_TRACE("mission " + std::to_string(e.id));
        const ClientUserMission& m = missions.GetClientMissionList(e.type)->at(e.index);
        EXPECT_EQ(m.MissionId, e.id);
        EXPECT_EQ(m.MissionTargetAmount, e.amount);
        EXPECT_EQ(m.IsNew, e.isNew);
        EXPECT_EQ(m.MissionType, e.type);
        EXPECT_EQ(m.MissionName, "mission " + std::to_string(e.id));
        EXPECT_EQ(m.RewardItemCount, e.id * 10u);
        EXPECT_EQ(m.MissionEndAt, 2'000'000'000u);
    }
    // Position 1 of the challenges is mission 1, whose record has a progress of 1; its goal comes
    // from the master but its progress from the player.
    EXPECT_EQ(missions.GetClientMissionList(MissionType::Challenge)->at(1).Progress, 1u);
    EXPECT_EQ(missions.GetClientMissionList(MissionType::Challenge)->at(1).RewardItemCategory, Ovani::ItemCategory::Crystal);
}

}  // namespace
