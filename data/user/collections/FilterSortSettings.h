#pragma once
// The filter and sort settings of the card, charm, rental and friend lists: held in memory only,
// one stored object per list type. A screen takes the stored object, edits it (or a copy) and
// stores it back; storing keeps the given object, it does not copy it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterEnums.h"
#include "engine/core/Debug.h"

namespace Ovani::Utility {

// A yes/no condition of a filter: None and Both test nothing.
enum class ListFilterFlag : int32_t { None = 0, True = 1, False = 2, Both = 3 };
enum class ListSortOrder : int32_t { Ascending = 0, Descending = 1 };

using ClientUserCardListFilterFlag = ListFilterFlag;
using ClientUserCharmListFilterFlag = ListFilterFlag;
using UserRentalCardListFilterFlag = ListFilterFlag;
using UserFriendListFilterFlag = ListFilterFlag;
using ClientUserCardListSortOrder = ListSortOrder;
using ClientUserCharmListSortOrder = ListSortOrder;
using UserRentalCardListSortOrder = ListSortOrder;
using UserFriendListSortOrder = ListSortOrder;

// True when the flag lets a card with the given property through.
inline bool PassesFlag(ListFilterFlag flag, bool property) {
    switch (flag) {
        case ListFilterFlag::True: return property;
        case ListFilterFlag::False: return !property;
        case ListFilterFlag::None:
        case ListFilterFlag::Both:
        default: return true;  // a number that names no flag tests nothing
    }
}

enum class ClientUserCardListType : int32_t { DeckForm = 0, CardCustom = 1, SkillCustom = 2, GradeUp = 3, Sell = 4, MyCardForm = 5, Count = 6 };
enum class ClientUserCharmListType : int32_t { Equip = 0, GradeUp = 1, Sell = 2, EquipMyCard = 3, Count = 4 };
enum class UserRentalCardListType : int32_t { FormRentalList = 0, Count = 1 };
enum class UserFriendListType : int32_t { FriendList = 0, ApplyingList = 1, ApprovalList = 2, FormRentalList = 3, Count = 4 };

enum class ClientUserCardListSortType : int32_t {
    Ability = 0, Level = 1, HP = 2, BallTime = 3, Attack = 4, Bonus = 5, Attribute = 6, Rarity = 7, Grade = 8,
    SeriesId = 9, Get = 10, Event = 11, SkillLevel = 12
};
enum class ClientUserCharmListSortType : int32_t { Rarity = 0, Grade = 1, Ability = 2, Get = 3 };
enum class UserRentalCardListSortType : int32_t {
    Ability = 0, Level = 1, HP = 2, BallTime = 3, Attack = 4, Bonus = 5, Attribute = 6, Rarity = 7, Grade = 8,
    SeriesId = 9, SkillLevel = 10
};
enum class UserFriendListSortType : int32_t {
    Ability = 0, Level = 1, HP = 2, BallTime = 3, Attack = 4, Bonus = 5, Attribute = 6, Rarity = 7, Grade = 8,
    SeriesId = 9, LastLogin = 10, PlayerRank = 11, SkillLevel = 12, Count = 13
};

// The captions of the sort buttons; the empty text for a number that names no sort.
std::string_view CardSortCaption(int32_t type);
std::string_view CharmSortCaption(int32_t type);
std::string_view RentalSortCaption(int32_t type);
std::string_view FriendSortCaption(int32_t type);

// The conditions on a card that every card-showing list shares.
struct CardFilterConditions {
    std::vector<Master::CardAttribute> FilterCardAttributes;
    std::vector<uint32_t> FilterCardAbilityIds;  // ability filter category ids: all must be present
    std::vector<uint32_t> FilterCardRarities;
    ListFilterFlag FilterCardGradeFlag = ListFilterFlag::None;
    ListFilterFlag FilterCardCharmFlag = ListFilterFlag::None;
    uint32_t FilterCardSeriesId = 0;  // 0 = any

    bool IsFiltered() const {
        return !FilterCardAttributes.empty() || !FilterCardAbilityIds.empty() || !FilterCardRarities.empty() ||
               FilterCardGradeFlag != ListFilterFlag::None || FilterCardCharmFlag != ListFilterFlag::None ||
               FilterCardSeriesId != 0;
    }
    void DropExtraSelection() {}
};

struct ClientUserCardListFilterSetting : CardFilterConditions {
    std::string FilterCardName;
    ListFilterFlag FilterCardLockFlag = ListFilterFlag::None;
    ListFilterFlag FilterCardEventFlag = ListFilterFlag::None;
    // Cards that stay whatever the conditions say (the ones a screen has picked); not a filter.
    std::optional<std::vector<std::string>> ExtraSelectUserCardIds;

    bool IsFiltered() const {
        return CardFilterConditions::IsFiltered() || !FilterCardName.empty() ||
               FilterCardLockFlag != ListFilterFlag::None || FilterCardEventFlag != ListFilterFlag::None;
    }
    void DropExtraSelection() { ExtraSelectUserCardIds.reset(); }
};

struct ClientUserCharmListFilterSetting {
    std::vector<uint32_t> FilterCharmAbilityIds;
    std::vector<uint32_t> FilterCharmRarities;
    ListFilterFlag FilterCharmGradeFlag = ListFilterFlag::None;
    ListFilterFlag FilterCharmLockFlag = ListFilterFlag::None;
    std::optional<std::vector<std::string>> ExtraSelectUserCharmIds;

