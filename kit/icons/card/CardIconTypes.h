/*
 * Names the parts a card icon can carry, the templates they are built from and the screens' usages
 * that choose among them. CardIconUtil ties the three together: Setting gives a usage its size and
 * part mask, SlotOfBit turns one bit of such a mask into a template slot, and PartsLoadPath turns
 * the slot into an address. Bits and slots are numbered in different orders, so one must not be
 * used in place of the other.
 */
#pragma once
// The card icon's part kinds (one bit each) and template slots, and every usage of a card icon
// with its size and parts.
#include <array>
#include <cstdint>
#include <string_view>

#include "kit/icons/IconUsageTable.h"

namespace Ovani {

// The 32 kinds fill bits 0 to 31, so one more would need a wider type here and wherever a mask is
// passed as uint32_t. The position matters too: CardIconView rebuilds a flag from its bit index,
// so Param_Lv is index 10 and mask 1024.
enum class CardIconPartsTemplateFlag : uint32_t {
    None = 0,
    SSIcon = 1u << 0,
    SkillEffect = 1u << 1,
    PlayerName = 1u << 2,
    OrderNumber = 1u << 3,
    SelectCursor = 1u << 4,
    SSTimeGauge = 1u << 5,
    Lock = 1u << 6,
    CountText = 1u << 7,
    Param_BonusNumber = 1u << 8,
    Param_Grade = 1u << 9,
    Param_Lv = 1u << 10,
    Param_Rarity = 1u << 11,
    Param_SkillLv = 1u << 12,
    Param_Status = 1u << 13,
    Tag_Bonus = 1u << 14,
    Tag_Boost = 1u << 15,
    Tag_New = 1u << 16,
    Tag_NotSell = 1u << 17,
    Tag_Rental = 1u << 18,
    Tag_TimeLimit = 1u << 19,
    Tag_Use = 1u << 20,
    BallTime = 1u << 21,
    Param_EventBonus = 1u << 22,
    Param_BallTime = 1u << 23,
    UseSP = 1u << 24,
    Tag_Get = 1u << 25,
    OverGetEffect = 1u << 26,
    UnderGetEffect = 1u << 27,
    Tag_EventBonus = 1u << 28,
    Tag_EnemyDrop = 1u << 29,
    Tag_FirstClear = 1u << 30,
    // The top bit is 2147483648, beyond a signed 32-bit int, which is why the shifts start from 1u
    // and masks should stay unsigned.
    Tag_SupportItem = 1u << 31,
};
// A scoped enum has no built-in |, so the values are joined as integers and cast back; being
// constexpr, it can build the default part set at compile time.
constexpr CardIconPartsTemplateFlag operator|(CardIconPartsTemplateFlag a, CardIconPartsTemplateFlag b) {
    return static_cast<CardIconPartsTemplateFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr uint32_t ToMask(CardIconPartsTemplateFlag f) { return static_cast<uint32_t>(f); }

// IconBase takes slot 0 and has no flag, so the 32 kinds fill slots 1 to 32 and Count is 33. From
// SSIcon to CountText the slot is the bit plus one; after that the orders part: Param_BonusNumber
// is bit 8 but slot 13, and BallTime is bit 21 but slot 9.
enum class CardIconPartsTemplateID : int {
    IconBase = 0, SSIcon, SkillEffect, PlayerName, OrderNumber, SelectCursor, SSTimeGauge, Lock, CountText,
    BallTime, UseSP, OverGetEffect, UnderGetEffect, Param_BonusNumber, Param_EventBonus, Param_Grade, Param_Lv,
    Param_Rarity, Param_SkillLv, Param_Status, Param_BallTime, Tag_Bonus, Tag_Boost, Tag_New, Tag_NotSell,
    Tag_Rental, Tag_TimeLimit, Tag_Use, Tag_Get, Tag_EventBonus, Tag_EnemyDrop, Tag_FirstClear, Tag_SupportItem,
    Count,
};

// Values run from 0 without gaps, so Count equals the number of usages; a new usage belongs before
// Count and needs its own setting.
enum class CardIconType : int {
    InGameMainSolo = 0, InGameMainMulti, InGameResultSolo, InGameResultMulti,
    OutGameCardFormHolderBase, OutGameCardFormHolderLevel, OutGameCardFormHolderRarity, OutGameCardFormHolderGrade,
    OutGameCardFormHolderSkillLv, OutGameCardFormHolderHp, OutGameCardFormHolderBallTime,
    OutGameCardFormHolderAttack, OutGameCardFormHolderEvent, OutGameCardFormDeck, OutGameStartCheckDeck,
    OutGameCardCustomListBase, OutGameCardCustomListLevel, OutGameCardCustomListRarity, OutGameCardCustomListGrade,
    OutGameCardCustomListSkillLv, OutGameCardCustomListHp, OutGameCardCustomListBallTime,
    OutGameCardCustomListAttack, OutGameCardCustomListEvent, OutGameCardCustomSelect, OutGameCardCustomDialog,
    OutGameStartCheckDeckMulti, OutGameIngameResultReward, OutGameInGameResultDeck, OutGameGachaResultNormal,
    OutGameGachaResultRare, OutGameCardCustomAddGradeList, OutGameCardSellListBase, OutGameCardSellListLevel,
    OutGameCardSellListRarity, OutGameCardSellListGrade, OutGameCardSellListSkillLv, OutGameCardSellListHp,
    OutGameCardSellListBallTime, OutGameCardSellListAttack, OutGameCardSellListEvent,
    OutGameCardSellConfirmRareDialogList, OutGameCardSellConfirmDialogList, OutGamePresentBox,
    OutGamePresentBoxAllReceived, OutGameMission, OutGameMissionAllReceived, OutGameTradeList,
    OutGameTradeNumberSelect, OutGameSpecialBoxDetail, OutGameFriendList, OutGameFriendListCheckDeleteFriend,
    OutGameFriendSortResult, OutGameCardRentalFormDeck, OutGameCardMyCardSetList, OutGameCardMyCardSetListBase,
    OutGameCardMyCardSetListLevel, OutGameCardMyCardSetListRarity, OutGameCardMyCardSetListGrade,
    OutGameCardMyCardSetListSkillLv, OutGameCardMyCardSetListHp, OutGameCardMyCardSetListBallTime,
    OutGameCardMyCardSetListAttack, OutGameCardMyCardSetListEvent, OutGmaeCardRentalNode, OutGameSpecialBoxResult,
    OutGameCardCustomLevelUpProduction, OutGameKizunaReward, OutGameKizunaRewardList, OutGameStageSelectMainReward,
    OutGameLoginBonusList, OutGameLoginBonusReward, OutGameStageDetailReward, OutGameStageSelectSrankCompleteReward,
    OutGameReglarEventMedalGachaPickUpReward, OutGameMedalGachaResult,
    OutGameReglarEventMedalGachaResetBoxPickUpReward, OutGameReglarEventMedalGachaDetail,
    OutGameReglarEventMissionTopDailyReward, OutGameReglarEventCardInfo, OutGameGachaResultOmake,
    Count,
};
constexpr int kCardIconTypeCount = static_cast<int>(CardIconType::Count);

using CardIconSetting = IconSetting<CardIconPartsTemplateFlag>;

// In the default list mask below, bits 6 and 8 to 13 add up to 16192 and bits 20, 22 and 23 to
// 13631488, together 13647680. The total must be worked out again when a part is added or a flag
// moves.
struct CardIconUtil {
    // Every parameter part, the lock and the in-use tag: 13647680.
    static constexpr CardIconPartsTemplateFlag CardListDefaultIconParts =
        CardIconPartsTemplateFlag::Lock | CardIconPartsTemplateFlag::Param_BonusNumber |
        CardIconPartsTemplateFlag::Param_Grade | CardIconPartsTemplateFlag::Param_Lv |
        CardIconPartsTemplateFlag::Param_Rarity | CardIconPartsTemplateFlag::Param_SkillLv |
        CardIconPartsTemplateFlag::Param_Status | CardIconPartsTemplateFlag::Tag_Use |
        CardIconPartsTemplateFlag::Param_EventBonus | CardIconPartsTemplateFlag::Param_BallTime;

    // The setting of a usage (every usage has one).
    static const CardIconSetting& Setting(CardIconType type);
    // The template address (with the template extension) of a slot.
    static std::string_view PartsLoadPath(CardIconPartsTemplateID slot);
    // The slot of a part bit.
    static CardIconPartsTemplateID SlotOfBit(int bit);
};

}  // namespace Ovani
