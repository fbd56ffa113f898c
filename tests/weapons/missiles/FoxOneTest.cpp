#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/weapons/missiles/RadarMissileController.h"
#include "game/weapons/missiles/RadarMissileHUD.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {
namespace {

using RadarMode = GenericRadarController::RADAR_MODE;

// The player's F-16C at 5 000 m and 250 m/s with its fire-control radar and an AIM-7M from the content whose display
// is shown as when the station is selected, and a drone ahead.
class FoxOneTest : public MissileTest {
protected:
    void Setup(const Vector3& droneAt, const Vector3& droneVelocity) {
        fighter = MakeFighter({0, kAltitude, 0}, {0, 0, 250}, "AIM7M");
        radar = Radar(fighter.aircraft);
        drone = Jet("Drone", droneAt, droneVelocity);
        store = fighter.hardPoints[0]->ordnance();
        ASSERT_NE(store, nullptr) << log.Dump();
        missile = store->GetComponent<RadarMissileController>();
        ASSERT_NE(missile, nullptr);
        body = missile->rigMissile.get();
        GameObject* sight = Make("RadarMissileSight", fighter.aircraft, false);
        hud = sight->AddComponent<RadarMissileHUD>();
        hud->weaponDrop = fighter.station;
        hud->radarController = radar;
        sight->SetActive(true);
        Step(1);
    }
    void TearDownCase() {
        for (RadarMissileController* m : world.FindObjectsOfType<RadarMissileController>())
            world.DestroyImmediate(m->gameObject());
        world.DestroyImmediate(drone);
        world.DestroyImmediate(fighter.aircraft);
    }
    // Steps until the drone has taken damage or the time is up; the seconds it took, or -1.
    float UntilHit(float seconds) {
        const double start = world.time();
        for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
            Step(1, frame);
            if (drone->GetComponent<DamageProbe>()->Total() > 0.0f) return static_cast<float>(world.time() - start);
        }
        return -1.0f;
    }
    // The heading over the ground: gravity bends the flight path down whether or not the missile steers.
    Vector3 Heading() const {
        const Vector3 v = body->velocity();
        return Vector3{v.x, 0.0f, v.z}.normalized();
    }
    // Degrees between two headings.
    static float Turn(const Vector3& from, const Vector3& to) {
        return std::acos(std::clamp(engine::Vector3::Dot(from, to), -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    }

    Fighter fighter;
    GenericRadarController* radar = nullptr;
    GameObject* drone = nullptr;
    GameObject* store = nullptr;
    RadarMissileController* missile = nullptr;
    engine::Rigidbody* body = nullptr;
    RadarMissileHUD* hud = nullptr;
};

// The display hands the next missile the radar and its track and shows the missile's launch ranges on the radar;
// the missile stays inactive on the rail.
TEST_F(FoxOneTest, TheDisplayHandsTheMissileTheRadarItsTrackAndTheLaunchRanges) {
    Setup({0, kAltitude, 8000}, {0, 0, 200});
    radar->LockTarget(drone->transform(), RadarMode::RWS);
    Seconds(0.6f);
    EXPECT_EQ(missile->controllerRadar.get(), radar);
    EXPECT_EQ(missile->tTarget.get(), drone->transform());
    EXPECT_EQ(missile->targetRig.get(), drone->GetComponent<engine::Rigidbody>());
    EXPECT_FALSE(missile->isAct);
    EXPECT_FLOAT_EQ(radar->weapon_max_range, 45000.0f);
    EXPECT_FLOAT_EQ(radar->weapon_eff_range, 15000.0f);
    EXPECT_FLOAT_EQ(radar->weapon_min_range, 1000.0f);
    hud->gameObject()->SetActive(false);
    EXPECT_FALSE(missile->tTarget) << "a deselected station's missile forgets the track";
    EXPECT_FALSE(missile->targetRig);
}

// A drone 6 km ahead crossing at 150 m/s: in RWS the missile flies its launch course and misses; locked by the
// boresight mode or by the cursor and LOCK, the radar holds single-target track, the drone hears the launch and the
// warnings, and the missile hits. The radar keeps the drone, never the own missile flying down its beam.
TEST_F(FoxOneTest, TheMissileGuidesOnlyOnTheRadarsSingleTargetTrack) {
    enum class Lock { None, Boresight, Cursor };
    struct Case {
        Lock lock;
        bool hits;
    };
    for (const Case& c : {Case{Lock::None, false}, Case{Lock::Boresight, true}, Case{Lock::Cursor, true}}) {
        Setup({0, kAltitude, 6000}, {150, 0, 0});
        radar->cycle_radar_mode();  // OFF -> RWS
        Seconds(0.2f);
        if (c.lock == Lock::Boresight) radar->SetRadarMode(GenericRadarController::kCodeBORE);
        if (c.lock == Lock::Cursor) radar->LockTarget(drone->transform(), RadarMode::RWS);
        Seconds(0.4f);
        ASSERT_EQ(radar->current_mode == RadarMode::STT, c.lock != Lock::None) << static_cast<int>(c.lock);
        const Vector3 launchHeading = engine::Vector3::forward();
        Launch(fighter.station);
        ASSERT_TRUE(missile->fired);
        Seconds(5.0f);
        if (c.lock == Lock::None) {
            EXPECT_FALSE(missile->tTarget);
            EXPECT_LT(Turn(launchHeading, Heading()), 0.1f) << "straight on";
        }
        const float hitAfter = UntilHit(20.0f);
        const auto* probe = drone->GetComponent<WarningProbe>();
        if (c.hits) {
            EXPECT_GT(hitAfter, 0.0f) << "missed, lock " << static_cast<int>(c.lock);
            EXPECT_EQ(probe->launches, 1) << "the launch warning, once";
            EXPECT_GE(probe->radar.size(), 2u);
        } else {
            EXPECT_LT(hitAfter, 0.0f);
            EXPECT_EQ(probe->launches, 0);
            EXPECT_TRUE(probe->radar.empty());
        }
        if (c.lock != Lock::None && hitAfter < 0.0f) {
            EXPECT_EQ(radar->STT_target.get(), drone->transform()) << "the radar lost the drone";
        }
        TearDownCase();
    }
}

// Dropping the radar to RWS mid-flight leaves the missile on its heading and speed; a new lock steers it again, and
// it still hits.
TEST_F(FoxOneTest, OutOfTrackTheMissileFliesStraightAndANewLockSteersItAgain) {
    Setup({0, kAltitude, 9000}, {120, 0, 0});
    radar->cycle_radar_mode();
    radar->LockTarget(drone->transform(), RadarMode::RWS);
    Seconds(0.3f);
    Launch(fighter.station);
    Seconds(3.0f);
    ASSERT_TRUE(missile->isTrack);
    radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Step(1);
    const Vector3 heading = Heading();
    const float speed = body->velocity().magnitude();
    Seconds(2.0f);
    EXPECT_FALSE(missile->tTarget);
    EXPECT_LT(Turn(heading, Heading()), 0.05f) << "no turn out of track";
    EXPECT_GT(body->velocity().magnitude(), speed * 0.9f);
    radar->LockTarget(drone->transform(), RadarMode::RWS);
    Seconds(0.5f);
    EXPECT_EQ(missile->tTarget.get(), drone->transform());
    EXPECT_GT(Turn(heading, Heading()), 0.1f) << "steers again";
    EXPECT_GT(UntilHit(20.0f), 0.0f);
}

// A target beyond the 40 degree gimbal once tracking starts ends the guidance for good: the radar keeps its track
// but the missile flies on unguided. Inside the gimbal it steers.
TEST_F(FoxOneTest, ATargetBeyondTheGimbalWhileTrackingEndsTheGuidanceForGood) {
    struct Case {
        float bearing;  // degrees right of the nose
        bool guides;
    };
    for (const Case& c : {Case{30.0f, true}, Case{50.0f, false}}) {
        const float r = c.bearing * engine::Mathf::Deg2Rad;
        Setup({2500.0f * std::sin(r), kAltitude, 2500.0f * std::cos(r)}, {0, 0, 250});
        radar->cycle_radar_mode();
        radar->LockTarget(drone->transform(), RadarMode::RWS);
        Seconds(0.3f);
        Launch(fighter.station);
        Seconds(2.2f);
        EXPECT_EQ(missile->isTrack, c.guides) << c.bearing;
        EXPECT_EQ(missile->guidanceLost(), !c.guides);
        EXPECT_EQ(radar->current_mode, RadarMode::STT) << "the radar still tracks";
        const Vector3 heading = Heading();
        Seconds(1.0f);
        if (c.guides) {
            EXPECT_GT(Turn(heading, Heading()), 1.0f) << c.bearing;
        } else {
            EXPECT_LT(Turn(heading, Heading()), 0.05f) << c.bearing;
            EXPECT_FALSE(missile->isTrack) << "never again";
            // The missile still copies the radar's track each step; it only no longer steers to it.
            EXPECT_EQ(missile->tTarget.get(), drone->transform());
        }
        TearDownCase();
    }
}

// With the lead the aim point is the first-order intercept point ahead of a crossing target; without it the target
// itself (pure pursuit).
TEST_F(FoxOneTest, WithoutTheLeadTheMissileAimsAtTheTargetItself) {
    for (const bool lead : {true, false}) {
        Setup({0, kAltitude, 5000}, {200, 0, 0});
        missile->leadTarget = lead;
        radar->cycle_radar_mode();
        radar->LockTarget(drone->transform(), RadarMode::RWS);
        Seconds(0.3f);
        Launch(fighter.station);
        Seconds(2.1f);
        ASSERT_TRUE(missile->isTrack);
        const float ahead = missile->interceptPos.x - drone->transform()->position().x;
        if (lead)
            EXPECT_GT(ahead, 200.0f) << "leads the crossing drone";
        else
            EXPECT_NEAR(ahead, 0.0f, 5.0f) << "pure pursuit";
        TearDownCase();
    }
}

// At 5 000 m the motor takes the missile from 250 m/s to Mach 2.5-3 at burn-out; the read-out shows it.
TEST_F(FoxOneTest, TheMotorReachesMachTwoAndAHalfToThreeAtBurnOut) {
    Setup({0, kAltitude, 40000}, {0, 0, 250});
    Launch(fighter.station);
    Seconds(4.6f);
    const float mach = body->velocity().magnitude() / UtilityFunctions::CalculateSpeedOfSound(kAltitude);
    EXPECT_GE(mach, 2.5f);
    EXPECT_LE(mach, 3.0f);
    ASSERT_TRUE(missile->textUI_speed);
    EXPECT_EQ(missile->textUI_speed->text.rfind("Mach 2.", 0), 0u) << missile->textUI_speed->text;
}

}  // namespace
}  // namespace sortie::weaponstest
