#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "game/avionics/radar/RadarEmission.h"
#include "game/avionics/warning/RWRReceiver.h"
#include "game/avionics/warning/RWR_Controller.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Vector3;
using ::testing::ElementsAre;
using Signature = RadarNetworkController::RWRSignature;

// An aircraft with a warning receiver on its root and the cockpit's warning controller below it, and a listener
// for what the controller tells its panels.
class RadarWarningTest : public AvionicsTest {
protected:
    RadarWarningTest() {
        aircraft = MakeTarget("Hornet", Vector3(0, 3000, 0));
        receiver = aircraft->AddComponent<RWRReceiver>();
        GameObject* cockpit = Make("RWR", aircraft);
        rwr = cockpit->AddComponent<RWR_Controller>();
        panel = Make("Panel", cockpit)->AddComponent<SignalLog>();
        Step();
    }

    // What an emitter at position would send.
    Signature From(const std::string& emitter, const Vector3& position, int signalType = 0) const {
        return Signature{position, "S", emitter, 0.5f, 5.0f, 1, signalType};
    }
    void Warn(const Signature& s) { aircraft->BroadcastMessage("__RadarScan", engine::Value::Record(s)); }
    std::vector<std::string> Known() const {
        std::vector<std::string> out;
        for (const auto& t : rwr->threatList)
            out.push_back(t.threatSignature);
        return out;
    }

    GameObject* aircraft = nullptr;
    RWRReceiver* receiver = nullptr;
    RWR_Controller* rwr = nullptr;
    SignalLog* panel = nullptr;
};

TEST_F(RadarWarningTest, SearchesAndLocksPassOncePerHalfSecondAndLaunchesAtOnce) {
    SignalLog* unit = aircraft->GetComponent<SignalLog>();
    auto forwarded = [&] { return unit->warnings.size(); };
    Run(1.0f);
    receiver->RadarScan(From("A", Vector3(0, 3000, 9000)));
    EXPECT_EQ(forwarded(), 1u);
    Run(0.25f);
    receiver->RadarScan(From("B", Vector3(0, 3000, -9000), 1));  // another radar, inside the half second
    EXPECT_EQ(forwarded(), 1u);
    receiver->MissileLaunch(From("A", Vector3(0, 3000, 9000), 2));
    EXPECT_EQ(forwarded(), 2u);
    EXPECT_EQ(unit->warnings.back().signal_type, 2);
    Run(0.3f);  // 0.55 s after the last search that passed; the launch did not restart the wait
    receiver->RadarScan(From("B", Vector3(0, 3000, -9000), 1));
    EXPECT_EQ(forwarded(), 3u);
    // Exactly half a second is still too soon.
    receiver->prev_time = static_cast<float>(world.time()) - 0.5f;
    receiver->RadarScan(From("A", Vector3(0, 3000, 9000)));
    EXPECT_EQ(forwarded(), 3u);
}

TEST_F(RadarWarningTest, TheThreatListLearnsRefreshesAndAnnounces) {
    const Vector3 a(0, 3000, 9000);
    Run(0.5f);
    Warn(From("A", a));
    Run(0.5f);
    Signature again = From("A", a + Vector3(100, 0, 0));
    again.signal_strength = 0.7f;
    Warn(again);
    Warn(From("A", a, 1));
    Warn(From("A", a, 2));
    Warn(From("A", a, 7));  // no such signal: the entry stays as it is
    Warn(From("B", Vector3(8000, 3000, 0)));
    Warn(From("C", Vector3(-8000, 3000, 0), 1));  // a first lock is announced as a lock
    EXPECT_THAT(panel->panel, ElementsAre("NewThreat A", "ExistingThreat A", "RadarLock A", "MissileLaunch A",
                                          "NewThreat B", "RadarLock C"));
    EXPECT_THAT(Known(), ElementsAre("A", "B", "C"));
    const RWR_Controller::Threat& entry = rwr->threatList[0];
    EXPECT_EQ(entry.threatSingalSignature, "S");
    EXPECT_TRUE(engine::test::VectorNear(entry.sourcePosition, a, 1e-3f));  // the last accepted signal's place
    EXPECT_FLOAT_EQ(entry.signalStrength, 0.5f);
    EXPECT_FLOAT_EQ(entry.threatLevel, 5.0f);
    EXPECT_FLOAT_EQ(entry.threatPriority, 0.0f);
    EXPECT_NEAR(entry.timeStamp, world.time(), 1e-3);
}

TEST_F(RadarWarningTest, PositionsAreMeasuredFromSeaLevel) {
    seaLevel->transform()->SetPosition(Vector3(500, -20, 0));
    Warn(From("A", Vector3(0, 3020, 9000)));
    ASSERT_EQ(rwr->threatList.size(), 1u);
    EXPECT_TRUE(engine::test::VectorNear(rwr->threatList[0].sourcePosition, Vector3(500, 3000, 9000), 1e-3f));
}

