/*
 * Pins the behaviour of the date, time span, offset and Guid types by comparing exact text, tick
 * counts and thrown exception types. The fixture owns a World, enters it through a Scope and stops
 * its clock, so static calls such as DateTime::Now or Guid::NewGuid, which take no world argument,
 * give repeatable answers from whichever world is in scope. Much of the checking runs through
 * local tables of cases, with the failing input streamed into the message. GoogleTest builds a
 * fresh fixture per test, so a clock moved or a generator seeded in one test does not reach the
 * next.
 */
#include "engine/text/DateTime.h"

#include "engine/core/Guid.h"
#include "engine/core/GuidText.h"
#include "engine/text/SystemClock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace Engine {
namespace {

// Every case runs in a world whose device zone is UTC+9 and whose clock is stopped.
class DateTimeTest : public ::testing::Test {
protected:
    // Entering the scope in the initializer list makes world_ current before the body runs. UTC
    // 01:02:03 with a nine-hour offset means local time is 10:02:03 on the same day, which the Now
    // and Today checks rely on.
    DateTimeTest() : scope_(world_) {
        clock().SetLocalOffset(TimeSpan(9, 0, 0));
        clock().SetFixed(DateTime(2024, 3, 5, 1, 2, 3, DateTimeKind::Utc));
    }
    // Looks the clock up in world_ itself, not in the current scope, so it still addresses the
    // fixture's clock if another world has been entered.
    SystemClock& clock() { return world_.Get<SystemClock>(); }
    World world_;
    // Must stay declared after world_: members are built in declaration order and destroyed in
    // reverse, so the scope is left before its world goes away.
    World::Scope scope_;
};

// 2024-03-05 07:08:09.0123456, a Tuesday.
DateTime Sample(DateTimeKind kind = DateTimeKind::Unspecified) {
    // A tick is 100 ns, so 123456 ticks are 12.3456 ms. The seven-digit fraction therefore starts
    // with a zero, which exposes formatting that loses leading zeros.
    return DateTime(2024, 3, 5, 7, 8, 9, kind).AddTicks(123456);
}

TEST_F(DateTimeTest, CustomAndStandardFormats) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // A lone letter is a standard format, so "d" gives the whole date while "%d" gives just the
    // day number. "yy" and "y" take the year modulo 100, but "yyy" is a minimum width and prints
    // 2024 in full. Fractions are cut, not rounded. For this unspecified kind "zzz" borrows the
    // device offset while "K" prints nothing, and "u" appends Z without shifting the time.
    const Case cases[] = {
        {"yyyy/MM/dd HH:mm:ss", "2024/03/05 07:08:09"},
        {"M/d", "3/5"},
        {"HH:mm", "07:08"},
        {"yyyyMMdd", "20240305"},
        {"yyyyMMddHHmmss", "20240305070809"},
        {"yyyyMMddHHmmssfff", "20240305070809012"},
        {"yyy/MM/dd HH:mm", "2024/03/05 07:08"},
        {"yyyy MM/dd HH:mm", "2024 03/05 07:08"},
        {"yyyy/M/dd HH:mm", "2024/3/05 07:08"},
        {"yyy年MM月dd日 HH:mmまで", "2024年03月05日 07:08まで"},
        {"yy-y", "24-24"},
        {"h:mm tt", "7:08 AM"},
        {"dddd, MMMM d", "Tuesday, March 5"},
        {"ddd dd MMM", "Tue 05 Mar"},
        {"fffffff|FFF|ff", "0123456|012|01"},
        {"'T'HH\\:mm\"!\"", "T07:08!"},
        {"%d", "5"},
        {"%M", "3"},
        {"s", "2024-03-05T07:08:09"},
        {"o", "2024-03-05T07:08:09.0123456"},
        {"G", "03/05/2024 07:08:09"},
        {"d", "03/05/2024"},
        {"g", "03/05/2024 07:08"},
        {"t", "07:08"},
        {"T", "07:08:09"},
        {"D", "Tuesday, 05 March 2024"},
        {"M", "March 05"},
        {"y", "2024 March"},
        {"u", "2024-03-05 07:08:09Z"},
        {"r", "Tue, 05 Mar 2024 07:08:09 GMT"},
        {"zzz", "+09:00"},
        {"%K", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Sample().ToString(c.format), c.expected) << c.format;
    // With no format the result is the same as "G".
    EXPECT_EQ(Sample().ToString(), "03/05/2024 07:08:09");
}

TEST_F(DateTimeTest, FormatsDependingOnValueAndKind) {
    // Inside a longer pattern "y" is the unpadded two-digit year, 2005 % 100 = 5, and hour 19
    // becomes 7 PM.
    EXPECT_EQ(DateTime(2005, 1, 2, 19, 8, 0).ToString("y h:mm tt"), "5 7:08 PM");
    // Hour 0 must show as 12 on the twelve-hour clock, not as 00.
    EXPECT_EQ(DateTime(2005, 1, 2, 0, 0, 0).ToString("hh tt"), "12 AM");
    // An all-zero optional fraction drops its point.
    EXPECT_EQ(DateTime(2005, 1, 2, 3, 4, 5).ToString("ss.FFF"), "05");
    // The suffix of "o" carries the kind: Z for Utc, the device offset for Local, and nothing for
    // Unspecified, as the table above shows.
    EXPECT_EQ(Sample(DateTimeKind::Utc).ToString("o"), "2024-03-05T07:08:09.0123456Z");
    EXPECT_EQ(Sample(DateTimeKind::Local).ToString("o"), "2024-03-05T07:08:09.0123456+09:00");
    // "U" converts to UTC before printing: 07:08:09 minus nine hours is 22:08:09 on the day
    // before, so the weekday changes too.
    EXPECT_EQ(Sample(DateTimeKind::Local).ToString("U"), "Monday, 04 March 2024 22:08:09");
    // A two-digit year separates padding from truncation: four and three letters pad 12 with
    // zeros, two letters fit it exactly.
    EXPECT_EQ(DateTime(12, 1, 1).ToString("yyyy|yyy|yy"), "0012|012|12");
    // Refused formats are an unknown standard letter, a quote that is never closed, and eight
    // fraction digits where ticks provide seven.
    EXPECT_THROW(Sample().ToString("Q"), FormatException);
    EXPECT_THROW(Sample().ToString("'open"), FormatException);
    EXPECT_THROW(Sample().ToString("ffffffff"), FormatException);
}

TEST_F(DateTimeTest, CalendarFieldsAndArithmetic) {
    DateTime d = Sample();
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 5);
    EXPECT_EQ(d.Hour(), 7);
    EXPECT_EQ(d.Minute(), 8);
    EXPECT_EQ(d.Second(), 9);
    // 123456 ticks / 10000 ticks per millisecond = 12, with the remainder dropped.
    EXPECT_EQ(d.Millisecond(), 12);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Tuesday);
    // 31 + 29 + 5 = 65, so the leap day is counted.
    EXPECT_EQ(d.DayOfYear(), 65);
    EXPECT_EQ(d.Date(), DateTime(2024, 3, 5));
    // The four-argument TimeSpan starts with days, the three-argument one with hours, and the
    // single-argument one is raw ticks.
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 7, 8, 9).Add(TimeSpan(123456)));
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2000, 1, 1).DayOfWeek(), DayOfWeek::Saturday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // A second holds 10,000,000 ticks, so adding 9,999,999 reaches the last representable tick;
    // MaxTicks is itself a valid value.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).AddTicks(9999999).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::UnixEpoch().Ticks(), DateTime(1970, 1, 1).Ticks());

    struct MonthCase {
        DateTime from;
        int months;
        DateTime expected;
    };
    // The day is kept where the target month has it and otherwise pulled back to that month's last
    // day, so 31 January plus one month is 29 February in 2024 but 28 February in 2023. Steps of
    // -13 and 14 check the carry across year boundaries in both directions.
    const MonthCase months[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 11, 30), 14, DateTime(2026, 1, 30)},
    };
    for (const MonthCase& c : months) EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.months;
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

    // Fractional additions round to whole milliseconds.
    EXPECT_EQ(d.AddSeconds(1.0 / 60) - d, TimeSpan::FromMilliseconds(17));
    // 0.4 ms rounds to zero, so the value does not move at all.
    EXPECT_EQ(d.AddSeconds(0.0004), d);
    EXPECT_EQ(d.AddDays(-1.5), d - TimeSpan(1, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 5) - DateTime(2024, 3, 1, 12, 0, 0), TimeSpan(3, 12, 0, 0));

    // Kinds do not take part in comparison; they survive arithmetic.
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
    EXPECT_EQ(Sample(DateTimeKind::Utc).AddHours(1).Kind(), DateTimeKind::Utc);

    // Field checks use the real month length, and hour 24 is not accepted as the end of a day.
    // Results of arithmetic are held to the same calendar range as constructed values.
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, ConversionsUseTheWorldsLocalOffset) {
    DateTime local(2024, 3, 5, 9, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2024, 3, 5, 0, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2024, 3, 5, 9, 0, 0).ToUniversalTime(), DateTime(2024, 3, 5));  // unspecified as local
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0).ToLocalTime(), DateTime(2024, 3, 5, 9, 0, 0));  // unspecified as UTC
    // A value already marked Local comes back unshifted.
    EXPECT_EQ(local.ToLocalTime().Ticks(), local.Ticks());
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());  // clamped, not thrown

    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 1, 2, 3));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 5, 10, 2, 3));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 5));
    // Advancing moves the stopped clock. Local 10:02:03 plus 15 hours is 01:02:03 on the 6th,
    // while UTC is still 16:02:03 on the 5th, so this shows that Today follows the local date.
    clock().Advance(TimeSpan(15, 0, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 6));
}

