#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flightkit/SameText.h"

namespace sortie {
namespace {

// Every pair of a set of names around the word-wise compare's edges (lengths 0 to 3, 4 to 7, 8 to 16, past 16; the
// same length differing at the first, a middle or the last character) gives the string comparison's answer.
TEST(SameTextTest, AgreesWithStringEqualityAcrossLengthsAndPositions) {
    std::vector<std::string> names = {"",
                                      "A",
                                      "B",
                                      "Up",
                                      "Uq",
                                      "Gun",
                                      "Open",
                                      "Opem",
                                      "Travel",
                                      "Trivel",
                                      "Flap 1",
                                      "Wing Swp",
                                      "Wing Swq",
                                      "Engine Nozzle",
                                      "Engine Muzzle",
                                      "Xngine Nozzle",
                                      "Engine Nozzlf",
                                      "Speed Brake Open",
                                      "Speed Brake Opem",
                                      "Landing Gear Retract",
                                      "Landing Gear Retrack",
                                      "Landing Gear Betract"};
    // Copies keep equal pairs apart in memory, as a cached name and its source are.
    const std::vector<std::string> copies(names.begin(), names.end());
    for (const std::string& a : names)
        for (const std::string& b : copies)
            EXPECT_EQ(SameText(a, b), a == b) << '"' << a << "\" \"" << b << '"';
}

}  // namespace
}  // namespace sortie
