#include "engine/text/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/text/Text.h"

namespace Engine {
namespace {

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

// A decimal number as digits and a point position: value = 0.d1d2d3... * 10^scale. No leading
// zeros in digits; an empty digit string is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
    void Trim() {
        size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            scale = 0;
            return;
        }
        digits.erase(0, lead);
        scale -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    // Keeps `count` digits, rounding half away from zero (the next digit alone decides, since
    // the digits are the exact value).
    void RoundToDigits(int count) {
        if (count < 0) {
            digits.clear();
            scale = 0;
            return;
        }
        if (static_cast<int>(digits.size()) <= count) return;
        bool up = digits[static_cast<size_t>(count)] >= '5';
        digits.resize(static_cast<size_t>(count));
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++scale;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
        Trim();
    }
    // Keeps `decimals` digits after the point.
    void RoundToDecimals(int decimals) { RoundToDigits(scale + decimals); }
};

Decimal FromIntegerText(std::string text, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::move(text);
    d.scale = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

// "123.456" or "1.5e+20" (what fmt prints) into a Decimal.
Decimal FromFmtText(std::string_view s) {
    Decimal d;
    if (!s.empty() && s[0] == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    int exponent = 0;
    size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
        s = s.substr(0, e);
    }
    size_t point = s.find('.');
    std::string intPart(s.substr(0, point));
    std::string fracPart(point == std::string_view::npos ? std::string_view() : s.substr(point + 1));
    d.digits = intPart + fracPart;
    d.scale = static_cast<int>(intPart.size()) + exponent;
    d.Trim();
    return d;
}

// The exact decimal value of a double.
Decimal ExactDecimal(double v) {
    int exp2 = 0;
    std::frexp(v, &exp2);
    // v = m * 2^(exp2 - 53) with a 53-bit m: that many fraction digits make the text exact.
    int fractionDigits = std::clamp(53 - exp2, 0, 1100);
    Decimal d = FromFmtText(fmt::format("{:.{}f}", v, fractionDigits));
    if (std::signbit(v)) d.negative = true;
    return d;
}

Decimal ShortestDecimal(double v, bool single) {
    Decimal d = single ? FromFmtText(fmt::format("{}", static_cast<float>(v))) : FromFmtText(fmt::format("{}", v));
    if (std::signbit(v)) d.negative = true;
    return d;
}

std::string Zeros(int n) { return n > 0 ? std::string(static_cast<size_t>(n), '0') : std::string(); }

// Integer digits (at least minDigits) and `decimals` fraction digits of a rounded Decimal.
std::string FixedText(const Decimal& d, int decimals, bool group, int minIntDigits = 1) {
    std::string intPart, fracPart;
    if (d.scale > 0) {
        intPart = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(d.scale)));
        intPart += Zeros(d.scale - static_cast<int>(intPart.size()));
        if (static_cast<int>(d.digits.size()) > d.scale) fracPart = d.digits.substr(static_cast<size_t>(d.scale));
    } else {
        fracPart = Zeros(-d.scale) + d.digits;
    }
    if (static_cast<int>(intPart.size()) < minIntDigits) intPart = Zeros(minIntDigits - static_cast<int>(intPart.size())) + intPart;
    if (group && intPart.size() > 3) {
        std::string grouped;
        size_t first = intPart.size() % 3;
        if (first == 0) first = 3;
        grouped = intPart.substr(0, first);
        for (size_t i = first; i < intPart.size(); i += 3) grouped += "," + intPart.substr(i, 3);
        intPart = grouped;
    }
    fracPart.resize(static_cast<size_t>(std::max(decimals, 0)), '0');
    return decimals > 0 ? intPart + "." + fracPart : intPart;
}

