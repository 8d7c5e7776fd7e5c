/*
 * Builds the rental and friend lists entirely in their constructors: each record's card becomes a
 * client view, the filter keeps or drops it, and the kept rows are sorted. The Ability sort takes
 * its own path, where a card is split into entries that SortByAbility orders with a comparator;
 * the other sorts turn their values into key arrays for SortByFields. Nothing sorts again
 * afterwards, so a changed setting needs a new list object.
 */
#include "data/user/collections/SocialLists.h"

#include <algorithm>

#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "data/user/collections/SortSupport.h"

namespace Ovani::Utility {

namespace {

// The key a card-showing list sorts by, for the sort types the rental and friend lists share.
template <class SortType>
int64_t SharedCardKey(const ClientUserCard& c, SortType type) {
    // Only names that both sort enums have may appear here, as the template is built for each;
    // their numbers can differ (SkillLevel is 10 for rentals, 12 for friends). Any other type
    // gives every card the key 0, which leaves the order to the tie fields.
    switch (type) {
        case SortType::Level: return c.Level;
        case SortType::HP: return c.Hp;
        case SortType::BallTime: return c.BallTime;
        case SortType::Attack: return c.Attack;
        case SortType::Bonus: return c.Bonus;
        case SortType::Attribute: return static_cast<int32_t>(c.Attribute);
        case SortType::Rarity: return c.Rarity;
        case SortType::Grade: return c.Grade;
        case SortType::SeriesId: return c.SeriesId;
        case SortType::SkillLevel: return c.SkillLevel;
        default: return 0;
    }
}

// Whether the ability an entry stands for belongs to one of the chosen filter categories.
bool InChosenCategory(const ClientUserCard& c, const std::vector<uint32_t>& chosen) {
    // sortDataIndex tells which of the card's abilities this entry stands for. A negative index
    // becomes a huge number in the cast and fails the range check below.
    const auto i = static_cast<size_t>(c.sortDataIndex);
    // With nothing chosen every entry answers false, so this test separates no two entries and the
    // category id decides first.
    if (chosen.empty() || i >= c.abilityCategories.size() || !c.abilityCategories[i]) return false;
    return std::find(chosen.begin(), chosen.end(), c.abilityCategories[i]->FilterCategoryId) != chosen.end();
}

// The Ability order of the rental and friend lists: entries of a chosen filter category first,
// then by the category id, then the list's own fall-backs, all ascending; a descending order
// reverses the whole result.
template <class Entry, class CardOf, class ThenLess>
void SortByAbility(std::vector<Entry>& entries, CardOf cardOf, const std::vector<uint32_t>& chosen, bool descending,
                   ThenLess thenLess) {
    // Example with filter category 3 chosen: A (filter 3, category id 9), B (filter 1, id 2) and C
    // (filter 3, id 4) come out as C, A, B. Descending gives B, A, C, so the chosen entries then
    // stand last.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const ClientUserCard& ca = cardOf(a);
        const ClientUserCard& cb = cardOf(b);
        const bool pa = InChosenCategory(ca, chosen), pb = InChosenCategory(cb, chosen);
        if (pa != pb) return pa;
        const uint32_t ka = ca.SortAbilityCategoryId(), kb = cb.SortAbilityCategoryId();
        if (ka != kb) return ka < kb;
        return thenLess(a, b);
    });
    // Reversing also turns round entries that compare equal, which a stable sort with a flipped
    // comparator would leave in their input order.
    if (descending) std::reverse(entries.begin(), entries.end());
}

}  // namespace