TEST_F(DateTimeTest, ParseCommonForms) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Slashed dates without a leading year are month first. Fraction digits past the seventh are
    // dropped: 0.0123456789 rounded would give 123457 ticks, but Sample holds 123456. For the
    // -0130 case, 07:08:09 + 1:30 = 08:38:09 UTC, and + 9:00 = 17:38:09 local.
    const Case cases[] = {
        {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"2024/3/5 7:08:09", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Unspecified},
        {"03/05/2024 07:08:09", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Unspecified},
        {"  2024-03-05T07:08:09.5  ", DateTime(2024, 3, 5, 7, 8, 9, 500), DateTimeKind::Unspecified},
        {"2024-03-05T07:08:09.0123456789", Sample(), DateTimeKind::Unspecified},
        {"2024-03-05 7:08 PM", DateTime(2024, 3, 5, 19, 8, 0), DateTimeKind::Unspecified},
        {"2024-03-05 12:30 AM", DateTime(2024, 3, 5, 0, 30, 0), DateTimeKind::Unspecified},
        {"5 Mar 2024", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"March 5, 2024", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"07:08", DateTime(2024, 3, 5, 7, 8, 0), DateTimeKind::Unspecified},  // today, by the world's clock
        {"12/31", DateTime(2024, 12, 31), DateTimeKind::Unspecified},         // this year
        // A zone converts to the device's local time.
        {"2024-03-05T07:08:09Z", DateTime(2024, 3, 5, 16, 8, 9), DateTimeKind::Local},
        {"2024-03-05T07:08:09+09:00", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Local},
        {"2024-03-05T07:08:09-0130", DateTime(2024, 3, 5, 17, 38, 9), DateTimeKind::Local},
        {"Tue, 05 Mar 2024 07:08:09 GMT", DateTime(2024, 3, 5, 16, 8, 9), DateTimeKind::Local},
    };
    for (const Case& c : cases) {
        DateTime got;
        // ASSERT ends the test at the first text that fails to parse, so the checks below look at
        // a value that was really parsed.
        ASSERT_TRUE(DateTime::TryParse(c.text, got)) << c.text;
        // Equality ignores the kind, which is why it has its own check on the next line. Printing
        // with "o" makes differences below a second visible in the failure message.
        EXPECT_EQ(got.Ticks(), c.expected.Ticks()) << c.text << " -> " << got.ToString("o");
        EXPECT_EQ(got.Kind(), c.kind) << c.text;
    }
    // Both entry points must refuse the same texts: fields out of range, trailing words, an offset
    // of 15 hours, and a day its month lacks even when the year is left to the clock.
    for (const char* bad : {"", "hello", "2024-13-01", "2024-02-30", "2024-03-05T25:00", "2024-03-05 07:08 junk",
                            "2024-03-05T07:08:09+15:00", "2/30"}) {
        DateTime got;
        EXPECT_FALSE(DateTime::TryParse(bad, got)) << bad;
        EXPECT_THROW(DateTime::Parse(bad), FormatException) << bad;
    }

    // RoundtripKind keeps the Z as Utc and leaves the hour at 7, where the default style above
    // gave 16:08:09 Local.
    DateTime utc = DateTime::Parse("2024-03-05T07:08:09Z", DateTimeStyles::RoundtripKind);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc, DateTime(2024, 3, 5, 7, 8, 9));
    // AdjustToUniversal applies the written offset and stops there: 07:08:09 - 9:00 = 22:08:09 on
    // the 4th.
    DateTime adjusted = DateTime::Parse("2024-03-05T07:08:09+09:00", DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(adjusted, DateTime(2024, 3, 4, 22, 8, 9));
    EXPECT_EQ(adjusted.Kind(), DateTimeKind::Utc);
    // AssumeUniversal says how to read text without a zone, not what to return: midnight UTC still
    // comes back as 09:00 local.
    EXPECT_EQ(DateTime::Parse("2024-03-05", DateTimeStyles::AssumeUniversal), DateTime(2024, 3, 5, 9, 0, 0));
}

