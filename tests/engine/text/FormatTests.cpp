/*
 * Pins down the text that Format gives numbers, strings and composite messages, down to the byte.
 * The tables send values and patterns through Format::ToString by way of ExpectAll and cover the
 * standard letters, custom placeholders, sections, rounding and integers too large for a double.
 * Further tests take the composite syntax, the errors for bad input and the rule that a failed
 * append leaves its output alone. The FormatShortcut tests then hold ToString against
 * ToStringGeneral over fixed lists and a repeatable pseudo-random sweep, since the quick path and
 * the general one must agree.
 */
#include "engine/text/Format.h"

#include "engine/text/FormatGeneral.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sortie::engine {
namespace {

// The value keeps the type it is written with, and that matters: 5 and 5.0 are different cases, as
// are 0.1 and 0.1f. Changing a literal's type changes what the row tests.
struct Case {
    FormatArg value;
    const char* pattern;
    const char* expected;
};

// The index goes into the message because many rows share a pattern and would otherwise be hard to
// tell apart.
void ExpectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Format::ToString(c.value, c.pattern), c.expected)
            << "case " << i << ", pattern \"" << c.pattern << '"';
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// Its magnitude, 2^63, is one more than the largest int64, so it cannot simply be negated and
// printed. The tables use it to keep that edge covered.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUInt64Max = std::numeric_limits<std::uint64_t>::max();

