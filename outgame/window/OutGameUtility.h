#pragma once
// The date operations the out-game screens share: the end of the game day (05:00 to 04:59:59)
// and of the game week (Monday 05:00 to the next Monday 04:59:59), the marker of schedule ends
// that have no deadline, and a unix time written in the game's time zone.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/DateTime.h"

namespace Ovani::OutGame {

class OutGameUtility {
public:
    static void SetNotShowDateTimeStamp(uint32_t timeStamp);
    // False exactly when unixTime is the marker (0 until the home frame sets it).
    static bool ShouldShowTimeStamp(uint32_t unixTime);
    // The time at UTC+9 (or the given offset) in a custom pattern ("yyyy/MM/dd HH:mm").
    static std::string ToDateTimeString(uint32_t unixTime, std::string_view timeFormat);
    static std::string ToDateTimeString(uint32_t unixTime, std::string_view timeFormat, Engine::TimeSpan offset);
    // The next 04:59:59 at or after t, in t's own offset (the fraction of its second kept).
    static Engine::DateTimeOffset TodayEndAt(const Engine::DateTimeOffset& t);
    // Kept as the callers rely on it: the unsigned form takes the unix time at offset 0, so its
    // boundary falls at 04:59:59 UTC rather than in the game's zone.
    static uint32_t TodayEndAt(uint32_t unixTime);
    static uint32_t GetTodayEndAt();
    // The Monday 04:59:59 at or after the end of t's game day.
    static Engine::DateTimeOffset ThisWeekEndAt(const Engine::DateTimeOffset& t);
    // At offset 0, as TodayEndAt(uint32_t).
    static uint32_t ThisWeekEndAt(uint32_t unixTime);
    static uint32_t GetThisWeekEndAt();
};

}  // namespace Ovani::OutGame
