/*
 * Joins each user mission with its master row and hands the screens one list per mission type. The
 * list constructor reads the master source and the displayed mission ids from UserDataManager
 * while it runs. The result is then a snapshot: later changes to the user data show only in a list
 * built anew.
 */
#include "data/user/ClientUserMission.h"

#include <algorithm>

#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"

namespace Ovani::Utility {

namespace {

// Picks where the goal is read from: the user record for these three targets, the master row for
// any other. A new all-clear target must be added here, or its missions show the master's amount.
bool IsAllClearTarget(::Ovani::MissionTarget target) {
    return target == ::Ovani::MissionTarget::EventMissionAllClear ||
           target == ::Ovani::MissionTarget::DailyMissionAllClear ||
           target == ::Ovani::MissionTarget::WeeklyMissionAllClear;
}

// The low 32 bits as a signed number, as the screens read the goal.
int32_t AsInt32(uint64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

// IsNew rests on a binary search, so the ids must be ascending, as SetDisplayedMissionIds keeps
// them. An Achieved mission is not new even if it was never shown.
ClientUserMission::ClientUserMission(const UserMission& mission, const Master::Mission& row,
                                     const std::vector<uint64_t>& displayedMissionIds)
    : MissionId(row.Id),
      MissionType(row.MissionType),
      MissionName(row.Name),
      MissionDescription(row.Description),
      MissionEndAt(row.EndAt),
      MissionPriority(row.Priority),
      MissionTarget(row.MissionTarget),
      MissionEventId(row.EventId),
      RewardItemCategory(row.RewardItemCategory),
      RewardItemId(row.RewardItemId),
      RewardItemCount(row.RewardItemCount),
      MissionState(mission.State),
      Progress(mission.ProgressCount),
      MissionTargetAmount(AsInt32(IsAllClearTarget(row.MissionTarget) ? mission.MissionTargetAmount
                                                                       : row.MissionTargetAmount)),
      IsNew(mission.State == ::Ovani::Utility::MissionState::Progressing &&
            !std::binary_search(displayedMissionIds.begin(), displayedMissionIds.end(), mission.MissionId)) {}

ClientUserMissionList::ClientUserMissionList(const std::vector<UserMission>& missions) {
    const UserDataManager& user = UserDataManager::Instance();
    const IUserDataMasterSource* master = user.MasterSource();
    const std::vector<uint64_t>& displayed = user.DisplayedMissionIds();
    std::vector<ClientUserMission> all;
    for (const auto& mission : missions) {
        // Tested before the lookup, so an unreleased mission without a row is not logged.
        if (mission.State == MissionState::Unreleased) continue;
        const auto row = master ? master->GetMission(mission.MissionId) : std::nullopt;
        if (!row) {
            Engine::Debug::LogError("[UserData] mission " + std::to_string(mission.MissionId) + " has no master row");
            continue;
        }
        all.emplace_back(mission, *row, displayed);
    }
    // One sort of the whole list orders every group, since the loop below appends in this order:
    // priorities 5 (A), 9 (B), 7 (A) give A the order 7, 5.
    std::stable_sort(all.begin(), all.end(), [](const ClientUserMission& a, const ClientUserMission& b) {
        return a.MissionPriority > b.MissionPriority;
    });
    for (auto& m : all) groups_[m.MissionType].push_back(std::move(m));
}

// The pointer leads into this list and must not outlive it.
const std::vector<ClientUserMission>* ClientUserMissionList::GetClientMissionList(::Ovani::MissionType missionType) const {
    auto it = groups_.find(missionType);
    return it == groups_.end() ? nullptr : &it->second;
}

int ClientUserMissionList::GetAchievedMissionCount(::Ovani::MissionType missionType) const {
    const auto* list = GetClientMissionList(missionType);
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(),
                                          [](const ClientUserMission& m) { return m.MissionState == MissionState::Achieved; }));
}

}  // namespace Ovani::Utility