TEST_F(DateTimeTest, ParseExactPatterns) {
    struct Case {
        const char* text;
        const char* format;
        DateTime expected;
    };
    // A missing year comes from the world's clock, hence 2024 for "M/d". The GMT in "r" is matched
    // as plain text, so the time stays 07:08:09, unlike the general parser, which shifts it to
    // 16:08:09. Two-digit years pick a century: 24 becomes 2024, 99 becomes 1999.
    const Case cases[] = {
        {"20240305", "yyyyMMdd", DateTime(2024, 3, 5)},
        {"2024/03/05 07:08:09", "yyyy/MM/dd HH:mm:ss", DateTime(2024, 3, 5, 7, 8, 9)},
        {"20240305070809012", "yyyyMMddHHmmssfff", DateTime(2024, 3, 5, 7, 8, 9, 12)},
        {"3/5 7:08 PM", "M/d h:mm tt", DateTime(2024, 3, 5, 19, 8, 0)},
        {"Tue, 05 Mar 2024 07:08:09 GMT", "r", DateTime(2024, 3, 5, 7, 8, 9)},
        {"2024-03-05T07:08:09", "s", DateTime(2024, 3, 5, 7, 8, 9)},
        {"24-03-05", "yy-MM-dd", DateTime(2024, 3, 5)},
        {"99-03-05", "yy-MM-dd", DateTime(1999, 3, 5)},
        {"2024年03月05日", "yyyy年MM月dd日", DateTime(2024, 3, 5)},
    };
    for (const Case& c : cases) {
        DateTime got;
        ASSERT_TRUE(DateTime::TryParseExact(c.text, c.format, got)) << c.text << " / " << c.format;
        EXPECT_EQ(got, c.expected) << c.text << " / " << c.format << " -> " << got.ToString("o");
    }
    // Round trip of "o" keeps the instant and, with RoundtripKind, the kind.
    DateTime rt = DateTime::ParseExact(Sample(DateTimeKind::Utc).ToString("o"), "o", DateTimeStyles::RoundtripKind);
    // This comparison covers the ticks alone, so the kind needs the separate check that follows.
    EXPECT_EQ(rt, Sample());
    EXPECT_EQ(rt.Kind(), DateTimeKind::Utc);
    // Several patterns may be offered; the first does not fit the hyphens and the second does.
    EXPECT_EQ(DateTime::ParseExact("2024-03-05", std::vector<std::string>{"yyyyMMdd", "yyyy-MM-dd"}), DateTime(2024, 3, 5));

    // The expected value is left empty because the loop never reads it. Exact matching allows no
    // missing padding, extra space or different separator. The two long years are 2^32 + 2024 and
    // 2^64 + 2024, which would pass as 2024 if the digits overflowed a 32-bit or 64-bit integer.
    const Case bad[] = {
        {"2024/3/05", "yyyy/MM/dd", {}},
        {"20240305 ", "yyyyMMdd", {}},
        {"20241305", "yyyyMMdd", {}},
        {"2024-03-05", "yyyy/MM/dd", {}},
        {"13:00 PM", "hh:mm tt", {}},
        // Years too long for any field: refused, not wrapped round to 2024.
        {"4294969320-01-01", "yyyyyyyyyy-MM-dd", {}},
        {"18446744073709553640-01-01", "yyyyyyyyyyyyyyyyyyyy-MM-dd", {}},
    };
    for (const Case& c : bad) {
        DateTime got;
        EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, got)) << c.text << " / " << c.format;
        EXPECT_THROW(DateTime::ParseExact(c.text, c.format), FormatException);
    }
}

