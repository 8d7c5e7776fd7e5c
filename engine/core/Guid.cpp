/*
 * Converts identifiers between text, the .NET byte order and random bytes, holding the 16 bytes in
 * the order their digits are written. Both ways of parsing share one strict reader, and every text
 * form goes through one digit writer that hands characters to a callback, so a string and a fixed
 * buffer are filled by the same code. New identifiers draw their bytes from the current world's
 * source, or from a temporary one when there is no world, and then have the version and variant
 * bits forced in.
 */
#include "engine/core/Guid.h"

#include "engine/core/GuidText.h"

#include <random>

#include "engine/core/Exceptions.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// .NET's byte order swaps the first three fields relative to the text.
constexpr int kByteToText[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only spaces are trimmed, not tabs or newlines. On failure `out` may already hold some of the
// decoded bytes, so a caller that must keep its old value passes a temporary.
bool ParseGuidText(std::string_view s, std::array<uint8_t, 16>& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.size() == 38 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')')))
        s = s.substr(1, 36);
    // A text parsed for each object the battle meets: the digits stay on the stack.
    char digits[32];
    if (s.size() == 36) {
        size_t n = 0;
        for (size_t i = 0; i < 36; ++i) {
            bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
            // Fails both ways: a hyphen missing from its place and a hyphen anywhere else. Passing
            // all 36 places therefore leaves exactly 32 characters in `digits`.
            if (hyphenPlace != (s[i] == '-')) return false;
            if (!hyphenPlace) digits[n++] = s[i];
        }
    } else if (s.size() == 32) {
        s.copy(digits, 32);
    } else {
        return false;
    }
    for (size_t i = 0; i < 16; ++i) {
        int hi = HexValue(digits[2 * i]), lo = HexValue(digits[2 * i + 1]);
        // The -1 for a non-hex character is caught before the digits are combined; "7f" gives 7 *
        // 16 + 15 = 127.
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return true;
}

constexpr char kHex[] = "0123456789abcdef";

// The 32 digits of text-order bytes, with the "D" form's dashes when asked.
template <class Out>
void WriteDigits(const std::array<uint8_t, 16>& text, bool dashes, Out&& put) {
    // A dash goes before bytes 4, 6, 8 and 10, which is after 8, 12, 16 and 20 digits.
    for (int i = 0; i < 16; ++i) {
        if (dashes && (i == 4 || i == 6 || i == 8 || i == 10)) put('-');
        put(kHex[text[i] >> 4]);
        put(kHex[text[i] & 15]);
    }
}
}  // namespace

Guid::Guid(const std::array<uint8_t, 16>& bytes) {
    // The table only swaps places in pairs, so it is its own inverse and serves both directions.
    for (int i = 0; i < 16; ++i) text_[kByteToText[i]] = bytes[i];
}

Guid::Guid(std::string_view text) {
    if (!ParseGuidText(text, text_))
        throw FormatException("Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
}

bool Guid::TryParse(std::string_view text, Guid& result) {
    std::array<uint8_t, 16> bytes{};
    if (!ParseGuidText(text, bytes)) return false;
    // Assigned only after the whole text parsed, so a failed call leaves `result` as it was.
    result.text_ = bytes;
    return true;
}

std::array<uint8_t, 16> Guid::ToByteArray() const {
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 16; ++i) bytes[i] = text_[kByteToText[i]];
    return bytes;
}

std::string Guid::ToString(std::string_view format) const {
    char f = format.empty() ? 'D' : format[0];
    if (format.size() > 1) throw FormatException("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    if (f >= 'a' && f <= 'z') f = static_cast<char>(f - 32);
    if (f != 'D' && f != 'N' && f != 'B' && f != 'P')
        throw FormatException("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    std::string out;
    out.reserve(38);  // the longest form, "{...}" with its dashes: one allocation
    if (f == 'B') out += '{';
    if (f == 'P') out += '(';
    WriteDigits(text_, f != 'N', [&out](char c) { out += c; });
    if (f == 'B') out += '}';
    if (f == 'P') out += ')';
    return out;
}

namespace {
// The 36 characters of `guid`'s "D" text through `put(index, character)`.
template <class Put>
void WriteGuidText(const Guid& guid, Put put) {
    const std::array<uint8_t, 16> bytes = guid.ToByteArray();
    std::array<uint8_t, 16> text{};
    // Undoes the reordering done by ToByteArray, since `text_` is private to Guid and out of reach
    // here.
    for (int i = 0; i < 16; ++i) text[kByteToText[i]] = bytes[i];
    size_t at = 0;
    WriteDigits(text, true, [&put, &at](char c) { put(at++, c); });
}
}  // namespace

void AssignGuidText(const Guid& guid, std::string& out) {
    // Sized first because the writer stores by index and never appends.
    out.resize(GuidText::kLength);
    WriteGuidText(guid, [&out](size_t at, char c) { out[at] = c; });
}

void AssignGuidText(const Guid& guid, GuidText& out) {
    WriteGuidText(guid, [&out](size_t at, char c) { out.chars_[at] = c; });
    out.size_ = GuidText::kLength;
}

Guid Guid::NewGuid() {
    std::array<uint8_t, 16> text{};
    if (World* world = World::CurrentOrNull()) {
        world->Get<GuidSource>().Fill(text.data(), text.size());
    } else {
        GuidSource source;
        source.Fill(text.data(), text.size());
    }
    // Byte 6 opens the third group in text order, so 0xAB becomes 0x4B and that group starts with
    // 4.
    text[6] = static_cast<uint8_t>((text[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six bits, so 0xFF becomes 0xBF and the fourth group starts with 8, 9, a or b.
    text[8] = static_cast<uint8_t>((text[8] & 0x3F) | 0x80);  // RFC 4122 variant
    Guid g;
    g.text_ = text;
    return g;
}

void GuidSource::Seed(uint64_t seed) {
    // From here on Fill stays on the reproducible sequence; seeding again with the same value
    // restarts it.
    seeded_ = true;
    state_ = seed;
}

void GuidSource::Fill(uint8_t* out, size_t count) {
    if (!seeded_) {
        // The kernel's generator on Linux, opened once a thread: opening it is the dear part.
        thread_local std::random_device device;
        for (size_t i = 0; i < count; i += 4) {
            uint32_t v = device();
            for (size_t k = 0; k < 4 && i + k < count; ++k) out[i + k] = static_cast<uint8_t>(v >> (8 * k));
        }
        return;
    }
    // splitmix64: a reproducible sequence for tests.
    for (size_t i = 0; i < count; i += 8) {
        // The state moves on once per eight bytes or part of them, so a 16-byte Guid takes two
        // steps. Unused bytes of a last word are dropped: two fills of 4 bytes differ from one of
        // 8.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        for (size_t k = 0; k < 8 && i + k < count; ++k) out[i + k] = static_cast<uint8_t>(z >> (8 * k));
    }
}

}  // namespace Engine
