#pragma once
// The quest records of the quest daily schedule reply: quests, their groups (stages) and the
// windows in which each group is open. The user data keeps them; master data never holds them.
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Master {

// Enumerations shared with the master tables (card attribute, quest category) are held as their
// 32-bit numbers here.
struct Quest : Framework::IPackable, Framework::IUnpackable<Quest> {
    OVANI_PACKABLE(Quest, (1, uint32_t, Id), (2, uint32_t, GroupId), (3, uint32_t, Difficulty), (4, uint32_t, Stamina),
                   (7, uint32_t, QuestWaveId), (8, uint32_t, QuestWaveCount), (9, uint32_t, QuestRewardBaseId),
                   (10, uint32_t, QuestRewardLotteryGroupId), (11, uint32_t, TimeRewardId),
                   (12, uint32_t, QuestBonusRewardLotteryGroupId), (13, uint32_t, QuestFirstClearRewardItemSetId),
                   (14, uint32_t, SupportItemPatternId), (15, uint32_t, ConsumeItemSetId),
                   (16, int32_t, MainEnemyAttribute), (20, bool, AlwaysSRank), (21, uint32_t, FieldSettingId),
                   (22, uint32_t, QuestDetailId))
};

struct QuestGroup : Framework::IPackable, Framework::IUnpackable<QuestGroup> {
    OVANI_PACKABLE(QuestGroup, (1, uint32_t, Id), (2, std::string, Title), (3, uint32_t, StageId),
                   (6, std::string, BannerResource), (7, int32_t, QuestCategory), (8, uint32_t, DisplayPriority),
                   (9, uint32_t, SRankCompleteRewardItemSetId))
};

// Open from StartAt to EndAt, both seconds included.
struct QuestGroupSchedule : Framework::IPackable, Framework::IUnpackable<QuestGroupSchedule> {
    OVANI_PACKABLE(QuestGroupSchedule, (1, uint32_t, Id), (2, uint32_t, QuestGroupId), (3, uint32_t, StartAt),
                   (4, uint32_t, EndAt), (5, uint32_t, DailyClearLimit))
};

// The reply of "/quest/daily_schedule".
struct QuestDailyScheduleResponse : Framework::IPackable, Framework::IUnpackable<QuestDailyScheduleResponse> {
    OVANI_PACKABLE(QuestDailyScheduleResponse, (1, std::vector<QuestGroupSchedule>, QuestGroupSchedules),
                   (2, std::vector<QuestGroup>, QuestGroups), (3, std::vector<Quest>, Quests))
};

}  // namespace Ovani::Master