TEST_F(DateTimeTest, TimeSpanFormats) {
    TimeSpan full(1, 2, 3, 4, 5);
    TimeSpan plain(0, 5, 6, 7);
    struct Case {
        TimeSpan span;
        const char* format;
        const char* expected;
    };
    // An empty format means "c", which prints days and fraction when they are present. Custom
    // letters print components, not totals: 40 hours is one day and 16 hours, so "hh" gives 16 and
    // the day is lost unless the pattern asks for it.
    const Case cases[] = {
        {full, "", "1.02:03:04.0050000"},
        {full, "c", "1.02:03:04.0050000"},
        {full, "g", "1:2:03:04.005"},
        {full, "G", "1:02:03:04.0050000"},
        {plain, "c", "05:06:07"},
        {-plain, "c", "-05:06:07"},
        {-plain, "g", "-5:06:07"},
        {full, "hh\\:mm\\:ss", "02:03:04"},
        {-plain, "hh\\:mm\\:ss", "05:06:07"},  // custom patterns print no sign
        {full, "%d", "1"},
        {full, "dd\\.hh", "01.02"},
        {full, "mm\\:ss\\.fff", "03:04.005"},
        {full, "h\\:m", "2:3"},
        {full, "'in 'd' days'", "in 1 days"},
        {full, "ss\\.FFFF", "04.005"},
        {TimeSpan(0, 0, 0), "hh\\:mm\\:ss", "00:00:00"},
        {TimeSpan(40, 0, 0), "hh\\:mm\\:ss", "16:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.span.ToString(c.format), c.expected) << c.format;
    EXPECT_EQ(plain.ToString(), "05:06:07");
    // In contrast to date patterns, a bare colon is refused and must be escaped or quoted. A
    // single custom letter needs "%", and a dangling "%" or backslash is an error.
    for (const char* bad : {"hh:mm", "x", "hhh", "d", "%", "\\", "ffffffff"})
        EXPECT_THROW(full.ToString(bad), FormatException) << bad;
}

TEST_F(DateTimeTest, TimeSpanArithmeticAndParse) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.0 / 60).Ticks(), 170000);  // whole milliseconds
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromMinutes(-0.5), TimeSpan(0, 0, -30));
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(24, 0, 0));
    // Not-a-number and too-large input are told apart by exception type.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);

    // The sign applies to each component, so reading the parts of a negative span gives negative
    // numbers throughout.
    TimeSpan neg(-1, -2, -3, -4);
    EXPECT_EQ(neg.Days(), -1);
    EXPECT_EQ(neg.Hours(), -2);
    EXPECT_EQ(neg.Minutes(), -3);
    EXPECT_EQ(neg.Seconds(), -4);
    EXPECT_DOUBLE_EQ(TimeSpan(1, 30, 0).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(2500).TotalSeconds(), 2.5);
    EXPECT_EQ(neg.Duration(), TimeSpan(1, 2, 3, 4));
    // Components may exceed their usual range when constructing; 90 seconds carry into 1:30.
    // Parsing, further down, does not allow this.
    EXPECT_EQ(TimeSpan(0, 0, 90), TimeSpan(0, 1, 30));
    EXPECT_LT(TimeSpan(0, 0, 59), TimeSpan(0, 1, 0));
    // One tick past either end must throw, not wrap. The most negative span has no positive
    // counterpart, so negation and Duration fail on it as well.
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), OverflowException);
    EXPECT_THROW(-TimeSpan::MinValue(), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), OverflowException);

    struct Case {
        const char* text;
        TimeSpan expected;
    };
    // A lone number is whole days, and two parts are hours and minutes. Days may be joined with a
    // dot or a colon, and the last case is the smallest step, one tick.
    const Case cases[] = {
        {"1.02:03:04.5", TimeSpan(1, 2, 3, 4, 500)},
        {"02:03", TimeSpan(2, 3, 0)},
        {"02:03:04", TimeSpan(2, 3, 4)},
        {"5", TimeSpan(5, 0, 0, 0)},
        {" -00:00:01 ", TimeSpan(0, 0, -1)},
        {"1:02:03:04", TimeSpan(1, 2, 3, 4)},
        {"00:00:00.0000001", TimeSpan(1)},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpan::Parse(c.text), c.expected) << c.text;
    // Hours stop at 23 and minutes at 59 with no carrying, a day followed by a bare hour is
    // incomplete, and an eighth fraction digit is refused, not dropped as it is for dates.
    for (const char* bad : {"", "24:00:00", "00:60", "1.2", "abc", "1::2", "00:00:00.12345678"}) {
        TimeSpan got;
        EXPECT_FALSE(TimeSpan::TryParse(bad, got)) << bad;
    }
    EXPECT_THROW(TimeSpan::Parse("x"), FormatException);
    // Round trip of the constant form.
    TimeSpan odd = TimeSpan(3, 4, 5, 6).Add(TimeSpan(1234567));
    // The span prints as 3.04:05:06.1234567, using the day part and seven distinct fraction
    // digits, so anything lost on the way would show.
    EXPECT_EQ(TimeSpan::Parse(odd.ToString()), odd);
}

