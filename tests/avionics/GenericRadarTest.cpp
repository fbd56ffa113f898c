/*
 * Exercises the radar controller on a plain jet at the origin, from the scan pattern through
 * search and boresight to tracking and the loss of a lock. Setting a mode shapes the sweep, scan
 * ticks move the beam, and beam ticks either report contacts or check the track. Reports end up in
 * the jet's log, warnings in the target's SignalLog and pilot messages in the status text, and the
 * tests compare these three. Most tests let both ticks happen through Run; a few call ScanTick or
 * BeamTick directly to examine one step without time passing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/sensors/IRSTSensor.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;
using Mode = GenericRadarController::RADAR_MODE;
using Cursor = GenericRadarController::CURSOR_MODE;

// Far above the 50 m ground clutter limit, so that only the tests that place a target low are
// affected by it.
constexpr float kAltitude = 3000.0f;

// A point `range` m from the origin at `bearing` degrees right of north (+z), at the radar's altitude.
Vector3 Ahead(float range, float bearing = 0.0f, float height = kAltitude) {
    // Sine goes to x and cosine to z because bearing is counted from +z: 10000 m at 6 degrees
    // gives x of about 1045 and z of about 9945. The range is horizontal, so a different height
    // makes the true distance longer.
    const float b = bearing * engine::Mathf::Deg2Rad;
    return {range * std::sin(b), height, range * std::cos(b)};
}

class GenericRadarTest : public AvionicsTest {
protected:
    // The step lets the radar do its start-up work, so the test bodies find the scan volume and
    // references already set.
    GenericRadarTest() : jet(MakeJet("Viper", Vector3(0, kAltitude, 0))) { Step(); }

    // The scan tick n times, collecting the angles it sets.
    struct Sweep {
        // The extremes start the wrong way round so that the first tick replaces both.
        float minAzimuth = 1e9f, maxAzimuth = -1e9f;
        // A set, because each bar is visited many times; it also gives the ascending order that
        // the ElementsAre checks rely on.
        std::set<float> elevations;
        std::vector<float> azimuths;
    };
    // Only the scan tick is called and no simulated time passes, so the jet stays put and the
    // sweep depends on the tick count alone.
    Sweep Scan(int ticks) {
        Sweep s;
        for (int i = 0; i < ticks; ++i) {
            jet.radar->ScanTick();
            s.minAzimuth = std::min(s.minAzimuth, jet.radar->azimuth);
            s.maxAzimuth = std::max(s.maxAzimuth, jet.radar->azimuth);
            // Rounded to hundredths so that float noise does not split a bar in two: 0.7500001 and
            // 0.75 count as one.
            s.elevations.insert(std::round(jet.radar->elevation * 100.0f) / 100.0f);
            s.azimuths.push_back(jet.radar->azimuth);
        }
        return s;
    }
    SignalLog* LogOf(GameObject* go) { return go->GetComponent<SignalLog>(); }

    Jet jet;
};

TEST_F(GenericRadarTest, StartWorksOutTheScanVolume) {
    GenericRadarController& r = *jet.radar;
    EXPECT_FLOAT_EQ(r.max_Elevation, 92.0f);  // 56 up to -36 down
    // The bar spacing is kept as a fraction of the whole elevation span: 1.5 of 92 degrees is
    // about 0.0163.
    EXPECT_FLOAT_EQ(r.vertical_step, 1.5f / 92.0f);
    // Before a mode is chosen the scale equals the maximum range.
    EXPECT_FLOAT_EQ(r.radar_range, 148000.0f);
    EXPECT_EQ(r.current_mode, Mode::OFF);
    EXPECT_EQ(r.current_cursor_mode, Cursor::RANGE);
    EXPECT_EQ(r.myAircraftRig.get(), jet.body);
    ASSERT_TRUE(r.tLooker);
    EXPECT_EQ(r.tLooker->parent(), r.tStabilizer.get());  // beside the disc
    EXPECT_EQ(r.tSeaLevel.get(), seaLevel->transform());
    EXPECT_FALSE(r.isAI);
}

// Sweeps by offset: the limits are clipped to the gimbal, the beam steps 2 degrees and the four bars sit 1.5 degrees
// apart around the centre.
TEST_F(GenericRadarTest, RwsSweepsTheBarsWithinTheGimbalAroundTheOffset) {
    struct Case {
        float offset, left, right;
    };
    // Each limit is the offset plus or minus 60, then cut to the gimbal's 60. An offset of 30
    // gives -30 to 90, cut to 60; -50 gives -110, cut to -60, to 10; 90 gives 30 to 150, cut to
    // 60.
    for (const Case& c : {Case{0, -60, 60}, Case{30, -30, 60}, Case{-50, -60, 10}, Case{90, 30, 60}}) {
        SCOPED_TRACE(c.offset);
        jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
        // Zero lies outside the 30 to 60 sector of the last case. The expected minimum of 30
        // therefore also proves that the first tick brings the beam inside the limits.
        jet.radar->azimuth = 0.0f;
        jet.radar->azimuth_offset_angle = c.offset;
        // A full sweep of 120 degrees takes 60 ticks at 2 degrees, so four bars need about 240,
        // and 400 leave room to spare.
        const Sweep s = Scan(400);
        EXPECT_FLOAT_EQ(s.minAzimuth, c.left);
        EXPECT_FLOAT_EQ(s.maxAzimuth, c.right);
        EXPECT_THAT(s.elevations, ElementsAre(-2.25f, -0.75f, 0.75f, 2.25f));
        EXPECT_FLOAT_EQ(jet.radar->azimuth_limit_left, c.left);
        EXPECT_FLOAT_EQ(jet.radar->azimuth_limit_right, c.right);
    }
    // Inside the limits every tick moves the beam by the scan speed.
    const Sweep s = Scan(20);
    for (std::size_t i = 1; i < s.azimuths.size(); ++i) {
        const float step = std::fabs(s.azimuths[i] - s.azimuths[i - 1]);
        // A tick that ends on a limit may turn the beam or be cut short, so only ticks that end
        // strictly inside are held to the full step. The sector is still 30 to 60 from the last
        // case.
        if (s.azimuths[i] > jet.radar->azimuth_limit_left && s.azimuths[i] < jet.radar->azimuth_limit_right) {
            EXPECT_FLOAT_EQ(step, 2.0f);
        }
    }
}

TEST_F(GenericRadarTest, GunAcquisitionScansFiveBarsAboveTheNose) {
    jet.radar->SetRadarMode(GenericRadarController::kCodeGACQ);
    // 5 nautical miles of 1852 m.
    EXPECT_FLOAT_EQ(jet.radar->radar_range, 9260.0f);
    const Sweep s = Scan(200);
    EXPECT_FLOAT_EQ(s.minAzimuth, -10.0f);
    EXPECT_FLOAT_EQ(s.maxAzimuth, 10.0f);
    // The same 1.5 degree spacing as in RWS, but with five bars centred on -4 instead of four
    // around zero.
    EXPECT_THAT(s.elevations, ElementsAre(-7.0f, -5.5f, -4.0f, -2.5f, -1.0f));
}

TEST_F(GenericRadarTest, SetModeCodesDifferFromTheModeNumbers) {
    struct Case {
        int code;
        Mode mode;
        float range;
    };
    // The cases build on each other: 40000 m becomes 18520 in boresight and 9260 in gun
    // acquisition, and the later modes leave that value alone. Reordering them changes the
    // expected ranges.
    jet.radar->radar_range = 40000.0f;
    // Codes 3 and 7 come right after OFF and RWS and are expected to end in that same mode, yet
    // they still count as a mode update and set previous_mode.
    for (const Case& c : {Case{2, Mode::BORE, 18520}, Case{4, Mode::GACQ, 9260}, Case{0, Mode::OFF, 9260},
                          Case{3, Mode::OFF, 9260}, Case{1, Mode::RWS, 9260}, Case{7, Mode::RWS, 9260}}) {
        SCOPED_TRACE(c.code);
        const Mode before = jet.radar->current_mode;
        const int updates = jet.log->modeUpdates;
        jet.radar->SetRadarMode(c.code);
        EXPECT_EQ(jet.radar->current_mode, c.mode);
        EXPECT_EQ(jet.radar->previous_mode, before);
        EXPECT_FLOAT_EQ(jet.radar->radar_range, c.range);
        EXPECT_EQ(jet.log->modeUpdates, updates + 1);
    }
    // RWS asks the range control for the selected scale before it searches.
    EXPECT_EQ(jet.log->rangeUpdates, 1);

    // An inactive radar takes no mode.
    jet.radar->gameObject()->SetActive(false);
    // Code 2 would give boresight on an active radar, so staying in RWS shows that the call was
    // ignored.
    jet.radar->SetRadarMode(2);
    EXPECT_EQ(jet.radar->current_mode, Mode::RWS);
}

TEST_F(GenericRadarTest, ModeCycleHasAnIrstStepOnlyWithASensor) {
    std::vector<Mode> seen;
    // Four calls for three steps, so the last one shows the wrap back to RWS.
    for (int i = 0; i < 4; ++i) {
        jet.radar->cycle_radar_mode();
        seen.push_back(jet.radar->current_mode);
    }
    EXPECT_THAT(seen, ElementsAre(Mode::RWS, Mode::BORE, Mode::OFF, Mode::RWS));

    GameObject* irst = Make("IRST", jet.root);
    jet.radar->IRSensor = irst->AddComponent<IRSTSensor>();
    // The counter still stands where the first round ended; zeroing it makes the second round
    // begin with RWS as well.
    jet.radar->radar_mode = 0;
    seen.clear();
    std::vector<bool> sensorOn;
    for (int i = 0; i < 4; ++i) {
        jet.radar->cycle_radar_mode();
        seen.push_back(jet.radar->current_mode);
        sensorOn.push_back(irst->activeSelf());
    }
    EXPECT_THAT(seen, ElementsAre(Mode::RWS, Mode::BORE, Mode::IRST, Mode::OFF));
    // The sensor's object is already active in RWS and boresight, not just in IRST, and is
    // switched off together with the radar.
    EXPECT_THAT(sensorOn, ElementsAre(true, true, true, false));
}

TEST_F(GenericRadarTest, TheFirstCursorCycleKeepsRange) {
    std::vector<Cursor> seen;
    for (int i = 0; i < 4; ++i) {
        jet.radar->cycle_cursor_mode();
        seen.push_back(jet.radar->current_cursor_mode);
    }
    // The cursor starts on RANGE and the first call gives RANGE again, so reaching OFFSET takes
    // two calls.
    EXPECT_THAT(seen, ElementsAre(Cursor::RANGE, Cursor::OFFSET, Cursor::TDC, Cursor::RANGE));
    // The cursor stands on RANGE, from which a cycle would normally lead to OFFSET; in IRST it
    // must stay.
    jet.radar->current_mode = Mode::IRST;
    jet.radar->cycle_cursor_mode();
    EXPECT_EQ(jet.radar->current_cursor_mode, Cursor::RANGE);
}

TEST_F(GenericRadarTest, RwsReportsATargetAheadAndWarnsIt) {
    GameObject* bandit = MakeTarget("Bandit", Ahead(10000.0f));
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(3.0f);
    ASSERT_FALSE(jet.log->hits.empty());
    for (const RadarContact& c : jet.log->hits) {
        EXPECT_EQ(c.radarTarget.get(), bandit->transform());
        EXPECT_NEAR(c.range, 10000.0f, 1.0f);
        EXPECT_NEAR(c.azimuth, 0.0f, 0.01f);
        EXPECT_FALSE(c.isTWS);
        EXPECT_EQ(c.IFF_code, 0);
    }
    // Every report is also a search signal on the target.
    const auto& scans = LogOf(bandit)->scans;
    // The counts match exactly, so a contact is never reported without a warning, nor the target
    // warned without a report.
    ASSERT_EQ(scans.size(), jet.log->hits.size());
    const auto& s = scans.front();
    EXPECT_EQ(s.signal_type, RadarNetworkController::kSearch);
    // Strength falls off linearly with the maximum range, not with the selected scale: 1 - 10000 /
    // 148000 is about 0.932.
    EXPECT_NEAR(s.signal_strength, 1.0f - 10000.0f / 148000.0f, 1e-4f);
    // Despite its name the field carries the radar's own world position, here (0, 3000, 0), and
    // not an offset between the two aircraft.
    EXPECT_TRUE(engine::test::VectorNear(s.relPos, Vector3(0, kAltitude, 0), 1e-3f));
    EXPECT_EQ(s.radarSignalSignature, "RadarSingal");
    EXPECT_EQ(s.radarUniqueSignature, jet.radar->radarUniqueSignature);
    EXPECT_FLOAT_EQ(s.threatLevel, 5.0f);
    EXPECT_EQ(s.type, 0);
    EXPECT_TRUE(LogOf(bandit)->launches.empty());
}

TEST_F(GenericRadarTest, ABeamReportsOnlyTheNearestShell) {
    // Two side by side share a shell; one straight behind them never shows while they are there.
    GameObject* left = MakeTarget("Left", Ahead(10000.0f, -0.1f));
    // At 10000 m a tenth of a degree is about 17 m, so the two stand some 35 m apart at equal
    // range, with the third 20 km behind them.
    GameObject* right = MakeTarget("Right", Ahead(10000.0f, 0.1f));
    GameObject* behind = MakeTarget("Behind", Ahead(30000.0f));
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(2.0f);
    std::set<std::string> seen;
    for (const RadarContact& c : jet.log->hits)
        seen.insert(c.radarTarget->gameObject()->name);
    EXPECT_THAT(seen, ElementsAre("Left", "Right"));
    // The hidden aircraft is not warned either: a signal goes out only for what the beam reports.
    EXPECT_TRUE(LogOf(behind)->scans.empty());
    EXPECT_FALSE(LogOf(left)->scans.empty());
    EXPECT_FALSE(LogOf(right)->scans.empty());
}

TEST_F(GenericRadarTest, WhatTheBeamDoesNotSee) {
    struct Case {
        const char* what;
        Vector3 at;
        int layer;
        std::string material;
    };
    // The clutter limit is measured from the ground, so the first case needs one; 40 m is below
    // the limit of 50.
    MakeGround(0.0f);
    // Each case spoils one condition and keeps the others good, so that a failure points to a
    // single rule.
    const Case cases[] = {
        {"below 50 m over the ground", Ahead(10000.0f, 0.0f, 40.0f), kTeam2Layer, "metal"},
        {"not metal", Ahead(10000.0f), kTeam2Layer, "wood"},
        {"not on the hit layers", Ahead(10000.0f), kTeam1Layer, "metal"},
        {"beyond the last shell", Ahead(210000.0f), kTeam2Layer, "metal"},
        {"behind the gimbal", Ahead(10000.0f, 120.0f), kTeam2Layer, "metal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jet.log->hits.clear();
        GameObject* t = MakeTarget("Target", c.at, c.layer, Vector3::zero(), c.material);
        jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
        Run(6.0f);
        EXPECT_TRUE(jet.log->hits.empty());
        EXPECT_TRUE(LogOf(t)->scans.empty());
        // Removed at once, or the next case would be searching with two targets in the world.
        world.DestroyImmediate(t);
    }
    // Just above the clutter it shows.
    MakeTarget("Low", Ahead(10000.0f, 0.0f, 100.0f));
    // The counterpart to the cases above, showing that the long run does find a valid target. It
    // lies about 16 degrees below the radar, far outside the bars' own angles, so the search beam
    // has to be tall.
    Run(6.0f);
    EXPECT_FALSE(jet.log->hits.empty());
}

TEST_F(GenericRadarTest, NoMaximumRangeMeansNoContacts) {
    jet.radar->radar_max_range = 0.0f;
    MakeTarget("Bandit", Ahead(5000.0f));
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(2.0f);
    EXPECT_TRUE(jet.log->hits.empty());
    // The selected scale drops to zero as well; it may not stay above the maximum range.
    EXPECT_FLOAT_EQ(jet.radar->radar_range, 0.0f);
}

// Boresight: a contact within 5 degrees of the nose out to the boresight range is locked by the radar itself,
// without the status text, and the lock returns to boresight when it ends.
TEST_F(GenericRadarTest, BoresightLocksTheFirstContactSilently) {
    struct Case {
        float range, bearing;
        bool locks;
    };
    // The bearings 4 and -4.5 lie inside the 5 degree cone and 6 outside it; 18000 and 21000 m lie
    // on either side of the 18520 m boresight range.
    for (const Case& c : {Case{10000, 0, true}, Case{10000, 4, true}, Case{10000, 6, false}, Case{2000, -4.5f, true},
                          Case{18000, 0, true}, Case{21000, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.range << " m at " << c.bearing);
        GameObject* bandit = MakeTarget("Bandit", Ahead(c.range, c.bearing));
        jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
        Run(0.5f);
        EXPECT_EQ(jet.radar->current_mode == Mode::STT, c.locks);
        if (c.locks) {
            EXPECT_EQ(jet.radar->STT_target.get(), bandit->transform());
            EXPECT_EQ(jet.radar->STT_target_rig->gameObject(), bandit);
            EXPECT_EQ(jet.radar->previous_mode, Mode::BORE);
            EXPECT_NEAR(jet.radar->STT_target_range, c.range, 1.0f);
            // A lock through LockTarget in RWS writes "TARGET TRACKING!", while the radar's own
            // lock must leave the text empty.
            EXPECT_EQ(StatusText(), "");
            EXPECT_FALSE(LogOf(bandit)->scans.empty());  // the track's lock signal
            EXPECT_EQ(LogOf(bandit)->scans.back().signal_type, RadarNetworkController::kLock);
        } else {
            EXPECT_EQ(jet.radar->current_mode, Mode::BORE);
            EXPECT_TRUE(LogOf(bandit)->scans.empty());  // boresight does not search out loud
        }
        // Destroying a locked target ends the lock, and the radar must then fall back to the
        // previous mode, boresight. Where nothing was locked it simply stays there.
        world.DestroyImmediate(bandit);
        Run(0.5f);
        EXPECT_EQ(jet.radar->current_mode, Mode::BORE);
        jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
        // The text is emptied so that a message from the end of this lock cannot spoil the next
        // case's check for silence.
        statusText->text.clear();
    }
}

// The beam meets shapes, not objects: a reflector whose object lies outside the boresight cone (6 degrees off the
// nose) is still locked when its shape reaches into the cone, whatever makes it reach.
TEST_F(GenericRadarTest, TheBeamMeetsTheWholeShapeOfAReflector) {
    struct Case {
        const char* what;
        void (*shape)(GameObject*);
    };
    // At 6 degrees and 10000 m the object is about 1045 m to the right, and the cone's edge at
    // that distance is near 870, so a shape must reach at least 175 m to the left. The 400 m box
    // reaches 200, the sphere and the capsule 250, and the shifted box about 300.
    const Case cases[] = {
        {"a wide box", [](GameObject* go) { go->GetComponent<engine::BoxCollider>()->size = Vector3(400, 3, 15); }},
        {"a box set off its object",
         [](GameObject* go) { go->GetComponent<engine::BoxCollider>()->center = Vector3(-300, 0, 0); }},
        {"a scaled object", [](GameObject* go) { go->transform()->SetLocalScale(Vector3(40, 1, 1)); }},
        {"a large sphere",
         [](GameObject* go) {
             auto* sphere = go->AddComponent<engine::SphereCollider>();
             sphere->radius = 250.0f;
             // Added colliders need the material too, because the beam passes over what is not
             // metal.
             sphere->material = "metal";
         }},
        {"a long capsule",
         [](GameObject* go) {
             auto* capsule = go->AddComponent<engine::CapsuleCollider>();
             // Direction 0 lays the capsule along x, across the line of sight; upright, its radius
             // of 2 m would not reach the cone.
             capsule->direction = 0;
             capsule->height = 500.0f;
             capsule->radius = 2.0f;
             capsule->material = "metal";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* bandit = MakeTarget("Bandit", Ahead(10000.0f, 6.0f));
        c.shape(bandit);
        jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
        Run(0.5f);
        EXPECT_EQ(jet.radar->current_mode, Mode::STT);
        // Whatever part of the shape was hit, the lock is held on the object's transform.
        EXPECT_EQ(jet.radar->STT_target.get(), bandit->transform());
        world.DestroyImmediate(bandit);
        Run(0.5f);
        jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
    }
}

TEST_F(GenericRadarTest, TrackMeasuresRangeClosingSpeedAspectAndAltitude) {
    // Head-on: 200 m/s against 100 m/s; the bandit flies south and 500 m higher.
    jet.body->SetVelocity(Vector3(0, 0, 200));
    GameObject* bandit =
        MakeTarget("Bandit", Ahead(12000.0f, 0.0f, kAltitude + 500.0f), kTeam2Layer, Vector3(0, 0, -100));
    bandit->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    // The second argument is the mode the lock came from, to which the radar returns when the
    // track ends.
    jet.radar->LockTarget(bandit->transform(), Mode::RWS);
    EXPECT_EQ(StatusText(), "TARGET TRACKING!");
    EXPECT_EQ(jet.radar->current_mode, Mode::STT);
    Run(1.0f);
    ASSERT_EQ(jet.radar->current_mode, Mode::STT);
    // Taken from the live positions, since the two have closed by 300 m during the run: 11700 m
    // along z and 500 m of height give about 11711 m.
    const float range = Vector3::Distance(jet.root->transform()->position(), bandit->transform()->position());
    // At 300 m/s a tick of about 0.1 s is worth 30 m, which the tolerance of 40 covers.
    EXPECT_NEAR(jet.radar->STT_target_range, range, 40.0f);  // measured up to a scan tick ago
    EXPECT_NEAR(range, std::hypot(12000.0f - 300.0f, 500.0f), 10.0f);
    // Only the part of the speed along the line of sight counts: 300 * 11700 / 11711 is about
    // 299.7 m/s.
    EXPECT_NEAR(jet.radar->STT_target_closing_speed, 300.0f * 11700.0f / range, 1.0f);
    // Aspect is the angle between the two headings, so head-on gives 180 degrees.
    EXPECT_NEAR(jet.radar->STT_target_aspect_angle, 180.0f, 1e-3f);
    EXPECT_NEAR(jet.radar->STT_target_altitude, kAltitude + 500.0f, 1e-3f);
    // One lock signal a beam tick; the disc looks at the target.
    const auto& scans = LogOf(bandit)->scans;
    EXPECT_NEAR(static_cast<float>(scans.size()), 10.0f, 1.0f);
    for (const auto& s : scans)
        EXPECT_EQ(s.signal_type, RadarNetworkController::kLock);
    // While tracking, the radar reports no search contacts, so the log stays empty.
    EXPECT_TRUE(jet.log->hits.empty());
    // The y part of a unit vector is the sine of its elevation, here 500 over the range, about
    // 0.043.
    EXPECT_NEAR(jet.radar->tRadarDisc->forward().y, 500.0f / range, 2e-3f);

    jet.radar->SendRadarMissileLaunch();
    ASSERT_EQ(LogOf(bandit)->launches.size(), 1u);
    EXPECT_EQ(LogOf(bandit)->launches[0].signal_type, RadarNetworkController::kLaunch);
}

// Every way a lock ends goes back to the mode it came from, with "BREAK LOCK!" for the pilot.
TEST_F(GenericRadarTest, LostLocksReturnToTheSearch) {
    enum class Loss { Move, Destroy, JumpBetweenTicks };
    struct Case {
        const char* what;
        Loss loss;
        Vector3 to;
    };
    // Without ground there would be no clutter for the third case to sink into.
    MakeGround(0.0f);
    // The moves just pass each limit: 70 degrees against a gimbal of 60, 240 m against 250, and 45
    // m of height against 50.
    const Case cases[] = {
        {"beyond the gimbal", Loss::Move, Ahead(10000.0f, 70.0f)},
        {"closer than 250 m", Loss::Move, Ahead(240.0f)},
        {"down in the clutter", Loss::Move, Ahead(10000.0f, 0.0f, 45.0f)},
        {"shot down", Loss::Destroy, {}},
        // The disc follows the target every scan tick; only a jump past the narrow beam before the disc can turn
        // loses it, so the track check runs right after the jump.
        {"out of the narrow beam", Loss::JumpBetweenTicks, Ahead(10000.0f, 0.0f, kAltitude + 2000.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* bandit = MakeTarget("Bandit", Ahead(10000.0f));
        jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
        jet.radar->LockTarget(bandit->transform(), Mode::RWS);
        Run(0.5f);
        ASSERT_EQ(jet.radar->current_mode, Mode::STT);
        // Clears the message of the successful lock, so that "BREAK LOCK!" can only come from the
        // loss that follows.
        statusText->text.clear();
        if (c.loss == Loss::Destroy) {
            world.DestroyImmediate(bandit);
            // Set to null so that the clean-up at the end of the loop does not destroy it twice.
            bandit = nullptr;
            Run(0.3f);
        } else {
            bandit->transform()->SetPosition(c.to);
            // The jump of 2000 m at 10000 m is about 11 degrees. Calling BeamTick directly keeps a
            // scan tick from turning the disc after the target first.
            if (c.loss == Loss::JumpBetweenTicks)
                jet.radar->BeamTick();
            else
                Run(0.3f);
        }
        EXPECT_EQ(jet.radar->current_mode, Mode::RWS);
        EXPECT_FALSE(jet.radar->STT_target);
        EXPECT_FLOAT_EQ(jet.radar->STT_target_range, 0.0f);
        EXPECT_EQ(StatusText(), "BREAK LOCK!");
        if (bandit != nullptr) world.DestroyImmediate(bandit);
    }
}

TEST_F(GenericRadarTest, ANearerAircraftInTheNarrowBeamTakesTheLockAtOnce) {
    GameObject* bandit = MakeTarget("Bandit", Ahead(10000.0f));
    // At 6000 m a bearing of 0.2 degrees is about 21 m off the line to the bandit, close enough
    // for the narrow beam to meet the wingman first.
    GameObject* wingman = MakeTarget("Wingman", Ahead(6000.0f, 0.2f));
    jet.radar->LockTarget(bandit->transform(), Mode::RWS);
    Run(0.3f);
    EXPECT_EQ(jet.radar->current_mode, Mode::STT);
    EXPECT_EQ(jet.radar->STT_target.get(), wingman->transform());
    // The body has to change along with the target, or closing speed would be worked out from the
    // wrong aircraft.
    EXPECT_EQ(jet.radar->STT_target_rig->gameObject(), wingman);
}

TEST_F(GenericRadarTest, ChaffSeducesAboutTwoPercentOfTrackChecks) {
    GameObject* bandit = MakeTarget("Bandit", Ahead(10000.0f));
    GameObject* chaff = MakeFixedReflector("Chaff", Ahead(8000.0f));
    chaff->tag = "CounterMeasure";
    // A fixed seed makes the draws repeatable, so the count does not vary from run to run.
    engine::Random::InitState(11);
    constexpr int kChecks = 3000;
    int seduced = 0;
    for (int i = 0; i < kChecks; ++i) {
        // The lock is put back on the bandit before each check, because a seduced lock would
        // otherwise stay on the chaff and the trials would not be independent.
        jet.radar->LockTarget(bandit->transform(), Mode::RWS);
        jet.radar->BeamTick();
        ASSERT_EQ(jet.radar->current_mode, Mode::STT);
        if (jet.radar->STT_target.get() == chaff->transform()) {
            ++seduced;
            // The chaff is a fixed reflector without a rigidbody, so the old target's body must be
            // let go.
            EXPECT_FALSE(jet.radar->STT_target_rig);
        }
    }
    // 2 percent of 3000 checks is 60, and the tolerance allows roughly 42 to 78. The chaff is 2 km
    // nearer, so without the special rule for its tag it would take the lock each time, as the
    // wingman does above.
    EXPECT_NEAR(static_cast<float>(seduced) / kChecks, 0.02f, 0.006f);
}

// The radar's own missile flies ahead on its side's layer; the radar's own stores ride on its body.
TEST_F(GenericRadarTest, TheOwnMissileAndStoresNeverTakeTheLock) {
    // The missile is nearer than the bandit and straight ahead; only its layer, which is not in
    // the radar's hit mask, keeps it from being locked.
    MakeTarget("OwnMissile", Ahead(3000.0f), kTeam1Layer);
    GameObject* bandit = MakeTarget("Bandit", Ahead(9000.0f));
    jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
    Run(0.5f);
    EXPECT_EQ(jet.radar->STT_target.get(), bandit->transform());

    // Even a radar told to see its own side passes through its own unit.
    jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
    // With both layers in the mask, the layer no longer protects the store, and only belonging to
    // the radar's own unit can.
    jet.radar->radarHitLayer = (1 << kTeam1Layer) | (1 << kTeam2Layer);
    GameObject* store = Make("Store", jet.root);
    store->SetLayer(kTeam1Layer);
    // 400 m ahead on the line of sight and beyond the 250 m minimum range, so the short distance
    // cannot be what excludes it.
    store->transform()->SetLocalPosition(Vector3(0, 0, 400));
    store->AddComponent<engine::BoxCollider>()->material = "metal";
    // With the wider mask this separate object would be a proper target at 3000 m and take the
    // lock from the bandit.
    world.DestroyImmediate(world.Find("OwnMissile"));
    jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
    Run(0.5f);
    EXPECT_EQ(jet.radar->STT_target.get(), bandit->transform());
}

TEST_F(GenericRadarTest, AReflectorWithoutABodyTracksWithItsOwnHeadingAndNoClosingSpeed) {
    // The jet really approaches at 150 m/s, so a closing speed of zero shows that it is left out
    // when the target has no body.
    jet.body->SetVelocity(Vector3(0, 0, 150));
    GameObject* tower = MakeFixedReflector("Tower", Ahead(9000.0f));
    // Without a body the heading comes from the transform: 90 degrees against the jet's zero gives
    // the aspect of 90.
    tower->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
    Run(1.0f);
    ASSERT_EQ(jet.radar->current_mode, Mode::STT);
    EXPECT_FALSE(jet.radar->STT_target_rig);
    EXPECT_FLOAT_EQ(jet.radar->STT_target_closing_speed, 0.0f);
    EXPECT_NEAR(jet.radar->STT_target_aspect_angle, 90.0f, 1e-3f);
    EXPECT_FALSE(tower->GetComponent<SignalLog>()->scans.empty());  // the lock signal goes to the reflector itself
}

TEST_F(GenericRadarTest, RadarsStartedInOneFrameHaveTheirOwnSignatures) {
    Jet second = MakeJet("Second", Vector3(100, kAltitude, 0));
    Jet third = MakeJet("Third", Vector3(200, kAltitude, 0));
    // Both new radars start in this one step, so a signature built on the time alone would be the
    // same for both; the instance ID at the end keeps them apart.
    Step();
    EXPECT_NE(second.radar->radarUniqueSignature, third.radar->radarUniqueSignature);
    EXPECT_NE(second.radar->radarUniqueSignature, jet.radar->radarUniqueSignature);
    EXPECT_TRUE(second.radar->radarUniqueSignature.ends_with("_" + std::to_string(second.radar->GetInstanceID())));
}

TEST_F(GenericRadarTest, ExplodingOrEjectingSwitchesTheRadarOff) {
    for (const char* message : {"Explode", "EjectNow"}) {
        SCOPED_TRACE(message);
        // Set again for each message, so that the second one also has a running radar to switch
        // off.
        jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
        jet.root->BroadcastMessage(message);
        EXPECT_EQ(jet.radar->current_mode, Mode::OFF);
    }
}

TEST_F(GenericRadarTest, AnAiRadarWarnsOnlyFromTheRoomsMaster) {
    // The fixture's own jet goes first, leaving the AI's radar as the only one that could signal
    // the target; jet must not be used after this.
    world.DestroyImmediate(jet.root);
    Jet ai =
        MakeJet("Bandit AI", Vector3(0, kAltitude, 0), Quaternion::identity(), Vector3::zero(), 1 << kTeam2Layer, true);
    Step();
    EXPECT_TRUE(ai.radar->isAI);
    GameObject* target = MakeTarget("Target", Ahead(5000.0f));
    ai.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(3.0f);
    EXPECT_FALSE(ai.log->hits.empty());  // it still searches
    // The radar has contacts but the target hears nothing: away from the master, an AI's warnings
    // are held back while its search goes on.
    EXPECT_TRUE(LogOf(target)->scans.empty());

    GoOfflineMaster();
    // The earlier hits sent no signal, so they are dropped; from here on hits and signals must
    // match one to one.
    ai.log->hits.clear();
    Run(3.0f);
    EXPECT_FALSE(ai.log->hits.empty());
    EXPECT_EQ(LogOf(target)->scans.size(), ai.log->hits.size());
}

}  // namespace
}  // namespace sortie::avionicstest
