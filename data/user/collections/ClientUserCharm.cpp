/*
 * Builds read-only views of a player's charms from user records and master rows, then derives one
 * filtered and sorted display list per list type. The list constructor makes each view, marks
 * those used in a deck, indexes them and runs FilterAndSortList for every type. That call reads
 * the stored setting and replaces the type's display list with the result of the static
 * FilterAndSort, which works on shared pointers and leaves the views unchanged.
 */
#include "data/user/collections/ClientUserCharm.h"

#include <algorithm>

#include "data/master/CharmRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/user/collections/SortSupport.h"
#include "engine/core/Debug.h"

namespace Ovani::Utility {

// The record's own fields are set before any master lookup, so a charm without a master or a
// master row still has its ids, grade, lock and sequence.
ClientUserCharm::ClientUserCharm(const UserCharm& charm, const Master::MasterDataManager* master)
    : UserCharmId(charm.Id),
      UserId(charm.UserId),
      CharmId(charm.CharmId),
      Grade(charm.Grade),
      IsProtected(charm.IsProtected),
      Sequence(charm.Sequence) {
    if (!master) return;  // the list that builds it reports the missing master once
    auto row = master->GetCharm(charm.CharmId);
    if (!row) {
        Engine::Debug::LogError("[UserData] charm " + std::to_string(charm.CharmId) + " has no master row");
        return;
    }
    Name = row->Name;
    Rarity = row->Rarity;
    SellTradeId = row->SellTradeId;
    AddGradeTradeGroupId = row->AddGradeTradeGroupId;
    auto cap = master->GetCharmGrade(Rarity);
    // With no grade row the cap is 0, so the maximum-grade test in FilterAndSort holds for any
    // grade.
    MaxGrade = cap ? cap->MaxGrade : 0;

    // Group the ability sets by grade in the order the grades first appear.
    std::vector<uint32_t> grades;
    // grades[i] is the grade of abilitySetGroups[i]; both grow together, which lets the position
    // found in one index the other.
    if (auto sets = master->GetCharmAbilitySets(charm.CharmId)) {
        for (const auto& set : *sets) {
            if (!set) continue;
            auto at = std::find(grades.begin(), grades.end(), set->Grade);
            if (at == grades.end()) {
                grades.push_back(set->Grade);
                abilitySetGroups.emplace_back();
                at = grades.end() - 1;
            }
            abilitySetGroups[static_cast<size_t>(at - grades.begin())].push_back(set);
        }
    }
    // Points into abilitySetGroups, so it is taken only once the grouping is done: adding a group
    // could move the others. The last group in first-appearance order whose grade is not above the
    // charm's wins. With rows for grades 1, 3 and 5, a grade 4 charm gets the grade 3 group.
    const Master::RecordList<Master::CharmAbilitySet>* current = nullptr;
    for (size_t g = 0; g < grades.size(); ++g) {
        if (grades[g] <= Grade) current = &abilitySetGroups[g];
    }
    if (!current) return;
    for (const auto& set : *current) {
        auto ability = master->GetAbility(set->AbilityId);
        if (!ability) {
            Engine::Debug::LogError("[UserData] charm ability " + std::to_string(set->AbilityId) + " has no master row");
            continue;
        }
        // Both lists grow in step, so a category shares its ability's position; a skipped ability
        // enters neither.
        abilities.push_back(ability);
        abilityCategories.push_back(master->GetAbilityCategory(ability->CategoryId));
    }
}

Master::Rec<Master::AbilityCategory> ClientUserCharm::GetAbilityCategory(uint32_t abilityCategoryId) const {
    return FindAbilityCategory(*this, abilityCategoryId);
}

uint32_t ClientUserCharm::SortAbilityCategoryId() const { return SortAbilityCategoryIdOf(*this); }

bool ClientUserCharm::HasAbilityFilterCategory(uint32_t filterCategoryId) const {
    return HasAbilityFilterCategoryOf(*this, filterCategoryId);
}

ClientUserCharmList::ClientUserCharmList(const std::vector<UserCharm>& charms, const Master::MasterDataManager* master,
                                         const std::unordered_set<std::string>& deckCharmIds,
                                         std::shared_ptr<ClientUserCharmListFilterSortSettingList> settings)
    : settings_(std::move(settings)) {
    if (!settings_) settings_ = std::make_shared<ClientUserCharmListFilterSortSettingList>();
    for (const auto& record : charms) {
        auto view = std::make_shared<ClientUserCharm>(record, master);
        view->IsCardSet = deckCharmIds.count(view->UserCharmId) != 0;
        Add(std::move(view));
    }
    Index();
    for (int32_t t = 0; t < static_cast<int32_t>(ClientUserCharmListType::Count); ++t) {
        FilterAndSortList(static_cast<ClientUserCharmListType>(t));
    }
}

// Without a slot or a setting for the type, the display list stays as it was.
void ClientUserCharmList::FilterAndSortList(ClientUserCharmListType type) {
    auto* slot = Slot(type);
    auto setting = settings_->GetFilterSortSetting(type);
    if (!slot || !setting) return;
    *slot = FilterAndSort(all(), *setting);
}

namespace {

uint64_t CharmKey(const ClientUserCharm& c, ClientUserCharmListSortType type) {
    switch (type) {
        case ClientUserCharmListSortType::Rarity: return SortBits(c.Rarity);
        case ClientUserCharmListSortType::Grade: return SortBits(c.Grade);
        case ClientUserCharmListSortType::Ability: return SortBits(c.SortAbilityCategoryId());
        case ClientUserCharmListSortType::Get: return SortBits(c.Sequence);
        default: return 0;
    }
}

}  // namespace

DisplayClientUserCharmList ClientUserCharmList::FilterAndSort(const std::vector<ClientUserCharmPtr>& charms,
                                                              const ClientUserCharmListFilterSortSetting& setting) {
    const auto& f = setting.FilterSetting;
    std::unordered_set<std::string_view> extra;
    if (f.ExtraSelectUserCharmIds) extra.insert(f.ExtraSelectUserCharmIds->begin(), f.ExtraSelectUserCharmIds->end());
    DisplayClientUserCharmList out;
    for (const auto& charm : charms) {
        // A charm picked by id is kept whatever the other filters say.
        bool keep = extra.count(charm->UserCharmId) != 0;
        if (!keep) {
            // Ability filters must all match, while one matching rarity is enough: abilities {2,
            // 5} need both, rarities {3, 4} either. An empty selection lets every charm through.
            keep = std::all_of(f.FilterCharmAbilityIds.begin(), f.FilterCharmAbilityIds.end(),
                               [&](uint32_t id) { return charm->HasAbilityFilterCategory(id); }) &&
                   (f.FilterCharmRarities.empty() ||
                    std::find(f.FilterCharmRarities.begin(), f.FilterCharmRarities.end(), charm->Rarity) !=
                        f.FilterCharmRarities.end()) &&
                   PassesFlag(f.FilterCharmGradeFlag, charm->Grade >= charm->MaxGrade) &&
                   PassesFlag(f.FilterCharmLockFlag, charm->IsProtected);
        }
        if (keep) out.charms_.push_back(charm);
    }
    // Counted before the Ability sort adds its copies, so it stays the number of charms, not of
    // entries.
    out.uniqueCount_ = static_cast<int32_t>(out.charms_.size());
    const auto type = setting.SortSetting.SortType;
    if (type == ClientUserCharmListSortType::Ability) {
        std::vector<ClientUserCharmPtr> expanded;
        expanded.reserve(out.charms_.size() * 2);
        for (auto& charm : out.charms_) AppendAbilityCopies(std::move(charm), expanded);
        out.charms_ = std::move(expanded);
    }
    // Ties: rarity, grade and acquisition, all descending.
    const bool descending = setting.SortSetting.SortOrder == ListSortOrder::Descending;
    // The chosen order turns only the first key. Sorting by rarity ascending, (rarity 3, grade 1),
    // (3, 4), (2, 5) becomes (2, 5), (3, 4), (3, 1). A sort type without a key gives 0 throughout,
    // leaving the order to the ties.
    SortByFields<4>(out.charms_, {descending, true, true, true}, [&](const ClientUserCharmPtr& c) {
        return std::array<uint64_t, 4>{CharmKey(*c, type), SortBits(c->Rarity), SortBits(c->Grade), SortBits(c->Sequence)};
    });
    return out;
}

}  // namespace Ovani::Utility
