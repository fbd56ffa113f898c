// The flight-model body on a rigid body without gravity: its published state and the pause rules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Flies a jet with a real Rigidbody, an atmosphere and a probe surface, all wired by hand while
// the root is inactive. Go() activates it, gives the body its velocity and steps until the slow
// tick has run; the tests then read what SimAircraft publishes or writes back to the body. The sea
// level lies at 10 m, the ground at 0 and the jet at 1010, so that a height measured from the
// wrong reference shows up as a 10 m difference.
class SimAircraftTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        seaLevel = Make("SeaLevel");
        seaLevel->tag = "SeaLevel";
        seaLevel->transform()->SetPosition(Vector3(0, 10, 0));
        ground = Make("Ground");
        ground->SetLayer(8);
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->size = Vector3(10000, 1, 10000);
        // Half the box's height below its origin, which puts its top face at exactly y = 0.
        box->center = Vector3(0, -0.5f, 0);
        root = Make("Jet", nullptr, false);
        root->transform()->SetPosition(Vector3(0, 1010, 0));
        body = root->AddComponent<engine::Rigidbody>();
        // Without gravity the velocity a test sets is not pulled downwards, so the climb rate can
        // be expected to stay at zero.
        body->useGravity = false;
        body->mass = 1000.0f;
        aircraft = root->AddComponent<SimAircraft>();
        air = root->AddComponent<SimAtmosphere>();
        air->aircraft = aircraft;
        aircraft->myRigid = body;
        cg = Make("CG", root);
        // Off the origin on two axes, so that a centre of mass that was never copied to the body
        // cannot pass for the right one.
        cg->transform()->SetLocalPosition(Vector3(0, -0.5f, 0.25f));
        aircraft->transformCG = cg->transform();
        // The probe has no lift or drag table; it is here to give the aircraft its angle of
        // attack.
        probe = Make("Probe", root)->AddComponent<SimAirfoil>();
        probe->aircraft = aircraft;
        probe->atmosphere = air;
        aircraft->alphaProbe = probe;
    }
    void Go(const Vector3& velocity) {
        root->SetActive(true);
        body->SetVelocity(velocity);
        Step(6);  // past the first slow tick, which finds the sea level
    }

    engine::GameObject* seaLevel = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* cg = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraft* aircraft = nullptr;
    SimAtmosphere* air = nullptr;
    SimAirfoil* probe = nullptr;
};

TEST_F(SimAircraftTest, PublishesSpeedsHeightsAndTheBodysSetUp) {
    Go(Vector3(0, 0, 200));
    EXPECT_NEAR(aircraft->altitude, 1000.0f, 0.01f);  // from the sea-level object, not the world origin
    EXPECT_NEAR(aircraft->altitudeAGL, 1010.0f, 0.01f);
    EXPECT_NEAR(aircraft->fwdAirspeed, 200.0f, 1e-3f);
    EXPECT_NEAR(aircraft->fwdGndspeed, 200.0f, 1e-3f);
    EXPECT_NEAR(aircraft->verticalSpeed, 0.0f, 1e-2f);
    EXPECT_NEAR(aircraft->fwdAirspeed_mach, 200.0f / air->speed_of_sound, 1e-5f);
    // Indicated airspeed is not a pitot formula: true airspeed times density less 0.225.
    EXPECT_NEAR(aircraft->fwdIndicatedAirspeed, 200.0f * (air->density - 0.225f), 1e-3f);
    EXPECT_EQ(body->centerOfMass(), Vector3(0, -0.5f, 0.25f));
    EXPECT_EQ(body->angularDrag, 0.5f);
    // The fixture leaves topSpeed_kmh at its default, and the 200 here is that default in km/h,
    // not the flying speed: about 55.6 m/s.
    EXPECT_FLOAT_EQ(aircraft->topSpeed_ms, 200.0f * 0.277778f);
}

// Before the first atmosphere tick Mach would be 0/0, and the first climb rate after the sea level is found would
// be the whole altitude over one step.
TEST_F(SimAircraftTest, NoNonsenseInTheFirstSteps) {
    root->SetActive(true);
    body->SetVelocity(Vector3(0, 0, 150));
    float worstClimb = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_TRUE(std::isfinite(aircraft->fwdAirspeed_mach)) << i;
        worstClimb = std::fmax(worstClimb, std::fabs(aircraft->verticalSpeed));
    }
    // Mach has to become real as well as finite: 150 m/s over roughly 354 m/s at this height is
    // about 0.42, so a value stuck at zero fails.
    EXPECT_GT(aircraft->fwdAirspeed_mach, 0.3f);
    EXPECT_LT(worstClimb, 0.5f);
}

TEST_F(SimAircraftTest, SlidingBackwardsReadsNoAirspeed) {
    Go(Vector3(0, 0, -20));
    EXPECT_EQ(aircraft->fwdAirspeed, 0.0f);
    EXPECT_EQ(aircraft->fwdAirspeed_mach, 0.0f);
    EXPECT_EQ(aircraft->fwdIndicatedAirspeed, 0.0f);
    // The ground speed keeps its sign; only the air readings are held at zero.
    EXPECT_NEAR(aircraft->fwdGndspeed, -20.0f, 1e-3f);
    EXPECT_EQ(aircraft->upAirspeed, 0.0f);
}

