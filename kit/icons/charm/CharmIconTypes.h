#pragma once
// The charm icon's part kinds (one bit each; no kind has the value 512) and template slots, and
// every usage of a charm icon with its size and parts. Every usage carries the effect icon.
#include <cstdint>
#include <string_view>

#include "kit/icons/IconUsageTable.h"

namespace Ovani {

enum class CharmIconPartsTemplateFlag : uint32_t {
    None = 0,
    SelectCursor = 1u << 0,
    Lock = 1u << 1,
    CountText = 1u << 2,
    Param_Grade = 1u << 3,
    Param_Rarity = 1u << 4,
    Tag_Bonus = 1u << 5,
    Tag_Boost = 1u << 6,
    Tag_New = 1u << 7,
    Tag_NotSell = 1u << 8,
    Tag_TimeLimit = 1u << 10,
    Tag_Use = 1u << 11,
    Tag_Duplication = 1u << 12,
    Tag_Get = 1u << 13,
    OverGetEffect = 1u << 14,
    UnderGetEffect = 1u << 15,
    Tag_EventBonus = 1u << 16,
    Tag_EnemyDrop = 1u << 17,
    Tag_FirstClear = 1u << 18,
    Tag_SupportItem = 1u << 19,
    EffectIcon = 1u << 20,
};
constexpr CharmIconPartsTemplateFlag operator|(CharmIconPartsTemplateFlag a, CharmIconPartsTemplateFlag b) {
    return static_cast<CharmIconPartsTemplateFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr uint32_t ToMask(CharmIconPartsTemplateFlag f) { return static_cast<uint32_t>(f); }
// Bits 0 to 20 (bit 9 names no kind).
constexpr int kCharmIconPartBits = 21;

enum class CharmIconPartsTemplateID : int {
    IconBase = 0, SelectCursor, Lock, CountText, OverGetEffect, UnderGetEffect, Param_Grade, Param_Rarity, Tag_Bonus,
    Tag_Boost, Tag_New, Tag_NotSell, Tag_TimeLimit, Tag_Use, Tag_Duplication, Tag_Get, Tag_EventBonus, Tag_EnemyDrop,
    Tag_FirstClear, Tag_SupportItem, EffectIcon,
    Count,
};

enum class CharmIconType : int {
    OutGameCardEquipmentSlot = 0, OutGameCardEquipmentHolder, OutGameCharmDetailDialog, OutGameCharmListDetailDialog,
    OutGameCharmSell, OutGameCharmSellConfirm, OutGameCharmSellConfirmRare, OutGameCharmSellConfirmCustom,
    OutGameCharmGradeUp, OutGameCharmCustomSelect, OutGameCharmCustomAddGradeList, OutGameCharmCustomDialog,
    OutGameCharmGradeUpProduction, OutGameTradeList, OutGameTradeNumberSelect, OutGameSpecialBoxResult,
    OutGameKizunaReward, OutGameKizunaRewardList, OutGamePresentBox, OutGamePresentBoxAllReceived, OutGameMission,
    OutGameMissionAllReceived, OutGameStageSelectMainReward, OutGameLoginBonusList, OutGameLoginBonusReward,
    OutGameStageDetailReward, OutGameStageSelectSrankCompleteReward, OutGameIngameResultReward,
    OutGameSpecialBoxDetail, OutGameSrankCompleteRewardProduction, OutGameReglarEventMedalGachaPickUpReward,
    OutGameMedalGachaResult, OutGameReglarEventMedalGachaResetBoxPickUpReward, OutGameReglarEventMedalGachaDetail,
    OutGameReglarEventMissionTopDailyReward, OutGameGachaResultOmake,
    Count,
};
constexpr int kCharmIconTypeCount = static_cast<int>(CharmIconType::Count);

using CharmIconSetting = IconSetting<CharmIconPartsTemplateFlag>;

struct CharmIconUtil {
    // The lock, the grade and the rarity: 26.
    static constexpr CharmIconPartsTemplateFlag CharmListDefaultIconParts =
        CharmIconPartsTemplateFlag::Lock | CharmIconPartsTemplateFlag::Param_Grade |
        CharmIconPartsTemplateFlag::Param_Rarity;

    static const CharmIconSetting& Setting(CharmIconType type);
    static std::string_view PartsLoadPath(CharmIconPartsTemplateID slot);
    // The slot of a part bit; IconBase for a bit that names no kind.
    static CharmIconPartsTemplateID SlotOfBit(int bit);
};

}  // namespace Ovani
