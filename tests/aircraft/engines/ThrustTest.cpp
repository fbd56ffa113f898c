// The three thrust models on a heavy body without gravity, driven by a turbine engine whose RPM the test sets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimJetThrust2.h"
#include "game/aircraft/engines/SimPropThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;

// Fixture with one engine and one nozzle on a body free to move along z. The root is made
// inactive, so a test can add thrust models and fill in their fields first; root->SetActive(true)
// then starts them with everything wired. Forces are checked both as the models report them and as
// the body's change in speed.
class ThrustTest : public engine::test::EngineTest {
protected:
    // The mass keeps speeds tiny: 3900 N for half a second gives only about 0.02 m/s, so the
    // aircraft stays practically at rest while its thrust is measured.
    static constexpr float kMass = 1e5f;

    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with the
        // null pointers below.
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        Make("SeaLevel")->tag = "SeaLevel";
        root = Make("Jet", nullptr, false);
        body = root->AddComponent<engine::Rigidbody>();
        body->mass = kMass;
        body->useGravity = false;
        // Without rotation the nozzle's push stays along world z, the one axis MeanForce reads.
        // The roll torque test lifts this.
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        aircraft = root->AddComponent<SimAircraft>();
        aircraft->isHeli = true;  // no angle-of-attack probe needed
        aircraft->myRigid = body;
        air = root->AddComponent<SimAtmosphere>();
        air->aircraft = aircraft;
        aircraft->transformCG = Make("CG", root)->transform();
        control = root->AddComponent<SimAircraftControl>();
        control->aircraft = aircraft;
        // Keeps the throttle that Hold writes from being replaced by player input.
        control->enableThrottleInput = false;
        control->AilInputCurve = control->EleInputCurve = control->RudInputCurve =
            engine::AnimationCurve::Linear(0, 0, 1, 1);
        jet = Make("Engine", root)->AddComponent<SimTurbineEngine>();
        jet->aircraftControl = control;
        jet->useThrottle = true;
        jet->hasAfterBurner = true;
        nozzle = Make("Nozzle", jet->gameObject());
        nozzle->transform()->SetLocalPosition(Vector3(0, 0, -5));
    }

    // The engine held at a place in its range (1 is maximum RPM, 0 idle, below 0 under idle).
    void Hold(float percent) {
        jet->engineON = true;
        // Idle is 1000 RPM and maximum 6000, so 0.5 gives 3500 RPM and -0.1 gives 500. The
        // throttle is set to the same fraction, but not below 0, so that RPM and throttle agree.
        jet->engineRPM = 1000.0f + 5000.0f * percent;
        control->inputThrottle = std::fmax(percent, 0.0f);
    }
    // Rounds to whole frames at 60 per second: 1.05 s is 63 frames. Rounding instead of truncating
    // keeps a product just under a whole number from losing a frame.
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }
    // Newtons pushed along z over the frames of a time span.
    float MeanForce(double seconds) {
        // Force from momentum: mass times the gain in z speed, divided by the time. A gain of
        // 0.0195 m/s in 0.5 s gives 1e5 x 0.0195 / 0.5 = 3900 N. The call itself advances the
        // simulation, so ticks may pass during it.
        const float before = body->velocity().z;
        Run(seconds);
        return (body->velocity().z - before) * kMass / static_cast<float>(seconds);
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* nozzle = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraft* aircraft = nullptr;
    SimAtmosphere* air = nullptr;
    SimAircraftControl* control = nullptr;
    SimTurbineEngine* jet = nullptr;
};

TEST_F(ThrustTest, JetThrustFollowsRpmAndRangeAndAddsItsAfterburnerAtTheNextTick) {
    auto* thrust = nozzle->AddComponent<SimJetThrust>();
    thrust->atmosphere = air;
    thrust->turbineEngine = jet;
    thrust->aircraft = aircraft;
    thrust->RPM_Thurst_Ratio = 2.0f;
    root->SetActive(true);
    Hold(0.5f);
    Run(1.05);  // the first tick is 1 s in
    // RPM times ratio times range: 3500 x 2 x 0.5 = 3500. The force on the next line carries the
    // further factor 1.1145, which makes it about 3901 N.
    EXPECT_NEAR(thrust->engineThrust, 3500.0f * 2.0f * 0.5f, 1.0f);
    EXPECT_NEAR(thrust->thrustForce, 1.1145f * 3500.0f, 2.0f);
    EXPECT_NEAR(MeanForce(0.5), thrust->thrustForce, 0.01f * thrust->thrustForce);

    Hold(1.0f);
    Step(3);  // the afterburner lights from the frame after the range reaches 0.9
    ASSERT_TRUE(jet->afterBurner);
    // About 1.6 s in, so this is still the half-range force computed at the 1 s tick, although the
    // engine is already at maximum.
    const float dry = thrust->thrustForce;
    // The bound of 14400 N lies above the full dry force of 13374 N and far below the 46151 N with
    // the afterburner, so it fails only if the afterburner is already counted.
    EXPECT_LT(dry, 6000.0f * 2.0f * 1.2f);  // not yet: the tick is every second
    Run(1.0);
    EXPECT_NEAR(thrust->thrustForce, 1.1145f * (6000.0f * 2.0f + 29410.0f), 20.0f);
    // Takes the dry part off again to show the afterburner's own share: 1.1145 x 29410 = 32777 N.
    EXPECT_NEAR(thrust->thrustForce - 1.1145f * 12000.0f, 32777.0f, 20.0f);
    EXPECT_FLOAT_EQ(thrust->engineThrust, 12000.0f);  // the fuel flow's source stays dry
}

