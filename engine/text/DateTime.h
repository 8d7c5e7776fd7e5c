#pragma once
// Calendar time as the game code knows it: 100 ns ticks since 0001-01-01 (proleptic Gregorian),
// a kind on DateTime, a fixed offset on DateTimeOffset, TimeSpan durations, the custom and
// standard format patterns of the invariant culture. "Now" comes from the current world's
// SystemClock (engine/text/SystemClock.h) so tests decide what time it is and what the device's
// zone is.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

class World;

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// How Parse/ParseExact treat the zone of the text (bit flags as in .NET).
enum class DateTimeStyles : uint32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowInnerWhite = 4,
    AllowWhiteSpaces = 7,
    NoCurrentDateDefault = 8,
    AdjustToUniversal = 16,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    RoundtripKind = 128,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    // The double forms round to the nearest millisecond, as the game's runtime did
    // (FromSeconds(1.0 / 60) is 17 ms). NaN is an ArgumentException, out of range an OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const;

    TimeSpan Add(TimeSpan other) const;       // OverflowException past the range
    TimeSpan Subtract(TimeSpan other) const;  // OverflowException past the range
    TimeSpan Negate() const;                  // OverflowException for MinValue
    TimeSpan Duration() const;                // absolute value; OverflowException for MinValue

    TimeSpan operator+(TimeSpan o) const { return Add(o); }
    TimeSpan operator-(TimeSpan o) const { return Subtract(o); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan o) { return *this = Add(o); }
    TimeSpan& operator-=(TimeSpan o) { return *this = Subtract(o); }
    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "c" (default): [-][d.]hh:mm:ss[.fffffff]; "g": [-][d:]h:mm:ss[.FFFFFFF];
    // "G": [-]d:hh:mm:ss.fffffff; otherwise a custom pattern (d..dddddddd, h, hh, m, mm, s, ss,
    // f.., F.., 'literal', \c, %x). Custom patterns print no sign. FormatException on a bad pattern.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // [ws][-]{ d | [d.]h:m[:s[.f]] | d:h:m:s[.f] }[ws]. FormatException / OverflowException.
    static TimeSpan Parse(std::string_view text);
    static bool TryParse(std::string_view text, TimeSpan& result);

private:
    int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // ArgumentOutOfRangeException outside 0..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // ArgumentOutOfRangeException for a field out of its range (month 13, 30 February ...).
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    // From the current world's SystemClock (the wall clock when no world is current).
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    Engine::DayOfWeek DayOfWeek() const {
        return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // All keep the kind; ArgumentOutOfRangeException outside the calendar. The double forms round
    // to the nearest millisecond.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // the day is clamped to the target month's length
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Local and Unspecified count as local for ToUniversalTime; Utc and Unspecified as UTC for
    // ToLocalTime. The local offset is the current world's SystemClock's.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Subtract(s); }
    TimeSpan operator-(DateTime o) const { return Subtract(o); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Subtract(s); }
    // Compare the ticks only, whatever the kinds, as .NET does.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Default "G" of the invariant culture: "MM/dd/yyyy HH:mm:ss". Standard one-letter patterns
    // (d D f F g G M o r s t T u U y) and custom patterns (yyyy, yyy, yy, MM, M, MMM, MMMM, dd, d,
    // ddd, dddd, HH, H, hh, h, mm, m, ss, s, f.., F.., tt, t, z, zz, zzz, K, ':' '/', quotes,
    // \c, %c). FormatException on a bad pattern.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // Common invariant forms: yyyy-MM-dd, yyyy/M/d, M/d/yyyy, d MMM yyyy (a leading day name
    // allowed), optionally followed by ' ' or 'T' and H:m[:s[.fffffff]] [AM|PM], then Z, GMT or
    // an offset (+hh, +hh:mm, +hhmm). A time alone takes today's date. A zone converts to local
    // time (Kind Local) unless AdjustToUniversal or RoundtripKind says otherwise.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTime& result, DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, const std::vector<std::string>& formats,
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result,
                              DateTimeStyles styles = DateTimeStyles::None);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

class DateTimeOffset {
public:
    constexpr DateTimeOffset() = default;
    // Utc kind takes offset zero, Local and Unspecified the local offset.
    DateTimeOffset(DateTime dateTime);  // NOLINT: implicit as in .NET
    // ArgumentException when the offset disagrees with a Utc/Local kind, is not whole minutes or
    // exceeds 14 hours; ArgumentOutOfRangeException when the UTC time leaves the calendar.
    DateTimeOffset(DateTime dateTime, TimeSpan offset);
    DateTimeOffset(int64_t ticks, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   TimeSpan offset);