    bool IsFiltered() const {
        return !FilterCharmAbilityIds.empty() || !FilterCharmRarities.empty() ||
               FilterCharmGradeFlag != ListFilterFlag::None || FilterCharmLockFlag != ListFilterFlag::None;
    }
    void DropExtraSelection() { ExtraSelectUserCharmIds.reset(); }
};

using UserRentalCardListFilterSetting = CardFilterConditions;
using UserFriendListFilterSetting = CardFilterConditions;

template <class Type, Type DefaultType, ListSortOrder DefaultOrder, std::string_view (*Caption)(int32_t)>
struct ListSortSetting {
    using SortTypeEnum = Type;
    ListSortOrder SortOrder = DefaultOrder;
    Type SortType = DefaultType;

    bool IsDefault() const { return SortOrder == DefaultOrder && SortType == DefaultType; }
    std::string_view SortTypeString() const { return Caption(static_cast<int32_t>(SortType)); }
};

using ClientUserCardListSortSetting =
    ListSortSetting<ClientUserCardListSortType, ClientUserCardListSortType::Attribute, ListSortOrder::Ascending, CardSortCaption>;
using ClientUserCharmListSortSetting =
    ListSortSetting<ClientUserCharmListSortType, ClientUserCharmListSortType::Rarity, ListSortOrder::Descending, CharmSortCaption>;
using UserRentalCardListSortSetting =
    ListSortSetting<UserRentalCardListSortType, UserRentalCardListSortType::Level, ListSortOrder::Descending, RentalSortCaption>;
using UserFriendListSortSetting =
    ListSortSetting<UserFriendListSortType, UserFriendListSortType::LastLogin, ListSortOrder::Descending, FriendSortCaption>;

template <class Filter, class Sort>
class ListFilterSortSetting {
public:
    Filter FilterSetting;
    Sort SortSetting;

    // A deep copy; the cards or charms a screen picked stay with the original.
    std::shared_ptr<ListFilterSortSetting> Copy() const {
        auto copy = std::make_shared<ListFilterSortSetting>(*this);
        copy->FilterSetting.DropExtraSelection();
        return copy;
    }
    // Every condition cleared and the default sort; the picked cards are not a condition and stay.
    void Reset() {
        Filter cleared;
        if constexpr (requires { cleared.ExtraSelectUserCardIds; }) cleared.ExtraSelectUserCardIds = FilterSetting.ExtraSelectUserCardIds;
        if constexpr (requires { cleared.ExtraSelectUserCharmIds; }) cleared.ExtraSelectUserCharmIds = FilterSetting.ExtraSelectUserCharmIds;
        FilterSetting = std::move(cleared);
        SortSetting = Sort{};
    }
    bool IsDefault() const { return !FilterSetting.IsFiltered() && SortSetting.IsDefault(); }
};

using ClientUserCardListFilterSortSetting = ListFilterSortSetting<ClientUserCardListFilterSetting, ClientUserCardListSortSetting>;
using ClientUserCharmListFilterSortSetting = ListFilterSortSetting<ClientUserCharmListFilterSetting, ClientUserCharmListSortSetting>;
using UserRentalCardListFilterSortSetting = ListFilterSortSetting<UserRentalCardListFilterSetting, UserRentalCardListSortSetting>;
using UserFriendListFilterSortSetting = ListFilterSortSetting<UserFriendListFilterSetting, UserFriendListSortSetting>;

// One stored setting per list type, each starting at the default.
template <class Setting, class ListType>
class FilterSortSettingList {
public:
    static constexpr size_t Size = static_cast<size_t>(ListType::Count);
    FilterSortSettingList() {
        for (auto& s : settings_) s = std::make_shared<Setting>();
    }
    // None (and an error log) for a number that names no list.
    std::shared_ptr<Setting> GetFilterSortSetting(ListType type) const {
        const auto i = static_cast<size_t>(type);
        if (i >= Size) {
            Engine::Debug::LogError("[UserData] no filter setting for list type " + std::to_string(static_cast<int32_t>(type)));
            return nullptr;
        }
        return settings_[i];
    }
    // Keeps the given object (a screen's later edits show through); an empty one or an unknown
    // list type is refused.
    bool SetFilterSortSetting(ListType type, std::shared_ptr<Setting> setting) {
        const auto i = static_cast<size_t>(type);
        if (i >= Size || !setting) {
            Engine::Debug::LogError("[UserData] filter setting refused for list type " + std::to_string(static_cast<int32_t>(type)));
            return false;
        }
        settings_[i] = std::move(setting);
        return true;
    }

private:
    std::array<std::shared_ptr<Setting>, Size> settings_;
};

using ClientUserCardListFilterSortSettingList = FilterSortSettingList<ClientUserCardListFilterSortSetting, ClientUserCardListType>;
using ClientUserCharmListFilterSortSettingList = FilterSortSettingList<ClientUserCharmListFilterSortSetting, ClientUserCharmListType>;
using UserRentalCardFilterSortSettingList = FilterSortSettingList<UserRentalCardListFilterSortSetting, UserRentalCardListType>;
using UserFriendListFilterSortSettingList = FilterSortSettingList<UserFriendListFilterSortSetting, UserFriendListType>;

}  // namespace Ovani::Utility
