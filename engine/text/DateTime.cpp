/*
 * Keeps dates, times and durations as 64-bit tick counts and converts them to and from calendar
 * fields and text. Constructors and parsers turn fields into ticks through DateToTicks and
 * TimeToTicks; accessors and the date formatter go back through DatePart. Date parsing runs in two
 * stages: ParseFree or ParseCustom fills a Parsed with raw fields, then Resolve supplies missing
 * ones, checks ranges and applies zone rules. Standard one-letter formats expand to the same
 * custom patterns for writing and exact reading. A DateTimeOffset holds a clock reading plus whole
 * offset minutes, and derives its UTC instant from both.
 */
#include "engine/text/DateTime.h"

#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/text/SystemClock.h"

namespace Engine {
namespace {

// Days that precede each month, so entry m - 1 is the day-of-year base of month m. The thirteenth
// entry is the year's length, which lets days[m] - days[m - 1] give the length of December too.
// February here is 59 - 31 = 28.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Cycle lengths include leap days: 400 * 365 + 97, then 100 * 365 + 24, then 4 * 365 + 1. The
// 400-year cycle is one day longer than four 100-year ones, which DatePart has to allow for.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Bounds offsets in both directions, in ParseZone for text and in ValidOffsetMinutes for
// constructed values. The two must agree, or parsed text could be refused later by the
// DateTimeOffset constructor.
constexpr int64_t kMaxOffsetMinutes = 14 * 60;

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts whole days from 1 January of year 1, which is day 0. For 1 March 2000, y is 1999 and the
// sum is 729635 + 499 - 19 + 4 + 60 + 1 - 1 = 730179 days.
int64_t DateToTicks(int year, int month, int day) {
    // The month has to be checked before it indexes the day table below.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    const int* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // The month's length comes from neighbouring table entries, so 29 February passes only in a
    // leap year.
    if (day < 1 || day > days[month] - days[month - 1])
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    // Counts completed years, so the leap day of the current year is not included here; it comes
    // from the 366-day table once the month is past February.
    int y = year - 1;
    int64_t n = static_cast<int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are refused, so the result stays below one day and can be added to
// DateToTicks without changing the date.
int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return static_cast<int64_t>(hour) * TimeSpan::TicksPerHour + static_cast<int64_t>(minute) * TimeSpan::TicksPerMinute +
           static_cast<int64_t>(second) * TimeSpan::TicksPerSecond;
}

// Month, day and dayOfYear all start at 1.
struct Ymd {
    int year, month, day, dayOfYear;
};

// Reverses DateToTicks by peeling off 400-, 100-, 4- and 1-year cycles, leaving a zero-based day
// of the year in n. It expects ticks already within the DateTime range and checks nothing itself.
Ymd DatePart(int64_t ticks) {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle divides to 4 full centuries, since 146096 / 36524 = 4. It
    // still belongs to the fourth century, so the quotient is held at 3. 31 December 2000 takes
    // this path.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // The same correction for the last day of a leap year: 1460 / 365 is 4, though the day is
    // still in the fourth year. Without it 31 December would come out as 1 January of the next
    // year.
    if (y1 == 4) y1 = 3;
    Ymd r{};
    r.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * 365;
    r.dayOfYear = n + 1;
    // The fourth year of a 4-year group is leap, except in the last group of a century (y4 == 24),
    // where it is leap only in the fourth century of the cycle. That makes 2000 leap and 1900 not.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 gives a month that is never too late, as no month has more than 31 days; the
    // loop then steps forward. With n = 59 in a common year the guess is 2, days[2] is 59, so m
    // becomes 3 and the day is 1 March.
    int m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    r.month = m;
    r.day = n - days[m - 1] + 1;
    return r;
}

void CheckTicks(int64_t ticks) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

// value * scale rounded half away from zero to whole milliseconds, in ticks.
int64_t RoundedMillisTicks(double value, double scale, int64_t maxMillis, bool overflowAsArgument) {
    // NaN must be caught before the range test, because each comparison with NaN is false and the
    // value would reach the integer cast.
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // The half is added away from zero and the later cast truncates: 2.5 becomes 3.0 and gives 3,
    // -2.5 gives -3, and 1.4 becomes 1.9 and gives 1.
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Tested while still a double, so neither the cast nor the multiplication to ticks can
    // overflow. The flag picks the exception type: date arithmetic reports a bad argument,
    // TimeSpan factories an overflow.
    if (millis > static_cast<double>(maxMillis) || millis < -static_cast<double>(maxMillis)) {
        if (overflowAsArgument) throw ArgumentOutOfRangeException("Value to add was out of range.");
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

// The division rounds down, so multiplying back by TicksPerMillisecond stays within int64_t.
constexpr int64_t kMaxTimeSpanMillis = INT64_MAX / TimeSpan::TicksPerMillisecond;
// A coarse limit for amounts added to a date, one millisecond past the whole calendar range.
// AddTicks makes the exact check on the sum.
constexpr int64_t kMaxDateMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond + 1;

// ---- formatting -------------------------------------------------------------------------------

void AppendPadded(std::string& out, int64_t value, int digits) {
    // The width is a minimum: 5 in three digits gives 005, while 2024 in three digits stays 2024.
    // A minus sign is written ahead of the zeros and is not counted in the width.
    std::string s = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(s.size()) < digits) out.append(static_cast<size_t>(digits) - s.size(), '0');
    out += s;
}

// Length of the run of equal characters at pos, which the pattern readers treat as one token. pos
// must be inside f, and the result is at least 1.
size_t RepeatCount(std::string_view f, size_t pos) {
    size_t n = 1;
    while (pos + n < f.size() && f[pos + n] == f[pos]) ++n;
    return n;
}

// Copies a quoted literal starting at f[pos] (the quote) and returns its length with the quotes.
size_t AppendQuoted(std::string& out, std::string_view f, size_t pos) {
    // Whichever quote opens the literal must close it, so the other kind can appear inside as
    // plain text.
    char quote = f[pos];
    size_t i = pos + 1;
    while (i < f.size() && f[i] != quote) {
        // A backslash makes the next character literal, even the quote itself: 'a\'b' appends a'b
        // and returns 6.
        if (f[i] == '\\') {
            if (i + 1 >= f.size()) throw FormatException("Input string was not in a correct format.");
            ++i;
        }
        out += f[i];
        ++i;
    }
    if (i >= f.size()) throw FormatException("Cannot find a matching quote character for the character '" +
                                             std::string(1, quote) + "'.");
    // i rests on the closing quote, so adding 1 counts both quotes and the caller lands just after
    // the literal.
    return i - pos + 1;
}

// The token length chooses the detail. For an offset of -5 hours 30 minutes, one letter gives -5,
// two give -05, and three or more give -05:30.
void AppendOffset(std::string& out, int64_t offsetTicks, size_t tokenLen) {
    out += offsetTicks >= 0 ? '+' : '-';
    // The sign is already written, so the magnitude is split; dividing the signed value would
    // leave a second minus in the minutes.
    int64_t minutesTotal = std::llabs(offsetTicks) / TimeSpan::TicksPerMinute;
    int64_t hours = minutesTotal / 60;
    int64_t minutes = minutesTotal % 60;
    if (tokenLen <= 1) {
        out += std::to_string(hours);
    } else {
        AppendPadded(out, hours, 2);
        if (tokenLen >= 3) {
            out += ':';
            AppendPadded(out, minutes, 2);
        }
    }
}

// What FormatDate needs from either date type. ticks is the clock reading to print, with any
// offset already included, and a set offsetTicks is what marks the value as a DateTimeOffset.
struct FormatTarget {
    int64_t ticks;
    DateTimeKind kind;
    std::optional<int64_t> offsetTicks;  // DateTimeOffset's own offset
};

// Turns a one-letter standard format into its custom pattern; a string of any other length is
// taken as custom already and returned as it is. An unknown single letter throws. universalize
// tells the caller to move the ticks to UTC before applying the pattern.
std::string ExpandStandard(std::string_view format, FormatTarget& t, bool& universalize) {
    universalize = false;
    if (format.size() != 1) return std::string(format);
    switch (format[0]) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm': case 'M': return "MMMM dd";
        // Quoting keeps the separators literal, and the closing K writes the zone according to the
        // value's kind or offset. Seven fraction digits keep full tick resolution, so the text can
        // be read back without loss.
        case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffffK";
        // Only a value that carries its own offset is shifted to UTC here; a plain DateTime prints
        // its clock reading unchanged before the literal GMT.
        case 'r': case 'R':
            if (t.offsetTicks) universalize = true;
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u':
            if (t.offsetTicks) universalize = true;
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        // Converts a DateTime to UTC before printing, and is refused for a value with its own
        // offset.
        case 'U':
            if (t.offsetTicks) throw FormatException("Input string was not in a correct format.");
            universalize = true;
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y': case 'Y': return "yyyy MMMM";
        default: throw FormatException("Input string was not in a correct format.");
    }
}

// `custom` reads a one-letter format as a custom pattern (what "%d" asks for).
std::string FormatDate(FormatTarget t, std::string_view format, bool custom = false) {
    // An empty format means the general pattern, with the zone added for a value that has an
    // offset. That longer pattern is not a single letter, so ExpandStandard passes it through.
    if (format.empty()) format = t.offsetTicks ? std::string_view("MM/dd/yyyy HH:mm:ss zzz") : std::string_view("G");
    bool universalize = false;
    // The custom flag keeps the letter after a percent sign from being expanded again: "%d" must
    // give the day number, not MM/dd/yyyy.
    std::string pattern = custom ? std::string(format) : ExpandStandard(format, t, universalize);
    // t is a copy, so moving it to UTC does not touch the caller's value. A reading of 10:00 at
    // +02:00 becomes 08:00 here.
    if (universalize) {
        if (t.offsetTicks) {
            t.ticks -= *t.offsetTicks;
            // Cleared along with the shift, so a later zone token describes the shifted clock.
            t.offsetTicks = 0;
        } else if (t.kind != DateTimeKind::Utc) {
            // Local and Unspecified readings are both taken as local time.
            t.ticks -= CurrentLocalOffset().Ticks();
            t.kind = DateTimeKind::Utc;
        }
    }
    std::string_view f = pattern;
    Ymd ymd = DatePart(t.ticks);
    // Each unit is the total count of that unit modulo the next larger one, which works because
    // the ticks are not negative.
    int hour = static_cast<int>((t.ticks / TimeSpan::TicksPerHour) % 24);
    int minute = static_cast<int>((t.ticks / TimeSpan::TicksPerMinute) % 60);
    int second = static_cast<int>((t.ticks / TimeSpan::TicksPerSecond) % 60);
    int64_t fraction = t.ticks % TimeSpan::TicksPerSecond;
    // Day 0, 1 January of year 1, is a Monday, and the name tables start at Sunday, hence the
    // added 1. Day 730119, 1 January 2000, gives 730120 % 7 = 6, Saturday.
    int dow = static_cast<int>((t.ticks / TimeSpan::TicksPerDay + 1) % 7);
    std::string out;
    // A token is a run of one letter, and each case must advance i by exactly what it used up; the
    // loop has no step of its own.
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        size_t n = RepeatCount(f, i);
        switch (c) {
            case 'y':
                // One or two letters print the year within its century: 2005 gives 5 for y and 05
                // for yy. Longer runs print the full year, padded to the run's length.
                if (n <= 2) AppendPadded(out, ymd.year % 100, static_cast<int>(n));
                else AppendPadded(out, ymd.year, static_cast<int>(n));
                i += n;
                break;
            case 'M':
                // Runs of one or two print the number, three the abbreviation, and four or more
                // the full name. Day tokens follow the same scheme, with a weekday for the names.
                if (n <= 2) AppendPadded(out, ymd.month, static_cast<int>(n));
                else out += n == 3 ? kMonthAbbrev[ymd.month - 1] : kMonthNames[ymd.month - 1];
                i += n;
                break;
            case 'd':
                if (n <= 2) AppendPadded(out, ymd.day, static_cast<int>(n));
                else out += n == 3 ? kDayAbbrev[dow] : kDayNames[dow];
                i += n;
                break;
            case 'h': {
                // Midnight and noon both read 12 on this clock: hour 0 gives 12, hour 12 gives 12
                // and hour 13 gives 1.
                int h12 = hour % 12 == 0 ? 12 : hour % 12;
                AppendPadded(out, h12, n >= 2 ? 2 : 1);
                i += n;
                break;
            }
            case 'H': AppendPadded(out, hour, n >= 2 ? 2 : 1); i += n; break;
            case 'm': AppendPadded(out, minute, n >= 2 ? 2 : 1); i += n; break;
            case 's': AppendPadded(out, second, n >= 2 ? 2 : 1); i += n; break;
            case 'f':
            case 'F': {
                if (n > 7) throw FormatException("Input string was not in a correct format.");
                int64_t v = fraction;
                // The fraction has seven digits, so dropping 7 - n of them cuts it to the
                // requested width without rounding. With 1234567 and three letters, v becomes 123.
                for (size_t k = n; k < 7; ++k) v /= 10;
                std::string digits;
                // Padding restores leading zeros lost in the division: 0.05 s is 500000 ticks,
                // which fff turns into 50 and then 050.
                AppendPadded(digits, v, static_cast<int>(n));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // An all-zero optional fraction also drops the point before it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                i += n;
                break;
            }
            case 't':
                if (n == 1) out += hour < 12 ? 'A' : 'P';
                else out += hour < 12 ? "AM" : "PM";
                i += n;
                break;
            case 'g': out += "A.D."; i += n; break;
            case 'z': {
                // A value with no offset of its own falls back on the current local offset.
                int64_t off = t.offsetTicks ? *t.offsetTicks : CurrentLocalOffset().Ticks();
                AppendOffset(out, off, n);
                i += n;
                break;
            }
            case 'K':
                // An own offset is written as hours and minutes, Utc as Z, and Local as the
                // current offset. An Unspecified DateTime writes nothing, so its text carries no
                // zone claim.
                if (t.offsetTicks) AppendOffset(out, *t.offsetTicks, 3);
                else if (t.kind == DateTimeKind::Utc) out += 'Z';
                else if (t.kind == DateTimeKind::Local) AppendOffset(out, CurrentLocalOffset().Ticks(), 3);
                i += 1;
                break;
            case ':': out += ':'; i += 1; break;
            case '/': out += '/'; i += 1; break;
            case '\'':
            case '"': i += AppendQuoted(out, f, i); break;
            case '%':
                // "%d" is the one-letter custom pattern 'd'; "%%" is an error.
                if (i + 1 >= f.size() || f[i + 1] == '%') throw FormatException("Input string was not in a correct format.");
                // The nested call gets t after any shift to UTC, and as a custom pattern it does
                // not ask for another shift.
                out += FormatDate(t, f.substr(i + 1, 1), true);
                i += 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) throw FormatException("Input string was not in a correct format.");
                out += f[i + 1];
                i += 2;
                break;
            // Other characters, such as spaces, dashes and points, are copied as literals.
            default: out += c; i += 1; break;
        }
    }
    return out;
}

