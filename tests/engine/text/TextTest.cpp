/*
 * Checks the string helpers, the number parsers and the insertion-ordered dictionary with literal
 * inputs and exact results. Strings are stored as UTF-8, but lengths, offsets and limits are
 * counted in UTF-16 units, so many rows mix one-unit, two-unit and malformed characters. Parsers
 * come in two forms, one that returns false and one that throws, and both are held to the same
 * limits. The dictionary test is one long sequence in which each step depends on the contents left
 * by the steps before it.
 */
#include "engine/text/Text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/OrderedDictionary.h"

namespace Engine {
namespace {

using namespace Strings;

TEST(TextTest, Utf16LengthsAndSubstrings) {
    struct Case {
        const char* text;
        size_t units;
    };
    // The joined family is three emoji of two units each plus two joiners of one unit: 3 * 2 + 2 =
    // 8.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"日本語", 3},
        {"é", 1},
        {"😀", 2},            // outside the basic plane: a surrogate pair
        {"a😀b", 4},
        {"👨‍👩‍👧", 8},         // joined emoji count every code point
        {"\xFF\xFE", 2},      // bad bytes count one each
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;

    // Start and length are in UTF-16 units, not bytes: the substring skips two characters, which
    // take six bytes in UTF-8, and takes the next three.
    EXPECT_EQ(Utf16Substring("日本語テキスト", 2, 3), "語テキ");
    EXPECT_EQ(Utf16Substring("日本語", 1), "本語");
    EXPECT_EQ(Utf16Substring("a😀b", 0, 3), "a😀");
    EXPECT_EQ(Utf16Substring("a😀b", 0, 2), "a");  // half a pair is left out
    // A start equal to the length is allowed and gives an empty string; one further throws. A
    // length that runs past the end also throws and is not shortened: 1 + 3 is more than 3.
    EXPECT_EQ(Utf16Substring("abc", 3), "");
    EXPECT_THROW(Utf16Substring("abc", 4), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16Substring("abc", 1, 3), ArgumentOutOfRangeException);
    EXPECT_EQ(FromUtf16(ToUtf16("a😀日")), "a😀日");
    EXPECT_EQ(ToUtf16("😀"), (std::u16string{0xD83D, 0xDE00}));
    // The index is in UTF-16 units too, so the answer is 2 where the byte offset is 6.
    EXPECT_EQ(IndexOf("日本語", "語"), 2);
    EXPECT_EQ(IndexOf("abc", "z"), -1);
    EXPECT_TRUE(IsValidUtf8("日本😀"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
}

TEST(TextTest, SplitJoinTrimReplace) {
    // Neighbouring separators enclose an empty piece, which is kept unless the option removes it.
    EXPECT_EQ(Split("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,,c,", ',', SplitOptions::RemoveEmptyEntries), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
    // A separator at the very end leaves an empty last piece, and the two-character separator is
    // matched as a whole.
    EXPECT_EQ(Split("a::b::", "::"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(SplitAny("a b\tc", " \t"), (std::vector<std::string>{"a", "b", "c"}));
    // A default string_view is empty, and an empty separator gives no place to cut, so it is
    // refused.
    EXPECT_THROW(Split("a", std::string_view()), ArgumentException);
    EXPECT_EQ(Join(", ", {"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Join(", ", {}), "");

    EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("\u3000全角\u3000"), "全角");  // ideographic space is white space
    EXPECT_EQ(TrimStart("  a  "), "a  ");
    EXPECT_EQ(TrimEnd("  a  "), "  a");
    // The second argument lists characters to strip from both ends. When the whole text consists
    // of them, the two ends must meet without crossing.
    EXPECT_EQ(Trim("xxaxx", "x"), "a");
    EXPECT_EQ(Trim("xxxx", "x"), "");
    EXPECT_TRUE(IsNullOrWhiteSpace(" \u3000\n"));
    EXPECT_FALSE(IsNullOrWhiteSpace(" a "));
    EXPECT_TRUE(IsNullOrEmpty(""));

    EXPECT_EQ(Replace("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(Replace("{name}さん、{name}", "{name}", "太郎"), "太郎さん、太郎");
    EXPECT_THROW(Replace("a", "", "b"), ArgumentException);
    // Letters outside ASCII must come through with their bytes untouched, since changing single
    // bytes would break a multi-byte character.
    EXPECT_EQ(ToUpper("abcXYZ日本"), "ABCXYZ日本");
    EXPECT_EQ(ToLower("ABCxyz"), "abcxyz");
    EXPECT_TRUE(StartsWith("prefix-body", "prefix"));
    EXPECT_FALSE(StartsWith("pre", "prefix"));
    EXPECT_TRUE(EndsWith("file.json", ".json"));
    // The suffix is longer than the text here, so lengths have to be compared before the tail is
    // cut out.
    EXPECT_FALSE(EndsWith("json", "file.json"));
    EXPECT_TRUE(Contains("hello", "ell"));
}

TEST(TextTest, PercentEncoding) {
    // Encoding works on UTF-8 bytes: é is C3 A9 and becomes two escapes. A space becomes %20, not
    // a plus, and ~-._ stay as they are.
    EXPECT_EQ(PercentEncode("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
    EXPECT_EQ(PercentEncode("日本"), "%E6%97%A5%E6%9C%AC");
    // Hex digits are read in either case, though encoding writes capitals.
    EXPECT_EQ(PercentDecode("%E6%97%A5%e6%9c%ac"), "日本");
    EXPECT_EQ(PercentDecode("100%"), "100%");    // malformed sequences stay
    EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(PercentDecode("a+b"), "a+b");
    // The second argument turns a plus into a space, as form data needs; by default the plus is
    // kept.
    EXPECT_EQ(PercentDecode("a+b", true), "a b");
    // One string holds each byte value from 0 to 255, including the zero byte and bytes that are
    // not valid UTF-8. It survives the round trip only if the code goes by the string's length and
    // treats it as plain bytes.
    const std::string all = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
        return s;
    }();
    EXPECT_EQ(PercentDecode(PercentEncode(all)), all);
}

TEST(TextTest, NumberParsing) {
    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    };
    const IntCase ints[] = {
        {"0", true, 0},           {"42", true, 42},
        {" -42 ", true, -42},     {"+7", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"", false, 0},           {"-", false, 0},
        {"1.0", false, 0},        {"1e3", false, 0},
        {"0x10", false, 0},       {"1 2", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const IntCase& c : ints) {
        // Starting at -1 shows that a failed parse writes zero: the failing rows expect 0, and a
        // variable left alone would still hold -1.
        int32_t v = -1;
        EXPECT_EQ(TryParseInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    int64_t l;
    EXPECT_TRUE(TryParseLong("-9223372036854775808", l));
    EXPECT_EQ(l, INT64_MIN);
    uint32_t u;
    EXPECT_FALSE(TryParseUInt("-1", u));
    // Minus zero is zero and fits an unsigned type, so the sign alone is no reason to refuse it.
    EXPECT_TRUE(TryParseUInt("-0", u));
    EXPECT_THROW(ParseInt("abc"), FormatException);
    // The throwing parsers tell bad text from a number out of range: this one is well formed but
    // above 2147483647.
    EXPECT_THROW(ParseInt("3000000000"), OverflowException);

    struct FloatCase {
        const char* text;
        bool ok;
        double value;
    };
    // Too large and too small are treated differently. 1e400 is past the largest double and fails,
    // while 1e-400 sinks to zero and succeeds. Commas may group digits but cannot come first, and
    // the special names are matched by case, so "nan" fails.
    const FloatCase floats[] = {
        {"1.5", true, 1.5},        {" -0.25 ", true, -0.25},
        {"1e3", true, 1000},       {"1.5E-2", true, 0.015},
        {".5", true, 0.5},         {"5.", true, 5},
        {"1,234.5", true, 1234.5}, {"Infinity", true, INFINITY},
        {"-Infinity", true, -INFINITY},
        {"1e400", false, 0},       {"abc", false, 0},
        {"", false, 0},            {"1.2.3", false, 0},
        {"1e", false, 0},          {",5", false, 0},
        {"0x1p3", false, 0},       {"nan", false, 0},
        {"1e-400", true, 0},
    };
    for (const FloatCase& c : floats) {
        double v = -1;
        EXPECT_EQ(TryParseDouble(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double nan;
    EXPECT_TRUE(TryParseDouble("NaN", nan));
    // NaN is not equal to itself, so it could not be a row of the table above, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(nan));
    float f;
    EXPECT_TRUE(TryParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_FALSE(TryParseFloat("1e39", f));  // beyond float
    EXPECT_THROW(ParseFloat("1e39"), OverflowException);
    EXPECT_THROW(ParseDouble("x"), FormatException);
}

TEST(OrderedDictionaryTest, KeepsInsertionOrderThroughRemoveAndReplace) {
    OrderedDictionary<std::string, int> d;
    // Count is read before the add takes place, so the values are 0, 1, 2 and 3 in the order of
    // the keys.
    for (const char* k : {"delta", "alpha", "charlie", "bravo"}) d.Add(k, static_cast<int>(d.Count()));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"delta", "alpha", "charlie", "bravo"}));
    EXPECT_TRUE(d.Remove("alpha"));
    EXPECT_FALSE(d.Remove("alpha"));
    d["charlie"] = 10;  // replaced in place
    d["echo"] = 11;     // added at the end
    d.Add("alpha", 12);  // back, at the end
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"delta", "charlie", "bravo", "echo", "alpha"}));
    // The 1 went away with the first "alpha" and charlie's 2 was overwritten, which leaves 0, 10,
    // 3 and then the two added values.
    EXPECT_EQ(d.Values(), (std::vector<int>{0, 10, 3, 11, 12}));
    EXPECT_EQ(d.ElementAt(1).first, "charlie");
    EXPECT_EQ(d.Count(), 5u);

    std::vector<std::string> seen;
    for (const auto& [k, v] : d) seen.push_back(k + "=" + std::to_string(v));
    EXPECT_EQ(seen.front(), "delta=0");
    EXPECT_EQ(seen.back(), "alpha=12");

    int v = 0;
    EXPECT_TRUE(d.TryGetValue("bravo", v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(d.TryGetValue("zulu", v));
    EXPECT_TRUE(d.ContainsKey("echo"));
    EXPECT_TRUE(d.ContainsValue(11));
    EXPECT_FALSE(d.TryAdd("echo", 0));
    EXPECT_THROW(d.Add("echo", 0), ArgumentException);
    // The cast to int forces a read. Indexing a missing key must behave differently for reads,
    // which throw, and for writes, which added "echo" above.
    EXPECT_THROW(static_cast<int>(d["zulu"]), KeyNotFoundException);
    EXPECT_FALSE(d.ContainsKey("zulu"));  // a failed read adds nothing
    // With five entries the last position is 4, so an index equal to the count is already outside.
    EXPECT_THROW(d.ElementAt(5), ArgumentOutOfRangeException);
    const auto& cd = d;
    EXPECT_EQ(cd["echo"], 11);
    int removed = 0;
    EXPECT_TRUE(d.Remove("delta", removed));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(d.Keys().front(), "charlie");
    d.Clear();
    EXPECT_EQ(d.Count(), 0u);
}

}  // namespace
}  // namespace Engine
