#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/avionics/sensors/SimRadarScanSignal.h"
#include "game/interaction/OwnerInfo.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A search radar at 1000 m looking north, and aircraft around it.
class SimRadarTest : public AvionicsTest {
protected:
    SimRadarTest() {
        GameObject* site = Make("Site");
        site->transform()->SetPosition(Vector3(0, 1000, 0));
        radar = site->AddComponent<SimRadar>();
        radar->targetLayer = 1 << kTeam2Layer;
        radar->radarBlockLayer = (1 << kGroundLayer) | (1 << kTeam2Layer);
        updates = site->AddComponent<SignalLog>();
        Step();
    }

    // An aircraft d m away at `bearing` right of north and `elevation` up, as the radar sees it.
    GameObject* At(const std::string& name, float d, float bearing, float elevation = 0.0f,
                   const std::string& tag = "Aircraft") {
        const float b = bearing * engine::Mathf::Deg2Rad, e = elevation * engine::Mathf::Deg2Rad;
        GameObject* go = MakeTarget(
            name, Vector3(0, 1000, 0) + Vector3(std::cos(e) * std::sin(b), std::sin(e), std::cos(e) * std::cos(b)) * d);
        go->tag = tag;
        return go;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (const auto& t : radar->targetList)
            out.push_back(t->gameObject()->name);
        return out;
    }
    void AllRound() { radar->maxYawFOV = radar->maxPitchFOV = 360.0f; }

    SimRadar* radar = nullptr;
    SignalLog* updates = nullptr;
};

TEST_F(SimRadarTest, AnAllRoundRadarListsTheTaggedTargetsAndTheClosest) {
    AllRound();
    At("Far", 15000, 170);
    At("Near", 3000, -60, 30);
    At("Tank", 2000, 10, 0, "GroundVehicle");
    At("Beyond", 21000, 0);
    At("AtMinimum", 10, 0);
    At("Inside", 5, 90);
    At("Wreck_downed", 1000, 0);
    At("Hidden", 4000, 45)->AddComponent<OwnerInfo>()->isTargetable = false;
    At("Marked", 8000, 200)->AddComponent<OwnerInfo>();
    radar->ScanTargets();
    EXPECT_THAT(Listed(), UnorderedElementsAre("Far", "Near", "Marked"));
    EXPECT_EQ(radar->targetListCount, 3);
    ASSERT_TRUE(radar->closestTarget);
    EXPECT_EQ(radar->closestTarget->gameObject()->name, "Near");
    for (std::size_t i = 0; i < radar->targetList.size(); ++i)
        EXPECT_NEAR(radar->targetDist[i],
                    Vector3::Distance(radar->transform()->position(), radar->targetList[i]->position()), 1e-2f);
    EXPECT_EQ(radar->targets.size(), 8u);  // every collider within range, before the rules
}

TEST_F(SimRadarTest, UntaggedTakesAnyTag) {
    AllRound();
    radar->targetTag = "Untagged";
    At("Jet", 3000, 0);
    At("Tank", 2000, 10, 0, "GroundVehicle");
    radar->ScanTargets();
    EXPECT_THAT(Listed(), UnorderedElementsAre("Jet", "Tank"));
    EXPECT_EQ(radar->closestTarget->gameObject()->name, "Tank");
}

TEST_F(SimRadarTest, TargetsNeedTheHeightDifferenceTheRadarAsksFor) {
    AllRound();
    radar->minTargetRelAlt = 300.0f;
    At("Level", 3000, 0);
    At("Above", 3000, 90, 10);  // about 520 m higher
    radar->ScanTargets();
    EXPECT_THAT(Listed(), ElementsAre("Above"));
}

