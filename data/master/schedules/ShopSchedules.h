#pragma once
// The records of the shop daily schedule reply: shop pages, offers in their windows, trades and
// the item sets they cost and give.
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Master {

struct ShopCategory : Framework::IPackable, Framework::IUnpackable<ShopCategory> {
    // A page whose display cost is in gacha points belongs to the gacha screen, not the shop.
    static constexpr uint32_t kGachaPointItemCategory = 18;
    OVANI_PACKABLE(ShopCategory, (1, uint32_t, Id), (2, uint32_t, StartAt), (3, uint32_t, EndAt), (4, std::string, Name),
                   (5, uint32_t, BannerId), (6, uint32_t, DisplayCostItemCategory), (7, uint32_t, DisplayCostItemId),
                   (8, uint32_t, DisplayPriority), (9, int32_t, Category))
};

struct ShopTradeEvent : Framework::IPackable, Framework::IUnpackable<ShopTradeEvent> {
    OVANI_PACKABLE(ShopTradeEvent, (1, uint32_t, Id), (2, uint32_t, ShopTradeId), (3, uint32_t, StartAt),
                   (4, uint32_t, EndAt), (5, uint32_t, TradeLimit), (6, uint32_t, ShopCategoryId))
};

struct ShopTrade : Framework::IPackable, Framework::IUnpackable<ShopTrade> {
    OVANI_PACKABLE(ShopTrade, (1, uint32_t, Id), (2, uint32_t, CostItemSetId), (3, uint32_t, GainItemSetId),
                   (4, uint32_t, TradeLimit))
};

struct ShopCostItemSet : Framework::IPackable, Framework::IUnpackable<ShopCostItemSet> {
    OVANI_PACKABLE(ShopCostItemSet, (1, uint32_t, Id), (2, uint32_t, ItemSetId), (3, uint32_t, ItemCategory),
                   (4, uint32_t, ItemId), (5, uint64_t, Count))
};

struct ShopGainItemSet : Framework::IPackable, Framework::IUnpackable<ShopGainItemSet> {
    OVANI_PACKABLE(ShopGainItemSet, (1, uint32_t, Id), (2, uint32_t, ItemSetId), (3, uint32_t, ItemCategory),
                   (4, uint32_t, ItemId), (5, uint64_t, Count), (6, uint32_t, Grade))
};

// The reply of "/shop/daily_schedule".
struct ShopDailyScheduleResponse : Framework::IPackable, Framework::IUnpackable<ShopDailyScheduleResponse> {
    OVANI_PACKABLE(ShopDailyScheduleResponse, (1, std::vector<ShopCategory>, ShopCategories),
                   (2, std::vector<ShopTrade>, ShopTrades), (3, std::vector<ShopTradeEvent>, ShopTradeEvents),
                   (4, std::vector<ShopCostItemSet>, ShopCostItemSets), (5, std::vector<ShopGainItemSet>, ShopGainItemSets))
};

}  // namespace Ovani::Master
