#pragma once
// The master data's login bonus campaigns as the home tests need them: a type and a number of
// days each, nothing else.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/user/UserDataMasterSource.h"

namespace outgame_test {

using Ovani::Utility::LoginBonusItemRow;

// The login bonus campaigns of the master data: a type and a number of days each.
class LoginBonusMaster final : public Ovani::Utility::IUserDataMasterSource {
public:
    std::map<uint32_t, std::pair<Ovani::LoginBonusType, int>> campaigns;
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
        for (int day = 1; it != campaigns.end() && day <= it->second.second; ++day) {
            LoginBonusItemRow row;
            row.Id = id * 100 + static_cast<uint32_t>(day);
            row.LoginBonusId = id;
            row.Idx = static_cast<uint32_t>(day);
            rows.push_back(row);
        }
        return rows;
    }
    std::optional<Ovani::Utility::SpecialBoxRow> GetSpecialBox(uint32_t) const override { return std::nullopt; }
};

}  // namespace outgame_test
