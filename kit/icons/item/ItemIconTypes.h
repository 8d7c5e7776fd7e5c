/*
 * Defines the two numberings of an item icon's parts, by flag bit and by template slot, and the
 * usages that choose among them. Flags are combined into a usage's part set and turned into a mask
 * by ToMask, while slots select load paths. ItemIconUtil gives access to the tables that link
 * them.
 */
#pragma once
// The item icon's part kinds (one bit each) and template slots, and every usage of an item icon
// with its size and parts.
#include <cstdint>
#include <string_view>

#include "kit/icons/IconUsageTable.h"

namespace Ovani {

// The bit positions are also array indexes, for locators, builders, slots and stored visibility,
// and template arguments of ItemIconTagView. Moving a bit means changing all of these together.
enum class ItemIconPartsTemplateFlag : uint32_t {
    None = 0,
    SelectCursor = 1u << 0,
    CountText = 1u << 1,
    Tag_Bonus = 1u << 2,
    Tag_Boost = 1u << 3,
    Tag_New = 1u << 4,
    Tag_NotSell = 1u << 5,
    Tag_TimeLimit = 1u << 6,
    Tag_Use = 1u << 7,
    Tag_Get = 1u << 8,
    OverGetEffect = 1u << 9,
    UnderGetEffect = 1u << 10,
    Tag_EventBonus = 1u << 11,
    Tag_EnemyDrop = 1u << 12,
    Tag_FirstClear = 1u << 13,
    Tag_SupportItem = 1u << 14,
};
// A scoped enum has no | of its own. Being constexpr, this lets the usage table be built at
// compile time; the result, such as 258 for CountText | Tag_Get, need not be a named enumerator.
constexpr ItemIconPartsTemplateFlag operator|(ItemIconPartsTemplateFlag a, ItemIconPartsTemplateFlag b) {
    return static_cast<ItemIconPartsTemplateFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr uint32_t ToMask(ItemIconPartsTemplateFlag f) { return static_cast<uint32_t>(f); }

// Numbered differently from the bits: OverGetEffect is slot 3 but bit 9. Convert with SlotOfBit,
// never by a cast.
enum class ItemIconPartsTemplateID : int {
    IconBase = 0, SelectCursor, CountText, OverGetEffect, UnderGetEffect, Tag_Bonus, Tag_Boost, Tag_New, Tag_NotSell,
    Tag_TimeLimit, Tag_Use, Tag_Get, Tag_EventBonus, Tag_EnemyDrop, Tag_FirstClear, Tag_SupportItem,
    Count,
};
// One more than the highest bit, 14 for Tag_SupportItem; raise it when a flag is added.
constexpr int kItemIconPartBits = 15;

// Values run from 0 without gaps, so Count equals the number of usages that the settings table is
// checked against.
enum class ItemIconType : int {
    OutGameSupportItemSelectDialog = 0, OutGameCardCustomLevel, OutGameCardCustomSkill, OutGameIngameResultReward,
    OutGameGachaResult, OutGameCardCustomAddGradeList, OutGameTradeList, OutGameTradeNumberSelect, OutGameItemList,
    OutGamePresentBox, OutGamePresentBoxAllReceived, OutGameMission, OutGameMissionAllReceived,
    OutGameSpecialBoxDetail, OutGameRecoveryStaminaItemSelect, OutGameRecoveryStaminaNumberSelect,
    OutGameCharmCustomAddGradeList, OutGameSpecialBoxResult, OutGameKizunaReward, OutGameKizunaRewardList,
    OutGameStageSelectMainReward, OutGameLoginBonusList, OutGameLoginBonusReward, OutGameStageDetailReward,
    OutGameStageSelectSrankCompleteReward, OutGameShopSetProductDetail, OutGameSrankCompleteRewardProduction,
    OutGameReglarEventMedalGachaPickUpReward, OutGameMedalGachaResult,
    OutGameReglarEventMedalGachaResetBoxPickUpReward, OutGameReglarEventMedalGachaDetail,
    OutGameReglarEventMissionTopDailyReward, OutGameGachaResultOmake,
    Count,
};
constexpr int kItemIconTypeCount = static_cast<int>(ItemIconType::Count);

using ItemIconSetting = IconSetting<ItemIconPartsTemplateFlag>;

struct ItemIconUtil {
    static const ItemIconSetting& Setting(ItemIconType type);
    static std::string_view PartsLoadPath(ItemIconPartsTemplateID slot);
    static ItemIconPartsTemplateID SlotOfBit(int bit);
};

}  // namespace Ovani
