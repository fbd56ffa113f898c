/*
 * Checks the mission content as the game will load it: spawn spots, runway, water, aircraft
 * objects and training targets. A shared fixture installs the content library, puts the terrain at
 * the origin and runs one step before each test. Tests then instantiate mission templates beside
 * that terrain and measure them, mostly by casting rays straight down through the same two layers.
 * Location searches cover the whole world, so a test that walks through several templates destroys
 * each one before loading the next. The two tables at the top drive the loops, so a new aircraft
 * or template is covered once it has a row there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/SpawnLocation.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using PU = PlayerUnitLib;

// The mask is 16 + 256 = 272, layers 4 and 8 only. Aircraft sit on layers 13 and 15, as checked
// further down, so a height ray passes through them to the surface.
constexpr int kGroundMask = (1 << 4) | (1 << 8);  // water and ground: what the spawn's height ray sees
// Each item here must find a spawn location in every template for both teams, and must have a
// network object whose aircraft loads.
constexpr int kFlyable[] = {PU::A10A,  PU::F15C, PU::F18C,    PU::KC135,   PU::MIG29A,
                            PU::SU25K, PU::F16C, PU::MIG25PD, PU::MIG23MLD};
// The limit itself counts as air: a spot at exactly 50 m is an air start, one at 49.9 m must pass
// the runway checks.
constexpr float kAirStartHeight = 50.0f;  // below this the spawn holds the aircraft on the ground

// How a template starts its aircraft: on a runway, in the air, or both.
struct Template {
    // The two flags are exact expectations, not permissions. With true and false, one spot at 50 m
    // or higher fails the template just as having no ground spot does.
    const char* name;
    bool ground;
    bool air;
};
constexpr Template kTemplates[] = {
    {"Instant_Iraq_1990", true, true},        {"Unlimited_Iraq_1990", true, true},
    {"Training_CarrierTakeoff", false, true}, {"Training_CarrierLanding", false, true},
    {"Training_Dogfight", false, true},       {"Training_RunwayLanding", false, true},
    {"Training_RunwayTakeoff", true, false},  {"Training_AerialRefuel", false, true},
    {"Training_SAMAttack", false, true},      {"Training_SAMAttack_Soviet", false, true},
};

// The terrain loaded as the session loads it, under a parent at the origin.
class MissionContentTest : public engine::test::EngineTest {
protected:
    // The library must be installed before the first load by name. A failed terrain load leaves
    // the pointer null instead of stopping here, so tests that depend on it assert it first and
    // print the log.
    MissionContentTest() {
        engine::ContentLibrary::Install(world, networktest::ContentFolder());
        terrain = LoadUnder("Terrain_Iraq_1990_3");
        Step();
    }
    // Returns null when the name has no asset, which callers turn into an assertion. The instance
    // has no offset or rotation, so positions authored in a template are world positions.
    engine::GameObject* LoadUnder(const std::string& name) {
        engine::GameObject* original = engine::Resources::Load(name);
        if (!original) return nullptr;
        return world.Instantiate(original, Vector3::zero(), engine::Quaternion::identity());
    }
    // What a ray straight down from 1 m above the point meets, as the spawn measures it.
    bool Below(const Vector3& at, engine::RaycastHit& hit) const {
        // The extra metre lets a point lying exactly on a surface still hit it, but it is included
        // in hit.distance. A spot 3 m over the paving reports 4, so a caller that wants the height
        // subtracts 1. False means neither layer was met within 100 km.
        return engine::Physics::Raycast(at + Vector3::up(), Vector3::down(), hit, 100000.0f, kGroundMask);
    }
    std::vector<SpawnLocation*> Locations() const { return world.FindObjectsOfType<SpawnLocation>(); }

    engine::GameObject* terrain = nullptr;
};

// Nine aircraft on two teams make 18 searches for each template, 180 in all. A location alone is
// not enough: its spot list must be filled and hold no null entry.
TEST_F(MissionContentTest, EveryTemplateHasASpotForEveryFlyableAircraftOfEitherTeam) {
    ASSERT_NE(terrain, nullptr) << log.Dump();
    // The mode controller's own search, on an object that never joins the service.
    engine::GameObject* host = Make("Mode", nullptr, false);
    auto* mode = host->AddComponent<MainGamePlayInstantCombat>();
    for (const Template& t : kTemplates) {
        SCOPED_TRACE(t.name);
        engine::GameObject* mission = LoadUnder(t.name);
        ASSERT_NE(mission, nullptr) << log.Dump();
        EXPECT_FALSE(Locations().empty());
        for (int item : kFlyable) {
            // Automatic teams may put any aircraft on either side.
            for (int team : {1, 2}) {
                SpawnLocation* location = mode->FindSpawnLocation(team, item);
                ASSERT_NE(location, nullptr) << PU::ItemMemberName(item) << " team " << team;
                ASSERT_FALSE(location->spawnSpots.empty()) << location->gameObject()->name;
                for (const auto& spot : location->spawnSpots)
                    EXPECT_NE(spot.get(), nullptr) << location->gameObject()->name;
            }
        }
        for (SpawnLocation* location : Locations()) {
            EXPECT_NE(location->locationName, "Location Name") << location->gameObject()->name;
            // Templates with runway starts are held to this as well, so AIR here does not mean
            // that the spot is in the air.
            EXPECT_EQ(location->spawnItemType, PU::AIR);
        }
        // Removal has to be immediate: the next pass calls Locations() right after loading, and
        // leftovers would be counted as its own.
        world.DestroyImmediate(mission);
    }
}

TEST_F(MissionContentTest, CampaignLocationsHaveTheirOwnPrefixes) {
    ASSERT_NE(LoadUnder("Unlimited_Iraq_1990"), nullptr) << log.Dump();
    std::set<std::string> prefixes;
    std::set<int> teams;
    for (SpawnLocation* location : Locations()) {
        EXPECT_FALSE(location->spawnSpotNamePrefix.empty()) << location->gameObject()->name;
        // insert() reports false in second when the prefix is already in the set, so two locations
        // sharing one prefix fail here.
        EXPECT_TRUE(prefixes.insert(location->spawnSpotNamePrefix).second) << location->spawnSpotNamePrefix;
        teams.insert(location->team_id);
    }
    // Equality demands both teams and no other: a location with team 0 or 3 fails as surely as a
    // side with no location.
    EXPECT_EQ(teams, (std::set<int>{1, 2}));
}

TEST_F(MissionContentTest, RunwaySpotsStandOnARunwayAndAirSpotsClearTheGround) {
    ASSERT_NE(terrain, nullptr) << log.Dump();
    for (const Template& t : kTemplates) {
        SCOPED_TRACE(t.name);
        engine::GameObject* mission = LoadUnder(t.name);
        ASSERT_NE(mission, nullptr);
        Step();
        int ground = 0, air = 0;
        for (SpawnLocation* location : Locations()) {
            for (const auto& ref : location->spawnSpots) {
                engine::Transform* spot = ref.get();
                ASSERT_NE(spot, nullptr);
                const std::string where = location->gameObject()->name + "/" + spot->gameObject()->name;
                engine::RaycastHit hit;
                ASSERT_TRUE(Below(spot->position(), hit)) << where;
                // A hit distance of 4 gives a height of 3, a ground start; 51 gives 50, an air
                // start.
                const float height = hit.distance - 1.0f;
                if (height >= kAirStartHeight) {
                    ++air;
                    continue;
                }
                ++ground;
                // A ground start belongs on a runway, a little above it and lined up with it.
                engine::GameObject* surface = hit.collider->gameObject();
                EXPECT_TRUE(surface->CompareTag("PavedSurface")) << where << " stands on " << surface->name;
                // No height escapes the checks between the two kinds of start: a spot at 20 m
                // counts as ground and then fails the 5 m limit.
                EXPECT_GT(height, 0.5f) << where;
                EXPECT_LE(height, 5.0f) << where;
                // The dot product is the sine of the angle off the runway's line, so 0.02 allows a
                // little over one degree. Facing either end passes, since a half turn also gives
                // 0.
                const float across = Vector3::Dot(spot->forward(), surface->transform()->right());
                EXPECT_NEAR(across, 0.0f, 0.02f) << where << " is not lined up with " << surface->name;
            }
        }
        // Only the presence of each kind is compared with the table, so spots can be added or
        // removed as long as one of each expected kind remains.
        EXPECT_EQ(ground > 0, t.ground) << ground << " ground spots";
        EXPECT_EQ(air > 0, t.air) << air << " air spots";
        world.DestroyImmediate(mission);
    }
}

TEST_F(MissionContentTest, RunwayLandingStartsOnAStraightInApproach) {
    ASSERT_NE(LoadUnder("Training_RunwayLanding"), nullptr);
    engine::GameObject* runway = world.Find("Runway");
    ASSERT_NE(runway, nullptr);
    Step();
    for (SpawnLocation* location : Locations()) {
        for (const auto& ref : location->spawnSpots) {
            engine::Transform* spot = ref.get();
            ASSERT_NE(spot, nullptr);
            const Vector3 toRunway = runway->transform()->position() - spot->position();
            // Height is dropped so that distances are measured along the ground. The limits add up
            // to more than 7,600 m ahead and less than 15,600 m away.
            const Vector3 flat{toRunway.x, 0.0f, toRunway.z};
            // Ahead, a few km out once the spawn carry of 3.6 km has ended, on the centre line, a few hundred
            // metres up.
            EXPECT_GT(Vector3::Dot(flat, spot->forward()), 4000.0f + 3600.0f);
            EXPECT_LT(flat.magnitude(), 12000.0f + 3600.0f);
            EXPECT_NEAR(Vector3::Dot(flat, spot->right()), 0.0f, 1.0f);
            // The approach runs against the runway object's forward, hence -1 rather than 1. The
            // tolerance leaves about two and a half degrees of heading, while the line above keeps
            // the spot within 1 m of the centre line.
            EXPECT_NEAR(Vector3::Dot(spot->forward(), runway->transform()->forward()), -1.0f, 1e-3f);
            // The vector points from the spot down to the runway, so its y is negative: -400 means
            // 400 m up.
            const float above = -toRunway.y;
            EXPECT_GT(above, 200.0f);
            EXPECT_LT(above, 600.0f);
        }
    }
}

TEST_F(MissionContentTest, TerrainHasAFlatPavedRunwayAndSeaLevelWater) {
    ASSERT_NE(terrain, nullptr) << log.Dump();
    engine::GameObject* runway = world.Find("Runway");
    ASSERT_NE(runway, nullptr);
    const engine::Transform* r = runway->transform();
    auto* paving = runway->GetComponent<engine::MeshCollider>();
    ASSERT_NE(paving, nullptr);
    EXPECT_EQ(runway->layer(), 8);
    EXPECT_TRUE(runway->CompareTag("PavedSurface"));
    // About 3000 m x 45 m, along the object's forward.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    // The bounds start inverted so that the first vertex replaces both. A mesh with no vertices
    // would leave a negative size and fail the checks below.
    for (const Vector3& v : paving->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    EXPECT_NEAR(hi.z - lo.z, 3000.0f, 100.0f);
    EXPECT_NEAR(hi.x - lo.x, 45.0f, 5.0f);
    const float surface = r->position().y;
    // Along the centre line and at both edges the runway is level.
    for (float along : {-1450.0f, -700.0f, 0.0f, 700.0f, 1450.0f}) {
        // The outermost samples, 1,450 m along and 20 m aside, still fit the smallest runway the
        // size checks accept, 2,900 m by 40 m.
        for (float side : {-20.0f, 0.0f, 20.0f}) {
            engine::RaycastHit hit;
            const Vector3 at = r->position() + r->forward() * along + r->right() * side + Vector3::up() * 100.0f;
            ASSERT_TRUE(Below(at, hit));
            // The runway must be the first thing hit, so ground rising through the paving fails
            // even where the heights nearly agree.
            EXPECT_EQ(hit.collider->gameObject(), runway) << along << " " << side;
            EXPECT_NEAR(hit.point.y, surface, 0.01f) << along << " " << side;
        }
    }
    // Beside the runway the ground is flat too, a little below the paving.
    for (float side : {-60.0f, 60.0f, 300.0f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(Below(r->position() + r->right() * side + Vector3::up() * 100.0f, hit));
        EXPECT_EQ(hit.collider->gameObject()->layer(), 8);
        // The 0.1 m step keeps the paving above the surrounding ground, so a ray from above meets
        // the runway first.
        EXPECT_NEAR(hit.point.y, surface - 0.1f, 0.02f) << side;
    }
    // The south of the map is the sea: water at y = 0 above the sea floor, seen from a few metres up as well.
    for (float x : {-19500.0f, -8000.0f, 0.0f, 12000.0f, 19500.0f}) {
        for (float z : {-19500.0f, -15000.0f}) {
            engine::RaycastHit sea;
            ASSERT_TRUE(Below({x, 3.0f, z}, sea)) << x << " " << z;
            EXPECT_EQ(sea.collider->gameObject()->layer(), 4) << x << " " << z;
            EXPECT_NEAR(sea.point.y, 0.0f, 1e-3f) << x << " " << z;
        }
    }
}

TEST_F(MissionContentTest, EveryFlyableItemHasANetworkObjectThatNamesItsAircraft) {
    for (int item : kFlyable) {
        const std::string member = PU::ItemMemberName(item);
        SCOPED_TRACE(member);
        engine::GameObject* net = engine::Resources::Load(PU::GetPlayerNetworkName(item));
        ASSERT_NE(net, nullptr) << log.Dump();
        EXPECT_NE(net->GetComponent<engine::NetworkView>(), nullptr);
        auto* manager = net->GetComponent<PlayerManagerNET>();
        ASSERT_NE(manager, nullptr);
        // The member name doubles as the name the aircraft is loaded by below, so the two must
        // match exactly.
        EXPECT_EQ(manager->aircraftPrefab, member);
        // The F-16C is built with its airframe, whose own suite checks it.
        if (item == PU::F16C) continue;
        engine::GameObject* aircraft = engine::Resources::Load(manager->aircraftPrefab);
        ASSERT_NE(aircraft, nullptr) << log.Dump();
        EXPECT_NE(aircraft->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(aircraft->GetComponent<engine::BoxCollider>(), nullptr);
        // Team 1 aircraft belong on layer 13 and the others on 15.
        EXPECT_EQ(aircraft->layer(), PU::GetPlayerTeamID(item) == 1 ? 13 : 15);
    }
}

// The stand-in targets the trainings carry until their AI units and SAM site exist.
TEST_F(MissionContentTest, TheTrainingsStandInTargetsAreWhereThePlayerFindsThem) {
    ASSERT_NE(terrain, nullptr) << log.Dump();
    {
        engine::GameObject* mission = LoadUnder("Training_Dogfight");
        ASSERT_NE(mission, nullptr) << log.Dump();
        engine::Transform* spot = mission->transform()->Find("BattleCenter/Team1_Side1/Spot1");
        engine::Transform* drone = mission->transform()->Find("BattleCenter/StandIn_Drone");
        ASSERT_TRUE(spot && drone);
        // 1 500 m ahead of the first spot, on its heading and height.
        const Vector3 ahead = spot->position() + spot->forward() * 1500.0f;
        // Compared before any step runs, because the drone starts moving with the first one.
        EXPECT_TRUE(engine::test::VectorNear(drone->position(), ahead, 0.1f));
        EXPECT_TRUE(engine::test::SameRotation(drone->rotation(), spot->rotation()));
        const auto* marker = drone->GetComponent<UnitMasterSettings>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->unitName, "QF-16 DRONE");
        EXPECT_TRUE(marker->isAI);
        EXPECT_EQ(marker->myTeamID, 2);
        const auto* model = drone->GetComponent<SimDamagablePart>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->_unitType, PU::AIR);
        Step(30);  // half a second: it holds its 200 m/s ahead
        EXPECT_NEAR(drone->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 200.0f, 1e-3f);
        // Thirty steps at 200 m/s cover 100 m, about 3.3 m a step, so the 5 m tolerance forgives
        // one step of difference but not two.
        EXPECT_TRUE(engine::test::VectorNear(drone->position(), ahead + spot->forward() * 100.0f, 5.0f));
        world.DestroyImmediate(mission);
    }
    engine::GameObject* mission = LoadUnder("Training_SAMAttack");
    ASSERT_NE(mission, nullptr) << log.Dump();
    const std::pair<const char*, int> targets[] = {
        {"StandIn_Targets/T72", PU::AMOR2}, {"StandIn_Targets/Truck1", PU::GND}, {"StandIn_Targets/Truck2", PU::GND}};
    for (const auto& [path, type] : targets) {
        SCOPED_TRACE(path);
        engine::Transform* target = mission->transform()->Find(path);
        ASSERT_NE(target, nullptr);
        const auto* model = target->GetComponent<SimDamagablePart>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->_unitType, type);
        EXPECT_EQ(target->GetComponent<UnitMasterSettings>()->myTeamID, 2);
        // Parked on the ground, not in it or above it.
        engine::RaycastHit ground;
        const Vector3 at = target->position();
        // With the metre added by Below, the ray starts 21 m over the target. Ground that lies
        // above the target's origin is therefore met too, and a buried target fails the half-metre
        // check like a floating one.
        ASSERT_TRUE(Below(at + Vector3(0, 20, 0), ground));
        EXPECT_EQ(ground.collider->gameObject()->layer(), 8);
        EXPECT_NEAR(ground.point.y, at.y, 0.5f);
    }
}

}  // namespace
}  // namespace sortie
