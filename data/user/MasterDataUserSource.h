#pragma once
// The user data's master rows, read from the master-data manager of the running client (found
// anew on each read, so a manager made again after a reboot is the one read). Before the master
// tables are loaded every read comes back empty.
#include "data/user/UserDataMasterSource.h"

namespace Ovani::Utility {

class MasterDataUserSource final : public IUserDataMasterSource {
public:
    uint32_t GetPlayerRankIndex(uint64_t exp) const override;
    std::optional<PlayerRankRow> GetPlayerRank(uint32_t rank) const override;
    uint32_t MaxPlayerRank() const override;
    std::optional<std::string> GetCommonConstant(std::string_view key) const override;
    std::optional<Master::Mission> GetMission(uint64_t missionId) const override;
    std::vector<uint32_t> GetKizunaRewardPoints(uint32_t seasonId) const override;
    std::optional<LoginBonusType> GetLoginBonusType(uint32_t loginBonusId) const override;
    std::vector<LoginBonusItemRow> GetLoginBonusItems(uint32_t loginBonusId) const override;
    std::optional<SpecialBoxRow> GetSpecialBox(uint32_t specialBoxId) const override;
};

}  // namespace Ovani::Utility
