/*
 * Requests that spend or claim something, with replies that list what was gained. Most gains come
 * as AcquiredItem lists, whose entries may be a card, an item stack or a charm; the rental and
 * bond rewards are plain item stacks instead. All of the requests are plain, so the caller takes
 * the gains from the reply itself. UserPresentBox reaches this header through CommonRecords.h.
 */
#pragma once
// Gacha, box gacha, shop and reward requests. Their replies are what the result screens show;
// the user data follows through the replies' notifies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/api/common/CommonRecords.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Gacha {

using Common::AcquiredItem;
using AcquiredItemList = std::vector<AcquiredItem>;

// Shared by the box gacha pull, the shop trade and the special box, so a field added here changes
// all three replies.
struct AcquiredItemsResponse : Framework::IPackable, Framework::IUnpackable<AcquiredItemsResponse> {
    OVANI_PACKABLE(AcquiredItemsResponse, (1, AcquiredItemList, AcquiredItems))
};

// The event, the gacha within it and the way of paying are three separate ids. No draw count is
// sent, unlike in BoxGachaPullBody.
struct GachaPullBody : Framework::IPackable, Framework::IUnpackable<GachaPullBody> {
    OVANI_PACKABLE(GachaPullBody, (1, uint32_t, GachaEventId), (2, uint32_t, GachaId), (3, uint32_t, GachaTradeId))
};
// Extra gains sit apart from the main list: a screen that reads only AcquiredItems misses the
// omake items and the gacha point. AcquiredGachaPoint can be null. NewItems holds just category
// and id, so it marks entries and gives no amounts.
struct GachaPullResponse : Framework::IPackable, Framework::IUnpackable<GachaPullResponse> {
    OVANI_PACKABLE(GachaPullResponse, (1, AcquiredItemList, AcquiredItems), (2, AcquiredItemList, OmakeAcquiredItems),
                   (3, std::shared_ptr<AcquiredItem>, AcquiredGachaPoint),
                   (4, std::vector<Common::NewItemInfo>, NewItems))
};
OVANI_API_REQUEST_PLAIN(GachaPull, "/gacha/pull", GachaPullBody, GachaPullResponse)

struct GachaEmissionRateRarityInfo : Framework::IPackable, Framework::IUnpackable<GachaEmissionRateRarityInfo> {
    // Percent is text, here and in the lottery record, so it can be shown as it came but must be
    // parsed before any arithmetic.
    OVANI_PACKABLE(GachaEmissionRateRarityInfo, (1, uint32_t, Id), (2, uint32_t, Rarity), (3, std::string, Percent))
};
struct GachaEmissionRateLotteryInfo : Framework::IPackable, Framework::IUnpackable<GachaEmissionRateLotteryInfo> {
    OVANI_PACKABLE(GachaEmissionRateLotteryInfo, (1, uint32_t, CardId), (2, bool, Pickup), (3, std::string, Percent))
};
// Two levels of rates: one list by rarity and one by single card, where Pickup flags a card.
struct GachaEmissionRateInfo : Framework::IPackable, Framework::IUnpackable<GachaEmissionRateInfo> {
    OVANI_PACKABLE(GachaEmissionRateInfo, (1, std::vector<GachaEmissionRateRarityInfo>, RarityInfo),
                   (2, std::vector<GachaEmissionRateLotteryInfo>, LotteryInfo))
};
struct GachaEmissionRateBody : Framework::IPackable, Framework::IUnpackable<GachaEmissionRateBody> {
    OVANI_PACKABLE(GachaEmissionRateBody, (1, uint32_t, GachaEventId), (2, uint32_t, GachaId))
};
struct GachaEmissionRateResponse : Framework::IPackable, Framework::IUnpackable<GachaEmissionRateResponse> {
    OVANI_PACKABLE(GachaEmissionRateResponse, (1, GachaEmissionRateInfo, EmissionRateInfo))
};
OVANI_API_REQUEST_PLAIN(GachaEmissionRate, "/gacha/emission_rate", GachaEmissionRateBody, GachaEmissionRateResponse)

