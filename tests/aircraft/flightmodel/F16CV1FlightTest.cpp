// Flight tests of the F16C_V1 content on the own flight model: the prefab flown headless in the FlightTest scene
// with 0.02 s physics steps and 60 frames a second, the pilot's commands published on the input hub every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/aircraft/engines/SimFuelConsumption.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The pilot's hands as the hub publishes them: roll, pitch (nose up positive) and yaw -1..1, throttle 0..1.
struct Controls {
    float roll = 0, pitch = 0, yaw = 0, throttle = 0;
};

class F16CV1FlightTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        VantoSkyra_Input::enableControlInputs = true;
        Open(world);
    }
    void TearDown() override { Publish({}); }

    void Open(engine::World& into) {
        Publish({});
        into.MakeCurrent();
        w = &into;
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(into, content);
        ASSERT_TRUE(into.LoadScene("FlightTest")) << log.Dump();
    }

    static void Publish(const Controls& c) {
        VantoSkyra_Input::aileronControl = c.roll;
        VantoSkyra_Input::elevatorControl = c.pitch;
        VantoSkyra_Input::rudderControl = c.yaw;
        VantoSkyra_Input::throttleControl = c.throttle;
    }

    // A copy of the prefab at a pose without its spawn placement (the tests place it), set up by one frame.
    void Spawn(const Vector3& position, const Quaternion& rotation = Quaternion::identity()) {
        GameObject* prefab = engine::Resources::Load("F16C_V1");
        ASSERT_NE(prefab, nullptr) << log.Dump();
        root = w->Instantiate(prefab, position, rotation);
        ASSERT_NE(root, nullptr);
        if (engine::Component* snap = root->GetComponent("SnapOnTerrain")) w->DestroyImmediate(snap);
        body = root->GetComponent<engine::Rigidbody>();
        aircraft = root->GetComponent<SimAircraft>();
        control = root->GetComponent<SimAircraftControl>();
        air = root->GetComponent<SimAtmosphere>();
        autopilot = root->GetComponentInChildren<SimPlaneAutoPilot>();
        jet = root->GetComponentInChildren<SimTurbineEngine>();
        thrust = root->GetComponentInChildren<SimJetThrust>();
        fuel = root->GetComponentInChildren<SimFuelConsumption>();
        ASSERT_TRUE(body && aircraft && control && air && autopilot && jet && thrust && fuel);
        Frame();
    }

    // Air start: level at a height and true airspeed, the engine turning at a throttle's RPM.
    void AirStart(float height, float speed, float throttle) {
        Spawn(Vector3(0, height, 0));
        body->SetVelocity(Vector3(0, 0, speed));
        jet->engineRPM = jet->engineMinRPM + (jet->engineMaxRPM - jet->engineMinRPM) * throttle;
    }

    void Frame() { w->Step(frame); }

    void Fly(float seconds, const std::function<Controls(float)>& pilot,
             const std::function<void(float)>& watch = nullptr) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * frame;
            Publish(pilot(t));
            Frame();
            clock += frame;
            if (watch) watch(t + frame);
            Trace();
        }
    }

    // With F16C_V1_TRACE set, one line of flight data every half second (for tuning the content).
    void Trace() {
        static const bool on = std::getenv("F16C_V1_TRACE") != nullptr;
        if (!on || ++traceFrame % 30 != 0) return;
        const Vector3 p = root->transform()->position();
        std::printf(
            "t %6.2f x %7.1f y %7.1f z %8.1f v %6.1f vs %6.1f a %5.1f th %5.1f ph %6.1f ias %6.1f M %.2f rpm %5.0f thr "
            "%.2f ele %6.2f ail %6.2f ab %d g %4.1f\n",
            clock, p.x, p.y, p.z, aircraft->fwdAirspeed, aircraft->verticalSpeed, aircraft->alpha, aircraft->pitchAngle,
            aircraft->bankAngle, aircraft->fwdIndicatedAirspeed, aircraft->fwdAirspeed_mach, jet->engineRPM,
            control->inputThrottle, control->inputEle, control->inputAil, jet->afterBurner, LoadFactor());
    }

    // The load factor the pilot feels from the air: the surfaces' forces along the body's up axis over the weight.
    float LoadFactor() const {
        Vector3 force;
        for (const SimAirfoil* s : root->GetComponentsInChildren<SimAirfoil>())
            force += s->total_lift_drag_vector_force;
        return Vector3::Dot(force, root->transform()->up()) / (body->mass * 9.81f);
    }
    static Controls Cruise(float) { return Controls{0, 0, 0, 0.8f}; }

    float Height() const { return root->transform()->position().y; }

    engine::World* w = nullptr;
    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraft* aircraft = nullptr;
    SimAircraftControl* control = nullptr;
    SimAtmosphere* air = nullptr;
    SimPlaneAutoPilot* autopilot = nullptr;
    SimTurbineEngine* jet = nullptr;
    SimJetThrust* thrust = nullptr;
    SimFuelConsumption* fuel = nullptr;
    float frame = kFrame;  // s of each rendered frame
    float clock = 0.0f;
    int traceFrame = 0;
};