// The default window takes emitters within 30 degrees above or below the wing plane, from every side.
TEST_F(RadarWarningTest, TheWindowIsThirtyDegreesEitherSideOfTheWingPlane) {
    struct Case {
        float elevation, bearing;
        bool heard;
    };
    for (const Case& c : {Case{20, 0, true}, Case{-25, 45, true}, Case{0, 180, true}, Case{0, -90, true},
                          Case{35, 0, false}, Case{-40, 200, false}, Case{90, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.elevation << " up at " << c.bearing);
        rwr->threatList.clear();
        const float e = c.elevation * engine::Mathf::Deg2Rad, b = c.bearing * engine::Mathf::Deg2Rad;
        const Vector3 at =
            Vector3(0, 3000, 0) + Vector3(std::cos(e) * std::sin(b), std::sin(e), std::cos(e) * std::cos(b)) * 10000.0f;
        Warn(From("A", at));
        EXPECT_EQ(rwr->threatList.size(), c.heard ? 1u : 0u);
    }
    // A rolled aircraft turns its window with it: straight above is then off the wing tip.
    aircraft->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 90));
    rwr->threatList.clear();
    Warn(From("A", Vector3(0, 13000, 100)));
    EXPECT_EQ(rwr->threatList.size(), 1u);
}

TEST_F(RadarWarningTest, AnEmitterHeardOnceIsForgottenEightToNineSecondsLater) {
    Run(0.4f);
    Warn(From("Once", Vector3(0, 3000, 9000)));
    Warn(From("AlsoOnce", Vector3(0, 3000, -9000)));
    // Another keeps painting every 0.1 s and is announced once.
    for (int i = 0; i < 79; ++i) {
        Warn(From("Steady", Vector3(9000, 3000, 0)));
        Run(0.1f);
    }
    EXPECT_THAT(Known(), ElementsAre("Once", "AlsoOnce", "Steady"));  // 7.9 s
    for (int i = 0; i < 12; ++i) {
        Warn(From("Steady", Vector3(9000, 3000, 0)));
        Run(0.1f);
    }
    EXPECT_THAT(Known(), ElementsAre("Steady"));  // 9.1 s: both went in the same pass
    int announced = 0;
    for (const std::string& e : panel->panel)
        if (e == "NewThreat Steady") ++announced;
    EXPECT_EQ(announced, 1);
}

TEST_F(RadarWarningTest, AUnitWithoutAWarningControllerSaysSoOnce) {
    GameObject* tanker = MakeTarget("Tanker", Vector3(0, 5000, 9000));
    tanker->AddComponent<RWRReceiver>();
    world.DestroyImmediate(tanker->GetComponent<SignalLog>());
    Jet jet = MakeJet("Viper", Vector3(0, 5000, 0));
    Step();
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(6.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "__RadarScan"), 1) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
}

TEST_F(RadarWarningTest, ARadarPaintingTheAircraftReachesItsThreatList) {
    Jet jet = MakeJet("Viper", Vector3(0, 3000, -20000));
    Step();
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(3.0f);
    ASSERT_THAT(Known(), ElementsAre(jet.radar->radarUniqueSignature));
    EXPECT_EQ(rwr->threatList[0].threatSingalSignature, "RadarSingal");
    EXPECT_TRUE(engine::test::VectorNear(rwr->threatList[0].sourcePosition, Vector3(0, 3000, -20000), 1e-2f));
    EXPECT_NEAR(rwr->threatList[0].signalStrength, 1.0f - 20000.0f / 148000.0f, 1e-3f);
    ASSERT_FALSE(panel->panel.empty());
    EXPECT_EQ(panel->panel.front(), "NewThreat " + jet.radar->radarUniqueSignature);

    // The lock and a launch follow.
    jet.radar->LockTarget(aircraft->transform(), GenericRadarController::RADAR_MODE::RWS);
    Run(1.0f);
    jet.radar->SendRadarMissileLaunch();
    EXPECT_EQ(panel->panel.back(), "MissileLaunch " + jet.radar->radarUniqueSignature);
    int locks = 0;
    for (const std::string& e : panel->panel)
        if (e.starts_with("RadarLock")) ++locks;
    EXPECT_GE(locks, 1);
    EXPECT_LE(locks, 3);  // the receiver's half-second throttle on a lock signal every beam tick
}

// The painted object itself hears a radar once, whether the signal went down or up to reach the rest.
TEST_F(RadarWarningTest, EveryObjectOnTheWayHearsASignalOnce) {
    GameObject* wing = Make("Wing", aircraft);
    SignalLog* wingLog = wing->AddComponent<SignalLog>();
    SignalLog* rootLog = aircraft->GetComponent<SignalLog>();
    RadarEmission::Send(wing, Vector3(0, 3000, 9000), seaLevel->transform(), 1000.0f, 10000.0f, 2, 0, 5.0f, "R", "id");
    EXPECT_EQ(wingLog->launches.size(), 1u);
    EXPECT_EQ(rootLog->launches.size(), 1u);
    ASSERT_EQ(panel->panel.size(), 1u);  // the receiver on the root forwarded the launch once
    EXPECT_EQ(panel->panel[0], "MissileLaunch id");
    EXPECT_FLOAT_EQ(rootLog->launches[0].signal_strength, 0.9f);
}

}  // namespace
}  // namespace sortie::avionicstest
