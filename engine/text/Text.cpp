/*
 * Works on UTF-8 bytes and decodes code points only where UTF-16 units, white space or validity
 * matter; searching, splitting and replacing compare plain bytes. The scans that decode step by
 * the length Decode reports, which is at least one, so they end on malformed input too. The number
 * parsers check the syntax by hand before they convert, which lets the throwing forms repeat that
 * check to tell an overflow from bad text. No state is kept between calls.
 */
#include "engine/text/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf8.h"

namespace Engine::Strings {
namespace {

// Decodes one code point at text[pos]; `length` gets its byte length. Malformed input gives
// U+FFFD over one byte.
char32_t Decode(std::string_view text, size_t pos, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    // Stays 1 for ASCII and for every rejected sequence, so a caller that steps by it gets past
    // one bad byte and tries again at the next.
    length = 1;
    if (b0 < 0x80) return b0;
    size_t need;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    // The end of the text is checked before each read.
    for (size_t k = 1; k <= need; ++k) {
        if (pos + k >= text.size()) return 0xFFFD;
        unsigned char b = byte(pos + k);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below the two-byte minimum of 0x80), values past
    // the Unicode range, and surrogates, which UTF-8 may not hold.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    length = need + 1;
    return cp;
}

bool IsWhite(char32_t c) {
    return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Byte offsets of the first and one-past-last non-white characters.
void WhiteBounds(std::string_view text, size_t& begin, size_t& end) {
    begin = 0;
    while (begin < text.size()) {
        size_t len;
        if (!IsWhite(Decode(text, begin, len))) break;
        begin += len;
    }
    end = begin;
    // Runs forwards because Decode needs a lead byte to start from. The end moves past each
    // non-white character, so inner white space is kept; all-white text leaves begin and end
    // equal.
    size_t pos = begin;
    while (pos < text.size()) {
        size_t len;
        char32_t c = Decode(text, pos, len);
        pos += len;
        if (!IsWhite(c)) end = pos;
    }
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view TrimView(std::string_view text) {
    size_t b, e;
    WhiteBounds(text, b, e);
    return text.substr(b, e - b);
}

// Sign and digits of an integer text; false when it is not one.
bool IntegerParts(std::string_view text, bool& negative, std::string_view& digits) {
    text = TrimView(text);
    negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A lone sign is refused here, and a space between sign and digits by the loop below. The
    // digits are set only on success.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    digits = text;
    return true;
}

bool ParseMagnitude(std::string_view digits, uint64_t& value) {
    value = 0;
    for (char c : digits) {
        uint64_t d = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently: after
        // 1844674407370955161 a 5 still fits and gives the 64-bit maximum, a 6 does not.
        if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) return false;
        value = value * 10 + d;
    }
    return true;
}

template <class T>
bool ParseSigned(std::string_view text, T& result) {
    result = 0;
    bool negative;
    std::string_view digits;
    uint64_t mag;
    if (!IntegerParts(text, negative, digits) || !ParseMagnitude(digits, mag)) return false;
    // The negative side reaches one further: for int32_t, -2147483648 passes and 2147483648 does
    // not.
    uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1
                              : static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (mag > limit) return false;
    // Negating mag - 1 and then taking off 1 reaches the smallest int64_t without signed overflow.
    // For "-0", mag - 1 wraps and reads as -1, and the result is still 0.
    result = negative ? static_cast<T>(-static_cast<int64_t>(mag - 1) - 1) : static_cast<T>(mag);
    return true;
}

template <class T>
bool ParseUnsigned(std::string_view text, T& result) {
    result = 0;
    bool negative;
    std::string_view digits;
    uint64_t mag;
    if (!IntegerParts(text, negative, digits) || !ParseMagnitude(digits, mag)) return false;
    // "-0" is let through as 0; any other negative number is out of range.
    if (negative && mag != 0) return false;
    if (mag > std::numeric_limits<T>::max()) return false;
    result = static_cast<T>(mag);
    return true;
}

// Validates the invariant float syntax and returns the text std::from_chars understands.
bool FloatText(std::string_view text, std::string& clean, int& special) {
    // Tells ParseFloating what was found: 1 is positive infinity, 2 negative infinity, 3 NaN, and
    // 0 an ordinary number whose text is in clean.
    special = 0;
    text = TrimView(text);
    if (text == "NaN") {
        special = 3;
        return true;
    }
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity" || body == "\xE2\x88\x9E") {
        special = negative ? 2 : 1;
        return true;
    }
    clean.clear();
    // A plus sign is dropped, since std::from_chars accepts only a minus.
    if (negative) clean += '-';
    size_t i = 0;
    bool digits = false;
    bool lastWasDigit = false;
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || body[i] == ',')) {
        if (body[i] == ',') {
            // A comma must follow a digit, so ",5" and "1,,2" fail. Group sizes are not checked:
            // "1,234.5" becomes 1234.5, and "1,2" reads as 12.
            if (!lastWasDigit) return false;
            lastWasDigit = false;
        } else {
            clean += body[i];
            digits = true;
            lastWasDigit = true;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean += '.';
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean += body[i++];
            digits = true;
        }
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass, while "." and an empty
    // text do not.
    if (!digits) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean += body[i++];
        bool expDigits = false;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean += body[i++];
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    return i == body.size();
}

template <class T>
bool ParseFloating(std::string_view text, T& result) {
    result = 0;
    std::string clean;
    int special;
    if (!FloatText(text, clean, special)) return false;
    if (special == 1) result = std::numeric_limits<T>::infinity();
    else if (special == 2) result = -std::numeric_limits<T>::infinity();
    else if (special == 3) result = std::numeric_limits<T>::quiet_NaN();
    if (special) return true;
    T value{};
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // std::from_chars reports the same error for too small and too large, so a second reading as
    // double tells them apart. For a float, "1e-60" gives 0, "-1e-60" gives -0 and "1e60" fails.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is an error.
        double probe = std::strtod(clean.c_str(), nullptr);
        if (std::fabs(probe) < 1.0) {
            result = clean[0] == '-' ? -T(0) : T(0);
            return true;
        }
        return false;
    }
    if (ec != std::errc() || ptr != clean.data() + clean.size()) return false;
    if (std::isinf(value)) return false;
    result = value;
    return true;
}

// The next callable gets the offset to search from, returns the separator's position or npos, and
// writes the separator's length, which must not be 0 or the loop would never advance.
template <class Splitter>
std::vector<std::string> SplitWith(std::string_view text, SplitOptions options, Splitter next) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t sepLen = 0;
        size_t at = next(start, sepLen);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // "a,,b" gives three pieces, the middle one empty; RemoveEmptyEntries leaves two. Empty
        // text gives one empty piece, or none with that option.
        if (!(options == SplitOptions::RemoveEmptyEntries && piece.empty())) out.emplace_back(piece);
        if (at == std::string_view::npos) break;
        // After a trailing separator this equals text.size(), which substr allows; the last piece
        // is then empty.
        start = at + sepLen;
    }
    return out;
}

}  // namespace

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t len;
        char32_t cp = Decode(text, pos, len);
        units += cp >= 0x10000 ? 2 : 1;
        pos += len;
    }
    return units;
}

std::string Utf16Substring(std::string_view text, size_t start, size_t length) {
    size_t total = Utf16Length(text);
    if (start > total) throw ArgumentOutOfRangeException("startIndex cannot be larger than length of string.");
    // Comparing with total - start, which the check above keeps from wrapping, avoids the overflow
    // that start + length could have.
    if (length != std::string_view::npos && length > total - start)
        throw ArgumentOutOfRangeException("Index and length must refer to a location within the string.");
    size_t end = length == std::string_view::npos ? total : start + length;
    std::string out;
    size_t unit = 0;
    for (size_t pos = 0; pos < text.size() && unit < end;) {
        size_t len;
        char32_t cp = Decode(text, pos, len);
        size_t width = cp >= 0x10000 ? 2 : 1;
        // A character is copied only when all its units lie in the range. With "a" at unit 0, an
        // emoji at 1 and 2 and "b" at 3, start 0 and length 2 give "a", and start 2 and length 2
        // give "b".
        if (unit >= start && unit + width <= end) out.append(text.substr(pos, len));
        unit += width;
        pos += len;
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t len;
        char32_t cp = Decode(text, pos, len);
        if (cp >= 0x10000) {
            // 0x1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        pos += len;
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high half directly followed by a low half makes a pair, and the extra step then
        // skips the low half. A half in any other place becomes the replacement character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        Utf8::Append(out, c);
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        size_t len;
        char32_t cp = Decode(text, pos, len);
        // A genuine U+FFFD in the text decodes to the same value as an error, but only the genuine
        // one is three bytes long.
        if (cp == 0xFFFD && !(len == 3 && text.substr(pos, 3) == "\xEF\xBF\xBD")) return false;
        pos += len;
    }
    return true;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return SplitWith(text, options, [&](size_t from, size_t& len) {
        len = 1;
        return text.find(separator, from);
    });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    return SplitWith(text, options, [&](size_t from, size_t& len) {
        len = 1;
        return text.find_first_of(separators, from);
    });
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    // An empty separator would be found everywhere with length 0, and SplitWith would never
    // advance.
    if (separator.empty()) throw ArgumentException("The separator must not be empty.");
    return SplitWith(text, options, [&](size_t from, size_t& len) {
        len = separator.size();
        return text.find(separator, from);
    });
}

std::string Join(std::string_view separator, const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string TrimStart(std::string_view text) {
    size_t b, e;
    WhiteBounds(text, b, e);
    return std::string(text.substr(b));
}

std::string TrimEnd(std::string_view text) {
    // Unlike the scan in WhiteBounds this starts from 0, so leading white space stays, and
    // all-white text still gives an empty string.
    size_t end = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t len;
        char32_t c = Decode(text, pos, len);
        pos += len;
        if (!IsWhite(c)) end = pos;
    }
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text, std::string_view chars) {
    size_t b = text.find_first_not_of(chars);
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(chars);
    return std::string(text.substr(b, e - b + 1));
}

// The count is cut to the text's length, so a text shorter than the prefix compares unequal
// instead of failing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
    // The sizes are compared first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) throw ArgumentException("String cannot be of zero length.");
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(from, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        // Continues behind the match in the source, so inserted text is not searched again:
        // replacing "aa" by "a" in "aaa" gives "aa".
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
bool IsNullOrWhiteSpace(std::string_view text) { return TrimView(text).empty(); }

int IndexOf(std::string_view text, std::string_view part) {
    size_t at = text.find(part);
    if (at == std::string_view::npos) return -1;
    return static_cast<int>(Utf16Length(text.substr(0, at)));
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and its shifted value would
        // index outside kHex.
        unsigned char c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PercentDecode(std::string_view text, bool plusAsSpace) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // The decoded byte is not looked at again: "%2541" gives "%41", and "%2B" stays a plus
            // even with plusAsSpace.
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool TryParseInt(std::string_view text, int32_t& result) { return ParseSigned(text, result); }
bool TryParseLong(std::string_view text, int64_t& result) { return ParseSigned(text, result); }
bool TryParseUInt(std::string_view text, uint32_t& result) { return ParseUnsigned(text, result); }
bool TryParseULong(std::string_view text, uint64_t& result) { return ParseUnsigned(text, result); }
bool TryParseDouble(std::string_view text, double& result) { return ParseFloating(text, result); }
bool TryParseFloat(std::string_view text, float& result) { return ParseFloating(text, result); }

namespace {
template <class T, class F>
T ParseOrThrow(std::string_view text, F tryParse, bool integer) {
    T value{};
    if (tryParse(text, value)) return value;
    // Tell overflow apart from bad text, as the runtime does.
    if (integer) {
        bool negative;
        std::string_view digits;
        // The text failed to parse although its syntax is right, so only its range can be the
        // cause: for an int32_t, "99999999999" overflows, while "12x" goes on to the
        // FormatException.
        if (IntegerParts(text, negative, digits))
            throw OverflowException("Value was either too large or too small for an Int32.");
    } else {
        std::string clean;
        int special;
        if (FloatText(text, clean, special)) throw OverflowException("Value was either too large or too small.");
    }
    throw FormatException("Input string was not in a correct format.");
}
}  // namespace

int32_t ParseInt(std::string_view text) {
    return ParseOrThrow<int32_t>(text, [](std::string_view t, int32_t& v) { return TryParseInt(t, v); }, true);
}
int64_t ParseLong(std::string_view text) {
    return ParseOrThrow<int64_t>(text, [](std::string_view t, int64_t& v) { return TryParseLong(t, v); }, true);
}
double ParseDouble(std::string_view text) {
    return ParseOrThrow<double>(text, [](std::string_view t, double& v) { return TryParseDouble(t, v); }, false);
}
float ParseFloat(std::string_view text) {
    return ParseOrThrow<float>(text, [](std::string_view t, float& v) { return TryParseFloat(t, v); }, false);
}

}  // namespace Engine::Strings