// All three models sit on the same nozzle, so the measured force is their sum, and the 1.1 s take
// in the jet model's first tick.
TEST_F(ThrustTest, AtIdleNoModelPushes) {
    auto* a = nozzle->AddComponent<SimJetThrust>();
    auto* b = nozzle->AddComponent<SimJetThrust2>();
    auto* c = nozzle->AddComponent<SimPropThrust>();
    a->atmosphere = b->atmosphere = c->atmosphere = air;
    a->turbineEngine = b->turbineEngine = c->turbineEngine = jet;
    a->aircraft = b->aircraft = c->aircraft = aircraft;
    root->SetActive(true);
    Hold(0.0f);
    Run(1.1);
    EXPECT_EQ(a->thrustForce, 0.0f);
    EXPECT_EQ(b->thrustForce, 0.0f);
    EXPECT_EQ(c->thrustForce, 0.0f);
    EXPECT_NEAR(MeanForce(1), 0.0f, 1e-3f);
}

// Below idle the military-thrust model would pull the aircraft backwards; it pushes nothing instead.
TEST_F(ThrustTest, MilitaryThrustScalesWithTheRangeAndNeverPullsBackwards) {
    auto* thrust = nozzle->AddComponent<SimJetThrust2>();
    thrust->atmosphere = air;
    thrust->turbineEngine = jet;
    thrust->aircraft = aircraft;
    root->SetActive(true);
    struct Case {
        float percent, expected;
    };
    // The force is the range times 33800 N times 1.1145: 37670 N at maximum and 18835 N at half.
    // The same product at -0.1 would be about -3767 N, where zero is expected.
    for (const Case& c : std::vector<Case>{{1.0f, 1.1145f * 33800.0f}, {0.5f, 1.1145f * 16900.0f}, {-0.1f, 0.0f}}) {
        // Written out instead of calling Hold, which leaves the engine on; the case below idle
        // needs it off.
        jet->engineON = c.percent >= 0.0f;
        jet->engineRPM = 1000.0f + 5000.0f * c.percent;
        control->inputThrottle = std::fmax(c.percent, 0.0f);
        Run(0.55);
        // The extra 1 N leaves a margin when the expected force is zero and the relative part
        // vanishes.
        EXPECT_NEAR(thrust->thrustForce, c.expected, 0.002f * c.expected + 1.0f) << c.percent;
        EXPECT_GE(MeanForce(0.1), -1.0f) << c.percent;
    }
    // The span from idle to maximum, 6000 - 1000, by which the range is measured.
    EXPECT_EQ(thrust->deltaEngineRPM, 5000.0f);
}

TEST_F(ThrustTest, JetThrustFallsWithTheAirPropellerThrustDoesNot) {
    auto* a = nozzle->AddComponent<SimJetThrust>();
    auto* b = nozzle->AddComponent<SimJetThrust2>();
    auto* c = nozzle->AddComponent<SimPropThrust>();
    a->atmosphere = b->atmosphere = c->atmosphere = air;
    a->turbineEngine = b->turbineEngine = c->turbineEngine = jet;
    a->aircraft = b->aircraft = c->aircraft = aircraft;
    // At full range the afterburner would light and add its thrust; without it the two samples
    // compare dry forces.
    jet->hasAfterBurner = false;
    root->SetActive(true);
    Hold(1.0f);
    std::vector<std::array<float, 3>> at;
    for (float h : {0.0f, 5000.0f}) {
        root->transform()->SetPosition(Vector3(0, h, 0));
        // Longer than the jet model's one-second tick, so each sample is computed at the new
        // height. Without gravity the body stays there.
        Run(1.1);
        at.push_back({a->thrustForce, b->thrustForce, c->thrustForce});
    }
    // Comparing ratios leaves out each model's own size: both jets must lose the same share as the
    // air density.
    const float share =
        SimAtmosphere::Get_Air_Density_From_Alt(5000.0f) / SimAtmosphere::Get_Air_Density_From_Alt(0.0f);
    EXPECT_NEAR(at[1][0] / at[0][0], share, 1e-3f);
    EXPECT_NEAR(at[1][1] / at[0][1], share, 1e-3f);
    EXPECT_FLOAT_EQ(at[1][2], at[0][2]);
    EXPECT_FLOAT_EQ(at[0][2], 28800.0f);  // 6000 RPM x 0.004 x 1200 hp
}

