#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/HeatSeekMissileHUD.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {

// A drone that starts dropping flares from its dispenser place "P1" at its first missile warning, one every
// 0.2 s, each ejected downward at 40 m/s from the drone's own velocity.
class FlareOnWarning : public engine::Component {
public:
    int flares = 0;
    void IncomingMissileHeatSeek(engine::Rigidbody* /*missile*/) {
        if (started_) return;
        started_ = true;
        InvokeRepeating("Drop", 0.0f, 0.2f);
    }
    void Drop() {
        const engine::Transform* p1 = transform()->Find("P1");
        GameObject* flare =
            world().Instantiate(engine::Resources::Load("M206_Flare"), p1->position(), engine::Quaternion::identity());
        flare->GetComponent<engine::Rigidbody>()->SetVelocity(GetComponent<engine::Rigidbody>()->velocity() +
                                                              engine::Vector3(0, -40, 0));
        ++flares;
    }

private:
    bool started_ = false;
};

namespace {

using Mode = HeatSeekMissileController::SeekerMode;

// The player's F-16C at 5 000 m and 250 m/s with an AIM-9M from the content, its display shown as when the
// station is selected, and a drone 3 km ahead.
class FoxTwoTest : public MissileTest {
protected:
    void Setup(const Vector3& droneAt, const Vector3& droneVelocity, bool display = true) {
        fighter = MakeFighter({0, kAltitude, 0}, {0, 0, 250});
        drone = Jet("Drone", droneAt, droneVelocity);
        missile = Seeker(fighter.hardPoints[0]);
        ASSERT_NE(missile, nullptr) << log.Dump();
        body = missile->rigMissile.get();
        if (!display) return;
        hud = Display(fighter.station, fighter.aircraft);
        hud->gameObject()->SetActive(true);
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
    Fighter fighter;
    GameObject* drone = nullptr;
    HeatSeekMissileController* missile = nullptr;
    engine::Rigidbody* body = nullptr;
    HeatSeekMissileHUD* hud = nullptr;
};

// SCAN finds the drone's nozzle within the display's first updates, with the locked tone; the launched missile
// rides its launch course for 2 s, then guides, warns the drone every 0.5 s, and its proximity fuse sets it off.
TEST_F(FoxTwoTest, FromThreeKilometresBehindTheDroneTheMissileLocksLaunchesTracksAtTwoSecondsAndHits) {
    Setup({0, kAltitude, 3000}, {0, 0, 200});
    Seconds(0.55f);
    EXPECT_TRUE(missile->isAct) << "the display keeps the selected missile searching";
    EXPECT_EQ(hud->heatseekAudio->clip, hud->seeking_audio) << "the tone starts on the first update";
    Seconds(0.5f);
    EXPECT_EQ(missile->seekerMode, Mode::SCAN);
    EXPECT_TRUE(missile->isLocked);
    EXPECT_EQ(missile->tTarget.get(), drone->transform()->Find("Heat"));
    EXPECT_EQ(hud->heatseekAudio->clip, hud->locked_audio);
    EXPECT_TRUE(hud->heatseekAudio->isPlaying());

    Launch(fighter.station);
    const double launched = world.time();
    EXPECT_TRUE(missile->fired);
    Seconds(1.9f);
    EXPECT_FALSE(missile->isTrack);
    EXPECT_TRUE(missile->isLocked) << "the lock holds on the launch course";
    EXPECT_TRUE(drone->GetComponent<WarningProbe>()->heatSeek.empty());
    Seconds(0.2f);
    EXPECT_TRUE(missile->isTrack);
    EXPECT_NEAR(world.time() - launched, 2.1, 0.05);
    const float hitAfter = UntilHit(20.0f);
    ASSERT_GT(hitAfter, 0.0f) << "missed";
    const auto& warnings = drone->GetComponent<WarningProbe>()->heatSeek;
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_GE(warnings.front(), launched + 2.0);
    EXPECT_NEAR(warnings[1] - warnings[0], 0.5, 1e-3);
    Step(2);
    EXPECT_TRUE(world.FindObjectsOfType<HeatSeekMissileController>().empty()) << "the warhead went off";
}

// At 5 000 m the motor takes the missile from 250 m/s to about Mach 2.5 at burn-out, 5 s after launch.
TEST_F(FoxTwoTest, TheMotorReachesAboutMachTwoAndAHalfAtBurnOutAndTheReadOutShowsIt) {
    Setup({0, kAltitude, 30000}, {0, 0, 250});
    Seconds(0.6f);
    Launch(fighter.station);
    Seconds(5.1f);
    const float mach = body->velocity().magnitude() / UtilityFunctions::CalculateSpeedOfSound(kAltitude);
    EXPECT_NEAR(mach, 2.5f, 0.15f);
    EXPECT_NEAR(missile->topSpeed, mach, 0.1f);
    ASSERT_TRUE(missile->textUI_speed);
    EXPECT_TRUE(missile->textUI_speed->gameObject()->activeSelf());
    EXPECT_EQ(missile->textUI_speed->text.rfind("Mach 2.", 0), 0u) << missile->textUI_speed->text;
}

// The intercept law leads a target crossing the launch line at 250 m/s 3 km ahead, from either side: an AIM-9M
// launched at 250 m/s on a lock that holds (its search stopped once launched) passes within its fuse radius.
TEST_F(FoxTwoTest, TheLawHitsATargetCrossingAtTwoHundredFiftyMetresASecondFromThreeKilometres) {
    struct Case {
        float crossing;
    };
    for (const Case& c : {Case{250.0f}, Case{-250.0f}}) {
        Setup({0, kAltitude, 3000}, {c.crossing, 0, 0}, false);
        missile->isAct = true;
        Seconds(0.2f);
        ASSERT_TRUE(missile->isLocked);
        Launch(fighter.station);
        missile->CancelInvoke("SlowUpdate2");
        EXPECT_GT(UntilHit(15.0f), 0.0f) << c.crossing;
        for (HeatSeekMissileController* m : world.FindObjectsOfType<HeatSeekMissileController>())
            world.DestroyImmediate(m->gameObject());
        world.DestroyImmediate(drone);
        world.DestroyImmediate(fighter.aircraft);
    }
}

// Flares from the drone's tail are nearer than its nozzle: a seeker that takes every flare is decoyed and misses,
// one that rejects every flare hits.
TEST_F(FoxTwoTest, FlaresDroppedAtTheFirstWarningDecoyTheMissileByItsFlareResistance) {
    struct Case {
        float resistance;
        bool hits;
    };
    for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}}) {
        engine::Random::InitState(5);
        Setup({0, kAltitude, 3000}, {0, 0, 200});
        Make("P1", drone)->transform()->SetLocalPosition({0, -0.5f, -6});
        auto* dispenser = drone->AddComponent<FlareOnWarning>();
        missile->flareResistanceFactor = c.resistance;
        Seconds(1.05f);
        Launch(fighter.station);
        EXPECT_EQ(UntilHit(15.0f) > 0.0f, c.hits) << "resistance " << c.resistance;
        EXPECT_GT(dispenser->flares, 3);
        for (GameObject* go : world.FindGameObjectsWithTag("CounterMeasure"))
            world.DestroyImmediate(go);
        for (HeatSeekMissileController* m : world.FindObjectsOfType<HeatSeekMissileController>())
            world.DestroyImmediate(m->gameObject());
        world.DestroyImmediate(drone);
        world.DestroyImmediate(fighter.aircraft);
    }
}

