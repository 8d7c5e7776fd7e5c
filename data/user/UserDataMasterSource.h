#pragma once
// What the user data reads of the master tables: player ranks, common constants, mission types,
// bond rewards and special boxes. The master-data manager provides it; tests give a table of
// their own. Without one the values that depend on it are 0 / none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ovani::Utility {

struct PlayerRankRow {
    uint32_t Rank = 0;
    uint64_t PlayerRankExp = 0;
    uint32_t FriendMax = 0;
    uint32_t StaminaMax = 0;
};

// Mission types the user data counts by.
enum class MissionType : int32_t { Challenge = 1, Weekly = 2, Event = 3, EventDaily = 4 };

enum class LoginBonusType : int32_t { Permanet = 1, Event = 2, Special = 3, Apology = 4 };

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

class IUserDataMasterSource {
public:
    virtual ~IUserDataMasterSource() = default;
    // Highest rank whose PlayerRankExp is at most exp.
    virtual uint32_t GetPlayerRankIndex(uint64_t exp) const = 0;
    virtual std::optional<PlayerRankRow> GetPlayerRank(uint32_t rank) const = 0;
    virtual uint32_t MaxPlayerRank() const = 0;
    // The text of a common constant, or none.
    virtual std::optional<std::string> GetCommonConstant(std::string_view key) const = 0;
    virtual std::optional<MissionType> GetMissionType(uint64_t missionId) const = 0;
    // The ReceivePoint of each bond reward of the season, ascending.
    virtual std::vector<uint32_t> GetKizunaRewardPoints(uint32_t seasonId) const = 0;
    // The campaign's type (none without a row) and its day rewards in any order.
    virtual std::optional<LoginBonusType> GetLoginBonusType(uint32_t loginBonusId) const = 0;
    virtual std::vector<LoginBonusItemRow> GetLoginBonusItems(uint32_t loginBonusId) const = 0;
    // The points that complete a special box (0 when unknown).
    virtual uint32_t GetSpecialBoxRequiredPoint(uint32_t specialBoxId) const = 0;
};

}  // namespace Ovani::Utility