std::string Sign(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

std::string ExponentText(int exponent, char e, int minDigits, bool plusSign) {
    std::string out(1, e);
    if (exponent < 0) out += '-';
    else if (plusSign) out += '+';
    std::string digits = std::to_string(std::abs(exponent));
    out += Zeros(minDigits - static_cast<int>(digits.size())) + digits;
    return out;
}

// d.ddd E+xxx with `decimals` digits after the point.
std::string ScientificText(Decimal d, int decimals, char e, int minExpDigits) {
    d.RoundToDigits(decimals + 1);
    int exponent = d.IsZero() ? 0 : d.scale - 1;
    std::string digits = d.digits;
    digits.resize(static_cast<size_t>(decimals + 1), '0');
    std::string out = Sign(d) + digits.substr(0, 1);
    if (decimals > 0) out += "." + digits.substr(1);
    return out + ExponentText(exponent, e, minExpDigits, true);
}

// The "G" form: fixed unless the exponent is at or beyond the precision, or below -4. For the
// shortest text (`shortest`) the limit is the larger of the precision and the digits needed, so
// 16777216f prints as such and 1e7f as "1E+07".
std::string GeneralText(Decimal d, int precision, char e, bool shortest) {
    if (!shortest) d.RoundToDigits(precision);
    if (d.IsZero()) return d.negative ? "-0" : "0";
    int exponent = d.scale - 1;
    std::string sign = d.negative ? "-" : "";
    int limit = shortest ? std::max(precision, static_cast<int>(d.digits.size())) : precision;
    if (exponent >= limit || exponent < -4) {
        std::string out = sign + d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        return out + ExponentText(exponent, e, 2, true);
    }
    int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.scale);
    return sign + FixedText(d, decimals, false);
}

struct Standard {
    char letter = 0;
    int precision = -1;
};

// "F2" style: one letter and up to two (here: any) digits; otherwise a custom pattern.
std::optional<Standard> ParseStandard(std::string_view f) {
    if (f.empty()) return Standard{};
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    if (f.size() == 1) return Standard{c, -1};
    // Checked before it can overflow: any number of digits may follow the letter.
    int64_t p = 0;
    for (size_t i = 1; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9') return std::nullopt;
        p = p * 10 + (f[i] - '0');
        if (p > 999'999'999) BadFormat();
    }
    return Standard{c, static_cast<int>(p)};
}

// ---- custom numeric patterns ------------------------------------------------------------------

// Splits at unquoted ';' into up to three sections.
std::vector<std::string> Sections(std::string_view f) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\' && i + 1 < f.size()) {
            out.back() += c;
            out.back() += f[++i];
        } else if (c == '\'' || c == '"') {
            size_t end = f.find(c, i + 1);
            if (end == std::string_view::npos) end = f.size() - 1;
            out.back() += f.substr(i, end - i + 1);
            i = end;
        } else if (c == ';' && out.size() < 3) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

struct PatternInfo {
    int intPlaceholders = 0;
    int firstZeroInInt = -1;  // index among integer placeholders
    int fracPlaceholders = 0;
    int lastZeroInFrac = -1;  // index among fraction placeholders
    bool hasPoint = false;
    bool grouping = false;
    int scalingCommas = 0;
    int percent = 0;
    int permille = 0;
    bool exponent = false;
    char expChar = 'E';
    bool expPlus = false;
    int expDigits = 0;
};

PatternInfo Analyse(std::string_view f) {
    PatternInfo info;
    int pendingCommas = 0;
    bool seenDigit = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t end = f.find(c, i + 1);
            i = end == std::string_view::npos ? f.size() : end;
            continue;
        }
        if (info.exponent) continue;
        if (c == '0' || c == '#') {
            if (pendingCommas > 0 && seenDigit && !info.hasPoint) info.grouping = true;
            pendingCommas = 0;
            seenDigit = true;
            if (info.hasPoint) {
                if (c == '0') info.lastZeroInFrac = info.fracPlaceholders;
                ++info.fracPlaceholders;
            } else {
                if (c == '0' && info.firstZeroInInt < 0) info.firstZeroInInt = info.intPlaceholders;
                ++info.intPlaceholders;
            }
        } else if (c == ',') {
            if (!info.hasPoint) ++pendingCommas;
        } else if (c == '.') {
            if (!info.hasPoint) {
                info.scalingCommas += pendingCommas;
                pendingCommas = 0;
                info.hasPoint = true;
            }
        } else if (c == '%') {
            ++info.percent;
        } else if (f.substr(i, 3) == "\xE2\x80\xB0") {  // per mille sign
            ++info.permille;
            i += 2;
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() &&
                   (f[i + 1] == '0' || ((f[i + 1] == '+' || f[i + 1] == '-') && i + 2 < f.size() && f[i + 2] == '0'))) {
            info.exponent = true;
            info.expChar = c;
            size_t k = i + 1;
            if (f[k] == '+' || f[k] == '-') {
                info.expPlus = f[k] == '+';
                ++k;
            }
            while (k < f.size() && f[k] == '0') {
                ++info.expDigits;
                ++k;
            }
            i = k - 1;
        } else {
            if (!info.hasPoint && pendingCommas > 0 && seenDigit) {
                // Commas right before a literal after the digits scale, as before the point.
                info.scalingCommas += pendingCommas;
            }
            pendingCommas = 0;
        }
    }
    if (!info.hasPoint) info.scalingCommas += pendingCommas;
    return info;
}

