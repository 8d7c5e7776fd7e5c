/*
 * Declares the flat lists of one reply, whose rows are joined by matching ids after unpacking. A
 * GachaEvent leads by GachaGroupId to its Gacha rows, and each of those leads to its trades and
 * its extra item set. The box gachas form a second chain: schedule, box, step, then the lottery
 * rows of the step. Nothing here checks that an id has a matching row, so code that joins them
 * must handle a failed lookup.
 */
#pragma once
// The records of the gacha daily schedule reply: gacha events, their gachas, pull options,
// featured cards, item sets, and the medal box gachas of the regular events.
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Master {

struct GachaEvent : Framework::IPackable, Framework::IUnpackable<GachaEvent> {
    OVANI_PACKABLE(GachaEvent, (1, uint32_t, Id), (2, uint32_t, GachaGroupId), (3, std::string, Name),
                   (4, uint32_t, StartAt), (5, uint32_t, EndAt), (6, uint32_t, DisplayPriority))
};

// GroupId is shared by the gachas of one event, while GachaTradeGroupId is matched against
// GachaTrade.GroupId; the two number different kinds of group.
struct Gacha : Framework::IPackable, Framework::IUnpackable<Gacha> {
    OVANI_PACKABLE(Gacha, (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, GachaTradeGroupId),
                   (4, uint32_t, GachaOmakeItemSetId), (5, uint32_t, GachaPointItemId), (6, uint32_t, ShopCategoryId))
};

struct GachaTrade : Framework::IPackable, Framework::IUnpackable<GachaTrade> {
    // ItemCategory is a plain uint32_t here, whereas the Item record holds the enum. Count,
    // DrawCount and GachaPoint are 64 bits wide, so keep sums and comparisons in 64 bits too.
    OVANI_PACKABLE(GachaTrade, (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, ItemCategory), (4, uint32_t, ItemId),
                   (5, uint64_t, Count), (6, uint64_t, DrawCount), (7, uint64_t, GachaPoint))
};

struct GachaPickup : Framework::IPackable, Framework::IUnpackable<GachaPickup> {
    OVANI_PACKABLE(GachaPickup, (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, CardId),
                   (4, uint32_t, DisplayPriority))
};

// ItemSetId repeats across rows: a set of two items is two rows with the same ItemSetId and
// different Id, so a lookup by set must collect them all.
struct GachaGainItemSet : Framework::IPackable, Framework::IUnpackable<GachaGainItemSet> {
    OVANI_PACKABLE(GachaGainItemSet, (1, uint32_t, Id), (2, uint32_t, ItemSetId), (3, uint32_t, ItemCategory),
                   (4, uint32_t, ItemId), (5, uint64_t, Count), (6, uint32_t, Grade))
};

struct BoxGacha : Framework::IPackable, Framework::IUnpackable<BoxGacha> {
    OVANI_PACKABLE(BoxGacha, (1, uint32_t, Id), (2, uint32_t, TradeGroupId))
};

// The time window is kept apart from BoxGacha, so one box can be scheduled more than once without
// copying its steps.
struct BoxGachaSchedule : Framework::IPackable, Framework::IUnpackable<BoxGachaSchedule> {
    OVANI_PACKABLE(BoxGachaSchedule, (1, uint32_t, Id), (2, uint32_t, BoxGachaId), (3, uint32_t, StartAt),
                   (4, uint32_t, EndAt))
};

struct BoxGachaStep : Framework::IPackable, Framework::IUnpackable<BoxGachaStep> {
    OVANI_PACKABLE(BoxGachaStep, (1, uint32_t, Id), (2, uint32_t, BoxGachaId), (3, uint32_t, StepNumber))
};

// Belongs to a step, not directly to a box: to find the box, go through BoxGachaStepId to the step
// and take its BoxGachaId.
struct BoxGachaLottery : Framework::IPackable, Framework::IUnpackable<BoxGachaLottery> {
    OVANI_PACKABLE(BoxGachaLottery, (1, uint32_t, Id), (2, uint32_t, BoxGachaStepId), (3, uint32_t, Quantity),
                   (4, uint32_t, ItemCategory), (5, uint32_t, ItemId), (6, uint64_t, Count), (7, bool, IsPickup))
};

struct BoxGachaTrade : Framework::IPackable, Framework::IUnpackable<BoxGachaTrade> {
    OVANI_PACKABLE(BoxGachaTrade, (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, ItemCategory),
                   (4, uint32_t, ItemId), (5, uint64_t, Count))
};

// The reply of "/gacha/daily_schedule".
struct GachaDailyScheduleResponse : Framework::IPackable, Framework::IUnpackable<GachaDailyScheduleResponse> {
    // Rows arrive as separate lists, not nested, and the key decides which list is which.
    OVANI_PACKABLE(GachaDailyScheduleResponse, (1, std::vector<GachaEvent>, GachaEvents), (2, std::vector<Gacha>, Gachas),
                   (3, std::vector<GachaTrade>, GachaTrades), (4, std::vector<GachaPickup>, GachaPickups),
                   (5, std::vector<GachaGainItemSet>, GachaGainItemSets),
                   (6, std::vector<BoxGachaSchedule>, BoxGachaSchedules), (7, std::vector<BoxGacha>, BoxGachas),
                   (8, std::vector<BoxGachaStep>, BoxGachaSteps), (9, std::vector<BoxGachaLottery>, BoxGachaLotteries),
                   (10, std::vector<BoxGachaTrade>, BoxGachaTrades))
};

}  // namespace Ovani::Master
