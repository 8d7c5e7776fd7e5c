/*
 * Answers the user data's questions on master rows by asking the current master-data manager and
 * copying what it finds. The manager is fetched again on each read and may be null; the answer is
 * then 0, no value or an empty list. Results are values of their own, so a caller can keep them
 * when the tables are replaced.
 */
#include "data/user/MasterDataUserSource.h"

#include <algorithm>
#include <limits>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/ShopRecords.h"

namespace Ovani::Utility {

namespace {

const Master::MasterDataManager* Manager() { return Master::MasterDataManager::Instance(); }

}  // namespace

uint32_t MasterDataUserSource::GetPlayerRankIndex(uint64_t exp) const {
    const auto* m = Manager();
    return m ? m->GetPlayerRankIndex(exp) : 0;
}

// A null manager and a table whose highest rank is 0 both end in a null row, and so in no value.
std::optional<PlayerRankRow> MasterDataUserSource::GetPlayerRank(uint32_t rank) const {
    const auto* m = Manager();
    // Looked up only for ranks the table names: a gap in it is a master fault worth its log line.
    const auto row = m && m->MaxPlayerRank() != 0 ? m->GetPlayerRank(rank) : nullptr;
    if (!row) return std::nullopt;
    return PlayerRankRow{row->Id, row->PlayerRankExp, row->FriendMax, row->StaminaMax};
}

uint32_t MasterDataUserSource::MaxPlayerRank() const {
    const auto* m = Manager();
    return m ? m->MaxPlayerRank() : 0;
}

// The text is handed on unparsed; a caller that wants a number checks it itself, as
// GiftReceivingPeriodDays does.
std::optional<std::string> MasterDataUserSource::GetCommonConstant(std::string_view key) const {
    const auto* m = Manager();
    const auto row = m ? m->GetCommonConstant(std::string(key)) : nullptr;
    if (!row) return std::nullopt;
    return row->GetString();
}

// User records hold mission ids in 64 bits, the master in 32. Larger ids are refused before the
// cast, which would wrap: 4294967301 would become 5 and fetch another mission's row.
std::optional<Master::Mission> MasterDataUserSource::GetMission(uint64_t missionId) const {
    const auto* m = Manager();
    if (!m || missionId > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    const auto row = m->GetMission(static_cast<uint32_t>(missionId));
    if (!row) return std::nullopt;
    return *row;
}

std::vector<uint32_t> MasterDataUserSource::GetKizunaRewardPoints(uint32_t seasonId) const {
    std::vector<uint32_t> points;
    const auto* m = Manager();
    if (!m) return points;
    // A season without rewards is an ordinary state of the bond info (all of it 0), not a miss to
    // log: the table is read directly.
    for (const auto& row : *m->tables().kizuna_rewards) {
        if (row && row->SeasonId == seasonId) points.push_back(row->ReceivePoint);
    }
    // Ascending whatever the table's order, so the last entry is the season's highest threshold.
    std::sort(points.begin(), points.end());
    return points;
}

std::optional<LoginBonusType> MasterDataUserSource::GetLoginBonusType(uint32_t loginBonusId) const {
    const auto* m = Manager();
    const auto row = m ? m->GetLoginBonus(loginBonusId) : nullptr;
    if (!row) return std::nullopt;
    return row->BonusType;
}

// Items come in the manager's order; ClientUserLoginBonus sorts them by Idx.
std::vector<LoginBonusItemRow> MasterDataUserSource::GetLoginBonusItems(uint32_t loginBonusId) const {
    std::vector<LoginBonusItemRow> items;
    const auto* m = Manager();
    if (!m) return items;
    for (const auto& row : m->GetLoginBonusItems(loginBonusId)) {
        items.push_back({row->Id, row->LoginBonusId, row->Idx, static_cast<uint32_t>(row->ItemCategory), row->ItemId,
                         row->Count, row->Grade});
    }
    return items;
}

std::optional<SpecialBoxRow> MasterDataUserSource::GetSpecialBox(uint32_t specialBoxId) const {
    const auto* m = Manager();
    const auto row = m ? m->GetSpecialBox(specialBoxId) : nullptr;
    if (!row) return std::nullopt;
    return SpecialBoxRow{row->RequiredPoint, row->ResourceId, row->Name};
}

}  // namespace Ovani::Utility
