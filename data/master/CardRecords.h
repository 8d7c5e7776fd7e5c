/*
 * Holds card data and the figures for growing, trading and rewarding cards as plain records, whose
 * numbered field lists are handed to OVANI_PACKABLE. Records carry no pointers to one another;
 * they are joined by ids, so a card's SellTradeId leads to a CardSellTrade row and that row's
 * SellTradeItemSetId leads on to the items. Level and grade limits hang on rarity instead of on a
 * single card. Apart from the experience trade, which computes its gain, the records are lookup
 * data and leave joining and range checks to their users.
 */
#pragma once
// Master records of cards and their growth: levels, grades, experience, skill-level and sell
// trades, bond seasons and rewards.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "data/master/MasterItemSet.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// The numbers 3 and 5 are absent from the field list, so a field's number is not its position. The
// two trade group ids and the bonus group id select sets of rows, while SellTradeId selects a
// single one.
struct Card : Framework::IPackable, Framework::IUnpackable<Card> {
    OVANI_PACKABLE(Card,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (4, std::string, Subname),
        (6, uint32_t, SeriesId),
        (7, uint32_t, Rarity),
        (8, CardAttribute, Attribute),
        (9, uint32_t, BaseAttack),
        (10, uint32_t, BaseBallTime),
        (11, uint32_t, CriticalRate),
        (12, uint32_t, Personality),
        (13, uint32_t, SkillLevelUpTradeGroupId),
        (14, uint32_t, AddGradeTradeGroupId),
        (15, uint32_t, SellTradeId),
        (16, std::string, SearchKeyword1),
        (17, std::string, SearchKeyword2),
        (18, std::string, SearchKeyword3),
        (19, std::string, SearchKeyword4),
        (20, std::string, SearchKeyword5),
        (21, uint32_t, GradeBonusGroupId),
        (22, uint32_t, BaseHp))
};

struct Series : Framework::IPackable, Framework::IUnpackable<Series> {
    OVANI_PACKABLE(Series, (1, uint32_t, Id), (2, std::string, Name))
};

// Keyed by rarity and level with no card id, so cards of equal rarity share one experience curve.
// Exp is 64 bits wide, like GainExp in CardAddExpTrade.
struct CardLevel : Framework::IPackable, Framework::IUnpackable<CardLevel> {
    OVANI_PACKABLE(CardLevel, (1, uint32_t, Id), (2, uint32_t, Rarity), (3, uint32_t, Level), (4, uint64_t, Exp))
};

struct CardMaxLevel : Framework::IPackable, Framework::IUnpackable<CardMaxLevel> {
    OVANI_PACKABLE(CardMaxLevel, (1, uint32_t, Id), (2, uint32_t, Rarity), (3, uint32_t, MaxLevel))
};

struct CardGrade : Framework::IPackable, Framework::IUnpackable<CardGrade> {
    OVANI_PACKABLE(CardGrade, (1, uint32_t, Id), (2, uint32_t, Rarity), (3, uint32_t, MaxGrade))
};

// GroupId is the counterpart of GradeBonusGroupId in Card, which lets several cards share one set
// of grade rows.
struct CardGradeBonus : Framework::IPackable, Framework::IUnpackable<CardGradeBonus> {
    OVANI_PACKABLE(CardGradeBonus,
        (1, uint32_t, Id),
        (2, uint32_t, GroupId),
        (3, uint32_t, Grade),
        (4, uint32_t, CharmSlot),
        (5, uint32_t, QuestBonusRewardRate))
};

// GainExpFor in CardAddExpTrade does not read these rates; it uses only the BonusRate of its own
// row.
struct CardAddExpBonus : Framework::IPackable, Framework::IUnpackable<CardAddExpBonus> {
    OVANI_PACKABLE(CardAddExpBonus,
        (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, Rate), (4, CardAddExpBonusType, BonusType))
};

