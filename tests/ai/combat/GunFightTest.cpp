// One against one, guns only: the duel of Duel.h without stores, each fighter fighting with its gun until one goes
// down.
//
// The fight is chaotic. Most duels are head-on merges repeated every turn, each fighter turning as well as the other,
// the gun bearing only between its range and the collision-course break a second before each pass; a few are chases
// low down, where the chaser inside gun range flies its high yo-yo above the lead point and the gun never bears. A
// change in the last bits of a flight moves those short gun windows and with them which seeds end in a kill (about a
// third of them do), so these cases ask about many seeds, never about one.

#include <gtest/gtest.h>

#include <string>

#include "tests/ai/combat/Duel.h"

namespace sortie::test {
namespace {

using Outcome = DuelOutcome;

constexpr unsigned kSeeds = 40;

TEST(GunFightTest, ASeedRepeatsItsKillTime) {
    // One after the other: the random state and the current world are shared.
    auto once = [](unsigned seed) {
        Duel duel(seed);
        EXPECT_TRUE(duel.ready()) << "SORTIE_CONTENT names the content folder with both templates";
        return duel.Fight(240.0f);
    };
    unsigned seed = 1;
    Outcome a = once(seed);
    while (a.downAt <= 0.0f && seed < kSeeds)
        a = once(++seed);
    ASSERT_GT(a.downAt, 0.0f) << "no fighter went down in 4 min in any of " << kSeeds << " seeds";
    const Outcome b = once(seed);
    EXPECT_EQ(a.downAt, b.downAt) << "seed " << seed;
    EXPECT_EQ(a.down, b.down) << "seed " << seed;
    EXPECT_EQ(a.creditedTo, b.creditedTo) << "seed " << seed;
}

// A fighter shot down is credited to the other; a fighter that flies into the ground or the other aircraft is
// credited to itself or to nobody. The bar is well under the third of the seeds that end in a kill, so that a
// reshuffle of the seeds passes and a gun, lead point or damage that stops working does not.
TEST(GunFightTest, ManySeedsEndWithAKillCreditedToTheOtherFighterWithinSixMinutes) {
    std::string all;
    int kills = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Duel duel(seed);
        ASSERT_TRUE(duel.ready()) << "SORTIE_CONTENT names the content folder with both templates";
        const Outcome o = duel.Fight(360.0f);
        if (o.Kill()) ++kills;
        all += "seed " + std::to_string(seed) + ": " + o.Text() + "\n";
        if (o.downAt > 0.0f) {
            const std::string other = o.down == "F-16C" ? "MIG-29A" : "F-16C";
            EXPECT_TRUE(o.creditedTo == other || o.creditedTo == o.down || o.creditedTo.empty())
                << "seed " << seed << ": " << o.Text();
        }
    }
    EXPECT_GE(kills, 6) << all;
}

}  // namespace
}  // namespace sortie::test
