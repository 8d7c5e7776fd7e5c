/*
 * Declares the rows of two replies. A HomeUiSetting carries a time window and the group numbers
 * that go with it; its adventure group number selects HomeAdventureGroup rows, and its tips group
 * number selects LoadingTipsGroup rows, which lead on to LoadingTip. Banners stand alone, each
 * with its own window and priority.
 */
#pragma once
// The home records of the home and banner daily schedule replies: seasonal home settings, their
// talk scenes and loading tips, and the banners of the home and shop carousels.
#include <cstdint>
#include <string>
#include <vector>

#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

struct HomeUiSetting : Framework::IPackable, Framework::IUnpackable<HomeUiSetting> {
    OVANI_PACKABLE(HomeUiSetting, (1, uint32_t, Id), (2, uint32_t, StartAt), (3, uint32_t, EndAt),
                   (4, uint32_t, HomeBackgroundId), (5, std::string, NoonBgmName), (6, std::string, NightBgmName),
                   (7, uint32_t, HomeAdventureGroupId), (8, uint32_t, StampGroupId), (9, uint32_t, LoadingTipsGroupId))
};

struct HomeAdventureGroup : Framework::IPackable, Framework::IUnpackable<HomeAdventureGroup> {
    // Id numbers the row and HomeAdventureGroupId the group: rows (1, 7, 100) and (2, 7, 101) give
    // group 7 the adventures 100 and 101.
    OVANI_PACKABLE(HomeAdventureGroup, (1, uint32_t, Id), (2, uint32_t, HomeAdventureGroupId), (3, uint32_t, AdventureId))
};

// Joins on LoadingTipsGroupId, not on Id; TipsId then names the LoadingTip to show.
struct LoadingTipsGroup : Framework::IPackable, Framework::IUnpackable<LoadingTipsGroup> {
    OVANI_PACKABLE(LoadingTipsGroup, (1, uint32_t, Id), (2, uint32_t, LoadingTipsGroupId), (3, uint32_t, TipsId))
};

struct LoadingTip : Framework::IPackable, Framework::IUnpackable<LoadingTip> {
    OVANI_PACKABLE(LoadingTip, (1, uint32_t, Id), (2, std::string, Title))
};

struct HomeBanner : Framework::IPackable, Framework::IUnpackable<HomeBanner> {
    // The enum type is written with its full path because the field has the same name, which would
    // otherwise hide the type inside the struct.
    OVANI_PACKABLE(HomeBanner, (1, uint32_t, Id), (2, ::Ovani::Master::InfoType, InfoType), (3, uint32_t, StartAt), (4, uint32_t, EndAt),
                   (5, uint32_t, Priority), (6, std::string, Param1), (7, std::string, Description))
};

struct ShopBanner : Framework::IPackable, Framework::IUnpackable<ShopBanner> {
    OVANI_PACKABLE(ShopBanner, (1, uint32_t, Id), (2, uint32_t, StartAt), (3, uint32_t, EndAt), (4, uint32_t, Priority),
                   (5, std::string, Description))
};

// The reply of "/home/daily_schedule".
struct HomeDailyScheduleResponse : Framework::IPackable, Framework::IUnpackable<HomeDailyScheduleResponse> {
    // The groups and tips travel beside the settings, so a setting can be resolved from this one
    // reply.
    OVANI_PACKABLE(HomeDailyScheduleResponse, (1, std::vector<HomeUiSetting>, HomeUiSettings),
                   (2, std::vector<HomeAdventureGroup>, HomeAdventureGroups),
                   (3, std::vector<LoadingTipsGroup>, LoadingTipsGroups), (4, std::vector<LoadingTip>, LoadingTips))
};

// The reply of "/banner/daily_schedule".
struct BannerDailyScheduleResponse : Framework::IPackable, Framework::IUnpackable<BannerDailyScheduleResponse> {
    OVANI_PACKABLE(BannerDailyScheduleResponse, (1, std::vector<HomeBanner>, HomeBanners),
                   (2, std::vector<ShopBanner>, ShopBanners))
};

}  // namespace Ovani::Master
