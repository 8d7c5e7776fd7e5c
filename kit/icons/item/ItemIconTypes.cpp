/*
 * Holds the constant tables behind ItemIconUtil: size and parts per usage, load path per template
 * slot, and the slot of each part bit. The item icon factory reads a usage's setting to know what
 * to ask for, and template registration goes from bit to slot to path. The static_asserts tie the
 * tables to the enums, so a usage or slot added without its row stops the build.
 */
#include "kit/icons/item/ItemIconTypes.h"

#include <iterator>
#include <utility>

namespace Ovani {

namespace {

using F = ItemIconPartsTemplateFlag;
using T = ItemIconType;
using S = ItemIconPartsTemplateID;

// Every usage, in value order: its icon size and part kinds.
constexpr std::pair<T, ItemIconSetting> kSettings[] = {
    {T::OutGameSupportItemSelectDialog, {92, F::None}},
    {T::OutGameCardCustomLevel, {120, F::None}},
    {T::OutGameCardCustomSkill, {120, F::None}},
    {T::OutGameIngameResultReward, {120, F::CountText | F::Tag_Bonus | F::OverGetEffect | F::UnderGetEffect |
                                             F::Tag_EventBonus | F::Tag_EnemyDrop | F::Tag_FirstClear |
                                             F::Tag_SupportItem}},
    {T::OutGameGachaResult, {120, F::None}},
    {T::OutGameCardCustomAddGradeList, {120, F::SelectCursor}},
    {T::OutGameTradeList, {128, F::CountText}},
    {T::OutGameTradeNumberSelect, {156, F::CountText}},
    {T::OutGameItemList, {120, F::CountText}},
    {T::OutGamePresentBox, {128, F::CountText | F::Tag_TimeLimit}},
    {T::OutGamePresentBoxAllReceived, {50, F::None}},
    {T::OutGameMission, {128, F::CountText}},
    {T::OutGameMissionAllReceived, {50, F::None}},
    {T::OutGameSpecialBoxDetail, {90, F::None}},
    {T::OutGameRecoveryStaminaItemSelect, {128, F::CountText}},
    {T::OutGameRecoveryStaminaNumberSelect, {156, F::CountText}},
    {T::OutGameCharmCustomAddGradeList, {120, F::SelectCursor}},
    {T::OutGameSpecialBoxResult, {128, F::CountText}},
    {T::OutGameKizunaReward, {90, F::CountText}},
    {T::OutGameKizunaRewardList, {90, F::None}},
    {T::OutGameStageSelectMainReward, {120, F::None}},
    {T::OutGameLoginBonusList, {100, F::CountText}},
    {T::OutGameLoginBonusReward, {140, F::CountText}},
    {T::OutGameStageDetailReward, {90, F::CountText | F::Tag_Get}},
    {T::OutGameStageSelectSrankCompleteReward, {60, F::None}},
    {T::OutGameShopSetProductDetail, {110, F::CountText}},
    {T::OutGameSrankCompleteRewardProduction, {256, F::None}},
    {T::OutGameReglarEventMedalGachaPickUpReward, {90, F::None}},
    {T::OutGameMedalGachaResult, {128, F::CountText | F::OverGetEffect | F::UnderGetEffect}},
    {T::OutGameReglarEventMedalGachaResetBoxPickUpReward, {128, F::None}},
    {T::OutGameReglarEventMedalGachaDetail, {90, F::CountText}},
    {T::OutGameReglarEventMissionTopDailyReward, {64, F::CountText}},
    {T::OutGameGachaResultOmake, {110, F::CountText}},
};
// Guards against a usage without a row. Adding one means a new enumerator before Count and a row
// at the same position above.
static_assert(std::size(kSettings) == kItemIconTypeCount);

// One row per slot, the base icon included, which makes sixteen rows for fifteen part bits. The
// views point at string literals, so a returned path stays valid for the whole run.
constexpr std::pair<S, std::string_view> kLoadPaths[] = {
    {S::IconBase, "UI/Common/Icon/ItemIcon/itemicon.prefab"},
    {S::SelectCursor, "UI/Common/Icon/ItemIcon/Parts/SelectCursor/item_selectcursor.prefab"},
    {S::CountText, "UI/Common/Icon/ItemIcon/Parts/Number/item_number.prefab"},
    {S::OverGetEffect, "UI/Common/Icon/ItemIcon/Parts/Eff_OverGetEffectLocator/item_eff_overgeteffect.prefab"},
    {S::UnderGetEffect, "UI/Common/Icon/ItemIcon/Parts/Eff_UnderGetEffectLocator/item_eff_undergeteffect.prefab"},
    {S::Tag_Bonus, "UI/Common/Icon/ItemIcon/Parts/Tag_Bonus/item_tag_bonus.prefab"},
    {S::Tag_Boost, "UI/Common/Icon/ItemIcon/Parts/Tag_Boost/item_tag_boost.prefab"},
    {S::Tag_New, "UI/Common/Icon/ItemIcon/Parts/Tag_New/item_tag_new.prefab"},
    {S::Tag_NotSell, "UI/Common/Icon/ItemIcon/Parts/Tag_NotSell/item_tag_notsell.prefab"},
    {S::Tag_TimeLimit, "UI/Common/Icon/ItemIcon/Parts/Tag_TimeLimit/item_tag_timelimit.prefab"},
    {S::Tag_Use, "UI/Common/Icon/ItemIcon/Parts/Tag_Use/item_tag_use.prefab"},
    {S::Tag_Get, "UI/Common/Icon/ItemIcon/Parts/Tag_Get/item_tag_get.prefab"},
    {S::Tag_EventBonus, "UI/Common/Icon/ItemIcon/Parts/Tag_Event/item_tag_event.prefab"},
    {S::Tag_EnemyDrop, "UI/Common/Icon/ItemIcon/Parts/Tag_Drop/item_tag_drop.prefab"},
    {S::Tag_FirstClear, "UI/Common/Icon/ItemIcon/Parts/Tag_FirstClear/item_tag_firstclear.prefab"},
    {S::Tag_SupportItem, "UI/Common/Icon/ItemIcon/Parts/Tag_Support/item_tag_support.prefab"},
};
// Compares the number of rows only; a slot listed twice in place of another would pass, so keep
// exactly one row for each.
static_assert(std::size(kLoadPaths) == static_cast<size_t>(S::Count));

// The slot of each part bit (slot order and bit order differ).
constexpr S kSlotOfBit[kItemIconPartBits] = {
    S::SelectCursor, S::CountText, S::Tag_Bonus, S::Tag_Boost, S::Tag_New, S::Tag_NotSell, S::Tag_TimeLimit,
    S::Tag_Use, S::Tag_Get, S::OverGetEffect, S::UnderGetEffect, S::Tag_EventBonus, S::Tag_EnemyDrop,
    S::Tag_FirstClear, S::Tag_SupportItem,
};

// The row count alone would not notice two swapped rows; this does. A new usage therefore belongs
// at its enum position, not simply at the end of the table.
static_assert(InValueOrder(kSettings), "the usage table is written in value order");

}  // namespace

// The parts come as one combined flag value. OutGamePresentBox, for example, gives size 128 with
// CountText and Tag_TimeLimit, 2 | 64, a mask of 66. OutGameStageDetailReward gives size 90 with
// CountText and Tag_Get, 2 | 256, a mask of 258.
const ItemIconSetting& ItemIconUtil::Setting(ItemIconType type) {
    return RowOf(kSettings, type);
}

std::string_view ItemIconUtil::PartsLoadPath(ItemIconPartsTemplateID slot) { return PathOf(kLoadPaths, slot); }

// Bit 9 gives OverGetEffect, which is slot 3. An index outside 0 to 14 gives IconBase, a slot that
// no part bit maps to, so that result can be told apart from a real part.
ItemIconPartsTemplateID ItemIconUtil::SlotOfBit(int bit) {
    return bit >= 0 && bit < kItemIconPartBits ? kSlotOfBit[bit] : ItemIconPartsTemplateID::IconBase;
}

}  // namespace Ovani