// ---- TimeSpan formatting ----------------------------------------------------------------------

std::string FormatSpanStandard(int64_t ticks, char which) {
    std::string out;
    // Negating the smallest int64_t directly would overflow. Adding 1 first gives a value that can
    // be negated, and the missing 1 is put back in unsigned arithmetic.
    uint64_t mag = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    if (ticks < 0) out += '-';
    uint64_t days = mag / TimeSpan::TicksPerDay;
    uint64_t rest = mag % TimeSpan::TicksPerDay;
    int hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    int minutes = static_cast<int>((rest / TimeSpan::TicksPerMinute) % 60);
    int seconds = static_cast<int>((rest / TimeSpan::TicksPerSecond) % 60);
    int64_t fraction = static_cast<int64_t>(rest % TimeSpan::TicksPerSecond);
    // For 1 day, 2 hours, 3 minutes and 4.5 seconds, c gives 1.02:03:04.5000000, g gives
    // 1:2:03:04.5 and G gives 1:02:03:04.5000000. Zero days are left out by c and g but kept by G.
    if (which == 'c') {
        if (days) out += std::to_string(days) + ".";
        AppendPadded(out, hours, 2);
    } else if (which == 'g') {
        if (days) out += std::to_string(days) + ":";
        out += std::to_string(hours);
    } else {
        out += std::to_string(days) + ":";
        AppendPadded(out, hours, 2);
    }
    out += ':';
    AppendPadded(out, minutes, 2);
    out += ':';
    AppendPadded(out, seconds, 2);
    if (which == 'G' || (which == 'c' && fraction)) {
        out += '.';
        AppendPadded(out, fraction, 7);
    } else if (which == 'g' && fraction) {
        // The fraction is known to be nonzero here, so the trimming loop meets a nonzero digit
        // before the string runs out.
        std::string digits;
        AppendPadded(digits, fraction, 7);
        while (digits.back() == '0') digits.pop_back();
        out += '.' + digits;
    }
    return out;
}

