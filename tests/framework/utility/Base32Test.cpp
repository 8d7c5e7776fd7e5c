/*
 * Checks a lower-case Base32 codec against known vectors, 64-bit codes, malformed text and round
 * trips. Bytes and LittleEndian build the binary side of each comparison. Encoding adds padding
 * only on request, while decoding takes both forms, ignores case and cleans up separators before
 * it refuses what is left with a DecodingException. IsEnableDecodeString is stricter and rejects
 * some text that Decode accepts.
 */
#include "framework/utility/Base32.h"

#include <gtest/gtest.h>

#include <cstring>

using Framework::Utility::Base32;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Puts the lowest byte first whatever the host's byte order: 1 becomes 01 followed by seven zero
// bytes.
std::vector<uint8_t> LittleEndian(uint64_t code) {
    std::vector<uint8_t> out(8);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(code >> (8 * i));
    return out;
}

struct Vector {
    const char* plain;
    const char* unpadded;
    const char* padded;
};

}  // namespace

TEST(Base32, Rfc4648VectorsInLowerCase) {
    const Vector vectors[] = {
        {"", "", ""},
        {"f", "my", "my======"},
        {"fo", "mzxq", "mzxq===="},
        {"foo", "mzxw6", "mzxw6==="},
        {"foob", "mzxw6yq", "mzxw6yq="},
        {"fooba", "mzxw6ytb", "mzxw6ytb"},
        {"foobar", "mzxw6ytboi", "mzxw6ytboi======"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(Base32::Encode(Bytes(v.plain), false), v.unpadded);
        EXPECT_EQ(Base32::Encode(Bytes(v.plain), true), v.padded);
        EXPECT_EQ(Base32::Decode(v.unpadded), Bytes(v.plain));
        EXPECT_EQ(Base32::Decode(v.padded), Bytes(v.plain));
    }
}

TEST(Base32, PlayerCodes) {
    // 64 bits need 13 characters of 5 bits. The first byte is 00000001, so the first group is
    // 00000 ('a') and the second is 001 plus two zero bits, 4 ('e').
    EXPECT_EQ(Base32::Encode(LittleEndian(1)), "aeaaaaaaaaaaa");
    // Twelve characters cover 60 bits. The last holds the remaining four ones and a zero fill bit,
    // 11110 = 30, which is '6' and not '7'.
    EXPECT_EQ(Base32::Encode(LittleEndian(~0ull)), "7777777777776");
    EXPECT_EQ(Base32::Decode("7777777777776"), LittleEndian(~0ull));
    // Upper case with spaces around decodes, but the strict check refuses it.
    EXPECT_EQ(Base32::Decode("  AEAAAAAAAAAAA \t"), LittleEndian(1));
    EXPECT_FALSE(Base32::IsEnableDecodeString("  AEAAAAAAAAAAA \t"));
    EXPECT_TRUE(Base32::IsEnableDecodeString("aeaaaaaaaaaaa"));
    EXPECT_TRUE(Base32::IsEnableDecodeString(""));
    EXPECT_FALSE(Base32::IsEnableDecodeString("aeaa-aaaa"));
    EXPECT_FALSE(Base32::IsEnableDecodeString("aeaa1"));
}

TEST(Base32, FiveBytesGiveEightCharactersWithoutPadding) {
    EXPECT_EQ(Base32::Encode(Bytes("hello"), true).size(), 8u);
    EXPECT_EQ(Base32::Encode(Bytes("hello"), true).find('='), std::string::npos);
}

TEST(Base32, DecodeCleansSeparatorsAndTrailingPadding) {
    // The hyphen is dropped from the middle, but padding is dropped only at the end.
    EXPECT_EQ(Base32::Decode("MZX-W6==="), Bytes("foo"));
    EXPECT_EQ(Base32::Decode("m"), std::vector<uint8_t>{});  // 5 bits are not a byte
    EXPECT_EQ(Base32::Decode("   "), std::vector<uint8_t>{});
    EXPECT_EQ(Base32::Decode("===="), std::vector<uint8_t>{});
    // Ideographic spaces around a code (typed on a Japanese keyboard) are trimmed like .NET does.
    EXPECT_EQ(Base32::Decode("\xE3\x80\x80my\xE3\x80\x80"), Bytes("f"));
}

TEST(Base32, IllegalCharactersAreRefusedWithTheCharacter) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Padding and spaces are refused once other characters follow them. Bytes that are not valid
    // UTF-8 are reported as the replacement character U+FFFD.
    const Case cases[] = {
        {"my=x", "="},
        {"m y", " "},
        {"my1", "1"},
        {"my\xEF\xBC\xA1", "\xEF\xBC\xA1"},  // a full-width letter
        {"my\xC3", "\xEF\xBF\xBD"},           // a truncated UTF-8 sequence at the end
        {"\xFF\xFE", "\xEF\xBF\xBD"},
        {"\xC1\x81" "b", "\xEF\xBF\xBD"},          // 'A' in an overlong form
        {"\xC0\xA0" "ab", "\xEF\xBF\xBD"},         // a space in an overlong form
        {"ab\xED\xA0\x80", "\xEF\xBF\xBD"},       // a lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Base32::Decode(c.text);
            ADD_FAILURE() << "decoded";
        } catch (const Base32::DecodingException& e) {
            EXPECT_EQ(std::string(e.what()), "Illegal character: " + c.shown);
        }
    }
}

TEST(Base32, EveryByteAtEveryPositionIsDecodedOrRefused) {
    // The length is passed because a C string would end at the zero byte.
    EXPECT_THROW(Base32::Decode(std::string("m\0y", 3)), Base32::DecodingException);
    // Player-typed text: no input may read outside the tables or the output.
    for (int b = 0; b < 256; ++b) {
        for (int pos = 0; pos < 3; ++pos) {
            std::string text = "aeaaaaaaaaaaa";
            // The byte goes in at index 0, 6 or 12: in front, in the middle and just before the
            // last character.
            text.insert(text.begin() + pos * 6, static_cast<char>(b));
            try {
                std::vector<uint8_t> out = Base32::Decode(text);
                // 14 characters carry 70 bits, so at most 8 whole bytes may come out. Refusal is
                // fine too, but an exception of another type fails the test.
                EXPECT_LE(out.size(), text.size() * 5 / 8);
            } catch (const Base32::DecodingException&) {
            }
        }
    }
}

TEST(Base32, RoundTripOfAllLengths) {
    std::vector<uint8_t> data;
    for (int n = 0; n < 40; ++n) {
        // The length rounds up to whole characters: 1 byte gives (8 + 4) / 5 = 2, and no bytes
        // give 0.
        EXPECT_EQ(Base32::Encode(data).size(), (data.size() * 8 + 4) / 5);
        EXPECT_EQ(Base32::Decode(Base32::Encode(data, true)), data);
        // The cast wraps at 256, so the bytes vary: n = 6 gives 233 and n = 7 gives 270 - 256 =
        // 14.
        data.push_back(static_cast<uint8_t>(n * 37 + 11));
    }
}
