/*
 * Declares the rows that describe regular events, with RegularEvent at the centre. The schedule,
 * warm-up, item and card rows point back to it through RegularEventId, so one event can have
 * several of each. The event itself points outwards by number to its quest groups and its box
 * gacha, whose rows come in other replies.
 */
#pragma once
// The records of the regular event daily schedule reply.
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Master {

struct RegularEvent : Framework::IPackable, Framework::IUnpackable<RegularEvent> {
    OVANI_PACKABLE(RegularEvent, (1, uint32_t, Id), (2, std::string, Name), (3, uint32_t, TitleTextureId),
                   (4, uint32_t, TitleBackgroundId), (5, uint32_t, MainQuestGroupId), (6, uint32_t, ExQuestGroupId),
                   (7, uint32_t, BoxGachaId))
};

// The event runs from StartAt to EndAt, both seconds included.
struct RegularEventSchedule : Framework::IPackable, Framework::IUnpackable<RegularEventSchedule> {
    // With StartAt 100 and EndAt 200 the event is still running at 200 and over at 201. The
    // display times for event quests are a separate pair, so moving the event's window does not
    // move them.
    OVANI_PACKABLE(RegularEventSchedule, (1, uint32_t, Id), (2, uint32_t, RegularEventId), (3, uint32_t, StartAt),
                   (4, uint32_t, EndAt), (5, uint32_t, DisplayEventQuestStartAt), (6, uint32_t, DisplayEventQuestEndAt))
};

// One row for each round: the rounds of an event share RegularEventId and differ in RoundNumber
// and in the quest group they open.
struct RegularEventWarmupRound : Framework::IPackable, Framework::IUnpackable<RegularEventWarmupRound> {
    OVANI_PACKABLE(RegularEventWarmupRound, (1, uint32_t, Id), (2, uint32_t, RegularEventId), (3, uint32_t, QuestGroupId),
                   (4, uint32_t, RoundNumber))
};

struct RegularEventItem : Framework::IPackable, Framework::IUnpackable<RegularEventItem> {
    OVANI_PACKABLE(RegularEventItem, (1, uint32_t, Id), (2, uint32_t, RegularEventId), (3, uint32_t, ItemCategory),
                   (4, uint32_t, ItemId))
};

struct RegularEventPickUpCard : Framework::IPackable, Framework::IUnpackable<RegularEventPickUpCard> {
    // SourceType is signed, unlike the other numbers of this record, so take care when comparing
    // it with unsigned values.
    OVANI_PACKABLE(RegularEventPickUpCard, (1, uint32_t, Id), (2, uint32_t, RegularEventId), (3, uint32_t, CardId),
                   (4, int32_t, SourceType), (5, uint32_t, Priority))
};

struct RegularEventRewardBonusCard : Framework::IPackable, Framework::IUnpackable<RegularEventRewardBonusCard> {
    OVANI_PACKABLE(RegularEventRewardBonusCard, (1, uint32_t, Id), (2, uint32_t, RegularEventId), (3, uint32_t, CardId),
                   (4, uint32_t, BonusRate))
};

// The reply of "/regular_event/daily_schedule".
struct RegularEventDailyScheduleResponse : Framework::IPackable,
                                           Framework::IUnpackable<RegularEventDailyScheduleResponse> {
    // Keys follow neither the order of the structs above nor their names: schedules are 1 and
    // events 2, and bonus cards (5) come before pick-up cards (6).
    OVANI_PACKABLE(RegularEventDailyScheduleResponse, (1, std::vector<RegularEventSchedule>, RegularEventSchedules),
                   (2, std::vector<RegularEvent>, RegularEvents),
                   (3, std::vector<RegularEventWarmupRound>, RegularEventWarmupRounds),
                   (4, std::vector<RegularEventItem>, RegularEventItems),
                   (5, std::vector<RegularEventRewardBonusCard>, RegularEventRewardBonusCards),
                   (6, std::vector<RegularEventPickUpCard>, RegularEventPickUpCards))
};

}  // namespace Ovani::Master
