/*
 * Finds day and week ends by calendar arithmetic on a date's own offset; the unix-time forms
 * convert, call the date forms and convert back. The week's end builds on the day's end. The
 * no-deadline marker lives in the current World rather than in a static.
 */
#include "outgame/window/OutGameUtility.h"

#include "app/CommonDefine.h"
#include "app/SystemTimeManager.h"
#include "engine/core/World.h"

namespace Ovani::OutGame {

namespace {
struct NotShowMarker {
    uint32_t value = 0;
};
NotShowMarker& Marker() { return Engine::World::Current().Get<NotShowMarker>(); }

// Keeps 32 bits, enough for unix seconds from 1970 until early 2106.
uint32_t ToUnix(const Engine::DateTimeOffset& t) { return static_cast<uint32_t>(t.ToUnixTimeSeconds()); }
Engine::DateTimeOffset FromUnix(uint32_t unixTime) { return Engine::DateTimeOffset::FromUnixTimeSeconds(unixTime); }
}  // namespace

void OutGameUtility::SetNotShowDateTimeStamp(uint32_t timeStamp) { Marker().value = timeStamp; }

bool OutGameUtility::ShouldShowTimeStamp(uint32_t unixTime) { return unixTime != Marker().value; }

std::string OutGameUtility::ToDateTimeString(uint32_t unixTime, std::string_view timeFormat) {
    return ToDateTimeString(unixTime, timeFormat, CommonDefine::OvaniTimeZone);
}

std::string OutGameUtility::ToDateTimeString(uint32_t unixTime, std::string_view timeFormat, Engine::TimeSpan offset) {
    return FromUnix(unixTime).ToOffset(offset).ToString(timeFormat);
}

Engine::DateTimeOffset OutGameUtility::TodayEndAt(const Engine::DateTimeOffset& t) {
    const int h = t.Hour();
    // Hour 4 still belongs to the ending day. For 05:10:20, 28 - 5 gives 23 hours, then 49 minutes
    // and 39 seconds lead to 04:59:59 the next day.
    const int hours = h <= 4 ? 4 - h : 28 - h;
    return t.AddHours(hours).AddMinutes(59 - t.Minute()).AddSeconds(59 - t.Second());
}

uint32_t OutGameUtility::TodayEndAt(uint32_t unixTime) { return ToUnix(TodayEndAt(FromUnix(unixTime))); }

uint32_t OutGameUtility::GetTodayEndAt() { return ToUnix(TodayEndAt(SystemTimeManager::Instance().GetTime())); }

Engine::DateTimeOffset OutGameUtility::ThisWeekEndAt(const Engine::DateTimeOffset& t) {
    const Engine::DateTimeOffset e = TodayEndAt(t);
    const int d = static_cast<int>(e.DayOfWeek());
    // Sunday is 0 and Monday 1. Monday 10:00 has its day end on Tuesday, so d = 2 and k = 6;
    // Monday 04:30 ends that same Monday, so k = 0.
    const int k = 1 - d >= 0 ? 1 - d : 8 - d;
    return e.AddHours(24.0 * k);
}

uint32_t OutGameUtility::ThisWeekEndAt(uint32_t unixTime) { return ToUnix(ThisWeekEndAt(FromUnix(unixTime))); }

uint32_t OutGameUtility::GetThisWeekEndAt() { return ToUnix(ThisWeekEndAt(SystemTimeManager::Instance().GetTime())); }

}  // namespace Ovani::OutGame