// AI aircraft are flown by the master client only: elsewhere no model pushes them.
TEST_F(ThrustTest, AnAIAircraftIsPushedOnlyOnTheMasterClient) {
    auto* a = nozzle->AddComponent<SimJetThrust>();
    auto* b = nozzle->AddComponent<SimJetThrust2>();
    auto* c = nozzle->AddComponent<SimPropThrust>();
    a->atmosphere = b->atmosphere = c->atmosphere = air;
    a->turbineEngine = b->turbineEngine = c->turbineEngine = jet;
    a->aircraft = b->aircraft = c->aircraft = aircraft;
    root->SetActive(true);
    root->BroadcastMessage("SetAIAircraft");
    // The broadcast must have reached all three models, or the zero force below would not be put
    // down to the AI rule.
    ASSERT_TRUE(a->isAI && b->isAI && c->isAI);
    Hold(1.0f);
    Run(1.1);
    EXPECT_NEAR(MeanForce(1), 0.0f, 1e-3f);
    engine::NetClient& net = engine::NetClient::Current();
    // Offline mode lets the room be created without a server, and its creator becomes the master
    // client.
    net.SetOfflineMode(true);
    ASSERT_TRUE(net.CreateRoom("thrust"));
    Run(1.1);
    ASSERT_TRUE(net.isMasterClient());
    // The military model's 37670 N and the propeller's 28800 N pass this bound together, while
    // neither does alone.
    EXPECT_GT(MeanForce(1), 50000.0f);
}

// The propeller's roll torque stops while the autopilot flies and comes back when it lets go.
TEST_F(ThrustTest, ThePropellersRollTorqueFollowsTheAutopilot) {
    // The fixture freezes rotation, which would hide the torque.
    body->constraints = engine::RigidbodyConstraints::None;
    auto* prop = nozzle->AddComponent<SimPropThrust>();
    prop->atmosphere = air;
    prop->turbineEngine = jet;
    prop->aircraft = aircraft;
    auto* pilot = Make("AutoPilot", root)->AddComponent<SimPlaneAutoPilot>();
    pilot->simAircraft = aircraft;
    pilot->simAircraftControl = control;
    nozzle->transform()->SetLocalPosition(Vector3::zero());  // the thrust line through the centre: no pitch
    root->SetActive(true);
    Hold(1.0f);
    Run(0.6);
    // Measured about the body's own z axis, since the aircraft has already rolled by the time it
    // is read.
    const auto rollRate = [&] { return root->transform()->InverseTransformDirection(body->angularVelocity()).z; };
    body->SetAngularVelocity(Vector3::zero());
    Run(0.2);
    EXPECT_GT(rollRate(), 0.0f);
    pilot->StartAutoPilot();
    EXPECT_FALSE(prop->actEngTorque);
    // Clears the spin gained before the autopilot took over; otherwise it would still show as a
    // roll rate with the torque gone.
    body->SetAngularVelocity(Vector3::zero());
    Run(0.2);
    EXPECT_NEAR(rollRate(), 0.0f, 1e-6f);
    pilot->StopAutoPilot();
    EXPECT_TRUE(prop->actEngTorque);
}

TEST_F(ThrustTest, JetAndPropellerHangTheContrailUnderTheirThrustPoint) {
    nozzle->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    auto* thrust = nozzle->AddComponent<SimJetThrust>();
    auto* propPoint = Make("Propeller", root);
    propPoint->transform()->SetLocalPosition(Vector3(0, 0, 6));
    propPoint->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    auto* prop = propPoint->AddComponent<SimPropThrust>();
    thrust->aircraft = prop->aircraft = aircraft;
    root->SetActive(true);
    Step();
    for (engine::GameObject* point : {nozzle, propPoint}) {
        // Fatal, because childAt(0) below needs the child to exist.
        ASSERT_EQ(point->childCount(), 1) << point->name;
        engine::Transform* contrail = point->childAt(0)->transform();
        EXPECT_EQ(contrail->localPosition(), Vector3::zero());
        EXPECT_NE(contrail->GetComponent<engine::ParticleSystem>(), nullptr);
    }
    // The propeller's contrail has no rotation of its own, so it takes on the 30 degree roll of
    // its thrust point.
    EXPECT_TRUE(engine::test::SameRotation(propPoint->childAt(0)->transform()->localRotation(),
                                           engine::Quaternion::identity()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie
