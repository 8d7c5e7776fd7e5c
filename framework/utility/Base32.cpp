/*
 * Converts bytes to base32 text and back through a small bit buffer: Encode takes bytes in and
 * lets 5-bit groups out, Decode does the reverse. Decode first splits its input into code points,
 * so that trimming and error messages work on whole characters instead of bytes. Both directions
 * rest on the one digit alphabet, which Decode and the checks read through a reverse table built
 * at compile time.
 */
#include "framework/utility/Base32.h"

#include <array>

namespace Framework::Utility {
namespace {

// One character of the input: its code point (U+FFFD for a malformed byte) and its bytes.
struct CodePoint {
    char32_t value;
    size_t offset;
    size_t length;
};

// Malformed input does not stop the split: a bad byte becomes one U+FFFD entry and the scan
// restarts at the very next byte. A three-byte character cut short after E3 81 therefore yields
// two entries.
std::vector<CodePoint> SplitUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        char32_t value = lead;
        if (lead >= 0x80) {
            size_t need = 0;
            if ((lead & 0xE0) == 0xC0) {
                need = 1;
                value = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                need = 2;
                value = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                need = 3;
                value = lead & 0x07;
            }
            bool ok = need > 0;
            for (size_t k = 1; ok && k <= need; ++k) {
                if (i + k >= text.size()) {
                    ok = false;
                    break;
                }
                const auto cont = static_cast<unsigned char>(text[i + k]);
                if ((cont & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                value = (value << 6) | (cont & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are malformed too: an overlong
            // form must not sneak an ASCII letter past the check.
            static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
            // For example, C1 A1 computes to 0x61, the letter a, but lies below the two-byte
            // minimum of 0x80 and is rejected. The ok test comes first, as need is 0 for a bad
            // lead byte.
            if (ok && (value < kMinimum[need] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)) {
                ok = false;
            }
            if (ok) {
                length = need + 1;
            } else {
                value = 0xFFFD;
                length = 1;
            }
        }
        out.push_back({value, i, length});
        i += length;
    }
    return out;
}

// The white space that .NET's Trim removes.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

constexpr std::array<int8_t, 256> MakeCharMap() {
    std::array<int8_t, 256> map{};
    // Zero is the value of the digit a, so unused entries need -1 to stand apart.
    for (auto& v : map) v = -1;
    for (size_t i = 0; i < Base32::DIGITS.size(); ++i) {
        map[static_cast<unsigned char>(Base32::DIGITS[i])] = static_cast<int8_t>(i);
    }
    return map;
}

constexpr std::array<int8_t, 256> kCharMap = MakeCharMap();

}  // namespace

int Base32::CharIndex(unsigned char c) { return kCharMap[c]; }

std::string Base32::Encode(std::span<const uint8_t> data, bool padOutput) {
    if (data.size() > kMaxEncodeLength) throw std::out_of_range("data");
    if (data.empty()) return {};

    std::string result;
    // The character count rounded up, plus room for the padding.
    result.reserve((data.size() * 8 + SHIFT - 1) / SHIFT + 8);
    uint32_t buffer = data[0];
    size_t next = 1;
    int bitsLeft = 8;
    while (bitsLeft > 0 || next < data.size()) {
        if (bitsLeft < SHIFT) {
            if (next < data.size()) {
                // At most 4 unread bits remain here, so with the new byte 12 are in use and the
                // 16-bit mask cuts off only bits already written.
                buffer = ((buffer << 8) | data[next++]) & 0xFFFFu;
                bitsLeft += 8;
            } else {
                // The last group is filled with zero bits on the right. The single byte FF gives
                // 31, then its remaining 3 bits shifted by 2 give 28: the text is "74".
                const int pad = SHIFT - bitsLeft;
                buffer <<= pad;
                bitsLeft += pad;
            }
        }
        const uint32_t index = MASK & (buffer >> (bitsLeft - SHIFT));
        bitsLeft -= SHIFT;
        result.push_back(DIGITS[index]);
    }
    if (padOutput) {
        while (result.size() % 8 != 0) result.push_back('=');
    }
    return result;
}

std::vector<uint8_t> Base32::Decode(std::string_view encoded) {
    const std::vector<CodePoint> points = SplitUtf8(encoded);
    size_t begin = 0;
    size_t end = points.size();
    while (begin < end && IsWhiteSpace(points[begin].value)) ++begin;
    while (end > begin && IsWhiteSpace(points[end - 1].value)) --end;

    // Hyphens go before the trailing "=" run is cut, so "=" signs split by a hyphen still count as
    // one run. White space is trimmed earlier, so a space behind a leading hyphen stays and is
    // refused below.
    std::vector<CodePoint> kept;
    kept.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        if (points[i].value != U'-') kept.push_back(points[i]);
    }
    while (!kept.empty() && kept.back().value == U'=') kept.pop_back();
    if (kept.empty()) return {};

    std::vector<uint8_t> result;
    result.reserve(kept.size() * SHIFT / 8);
    uint32_t buffer = 0;
    int bitsLeft = 0;
    for (const CodePoint& cp : kept) {
        char32_t c = cp.value;
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        // The range test must precede the cast: U+0161 cut to one byte would be 0x61 and pass as
        // the letter a.
        const int index = c < 0x80 ? kCharMap[static_cast<unsigned char>(c)] : -1;
        if (index < 0) {
            // A malformed byte is shown as the encoded U+FFFD, which keeps the message valid
            // UTF-8. A real U+FFFD in the input has length 3 and is copied like other characters.
            const std::string shown = cp.value == 0xFFFD && cp.length == 1
                                          ? std::string("\xEF\xBF\xBD")
                                          : std::string(encoded.substr(cp.offset, cp.length));
            throw DecodingException("Illegal character: " + shown);
        }
        buffer = ((buffer << SHIFT) | static_cast<uint32_t>(index)) & 0xFFFFu;
        bitsLeft += SHIFT;
        // Bits left at the end are dropped unchecked: "74" and "75" both decode to FF, and a
        // single digit gives no bytes.
        if (bitsLeft >= 8) {
            result.push_back(static_cast<uint8_t>(buffer >> (bitsLeft - 8)));
            bitsLeft -= 8;
        }
    }
    return result;
}

// Stricter than Decode: "AB" fails here, although Decode reads it as "ab".
bool Base32::IsEnableDecodeString(std::string_view checkMessage) {
    for (const char c : checkMessage) {
        if (kCharMap[static_cast<unsigned char>(c)] < 0) return false;
    }
    return true;
}

}  // namespace Framework::Utility