// Applies a custom pattern to the magnitude and writes no sign, so a span and its negation give
// the same text. A caller that needs the sign has to add it.
std::string FormatSpanCustom(int64_t ticks, std::string_view f) {
    uint64_t mag = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    uint64_t days = mag / TimeSpan::TicksPerDay;
    uint64_t rest = mag % TimeSpan::TicksPerDay;
    int hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    int minutes = static_cast<int>((rest / TimeSpan::TicksPerMinute) % 60);
    int seconds = static_cast<int>((rest / TimeSpan::TicksPerSecond) % 60);
    int64_t fraction = static_cast<int64_t>(rest % TimeSpan::TicksPerSecond);
    // Throws, so code after a failed check is not reached even though the call looks like an
    // ordinary statement.
    auto bad = [] { throw FormatException("Input string was not in a correct format."); };
    std::string out;
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        size_t n = RepeatCount(f, i);
        switch (c) {
            case 'd': {
                // The largest day count a tick value can hold is 10675199, eight digits long, so
                // longer runs are refused.
                if (n > 8) bad();
                std::string s = std::to_string(days);
                if (s.size() < n) out.append(n - s.size(), '0');
                out += s;
                i += n;
                break;
            }
            // Hours are those left over after whole days. A span of 26 hours prints 02 for hh, and
            // the day appears only through a d token.
            case 'h': if (n > 2) bad(); AppendPadded(out, hours, static_cast<int>(n)); i += n; break;
            case 'm': if (n > 2) bad(); AppendPadded(out, minutes, static_cast<int>(n)); i += n; break;
            case 's': if (n > 2) bad(); AppendPadded(out, seconds, static_cast<int>(n)); i += n; break;
            case 'f':
            case 'F': {
                if (n > 7) bad();
                int64_t v = fraction;
                // Truncates to n digits as FormatDate does, and F then removes trailing zeros. The
                // literal before the fraction stays, even if no digit is left after it.
                for (size_t k = n; k < 7; ++k) v /= 10;
                std::string digits;
                AppendPadded(digits, v, static_cast<int>(n));
                if (c == 'F')
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                out += digits;
                i += n;
                break;
            }
            case '\'':
            case '"': i += AppendQuoted(out, f, i); break;
            case '%':
                if (i + 1 >= f.size() || f[i + 1] == '%') bad();
                out += FormatSpanCustom(ticks, f.substr(i + 1, 1));
                i += 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) bad();
                out += f[i + 1];
                i += 2;
                break;
            // Separators are not implied: a colon has to be quoted or escaped, as in hh':'mm,
            // whereas FormatDate copies unknown characters.
            default: bad();
        }
    }
    return out;
}

// ---- parsing ----------------------------------------------------------------------------------