struct BoxGachaPullBody : Framework::IPackable, Framework::IUnpackable<BoxGachaPullBody> {
    // Carries both the number of draws and the step they are made on, so the caller must know the
    // current step before pulling.
    OVANI_PACKABLE(BoxGachaPullBody, (1, uint32_t, BoxGachaScheduleId), (2, uint32_t, BoxGachaId),
                   (3, uint32_t, BoxGachaTradeId), (4, uint32_t, DrawCount), (5, uint32_t, StepNumber))
};
OVANI_API_REQUEST_PLAIN(BoxGachaPull, "/box_gacha/pull", BoxGachaPullBody, AcquiredItemsResponse)

struct BoxGachaProceedStepBody : Framework::IPackable, Framework::IUnpackable<BoxGachaProceedStepBody> {
    // Names the step to move to, not the current one: a caller on step 2 going forward by one
    // sends 3.
    OVANI_PACKABLE(BoxGachaProceedStepBody, (1, uint32_t, BoxGachaScheduleId), (2, uint32_t, BoxGachaId),
                   (3, uint32_t, NextStepNumber))
};
// There is no reply data, so the new step number has to come from what the caller sent or from the
// user data.
OVANI_API_REQUEST_PLAIN(BoxGachaProceedStep, "/box_gacha/proceed_step", BoxGachaProceedStepBody, Ovani::Network::NoReply)

struct ShopTradeBody : Framework::IPackable, Framework::IUnpackable<ShopTradeBody> {
    OVANI_PACKABLE(ShopTradeBody, (1, uint32_t, ShopTradeEventId), (2, uint32_t, ShopTradeId), (3, uint32_t, TradeCount))
};
OVANI_API_REQUEST_PLAIN(ShopTrade, "/shop/trade", ShopTradeBody, AcquiredItemsResponse)

struct PresentBoxIdsBody : Framework::IPackable, Framework::IUnpackable<PresentBoxIdsBody> {
    // These ids are strings and several can go in one request, so a single reply may mix received,
    // already received and expired presents.
    OVANI_PACKABLE(PresentBoxIdsBody, (1, std::vector<std::string>, UserPresentBoxIds))
};
using PresentList = std::vector<Ovani::Utility::UserPresentBox>;
// Received, and refused as already received or as expired: the screen tells the player which.
struct PresentBoxReceiveResponse : Framework::IPackable, Framework::IUnpackable<PresentBoxReceiveResponse> {
    // The gains are a list of their own beside Receives, and nothing here ties an entry of one to
    // an entry of the other by index.
    OVANI_PACKABLE(PresentBoxReceiveResponse, (1, PresentList, Receives), (2, AcquiredItemList, AcquiredItems),
                   (3, PresentList, Receiveds), (4, PresentList, Expireds))
};
OVANI_API_REQUEST_PLAIN(UserPresentBoxReceive, "/user_present_box/receive", PresentBoxIdsBody, PresentBoxReceiveResponse)

OVANI_API_REQUEST_PLAIN(UserSpecialBoxOpen, "/user_special_box/open", Ovani::Network::NoBody, AcquiredItemsResponse)

struct UserIdBody : Framework::IPackable, Framework::IUnpackable<UserIdBody> {
    // Same shape as the friend requests' UserIdBody but a separate type in this namespace.
    OVANI_PACKABLE(UserIdBody, (1, std::string, UserId))
};
struct RentalRewardResponse : Framework::IPackable, Framework::IUnpackable<RentalRewardResponse> {
    // One stack at most, and null when the reply holds none; the bond reward below returns a list,
    // which is empty in that case.
    OVANI_PACKABLE(RentalRewardResponse, (1, std::shared_ptr<Common::Item>, RewardItem))
};
OVANI_API_REQUEST_PLAIN(UserRentalRewardReceive, "/user_rental_reward/receive", UserIdBody, RentalRewardResponse)

struct KizunaRewardResponse : Framework::IPackable, Framework::IUnpackable<KizunaRewardResponse> {
    OVANI_PACKABLE(KizunaRewardResponse, (1, std::vector<Common::Item>, RewardItems))
};
OVANI_API_REQUEST_PLAIN(UserKizunaRewardReceive, "/user_kizuna_reward/receive", Ovani::Network::NoBody,
                        KizunaRewardResponse)

}  // namespace Ovani::Api::Gacha
