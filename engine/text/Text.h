#pragma once
// String helpers over UTF-8 std::string with the game runtime's meaning: lengths and substrings
// count UTF-16 code units (an emoji outside the basic plane counts two), comparisons are
// ordinal, case mapping is ASCII only, number parsing follows TryParse of the invariant culture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Strings {

// UTF-16 code units of a UTF-8 text (invalid bytes count one unit each, as their replacement).
size_t Utf16Length(std::string_view text);
// The part from UTF-16 unit `start`, `length` units long (to the end by default).
// ArgumentOutOfRangeException past the end. A cut through a surrogate pair leaves that
// character out rather than producing half of it.
std::string Utf16Substring(std::string_view text, size_t start, size_t length = std::string_view::npos);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
bool IsValidUtf8(std::string_view text);

std::string ToUpper(std::string_view text);  // ASCII letters only
std::string ToLower(std::string_view text);  // ASCII letters only

enum class SplitOptions { None, RemoveEmptyEntries };
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::None);
// Any of the separator characters (ASCII) splits.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);
// A non-empty separator string; ArgumentException for an empty one.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
std::string Join(std::string_view separator, const std::vector<std::string>& parts);

// White space as the runtime's char.IsWhiteSpace: ASCII blanks and controls 9-13, U+0085,
// U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
// Trims the given ASCII characters.
std::string Trim(std::string_view text, std::string_view chars);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
// Every occurrence, left to right; ArgumentException for an empty `from`.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
bool IsNullOrEmpty(std::string_view text);
bool IsNullOrWhiteSpace(std::string_view text);
// Index in UTF-16 units of the first occurrence, or -1.
int IndexOf(std::string_view text, std::string_view part);

// RFC 3986 percent-encoding of the UTF-8 bytes: unreserved characters (A-Z a-z 0-9 - . _ ~)
// stay, every other byte becomes %XX in upper case.
std::string PercentEncode(std::string_view text);
// %XX sequences back to bytes; a malformed sequence is kept as written. With plusAsSpace, '+'
// decodes to a space (form encoding).
std::string PercentDecode(std::string_view text, bool plusAsSpace = false);

// Invariant TryParse: optional surrounding white space, an optional sign, decimal digits;
// false on anything else or on overflow (the result is then 0).
bool TryParseInt(std::string_view text, int32_t& result);
bool TryParseLong(std::string_view text, int64_t& result);
bool TryParseUInt(std::string_view text, uint32_t& result);
bool TryParseULong(std::string_view text, uint64_t& result);
// As above plus a decimal point, an exponent, ',' group separators in the integer part,
// "Infinity", "-Infinity", "NaN"; false on overflow to infinity for float / double text alike.
bool TryParseDouble(std::string_view text, double& result);
bool TryParseFloat(std::string_view text, float& result);
// Throwing forms: FormatException for bad text, OverflowException for out-of-range numbers.
int32_t ParseInt(std::string_view text);
int64_t ParseLong(std::string_view text);
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);

}  // namespace Engine::Strings
