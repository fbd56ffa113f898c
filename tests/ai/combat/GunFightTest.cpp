// One against one, guns only: the duel of Duel.h without stores, each fighter fighting with its gun until one goes
// down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ai/combat/Duel.h"

namespace sortie::test {
namespace {

using Outcome = DuelOutcome;

TEST(GunFightTest, SeedOneEndsWithinFourMinutesWithAKillCreditedToTheOtherFighter) {
    Duel duel(1);
    ASSERT_TRUE(duel.ready()) << "SORTIE_CONTENT names the content folder with both templates";
    const Outcome o = duel.Fight(240.0f);
    ASSERT_GT(o.downAt, 0.0f) << "neither fighter went down in 4 min";
    EXPECT_EQ(o.creditedTo, o.down == "F-16C" ? "MIG-29A" : "F-16C") << o.down << " down at " << o.downAt << " s";
}

TEST(GunFightTest, ASeedRepeatsItsKillTime) {
    // One after the other: the random state and the current world are shared.
    auto once = [] {
        Duel duel(1);
        return duel.Fight(240.0f);
    };
    const Outcome a = once();
    const Outcome b = once();
    ASSERT_GT(a.downAt, 0.0f);
    EXPECT_EQ(a.downAt, b.downAt);
    EXPECT_EQ(a.down, b.down);
}

// Guns only, about a third of the duels end in a kill within six minutes (half of the first ten seeds). The others are
// mostly head-on merges repeated every turn, each fighter turning as well as the other, the gun bearing only between
// its range and the collision-course break a second before each pass; a few are chases low down, where the chaser
// inside gun range flies its high yo-yo above the lead point and the gun never bears.
TEST(GunFightTest, MostSeedsEndWithAKillWithinSixMinutes) {
    std::vector<std::string> lines;
    int kills = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Duel duel(seed);
        ASSERT_TRUE(duel.ready());
        const Outcome o = duel.Fight(360.0f);
        const bool kill = o.downAt > 0.0f && !o.creditedTo.empty() && o.creditedTo != o.down;
        if (kill) ++kills;
        lines.push_back("seed " + std::to_string(seed) + ": " +
                        (o.downAt > 0.0f
                             ? o.down + " down at " + std::to_string(o.downAt) + " s by '" + o.creditedTo + "'"
                             : std::string("no result")));
    }
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    EXPECT_GE(kills, 5) << all;
}

}  // namespace
}  // namespace sortie::test
