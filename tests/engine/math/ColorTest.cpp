/*
 * Checks colour conversion between RGB and HSV in both directions, then colour arithmetic,
 * interpolation and grayscale. One table drives the conversions: each row holds a colour and its
 * hue, saturation and value, and must hold whichever side is the input. Hue is a fraction of a
 * full turn, so green sits at 1/3 and blue at 2/3.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace sortie::engine {
namespace {

struct HsvCase {
    Color rgb;
    float h;
    float s;
    float v;
};

// Names a failing row by its colour alone, through the Color printer in MathTestSupport.h.
void PrintTo(const HsvCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.rgb);
}

class ColorHsvTest : public ::testing::TestWithParam<HsvCase> {};

TEST_P(ColorHsvTest, ConvertsBothWays) {
    const HsvCase& c = GetParam();
    // No row expects -1, so an output that the conversion leaves unwritten fails the checks below.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
}

// Black and the gray have no hue of their own; the table pins it to 0. The last row by hand: the
// largest channel is 0.8 and the spread 0.6, so s = 0.6 / 0.8 = 0.75, and with blue largest h = (4
// + (0.2 - 0.4) / 0.6) / 6 = 11/18.
INSTANTIATE_TEST_SUITE_P(Table, ColorHsvTest,
                         ::testing::Values(HsvCase{Color::red(), 0, 1, 1}, HsvCase{Color::green(), 1.0f / 3, 1, 1},
                                           HsvCase{Color::blue(), 2.0f / 3, 1, 1}, HsvCase{{1, 1, 0}, 1.0f / 6, 1, 1},
                                           HsvCase{Color::magenta(), 5.0f / 6, 1, 1},
                                           HsvCase{{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, HsvCase{Color::black(), 0, 0, 0},
                                           HsvCase{{0.2f, 0.4f, 0.8f}, 11.0f / 18, 0.75f, 0.8f}));

TEST(ColorOperations, ArithmeticLerpAndGrayscale) {
    // Sums are not clamped and alpha takes part: 1 + 1 gives 2.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) * Color(1, 0, 0.5f, 1), Color(0.5f, 0, 0.25f, 1));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::white() / 4, Color(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());  // clamped
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::white(), 2), Color(2, 2, 2, 2));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red().grayscale(), 0.299f, 1e-6f);
    EXPECT_EQ(Color::gray(), Color::grey());
    EXPECT_NE(Color::black(), Color::clear());  // alpha counts
    // HDR values survive unless clamping is asked for.
    EXPECT_EQ(Color::HSVToRGB(0, 1, 2).r, 2.0f);
    EXPECT_EQ(Color::HSVToRGB(0, 1, 2, false).r, 1.0f);
    EXPECT_EQ(Color::HSVToRGB(1.5f, 1, 1), Color::cyan());  // hue wraps
}

}  // namespace
}  // namespace sortie::engine
