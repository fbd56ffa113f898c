/*
 * Checks how a weapon's damage becomes messages: which pairs of damage and side are sent, which
 * objects of a parent and child tree receive them, and how a float side turns into an integer.
 * DamageProbe components stand on the receiving objects and record what arrives, so the tests
 * compare those records with the expected ones.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/weapons/ordnance/WeaponDamage.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

class WeaponDamageTest : public WeaponsTest {};

// What a weapon sends is what a receiver may trust: pairs that deal nothing, or that no receiver may take, are not
// sent at all.
TEST_F(WeaponDamageTest, OnlyPairsWithAPositiveFiniteDamageAndASideAreSent) {
    GameObject* unit = Make("Unit");
    auto* probe = unit->AddComponent<DamageProbe>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A pair can be dropped in two ways: zero damage or side -1 goes quietly, while negative or
    // non-finite damage and sides such as 3 or -2 also log a warning. Side 0 is sent like 1 and 2.
    struct Case {
        float damage;
        int side;
        bool sent;
        bool warned;
    };
    for (const Case& c :
         {Case{7, 1, true, false}, Case{7, 2, true, false}, Case{60, 0, true, false}, Case{7, -1, false, false},
          Case{0, 1, false, false}, Case{-5, 1, false, true}, Case{nan, 1, false, true}, Case{inf, 2, false, true},
          Case{7, 3, false, true}, Case{7, -2, false, true}, Case{7, WeaponDamage::Side(nan), false, true}}) {
        // Probe and log are emptied for each case because the checks below use absolute counts.
        probe->entries.clear();
        log.Clear();
        EXPECT_EQ(WeaponDamage::Deal(unit, c.damage, c.side, nullptr, "Fencer 1", WeaponDamage::Reach::Up), c.sent)
            << c.damage << " / " << c.side;
        EXPECT_EQ(probe->Count("Damage"), c.sent ? 1 : 0);
        EXPECT_EQ(probe->Count("Name"), c.sent ? 1 : 0) << "the attribution goes with the damage, or not at all";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.warned) << c.damage << " / " << c.side;
    }
}

TEST_F(WeaponDamageTest, UpReachesThePartAndTheUnitAndUpAndDownTheTreeBelowToo) {
    GameObject* unit = Make("Unit");
    GameObject* wing = Make("Wing", unit);
    GameObject* flap = Make("Flap", wing);
    auto* atUnit = unit->AddComponent<DamageProbe>();
    auto* atWing = wing->AddComponent<DamageProbe>();
    auto* atFlap = flap->AddComponent<DamageProbe>();
    WeaponDamage::Deal(wing, 10, 1, nullptr, {}, WeaponDamage::Reach::Up);
    EXPECT_EQ(atUnit->Damages(), std::vector<float>{10});
    EXPECT_EQ(atWing->Damages(), std::vector<float>{10});
    EXPECT_TRUE(atFlap->entries.empty());
    // The starting object lies on both the upward and the downward path, so the wing records 20
    // twice, while the unit above and the flap below record it once.
    WeaponDamage::Deal(wing, 20, 1, nullptr, {}, WeaponDamage::Reach::UpAndDown);
    EXPECT_EQ(atUnit->Damages(), (std::vector<float>{10, 20}));
    EXPECT_EQ(atWing->Damages(), (std::vector<float>{10, 20, 20}));
    EXPECT_EQ(atFlap->Damages(), std::vector<float>{20});
}

TEST(WeaponDamageSide, AFloatSideIsTheWholeNumberItStandsFor) {
    EXPECT_EQ(WeaponDamage::Side(1.0f), 1);
    EXPECT_EQ(WeaponDamage::Side(2.0f), 2);
    EXPECT_EQ(WeaponDamage::Side(-1.0f), -1);
    // 1e30 is far outside the range of int, where a plain cast would be undefined, so a named
    // marker is expected instead.
    EXPECT_EQ(WeaponDamage::Side(1e30f), WeaponDamage::kNotASide);
}

}  // namespace
}  // namespace sortie::weaponstest