    static DateTimeOffset MinValue() { return DateTimeOffset(0, TimeSpan::Zero()); }
    static DateTimeOffset MaxValue() { return DateTimeOffset(DateTime::MaxTicks, TimeSpan::Zero()); }
    static DateTimeOffset UnixEpoch() { return DateTimeOffset(DateTime::UnixEpochTicks, TimeSpan::Zero()); }
    static DateTimeOffset Now();
    static DateTimeOffset UtcNow();

    // ArgumentOutOfRangeException outside years 1..9999.
    static DateTimeOffset FromUnixTimeSeconds(int64_t seconds);
    static DateTimeOffset FromUnixTimeMilliseconds(int64_t milliseconds);
    int64_t ToUnixTimeSeconds() const;       // floor, as .NET
    int64_t ToUnixTimeMilliseconds() const;  // floor, as .NET

    // The clock time at the offset, Kind Unspecified.
    DateTime ClockDateTime() const { return clock_; }
    DateTime GetDateTime() const { return clock_; }
    DateTime UtcDateTime() const;
    DateTime LocalDateTime() const;
    TimeSpan Offset() const { return TimeSpan(static_cast<int64_t>(offsetMinutes_) * TimeSpan::TicksPerMinute); }
    int64_t Ticks() const { return clock_.Ticks(); }
    int64_t UtcTicks() const { return clock_.Ticks() - Offset().Ticks(); }
    int Year() const { return clock_.Year(); }
    int Month() const { return clock_.Month(); }
    int Day() const { return clock_.Day(); }
    int DayOfYear() const { return clock_.DayOfYear(); }
    int Hour() const { return clock_.Hour(); }
    int Minute() const { return clock_.Minute(); }
    int Second() const { return clock_.Second(); }
    int Millisecond() const { return clock_.Millisecond(); }
    Engine::DayOfWeek DayOfWeek() const { return clock_.DayOfWeek(); }
    DateTime Date() const { return clock_.Date(); }
    TimeSpan TimeOfDay() const { return clock_.TimeOfDay(); }

    DateTimeOffset ToOffset(TimeSpan offset) const;
    DateTimeOffset ToUniversalTime() const { return ToOffset(TimeSpan::Zero()); }
    DateTimeOffset ToLocalTime() const;

    DateTimeOffset Add(TimeSpan span) const;
    DateTimeOffset AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
    DateTimeOffset AddMilliseconds(double v) const { return WithClock(clock_.AddMilliseconds(v)); }
    DateTimeOffset AddSeconds(double v) const { return WithClock(clock_.AddSeconds(v)); }
    DateTimeOffset AddMinutes(double v) const { return WithClock(clock_.AddMinutes(v)); }
    DateTimeOffset AddHours(double v) const { return WithClock(clock_.AddHours(v)); }
    DateTimeOffset AddDays(double v) const { return WithClock(clock_.AddDays(v)); }
    DateTimeOffset AddMonths(int v) const { return WithClock(clock_.AddMonths(v)); }
    DateTimeOffset AddYears(int v) const { return WithClock(clock_.AddYears(v)); }
    DateTimeOffset Subtract(TimeSpan span) const { return Add(-span); }
    TimeSpan Subtract(DateTimeOffset other) const { return TimeSpan(UtcTicks() - other.UtcTicks()); }

    DateTimeOffset operator+(TimeSpan s) const { return Add(s); }
    DateTimeOffset operator-(TimeSpan s) const { return Subtract(s); }
    TimeSpan operator-(DateTimeOffset o) const { return Subtract(o); }
    // Same instant, whatever the offsets.
    bool operator==(const DateTimeOffset& o) const { return UtcTicks() == o.UtcTicks(); }
    std::strong_ordering operator<=>(const DateTimeOffset& o) const { return UtcTicks() <=> o.UtcTicks(); }
    // Same instant and same offset.
    bool EqualsExact(const DateTimeOffset& o) const { return *this == o && offsetMinutes_ == o.offsetMinutes_; }

    // Default "MM/dd/yyyy HH:mm:ss zzz"; patterns as DateTime's, 'z' and 'K' print this offset.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // As DateTime's forms; without a zone in the text the local offset is assumed (or UTC with
    // AssumeUniversal).
    static DateTimeOffset Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTimeOffset& result, DateTimeStyles styles = DateTimeStyles::None);
    static DateTimeOffset ParseExact(std::string_view text, std::string_view format,
                                     DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTimeOffset& result,
                              DateTimeStyles styles = DateTimeStyles::None);

private:
    DateTimeOffset WithClock(DateTime clock) const;
    DateTime clock_;
    int16_t offsetMinutes_ = 0;
};

}  // namespace Engine

// The clock and Guid have files of their own; code that reached them through this header still
// does.
#include "engine/core/Guid.h"
#include "engine/text/SystemClock.h"