// Engaged after an air start, the autopilot captures the speed (at most 200 m/s) and, with no set-point ever
// written, the altitude it is at, and holds both.
TEST_F(F16CV1FlightTest, TheAutopilotHoldsHeightAndSpeedFor120SecondsAfterAnAirStartAt2000Metres) {
    AirStart(2000, 200, 0.8f);
    Fly(0.1f, Cruise);
    autopilot->gameObject()->SendMessage("StartAutoPilot");
    ASSERT_TRUE(autopilot->activate_auto_pilot);
    EXPECT_NEAR(autopilot->setASL, 2000.0f, 5.0f);
    EXPECT_NEAR(autopilot->setAirSpeed, 200.0f, 1.0f);
    EXPECT_FALSE(control->enablePilotInput);
    const float speed = autopilot->setAirSpeed;
    float worstHeight = 0.0f, worstSpeed = 0.0f;
    Fly(120, Cruise, [&](float) {
        worstHeight = std::max(worstHeight, std::abs(aircraft->altitude - 2000.0f));
        worstSpeed = std::max(worstSpeed, std::abs(aircraft->fwdAirspeed - speed));
    });
    RecordProperty("height_error_m", std::to_string(worstHeight));
    RecordProperty("speed_error_ms", std::to_string(worstSpeed));
    EXPECT_LT(worstHeight, 30.0f);
    EXPECT_LT(worstSpeed, 5.0f);
    EXPECT_FALSE(jet->afterBurner);
}

// The surfaces' forces are scaled by the frame's share of a physics step, so the same aircraft trims and holds at
// half the frame rate (unscaled, its lift there would be half of that at 60 frames a second).
TEST_F(F16CV1FlightTest, TheAutopilotHoldsAlsoAt30FramesPerSecond) {
    frame = 1.0f / 30.0f;
    AirStart(2000, 200, 0.8f);
    Fly(0.1f, Cruise);
    autopilot->gameObject()->SendMessage("StartAutoPilot");
    const float speed = autopilot->setAirSpeed;
    float worstHeight = 0.0f, worstSpeed = 0.0f, alpha = 0.0f;
    Fly(60, Cruise, [&](float) {
        worstHeight = std::max(worstHeight, std::abs(aircraft->altitude - 2000.0f));
        worstSpeed = std::max(worstSpeed, std::abs(aircraft->fwdAirspeed - speed));
        alpha = aircraft->alpha;
    });
    EXPECT_LT(worstHeight, 30.0f);
    EXPECT_LT(worstSpeed, 5.0f);
    EXPECT_NEAR(alpha, 1.0f, 0.3f);  // the trim of 60 frames a second
}

// The panel's elevator at -1 pulls the nose up, though the field is called forward stick; the hub's pitch command
// (nose up positive) reaches it flipped. A push gets three quarters of the curve.
TEST_F(F16CV1FlightTest, APullRaisesTheLoadFactorAndAPushLowersIt) {
    AirStart(2000, 200, 0.8f);
    Fly(0.1f, Cruise);
    autopilot->gameObject()->SendMessage("StartAutoPilot");
    Fly(5, Cruise);
    autopilot->gameObject()->SendMessage("StopAutoPilot");
    ASSERT_TRUE(control->enablePilotInput);
    const float level = LoadFactor();
    EXPECT_NEAR(level, 1.0f, 0.1f);
    float most = 0.0f, pitch = aircraft->pitchAngle;
    Fly(
        2,
        [](float) {
            return Controls{0, 1.0f, 0, 0.89f};
        },
        [&](float) { most = std::max(most, LoadFactor()); });
    EXPECT_EQ(AdvancedTouchControlController::elevatorControl, -1.0f);
    EXPECT_FLOAT_EQ(control->inputEle, -control->EleInputCurve.Evaluate(1.0f));
    EXPECT_GT(aircraft->pitchAngle, pitch + 10.0f);
    RecordProperty("max_g", std::to_string(most));
    EXPECT_GT(most, 4.0f);
    EXPECT_LT(most, 9.0f);
    float least = 10.0f;
    Fly(
        1,
        [](float) {
            return Controls{0, -0.5f, 0, 0.89f};
        },
        [&](float) { least = std::min(least, LoadFactor()); });
    EXPECT_FLOAT_EQ(control->inputEle, 0.75f * control->EleInputCurve.Evaluate(0.5f));
    EXPECT_LT(least, 0.5f);
}