// A heat source large enough to stay inside the narrow cone at the gimbal's stop, so that the gimbal rule alone
// decides: on the rail and while tracking a target beyond 40 degrees is lost; between launch and tracking it is
// kept; an AI carrier's missile guides from launch and ignores the gimbal for 3 s.
TEST_F(FoxTwoTest, TheGimbalLimitLosesTheTargetOnTheRailAndWhileTrackingButNotBeforeTracking) {
    struct Case {
        bool ai;
        bool launch;
        float after;  // s after launch when the target moves out
        bool kept;
    };
    for (const Case& c :
         {Case{false, false, 0.0f, false}, Case{false, true, 1.0f, true}, Case{false, true, 3.0f, false},
          Case{true, true, 1.0f, true}, Case{true, true, 3.5f, false}}) {
        Setup({0, kAltitude, 2000}, {0, 0, 250}, false);
        GameObject* heat = drone->transform()->Find("Heat")->gameObject();
        heat->GetComponent<engine::SphereCollider>()->radius = 800.0f;
        if (c.ai) fighter.aircraft->BroadcastMessage("SetAIAircraft");
        missile->isAct = true;
        Seconds(0.2f);
        ASSERT_TRUE(missile->isLocked);
        if (c.launch) {
            Launch(fighter.station);
            Seconds(c.after);
            if (c.ai) {
                EXPECT_TRUE(missile->isTrack) << "guides from launch";
            }
        }
        // 60 degrees right of the missile's nose, 1 500 m out.
        const Vector3 nose = missile->tMissile->forward();
        const Vector3 right = missile->tMissile->right();
        const Vector3 out = missile->tMissile->position() + (nose * 0.5f + right * 0.866f) * 1500.0f;
        drone->GetComponent<engine::Rigidbody>()->SetPosition(out - heat->transform()->localPosition());
        Step(1, 0.02f);
        EXPECT_EQ(missile->isLocked, c.kept) << "ai " << c.ai << ", launched " << c.launch << ", " << c.after << " s";
        EXPECT_EQ(missile->tTarget.get() != nullptr, c.kept);
        for (HeatSeekMissileController* m : world.FindObjectsOfType<HeatSeekMissileController>())
            world.DestroyImmediate(m->gameObject());
        world.DestroyImmediate(drone);
        world.DestroyImmediate(fighter.aircraft);
    }
}

