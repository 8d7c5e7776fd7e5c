/*
 * Answers master-data queries from public containers that a test fills or edits directly, so a
 * case sets up just the rows it needs. The lookups read those containers at call time, which makes
 * a mid-test edit visible to the next query. A missing key gives nullopt, or an empty vector where
 * a list is asked for.
 */
#pragma once
// A small master table for the user data: five ranks, a few missions, one bond season and one
// special box.
#include <map>

#include "data/user/UserDataMasterSource.h"

namespace user_test {

class MasterStub : public Ovani::Utility::IUserDataMasterSource {
public:
    // Columns are rank, experience threshold, friend limit and maximum stamina. Keep the table
    // non-empty and ascending: the rank lookups use its first and last rows and the order between
    // them.
    std::vector<Ovani::Utility::PlayerRankRow> ranks = {
        {1, 0, 10, 20}, {2, 100, 12, 22}, {3, 300, 14, 25}, {4, 700, 16, 27}, {5, 1500, 20, 30}};
    // The transparent comparator lets GetCommonConstant search with a string_view. The value is
    // text, so a test can also store something that is not a number.
    std::map<std::string, std::string, std::less<>> constants = {{"gift_receiving_period", "30"}};
    std::map<uint64_t, Ovani::Master::Mission> missions;
    std::map<uint32_t, std::vector<uint32_t>> kizunaRewards;
    std::map<uint32_t, Ovani::Utility::SpecialBoxRow> specialBoxes;
    std::map<uint32_t, Ovani::Utility::LoginBonusType> loginBonusTypes;
    std::vector<Ovani::Utility::LoginBonusItemRow> loginBonusItems;

    // Keeps the last row whose threshold is reached: 320 passes 0, 100 and 300 but not 700, giving
    // rank 3.
    uint32_t GetPlayerRankIndex(uint64_t exp) const override {
        uint32_t rank = ranks.front().Rank;
        for (const auto& r : ranks) {
            if (r.PlayerRankExp <= exp) rank = r.Rank;
        }
        return rank;
    }
    std::optional<Ovani::Utility::PlayerRankRow> GetPlayerRank(uint32_t rank) const override {
        for (const auto& r : ranks) {
            if (r.Rank == rank) return r;
        }
        return std::nullopt;
    }
    uint32_t MaxPlayerRank() const override { return ranks.back().Rank; }
    std::optional<std::string> GetCommonConstant(std::string_view key) const override {
        auto it = constants.find(key);
        if (it == constants.end()) return std::nullopt;
        return it->second;
    }
    std::optional<Ovani::Master::Mission> GetMission(uint64_t id) const override {
        auto it = missions.find(id);
        if (it == missions.end()) return std::nullopt;
        return it->second;
    }
    // A mission row of the type with the rest at its defaults.
    void AddMission(uint32_t id, Ovani::Utility::MissionType type) {
        Ovani::Master::Mission m;
        m.Id = id;
        m.MissionType = type;
        missions[id] = m;
    }
    std::vector<uint32_t> GetKizunaRewardPoints(uint32_t season) const override {
        auto it = kizunaRewards.find(season);
        return it == kizunaRewards.end() ? std::vector<uint32_t>{} : it->second;
    }
    std::optional<Ovani::Utility::LoginBonusType> GetLoginBonusType(uint32_t id) const override {
        auto it = loginBonusTypes.find(id);
        if (it == loginBonusTypes.end()) return std::nullopt;
        return it->second;
    }
    // Rows come back in insertion order, not by day, so sorting is left to the caller.
    std::vector<Ovani::Utility::LoginBonusItemRow> GetLoginBonusItems(uint32_t id) const override {
        std::vector<Ovani::Utility::LoginBonusItemRow> out;
        for (const auto& i : loginBonusItems) {
            if (i.LoginBonusId == id) out.push_back(i);
        }
        return out;
    }
    std::optional<Ovani::Utility::SpecialBoxRow> GetSpecialBox(uint32_t id) const override {
        auto it = specialBoxes.find(id);
        if (it == specialBoxes.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace user_test
