// The skin-friction terms and the cut-off's Mach term given back by the share are the formulas' own values to the
// bit, whatever was asked before: the same number again, a root term before the whole terms of its number, numbers
// that take each other's places, and numbers whose bits differ but compare equal.

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/flightkit/AerofoilDesign.h"
#include "game/flightkit/SkinDragShare.h"

namespace sortie::test {
namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// A question to the share, in the order asked.
struct Ask {
    enum class What { Terms, Root, Mach } what;
    double x;
};

// Every answer against the formula's.
void ExpectFormulas(SkinDragShare& share, const std::vector<Ask>& asks) {
    for (std::size_t i = 0; i < asks.size(); ++i) {
        const Ask& a = asks[i];
        switch (a.what) {
            case Ask::What::Terms: {
                const AerofoilDesign::SkinDragTerms got = share.Terms(a.x),
                                                    want = AerofoilDesign::EstimateSkinDragTerms(a.x);
                EXPECT_EQ(Bits(got.root), Bits(want.root)) << "terms at " << a.x << ", ask " << i;
                EXPECT_EQ(Bits(got.tip), Bits(want.tip)) << "terms at " << a.x << ", ask " << i;
                break;
            }
            case Ask::What::Root:
                EXPECT_EQ(Bits(share.RootTerm(a.x)), Bits(AerofoilDesign::EstimateRootSkinDragTerm(a.x)))
                    << "root term at " << a.x << ", ask " << i;
                break;
            case Ask::What::Mach:
                EXPECT_EQ(Bits(share.MachPower(a.x)), Bits(AerofoilDesign::ReCutoffMachPower(a.x)))
                    << "Mach power at " << a.x << ", ask " << i;
                break;
        }
    }
}

using W = Ask::What;

TEST(SkinDragShare, GivesTheFormulasValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<Ask>> cases = {
        // The same numbers again, as a mirror image asks them.
        {{W::Root, 3.86e7},
         {W::Terms, 3.08e7},
         {W::Terms, 2.31e7},
         {W::Root, 3.86e7},
         {W::Terms, 3.08e7},
         {W::Terms, 2.31e7}},
        // A root term kept alone, then the whole terms of its number (its tip term not worked out yet).
        {{W::Root, 1.5e7}, {W::Terms, 1.5e7}, {W::Root, 1.5e7}},
        {{W::Terms, 8.1e6}, {W::Root, 8.1e6}, {W::Terms, 8.1e6}},
        // Equal numbers of other bits, and numbers with no order.
        {{W::Terms, 0.0}, {W::Terms, -0.0}, {W::Root, -0.0}, {W::Terms, nan}, {W::Root, nan}, {W::Terms, 0.0}},
        // The Mach term on both sides of its threshold, and again.
        {{W::Mach, 0.95},
         {W::Mach, 0.95},
         {W::Mach, 0.8},
         {W::Mach, 0.95},
         {W::Mach, 1.2},
         {W::Mach, nan},
         {W::Mach, 0.9},
         {W::Mach, 0.9}},
    };
    for (const std::vector<Ask>& asks : cases) {
        SkinDragShare share;
        ExpectFormulas(share, asks);
    }
}

// More numbers than the share has places for, asked twice in turn and back: numbers falling in one place take it
// from each other, and every answer is still the formula's.
TEST(SkinDragShare, NumbersTakingEachOthersPlaces) {
    std::vector<Ask> asks;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 300; ++i) {
            const double re = 2.0e6 + 12345.678 * (pass == 0 ? i : 299 - i);
            asks.push_back({i % 3 == 0 ? W::Root : W::Terms, re});
            asks.push_back({W::Mach, 0.9 + 1e-4 * (i % 7)});
        }
    SkinDragShare share;
    ExpectFormulas(share, asks);
}

}  // namespace
}  // namespace sortie::test