// In CAGE the gimbal may leave the boresight by only half the narrow cone, 1.25 degrees.
TEST_F(FoxTwoTest, CagedTheGimbalLimitIsHalfTheNarrowCone) {
    struct Case {
        Mode mode;
        float offDegrees;
        bool kept;
    };
    for (const Case& c : {Case{Mode::CAGE, 1.0f, true}, Case{Mode::CAGE, 1.5f, false}, Case{Mode::SCAN, 1.5f, true},
                          Case{Mode::SCAN, 39.0f, true}, Case{Mode::SCAN, 41.0f, false}}) {
        Setup({0, kAltitude, 2000}, {0, 0, 250}, false);
        missile->seekerMode = c.mode;
        Step(1, 0.02f);
        const engine::Transform* heat = drone->transform()->Find("Heat");
        const Vector3 from = missile->tGimbal->position();
        const float r = c.offDegrees * engine::Mathf::Deg2Rad;
        const Vector3 at =
            from + (missile->tMissile->forward() * std::cos(r) + missile->tMissile->right() * std::sin(r)) * 2000.0f;
        drone->GetComponent<engine::Rigidbody>()->SetPosition(at - heat->localPosition());
        missile->tTarget = drone->transform()->Find("Heat");
        missile->isAct = missile->isLocked = true;
        Step(1, 0.02f);
        EXPECT_EQ(missile->isLocked, c.kept) << HeatSeekMissileController::ModeName(c.mode) << " " << c.offDegrees;
        EXPECT_FLOAT_EQ(missile->gimbal_limit, c.mode == Mode::CAGE ? 1.25f : 40.0f);
        world.DestroyImmediate(drone);
        world.DestroyImmediate(fighter.aircraft);
    }
}

// A copy of another client's aircraft replays the launch but neither searches nor guides.
TEST_F(FoxTwoTest, ARemoteCopysMissileFliesStraight) {
    Setup({300, kAltitude, 3000}, {0, 0, 200}, false);
    fighter.aircraft->BroadcastMessage("SetRemoteMode");
    missile->isAct = true;
    Seconds(0.5f);
    EXPECT_FALSE(missile->isLocked);
    Launch(fighter.station);
    Seconds(4.0f);
    EXPECT_TRUE(missile->isTrack);
    EXPECT_NEAR(body->velocity().normalized().x, 0.0f, 1e-3f) << "no turn toward the drone";
    EXPECT_TRUE(drone->GetComponent<WarningProbe>()->heatSeek.empty());
}

}  // namespace
}  // namespace sortie::weaponstest

using sortie::weaponstest::FlareOnWarning;
SORTIE_REGISTER(FlareOnWarning) {
    c.Method("IncomingMissileHeatSeek", &FlareOnWarning::IncomingMissileHeatSeek);
    c.Method("Drop", &FlareOnWarning::Drop);
}