ClientUserRentalCardList::ClientUserRentalCardList(const std::vector<UserRentalCard>& records,
                                                   const UserRentalCardListFilterSortSetting& setting,
                                                   const Master::MasterDataManager* master, std::string_view myId) {
    const auto& sort = setting.SortSetting;
    const bool ability = sort.SortType == UserRentalCardListSortType::Ability;
    for (const auto& record : records) {
        auto card = std::make_shared<const ClientUserCard>(record.Card.Card, master, myId);
        // The filter sees the whole card before it is split, so a card's ability entries are all
        // kept or all dropped together.
        if (!PassesCardConditions(setting.FilterSetting, *card)) continue;
        if (!ability) {
            sorted_.push_back({std::make_shared<const UserRentalCard>(record), card});
            continue;
        }
        std::vector<ClientUserCardPtr> entries;
        AppendAbilityEntries(card, entries);
        // Each entry carries its own copy of the record: a screen may take one entry away.
        for (auto& entry : entries) sorted_.push_back({std::make_shared<const UserRentalCard>(record), std::move(entry)});
    }
    const bool descending = sort.SortOrder == ListSortOrder::Descending;
    if (ability) {
        SortByAbility(sorted_, [](const ClientUserRentalCard& e) -> const ClientUserCard& { return *e.Card; },
                      setting.FilterSetting.FilterCardAbilityIds, descending,
                      [](const ClientUserRentalCard& a, const ClientUserRentalCard& b) {
                          if (a.Card->Level != b.Card->Level) return a.Card->Level < b.Card->Level;
                          return a.Card->CardID < b.Card->CardID;
                      });
        return;
    }
    const auto type = sort.SortType;
    // Ties: level, then card id, both descending.
    SortByFields<3>(sorted_, {descending, true, true}, [&](const ClientUserRentalCard& e) {
        return std::array<uint64_t, 3>{SortBits(SharedCardKey(*e.Card, type)), SortBits(e.Card->Level),
                                       SortBits(e.Card->CardID)};
    });
}

ClientUserFriendList::ClientUserFriendList(const std::vector<UserFriendInfo>& friends,
                                           const UserFriendListFilterSortSetting& setting,
                                           const Master::MasterDataManager* master, std::string_view myId) {
    const auto& sort = setting.SortSetting;
    const bool ability = sort.SortType == UserFriendListSortType::Ability;
    std::vector<ClientUserFriend> extra;
    for (const auto& info : friends) {
        auto card = std::make_shared<const ClientUserCard>(info.MyCard.Card, master, myId);
        if (!PassesCardConditions(setting.FilterSetting, *card)) continue;
        auto shared = std::make_shared<const UserFriendInfo>(info);
        // Counted before the split, so a friend whose card gives three entries adds three rows but
        // only one to the count.
        ++count_;
        if (!ability) {
            sorted_.push_back({shared, card});
            continue;
        }
        std::vector<ClientUserCardPtr> entries;
        AppendAbilityEntries(card, entries);
        // front() needs at least one entry, so AppendAbilityEntries must never leave the vector
        // empty here. Unlike the rental rows, all of a friend's entries share one info object.
        sorted_.push_back({shared, entries.front()});
        for (size_t k = 1; k < entries.size(); ++k) extra.push_back({shared, entries[k]});
    }
    // The further entries go behind every friend's first one: A with three and B with two give A1,
    // B1, A2, A3, B2. The stable sort keeps this order among entries that tie on everything.
    sorted_.insert(sorted_.end(), extra.begin(), extra.end());
    const bool descending = sort.SortOrder == ListSortOrder::Descending;
    if (ability) {
        SortByAbility(sorted_, [](const ClientUserFriend& e) -> const ClientUserCard& { return *e.Card; },
                      setting.FilterSetting.FilterCardAbilityIds, descending,
                      [](const ClientUserFriend& a, const ClientUserFriend& b) {
                          // Fall-backs within one category: the earlier sign-in first, then the
                          // lower card id, then the lower grade; a descending order turns all
                          // three round.
                          if (a.Info->SignedInAt != b.Info->SignedInAt) return a.Info->SignedInAt < b.Info->SignedInAt;
                          if (a.Card->CardID != b.Card->CardID) return a.Card->CardID < b.Card->CardID;
                          return a.Card->Grade < b.Card->Grade;
                      });
        return;
    }
    const auto type = sort.SortType;
    auto key = [&](const ClientUserFriend& e) -> int64_t {
        switch (type) {
            case UserFriendListSortType::LastLogin: return e.Info->SignedInAt;
            // Players whose Exp gives the same rank index tie here, and the last sign-in decides.
            // Without a master everyone gets 0, so the tie fields make the whole order.
            case UserFriendListSortType::PlayerRank: return master ? master->GetPlayerRankIndex(e.Info->Exp) : 0;
            default: return SharedCardKey(*e.Card, type);
        }
    };
    // Ties: last sign-in, card id and grade, all descending.
    SortByFields<4>(sorted_, {descending, true, true, true}, [&](const ClientUserFriend& e) {
        return std::array<uint64_t, 4>{SortBits(key(e)), SortBits(e.Info->SignedInAt), SortBits(e.Card->CardID),
                                       SortBits(e.Card->Grade)};
    });
}

}  // namespace Ovani::Utility