TEST_F(F16CV1FlightTest, FullAileronRollsAtAboutTheLimitedRate) {
    AirStart(2000, 200, 0.8f);
    Fly(0.5f, Cruise);
    float fastest = 0.0f;
    Fly(
        1.5f,
        [](float) {
            return Controls{1.0f, 0, 0, 0.8f};
        },
        [&](float) { fastest = std::max(fastest, std::abs(control->v_angle_Forward) * engine::Mathf::Rad2Deg); });
    EXPECT_LT(control->v_angle_Forward, 0.0f);  // rolling right is a negative rate about the forward axis
    RecordProperty("roll_rate_deg_s", std::to_string(fastest));
    EXPECT_GT(fastest, 180.0f);
    EXPECT_LT(fastest, 300.0f);
}

// Full power from a standstill on the runway; the pilot rotates to 10 degrees at 70 m/s.
TEST_F(F16CV1FlightTest, TheRunwayRollLiftsOffBetween70And95MetresPerSecond) {
    Spawn(Vector3(0, 3, -1400));
    Fly(5, [](float) { return Controls{}; });
    EXPECT_NEAR(Height(), 3.0f, 0.1f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);  // no thrust at idle: it stays put without brakes
    const std::vector<engine::WheelCollider*> wheels = root->GetComponentsInChildren<engine::WheelCollider>();
    ASSERT_EQ(wheels.size(), 3u);
    float liftOff = -1.0f, distance = 0.0f;
    Fly(
        40,
        [&](float) {
            const bool rotate = aircraft->fwdAirspeed > 70.0f && aircraft->pitchAngle < 10.0f;
            return Controls{0, rotate ? 1.0f : 0.0f, 0, 1.0f};
        },
        [&](float) {
            if (liftOff >= 0.0f) return;
            const bool grounded =
                std::any_of(wheels.begin(), wheels.end(), [](engine::WheelCollider* w) { return w->isGrounded(); });
            if (!grounded && Height() > 3.5f) {
                liftOff = aircraft->fwdAirspeed;
                distance = root->transform()->position().z + 1400.0f;
            }
        });
    RecordProperty("lift_off_ms", std::to_string(liftOff));
    RecordProperty("lift_off_distance_m", std::to_string(distance));
    EXPECT_GE(liftOff, 70.0f);
    EXPECT_LE(liftOff, 95.0f);
    EXPECT_LT(distance, 2900.0f);  // on the runway
    EXPECT_GT(aircraft->altitude, 50.0f);
}

// The content's published figures on the model's hot day at sea level: 76.3 kN dry and 131 kN with the
// afterburner, 3 200 kg of fuel, 77.5 and 194 kg/(kN h).
TEST_F(F16CV1FlightTest, ThrustAndFuelMatchThePublishedFigures) {
    Spawn(Vector3(0, 3, -1400));
    jet->engineRPM = jet->engineMaxRPM;
    Fly(2.1f, [](float) { return Controls{0, 0, 0, 1.0f}; });
    ASSERT_TRUE(jet->afterBurner);
    const float density = air->density;
    EXPECT_NEAR(density, 1.1145f, 1e-3f);
    EXPECT_NEAR(thrust->engineThrust * density, 76300.0f, 0.005f * 76300.0f);
    EXPECT_NEAR(thrust->thrustForce, 131000.0f, 0.005f * 131000.0f);
    EXPECT_NEAR(fuel->maxIntFuel * fuel->fuelDensity, 3200.0f, 1.0f);
    EXPECT_NEAR(fuel->flowRate_kg_per_hour, thrust->engineThrust / 1000.0f * 194.0f, 1.0f);
    RecordProperty("wet_flow_kg_h", std::to_string(fuel->flowRate_kg_per_hour));
}

// The same inputs twice, each flight in a fresh world, give the same trace bit for bit.
TEST_F(F16CV1FlightTest, TheSameInputsGiveTheSameTrace) {
    auto flight = [&] {
        engine::World fresh;
        Open(fresh);
        std::vector<float> trace;
        AirStart(2000, 200, 0.8f);
        Fly(
            20,
            [&](float t) {
                Controls c{0, 0, 0, 0.8f};
                if (t > 2 && t < 2.5f) c.roll = 1;
                if (t > 5 && t < 7) c.pitch = 0.6f;
                if (t > 9 && t < 9.5f) c.yaw = -0.5f;
                if (t > 12) c.throttle = 1.0f;
                return c;
            },
            [&](float) {
                const Vector3 p = root->transform()->position();
                trace.insert(trace.end(), {p.x, p.y, p.z, aircraft->fwdAirspeed, jet->engineRPM, fuel->totalFuel});
            });
        w = &world;
        world.MakeCurrent();
        return trace;
    };
    const std::vector<float> first = flight();
    const std::vector<float> second = flight();
    ASSERT_EQ(first.size(), 6u * 1200u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace sortie