std::string ApplyCustom(Decimal d, std::string_view f, bool signWanted) {
    PatternInfo info = Analyse(f);
    if (!d.IsZero()) d.scale += 2 * info.percent + 3 * info.permille - 3 * info.scalingCommas;
    int exponentValue = 0;
    if (info.exponent) {
        int intDigits = std::max(info.intPlaceholders, 1);
        if (!d.IsZero()) {
            exponentValue = d.scale - intDigits;
            d.scale = intDigits;
        }
        d.RoundToDigits(intDigits + info.fracPlaceholders);
        if (!d.IsZero() && d.scale > intDigits) {  // rounding carried into a new digit
            ++exponentValue;
            d.scale = intDigits;
        }
    } else {
        d.RoundToDecimals(info.fracPlaceholders);
    }

    // Integer digits, padded to the '0' placeholders.
    std::string intDigits;
    if (d.scale > 0) {
        intDigits = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(d.scale)));
        intDigits += Zeros(d.scale - static_cast<int>(intDigits.size()));
    }
    int minInt = info.firstZeroInInt < 0 ? 0 : info.intPlaceholders - info.firstZeroInInt;
    if (static_cast<int>(intDigits.size()) < minInt) intDigits = Zeros(minInt - static_cast<int>(intDigits.size())) + intDigits;
    if (info.grouping && intDigits.size() > 3) {
        std::string grouped;
        size_t first = intDigits.size() % 3;
        if (first == 0) first = 3;
        grouped = intDigits.substr(0, first);
        for (size_t i = first; i < intDigits.size(); i += 3) grouped += "," + intDigits.substr(i, 3);
        intDigits = grouped;
    }
    // Fraction digits, trailing zeros dropped down to the last '0' placeholder.
    std::string fracDigits;
    if (d.scale < static_cast<int>(d.digits.size())) {
        if (d.scale >= 0) fracDigits = d.digits.substr(static_cast<size_t>(d.scale));
        else fracDigits = Zeros(-d.scale) + d.digits;
    }
    fracDigits.resize(static_cast<size_t>(info.fracPlaceholders), '0');
    size_t keep = fracDigits.size();
    while (keep > 0 && static_cast<int>(keep) - 1 > info.lastZeroInFrac && fracDigits[keep - 1] == '0') --keep;
    fracDigits.resize(keep);

    std::string out;
    bool intEmitted = false;
    int intIndex = 0;
    int fracIndex = 0;
    bool inFraction = false;
    // Integer digits go out right-aligned on the placeholders; extra ones at the first.
    int intLen = static_cast<int>(intDigits.size());
    int intPos = 0;  // next char of intDigits to emit
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            if (i + 1 < f.size()) out += f[++i];
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t end = f.find(c, i + 1);
            if (end == std::string_view::npos) end = f.size();
            out += f.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if ((c == '0' || c == '#') && !inFraction) {
            if (info.grouping) {
                if (!intEmitted) out += intDigits;
                intEmitted = true;
            } else {
                // Placeholder intIndex of intPlaceholders takes the digit aligned to it.
                int remainingPlaceholders = info.intPlaceholders - intIndex;
                int take = intIndex == 0 ? intLen - (info.intPlaceholders - 1) : (intLen - intPos) - (remainingPlaceholders - 1);
                // Placeholders the analysis did not count (after an exponent) take nothing.
                if (remainingPlaceholders <= 0) take = 0;
                take = std::min(take, intLen - intPos);
                if (take > 0) {
                    out += intDigits.substr(static_cast<size_t>(intPos), static_cast<size_t>(take));
                    intPos += take;
                }
            }
            ++intIndex;
            continue;
        }
        if ((c == '0' || c == '#') && inFraction) {
            if (fracIndex < static_cast<int>(fracDigits.size())) out += fracDigits[static_cast<size_t>(fracIndex)];
            ++fracIndex;
            continue;
        }
        if (c == '.' && !inFraction) {
            inFraction = true;
            if (!fracDigits.empty()) out += '.';
            continue;
        }
        if (c == ',') continue;
        if (info.exponent && (c == 'E' || c == 'e') && i + 1 < f.size() &&
            (f[i + 1] == '0' || f[i + 1] == '+' || f[i + 1] == '-')) {
            size_t k = i + 1;
            if (f[k] == '+' || f[k] == '-') ++k;
            while (k < f.size() && f[k] == '0') ++k;
            out += ExponentText(exponentValue, c, info.expDigits, info.expPlus);
            i = k - 1;
            continue;
        }
        out += c;
    }
    if (info.intPlaceholders == 0 && intLen > 0 && info.hasPoint && !info.grouping) {
        // A pattern without integer placeholders still shows the integer part before the point.
        size_t point = out.find('.');
        out.insert(point == std::string::npos ? 0 : point, intDigits);
    }
    bool allZero = d.IsZero();
    if (signWanted && d.negative && !allZero) out = "-" + out;
    return out;
}

