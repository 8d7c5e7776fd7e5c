#pragma once
// RFC 4648 base32 with the lower-case alphabet. Player codes are shown as the unpadded text of
// their 8 little-endian bytes (13 characters); the friend search decodes such text back.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::Utility {

class Base32 {
public:
    // Raised by Decode for text outside the alphabet.
    class DecodingException : public std::runtime_error {
    public:
        explicit DecodingException(const std::string& message) : std::runtime_error(message) {}
    };

    static constexpr std::string_view DIGITS = "abcdefghijklmnopqrstuvwxyz234567";
    static constexpr int MASK = 31;
    static constexpr int SHIFT = 5;
    static constexpr std::string_view SEPARATOR = "-";
    // Inputs above this many bytes are refused (the output length would not fit).
    static constexpr size_t kMaxEncodeLength = 268435455;

    // Most significant bit first; ceil(8n/5) characters, then "=" up to a multiple of 8 when
    // padOutput. Throws std::out_of_range("data") above kMaxEncodeLength bytes.
    static std::string Encode(std::span<const uint8_t> data, bool padOutput = false);
    static std::string Encode(const std::vector<uint8_t>& data, bool padOutput = false) {
        return Encode(std::span<const uint8_t>(data.data(), data.size()), padOutput);
    }

    // Trims white space at both ends, drops every "-" and the trailing run of "=", lower-cases
    // ASCII letters, then decodes floor(5m/8) bytes. Any other character (including a space or
    // "=" inside, and anything outside ASCII) throws DecodingException("Illegal character: c").
    static std::vector<uint8_t> Decode(std::string_view encoded);

    // True when every byte of the text is one of the 32 digits exactly as given (no trimming,
    // no separators, no case folding). The empty text is accepted.
    static bool IsEnableDecodeString(std::string_view checkMessage);

    // -1 for a byte outside the alphabet.
    static int CharIndex(unsigned char c);
};

}  // namespace Framework::Utility
