// The AI templates' stores: every type fits its missiles once the spawner's loadout arrives, its stations hold
// them as the missile employment reads them, and its fire-control radar looks for the other side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/combat/AIDogfightMissile.h"
#include "game/ai/combat/AIDogfightTactics.h"
#include "game/ai/flight/PlaneLoadout.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/RadarMissileController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/ai/flight/AIFlightFixture.h"

namespace sortie::test {
namespace {

// What one aircraft type should carry: the store names are compared with the prefab names on the
// hard points, and the counts are loaded hard points, not stations.
struct Fit {
    std::string type;
    std::string heatStore;
    int heat;
    std::string radarStore;
    int radar;
    float heatRange, radarRange;  // m: the seeker's reach and the radar missile's launch range
};

// Built on the first call and kept until the program ends, so the tests can hold references to its
// rows.
const std::vector<Fit>& Fits() {
    static const std::vector<Fit> fits = {
        {"F15C", "AIM9M", 4, "AIM7M", 4, 18000.0f, 45000.0f},  {"F16C", "AIM9M", 4, "AIM7M", 2, 18000.0f, 45000.0f},
        {"F18C", "AIM9M", 2, "AIM7M", 4, 18000.0f, 45000.0f},  {"MIG29A", "R73", 4, "R27R", 2, 30000.0f, 45000.0f},
        {"MIG23MLD", "R60M", 4, "R27R", 2, 8000.0f, 45000.0f}, {"MIG25PD", "R40TD", 2, "R40RD", 2, 50000.0f, 60000.0f},
    };
    return fits;
}

class StoresTest : public AIFlightFixture {
protected:
    // A copy of the type high up, given the loadout as the spawner sends it, after its stations counted (5 s).
    AIAircraft Fitted(const std::string& type, const std::string& loadout, int side = 0) {
        AIAircraft a = Spawn(type, Vector3(0, 5000, 0), Quaternion::identity(), 230.0f);
        // A failed spawn comes back with a null root and no messages sent, so callers assert on
        // root before they use the aircraft.
        if (a.root == nullptr) return a;
        // Side 0 means that no side is sent; the side goes out before the loadout and before any
        // time passes.
        if (side != 0) a.root->BroadcastMessage("SetSide", side);
        a.root->BroadcastMessage("SetAIWeapon", loadout);
        Fly(6.0f);
        return a;
    }

