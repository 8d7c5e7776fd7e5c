#pragma once
// The player's missions as the mission screens show them: each user mission joined with its
// master row, the released ones grouped by mission type, highest priority first.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/user/UserDataMasterSource.h"
#include "data/user/UserRecords.h"

namespace Ovani::Utility {

class ClientUserMission {
public:
    // `displayedMissionIds`: the missions the player has already been shown (ascending).
    ClientUserMission(const UserMission& mission, const Master::Mission& row,
                      const std::vector<uint64_t>& displayedMissionIds);

    // From the master row.
    uint32_t MissionId = 0;
    ::Ovani::MissionType MissionType{};
    std::string MissionName;
    std::string MissionDescription;
    uint32_t MissionEndAt = 0;  // Unix seconds
    uint32_t MissionPriority = 0;
    ::Ovani::MissionTarget MissionTarget{};
    uint32_t MissionEventId = 0;
    ::Ovani::ItemCategory RewardItemCategory{};
    uint32_t RewardItemId = 0;
    uint64_t RewardItemCount = 0;
    // From the user record.
    ::Ovani::Utility::MissionState MissionState = ::Ovani::Utility::MissionState::Unreleased;
    uint64_t Progress = 0;
    // The goal: the player's own for the all-clear missions (whose goal depends on how many
    // missions the player has), the master's for every other; read as a signed 32-bit number.
    int32_t MissionTargetAmount = 0;
    // In progress and not yet shown to the player when the list was built.
    bool IsNew = false;
};

class ClientUserMissionList {
public:
    // Over the user data's mission list, with the running client's master rows and the missions
    // shown so far. Unreleased missions, and missions without a master row (logged), are left out.
    explicit ClientUserMissionList(const std::vector<UserMission>& missions);

    // The missions of one type, by master priority from the highest (equal priorities in the
    // order of the user's list); null when the type has none.
    const std::vector<ClientUserMission>* GetClientMissionList(::Ovani::MissionType missionType) const;
    // The missions of the type whose reward is waiting (state Achieved).
    int GetAchievedMissionCount(::Ovani::MissionType missionType) const;

private:
    std::map<::Ovani::MissionType, std::vector<ClientUserMission>> groups_;
};

}  // namespace Ovani::Utility