std::string FormatCustom(Decimal d, std::string_view f) {
    std::vector<std::string> sections = Sections(f);
    if (sections.size() == 1) return ApplyCustom(d, sections[0], true);
    // Which section: the zero section is chosen by the value rounded for the first section.
    Decimal rounded = d;
    PatternInfo first = Analyse(sections[0]);
    if (!rounded.IsZero()) rounded.scale += 2 * first.percent + 3 * first.permille - 3 * first.scalingCommas;
    if (!first.exponent) rounded.RoundToDecimals(first.fracPlaceholders);
    if (rounded.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        Decimal zero;
        return ApplyCustom(zero, sections[2], false);
    }
    if (d.negative && !sections[1].empty()) {
        d.negative = false;
        return ApplyCustom(d, sections[1], false);
    }
    if (d.negative) return ApplyCustom(d, sections[0], true);
    return ApplyCustom(d, sections[0], false);
}

// ---- standard formats -------------------------------------------------------------------------

std::string HexText(uint64_t bits, bool upper, int precision) {
    std::string s = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    if (precision > static_cast<int>(s.size())) s = Zeros(precision - static_cast<int>(s.size())) + s;
    return s;
}

std::string StandardNumber(Decimal d, Standard st, bool integral, bool single) {
    char u = static_cast<char>(st.letter >= 'a' && st.letter <= 'z' ? st.letter - 32 : st.letter);
    switch (u) {
        case 'D': {
            if (!integral) BadFormat();
            std::string digits = FixedText(d, 0, false, std::max(st.precision, 1));
            return Sign(d) + digits;
        }
        case 'F': {
            int p = st.precision < 0 ? 2 : st.precision;
            d.RoundToDecimals(p);
            return Sign(d) + FixedText(d, p, false);
        }
        case 'N': {
            int p = st.precision < 0 ? 2 : st.precision;
            d.RoundToDecimals(p);
            return Sign(d) + FixedText(d, p, true);
        }
        case 'P': {
            int p = st.precision < 0 ? 2 : st.precision;
            if (!d.IsZero()) d.scale += 2;
            d.RoundToDecimals(p);
            return Sign(d) + FixedText(d, p, true) + " %";
        }
        case 'C': {
            int p = st.precision < 0 ? 2 : st.precision;
            d.RoundToDecimals(p);
            std::string body = "\xC2\xA4" + FixedText(d, p, true);  // the invariant currency sign
            return d.negative && !d.IsZero() ? "(" + body + ")" : body;
        }
        case 'E': {
            int p = st.precision < 0 ? 6 : st.precision;
            return ScientificText(d, p, st.letter == 'e' ? 'e' : 'E', 3);
        }
        case 'G': {
            if (st.precision <= 0) {
                if (integral) return Sign(d) + FixedText(d, 0, false);
                return GeneralText(d, single ? 7 : 15, st.letter == 'g' ? 'e' : 'E', true);
            }
            return GeneralText(d, st.precision, st.letter == 'g' ? 'e' : 'E', false);
        }
        case 'R': {
            if (integral) return Sign(d) + FixedText(d, 0, false);
            return GeneralText(d, single ? 7 : 15, 'E', true);
        }
        default: BadFormat();
    }
}

std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, std::string_view format) {
    std::optional<Standard> st = ParseStandard(format);
    if (st && (st->letter == 'X' || st->letter == 'x')) return HexText(bits, st->letter == 'X', st->precision);
    Decimal d = FromIntegerText(std::to_string(magnitude), negative);
    if (!st) return FormatCustom(d, format);
    if (st->letter == 0) return Sign(d) + FixedText(d, 0, false);
    return StandardNumber(d, *st, true, false);
}

