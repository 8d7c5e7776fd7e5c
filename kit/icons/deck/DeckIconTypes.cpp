/*
 * Holds the compile-time tables behind DeckIconUtil: the part flags of each usage, the load path
 * of each template slot and the slot of each part bit. Registration goes from bit to slot to path,
 * while building an icon starts from the usage's setting. The tables are constant, so the lookups
 * can be called in any order.
 */
#include "kit/icons/deck/DeckIconTypes.h"

#include <iterator>
#include <utility>

#include "kit/icons/IconUsageTable.h"

namespace Ovani {

namespace {

using F = DeckIconPartsTemplateFlag;
using T = DeckIconType;
using S = DeckIconPartsTemplateID;

// The deck form gets mask 447; the start check adds the rental tag's 64, which makes 511, all nine
// part bits.
constexpr std::pair<T, DeckIconSetting> kSettings[] = {
    {T::OutGameDeckForm, DeckIconSetting(DeckIconUtil::DeckDefaultIconParts)},
    {T::OutGameStartCheckDeck, DeckIconSetting(DeckIconUtil::DeckDefaultIconParts | F::Tag_Rental)},
};
static_assert(std::size(kSettings) == static_cast<size_t>(T::Count));
// Together with the count check above, this keeps a new usage from being left out or put in the
// wrong row.
static_assert(InValueOrder(kSettings), "the usage table is written in value order");

constexpr std::pair<S, std::string_view> kLoadPaths[] = {
    {S::IconBase, "UI/Common/Icon/DeckIcon/deckicon.prefab"},
    {S::Param_BonusNumber, "UI/Common/Icon/DeckIcon/Parts/Par_BonusNumber/deck_par_bonusnumber.prefab"},
    {S::Param_EventBonus, "UI/Common/Icon/DeckIcon/Parts/Par_EventBonus/deck_par_eventbonus.prefab"},
    {S::Param_Grade, "UI/Common/Icon/DeckIcon/Parts/Par_Grade/deck_par_grade.prefab"},
    {S::Param_Lv, "UI/Common/Icon/DeckIcon/Parts/Par_Lv/deck_par_lv.prefab"},
    {S::Param_Rarity, "UI/Common/Icon/DeckIcon/Parts/Par_Rarity/deck_par_rarity.prefab"},
    {S::Param_SkillLv, "UI/Common/Icon/DeckIcon/Parts/Par_SkillLv/deck_par_skilllv.prefab"},
    {S::Param_Status, "UI/Common/Icon/DeckIcon/Parts/Par_Status/deck_par_status.prefab"},
    {S::Param_BallTime, "UI/Common/Icon/DeckIcon/Parts/Par_BallTime/deck_par_balltime.prefab"},
    {S::Tag_Rental, "UI/Common/Icon/DeckIcon/Parts/Tag_Rental/deck_tag_rental.prefab"},
};
// Nine parts and the base icon make ten rows. Their order is not compared here, so a new row has
// to go at its slot's position.
static_assert(std::size(kLoadPaths) == static_cast<size_t>(S::Count));

// The slot of each part bit (slot order and bit order differ).
constexpr S kSlotOfBit[kDeckIconPartBits] = {
    S::Param_BonusNumber, S::Param_Grade, S::Param_Lv, S::Param_Rarity, S::Param_SkillLv,
    S::Param_Status, S::Tag_Rental, S::Param_BallTime, S::Param_EventBonus,
};

}  // namespace

const DeckIconSetting& DeckIconUtil::Setting(DeckIconType type) { return RowOf(kSettings, type); }

std::string_view DeckIconUtil::PartsLoadPath(DeckIconPartsTemplateID slot) { return PathOf(kLoadPaths, slot); }

DeckIconPartsTemplateID DeckIconUtil::SlotOfBit(int bit) {
    // Bits outside 0 to 8 give IconBase and never reach the array, so -1 or 9 is harmless but
    // names no part.
    return bit >= 0 && bit < kDeckIconPartBits ? kSlotOfBit[bit] : DeckIconPartsTemplateID::IconBase;
}

}  // namespace Ovani