struct CardAddExpTrade : Framework::IPackable, Framework::IUnpackable<CardAddExpTrade> {
    OVANI_PACKABLE(CardAddExpTrade,
        (1, uint32_t, Id),
        (2, uint32_t, CostItemSetId),
        (3, CardAttribute, BonusCardAttribute),
        (4, uint32_t, BonusRate),
        (5, uint64_t, GainExp))
    // Experience one use gives a card of the given attribute: the bonus rate is in thousandths,
    // multiplied before dividing.
    uint64_t GainExpFor(CardAttribute attribute) const {
        // The rate is the whole factor, not an extra on top: GainExp 250 at rate 1500 gives 375,
        // rate 1000 changes nothing and rate 0 gives 0. Division drops the fraction, so 5 at 1500
        // gives 7. The product is formed in 64 bits because GainExp is, and it must fit there
        // before the division.
        return attribute == BonusCardAttribute ? GainExp * BonusRate / 1000 : GainExp;
    }
};

OVANI_MASTER_ITEM_SET(CardAddExpCostItemSet)
OVANI_MASTER_ITEM_SET(CardAddGradeCostItemSet)
OVANI_MASTER_ITEM_SET(CardSkillLevelUpCostItemSet)
OVANI_MASTER_ITEM_SET(CardSellTradeItemSet)

struct CardAddGradeTrade : Framework::IPackable, Framework::IUnpackable<CardAddGradeTrade> {
    OVANI_PACKABLE(CardAddGradeTrade,
        (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, CostItemSetId), (4, uint32_t, GainGrade))
};

// A row is found by group and by the skill level the card has now, not the level it will reach.
struct CardSkillLevelUpTrade : Framework::IPackable, Framework::IUnpackable<CardSkillLevelUpTrade> {
    OVANI_PACKABLE(CardSkillLevelUpTrade,
        (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, CurrentSkillLevel), (4, uint32_t, CostItemSetId))
};

struct CardSellTrade : Framework::IPackable, Framework::IUnpackable<CardSellTrade> {
    OVANI_PACKABLE(CardSellTrade, (1, uint32_t, Id), (2, uint32_t, SellTradeItemSetId))
};

struct KizunaSeason : Framework::IPackable, Framework::IUnpackable<KizunaSeason> {
    OVANI_PACKABLE(KizunaSeason, (1, uint32_t, Id), (2, uint32_t, Season), (3, uint32_t, StartAt), (4, uint32_t, EndAt))
};

// ItemCategory is both a type and a field name here, so the type is written with its full
// namespace; the bare name would clash with the member.
struct KizunaReward : Framework::IPackable, Framework::IUnpackable<KizunaReward> {
    OVANI_PACKABLE(KizunaReward,
        (1, uint32_t, Id),
        (2, uint32_t, SeasonId),
        (3, ::Ovani::Master::ItemCategory, ItemCategory),
        (4, uint32_t, ItemId),
        (5, uint64_t, Count),
        (6, uint32_t, ReceivePoint))
};

// Has no Id field, unlike the other records spelled out here, so code that looks rows up by Id
// cannot take it.
struct GradeMaxReward : Framework::IPackable, Framework::IUnpackable<GradeMaxReward> {
    OVANI_PACKABLE(GradeMaxReward, (1, ::Ovani::Master::ItemCategory, ItemCategory), (2, uint32_t, Rarity), (3, uint32_t, Badge))
};

// A card offered for trial rental; no table holds it, replies may.
struct TrialRentalCard : Framework::IPackable, Framework::IUnpackable<TrialRentalCard> {
    OVANI_PACKABLE(TrialRentalCard,
        (1, uint32_t, Id),
        (2, uint32_t, CardId),
        (3, std::string, PlayerName),
        (4, uint32_t, StartAt),
        (5, uint32_t, EndAt),
        (6, uint32_t, Cost),
        (7, uint32_t, Priority),
        (8, uint32_t, CoolTimeSec))
};

}  // namespace Ovani::Master
