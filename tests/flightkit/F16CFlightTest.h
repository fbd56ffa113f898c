// The F-16C content flown headless on the flight-dynamics kit: the prefab in the FlightTest scene with 0.02 s
// physics steps and 60 frames a second (unless a test says otherwise), the pilot's commands written into the input hub
// every frame.

#pragma once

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
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/SkyralisWheels.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The pilot's hands: stick, pedals and throttle as the hub publishes them.
struct Controls {
    float roll = 0, pitch = 0, yaw = 0, throttle = 0;
};

class F16CFlightTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        VantoSkyra_Input::enableControlInputs = true;
        Open(world);
    }

    // The content and the FlightTest scene in a world, which becomes the one the helpers fly in.
    void Open(engine::World& into) {
        Publish({});  // the hub's statics outlive a world
        into.MakeCurrent();
        w = &into;
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(into, content);
        ASSERT_TRUE(into.LoadScene("FlightTest")) << log.Dump();
    }

    void Frame() { w->Step(frame); }
    void TearDown() override { Publish({}); }

    static void Publish(const Controls& c) {
        VantoSkyra_Input::aileronControl = c.roll;
        VantoSkyra_Input::elevatorControl = c.pitch;
        VantoSkyra_Input::rudderControl = c.yaw;
        VantoSkyra_Input::throttleControl = c.throttle;
        VantoSkyra_Input::pitchTrimInput = VantoSkyra_Input::rollTrimInput = VantoSkyra_Input::yawTrimInput = 0;
    }

    // A copy of the prefab at a pose, without its spawn hold (the tests start it themselves), set up by one frame.
    void Spawn(const Vector3& position) {
        GameObject* prefab = engine::Resources::Load("F16C");
        ASSERT_NE(prefab, nullptr) << log.Dump();
        root = w->Instantiate(prefab, position, Quaternion());
        ASSERT_NE(root, nullptr);
        if (engine::Component* hold = root->GetComponent("VantoSkyra_SnapOnTerrain")) w->DestroyImmediate(hold);
        jet = root->GetComponent<FixedController>();
        body = root->GetComponent<engine::Rigidbody>();
        ASSERT_NE(jet, nullptr);
        ASSERT_NE(body, nullptr);
        Frame();
        ASSERT_TRUE(jet->allOk) << log.Dump();
        core = jet->m_core.get();
        computer = jet->m_computer.get();
        fan = jet->m_fans.empty() ? nullptr : jet->m_fans.front().get();
        ASSERT_NE(core, nullptr);
        ASSERT_NE(computer, nullptr);
        ASSERT_NE(fan, nullptr);
    }

    // Engine running at once, as after a hot start.
    void HotStart() {
        jet->m_startMode = Controller::StartMode::Hot;
        jet->TurnOnEngines();
        ASSERT_TRUE(fan->core.active);
    }

    void GearUp() {
        SkyralisActuator* gear = jet->gearActuator.get();
        ASSERT_NE(gear, nullptr);
        gear->currentActuationLevel = gear->targetActuationLevel = 1.0f;
        gear->actuatorState = SkyralisActuator::ActuatorState::Disengaged;
    }

    // Air start: level, gear up, engine running, carried at the given true airspeed.
    void AirStart(float height, float speed) {
        Spawn(Vector3(0, height, 0));
        GearUp();
        HotStart();
        body->SetVelocity(Vector3(0, 0, speed));
    }

    // Flies for a time with the pilot's controls of each frame; watch runs after each frame.
    void Fly(float seconds, const std::function<Controls(float)>& pilot,
             const std::function<void(float)>& watch = nullptr) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * frame;
            Publish(pilot(t));
            Frame();
            if (watch) watch(t + frame);
            Trace(t + frame);
        }
    }

    // With F16C_TRACE set, one line of flight data every half second (for tuning the content).
    void Trace(float t) const {
        static const bool on = std::getenv("F16C_TRACE") != nullptr;
        const long n = std::lround(t / frame);
        if (!on || n % std::lround(0.5f / frame) != 0) return;
        const Vector3 p = root->transform()->position();
        std::printf(
            "t %5.1f x %7.1f y %7.1f z %7.1f kt %5.1f M %.2f a %5.1f th %5.1f ph %6.1f psi %6.1f p %6.1f "
            "n %4.1f in %6.3f %6.3f %6.3f grounded %d\n",
            t, p.x, p.y, p.z, Knots(), core->m_atmosphere.M, core->α, core->θ, core->ф, core->ψ, core->p * 57.29578,
            core->n, jet->_pitchInput, jet->_rollInput, jet->_yawInput, jet->m_grounded);
    }

    // True in the one frame that starts at time at.
    bool At(float time, float at) const { return time >= at && time < at + frame * 0.5f; }

    double Height() const { return core->z; }
    double Knots() const { return core->Vkts; }

    engine::World* w = nullptr;  // the world the helpers fly in
    float frame = kFrame;        // s, the length of each rendered frame
    GameObject* root = nullptr;
    FixedController* jet = nullptr;
    engine::Rigidbody* body = nullptr;
    SkyralisCore* core = nullptr;
    FixedComputer* computer = nullptr;
    SkyralisTurbofan* fan = nullptr;
};

// A flight a test flies more than once: how it starts, the pilot's hands at each time, and whether the record of the
// flight shows it did what its name says.
template <class Test, class Record>
struct FlightScenario {
    const char* name;
    float seconds;
    std::function<void(Test&)> start;
    std::function<Controls(Test&, float)> pilot;
    std::function<bool(const Record&)> wentThrough;
};

// A pilot who trims for level flight: small stick toward the height and against the climb, throttle toward the
// speed. Stick back (positive) raises the nose. The kit's dead-zone step squares small stick movements, so the
// pilot's corrections go out as square roots.
inline Controls LevelFlight(const SkyralisCore& core, double height, double speed, float throttle) {
    Controls c;
    const double want = std::clamp(0.002 * (height - core.z) - 0.01 * core.δz, -0.1, 0.1);
    c.pitch = static_cast<float>(std::copysign(std::sqrt(std::abs(want) + 0.0101), want));
    c.throttle = static_cast<float>(std::clamp(throttle + 0.05 * (speed - core.V), 0.0, 1.0));
    return c;
}

}  // namespace sortie::test