// The letter picks the format and its case carries over to the digits of X and the exponent mark
// of E and G. The number after it means decimals, least digits or significant digits, depending on
// the letter.
TEST(Format, StandardFormats) {
    // Some rows sit on an edge. 9.9996 with E3 rounds up to 10.000 and has to be shifted to
    // 1.000E+001. 12345 and 12355 are exact ties at the fourth digit and go to the even neighbour,
    // 1.234 and 1.236. G changes to exponent form once the exponent reaches the precision, so 99
    // stays plain with G2 and 100 becomes 1E+02; at the small end 0.00012 is still plain and
    // 1.2E-05 is not.
    ExpectAll({
        // F: fixed decimals, default 2.
        {1234.5678, "F2", "1234.57"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "f0", "1235"},
        {1.005, "F2", "1.00"},  // really 1.00499...
        {5, "F2", "5.00"},
        {-5, "F1", "-5.0"},
        // N and C: group separators, default 2 decimals, no currency symbol.
        {1234567.891, "N2", "1,234,567.89"},
        {1234567.891, "N", "1,234,567.89"},
        {-1234.5, "n1", "-1,234.5"},
        {999.5, "N0", "1,000"},
        {123, "N0", "123"},
        {1234, "N0", "1,234"},
        {0, "N0", "0"},
        {0.5, "N2", "0.50"},
        {1234.567, "C", "1,234.57"},
        {-1234.567, "C0", "-1,235"},
        // P: times 100, " %" suffix.
        {0.256, "P1", "25.6 %"},
        {0.5, "P", "50.00 %"},
        {-0.5, "P0", "-50 %"},
        {12.3456, "P0", "1,235 %"},
        {1, "P0", "100 %"},
        // D: integers, minimum digits.
        {42, "D", "42"},
        {42, "D5", "00042"},
        {-42, "d5", "-00042"},
        {0, "D", "0"},
        {123456, "D2", "123456"},
        // X: hexadecimal in the width of the type it came in.
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {std::int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
        {std::int16_t{-2}, "X", "FFFE"},
        {std::int8_t{-1}, "x", "ff"},
        {std::uint8_t{255}, "X", "FF"},
        {kUInt64Max, "X", "FFFFFFFFFFFFFFFF"},
        {26, "x0", "1a"},  // a letter and digits is always a standard format
        // E: one digit, n decimals, sign and three exponent digits.
        {1234.56, "E", "1.234560E+003"},
        {1234.56, "e2", "1.23e+003"},
        {0.00012345, "E1", "1.2E-004"},
        {0.0, "E2", "0.00E+000"},
        {-1234.56, "E0", "-1E+003"},
        {1e100, "E3", "1.000E+100"},
        {9.9996, "E3", "1.000E+001"},
        {12345, "E3", "1.234E+004"},
        {12355, "E3", "1.236E+004"},
        // G: significant digits, exponent form from the precision on.
        {1234.5, "G", "1234.5"},
        {12345.6789, "G3", "1.23E+04"},
        {123.456, "G4", "123.5"},
        {99.0, "G2", "99"},
        {100.0, "G2", "1E+02"},
        {1e-7, "g", "1e-07"},
        {0.00012345, "G2", "0.00012"},
        {0.000012345, "G2", "1.2E-05"},
        {123456, "G", "123456"},
        {123456, "G2", "1.2E+05"},
        {123456, "G10", "123456"},
        // R: shortest round trip.
        {0.1, "R", "0.1"},
        {1.0 / 3, "r", "0.3333333333333333"},
        {-7, "R", "-7"},
        // Not a number and infinities whatever the pattern.
        {kNaN, "F2", "NaN"},
        {kNaN, "", "NaN"},
        {kInf, "N0", "Infinity"},
        {-kInf, "0.0", "-Infinity"},
        {-kInf, "E2", "-Infinity"},
    });
}

// The empty pattern gives the fewest digits that read back as the same double. Plain notation
// holds from 0.0001 up to 15 integer digits; 0.00001 and 1e15 are the first values past either
// end. Booleans, characters and strings ignore the pattern altogether.
TEST(Format, DefaultTextIsShortestRoundTrip) {
    ExpectAll({
        {1.5, "", "1.5"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1.0 / 3, "", "0.3333333333333333"},
        {100.0, "", "100"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {123456789012345.0, "", "123456789012345"},
        {1e15, "", "1E+15"},
        {1e23, "", "1E+23"},
        {-2.5e-10, "", "-2.5E-10"},
        {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
        {5e-324, "", "5E-324"},
        {0.0, "", "0"},
        {-0.0, "", "-0"},
        {-17, "", "-17"},
        {true, "", "True"},
        {false, "0.0", "False"},
        {'x', "", "x"},
        {"text", "0.0", "text"},
    });
}

// A float needs fewer digits than a double to be told from its neighbours, so a third ends after
// eight. The exponent form starts earlier too, at 1e7 instead of 1e15. The empty pattern, R and a
// bare G work on the float itself, so widening the value to double too early would print
// 0.10000000149011612 for 0.1f.
TEST(Format, FloatDefaultTextIsShortestAsFloat) {
    ExpectAll({
        {0.1f, "", "0.1"},
        {1.0f / 3.0f, "", "0.33333334"},
        {1e-5f, "", "1E-05"},
        {0.0001f, "", "0.0001"},
        {123456789.0f, "", "1.2345679E+08"},
        {1234567.0f, "", "1234567"},
        {1e7f, "", "1E+07"},
        {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
        {-0.0f, "", "-0"},
        {0.1f, "R", "0.1"},
        {2.5f, "G", "2.5"},
        // Every other pattern sees the float's exact binary value.
        {0.1f, "F10", "0.1000000015"},
        {0.1f, "G9", "0.100000001"},
        {2.5f, "0", "2"},
    });
    // Number must make the same distinction as ToString: shortest text without a pattern, exact
    // binary value with one.
    EXPECT_EQ(Format::Number(0.1f), "0.1");
    EXPECT_EQ(Format::Number(0.1f, "0.0000000000"), "0.1000000015");
}

// A 0 forces a digit at its place, while # shows one only where the number has it, so 0 with "#"
// prints nothing. The integer part is not cut: 123 with "00" stays 123.
TEST(Format, CustomPlaceholders) {
    // A 0 also forces the # places between it and the point, so 1.5 with "0.#0" gives 1.50 and 5
    // with "0#" gives 05. Only the first point counts: "00.00.00" is read as two integer places
    // and four decimals, which turns 3 into 03.0000.
    ExpectAll({
        {1234.5678, "0.0", "1234.6"},
        {1234.5678, "0.00", "1234.57"},
        {1234.5678, "0", "1235"},
        {5, "00", "05"},
        {123, "00", "123"},
        {1.5, "000.00", "001.50"},
        {0, "#", ""},
        {5, "#", "5"},
        {0.5, "#.##", ".5"},
        {0.0, "#.##", ""},
        {1.0, "0.##", "1"},
        {1.5, "0.##", "1.5"},
        {1.256, "0.##", "1.26"},
        {2.0, "0.0#", "2.0"},
        {1.5, "0.#0", "1.50"},
        {5, "0#", "05"},
        {1.5, ".00", "1.50"},
        {0.5, ".00", ".50"},
        {1.5, "0..0", "1.5"},
        {123456, "0", "123456"},
        {3, "00.00.00", "03.0000"},
    });
}

// A comma has two meanings. Between digit places it asks for groups of three; directly before the
// point or the end of the number each one divides by 1000. "#,##0,," does both: 1234567890 becomes
// 1234.56789, is rounded and printed as 1,235.
TEST(Format, CustomGroupingAndScaling) {
    // The scaled rows show that nothing is dropped before rounding. 2500 is 2.5, a tie that goes
    // to 2, while 2500.5 is 2.5005 and goes to 3. Cutting off the fraction first would give 2 for
    // both.
    ExpectAll({
        {1234567, "#,##0", "1,234,567"},
        {12345678.0, "#,##0", "12,345,678"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0, "#,##0", "0"},
        {0, "#,#", ""},
        {1234, "0,0", "1,234"},
        {5, "0,000", "0,005"},
        {-1234567, "#,##0", "-1,234,567"},
        {1234567890.0, "#,##0,,", "1,235"},
        {1234567, "0,,.00", "1.23"},
        {123, ",0", "123"},
        // Scaling rounds the exact value half to even, the fraction included.
        {1500.0, "0,", "2"},
        {2500.0, "0,", "2"},
        {2500.5, "0,", "3"},
        {2500, "0,", "2"},
        {2501, "0,", "3"},
        {3500, "0,", "4"},
        {400, "0,", "0"},
    });
}

// Each percent sign multiplies by 100, wherever it stands in the pattern, so two of them turn 3
// into 30000. The permille sign, three bytes in UTF-8, multiplies by 1000. A sign that is quoted
// or escaped is plain text and leaves the value alone.
TEST(Format, CustomPercentAndPermille) {
    ExpectAll({
        {0.256, "0.0%", "25.6%"},
        {0.5, "0%", "50%"},
        {0.125, "0%", "12%"},
        {0.135, "0%", "14%"},  // really 0.13500000000000000888
        {0.0256, "0.0\xE2\x80\xB0", "25.6\xE2\x80\xB0"},
        {0.5, "% 0", "% 50"},
        {3, "0%%", "30000%%"},
        {5, "0\\%", "5%"},
        {5, "'%'0", "%5"},
    });
}

// The integer places set how many digits stand before the point: 12345 with "00.0E+0" is 12.3E+3.
// E+ always writes the exponent's sign, E- only a negative one, and the zeros after it give the
// least number of exponent digits. Rounding can carry over into the exponent, as when 9.96 becomes
// 1.0E+1.
TEST(Format, CustomExponent) {
    ExpectAll({
        {12345.0, "0.00E+00", "1.23E+04"},
        {12345, "0.0E-0", "1.2E4"},
        {12345.0, "00.0E+0", "12.3E+3"},
        {0.00012345, "0.0e0", "1.2e-4"},
        {0.00012345, "0.0E+0", "1.2E-4"},
        {0.0, "0.0E+00", "0.0E+00"},
        {1.5e300, "0.0E+000", "1.5E+300"},
        {9.96, "0.0E+0", "1.0E+1"},
        {-12345.0, "0.#E0", "-1.2E4"},
        {0.5, "0.0E+00 'dB'", "5.0E-01 dB"},
        {3, "0 East", "3 East"},  // an E without a 0 is a literal
    });
}

// Quotes and backslashes take away a character's special meaning. In "0'.'0" the point is text, so
// both zeros are integer places and 12 prints as 1.2; a quoted semicolon likewise starts no
// section. The minus goes in front of the whole pattern, hence -(5), and a pattern without digit
// places prints its text and no number.
TEST(Format, CustomLiterals) {
    ExpectAll({
        {42, "0 'kts'", "42 kts"},
        {42, "\"alt \"0", "alt 42"},
        {5, "\\#0", "#5"},
        {7, "[0]", "[7]"},
        {3, "~0", "~3"},
        {1.5, "0.0 m/s", "1.5 m/s"},
        {350, "#0' ft'", "350 ft"},
        {12, "0'.'0", "1.2"},
        {12, "0';'0", "1;2"},
        {1, "'a;b'0", "a;b1"},
        {-5, "(0)", "-(5)"},
        {5, "abc", "abc"},
        {5, "0\xC2\xB0", "5\xC2\xB0"},  // UTF-8 passes through
    });
}

// Up to three sections serve positive, negative and zero values, and a fourth is ignored. The
// negative section prints the value without its minus, because the pattern is expected to show the
// sign itself.
TEST(Format, Sections) {
    // The choice depends on the rounded value. 0.4 with "+0;-0;0" rounds to 0 and moves to the
    // zero section, so it prints 0 and not +0. Where there is no third section, or it is empty,
    // the first one serves for zero.
    ExpectAll({
        {5, "+0;-0;0", "+5"},
        {-5, "+0;-0;0", "-5"},
        {0, "+0;-0;0", "0"},
        {0.4, "+0;-0;0", "0"},
        {-0.4, "+0;-0;0", "0"},
        {-0.0, "+0;-0;0", "0"},
        {-1.25, "0.0;(0.0)", "(1.2)"},
        {1.25, "0.0;(0.0)", "1.2"},
        {-0.04, "0.0;(0.0)", "0.0"},  // rounds to zero in the negative section: first section, no sign
        {-3, "0;(0)", "(3)"},
        {-5, "0;neg", "neg"},
        {-5, "0;;zero", "-5"},  // empty negative section: the first one with a minus
        {0, "0;;zero", "zero"},
        {1, "pos;neg;zero", "pos"},
        {-1, "pos;neg;zero", "neg"},
        {0.0, "pos;neg;zero", "zero"},
        {0, "0.00;(0.00);", "0.00"},
        {0, "#,##0.00;(#,##0.00);-", "-"},
        {-1234.5, "#,##0.00;(#,##0.00);-", "(1,234.50)"},
        {0.001, "#,##0.00;(#,##0.00);-", "-"},
        {7, "a;b;c;d", "a"},
    });
}

// Ties are judged on the exact binary value and not on the decimal text in the source. 0.25 is a
// true tie and goes to the even 0.2, while 0.35 is stored slightly below and 0.45 slightly above,
// so they go to 0.3 and 0.5. Rounding a shortened decimal form instead would make these rows fail.
TEST(Format, RoundsHalfToEvenOnTheExactValue) {
    ExpectAll({
        {0.5, "0", "0"},
        {1.5, "0", "2"},
        {2.5, "0", "2"},
        {3.5, "0", "4"},
        {-2.5, "0", "-2"},
        {-3.5, "0", "-4"},
        {2.5, "F0", "2"},
        {0.25, "0.0", "0.2"},
        {0.35, "0.0", "0.3"},  // really 0.34999...
        {0.45, "0.0", "0.5"},  // really 0.45000000000000001
        {0.15, "0.0", "0.1"},  // really 0.14999...
        {0.25, "F1", "0.2"},
        {0.125, "F2", "0.12"},
        {0.375, "F2", "0.38"},
        {1.0625, "0.000", "1.062"},
        {1.0005, "0.000", "1.000"},
        {1234566.5, "N0", "1,234,566"},
        {1234567.5, "N0", "1,234,568"},
        {0.125, "P0", "12 %"},
        {250.25, "0.0", "250.2"},
        {2.5, "E0", "2E+000"},
        {3.5, "E0", "4E+000"},
        {2.5, "G1", "2"},
        {25.0, "G1", "2E+01"},
        {35.0, "G1", "4E+01"},
        {0.0625, "0.00E0", "6.25E-2"},
        {0.0625, "0.0E0", "6.2E-2"},
        {9.5, "0", "10"},
        {99.95, "0.0", "100.0"},  // really 99.950000000000003
    });
}

// The sign belongs to the value before rounding, and negative zero has one too; the integer 0 has
// none. The last row is the exception: a zero section takes over and prints its own text without a
// sign.
TEST(Format, NegativeValuesThatRoundToZeroKeepTheirSign) {
    ExpectAll({
        {-0.4, "0", "-0"},
        {-0.5, "0", "-0"},
        {-0.04, "0.0", "-0.0"},
        {-0.04, "F1", "-0.0"},
        {-0.4, "N0", "-0"},
        {-0.0, "0", "-0"},
        {-0.0, "F2", "-0.00"},
        {-0.0, "E1", "-0.0E+000"},
        {0.0, "0", "0"},
        {0, "0", "0"},
        {-0.4, "0;;zero", "zero"},
    });
}

// Integers must not pass through a double on their way to text. 2^53 + 1 would come out ending in
// 2, and the largest int64 would be rounded to 2^63. Scaling is exact as well: P0 multiplies by
// 100 beyond the range where a double holds each integer.
TEST(Format, LargeIntegersAreExact) {
    constexpr std::int64_t kAboveDouble = 9007199254740993;  // 2^53 + 1 has no double
    ExpectAll({
        {kInt64Max, "", "9223372036854775807"},
        {kInt64Max, "0", "9223372036854775807"},
        {kInt64Max, "N0", "9,223,372,036,854,775,807"},
        {kInt64Min, "0", "-9223372036854775808"},
        {kInt64Min, "D", "-9223372036854775808"},
        {kInt64Min, "X", "8000000000000000"},
        {kUInt64Max, "#,##0", "18,446,744,073,709,551,615"},
        {kUInt64Max, "D", "18446744073709551615"},
        {kAboveDouble, "0", "9007199254740993"},
        {kAboveDouble, "F0", "9007199254740993"},
        {kAboveDouble, "E3", "9.007E+015"},
        {kAboveDouble, "P0", "900,719,925,474,099,300 %"},
        {kInt64Max, "0,", "9223372036854776"},
        {kInt64Max, "G3", "9.22E+18"},
    });
    // The same values again through Number, which has to accept each integer type without widening
    // it to double.
    EXPECT_EQ(Format::Number(kAboveDouble, "0"), "9007199254740993");
    EXPECT_EQ(Format::Number(kUInt64Max, "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(Format::Number(-7, "D3"), "-007");
    EXPECT_EQ(Format::Number(7u, "D3"), "007");
    // The type sets the width for X: a short gives four digits, where an int of the same value
    // gives eight.
    EXPECT_EQ(Format::Number(static_cast<short>(-1), "X"), "FFFF");
}

// The arguments are held as a list, since a composite string may use several, repeat one or use
// none.
struct CompositeCase {
    const char* composite;
    std::vector<FormatArg> args;
    const char* expected;
};

// An item is an index, then optionally a comma with a width and a colon with a pattern. A positive
// width aligns right and a negative one left; a text longer than the width is kept whole.
TEST(Format, CompositeStrings) {
    const std::string owned = "owned";
    // Doubled braces stand for one, also within an item's pattern. In "{0:0}}}" the first closing
    // brace ends the item and the next two print as one, giving 5}. The permille row prints two
    // characters in four bytes; counted in characters it gets one space to fill a width of 3,
    // counted in bytes it would get none.
    const std::vector<CompositeCase> cases = {
        {"{0}", {5}, "5"},
        {"{0:0.0}", {1.25}, "1.2"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,6:F1}]", {3.14159}, "[   3.1]"},
        {"[{0,-6:0.0}]", {3.14159}, "[3.1   ]"},
        {"[{0,2}]", {12345}, "[12345]"},
        {"[{0 , -4 }]", {7}, "[7   ]"},
        {"[{0,3:0\xE2\x80\xB0}]", {0.005}, "[ 5\xE2\x80\xB0]"},  // width counts characters, not bytes
        {"{{0}}", {}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"a}}b{{c", {}, "a}b{c"},
        {"{1} {0}", {"a", "b"}, "b a"},
        {"{0} {0:00}", {5}, "5 05"},
        {"{0:}", {1.5}, "1.5"},
        {"{0:0}}}", {5}, "5}"},
        {"{0:'{{'0}", {5}, "{5"},
        {"{0} {1} {2}", {true, 'x', owned}, "True x owned"},
        {"{0:0.0}", {"abc"}, "abc"},
        {"Alt {0:#,##0} ft, {1:F1} kts, {2:P0}", {12345, 250.25, 0.5}, "Alt 12,345 ft, 250.2 kts, 50 %"},
        {"", {}, ""},
        {"no items", {1}, "no items"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Format::Composite(cases[i].composite, cases[i].args), cases[i].expected)
            << "case " << i << ": " << cases[i].composite;
    }
}

TEST(Format, StringTakesEveryArgumentType) {
    const std::string name = "Viper";
    // One call mixes signed and unsigned integers, both floating types and both string types, so
    // each conversion to an argument has to compile and also print correctly.
    EXPECT_EQ(Format::String("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}", static_cast<short>(-1), 2u, 3LL, 4ULL, 0.5f, 0.25, name,
                             std::string_view("sv")),
              "-1|2|3|4|0.5|0.25|Viper|sv");
    EXPECT_EQ(Format::String("{0:00}:{1:00}", 7, 5), "07:05");
    EXPECT_EQ(Format::String("plain"), "plain");
}

TEST(Format, BadCompositeThrows) {
    // A single argument makes 0 the only valid index, so "{1}" fails for being just past the end
    // while the other strings fail on their syntax or on oversized numbers.
    const std::vector<FormatArg> one = {1};
    for (const char* bad : {"{0", "{", "{1}", "}", "a}b", "{a}", "{-1}", "{0,}", "{0,x}", "{0:0", "{0{}", "{0:{}",
                            "{0 1}", "{99999999}", "{0,99999999}"}) {
        EXPECT_THROW(Format::Composite(bad, one), std::invalid_argument) << bad;
    }
    EXPECT_THROW(Format::String("{0}"), std::invalid_argument);
    // Caught by hand because the text matters here: it must name the missing index and quote the
    // whole composite string, so that the faulty message can be found. FAIL covers the case where
    // nothing is thrown.
    try {
        Format::String("speed {2}", 1, 2);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("index 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("speed {2}"), std::string::npos) << e.what();
    }
}

TEST(Format, BadPatternThrows) {
    // The expected text is unused in these rows. D and X accept integers alone, and that is
    // checked before the value is looked at, so even NaN with D throws. The row "0;'x" shows that
    // the whole pattern is checked: 5 would use the first section, yet the open quote in the
    // second is still an error.
    const std::vector<Case> bad = {
        {1.5, "D", ""},   {1.5f, "D2", ""},  {1.5, "X", ""}, {kNaN, "D", ""}, {5, "Z", ""},    {5, "F1000", ""},
        {5, "0'abc", ""}, {5, "0\"abc", ""}, {5, "0\\", ""}, {5, "0;'x", ""}, {5.0, "A2", ""},
    };
    for (const Case& c : bad) {
        EXPECT_THROW(Format::ToString(c.value, c.pattern), std::invalid_argument) << c.pattern;
    }
    // 999 is the highest precision accepted. The length is one digit, the point and 999 decimals.
    EXPECT_EQ(Format::Number(5, "F999").size(), 1u + 1u + 999u);
    // Leading zeros do not count towards the limit, so four digits that come to 999 are still
    // allowed.
    EXPECT_EQ(Format::Number(5, "F0999"), Format::Number(5, "F999"));
}

TEST(Format, AppendLeavesOutputUnchangedOnError) {
    std::string out = "keep";
    EXPECT_THROW(Format::Append(out, 1.5, "D"), std::invalid_argument);
    EXPECT_EQ(out, "keep");
    const std::vector<FormatArg> args = {1};
    // The first item is valid and the second is not. Output written piece by piece would leave a 1
    // behind, so the text must be complete before it reaches out.
    EXPECT_THROW(Format::AppendComposite(out, "{0} then {1}", args), std::invalid_argument);
    EXPECT_EQ(out, "keep");
    Format::AppendComposite(out, " {0:00}", args);
    Format::Append(out, 2.5, "F1");
    // After the failures the string is still usable: " 01" and "2.5" are added directly behind
    // "keep".
    EXPECT_EQ(out, "keep 012.5");
}

TEST(Format, ExtremePatternsStayBounded) {
    // Precisions and placeholders past a double's digits only pad with zeros.
    const std::string tiny = Format::Number(5e-324, "F999");
    // The first digit other than zero comes at the 324th decimal, so the start of the text is
    // zeros, but the length must still be exact.
    EXPECT_EQ(tiny.size(), 1u + 1u + 999u);
    EXPECT_EQ(tiny.substr(0, 6), "0.0000");
    // The largest double has 309 digits before the point, a multiple of three, so the first group
    // is a full one.
    const std::string huge = Format::Number(std::numeric_limits<double>::max(), "N999");
    EXPECT_EQ(huge.substr(0, 25), "179,769,313,486,231,570,8");
    EXPECT_EQ(Format::Number(1.0, "0." + std::string(1500, '0')).size(), 1502u);
    // Two hundred commas divide by 1000 to the power of 200, which is 1e600. The scaling has to
    // end at 0 without overflowing on the way.
    EXPECT_EQ(Format::Number(1e300, "0" + std::string(200, ',')), "0");
    // The last five characters are the exponent, E+000.
    EXPECT_EQ(Format::Number(1.5, "E999").size(), 1u + 1u + 999u + 5u);
}

// The fixed patterns the cockpit prints every fraction of a second ("0.0", "0.00", "P1", ...) take a shortcut; it must
// print what the general routine prints, byte for byte.
const std::vector<std::string> kShortcutPatterns = {"0",
                                                    "00",
                                                    "000",
                                                    "0.0",
                                                    "0.00",
                                                    "0.000",
                                                    "00.00",
                                                    "0.00000000000",
                                                    "0.000000000000",
                                                    "F",
                                                    "F0",
                                                    "F1",
                                                    "F2",
                                                    "f3",
                                                    "F9",
                                                    "F10",
                                                    "N",
                                                    "N0",
                                                    "N1",
                                                    "n2",
                                                    "C",
                                                    "C0",
                                                    "P",
                                                    "P0",
                                                    "P1",
                                                    "p2",
                                                    "P9",
                                                    "P10",
                                                    "0.",
                                                    "#.00",
                                                    "0.0#",
                                                    "F01"};

// Runs one value through the whole pattern list and compares the public entry with the general
// routine. No expected text is written down, so values can be added freely; whether the general
// routine itself is right is the business of the tables above.
void ExpectSameAsGeneral(const FormatArg& value, const char* what) {
    for (const std::string& pattern : kShortcutPatterns) {
        EXPECT_EQ(Format::ToString(value, pattern), Format::ToStringGeneral(value, pattern))
            << what << ", pattern \"" << pattern << '"';
    }
}

TEST(FormatShortcut, FixedPatternsPrintAsTheGeneralRoutine) {
    // Chosen around the places where a quick path could go wrong: ties, values that round up to
    // another digit or group, both zeros, numbers that vanish at the given precision, and the
    // nearest doubles on either side of 1e7.
    const double doubles[] = {0.0,
                              -0.0,
                              0.5,
                              1.5,
                              2.5,
                              -2.5,
                              0.125,
                              0.375,
                              -0.125,
                              0.0625,
                              0.05,
                              0.005,
                              0.015,
                              1.005,
                              0.35,
                              0.45,
                              99.95,
                              999.5,
                              9.995,
                              999999.5,
                              1234566.5,
                              1234567.5,
                              -0.04,
                              -0.4,
                              -0.5,
                              1e-5,
                              4.9999999e-5,
                              5e-5,
                              1e-300,
                              -1e-300,
                              5e-324,
                              std::nextafter(1e7, 0.0),
                              1e7,
                              -1e7,
                              std::nextafter(1e7, 2e7),
                              9999999.995,
                              1e15,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              kNaN,
                              -kNaN,
                              kInf,
                              -kInf};
    // R names the value exactly in the failure message. The temporary string behind c_str() lives
    // until the call has returned, which is as long as it is needed.
    for (const double d : doubles)
        ExpectSameAsGeneral(d, ("double " + Format::Number(d, "R")).c_str());

    // Passed as float and not widened here, because a float may take its own way through the
    // formatter.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            2.675f,
                            -2.675f,
                            0.95f,
                            1.0f / 3,
                            1e-8f,
                            0.8f,
                            0.256f,
                            9999999.0f,
                            1e7f,
                            1e20f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    for (const float f : floats)
        ExpectSameAsGeneral(f, ("float " + Format::Number(f, "R")).c_str());

    // Integers from their exact value, on both sides of the shortcut's reach.
    const std::int64_t integers[] = {0, 1, -1, 5, -5, 59, 1234567, 9999999, -9999999, 10000000, kInt64Max, kInt64Min};
    for (const std::int64_t i : integers) {
        ExpectSameAsGeneral(i, ("integer " + std::to_string(i)).c_str());
        // The cast keeps the low 32 bits, so the small values come through unchanged while the two
        // int64 extremes turn into -1 and 0.
        ExpectSameAsGeneral(static_cast<int>(i), ("int " + std::to_string(static_cast<int>(i))).c_str());
    }
    ExpectSameAsGeneral(kUInt64Max, "uint64 max");
    ExpectSameAsGeneral(std::uint64_t{9999999}, "uint64 9999999");
}

TEST(FormatShortcut, SweepOfMagnitudesAndTies) {
    // A fixed pseudo-random walk over magnitudes from 1e-9 to 1e9, and exact binary ties (i / 2^j) that
    // half-to-even rounding must settle on the exact value.
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    // A xorshift generator: the same start gives the same values on each run, so a failure can be
    // repeated. The state must not be zero, because shifts and xors would keep it zero for good.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 3000; ++i) {
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and the division by 2^53
        // brings the result below 1.
        const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;  // [0, 1)
        // The remainder is turned into an int before 9 is taken off; in unsigned arithmetic a
        // small one would wrap round instead of going negative. The exponents run from -9 to 9.
        const double magnitude = std::pow(10.0, static_cast<int>(next() % 19) - 9);
        const double d = (next() & 1 ? -1.0 : 1.0) * unit * magnitude;
        ExpectSameAsGeneral(d, ("double " + Format::Number(d, "R")).c_str());
        // The float is a different value from d after rounding, and is compared as a case of its
        // own.
        ExpectSameAsGeneral(static_cast<float>(d), ("float " + Format::Number(static_cast<float>(d), "R")).c_str());
    }
    for (int j = 1; j <= 14; ++j) {
        for (int k = 0; k < 40; ++k) {
            // Dividing by a power of two is exact: 5 with j = 1 is 2.5, a true tie for "0". Larger
            // j moves the last binary digit further down, so longer patterns meet ties too.
            const double tie = std::ldexp(static_cast<double>(next() % 200000), -j);
            ExpectSameAsGeneral(tie, ("tie " + Format::Number(tie, "R")).c_str());
            ExpectSameAsGeneral(-tie, ("tie " + Format::Number(-tie, "R")).c_str());
        }
    }
}

// The expected texts are written out here, so an error shared by the shortcut and the general
// routine would still be noticed.
TEST(FormatShortcut, CockpitReadouts) {
    // The float rows depend on the exact stored value: 0.9995f lies just below its decimal form
    // and prints 99.9 %, while 0.99951f rounds up to 100.0 %. 12.25f and 12.75f are true ties and
    // go to the even digits 2 and 8. Rows such as 999999.5 with N0 gain a digit and with it a new
    // group, 1,000,000, so separators must be placed after rounding.
    ExpectAll({
        {0.8449999f, "0.00", "0.84"},
        {0.855f, "0.00", "0.86"},  // really 0.85500001907...
        {-0.0f, "0.0", "-0.0"},
        {-0.04f, "0.0", "-0.0"},
        {12.25f, "0.0", "12.2"},
        {12.75f, "0.0", "12.8"},
        {0.9995f, "P1", "99.9 %"},  // really 0.99949997663...
        {0.99951f, "P1", "100.0 %"},
        {0.0f, "P1", "0.0 %"},
        {12.3456, "P1", "1,234.6 %"},
        {9999.9951, "P1", "999,999.5 %"},
        {999.5, "N0", "1,000"},
        {999999.5, "N0", "1,000,000"},
        {-999999.5, "N1", "-999,999.5"},
        {5.0, "000", "005"},
        {1234.5, "00.00", "1234.50"},
        {kNaN, "0.00", "NaN"},
        {-kInf, "P1", "-Infinity"},
        {kInf, "0.0", "Infinity"},
        {7, "00", "07"},
        {-7, "00", "-07"},
        {0, "0.0", "0.0"},
        {1234, "N1", "1,234.0"},
        {1, "P1", "100.0 %"},
        {std::uint64_t{42}, "F2", "42.00"},
    });
}

}  // namespace
}  // namespace sortie::engine
