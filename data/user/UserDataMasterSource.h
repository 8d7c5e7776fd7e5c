#pragma once
// What the user data reads of the master tables: player ranks, common constants, missions, bond
// rewards, login bonuses and special boxes. The client provides it to the world (an
// Engine::World service, looked up on each read): MasterDataUserSource over the master-data
// manager in the boot, a table of their own in tests. Without one the values that depend on it
// are 0 / none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/HomeRecords.h"
#include "pipeline/SharedEnums.h"

namespace Ovani::Utility {

struct PlayerRankRow {
    uint32_t Rank = 0;
    uint64_t PlayerRankExp = 0;
    uint32_t FriendMax = 0;
    uint32_t StaminaMax = 0;
};

// The shared enumerations of the game API, as the user data counts and shows by them.
using ::Ovani::LoginBonusType;
using ::Ovani::MissionTarget;
using ::Ovani::MissionType;

// One day's reward of a login bonus campaign.
struct LoginBonusItemRow {
    uint32_t Id = 0;
    uint32_t LoginBonusId = 0;
    uint32_t Idx = 0;
    uint32_t ItemCategory = 0;
    uint32_t ItemId = 0;
    uint64_t Count = 0;
    uint32_t Grade = 0;
};

// What the special box view reads of a box.
struct SpecialBoxRow {
    uint32_t RequiredPoint = 0;
    uint32_t ResourceId = 0;
    std::string Name;
};

class IUserDataMasterSource {
public:
    virtual ~IUserDataMasterSource() = default;
    // Highest rank whose PlayerRankExp is at most exp.
    virtual uint32_t GetPlayerRankIndex(uint64_t exp) const = 0;
    virtual std::optional<PlayerRankRow> GetPlayerRank(uint32_t rank) const = 0;
    virtual uint32_t MaxPlayerRank() const = 0;
    // The text of a common constant, or none.
    virtual std::optional<std::string> GetCommonConstant(std::string_view key) const = 0;
    // The mission's master row, or none (also for an id no master row can have).
    virtual std::optional<Master::Mission> GetMission(uint64_t missionId) const = 0;
    // The ReceivePoint of each bond reward of the season, ascending; empty when it has none.
    virtual std::vector<uint32_t> GetKizunaRewardPoints(uint32_t seasonId) const = 0;
    // The campaign's type (none without a row) and its day rewards in any order.
    virtual std::optional<LoginBonusType> GetLoginBonusType(uint32_t loginBonusId) const = 0;
    virtual std::vector<LoginBonusItemRow> GetLoginBonusItems(uint32_t loginBonusId) const = 0;
    virtual std::optional<SpecialBoxRow> GetSpecialBox(uint32_t specialBoxId) const = 0;
};

}  // namespace Ovani::Utility
