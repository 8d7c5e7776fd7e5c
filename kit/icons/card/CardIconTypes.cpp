/*
 * Holds the constant tables behind CardIconUtil: size and parts for each usage, a template path
 * for each slot, and the slot for each part bit. A request for an icon starts with a usage, whose
 * row gives the part mask and size. A part bit from such a mask reaches its template in two steps,
 * first SlotOfBit and then PartsLoadPath, because the paths are keyed by slot. The tables are
 * built at compile time and never written, so the lookups share no changing state. Static
 * assertions stop the build when the usage or path table has the wrong number of rows.
 */
#include "kit/icons/card/CardIconTypes.h"

#include <utility>

namespace Ovani {

namespace {

using F = CardIconPartsTemplateFlag;
using T = CardIconType;
using S = CardIconPartsTemplateID;

// Five rows below build on this set: the form deck, the add-grade list, the rental deck, the plain
// card-set list and the rental node. A change to the constant in CardIconUtil therefore reaches
// all of them at once, while the sorted lists, which use the sets below, stay as they are.
constexpr F kListDefault = CardIconUtil::CardListDefaultIconParts;
// The parts every cell of a sorted card list carries, by list.
constexpr F kFormHolder = F::OrderNumber | F::SelectCursor | F::Lock | F::Tag_New | F::Tag_Use;
// The form holder's set without the order number and the cursor. Each sorted row adds the parts of
// its sort key to such a set: Level adds Param_BonusNumber and Param_Lv, Rarity adds only
// Param_Rarity. Hp and Attack both add Param_Status, so within one list these two usages have the
// same size and mask, and the value shown has to come from whoever fills the icon.
constexpr F kCustomList = F::Lock | F::Tag_New | F::Tag_Use;
// Adds the cursor to the custom list's set but, unlike the form holder, carries no order number.
// Code that sets an order on a sell-list cell finds no such part in this mask.
constexpr F kSellList = F::SelectCursor | F::Lock | F::Tag_New | F::Tag_Use;
// Holds the same three parts as kCustomList but is a constant of its own, so a part wanted in both
// lists has to be added in both places.
constexpr F kMyCardSetList = F::Lock | F::Tag_New | F::Tag_Use;

// Every usage, in value order: its icon size and part kinds. The `...Base` usages of the sorted
// lists are the bare icons their recycled cells start as.
constexpr std::pair<T, CardIconSetting> kSettings[] = {
    {T::InGameMainSolo, {120, F::SSIcon | F::SkillEffect | F::SSTimeGauge | F::BallTime | F::UseSP}},
    {T::InGameMainMulti, {120, F::SSIcon | F::SkillEffect | F::PlayerName | F::SSTimeGauge | F::BallTime | F::UseSP}},
    {T::InGameResultSolo, {110, F::None}},
    {T::InGameResultMulti, {110, F::PlayerName}},
    {T::OutGameCardFormHolderBase, {120, F::None}},
    {T::OutGameCardFormHolderLevel, {120, kFormHolder | F::Param_BonusNumber | F::Param_Lv}},
    {T::OutGameCardFormHolderRarity, {120, kFormHolder | F::Param_Rarity}},
    {T::OutGameCardFormHolderGrade, {120, kFormHolder | F::Param_Grade}},
    {T::OutGameCardFormHolderSkillLv, {120, kFormHolder | F::Param_SkillLv}},
    {T::OutGameCardFormHolderHp, {120, kFormHolder | F::Param_Status}},
    {T::OutGameCardFormHolderBallTime, {120, kFormHolder | F::Param_BallTime}},
    {T::OutGameCardFormHolderAttack, {120, kFormHolder | F::Param_Status}},
    {T::OutGameCardFormHolderEvent, {120, kFormHolder | F::Param_EventBonus}},
    {T::OutGameCardFormDeck, {120, kListDefault | F::SelectCursor}},
    {T::OutGameStartCheckDeck, {120, F::None}},
    {T::OutGameCardCustomListBase, {120, F::None}},
    {T::OutGameCardCustomListLevel, {120, kCustomList | F::Param_BonusNumber | F::Param_Lv}},
    {T::OutGameCardCustomListRarity, {120, kCustomList | F::Param_Rarity}},
    {T::OutGameCardCustomListGrade, {120, kCustomList | F::Param_Grade}},
    {T::OutGameCardCustomListSkillLv, {120, kCustomList | F::Param_SkillLv}},
    {T::OutGameCardCustomListHp, {120, kCustomList | F::Param_Status}},
    {T::OutGameCardCustomListBallTime, {120, kCustomList | F::Param_BallTime}},
    {T::OutGameCardCustomListAttack, {120, kCustomList | F::Param_Status}},
    {T::OutGameCardCustomListEvent, {120, kCustomList | F::Param_EventBonus}},
    {T::OutGameCardCustomSelect, {128, F::None}},
    {T::OutGameCardCustomDialog, {154, F::None}},
    {T::OutGameStartCheckDeckMulti, {120, F::Param_EventBonus}},
    {T::OutGameIngameResultReward, {120, F::Tag_Bonus | F::OverGetEffect | F::UnderGetEffect | F::Tag_EventBonus | F::Tag_EnemyDrop | F::Tag_FirstClear | F::Tag_SupportItem}},
    {T::OutGameInGameResultDeck, {120, F::PlayerName}},
    {T::OutGameGachaResultNormal, {128, F::Param_Rarity | F::Tag_New}},
    {T::OutGameGachaResultRare, {128, F::Param_Rarity | F::Tag_New | F::OverGetEffect | F::UnderGetEffect}},
    {T::OutGameCardCustomAddGradeList, {120, kListDefault | F::SelectCursor}},
    {T::OutGameCardSellListBase, {120, F::None}},
    {T::OutGameCardSellListLevel, {120, kSellList | F::Param_BonusNumber | F::Param_Lv}},
    {T::OutGameCardSellListRarity, {120, kSellList | F::Param_Rarity}},
    {T::OutGameCardSellListGrade, {120, kSellList | F::Param_Grade}},
    {T::OutGameCardSellListSkillLv, {120, kSellList | F::Param_SkillLv}},
    {T::OutGameCardSellListHp, {120, kSellList | F::Param_Status}},
    {T::OutGameCardSellListBallTime, {120, kSellList | F::Param_BallTime}},
    {T::OutGameCardSellListAttack, {120, kSellList | F::Param_Status}},
    {T::OutGameCardSellListEvent, {120, kSellList | F::Param_EventBonus}},
    {T::OutGameCardSellConfirmRareDialogList, {88, F::Param_Rarity}},
    {T::OutGameCardSellConfirmDialogList, {88, F::None}},
    {T::OutGamePresentBox, {128, F::CountText}},
    {T::OutGamePresentBoxAllReceived, {50, F::None}},
    {T::OutGameMission, {128, F::CountText}},
    {T::OutGameMissionAllReceived, {50, F::None}},
    {T::OutGameTradeList, {128, F::CountText}},
    {T::OutGameTradeNumberSelect, {156, F::CountText}},
    {T::OutGameSpecialBoxDetail, {90, F::None}},
    {T::OutGameFriendList, {128, F::None}},
    {T::OutGameFriendListCheckDeleteFriend, {156, F::None}},
    {T::OutGameFriendSortResult, {156, F::None}},
    {T::OutGameCardRentalFormDeck, {120, kListDefault | F::Tag_Rental}},
    {T::OutGameCardMyCardSetList, {120, kListDefault | F::Tag_New}},
    {T::OutGameCardMyCardSetListBase, {120, F::None}},
    {T::OutGameCardMyCardSetListLevel, {120, kMyCardSetList | F::Param_BonusNumber | F::Param_Lv}},
    {T::OutGameCardMyCardSetListRarity, {120, kMyCardSetList | F::Param_Rarity}},
    {T::OutGameCardMyCardSetListGrade, {120, kMyCardSetList | F::Param_Grade}},
    {T::OutGameCardMyCardSetListSkillLv, {120, kMyCardSetList | F::Param_SkillLv}},
    {T::OutGameCardMyCardSetListHp, {120, kMyCardSetList | F::Param_Status}},
    {T::OutGameCardMyCardSetListBallTime, {120, kMyCardSetList | F::Param_BallTime}},
    {T::OutGameCardMyCardSetListAttack, {120, kMyCardSetList | F::Param_Status}},
    {T::OutGameCardMyCardSetListEvent, {120, kMyCardSetList | F::Param_EventBonus}},
    {T::OutGmaeCardRentalNode, {100, kListDefault}},
    {T::OutGameSpecialBoxResult, {128, F::CountText}},
    {T::OutGameCardCustomLevelUpProduction, {128, F::None}},
    {T::OutGameKizunaReward, {90, F::CountText}},
    {T::OutGameKizunaRewardList, {90, F::None}},
    {T::OutGameStageSelectMainReward, {120, F::None}},
    {T::OutGameLoginBonusList, {100, F::CountText}},
    {T::OutGameLoginBonusReward, {140, F::CountText}},
    {T::OutGameStageDetailReward, {90, F::CountText | F::Tag_Get}},
    {T::OutGameStageSelectSrankCompleteReward, {60, F::None}},
    {T::OutGameReglarEventMedalGachaPickUpReward, {90, F::None}},
    {T::OutGameMedalGachaResult, {128, F::Param_Rarity | F::OverGetEffect | F::UnderGetEffect}},
    {T::OutGameReglarEventMedalGachaResetBoxPickUpReward, {128, F::None}},
    {T::OutGameReglarEventMedalGachaDetail, {90, F::CountText}},
    {T::OutGameReglarEventMissionTopDailyReward, {64, F::CountText}},
    {T::OutGameReglarEventCardInfo, {128, F::Param_Rarity | F::Param_EventBonus}},
    {T::OutGameGachaResultOmake, {110, F::CountText | F::Tag_New}},
};
// A new CardIconType needs a row above before this compiles, once kCardIconTypeCount has grown
// with it. The test counts rows and does not look at the values they carry; two rows in each
// other's place would pass here and are left to the order assertion further down.
static_assert(std::size(kSettings) == kCardIconTypeCount);

// RegisterTemplates derives its registration addresses from these strings, so a path has to be
// edited here and not at the place of use. The Tag_ rows do not all repeat the slot's name:
// Tag_EventBonus lies under Tag_Event, Tag_EnemyDrop under Tag_Drop and Tag_SupportItem under
// Tag_Support, so a path can't be composed from the enumerator. The views refer to string
// literals, which live as long as the program.
constexpr std::pair<S, std::string_view> kLoadPaths[] = {
    {S::IconBase, "UI/Common/Icon/CardIcon/cardicon.prefab"},
    {S::SSIcon, "UI/Common/Icon/CardIcon/Parts/SSIcon/card_ssicon.prefab"},
    {S::SkillEffect, "UI/Common/Icon/CardIcon/Parts/SkillEffect/card_skill_effect.prefab"},
    {S::PlayerName, "UI/Common/Icon/CardIcon/Parts/PlayerName/card_playername.prefab"},
    {S::OrderNumber, "UI/Common/Icon/CardIcon/Parts/SelectOrder/card_selectorder.prefab"},
    {S::SelectCursor, "UI/Common/Icon/CardIcon/Parts/SelectCursor/card_selectcursor.prefab"},
    {S::SSTimeGauge, "UI/Common/Icon/CardIcon/Parts/SSTimeGauge/card_sstimegauge.prefab"},
    {S::Lock, "UI/Common/Icon/CardIcon/Parts/Lock/card_lock.prefab"},
    {S::CountText, "UI/Common/Icon/CardIcon/Parts/Number/card_number.prefab"},
    {S::Param_BonusNumber, "UI/Common/Icon/CardIcon/Parts/Par_BonusNumber/card_par_bonusnumber.prefab"},
    {S::Param_Grade, "UI/Common/Icon/CardIcon/Parts/Par_Grade/card_par_grade.prefab"},
    {S::Param_Lv, "UI/Common/Icon/CardIcon/Parts/Par_Lv/card_par_lv.prefab"},
    {S::Param_Rarity, "UI/Common/Icon/CardIcon/Parts/Par_Rarity/card_par_rarity.prefab"},
    {S::Param_SkillLv, "UI/Common/Icon/CardIcon/Parts/Par_SkillLv/card_par_skilllv.prefab"},
    {S::Param_Status, "UI/Common/Icon/CardIcon/Parts/Par_Status/card_par_status.prefab"},
    {S::Tag_Bonus, "UI/Common/Icon/CardIcon/Parts/Tag_Bonus/card_tag_bonus.prefab"},
    {S::Tag_Boost, "UI/Common/Icon/CardIcon/Parts/Tag_Boost/card_tag_boost.prefab"},
    {S::Tag_New, "UI/Common/Icon/CardIcon/Parts/Tag_New/card_tag_new.prefab"},
    {S::Tag_NotSell, "UI/Common/Icon/CardIcon/Parts/Tag_NotSell/card_tag_notsell.prefab"},
    {S::Tag_Rental, "UI/Common/Icon/CardIcon/Parts/Tag_Rental/card_tag_rental.prefab"},
    {S::Tag_TimeLimit, "UI/Common/Icon/CardIcon/Parts/Tag_TimeLimit/card_tag_timelimit.prefab"},
    {S::Tag_Use, "UI/Common/Icon/CardIcon/Parts/Tag_Use/card_tag_use.prefab"},
    {S::BallTime, "UI/Common/Icon/CardIcon/Parts/BallTime/BallTime.prefab"},
    {S::Param_EventBonus, "UI/Common/Icon/CardIcon/Parts/Par_EventBonus/card_par_eventbonus.prefab"},
    {S::Param_BallTime, "UI/Common/Icon/CardIcon/Parts/Par_BallTime/card_par_balltime.prefab"},
    {S::UseSP, "UI/Common/Icon/CardIcon/Parts/UseSP/card_usesp.prefab"},
    {S::Tag_Get, "UI/Common/Icon/CardIcon/Parts/Tag_Get/card_tag_get.prefab"},
    {S::OverGetEffect, "UI/Common/Icon/CardIcon/Parts/Eff_OverGetEffectLocator/card_eff_overgeteffect.prefab"},
    {S::UnderGetEffect, "UI/Common/Icon/CardIcon/Parts/Eff_UnderGetEffectLocator/card_eff_undergeteffect.prefab"},
    {S::Tag_EventBonus, "UI/Common/Icon/CardIcon/Parts/Tag_Event/card_tag_event.prefab"},
    {S::Tag_EnemyDrop, "UI/Common/Icon/CardIcon/Parts/Tag_Drop/card_tag_drop.prefab"},
    {S::Tag_FirstClear, "UI/Common/Icon/CardIcon/Parts/Tag_FirstClear/card_tag_firstclear.prefab"},
    {S::Tag_SupportItem, "UI/Common/Icon/CardIcon/Parts/Tag_Support/card_tag_support.prefab"},
};
// The 33 rows are the base icon and the 32 part kinds. A new slot placed before Count raises the
// expected number and stops the build until its path is added; a part slot also needs a bit in the
// next table before SlotOfBit can return it.
static_assert(std::size(kLoadPaths) == static_cast<size_t>(S::Count));

// The slot of each part bit (slot order and bit order differ).
constexpr S kSlotOfBit[] = {
    S::SSIcon,
    S::SkillEffect,
    S::PlayerName,
    S::OrderNumber,
    S::SelectCursor,
    S::SSTimeGauge,
    S::Lock,
    S::CountText,
    S::Param_BonusNumber,
    S::Param_Grade,
    S::Param_Lv,
    S::Param_Rarity,
    S::Param_SkillLv,
    S::Param_Status,
    S::Tag_Bonus,
    S::Tag_Boost,
    S::Tag_New,
    S::Tag_NotSell,
    S::Tag_Rental,
    S::Tag_TimeLimit,
    S::Tag_Use,
    S::BallTime,
    S::Param_EventBonus,
    S::Param_BallTime,
    S::UseSP,
    S::Tag_Get,
    S::OverGetEffect,
    S::UnderGetEffect,
    S::Tag_EventBonus,
    S::Tag_EnemyDrop,
    S::Tag_FirstClear,
    S::Tag_SupportItem,
};

// A new usage belongs at the place its enum value gives it, not at the end of its screen's group.
// The check runs at compile time because the whole table is constexpr, so a misplaced row stops
// the build and cannot hand a screen another usage's size and parts.
static_assert(InValueOrder(kSettings), "the usage table is written in value order");

}  // namespace

// OutGamePresentBox, for example, yields size 128 and the CountText part alone. The factory reads
// the row anew on each call and passes on only the mask and the size, so an icon does not depend
// on the row afterwards.
const CardIconSetting& CardIconUtil::Setting(CardIconType type) {
    return RowOf(kSettings, type);
}

// Expects a slot, not a part bit. A caller that holds a bit has to go through SlotOfBit first, as
// RegisterTemplates does, since the two numberings differ.
std::string_view CardIconUtil::PartsLoadPath(CardIconPartsTemplateID slot) { return PathOf(kLoadPaths, slot); }

// Bit 6 gives Lock, while -1 or 32 is outside the table and gives IconBase. That is a real slot
// with a path of its own, so a bad bit leads to the base icon's template and not to an empty
// address; a caller that must tell the two apart has to check the range itself.
CardIconPartsTemplateID CardIconUtil::SlotOfBit(int bit) {
    return bit >= 0 && bit < static_cast<int>(std::size(kSlotOfBit)) ? kSlotOfBit[bit] : CardIconPartsTemplateID::IconBase;
}

}  // namespace Ovani