TEST_F(DateTimeTest, DateTimeOffsetInstantsAndOffsets) {
    TimeSpan jst(9, 0, 0);
    // ToOffset keeps the instant and changes the clock reading, from 00:00 to 09:00.
    DateTimeOffset epochJst = DateTimeOffset::FromUnixTimeSeconds(0).ToOffset(jst);
    EXPECT_EQ(epochJst.ToString("yyyy/MM/dd HH:mm zzz"), "1970/01/01 09:00 +09:00");
    EXPECT_EQ(epochJst.ToString(), "01/01/1970 09:00:00 +09:00");
    EXPECT_EQ(epochJst.ToString("o"), "1970-01-01T09:00:00.0000000+09:00");
    // Here "u" converts to UTC before adding the Z, whereas DateTime prints its fields as they
    // are.
    EXPECT_EQ(epochJst.ToString("u"), "1970-01-01 00:00:00Z");
    // Ordinary equality compares instants; EqualsExact on the next line also requires the same
    // offset.
    EXPECT_EQ(epochJst, DateTimeOffset::UnixEpoch());
    EXPECT_FALSE(epochJst.EqualsExact(DateTimeOffset::UnixEpoch()));
    EXPECT_EQ(epochJst.Hour(), 9);
    EXPECT_EQ(epochJst.UtcDateTime().Hour(), 0);
    EXPECT_EQ(epochJst.UtcDateTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(epochJst.ClockDateTime().Kind(), DateTimeKind::Unspecified);

    // A negative offset has both parts negative. 07:08:09 + 5:30 = 12:38:09 UTC, and + 9:00 =
    // 21:38:09 on the device.
    DateTimeOffset odd(2024, 3, 5, 7, 8, 9, TimeSpan(-5, -30, 0));
    // "zz" and "z" drop the half hour, so these short forms cannot restore this offset.
    EXPECT_EQ(odd.ToString("zzz|zz|z|K"), "-05:30|-05|-5|-05:30");
    EXPECT_EQ(odd.UtcDateTime(), DateTime(2024, 3, 5, 12, 38, 9));
    EXPECT_EQ(odd.LocalDateTime(), DateTime(2024, 3, 5, 21, 38, 9));
    EXPECT_EQ(odd.ToLocalTime().Offset(), jst);
    EXPECT_EQ((odd + TimeSpan(1, 0, 0)).Offset(), odd.Offset());
    EXPECT_EQ(odd.AddDays(1) - odd, TimeSpan(1, 0, 0, 0));

    // Unix time floors toward the past, as the runtime does.
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(1999).ToUnixTimeSeconds(), 1);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1709600889).ToUnixTimeMilliseconds(), 1709600889000);
    // This is the first second of the year 10000, one past the end of the calendar.
    EXPECT_THROW(DateTimeOffset::FromUnixTimeSeconds(253402300800), ArgumentOutOfRangeException);

    // From a DateTime: its kind picks the offset.
    EXPECT_EQ(DateTimeOffset(DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Utc)).Offset(), TimeSpan::Zero());
    EXPECT_EQ(DateTimeOffset(DateTime(2024, 3, 5)).Offset(), jst);
    EXPECT_EQ(DateTimeOffset::Now().Offset(), jst);
    EXPECT_EQ(DateTimeOffset::UtcNow().ToUnixTimeSeconds(), DateTimeOffset(DateTime(2024, 3, 5, 1, 2, 3, DateTimeKind::Utc)).ToUnixTimeSeconds());
    // An explicit offset must agree with the kind, be whole minutes and stay within range; 15
    // hours is too far. The UTC instant must fit as well: the first midnight of year 1 at +09:00
    // would lie before the calendar begins.
    EXPECT_THROW(DateTimeOffset(DateTime(2024, 3, 5, DateTimeKind::Utc), jst), ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime(2024, 3, 5), TimeSpan(0, 0, 30)), ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime(2024, 3, 5), TimeSpan(15, 0, 0)), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTimeOffset(DateTime(1, 1, 1), jst), ArgumentOutOfRangeException);

    // The written offset is kept in the result, where DateTime's parser would convert to device
    // time. Text without a zone takes the device offset, as the next check shows.
    DateTimeOffset parsed = DateTimeOffset::Parse("2024-03-05T07:08:09-05:30");
    EXPECT_TRUE(parsed.EqualsExact(odd));
    EXPECT_EQ(DateTimeOffset::Parse("2024-03-05 07:08:09").Offset(), jst);
    EXPECT_TRUE(DateTimeOffset::ParseExact("2024/03/05 07:08 -05:30", "yyyy/MM/dd HH:mm zzz")
                    .EqualsExact(DateTimeOffset(2024, 3, 5, 7, 8, 0, TimeSpan(-5, -30, 0))));
    DateTimeOffset out;
    EXPECT_FALSE(DateTimeOffset::TryParse("0001-01-01T00:00:00+09:00", out));  // before the calendar in UTC
}

