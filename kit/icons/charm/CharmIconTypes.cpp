/*
 * Holds the constant tables behind CharmIconUtil, which answer what a usage shows and where a
 * template lives. A usage leads to its row of size and part flags. A part bit leads to a template
 * slot, and the slot to a load path, the route template registration takes for each part. The
 * tables are built at compile time and never change, so lookups share no mutable state and need no
 * call order. Static assertions stop the build when a row count no longer matches its enum.
 */
#include "kit/icons/charm/CharmIconTypes.h"

#include <iterator>
#include <utility>

namespace Ovani {

namespace {

using F = CharmIconPartsTemplateFlag;
using T = CharmIconType;
using S = CharmIconPartsTemplateID;

// Short name for bit 20 (1048576), which each row below includes. A new row has to name it too,
// since nothing adds it later in this table.
constexpr F E = F::EffectIcon;

// Every usage, in value order: its icon size and part kinds.
constexpr std::pair<T, CharmIconSetting> kSettings[] = {
    {T::OutGameCardEquipmentSlot, {120, E}},
    {T::OutGameCardEquipmentHolder,
     {120, F::Lock | F::Param_Grade | F::Param_Rarity | F::Tag_New | F::Tag_Use | F::Tag_Duplication | E}},
    {T::OutGameCharmDetailDialog, {156, E}},
    {T::OutGameCharmListDetailDialog, {120, E}},
    {T::OutGameCharmSell,
     {120, F::SelectCursor | F::Lock | F::Param_Grade | F::Param_Rarity | F::Tag_New | F::Tag_NotSell | F::Tag_Use | E}},
    {T::OutGameCharmSellConfirm, {90, E}},
    {T::OutGameCharmSellConfirmRare, {90, F::Param_Rarity | E}},
    {T::OutGameCharmSellConfirmCustom, {90, F::Param_Grade | E}},
    {T::OutGameCharmGradeUp, {120, F::Lock | F::Param_Grade | F::Param_Rarity | F::Tag_New | F::Tag_Use | E}},
    {T::OutGameCharmCustomSelect, {120, F::Param_Grade | F::Tag_New | E}},
    {T::OutGameCharmCustomAddGradeList,
     {120, F::SelectCursor | F::Lock | F::Param_Grade | F::Param_Rarity | F::Tag_New | F::Tag_Use | E}},
    {T::OutGameCharmCustomDialog, {154, E}},
    {T::OutGameCharmGradeUpProduction, {256, E}},
    {T::OutGameTradeList, {128, F::CountText | E}},
    {T::OutGameTradeNumberSelect, {156, F::CountText | E}},
    {T::OutGameSpecialBoxResult, {128, F::CountText | E}},
    {T::OutGameKizunaReward, {90, F::CountText | E}},
    {T::OutGameKizunaRewardList, {90, E}},
    {T::OutGamePresentBox, {128, F::CountText | E}},
    {T::OutGamePresentBoxAllReceived, {50, E}},
    {T::OutGameMission, {128, F::CountText | E}},
    {T::OutGameMissionAllReceived, {50, E}},
    {T::OutGameStageSelectMainReward, {120, E}},
    {T::OutGameLoginBonusList, {100, F::CountText | E}},
    {T::OutGameLoginBonusReward, {140, F::CountText | E}},
    {T::OutGameStageDetailReward, {90, F::CountText | F::Tag_Get | E}},
    {T::OutGameStageSelectSrankCompleteReward, {60, E}},
    {T::OutGameIngameResultReward, {120, F::Tag_Bonus | F::OverGetEffect | F::UnderGetEffect | F::Tag_EventBonus |
                                             F::Tag_EnemyDrop | F::Tag_FirstClear | F::Tag_SupportItem | E}},
    {T::OutGameSpecialBoxDetail, {90, E}},
    {T::OutGameSrankCompleteRewardProduction, {256, E}},
    {T::OutGameReglarEventMedalGachaPickUpReward, {90, E}},
    {T::OutGameMedalGachaResult, {128, F::Param_Rarity | F::OverGetEffect | F::UnderGetEffect | E}},
    {T::OutGameReglarEventMedalGachaResetBoxPickUpReward, {128, E}},
    {T::OutGameReglarEventMedalGachaDetail, {90, F::CountText | E}},
    {T::OutGameReglarEventMissionTopDailyReward, {64, F::CountText | E}},
    {T::OutGameGachaResultOmake, {110, F::CountText | F::Tag_New | E}},
};
// A usage added to CharmIconType without a row, or a row without a usage, stops the build here. As
// an example of a row, OutGameStageDetailReward has size 90 and the mask 4 + 8192 + 1048576 =
// 1056772: count, get tag and effect icon.
static_assert(std::size(kSettings) == kCharmIconTypeCount);
// The count check alone would accept two swapped rows or a usage listed twice in place of another;
// this one ties the rows to the order of the enum.
static_assert(InValueOrder(kSettings), "the usage table is written in value order");

// One row per template slot, in slot order. The paths can't be derived from the slot names:
// Tag_EventBonus lies under Tag_Event, Tag_EnemyDrop under Tag_Drop and EffectIcon under
// AbilityIcon. The views point at string literals, so they stay valid for the whole run.
constexpr std::pair<S, std::string_view> kLoadPaths[] = {
    {S::IconBase, "UI/Common/Icon/CharmIcon/charmIcon.prefab"},
    {S::SelectCursor, "UI/Common/Icon/CharmIcon/Parts/SelectCursor/charm_selectcursor.prefab"},
    {S::Lock, "UI/Common/Icon/CharmIcon/Parts/Lock/charm_lock.prefab"},
    {S::CountText, "UI/Common/Icon/CharmIcon/Parts/Number/charm_number.prefab"},
    {S::OverGetEffect, "UI/Common/Icon/CharmIcon/Parts/Eff_OverGetEffectLocator/charm_eff_overgeteffect.prefab"},
    {S::UnderGetEffect, "UI/Common/Icon/CharmIcon/Parts/Eff_UnderGetEffectLocator/charm_eff_undergeteffect.prefab"},
    {S::Param_Grade, "UI/Common/Icon/CharmIcon/Parts/Par_Grade/charm_par_grade.prefab"},
    {S::Param_Rarity, "UI/Common/Icon/CharmIcon/Parts/Par_Rarity/charm_par_rarity.prefab"},
    {S::Tag_Bonus, "UI/Common/Icon/CharmIcon/Parts/Tag_Bonus/charm_tag_bonus.prefab"},
    {S::Tag_Boost, "UI/Common/Icon/CharmIcon/Parts/Tag_Boost/charm_tag_boost.prefab"},
    {S::Tag_New, "UI/Common/Icon/CharmIcon/Parts/Tag_New/charm_tag_new.prefab"},
    {S::Tag_NotSell, "UI/Common/Icon/CharmIcon/Parts/Tag_NotSell/charm_tag_notsell.prefab"},
    {S::Tag_TimeLimit, "UI/Common/Icon/CharmIcon/Parts/Tag_TimeLimit/charm_tag_timelimit.prefab"},
    {S::Tag_Use, "UI/Common/Icon/CharmIcon/Parts/Tag_Use/charm_tag_use.prefab"},
    {S::Tag_Duplication, "UI/Common/Icon/CharmIcon/Parts/Tag_Duplication/charm_tag_duplication.prefab"},
    {S::Tag_Get, "UI/Common/Icon/CharmIcon/Parts/Tag_Get/charm_tag_get.prefab"},
    {S::Tag_EventBonus, "UI/Common/Icon/CharmIcon/Parts/Tag_Event/charm_tag_event.prefab"},
    {S::Tag_EnemyDrop, "UI/Common/Icon/CharmIcon/Parts/Tag_Drop/charm_tag_drop.prefab"},
    {S::Tag_FirstClear, "UI/Common/Icon/CharmIcon/Parts/Tag_FirstClear/charm_tag_firstclear.prefab"},
    {S::Tag_SupportItem, "UI/Common/Icon/CharmIcon/Parts/Tag_Support/charm_tag_support.prefab"},
    {S::EffectIcon, "UI/Common/Icon/CharmIcon/Parts/AbilityIcon/charm_abilityicon.prefab"},
};
// The last slot, EffectIcon, is 20, so Count is 21 and the table needs 21 rows. This compares
// numbers of rows, not their order, which has to be kept by hand.
static_assert(std::size(kLoadPaths) == static_cast<size_t>(S::Count));

// The slot of each part bit (slot order and bit order differ; bit 9 has none).
constexpr S kSlotOfBit[kCharmIconPartBits] = {
    S::SelectCursor, S::Lock, S::CountText, S::Param_Grade, S::Param_Rarity, S::Tag_Bonus, S::Tag_Boost, S::Tag_New,
    S::Tag_NotSell, S::IconBase, S::Tag_TimeLimit, S::Tag_Use, S::Tag_Duplication, S::Tag_Get, S::OverGetEffect,
    S::UnderGetEffect, S::Tag_EventBonus, S::Tag_EnemyDrop, S::Tag_FirstClear, S::Tag_SupportItem, S::EffectIcon,
};

}  // namespace

// The table has static storage, so a reference to one of its rows can be kept without copying the
// setting.
const CharmIconSetting& CharmIconUtil::Setting(CharmIconType type) { return RowOf(kSettings, type); }

// Takes a slot, not a part bit; the two numberings differ, so a bit has to go through SlotOfBit
// first.
std::string_view CharmIconUtil::PartsLoadPath(CharmIconPartsTemplateID slot) { return PathOf(kLoadPaths, slot); }

// Turns a bit number into the slot PartsLoadPath expects. Bit 14, for example, gives
// OverGetEffect, which is slot 4, while slot 14 is Tag_Duplication.
CharmIconPartsTemplateID CharmIconUtil::SlotOfBit(int bit) {
    // The range test comes before the array access, so -1 or 21 gives IconBase, the same answer as
    // bit 9. A caller that must tell a real part from none has to check before it uses the slot.
    return bit >= 0 && bit < kCharmIconPartBits ? kSlotOfBit[bit] : CharmIconPartsTemplateID::IconBase;
}

}  // namespace Ovani
