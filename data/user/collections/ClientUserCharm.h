#pragma once
// The client view of a charm, its display lists and the player's charm list. Like the cards, a
// view never changes; a rebuild makes new ones.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/master/MasterTables.h"
#include "data/user/UserRecords.h"
#include "data/user/collections/FilterSortSettings.h"
#include "data/user/collections/ViewList.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Utility {

struct ClientUserCharm {
    ClientUserCharm(const UserCharm& charm, const Master::MasterDataManager* master);
    ClientUserCharm() = default;

    std::string UserCharmId;
    std::string UserId;
    uint32_t CharmId = 0;
    std::string Name;
    uint32_t Rarity = 0;
    uint32_t Grade = 0, MaxGrade = 0;
    bool IsProtected = false;
    bool IsCardSet = false;
    uint32_t SellTradeId = 0, AddGradeTradeGroupId = 0;
    uint64_t Sequence = 0;
    // The abilities of the charm's current set: the last grade group, in master order, whose
    // grade is not above the charm's.
    Master::RecordList<Master::Ability> abilities;
    Master::RecordList<Master::AbilityCategory> abilityCategories;
    int32_t sortDataIndex = 0;
    // The entries an Ability sort adds for the further abilities, made once (see AppendAbilityCopies).
    mutable std::vector<std::shared_ptr<const ClientUserCharm>> abilityCopies;
    // The charm's ability-set rows grouped by grade, groups in master order.
    std::vector<Master::RecordList<Master::CharmAbilitySet>> abilitySetGroups;

    const Master::RecordList<Master::Ability>& Abilities() const { return abilities; }
    int32_t SortDataIndex() const { return sortDataIndex; }
    Master::Rec<Master::AbilityCategory> GetAbilityCategory(uint32_t abilityCategoryId) const;
    const std::vector<Master::RecordList<Master::CharmAbilitySet>>& GetCharmAbilitySetList() const { return abilitySetGroups; }
    uint32_t SortAbilityCategoryId() const;
    bool HasAbilityFilterCategory(uint32_t filterCategoryId) const;
};

using ClientUserCharmPtr = std::shared_ptr<const ClientUserCharm>;

class DisplayClientUserCharmList {
public:
    enum class ViewStatusType : int32_t { Rarity = 0, Grade = 1 };
    const std::vector<ClientUserCharmPtr>& CharmList() const { return charms_; }
    int32_t UniqueCount() const { return uniqueCount_; }

private:
    friend class ClientUserCharmList;
    std::vector<ClientUserCharmPtr> charms_;
    int32_t uniqueCount_ = 0;
};

class ClientUserCharmList : public ViewList<ClientUserCharm, DisplayClientUserCharmList, ClientUserCharmListType,
                                            &ClientUserCharm::UserCharmId, &ClientUserCharm::CharmId> {
public:
    // deckCharmIds: the charms standing in a charm slot of some deck card.
    ClientUserCharmList(const std::vector<UserCharm>& charms, const Master::MasterDataManager* master,
                        const std::unordered_set<std::string>& deckCharmIds,
                        std::shared_ptr<ClientUserCharmListFilterSortSettingList> settings);

    ClientUserCharmPtr GetCharm(std::string_view userCharmId) const { return Find(userCharmId); }
    void GetCharms(uint32_t charmId, std::vector<ClientUserCharmPtr>& charms) const { FindByMaster(charmId, charms); }
    const DisplayClientUserCharmList* GetCharmList(ClientUserCharmListType type) const { return DisplayOf(type); }
    void FilterAndSortList(ClientUserCharmListType type);
    int32_t HolderCharmCount() const { return static_cast<int32_t>(all().size()); }
    int32_t holderCharmCount() const { return HolderCharmCount(); }

    static DisplayClientUserCharmList FilterAndSort(const std::vector<ClientUserCharmPtr>& charms,
                                                    const ClientUserCharmListFilterSortSetting& setting);

private:
    std::shared_ptr<ClientUserCharmListFilterSortSettingList> settings_;
};

}  // namespace Ovani::Utility