TEST_F(DateTimeTest, ClocksArePerWorld) {
    World other;
    {
        // Makes the second world current until the block closes; the Now check after the block
        // confirms that the fixture's world is current again. At eight hours behind UTC, midnight
        // on 1 January 2000 reads 16:00 on the previous day.
        World::Scope s(other);
        other.Get<SystemClock>().SetLocalOffset(TimeSpan(-8, 0, 0));
        other.Get<SystemClock>().SetFixed(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc));
        EXPECT_EQ(DateTime::Now(), DateTime(1999, 12, 31, 16, 0, 0));
        EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(1999, 12, 31, 16, 0, 0));
    }
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 5, 10, 2, 3));
    int64_t ticks = DateTime(2030, 1, 1).Ticks();
    // The lambda captures ticks by reference, so the later increment would show up as one extra
    // second if the source were consulted.
    clock().SetSource([&] { return ticks; });
    clock().SetFixed(DateTime(2030, 1, 1, DateTimeKind::Utc));
    ticks += TimeSpan::TicksPerSecond;
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2030, 1, 1));  // fixed wins over the source
}

TEST_F(DateTimeTest, GuidText) {
    Guid g("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(g.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(g.ToString("B"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(Guid("0f8fad5bd9cb469fa16570867728950e"), g);
    EXPECT_EQ(Guid("{0f8fad5b-d9cb-469f-a165-70867728950e}"), g);
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty());

    // The first three groups are stored with their low byte first, so 00112233 becomes 33 22 11
    // 00, while the last eight bytes keep the order of the text. The constructor taking bytes
    // reverses this exactly.
    auto bytes = Guid("00112233-4455-6677-8899-aabbccddeeff").ToByteArray();
    const std::array<uint8_t, 16> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                              0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Guid(expected).ToString(), "00112233-4455-6677-8899-aabbccddeeff");

    // The bad texts are empty, one digit short, with a hyphen one place late, with a letter
    // outside hexadecimal, and two digits too long.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bd-9cb-469f-a165-70867728950e",
                            "0f8fad5b-d9cb-469f-a165-70867728950g", "0f8fad5bd9cb469fa16570867728950e00"}) {
        Guid out;
        EXPECT_FALSE(Guid::TryParse(bad, out)) << bad;
        EXPECT_THROW(Guid{std::string_view(bad)}, FormatException) << bad;
    }
}

