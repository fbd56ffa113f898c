/*
 * Checks how a test flight is installed in a loaded scene: where the aircraft starts, which error
 * names a bad choice, and how presses of one button turn into autopilot taps. SetUp loads the
 * scene, a test calls TestFlight::Install, and Step, Run and Tap then advance the frames in which
 * a button state set by Press can act. Throttle and engine start factor are static, so they are
 * set before each test and put back after it.
 */
#include "apps/sortie/TestFlight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/foundation/GlobalInput.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;

// The FlightTest scene, whose test flights start from its AirStart (5000 m) and RunwayStart markers.
class TestFlightTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = 0.0f;
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
        const char* content = std::getenv("SORTIE_CONTENT");
        // A fatal failure here leaves SetUp at once and keeps the test body from running, so a
        // null path never reaches Install.
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        ASSERT_TRUE(world.LoadScene("FlightTest")) << log.Dump();
    }
    void TearDown() override {
        VantoSkyra_Input::throttleControl = 0.0f;
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
    }
    void Press(bool held) { engine::InputSystem::Of(world).SetButton(TestFlight::kAutopilotButton, held); }
    // One tap of the timeline's button: held for a frame.
    void Tap() {
        // The frame after the release matters as much as the held one: without it a following tap
        // would look like the same press going on.
        Press(true);
        Step();
        Press(false);
        Step();
    }
    // Counts 60 frames a second. Adding 0.5 before the cast rounds to the nearest frame, so 0.1 s
    // gives 6 even if the product falls just short.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(TestFlightTest, TheAircraftSpawnsAtTheMarkerAsThePlayers) {
    struct Case {
        const char* prefab;
        const char* marker;
        engine::Vector3 at;
    } cases[] = {{"F16C_V1", "AirStart", {0, 5000, 0}}, {"F16C", "RunwayStart", {0, 3, -1400}}};
    for (const Case& c : cases) {
        // Each case needs its own world, as a second Install in the same one throws.
        engine::World fresh;
        engine::ContentLibrary::Install(fresh, std::getenv("SORTIE_CONTENT"));
        ASSERT_TRUE(fresh.LoadScene("FlightTest"));
        TestFlight& flight = TestFlight::Install(fresh, c.prefab, c.marker);
        GameObject* aircraft = flight.aircraft();
        ASSERT_NE(aircraft, nullptr);
        EXPECT_TRUE(aircraft->CompareTag("Player"));
        EXPECT_TRUE(engine::test::VectorNear(aircraft->transform()->position(), c.at, 0.01f)) << c.prefab;
        EXPECT_EQ(fresh.FindGameObjectsWithTag("Player").size(), 1u);
        EXPECT_THROW(TestFlight::Install(fresh, c.prefab, c.marker), std::logic_error);  // one a world
    }
    // The worlds made in the loop are destroyed by now, so the fixture's own is made current
    // again.
    world.MakeCurrent();
}

TEST_F(TestFlightTest, WhatCannotBeSpawnedIsNamedAndNothingIsCreated) {
    struct Case {
        const char* prefab;
        const char* marker;
        const char* reason;
    } cases[] = {
        {"NoSuchAircraft", "AirStart", "no content named 'NoSuchAircraft'"},
        {"contrail_prefab", "AirStart", "'contrail_prefab' is not an aircraft"},
        {"F16C_V1", "NoSuchMarker", "no object named 'NoSuchMarker'"},
    };
    for (const Case& c : cases) {
        try {
            TestFlight::Install(world, c.prefab, c.marker);
            ADD_FAILURE() << "no error for " << c.prefab << " at " << c.marker;
        } catch (const std::runtime_error& e) {
            // Only runtime_error is caught; the logic_error for a second flight in one world would
            // escape and fail the test.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // All three cases share one world, so anything a failed Install left behind would also
        // disturb the next case.
        EXPECT_EQ(world.GetSystem<TestFlight>(), nullptr);
        EXPECT_TRUE(world.FindGameObjectsWithTag("Player").empty());
    }
}

// Tapped in the very first frame, before the aircraft has measured its height from the sea-level reference, the
// autopilot would take 0 m as the height to hold and dive: the tap waits for the aircraft's first slow tick.
TEST_F(TestFlightTest, TheAutopilotButtonEngagesTheOwnModelsAutopilotAtTheHeightItFlies) {
    TestFlight& flight = TestFlight::Install(world, "F16C_V1", "AirStart");
    GameObject* jet = flight.aircraft();
    auto* autopilot = jet->GetComponentInChildren<SimPlaneAutoPilot>();
    auto* body = jet->GetComponent<SimAircraft>();
    ASSERT_TRUE(autopilot != nullptr && body != nullptr);
    Press(true);
    Step();  // the aircraft's first frame: no sea level yet
    EXPECT_FALSE(body->tSeaLevel);
    EXPECT_FALSE(autopilot->activate_auto_pilot);
    // The button is up again before the tap has taken effect, so the flight has to remember it
    // through the six frames that follow.
    Press(false);
    Run(0.1);
    EXPECT_EQ(flight.autopilotTaps(), 1);
    ASSERT_TRUE(autopilot->activate_auto_pilot);
    EXPECT_NEAR(autopilot->setASL, 5000.0f, 5.0f);
    EXPECT_NEAR(autopilot->setAirSpeed, 200.0f, 2.0f);

    // A minute is 3600 frames, long enough for a slow drift away from the held height to show.
    Run(60.0);
    EXPECT_NEAR(body->altitude, autopilot->setASL, 30.0f);
    EXPECT_TRUE(autopilot->activate_auto_pilot);

    Tap();  // a second tap lets go
    EXPECT_EQ(flight.autopilotTaps(), 2);
    EXPECT_FALSE(autopilot->activate_auto_pilot);
}

TEST_F(TestFlightTest, AHeldButtonTapsOnce) {
    TestFlight& flight = TestFlight::Install(world, "F16C_V1", "AirStart");
    // Half a second lets the aircraft measure its height first, so the press is not put off.
    Run(0.5);
    Press(true);
    Run(2.0);
    EXPECT_EQ(flight.autopilotTaps(), 1);
}

}  // namespace
}  // namespace sortie