std::string FormatFloating(double v, std::string_view format, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::optional<Standard> st = ParseStandard(format);
    if (st && (st->letter == 0 || ((st->letter == 'R' || st->letter == 'r' || st->letter == 'G' || st->letter == 'g') &&
                                   st->precision <= 0))) {
        Decimal d = ShortestDecimal(v, single);
        char e = st->letter == 'g' ? 'e' : 'E';
        return GeneralText(d, single ? 7 : 15, e, true);
    }
    // Patterns see the value rounded to 15 significant digits (7 for a float) first, then to
    // their own places, halves away from zero: 0.125 with "F2" is "0.13", 2.345 with "0.##" is
    // "2.35", as the game's runtime printed them.
    Decimal d = ExactDecimal(v);
    int significant = single ? 7 : 15;
    if (st && (st->letter == 'G' || st->letter == 'g' || st->letter == 'E' || st->letter == 'e'))
        significant = std::max(significant, st->precision + ((st->letter == 'E' || st->letter == 'e') ? 1 : 0));
    d.RoundToDigits(significant);
    if (!st) return FormatCustom(d, format);
    return StandardNumber(d, *st, false, single);
}

uint64_t Magnitude(int64_t v) { return v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v); }

uint64_t MaskBits(int64_t v, int bytes) {
    uint64_t bits = static_cast<uint64_t>(v);
    if (bytes < 8) bits &= (uint64_t{1} << (8 * bytes)) - 1;
    return bits;
}

}  // namespace

namespace detail {
std::string FormatSigned(int64_t value, int bytes, std::string_view format) {
    return FormatInteger(value < 0, Magnitude(value), MaskBits(value, bytes), format);
}
std::string FormatUnsigned(uint64_t value, std::string_view format) { return FormatInteger(false, value, value, format); }
}  // namespace detail

std::string ToString(double value, std::string_view format) { return FormatFloating(value, format, false); }
std::string ToString(float value, std::string_view format) { return FormatFloating(value, format, true); }
std::string ToString(bool value) { return value ? "True" : "False"; }

std::string FormatArg::Render(std::string_view format) const {
    switch (kind_) {
        case Kind::Signed: return FormatInteger(i_ < 0, Magnitude(i_), MaskBits(i_, bytes_), format);
        case Kind::Unsigned: return FormatInteger(false, u_, u_, format);
        case Kind::Double: return FormatFloating(d_, format, false);
        case Kind::Float: return FormatFloating(d_, format, true);
        case Kind::Bool: return i_ ? "True" : "False";
        case Kind::Text: return text_;
        case Kind::Custom: return custom_(format);
        case Kind::Null: return {};
    }
    return {};
}

std::string FormatList(std::string_view f, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        while (i < f.size() && f[i] == ' ') ++i;
        if (i >= f.size() || f[i] < '0' || f[i] > '9') BadFormat();
        size_t index = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            index = index * 10 + static_cast<size_t>(f[i] - '0');
            if (index > 1'000'000) BadFormat();
            ++i;
        }
        while (i < f.size() && f[i] == ' ') ++i;
        int alignment = 0;
        if (i < f.size() && f[i] == ',') {
            ++i;
            while (i < f.size() && f[i] == ' ') ++i;
            bool left = false;
            if (i < f.size() && f[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= f.size() || f[i] < '0' || f[i] > '9') BadFormat();
            int width = 0;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
                width = width * 10 + (f[i] - '0');
                if (width > 1'000'000) BadFormat();
                ++i;
            }
            alignment = left ? -width : width;
            while (i < f.size() && f[i] == ' ') ++i;
        }
        std::string itemFormat;
        if (i < f.size() && f[i] == ':') {
            ++i;
            while (i < f.size() && f[i] != '}') {
                if (f[i] == '{') {
                    if (i + 1 < f.size() && f[i + 1] == '{') {
                        itemFormat += '{';
                        i += 2;
                        continue;
                    }
                    BadFormat();
                }
                itemFormat += f[i];
                ++i;
            }
        }
        if (i >= f.size() || f[i] != '}') BadFormat();
        ++i;
        if (index >= args.size())
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::string text = args[index].Render(itemFormat);
        int width = alignment < 0 ? -alignment : alignment;
        int length = static_cast<int>(Strings::Utf16Length(text));
        if (length < width) {
            std::string pad(static_cast<size_t>(width - length), ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace Engine
