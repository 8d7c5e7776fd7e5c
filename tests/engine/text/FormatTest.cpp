/*
 * Checks the engine's number and composite text formatting against tables of inputs and the exact
 * text each must give. Values go in by two ways: through Format, whose braces name an argument, a
 * width and a pattern, or through ToString with the pattern alone. The tables are compared with
 * EXPECT_EQ, so one failing row is reported and the rows after it still run. The tests share no
 * state and can run in any order.
 */
#include "engine/text/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Vector.h"

namespace Engine {
namespace {

// The one value is 2 rather than 0, so the row that formats it shows that an enum prints its
// number, not its name and not its position.
enum class Colour { Red = 2 };

TEST(FormatTest, CompositeItems) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // The texts are built while this array is initialised, so a throw from one row ends the whole
    // test before anything is compared. The bar after a width makes trailing spaces visible: "ab"
    // in ten columns is two letters and eight spaces. "{{{0}}}" reads as an escaped brace, the
    // item and another escaped brace, which gives "{1}".
    const Case cases[] = {
        {Format("{0}", 5), "5"},
        {Format("{1} {0}", "a", "b"), "b a"},
        {Format("{0,-10}|", "ab"), "ab        |"},
        {Format("{0,5}|", 42), "   42|"},
        {Format("{0,3}", "longer"), "longer"},
        {Format("{0,-6}|", "日本"), "日本    |"},  // width in UTF-16 units
        {Format("{{{0}}}", 1), "{1}"},
        {Format("}}{{"), "}{"},
        {Format("{0} {0}", std::string("x")), "x x"},
        {Format("{0}", true), "True"},
        {Format("{0}", 'c'), "c"},
        {Format("[{0}]", nullptr), "[]"},
        {Format("[{0}]", std::optional<int>()), "[]"},
        {Format("{0}", std::optional<int>(3)), "3"},
        {Format("{0}", Colour::Red), "2"},
        {Format("{0}", static_cast<uint8_t>(200)), "200"},
        {Format("{0:D2}/{1:D2}", 3, 12), "03/12"},
        {Format("{0:hh\\:mm\\:ss}", TimeSpan(1, 2, 3)), "01:02:03"},
        {Format("{0}", TimeSpan(1, 2, 3)), "01:02:03"},
        {Format("{0:yyyy/MM/dd HH:mm}", DateTime(2024, 3, 5, 7, 8, 9)), "2024/03/05 07:08"},
        {Format("残り{0}回", 3), "残り3回"},
        {Format("{0}", Vector2(1.0f, 2.5f)), Vector2(1.0f, 2.5f).ToString()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatTest, BadCompositeFormatsThrow) {
    // One argument is passed, so index 1 is already out of range and "{1}" has to throw just like
    // the malformed braces.
    for (const char* bad : {"{", "}", "{0", "{a}", "{0,}", "{0:x", "{1}", "{-1}", "a } b"})
        EXPECT_THROW(Format(bad, 1), FormatException) << bad;
    EXPECT_THROW(Format("{0:Q}", 1), FormatException);
    EXPECT_THROW(Format("{0:D}", 1.5), FormatException);  // D is for integers only
    // Precisions past the limit throw however many digits they have, never wrap round.
    EXPECT_THROW(Format("{0:D4294967296}", 7), FormatException);
    // The number is 2^32 + 2. Precision digits gathered in 32 bits without a check would wrap to 2
    // and give "1.23" instead of throwing; in the same way 2^32 above would wrap to 0.
    EXPECT_THROW(Format("{0:F4294967298}", 1.23456), FormatException);
}

TEST(FormatTest, IntegerPatterns) {
    struct Case {
        int64_t value;
        const char* format;
        const char* expected;
    };
    // Sections split by semicolons are for positive, negative and zero values. The negative
    // section gets the magnitude without a sign, so -1234 becomes "(1,234)". Scaling rounds and
    // does not cut: 1234567 over a thousand is 1234.567, shown as "1,235". INT64_MIN is listed
    // because its magnitude does not fit in int64_t, so plain negation cannot produce its digits.
    const Case cases[] = {
        {42, "", "42"},
        {-42, "", "-42"},
        {42, "D4", "0042"},
        {-42, "D4", "-0042"},
        {12345, "D2", "12345"},
        {1234567, "#,0", "1,234,567"},
        {0, "#,0", "0"},
        {-1234, "#,0", "-1,234"},
        {999, "#,0", "999"},
        {1234567, "N0", "1,234,567"},
        {1234, "N", "1,234.00"},
        {7, "00", "07"},
        {7, "000", "007"},
        {0, "#", ""},
        {5, "#", "5"},
        {1234, "#,##0", "1,234"},
        {-1234, "#,0;(#,0);zero", "(1,234)"},
        {0, "#,0;(#,0);zero", "zero"},
        {12, "#,0;(#,0);zero", "12"},
        {-5, "0;", "-5"},  // an empty second section uses the first, with the sign
        {1234567, "#,0,", "1,235"},  // a comma before the end scales by a thousand
        {5, "0円", "5円"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {3, "0%", "300%"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {1234, "F1", "1234.0"},
        {1234, "E2", "1.23E+003"},
        {1234, "G", "1234"},
        {1234, "P0", "123,400 %"},
        {INT64_MIN, "", "-9223372036854775808"},
        {INT64_MIN, "#,0", "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " " << c.format;
    // Hex of a negative number shows the bits of its own width.
    EXPECT_EQ(ToString(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(ToString(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    // The width must come from the argument's own type. Widened to 32 bits first, -2 would print
    // as FFFFFFFE.
    EXPECT_EQ(Format("{0:X}", static_cast<int16_t>(-2)), "FFFE");
    // The largest 64-bit unsigned value would turn into -1 if it passed through a signed type on
    // the way.
    EXPECT_EQ(ToString(uint64_t{18446744073709551615u}, "N0"), "18,446,744,073,709,551,615");
}

TEST(FormatTest, FloatingPatterns) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // Decimal ties depend on the rounding step before the pattern. The double nearest 1.005 lies
    // just below it, so rounding its exact value to two places would give "1.00"; taking 15 digits
    // first restores 1.005, which then rounds up. Rounding can also add a digit: 99.96 to one
    // place is "100.0".
    const Case cases[] = {
        {3.14159, "F2", "3.14"},
        {0.125, "F2", "0.13"},  // halves away from zero
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {1.005, "F2", "1.01"},  // rounded at 15 digits first
        {-0.001, "F2", "0.00"},  // no sign on a zero result
        {1.5, "F", "1.50"},
        {1234567.5, "N0", "1,234,568"},
        {1234.5, "N2", "1,234.50"},
        {-1234.5, "N1", "-1,234.5"},
        {0.256, "P1", "25.6 %"},
        {0.25, "0%", "25%"},
        {1.25, "0.#", "1.3"},
        {1.0, "0.#", "1"},
        {0.04, "0.#", "0"},
        {2.345, "0.##", "2.35"},
        {2.0, "0.##", "2"},
        {1.5, "0.00", "1.50"},
        {0.5, "#.##", ".5"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-0.1, "0", "0"},
        {12.3456, "00.0", "12.3"},
        {99.96, "0.0", "100.0"},
        {0.5, ".00", ".50"},
        {12345.0, "E2", "1.23E+004"},
        {12345.0, "e3", "1.235e+004"},
        {12345.0, "G3", "1.23E+04"},
        {0.000123, "G3", "0.000123"},
        {123.456, "G5", "123.46"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "N0", "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " " << c.format;
    // A float is cut to its own 7 digits first. Widened to double, 1.005f is about 1.004999995,
    // which would round down to "1.00".
    EXPECT_EQ(ToString(1.005f, "F2"), "1.01");
    // The exact value of 0.1f is about 0.10000000149, so printing its binary value to nine places
    // would end in 1.
    EXPECT_EQ(ToString(0.1f, "F9"), "0.100000000");  // a float's 7 digits, then zeros
}

TEST(FormatTest, DefaultFloatTextIsShortestRoundTrip) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case doubles[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {100.0, "100"},
        {-1.5, "-1.5"},
        {0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const Case& c : doubles) EXPECT_EQ(Format("{0}", c.value), c.expected);
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", 16777216.0f), "16777216");  // scientific only past the digits it needs
    // Both this value and 16777216 have exponent 7. That one needs eight digits and stays plain,
    // while this one needs a single digit and goes scientific.
    EXPECT_EQ(Format("{0}", 1e7f), "1E+07");
    EXPECT_EQ(Format("{0}", 1234567890123456.8), "1234567890123456.8");
    EXPECT_EQ(Format("{0}", 1.2345678901234568e17), "1.2345678901234568E+17");
    EXPECT_EQ(Format("{0}", 1.0f / 3), "0.33333334");
    EXPECT_EQ(Format("{0:R}", 0.3f), "0.3");
    EXPECT_EQ(ToString(2.5f), "2.5");
    // Each default text reads back to the same bits.
    for (double v : {0.1, 1.0 / 3, 2.0 / 3 * 1e-7, 6.02214076e23, 5e-324}) {
        std::string text = ToString(v);
        // Exact equality is intended here, as a text one digit too short would read back as a
        // neighbouring double. The list includes 5e-324, the smallest subnormal.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
    for (float v : {0.1f, 1.0f / 3, 3.4028235e38f, 1e-45f, 16777217.0f}) {
        std::string text = ToString(v);
        // strtof rounds straight to float, where strtod followed by a cast would round twice.
        // 16777217 has no float of its own and is already 16777216 when the loop gets it.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    }
}

}  // namespace
}  // namespace Engine