// A sector of 25 by 25 degrees raised 10 degrees: from 2.5 below to 22.5 above the horizontal axis.
TEST_F(SimRadarTest, ASectorRadarTakesOnlyItsWindow) {
    radar->pitchOffset = 10.0f;
    struct Case {
        const char* name;
        float bearing, elevation;
        bool listed;
    };
    const Case cases[] = {
        {"LowEdge", 0, -2.4f, true}, {"HighEdge", 5, 22.4f, true},  {"TooHigh", 0, 25, false}, {"TooLow", 0, -5, false},
        {"Right", 12.4f, 5, true},   {"TooFarRight", 13, 5, false}, {"Behind", 180, 5, false},
    };
    for (const Case& c : cases)
        At(c.name, 5000, c.bearing, c.elevation);
    // Nearest of all, but outside the window: neither listed nor the closest.
    At("CloseButLow", 1000, 0, -20);
    // The sector does not ask OwnerInfo.
    At("Unmarked", 6000, 0, 10)->AddComponent<OwnerInfo>()->isTargetable = false;
    radar->ScanTargets();
    std::vector<std::string> expected = {"Unmarked"};
    for (const Case& c : cases)
        if (c.listed) expected.push_back(c.name);
    EXPECT_THAT(Listed(), ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(radar->closestTarget->gameObject()->name, "LowEdge");

    // Without an offset the window is centred: 12.5 each way.
    radar->pitchOffset = 0.0f;
    radar->ScanTargets();
    EXPECT_THAT(Listed(), UnorderedElementsAre("LowEdge", "TooLow", "Right", "Unmarked"));
}

// The timer started when the radar is enabled and the one started when it starts both run: over 60 s at 0.5 Hz
// the first gives 30 scans and the second, after its random first delay of up to 30 s, at least 15 more.
// Windows wider than a quarter turn, or round in yaw only, keep the same rule: |yaw| <= maxYawFOV / 2 and the
// pitch within its band.
TEST_F(SimRadarTest, WideSectorsKeepTheSameRule) {
    struct Case {
        float yawFOV, pitchFOV;
        std::vector<std::string> listed;
    };
    At("Ahead", 5000, 0, 5);
    At("Abeam", 5000, -100, 5);
    At("Quarter", 5000, 110, -5);
    At("BehindRight", 5000, 130, 5);
    At("Tail", 5000, 180, 0);
    At("High", 5000, 20, 60);
    const Case cases[] = {
        {240, 25, {"Ahead", "Abeam", "Quarter"}},
        {360, 25, {"Ahead", "Abeam", "Quarter", "BehindRight", "Tail"}},
        {240, 200, {"Ahead", "Abeam", "Quarter", "High"}},
        {60, 360, {"Ahead", "High"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.yawFOV << " by " << c.pitchFOV);
        radar->maxYawFOV = c.yawFOV;
        radar->maxPitchFOV = c.pitchFOV;
        radar->ScanTargets();
        EXPECT_THAT(Listed(), ::testing::UnorderedElementsAreArray(c.listed));
    }
}

TEST_F(SimRadarTest, ScansRunOnTwoTimersAndStopForGood) {
    AllRound();
    At("Jet", 3000, 0);
    Run(0.6f);
    EXPECT_GE(updates->radarUpdates, 1);
    EXPECT_EQ(radar->targetListCount, 1);
    Run(59.4f);
    EXPECT_GE(updates->radarUpdates, 45);
    EXPECT_LE(updates->radarUpdates, 62);

    radar->gameObject()->BroadcastMessage("Explode");
    EXPECT_FALSE(radar->Act);
    const int before = updates->radarUpdates;
    world.DestroyImmediate(world.Find("Jet"));
    Run(10.0f);
    EXPECT_EQ(updates->radarUpdates, before);
    EXPECT_EQ(radar->targetListCount, 1);  // the last list stays
    radar->SetEnabled(false);
    EXPECT_FALSE(radar->IsInvoking("ScanTargets"));
}

TEST_F(SimRadarTest, AZeroFrequencyPicksOneAtStart) {
    engine::Random::InitState(3);
    GameObject* other = Make("Other");
    auto* second = other->AddComponent<SimRadar>();
    second->_scanFreq_Hertz = 0.0f;
    Step();
    EXPECT_GE(second->_scanFreq_Hertz, 0.1f);
    EXPECT_LE(second->_scanFreq_Hertz, 0.9f);
    second->SetRadarScanFrequency(2.0f);
    EXPECT_FLOAT_EQ(second->_scanFreq_Hertz, 2.0f);
}

TEST_F(SimRadarTest, TheScanSignalWarnsEachListedTargetFromTheMasterOnly) {
    AllRound();
    auto* signal = radar->gameObject()->AddComponent<SimRadarScanSignal>();
    signal->simRadar = radar;
    Step();
    GameObject* jet = At("Jet", 5000, 0);
    GameObject* tank = At("Tank", 2000, 0, 0, "GroundVehicle");
    radar->ScanTargets();
    EXPECT_TRUE(jet->GetComponent<SignalLog>()->scans.empty());  // no room: nobody is master

    GoOfflineMaster();
    radar->ScanTargets();
    const auto& scans = jet->GetComponent<SignalLog>()->scans;
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].signal_type, RadarNetworkController::kSearch);
    EXPECT_EQ(scans[0].type, 1);
    EXPECT_EQ(scans[0].radarSignalSignature, "S");
    EXPECT_EQ(scans[0].radarUniqueSignature, signal->radarUniqueSignature);
    EXPECT_NEAR(scans[0].signal_strength, 1.0f - 5000.0f / 20000.0f, 1e-4f);
    EXPECT_TRUE(engine::test::VectorNear(scans[0].relPos, Vector3(0, 1000, 0), 1e-3f));
    EXPECT_TRUE(tank->GetComponent<SignalLog>()->scans.empty());  // not listed
}

TEST_F(SimRadarTest, CanSeeTargetUnlessSomethingElseIsInTheWay) {
    GameObject* jet = At("Jet", 5000, 0);
    EXPECT_TRUE(radar->CanSeeTarget(jet->transform()));  // the ray ends on the target's own body
    GameObject* wall = Make("Ridge");
    wall->SetLayer(kGroundLayer);
    wall->transform()->SetPosition(Vector3(0, 1000, 2500));
    wall->AddComponent<engine::BoxCollider>()->size = Vector3(500, 500, 50);
    Step();  // a moved collider counts from the next frame
    EXPECT_FALSE(radar->CanSeeTarget(jet->transform()));
    wall->transform()->SetPosition(Vector3(0, 1000, 9000));  // beyond the target
    Step();
    EXPECT_TRUE(radar->CanSeeTarget(jet->transform()));
    // A point without a body behind the ridge is hidden, in front of it seen.
    wall->transform()->SetPosition(Vector3(0, 1000, 2500));
    Step();
    GameObject* spot = Make("Spot");
    spot->transform()->SetPosition(Vector3(0, 1000, 4000));
    EXPECT_FALSE(radar->CanSeeTarget(spot->transform()));
    spot->transform()->SetPosition(Vector3(0, 1000, 1000));
    EXPECT_TRUE(radar->CanSeeTarget(spot->transform()));
}

}  // namespace
}  // namespace sortie::avionicstest