struct Cursor {
    // Views the caller's text without owning it, so the text must outlive the cursor. The matching
    // methods move pos only on success, which lets callers try one alternative after another.
    std::string_view s;
    size_t pos = 0;
    bool AtEnd() const { return pos >= s.size(); }
    // The zero character stands for the end of the text, so callers can look ahead without a
    // bounds check.
    char Peek() const { return pos < s.size() ? s[pos] : '\0'; }
    bool Eat(char c) {
        // The AtEnd test is needed because Peek also returns zero at the end; without it, Eat of a
        // zero character would step past the text.
        if (Peek() == c && !AtEnd()) {
            ++pos;
            return true;
        }
        return false;
    }
    void SkipWhite() {
        while (!AtEnd() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n')) ++pos;
    }
    // Between minDigits and maxDigits decimal digits.
    bool Digits(size_t minDigits, size_t maxDigits, int64_t& value, size_t* count = nullptr) {
        size_t start = pos;
        int64_t v = 0;
        while (!AtEnd() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
            // No calendar field or fraction needs more than 18 digits; more cannot be a valid value.
            if (v > (INT64_MAX - 9) / 10) {
                pos = start;
                return false;
            }
            v = v * 10 + (s[pos] - '0');
            ++pos;
        }
        // With minDigits of 0 this cannot fail, and an absent number reads as 0. value and count
        // are written only on success.
        if (pos - start < minDigits) {
            pos = start;
            return false;
        }
        if (count) *count = pos - start;
        value = v;
        return true;
    }
    bool Word(std::string_view w) {
        // Relies on pos not exceeding the text's length; otherwise the unsigned subtraction would
        // wrap.
        if (s.size() - pos < w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k) {
            char a = s[pos + k], b = w[k];
            // Folds ASCII letters to upper case on both sides, so "gmt" and "Gmt" both match. Only
            // a prefix of the remaining text is compared; what follows the word is left to the
            // caller.
            if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
            if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
            if (a != b) return false;
        }
        pos += w.size();
        return true;
    }
    // One of names (full names tried before abbreviations); index or -1.
    int Name(const char* const* full, const char* const* abbrev, int count) {
        // Abbreviations are prefixes of most full names, so trying them first would read "June" as
        // "Jun" and strand the "e".
        for (int k = 0; k < count; ++k)
            if (Word(full[k])) return k;
        for (int k = 0; k < count; ++k)
            if (Word(abbrev[k])) return k;
        return -1;
    }
};

// Fields as read from the text, mostly not yet range-checked. A negative year, month or day means
// the text did not give it, and Resolve decides what to put there.
struct Parsed {
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // ticks
    // Holds -1 when nothing was read. ParseCustom also stores 2 for an hour read by a 12-hour
    // token with no marker so far.
    int ampm = -1;         // 0 AM, 1 PM
    bool hasTime = false;
    bool hasZone = false;
    bool zoneIsZ = false;  // written as Z / GMT
    // Positive east of UTC, and meaningful only when hasZone is set.
    int64_t offsetTicks = 0;
};

// Accepts Z, GMT or UTC, a signed offset, or a word followed by an offset. Signed forms are +9,
// +09, +0900 and +09:00.
bool ParseZone(Cursor& c, Parsed& p) {
    size_t save = c.pos;
    if (c.Word("GMT") || c.Word("UTC") || c.Word("Z")) {
        p.hasZone = true;
        p.zoneIsZ = true;
        p.offsetTicks = 0;
        // "GMT+09:00" style keeps going with an offset.
        if (c.Peek() != '+' && c.Peek() != '-') return true;
    }
    if (c.Peek() == '+' || c.Peek() == '-') {
        bool negative = c.Peek() == '-';
        ++c.pos;
        int64_t h = 0, m = 0;
        size_t count = 0;
        if (!c.Digits(1, 4, h, &count)) {
            c.pos = save;
            return false;
        }
        // The number of digits read, not the value, tells hours from hours and minutes: "0530"
        // reads as 530 with count 4 and splits into 5 and 30, while "05" may go on with a colon.
        if (count > 2) {  // hhmm
            m = h % 100;
            h /= 100;
        } else if (c.Eat(':')) {
            if (!c.Digits(2, 2, m)) {
                c.pos = save;
                return false;
            }
        }
        // The combined test is needed at the limit: 14:00 is 840 minutes and passes, while 14:30
        // has a valid hour and minute but comes to 870.
        if (h > 14 || m > 59 || h * 60 + m > kMaxOffsetMinutes) return false;
        p.hasZone = true;
        p.zoneIsZ = false;
        // The sign applies to the combined minutes, so -05:30 becomes -330 minutes rather than
        // -270.
        p.offsetTicks = (h * 60 + m) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
        return true;
    }
    // Reached with neither a word nor a sign, so this is true only if an earlier token already
    // supplied a zone.
    return p.hasZone;
}

// Reads h:m, optional seconds and fraction, and an optional AM or PM. On failure p is unchanged
// but the cursor may have moved, so a caller that wants to go on must rewind it.
bool ParseTimePart(Cursor& c, Parsed& p) {
    int64_t h, m, s = 0;
    if (!c.Digits(1, 2, h)) return false;
    if (!c.Eat(':')) return false;
    if (!c.Digits(1, 2, m)) return false;
    if (c.Eat(':')) {
        if (!c.Digits(1, 2, s)) return false;
        if (c.Peek() == '.' || c.Peek() == ',') {
            ++c.pos;
            size_t count = 0;
            int64_t frac = 0;
            if (!c.Digits(1, 7, frac, &count)) return false;
            // Digits past the seventh are beyond the tick resolution; they are dropped.
            while (!c.AtEnd() && c.Peek() >= '0' && c.Peek() <= '9') ++c.pos;
            // Scales to seven digits by the number of digits read, not by the value: ".5" gives
            // 5000000 ticks and ".05" gives 500000.
            for (size_t k = count; k < 7; ++k) frac *= 10;
            p.fraction = frac;
        }
    }
    p.hour = static_cast<int>(h);
    p.minute = static_cast<int>(m);
    p.second = static_cast<int>(s);
    p.hasTime = true;
    // Spaces are skipped only to look for AM or PM and are given back if neither follows.
    size_t save = c.pos;
    c.SkipWhite();
    if (c.Word("AM")) p.ampm = 0;
    else if (c.Word("PM")) p.ampm = 1;
    else c.pos = save;
    return true;
}

// Recognises the date forms by separator, digit counts and month names. It only stores fields;
// whether the day exists in the month is settled in Resolve. The cursor may be left moved on some
// failures, and ParseFree rewinds it.
bool ParseDatePart(Cursor& c, Parsed& p) {
    size_t start = c.pos;
    int64_t a = 0, b = 0, d = 0;
    size_t countA = 0;
    if (c.Digits(1, 4, a, &countA)) {
        char sep = c.Peek();
        if (sep == '-' || sep == '/' || sep == '.') {
            ++c.pos;
            int month = -1;
            // A second part that is not a number may be a month name, as in 06-Nov-1994.
            if (!c.Digits(1, 2, b)) {
                month = c.Name(kMonthNames, kMonthAbbrev, 12);
                if (month < 0) return false;
                b = month + 1;
            }
            // The second separator must repeat the first, so 2024-01/02 is not taken as a date.
            if (!c.Eat(sep)) {
                // M/d alone takes the current year.
                if (countA > 2 || month >= 0) return false;
                p.month = static_cast<int>(a);
                p.day = static_cast<int>(b);
                return true;
            }
            size_t countD = 0;
            if (!c.Digits(1, 4, d, &countD)) return false;
            // Three or more leading digits mean the year comes first. Otherwise the last part must
            // have at least three digits to be the year, so 01/02/24 is refused as ambiguous.
            if (countA >= 3) {  // y-M-d
                p.year = static_cast<int>(a);
                p.month = static_cast<int>(b);
                p.day = static_cast<int>(d);
            } else if (countD >= 3) {
                if (month >= 0) {  // d-MMM-yyyy
                    p.day = static_cast<int>(a);
                    p.month = static_cast<int>(b);
                } else {  // M/d/yyyy, the invariant order
                    p.month = static_cast<int>(a);
                    p.day = static_cast<int>(b);
                }
                p.year = static_cast<int>(d);
            } else {
                return false;
            }
            return true;
        }
        if (sep == ' ' && countA <= 2) {  // d MMM yyyy
            c.SkipWhite();
            int month = c.Name(kMonthNames, kMonthAbbrev, 12);
            if (month < 0) {
                c.pos = start;
                return false;
            }
            c.SkipWhite();
            // Exactly four digits are read for the year here; a fifth would stay unread and make
            // ParseFree fail.
            if (!c.Digits(4, 4, d)) return false;
            p.day = static_cast<int>(a);
            p.month = month + 1;
            p.year = static_cast<int>(d);
            return true;
        }
        // A leading number without a date separator may be the hour of a bare time such as 10:15,
        // so it is handed back.
        c.pos = start;
        return false;
    }
    // MMM d, yyyy
    int month = c.Name(kMonthNames, kMonthAbbrev, 12);
    if (month < 0) return false;
    c.SkipWhite();
    if (!c.Digits(1, 2, b)) return false;
    c.Eat(',');
    c.SkipWhite();
    if (!c.Digits(4, 4, d)) return false;
    p.month = month + 1;
    p.day = static_cast<int>(b);
    p.year = static_cast<int>(d);
    return true;
}

// Tries an optional weekday, a date, a time and a zone in that order, and succeeds only if the
// whole text is used. A time alone is accepted, as is a date alone.
bool ParseFree(std::string_view text, Parsed& p) {
    Cursor c{text};
    c.SkipWhite();
    // An optional leading day name ("Sun, 06 Nov 1994 ...").
    {
        size_t save = c.pos;
        // The weekday is skipped without being compared with the date that follows.
        if (c.Name(kDayNames, kDayAbbrev, 7) >= 0) {
            c.Eat(',');
            c.SkipWhite();
        } else {
            c.pos = save;
        }
    }
    size_t save = c.pos;
    bool hasDate = ParseDatePart(c, p);
    if (!hasDate) {
        c.pos = save;
        if (!ParseTimePart(c, p)) return false;
    } else {
        size_t beforeTime = c.pos;
        // If no time follows, the cursor goes back before the separator, since the rest may be a
        // zone alone, as in "2024-01-01 +02:00".
        if (c.Eat('T') || c.Peek() == ' ') {
            c.SkipWhite();
            if (!ParseTimePart(c, p)) {
                c.pos = beforeTime;
            }
        }
    }
    c.SkipWhite();
    if (!c.AtEnd()) {
        if (!ParseZone(c, p)) return false;
        c.SkipWhite();
    }
    return c.AtEnd();
}

// Custom-pattern parsing; returns false on any mismatch.
bool ParseCustom(std::string_view text, std::string_view f, Parsed& p, DateTimeStyles styles) {
    // Walks pattern and text together, using the same letter runs as FormatDate. A pattern with an
    // unclosed quote makes AppendQuoted throw, so callers wrap this in a try block.
    Cursor c{text};
    if (HasStyle(styles, DateTimeStyles::AllowLeadingWhite)) c.SkipWhite();
    auto digits = [&](size_t n, size_t maxDigits, int& out) {
        int64_t v;
        if (!c.Digits(n, maxDigits, v)) return false;
        // A value past int is past every field's range: refuse it rather than wrap it.
        if (v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    };
    for (size_t i = 0; i < f.size();) {
        char ch = f[i];
        size_t n = RepeatCount(f, i);
        switch (ch) {
            case 'y':
                // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
                if (n <= 2) {
                    int yy;
                    if (!digits(n, 2, yy)) return false;
                    // Two-digit years fall in 1930..2029, the invariant calendar's window.
                    p.year = yy + (yy < 30 ? 2000 : 1900);
                } else {
                    // Four letters demand exactly four digits, three allow three or four, and
                    // longer runs demand exactly their own length.
                    if (!digits(n, std::max<size_t>(n, 4), p.year)) return false;
                }
                i += n;
                break;
            case 'M':
                if (n <= 2) {
                    if (!digits(n, 2, p.month)) return false;
                } else {
                    // Passing one table for both arguments limits Name to that form, so MMM reads
                    // "Nov" from "November" and the remaining letters must match the pattern.
                    int k = n == 3 ? c.Name(kMonthAbbrev, kMonthAbbrev, 12) : c.Name(kMonthNames, kMonthNames, 12);
                    if (k < 0) return false;
                    p.month = k + 1;
                }
                i += n;
                break;
            case 'd':
                if (n <= 2) {
                    if (!digits(n, 2, p.day)) return false;
                } else {
                    // The weekday has to be a valid name but is neither stored nor compared with
                    // the date.
                    int k = n == 3 ? c.Name(kDayAbbrev, kDayAbbrev, 7) : c.Name(kDayNames, kDayNames, 7);
                    if (k < 0) return false;
                }
                i += n;
                break;
            case 'H':
            case 'h':
                // One letter takes one or two digits; two or more letters demand two digits.
                if (!digits(std::min<size_t>(n, 2), 2, p.hour)) return false;
                if (ch == 'h') {
                    if (p.hour < 1 || p.hour > 12) return false;
                    if (p.ampm < 0) p.ampm = 2;  // 12-hour clock, AM unless tt says otherwise
                }
                p.hasTime = true;
                i += n;
                break;
            case 'm': if (!digits(std::min<size_t>(n, 2), 2, p.minute)) return false; p.hasTime = true; i += n; break;
            case 's': if (!digits(std::min<size_t>(n, 2), 2, p.second)) return false; p.hasTime = true; i += n; break;
            case 'f':
            case 'F': {
                if (n > 7) return false;
                int64_t v = 0;
                size_t count = 0;
                // Lower-case f demands all n digits, while F accepts from none to n. The value is
                // then scaled to ticks by the count read, as in ParseTimePart.
                if (!c.Digits(ch == 'f' ? n : 0, n, v, &count)) return false;
                for (size_t k = count; k < 7; ++k) v *= 10;
                p.fraction = v;
                i += n;
                break;
            }
            case 't':
                if (n == 1) {
                    if (c.Word("A")) p.ampm = 0;
                    else if (c.Word("P")) p.ampm = 1;
                    else return false;
                } else {
                    if (c.Word("AM")) p.ampm = 0;
                    else if (c.Word("PM")) p.ampm = 1;
                    else return false;
                }
                i += n;
                break;
            case 'z':
            case 'K': {
                // K is optional: with no zone in the text it matches nothing, mirroring what
                // FormatDate writes for an Unspecified DateTime. A z token requires a zone.
                if (ch == 'K' && (c.AtEnd() || (c.Peek() != 'Z' && c.Peek() != '+' && c.Peek() != '-'))) {
                    i += 1;
                    break;
                }
                if (!ParseZone(c, p)) return false;
                i += ch == 'K' ? 1 : n;
                break;
            }
            case '\'':
            case '"': {
                std::string lit;
                // The pattern's literal is unquoted first, then matched character by character
                // with exact case.
                i += AppendQuoted(lit, f, i);
                for (char l : lit)
                    if (!c.Eat(l)) return false;
                break;
            }
            case '%':
                if (i + 1 >= f.size()) return false;
                ++i;  // the next letter is read as a one-letter pattern on the next turn
                break;
            case '\\':
                if (i + 1 >= f.size() || !c.Eat(f[i + 1])) return false;
                i += 2;
                break;
            case ' ':
                // With this style a space in the pattern matches any run of white space, including
                // none.
                if (HasStyle(styles, DateTimeStyles::AllowInnerWhite)) {
                    c.SkipWhite();
                } else if (!c.Eat(' ')) {
                    return false;
                }
                i += 1;
                break;
            default:
                if (!c.Eat(ch)) return false;
                i += 1;
                break;
        }
    }
    if (HasStyle(styles, DateTimeStyles::AllowTrailingWhite)) c.SkipWhite();
    // Text left over after the pattern ends counts as a mismatch.
    return c.AtEnd();
}

// Turns the fields into a DateTime and applies the zone rules; false when out of range.
bool Resolve(Parsed p, DateTimeStyles styles, bool forOffset, DateTime& result, int64_t& offsetOut) {
    // With a marker the hour is moved to the 24-hour clock: 12 AM becomes 0, 12 PM stays 12 and 1
    // PM becomes 13. p is a copy, so the caller's fields keep their values.
    if (p.ampm >= 0) {
        if (p.hour > 12) {
            if (p.ampm != 2) return false;
        }
        if (p.ampm == 1 && p.hour < 12) p.hour += 12;
        else if ((p.ampm == 0 || p.ampm == 2) && p.hour == 12) p.hour = 0;
    }
    if (p.year < 0 || p.month < 0 || p.day < 0) {
        // Chooses the source of missing fields: the current date, or 1 January of year 1 under
        // NoCurrentDateDefault.
        DateTime today = HasStyle(styles, DateTimeStyles::NoCurrentDateDefault) ? DateTime(1, 1, 1) : DateTime::Now();
        // With no date at all the whole day is taken, so "10:15" means today. When only some
        // fields are missing, the year comes from that day but month and day become 1, so "March
        // 2024" gives 1 March 2024.
        if (p.year < 0 && p.month < 0 && p.day < 0) {
            p.year = today.Year();
            p.month = today.Month();
            p.day = today.Day();
        } else {
            if (p.year < 0) p.year = today.Year();
            if (p.month < 0) p.month = 1;
            if (p.day < 0) p.day = 1;
        }
    }
    int64_t ticks;
    // The helpers check ranges by throwing, and a day such as 30 February is first noticed here.
    // The exception becomes false because the TryParse methods report failure by return value.
    try {
        ticks = DateToTicks(p.year, p.month, p.day) + TimeToTicks(p.hour, p.minute, p.second) + p.fraction;
    } catch (const ArgumentOutOfRangeException&) {
        return false;
    }
    // The call takes no date, so this one offset serves for whatever date was parsed.
    int64_t local = CurrentLocalOffset().Ticks();
    if (forOffset) {
        // A zone written in the text wins over the Assume styles, which only fill the gap when
        // there is none.
        if (p.hasZone) offsetOut = p.offsetTicks;
        else offsetOut = HasStyle(styles, DateTimeStyles::AssumeUniversal) ? 0 : local;
        int64_t utc = ticks - offsetOut;
        // A clock reading can be valid while its UTC instant is not: midnight on 1 January of year
        // 1 at +09:00 would fall before tick 0.
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        if (HasStyle(styles, DateTimeStyles::AdjustToUniversal)) {
            ticks = utc;
            offsetOut = 0;
        }
        result = DateTime(ticks);
        return true;
    }
    offsetOut = 0;
    bool zone = p.hasZone;
    int64_t zoneOffset = p.offsetTicks;
    // Treated as if a zero offset had been written, but p.hasZone stays false, so the
    // RoundtripKind test below can tell an assumed zone from a written one.
    if (!zone && HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        zone = true;
        zoneOffset = 0;
    }
    if (!zone) {
        // With no zone known the clock reading is kept as it stands and only labelled, unless the
        // styles ask for conversion to UTC.
        DateTimeKind kind = HasStyle(styles, DateTimeStyles::AssumeLocal) ? DateTimeKind::Local : DateTimeKind::Unspecified;
        if (kind == DateTimeKind::Local && HasStyle(styles, DateTimeStyles::AdjustToUniversal)) {
            int64_t utc = ticks - local;
            if (utc < 0 || utc > DateTime::MaxTicks) return false;
            result = DateTime(utc, DateTimeKind::Utc);
        } else {
            result = DateTime(ticks, kind);
        }
        return true;
    }
    // The offset is subtracted to reach UTC, then the local offset is added. A reading of 10:00 at
    // +02:00 is 08:00 UTC, and 17:00 where local time is +09:00.
    int64_t utc = ticks - zoneOffset;
    if (utc < 0 || utc > DateTime::MaxTicks) return false;
    // RoundtripKind keeps the value as Utc only when the zone was written as a word such as Z; a
    // numeric +00:00 is still converted to local time.
    if (HasStyle(styles, DateTimeStyles::AdjustToUniversal) ||
        (HasStyle(styles, DateTimeStyles::RoundtripKind) && p.zoneIsZ && p.hasZone)) {
        result = DateTime(utc, DateTimeKind::Utc);
        return true;
    }
    int64_t lt = utc + local;
    // The instant itself is valid, so a local reading that runs off the calendar is held at its
    // edge, as ToLocalTime does, instead of failing the parse.
    if (lt < 0) lt = 0;
    if (lt > DateTime::MaxTicks) lt = DateTime::MaxTicks;
    result = DateTime(lt, DateTimeKind::Local);
    return true;
}

[[noreturn]] void ThrowNotDate(std::string_view text) {
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

std::string ExpandForParse(std::string_view format) {
    if (format.size() != 1) return std::string(format);
    // A target without an offset lets U expand instead of throwing. The universalize answer is
    // dropped, since only the pattern matters for reading.
    FormatTarget t{0, DateTimeKind::Unspecified, std::nullopt};
    bool universalize = false;
    return ExpandStandard(format, t, universalize);
}

}  // namespace

// ---- TimeSpan ---------------------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Only the total is checked, not each field: 25 hours is accepted as one day and one hour, and
// negative fields subtract from the sum.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // In milliseconds first, as .NET does; the range is that of the ticks.
    __int128 ms = (static_cast<__int128>(days) * 3600 * 24 + static_cast<__int128>(hours) * 3600 +
                   static_cast<__int128>(minutes) * 60 + seconds) *
                      1000 +
                  milliseconds;
    // Checked in the wide type before narrowing, so the cast and the multiplication to ticks below
    // both fit.
    if (ms > kMaxTimeSpanMillis || ms < -kMaxTimeSpanMillis)
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    ticks_ = static_cast<int64_t>(ms) * TicksPerMillisecond;
}

// This factory and the four after it round to whole milliseconds, so FromSeconds(0.0014) gives 1
// ms. NaN and overflow throw from the shared helper.
TimeSpan TimeSpan::FromDays(double v) { return TimeSpan(RoundedMillisTicks(v, 86'400'000.0, kMaxTimeSpanMillis, false)); }
TimeSpan TimeSpan::FromHours(double v) { return TimeSpan(RoundedMillisTicks(v, 3'600'000.0, kMaxTimeSpanMillis, false)); }
TimeSpan TimeSpan::FromMinutes(double v) { return TimeSpan(RoundedMillisTicks(v, 60'000.0, kMaxTimeSpanMillis, false)); }
TimeSpan TimeSpan::FromSeconds(double v) { return TimeSpan(RoundedMillisTicks(v, 1000.0, kMaxTimeSpanMillis, false)); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return TimeSpan(RoundedMillisTicks(v, 1.0, kMaxTimeSpanMillis, false)); }

double TimeSpan::TotalMilliseconds() const {
    double t = static_cast<double>(ticks_) / TicksPerMillisecond;
    return t;
}

TimeSpan TimeSpan::Add(TimeSpan o) const {
    int64_t r;
    // The builtin reports overflow instead of performing signed arithmetic that would be
    // undefined; r is used only when the sum fits.
    if (__builtin_add_overflow(ticks_, o.ticks_, &r)) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(r);
}
TimeSpan TimeSpan::Subtract(TimeSpan o) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(r);
}
TimeSpan TimeSpan::Negate() const {
    // The smallest int64_t has no positive counterpart, so it is refused before the negation.
    // Duration has the same exception.
    if (ticks_ == INT64_MIN) throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}
TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

std::string TimeSpan::ToString() const { return FormatSpanStandard(ticks_, 'c'); }

// A single letter is a standard format, with t and T equal to c; anything longer is a custom
// pattern. One custom letter on its own therefore needs a percent sign, as in "%h".
std::string TimeSpan::ToString(std::string_view format) const {
    if (format.empty()) return FormatSpanStandard(ticks_, 'c');
    if (format.size() == 1) {
        switch (format[0]) {
            case 'c': case 't': case 'T': return FormatSpanStandard(ticks_, 'c');
            case 'g': return FormatSpanStandard(ticks_, 'g');
            case 'G': return FormatSpanStandard(ticks_, 'G');
            default: throw FormatException("Input string was not in a correct format.");
        }
    }
    return FormatSpanCustom(ticks_, format);
}

// Accepts d, h:m, h:m:s, d.h:m, d.h:m:s and d:h:m:s, with an optional leading minus and a fraction
// after seconds. Numbers are collected first and given meaning afterwards by how many there are.
// result is written only on success.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    Cursor c{text};
    c.SkipWhite();
    bool negative = c.Eat('-');
    std::vector<int64_t> parts;
    std::vector<char> seps;
    int64_t fraction = 0;
    bool hasFraction = false;
    while (true) {
        int64_t v;
        size_t count = 0;
        if (!c.Digits(1, 10, v, &count)) return false;
        parts.push_back(v);
        char sep = c.Peek();
        if (sep == ':' || (sep == '.' && parts.size() == 1 && !c.AtEnd())) {
            // A '.' after the first number separates days unless it ends a h:m:s.
            ++c.pos;
            seps.push_back(sep);
            continue;
        }
        // A point counts as the start of a fraction once three numbers have been read. In
        // "1.02:03:04.5" the first point ends the days and the second, after four numbers, starts
        // the fraction, giving 5000000 ticks.
        if (sep == '.' && parts.size() >= 3) {
            ++c.pos;
            int64_t f;
            size_t n = 0;
            if (!c.Digits(1, 7, f, &n)) return false;
            for (size_t k = n; k < 7; ++k) f *= 10;
            fraction = f;
            hasFraction = true;
        }
        break;
    }
    c.SkipWhite();
    if (!c.AtEnd()) return false;
    int64_t d = 0, h = 0, m = 0, s = 0;
    bool dayDot = !seps.empty() && seps[0] == '.';
    std::vector<int64_t> hms(parts.begin() + (dayDot ? 1 : 0), parts.end());
    if (dayDot) d = parts[0];
    // A lone number means days, so "7" is seven days, whereas two numbers are hours and minutes.
    if (hms.size() == 1 && !dayDot) {
        if (hasFraction) return false;
        d = hms[0];
    } else if (hms.size() == 2) {
        h = hms[0];
        m = hms[1];
    } else if (hms.size() == 3) {
        h = hms[0];
        m = hms[1];
        s = hms[2];
    } else if (hms.size() == 4 && !dayDot) {  // d:h:m:s
        d = hms[0];
        h = hms[1];
        m = hms[2];
        s = hms[3];
    } else {
        // Catches "1.5" among others: the point marks days, and a single number after it is not a
        // time.
        return false;
    }
    // Days have no limit here beyond the tick range, but 24:00 is refused; a whole day has to be
    // written as a day.
    if (h > 23 || m > 59 || s > 59) return false;
    if (hasFraction && hms.size() < 3) return false;
    // Ten digits of days would overflow 64 bits, so the sum is made in 128. The sign is applied
    // before the range test, which allows the most negative tick value to be read.
    __int128 ticks = static_cast<__int128>(d) * TicksPerDay + h * TicksPerHour + m * TicksPerMinute + s * TicksPerSecond + fraction;
    if (negative) ticks = -ticks;
    if (ticks > INT64_MAX || ticks < INT64_MIN) return false;
    result = TimeSpan(static_cast<int64_t>(ticks));
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan r;
    if (!TryParse(text, r)) throw FormatException("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
    return r;
}

// ---- DateTime ---------------------------------------------------------------------------------

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) { CheckTicks(ticks); }

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

// The delegated constructor validates the other fields, and the milliseconds are then added to its
// ticks.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    ticks_ += static_cast<int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
    CheckTicks(ticks_);
}

DateTime DateTime::Now() {
    // An installed clock replaces both the time and the offset; otherwise UTC wall time is shifted
    // by the machine's offset and labelled Local.
    if (SystemClock* clock = SystemClock::Current()) return clock->Now();
    int64_t t = SystemClock::WallUtcTicks() + SystemClock::MachineLocalOffset().Ticks();
    return DateTime(t, DateTimeKind::Local);
}
DateTime DateTime::UtcNow() {
    if (SystemClock* clock = SystemClock::Current()) return clock->UtcNow();
    return DateTime(SystemClock::WallUtcTicks(), DateTimeKind::Utc);
}
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return IsLeap(year);
}
// The month is checked here and the year inside IsLeapYear, both before the table is indexed.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// This accessor and the three below each repeat the full DatePart calculation. Code that needs
// several fields can call DatePart once, as AddMonths does.
int DateTime::Year() const { return DatePart(ticks_).year; }
int DateTime::Month() const { return DatePart(ticks_).month; }
int DateTime::Day() const { return DatePart(ticks_).day; }
int DateTime::DayOfYear() const { return DatePart(ticks_).dayOfYear; }

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t r;
    // The order matters: r is compared with the limits only if the addition did not overflow. The
    // other Add methods for time units end here, and the kind is carried over.
    if (__builtin_add_overflow(ticks_, ticks, &r) || r < MinTicks || r > MaxTicks)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(r, kind_);
}
DateTime DateTime::Subtract(TimeSpan span) const {
    // This one value cannot be negated for the AddTicks call.
    if (span.Ticks() == INT64_MIN)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    return AddTicks(-span.Ticks());
}
// The amount is rounded to whole milliseconds before it is added, here and in the four methods
// below. The true flag makes an excessive amount an argument error.
DateTime DateTime::AddMilliseconds(double v) const { return AddTicks(RoundedMillisTicks(v, 1.0, kMaxDateMillis, true)); }
DateTime DateTime::AddSeconds(double v) const { return AddTicks(RoundedMillisTicks(v, 1000.0, kMaxDateMillis, true)); }
DateTime DateTime::AddMinutes(double v) const { return AddTicks(RoundedMillisTicks(v, 60'000.0, kMaxDateMillis, true)); }
DateTime DateTime::AddHours(double v) const { return AddTicks(RoundedMillisTicks(v, 3'600'000.0, kMaxDateMillis, true)); }
DateTime DateTime::AddDays(double v) const { return AddTicks(RoundedMillisTicks(v, 86'400'000.0, kMaxDateMillis, true)); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw ArgumentOutOfRangeException("Months value must be between +/-120000.");
    Ymd d = DatePart(ticks_);
    // Works with a zero-based month so that division by 12 gives the year step and the remainder
    // gives the month.
    int i = d.month - 1 + months;
    int y = d.year;
    if (i >= 0) {
        y += i / 12;
        i %= 12;
    } else {
        // Division truncates toward zero, so negative counts need this shift to round down. March
        // less 15 months gives i = -13, a step of -24 / 12 = -2 years and 11 + (-12 % 12) = 11,
        // December two years earlier.
        y += (i - 11) / 12;
        i = 11 + (i + 1) % 12;
    }
    if (y < 1 || y > 9999)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    int m = i + 1;
    int dim = DaysInMonth(y, m);
    // A day past the end of the new month moves back to its last day: 31 January 2024 plus one
    // month is 29 February. Subtracting the month again gives 29 January, so the operation does
    // not always reverse.
    int day = d.day > dim ? dim : d.day;
    // The remainder is the time of day, which moves over unchanged.
    return DateTime(DateToTicks(y, m, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // The limit matches that of AddMonths, since 10000 * 12 = 120000, and it keeps the product
    // from overflowing. Going through months also turns 29 February into 28 February in a common
    // year.
    if (years < -10000 || years > 10000) throw ArgumentOutOfRangeException("Years value must be between +/-10000.");
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // An Unspecified value is taken as local time here, while ToLocalTime takes it as UTC. Both
    // hold the result at the calendar's edge instead of throwing.
    int64_t t = ticks_ - CurrentLocalOffset().Ticks();
    if (t < MinTicks) t = MinTicks;
    if (t > MaxTicks) t = MaxTicks;
    return DateTime(t, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    int64_t t = ticks_ + CurrentLocalOffset().Ticks();
    if (t < MinTicks) t = MinTicks;
    if (t > MaxTicks) t = MaxTicks;
    return DateTime(t, DateTimeKind::Local);
}

std::string DateTime::ToString() const { return FormatDate({ticks_, kind_, std::nullopt}, "G"); }
std::string DateTime::ToString(std::string_view format) const {
    return FormatDate({ticks_, kind_, std::nullopt}, format.empty() ? std::string_view("G") : format);
}

bool DateTime::TryParse(std::string_view text, DateTime& result, DateTimeStyles styles) {
    Parsed p;
    if (!ParseFree(text, p)) return false;
    int64_t off;
    // off is required by Resolve but has no meaning for a plain DateTime. result is left alone
    // when parsing fails.
    return Resolve(p, styles, false, result, off);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    DateTime r;
    if (!TryParse(text, r, styles)) ThrowNotDate(text);
    return r;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result, DateTimeStyles styles) {
    if (format.empty()) return false;
    std::string pattern;
    // An unknown one-letter format throws during expansion and an unclosed quote throws during
    // matching; both are reported as a plain false.
    try {
        pattern = ExpandForParse(format);
    } catch (const FormatException&) {
        return false;
    }
    Parsed p;
    try {
        if (!ParseCustom(text, pattern, p, styles)) return false;
    } catch (const FormatException&) {
        return false;
    }
    int64_t off;
    return Resolve(p, styles, false, result, off);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    DateTime r;
    if (!TryParseExact(text, format, r, styles)) ThrowNotDate(text);
    return r;
}

DateTime DateTime::ParseExact(std::string_view text, const std::vector<std::string>& formats, DateTimeStyles styles) {
    DateTime r;
    // The first format that fits wins, so the order of the list decides ambiguous text: with
    // MM/dd/yyyy ahead of dd/MM/yyyy, 03/04/2024 is 4 March.
    for (const std::string& f : formats)
        if (TryParseExact(text, f, r, styles)) return r;
    // Reached when no format fits, and also when the list is empty. The function is marked
    // noreturn, so no return value is needed after it.
    ThrowNotDate(text);
}

// ---- DateTimeOffset ---------------------------------------------------------------------------

namespace {
// Tests for whole minutes before dividing, as the division would silently drop seconds. The
// 14-hour limit means at most 840 either way, which fits int16_t.
int16_t ValidOffsetMinutes(TimeSpan offset) {
    if (offset.Ticks() % TimeSpan::TicksPerMinute != 0)
        throw ArgumentException("Offset must be specified in whole minutes.");
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    if (minutes < -kMaxOffsetMinutes || minutes > kMaxOffsetMinutes)
        throw ArgumentOutOfRangeException("Offset must be within plus or minus 14 hours.");
    return static_cast<int16_t>(minutes);
}
void CheckUtc(int64_t utcTicks) {
    if (utcTicks < DateTime::MinTicks || utcTicks > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException("The UTC time represented when the offset is applied must be between year 0 and 10,000.");
}
}  // namespace

DateTimeOffset::DateTimeOffset(DateTime dateTime) {
    // A Utc value gets offset zero; Local and Unspecified values both get the current local
    // offset.
    TimeSpan offset = dateTime.Kind() == DateTimeKind::Utc ? TimeSpan::Zero() : CurrentLocalOffset();
    offsetMinutes_ = ValidOffsetMinutes(offset);
    // Validates the instant apart from the clock reading, because the offset can push a valid
    // reading outside the calendar.
    CheckUtc(dateTime.Ticks() - offset.Ticks());
    // Rebuilt from the ticks alone, so the source's kind is not carried along; the offset now says
    // what the reading means.
    clock_ = DateTime(dateTime.Ticks());
}

// The kind and the offset must not contradict each other: Utc demands zero and Local demands the
// current local offset. An Unspecified reading can take any valid offset.
DateTimeOffset::DateTimeOffset(DateTime dateTime, TimeSpan offset) {
    if (dateTime.Kind() == DateTimeKind::Utc && offset != TimeSpan::Zero())
        throw ArgumentException("The UTC Offset for Utc DateTime instances must be 0.");
    if (dateTime.Kind() == DateTimeKind::Local && offset != CurrentLocalOffset())
        throw ArgumentException("The UTC Offset of the local dateTime parameter does not match the offset argument.");
    offsetMinutes_ = ValidOffsetMinutes(offset);
    CheckUtc(dateTime.Ticks() - offset.Ticks());
    clock_ = DateTime(dateTime.Ticks());
}

// ticks is the clock reading at the given offset, not the UTC instant.
DateTimeOffset::DateTimeOffset(int64_t ticks, TimeSpan offset) : DateTimeOffset(DateTime(ticks), offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset)
    : DateTimeOffset(DateTime(year, month, day, hour, minute, second), offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                               TimeSpan offset)
    : DateTimeOffset(DateTime(year, month, day, hour, minute, second, millisecond), offset) {}

DateTimeOffset DateTimeOffset::Now() { return DateTimeOffset(DateTime::Now()); }
DateTimeOffset DateTimeOffset::UtcNow() { return DateTimeOffset(DateTime::UtcNow()); }

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(int64_t seconds) {
    constexpr int64_t kMin = -62'135'596'800;
    constexpr int64_t kMax = 253'402'300'799;
    // Checked before the multiplication to ticks, which could overflow for large input before a
    // constructor had a chance to refuse it.
    if (seconds < kMin || seconds > kMax)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTimeOffset(seconds * TimeSpan::TicksPerSecond + DateTime::UnixEpochTicks, TimeSpan::Zero());
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(int64_t ms) {
    constexpr int64_t kMin = -62'135'596'800'000;
    constexpr int64_t kMax = 253'402'300'799'999;
    if (ms < kMin || ms > kMax)
        throw ArgumentOutOfRangeException("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTimeOffset(ms * TimeSpan::TicksPerMillisecond + DateTime::UnixEpochTicks, TimeSpan::Zero());
}

int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Divides before subtracting the epoch so that instants before it round down. Half a second
    // before the epoch gives -1; subtracting first would truncate to 0.
    int64_t s = UtcTicks() / TimeSpan::TicksPerSecond;
    if (UtcTicks() % TimeSpan::TicksPerSecond < 0) --s;
    return s - DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    // Rounds down in the same way, so part of a millisecond before the epoch gives -1.
    int64_t ms = UtcTicks() / TimeSpan::TicksPerMillisecond;
    return ms - DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTime DateTimeOffset::UtcDateTime() const { return DateTime(UtcTicks(), DateTimeKind::Utc); }
DateTime DateTimeOffset::LocalDateTime() const { return UtcDateTime().ToLocalTime(); }

// Keeps the instant and changes the clock reading: 10:00 at +02:00 is 08:00 UTC, which reads 17:00
// at +09:00.
DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const {
    int16_t minutes = ValidOffsetMinutes(offset);
    int64_t t = UtcTicks() + offset.Ticks();
    if (t < DateTime::MinTicks || t > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException("The UTC time represented when the offset is applied must be between year 0 and 10,000.");
    // The fields are set directly, with the offset and the new reading already checked above. The
    // UTC instant does not change, so it needs no further check.
    DateTimeOffset r;
    r.clock_ = DateTime(t);
    r.offsetMinutes_ = minutes;
    return r;
}

DateTimeOffset DateTimeOffset::ToLocalTime() const { return ToOffset(CurrentLocalOffset()); }

DateTimeOffset DateTimeOffset::Add(TimeSpan span) const { return WithClock(clock_.Add(span)); }

// Goes through the constructor, so moving the clock with the offset kept also repeats the UTC
// range check.
DateTimeOffset DateTimeOffset::WithClock(DateTime clock) const { return DateTimeOffset(DateTime(clock.Ticks()), Offset()); }

std::string DateTimeOffset::ToString() const {
    // Passes the clock reading, not the UTC ticks; the offset beside it tells FormatDate how to
    // reach UTC if the format asks for it. The empty format selects the pattern with the zone.
    return FormatDate({clock_.Ticks(), DateTimeKind::Unspecified, Offset().Ticks()}, "");
}
std::string DateTimeOffset::ToString(std::string_view format) const {
    return FormatDate({clock_.Ticks(), DateTimeKind::Unspecified, Offset().Ticks()}, format);
}

namespace {
bool MakeOffset(const Parsed& p, DateTimeStyles styles, DateTimeOffset& result) {
    DateTime clock;
    int64_t off = 0;
    if (!Resolve(p, styles, true, clock, off)) return false;
    // The constructor reports an unacceptable offset by throwing, which becomes false here so that
    // both TryParse forms can share this step.
    try {
        result = DateTimeOffset(clock, TimeSpan(off));
    } catch (const ArgumentException&) {
        return false;
    }
    return true;
}
}  // namespace

bool DateTimeOffset::TryParse(std::string_view text, DateTimeOffset& result, DateTimeStyles styles) {
    Parsed p;
    if (!ParseFree(text, p)) return false;
    return MakeOffset(p, styles, result);
}

DateTimeOffset DateTimeOffset::Parse(std::string_view text, DateTimeStyles styles) {
    DateTimeOffset r;
    if (!TryParse(text, r, styles)) ThrowNotDate(text);
    return r;
}

bool DateTimeOffset::TryParseExact(std::string_view text, std::string_view format, DateTimeOffset& result,
                                   DateTimeStyles styles) {
    if (format.empty()) return false;
    Parsed p;
    try {
        // The expansion happens inside the try block, so a bad format letter and a malformed
        // pattern both end as false.
        if (!ParseCustom(text, ExpandForParse(format), p, styles)) return false;
    } catch (const FormatException&) {
        return false;
    }
    return MakeOffset(p, styles, result);
}

DateTimeOffset DateTimeOffset::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    DateTimeOffset r;
    if (!TryParseExact(text, format, r, styles)) ThrowNotDate(text);
    return r;
}

}  // namespace Engine
