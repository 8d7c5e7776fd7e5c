#pragma once
// Guid: 128-bit identifiers, parsed from and written as text, and made at random (version 4)
// from the current world's GuidSource so tests can make them reproducible.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Guid {
public:
    constexpr Guid() = default;
    // The 16 bytes in .NET's ToByteArray order (first three fields little-endian).
    explicit Guid(const std::array<uint8_t, 16>& bytes);
    // 32 hex digits, or 36 with hyphens ("D"), optionally in braces or parentheses; either case.
    // FormatException otherwise.
    explicit Guid(std::string_view text);

    static constexpr Guid Empty() { return Guid(); }
    static Guid NewGuid();  // version 4, from the current world's GuidSource
    static Guid Parse(std::string_view text) { return Guid(text); }
    static bool TryParse(std::string_view text, Guid& result);

    std::array<uint8_t, 16> ToByteArray() const;
    // "D" (default): 8-4-4-4-12 lower-case; "N": 32 digits; "B": {D}; "P": (D).
    std::string ToString(std::string_view format = "D") const;

    bool operator==(const Guid&) const = default;
    auto operator<=>(const Guid&) const = default;

private:
    // Kept in text order (big-endian fields) so that comparison follows the text.
    std::array<uint8_t, 16> text_{};
};

// Random bytes for Guid::NewGuid, per world: the operating system's generator unless a test
// seeds it (then the sequence is reproducible).
class GuidSource {
public:
    GuidSource() = default;
    void Fill(uint8_t* out, size_t count);
    void Seed(uint64_t seed);

private:
    bool seeded_ = false;
    uint64_t state_ = 0;
};

}  // namespace Engine