// The text written into a kept string is ToString's, whatever the string held before; the
// parser reads back each form it writes.
TEST_F(DateTimeTest, GuidTextIntoAKeptStringIsToStringsAndParsesBack) {
    // A fixed seed makes the 200 generated values the same on every run, so a failure can be
    // repeated.
    world_.Get<GuidSource>().Seed(7);
    // Starts longer than the 36 characters of a Guid, so a writer that failed to shorten the
    // string would leave a visible tail.
    std::string kept = "a longer text than any guid's, which the writer must replace entirely";
    std::vector<Guid> guids = {Guid(), Guid("00112233-4455-6677-8899-aabbccddeeff"), Guid("ffffffff-ffff-ffff-ffff-ffffffffffff")};
    for (int i = 0; i < 200; ++i) guids.push_back(Guid::NewGuid());
    GuidText inPlace;
    EXPECT_TRUE(inPlace.empty());
    EXPECT_EQ(inPlace.view(), "");
    for (const Guid& g : guids) {
        AssignGuidText(g, kept);
        ASSERT_EQ(kept, g.ToString());
        // The text kept in place is written over whole by each Guid after the first.
        AssignGuidText(g, inPlace);
        ASSERT_EQ(inPlace.view(), g.ToString());
        ASSERT_EQ(inPlace.size(), 36u);
        for (const char* form : {"D", "N", "B", "P"}) EXPECT_EQ(Guid(g.ToString(form)), g) << form;
    }
    // The opposite starting point: with nothing in the string, the writer has to grow it to full
    // length.
    std::string empty;
    AssignGuidText(guids[1], empty);
    EXPECT_EQ(empty, "00112233-4455-6677-8899-aabbccddeeff");
}

TEST_F(DateTimeTest, NewGuidIsVersionFourAndSeedable) {
    world_.Get<GuidSource>().Seed(42);
    Guid a = Guid::NewGuid();
    Guid b = Guid::NewGuid();
    EXPECT_NE(a, b);
    std::string text = a.ToString();
    // Index 14 is the first digit of the third group (8 + 1 + 4 + 1) and holds the version. Index
    // 19 opens the fourth group, where the variant bits 10 leave just 8, 9, a or b.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);

    World other;
    // From here NewGuid draws from the second world. The same seed must give the same first value
    // as a, with no effect from the two values already drawn in the fixture's world.
    World::Scope s(other);
    other.Get<GuidSource>().Seed(42);
    EXPECT_EQ(Guid::NewGuid(), a);
    // Resetting drops the seeded generator, so no exact value can be expected afterwards, just
    // that two draws differ.
    other.Reset<GuidSource>();
    EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());  // the system generator
}

}  // namespace
}  // namespace Engine