    // Counts the hard points that really hold a store. A store of the wrong name fails the test
    // here but is still counted, so the number returned says how many hang, not that they are the
    // right ones.
    static int Loaded(const std::vector<engine::Ref<WeaponDrop>>& stations, const std::string& store) {
        int n = 0;
        for (const auto& s : stations)
            for (const auto& hp : s->loads) {
                const auto* h = hp ? hp->GetComponent<WeaponHanger>() : nullptr;
                // The loaded flag alone is not enough: the store must also hang as a child of the
                // hanger. Hard points that are empty references or have no hanger are passed over.
                if (h == nullptr || !h->loaded || h->transform()->childCount() == 0) continue;
                EXPECT_EQ(h->ordnance_prefab->name, store) << hp->name;
                ++n;
            }
        return n;
    }
};

TEST_F(StoresTest, EveryTypeFitsItsMissilesFromTheSpawnersLoadout) {
    for (const Fit& f : Fits()) {
        SCOPED_TRACE(f.type);
        const AIAircraft a = Fitted(f.type, "");
        ASSERT_NE(a.root, nullptr);
        const auto* patrol = a.root->GetComponent<AICombatAirPatrol>();
        ASSERT_NE(patrol, nullptr);
        // Both sizes are asserted first because the lines below index element 0.
        ASSERT_EQ(patrol->heatseekMissileDropControllers.size(), 1u);
        ASSERT_EQ(patrol->radarMissileDropControllers.size(), 1u);
        WeaponDrop* heat = patrol->heatseekMissileDropControllers[0].get();
        WeaponDrop* radar = patrol->radarMissileDropControllers[0].get();
        ASSERT_TRUE(heat && radar);
        EXPECT_EQ(Loaded(patrol->heatseekMissileDropControllers, f.heatStore), f.heat);
        EXPECT_EQ(Loaded(patrol->radarMissileDropControllers, f.radarStore), f.radar);
        // The station's own count has to agree with the hard points counted above, since the
        // weapon count is made from the stations.
        EXPECT_EQ(heat->count, f.heat);
        EXPECT_EQ(radar->count, f.radar);
        EXPECT_FALSE(heat->willJettison || radar->willJettison) << "the fight's jettison keeps the missiles";
        // Every missile counts one and the gun counts one in all, not one per round: an F-16C with
        // its gun has 4 + 2 + 1 = 7.
        EXPECT_EQ(patrol->CheckWeaponCount(), f.heat + f.radar + (patrol->mainGun ? 1 : 0));

        // The missile employment reads the stations' next missiles and their ranges.
        auto* missiles = a.root->GetComponentInChildren<AIDogfightMissile>(true);
        // The true argument includes inactive objects in the search, which is needed because the
        // fight's object is inactive while the aircraft navigates.
        ASSERT_NE(missiles, nullptr);
        const auto* tactics = a.root->GetComponentInChildren<AIDogfightTactics>(true);
        ASSERT_NE(tactics, nullptr);
        // The links are checked from end to end: tactics to missiles, missiles to patrol, and one
        // fire radar shared by missiles and patrol. A second radar here would leave the missiles
        // reading a track that the patrol's radar does not hold.
        EXPECT_EQ(tactics->dogfightMissile.get(), missiles);
        EXPECT_EQ(missiles->combatAirPatrol.get(), patrol);
        ASSERT_TRUE(missiles->fireRadarController);
        EXPECT_EQ(missiles->fireRadarController.get(), patrol->fireRadar.get());
        EXPECT_EQ(missiles->fireRadarController->current_mode, GenericRadarController::RADAR_MODE::OFF)
            << "silent while navigating";
        // Each call returns the range in metres of the station's next missile; the two checks that
        // follow still find a missile of the right kind under active_load.
        EXPECT_FLOAT_EQ(missiles->EmployHeatSeekMissile(heat, true), f.heatRange);
        EXPECT_FLOAT_EQ(missiles->EmployRadarMissile(radar, true), f.radarRange);
        EXPECT_NE(heat->active_load()->GetComponentInChildren<HeatSeekMissileController>(true), nullptr);
        EXPECT_NE(radar->active_load()->GetComponentInChildren<RadarMissileController>(true), nullptr);
    }
}

TEST_F(StoresTest, WithoutALoadoutNoPylonFitsItsHardPoint) {
    const AIAircraft a = Spawn("F16C", Vector3(0, 5000, 0), Quaternion::identity(), 230.0f);
    ASSERT_NE(a.root, nullptr);
    // The same 6 s as in Fitted, so that a count of 0 means empty hard points and not stations
    // that have yet to count.
    Fly(6.0f);
    const auto* patrol = a.root->GetComponent<AICombatAirPatrol>();
    EXPECT_EQ(Loaded(patrol->heatseekMissileDropControllers, "AIM9M"), 0);
    EXPECT_EQ(patrol->heatseekMissileDropControllers[0]->count, 0);
    EXPECT_EQ(patrol->CheckWeaponCount(), 1) << "the gun only";
}

// An entry of -1 leaves its pylon empty and 0 fits it. Of the four AIM-9M one is missing, so 3
// remain, while both AIM-7M stay.
TEST_F(StoresTest, ALoadoutRecordChoosesThePylonsThatAreFitted) {
    // Pylon 1 (a wing-tip AIM-9M) fits nothing; the record names no pylons past the sixth.
    const AIAircraft a = Fitted("F16C", R"({"pylon_load_index":[-1,0,0,0,0,0]})");
    ASSERT_NE(a.root, nullptr);
    const auto* patrol = a.root->GetComponent<AICombatAirPatrol>();
    EXPECT_EQ(Loaded(patrol->heatseekMissileDropControllers, "AIM9M"), 3);
    EXPECT_EQ(Loaded(patrol->radarMissileDropControllers, "AIM7M"), 2);
    const auto* loadout = a.root->GetComponent<PlaneLoadout>();
    ASSERT_NE(loadout, nullptr);
    // PlaneLoadout keeps the record as the text that was sent, so the strings are equal to the
    // character.
    EXPECT_EQ(loadout->loadoutJSON, R"({"pylon_load_index":[-1,0,0,0,0,0]})");
}

// Both types are flown on both sides to show that the layer follows the side and not the type:
// side 1 looks for layer 15, side 2 for layer 13.
TEST_F(StoresTest, TheFightSwitchesTheFireRadarToBoresightOnTheOtherSidesLayer) {
    struct Case {
        std::string type;
        int side;
        int layers;  // what the radar looks for
    };
    for (const Case& c :
         {Case{"F16C", 1, 1 << 15}, Case{"F16C", 2, 1 << 13}, Case{"MIG29A", 2, 1 << 13}, Case{"MIG29A", 1, 1 << 15}}) {
        SCOPED_TRACE(c.type + " on side " + std::to_string(c.side));
        const AIAircraft a = Fitted(c.type, "", c.side);
        ASSERT_NE(a.root, nullptr);
        auto* fight = a.root->GetComponentInChildren<AIDogfight>(true);
        auto* missiles = a.root->GetComponentInChildren<AIDogfightMissile>(true);
        ASSERT_TRUE(fight && missiles && missiles->fireRadarController);
        GenericRadarController* radar = missiles->fireRadarController.get();
        // Activating the fight's object is all that switches the radar on, and deactivating it
        // switches the radar off again; no step runs in between.
        fight->gameObject()->SetActive(true);
        EXPECT_EQ(radar->radarHitLayer, c.layers);
        EXPECT_EQ(radar->current_mode, GenericRadarController::RADAR_MODE::BORE);
        fight->gameObject()->SetActive(false);
        EXPECT_EQ(radar->current_mode, GenericRadarController::RADAR_MODE::OFF);
        // Removed before the next case spawns its aircraft at the same point.
        world.Destroy(a.root);
    }
}

// Regression: the airframe's solid box encloses the whole aircraft, and hard points inside it released their
// missiles into it: at 20 frames a second the carrier met its own missile at once and blew up.
TEST_F(StoresTest, AReleasedMissileLeavesItsCarrierUnharmed) {
    Ground();  // a store released where no ground lies below counts as under it, and goes off at once
    for (const Fit& f : Fits()) {
        SCOPED_TRACE(f.type);
        const AIAircraft a = Fitted(f.type, "");
        ASSERT_NE(a.root, nullptr);
        const auto* patrol = a.root->GetComponent<AICombatAirPatrol>();
        for (WeaponDrop* station :
             {patrol->heatseekMissileDropControllers[0].get(), patrol->radarMissileDropControllers[0].get()}) {
            // The missile employment also leaves fireRate at 0 when it launches, as
            // MissileTest.cpp checks, so Trigger runs here under the same setting.
            station->fireRate = 0.0f;
            station->Trigger();
        }
        // One missile has left each station, so an F-15C with its gun goes from 9 to 7. Without
        // this check the test would also pass if nothing had been released.
        EXPECT_EQ(patrol->CheckWeaponCount(), f.heat + f.radar - 2 + (patrol->mainGun ? 1 : 0));
        // 40 steps of 0.05 s are 2 s of flight at 20 frames a second, the coarse step at which the
        // carrier used to meet its missile.
        for (int i = 0; i < 40; ++i)
            Step(1, 0.05f);
        EXPECT_FALSE(a.plane->Exploded);
        EXPECT_FALSE(a.plane->Dead);
        // Health must be exactly 100, which also catches a light hit that neither kills the
        // aircraft nor makes it explode.
        EXPECT_EQ(a.root->GetComponent<SimDamagablePart>()->health_percent, 100.0f);
        world.Destroy(a.root);
    }
}

}  // namespace
}  // namespace sortie::test