TEST_F(SimAircraftTest, BankAndPitchReadBetweenMinus180And180) {
    struct Case {
        Vector3 euler;
        float bank, pitch;
    };
    // A roll of 190 wraps to -170. Pitch has the opposite sign to the Euler x angle, so -20 reads
    // as 20 nose up, and the 45 degrees of heading in the last case must not leak into either
    // angle.
    for (const Case& c :
         std::vector<Case>{{{0, 0, 190}, -170, 0}, {{0, 0, 30}, 30, 0}, {{-20, 0, 0}, 0, 20}, {{10, 45, 0}, 0, -10}}) {
        root->transform()->SetRotation(Quaternion::Euler(c.euler));
        Go(Vector3::zero());
        EXPECT_NEAR(aircraft->bankAngle, c.bank, 1e-3f) << engine::test::Show(c.euler);
        EXPECT_NEAR(aircraft->pitchAngle, c.pitch, 1e-3f) << engine::test::Show(c.euler);
    }
}

TEST_F(SimAircraftTest, TheWindIsSmoothedIntoTheAirVelocity) {
    Go(Vector3(0, 0, 100));
    EXPECT_EQ(aircraft->vFuseAirSpeed, aircraft->vFuseGndSpeed);  // no wind: air equals ground
    aircraft->SetWind(Vector3(10, 0, 0));
    // 60 frames are one second, and a physics step takes 0.02 s. After 50 steps the share is 1 -
    // 0.99^50 = 0.395, so about 3.95 of the 10 m/s has arrived.
    Step(60);  // 50 steps: the wind gap shrinks by 1 - 0.01 each
    const float share = 1.0f - std::pow(0.99f, 50.0f);
    EXPECT_NEAR(aircraft->vW.x, 10.0f * share, 0.05f);
    EXPECT_NEAR(aircraft->vFuseAirSpeed.x, aircraft->vFuseGndSpeed.x + aircraft->vW.x, 1e-4f);
}

TEST_F(SimAircraftTest, BodyAndGearDragBecomeTheLinearDamping) {
    auto* gear = root->AddComponent<SimLandingGear>();
    aircraft->simLandingGear = gear;
    aircraft->bodyDragCo = 0.02f;
    aircraft->landingGearDrag_coef = 0.04f;
    Go(Vector3(0, 0, 100));
    Step(600);  // ten seconds: the damping has settled
    // The second 0.02 is half of the 0.04 gear coefficient. The gear counts as down from the
    // start, since nothing here lowers it.
    EXPECT_NEAR(body->drag, air->density * (0.02f + 0.02f), 1e-4f);
    gear->isGearDown = false;
    Step(600);
    EXPECT_NEAR(body->drag, air->density * 0.02f, 1e-4f);
}

TEST_F(SimAircraftTest, PauseRestoresTheExactVelocityAndARestartLeavesItAtRest) {
    Go(Vector3(3, -2, 150));
    const Vector3 before = body->velocity();
    root->SendMessage("GamePause");
    Step(30);
    // Every axis stays frozen through the half second of pause, so the body can neither drift nor
    // turn.
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::FreezeAll);
    root->SendMessage("GameResume");
    // No step runs between the message and this check, so the resume handler itself has to put the
    // velocity back.
    EXPECT_EQ(body->velocity(), before);
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::None);

    root->SendMessage("GamePause");
    // A restart during the pause discards the stored velocity; otherwise the resume would bring
    // back (3, -2, 150).
    root->SendMessage("GameRestart");
    root->SendMessage("GameResume");
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST_F(SimAircraftTest, HelicoptersAndAIKeepTheirAngularDampingAndAngle) {
    // Differs from the 0.5 that an aeroplane gets, so an overwritten value is noticed.
    body->angularDrag = 2.0f;
    aircraft->isHeli = true;
    // Sinking at 5 m/s while flying at 50 is an air angle of atan(0.1), about 5.7 degrees. It
    // reads 0 as long as isHeli is set and passes the 5 checked below once it is cleared.
    Go(Vector3(0, -5, 50));
    EXPECT_EQ(body->angularDrag, 2.0f);
    EXPECT_EQ(aircraft->alpha, 0.0f);
    // The flag is read while flying, not only at start: three frames later both the damping and
    // the angle follow the aeroplane's rules.
    aircraft->isHeli = false;
    Step(3);
    EXPECT_EQ(body->angularDrag, 0.5f);
    EXPECT_GT(aircraft->alpha, 5.0f);
    // An unstable aircraft loses its angular damping altogether, so its rotation is no longer held
    // back.
    root->SendMessage("AircraftInStable");
    Step(3);
    EXPECT_EQ(body->angularDrag, 0.0f);
}

}  // namespace
}  // namespace sortie
