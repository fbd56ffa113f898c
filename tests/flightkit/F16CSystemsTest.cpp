// The F-16C content's systems on the kit: a cold cockpit coming alive with the engine control's quick start, the
// gear lever's speed limit, the brakes at military power and an ejection over the range.

#include <algorithm>

#include "engine/physics/WheelCollider.h"
#include "game/aircraft/ejection/EjectionPilotController.h"
#include "game/aircraft/ejection/EjectionSeatManager.h"
#include "game/aircraft/electrical/SimGenerator.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/gear/SimAircraftHookControl.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/VantoSkyra_GearControl.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie::test {
namespace {

// Walks the transform tree from root by a slash-separated path; a path that finds nothing gives
// null instead of a crash inside the lookup.
template <class T>
T* Part(GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Adds a status line to the flight fixture, so tests can read the messages the cockpit controls
// show the pilot.
class F16CSystemsTest : public F16CFlightTest {
protected:
    // The base set-up comes first because it sets w, which the status line's object is created in.
    void SetUp() override {
        F16CFlightTest::SetUp();
        // A static outlives the world and would carry over from another test, so it is set here,
        // before an aircraft is spawned.
        GamePlaySettingsController::enableColdStart = false;
        GameObject* line = w->CreateGameObject("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
    }
    const std::string& StatusText() const { return status->textStatText->text; }
    StatTextManager* status = nullptr;
};

// The pilot's controls stay at zero throughout. The test notes the time at which each stage of the
// start first holds, then checks mostly the gaps between stages.
TEST_F(F16CSystemsTest, AColdCockpitComesAliveWithTheQuickStartAndNobodyMissesItsMessage) {
    Spawn(Vector3(0, 3, -1400));
    auto* mainPower = Part<Interactable_Object>(root, "Systems/Cockpit/MAIN PWR");
    auto* dc = Part<SimPowerBus>(root, "Systems/Electrical/DCBus");
    auto* ac = Part<SimPowerBus>(root, "Systems/Electrical/ACBus");
    auto* generator = Part<SimGenerator>(root, "Systems/Electrical/Generator");
    auto* systemA = Part<SimHydraulicLine>(root, "Systems/Hydraulics/SystemA");
    auto* systemB = Part<SimHydraulicLine>(root, "Systems/Hydraulics/SystemB");
    auto* hook = Part<SimAircraftHookControl>(root, "Systems/Hook");
    SkyralisActuator* speedBrake = Part<SkyralisActuator>(root, "Systems/SpeedBrakeActuator");
    ASSERT_TRUE(mainPower && dc && ac && generator && systemA && systemB && hook && speedBrake);
    // Cold at spawn: the kit's start and the gates strip every hydraulic authority first.
    double quickStart = -1, dc24 = -1, rpmThird = -1, acOnLine = -1, idle = -1, pumps = -1, gates = -1, cold = -1;
    // Latches the world time of the first frame in which a condition holds. -1 means not seen yet,
    // so a condition that drops out and returns keeps its first time.
    auto first = [&](double& at, bool now) {
        if (at < 0 && now) at = w->time();
    };
    Fly(
        15, [](float) { return Controls{}; },
        [&](float) {
            first(cold, !speedBrake->activate && !jet->m_wheels->activateSteering && !hook->act);
            first(quickStart, mainPower->selected_mode == 1);
            first(dc24, dc->bus_ouput_voltage >= 24.0f);
            // A third of 100 RPM, 33.33, the same figure the generator's minRPM is checked against
            // below.
            first(rpmThird, fan->core.coreRPM >= 1000.0f * 10.0f / 300.0f);
            first(acOnLine, ac->bus_input_voltage[1] == 115.0f);
            first(idle, fan->core.CurrentEngineState == EngineCore::EngineState::Active && fan->core.coreRPM >= 100.0f);
            first(pumps, systemA->hydraulicPressure == 1000.0f && systemB->hydraulicPressure == 1000.0f);
            // Needs cold to be recorded first; otherwise authorities still on at spawn, before the
            // gates strip them, would count as restored.
            first(gates, cold > 0 && speedBrake->activate && jet->m_wheels->activateSteering && hook->act);
        });
    ASSERT_GT(quickStart, 0) << "the engine control's quick start reached no battery";
    EXPECT_NEAR(quickStart, 2.0, 0.05);
    ASSERT_GT(dc24, 0);
    // The 1e-6 absorbs rounding in the difference of two clock times.
    EXPECT_LE(dc24 - quickStart, 1.0 + 1e-6);
    EXPECT_NEAR(generator->minRPM, 33.333f, 1e-3f);
    ASSERT_GT(acOnLine, 0);
    EXPECT_GE(acOnLine, rpmThird);
    EXPECT_LE(acOnLine - rpmThird, 0.5 + 1e-6);
    ASSERT_GT(pumps, 0);
    // idle has no assertion of its own: had it stayed -1, the gap would come out as pumps + 1 and
    // break this limit.
    EXPECT_LE(pumps - idle, 0.5 + 1e-6);
    ASSERT_GT(cold, 0) << "no gate stripped the cold aircraft";
    ASSERT_GT(gates, 0);
    EXPECT_LE(gates - pumps, 2.0 + 1e-6);  // the speed-brake gate looks every 2 s
    EXPECT_EQ(dc->bus_ouput_voltage, 115.0f);
    EXPECT_FALSE(log.Contains("has no receiver")) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    RecordProperty("dc_24V_after_quick_start_s", std::to_string(dc24 - quickStart));
    RecordProperty("pumps_full_after_idle_s", std::to_string(pumps - idle));
}

// Lever mode 1 is up and 0 is down. The same click is tried on both sides of the limit, and the
// status text, the lever and the actuator must agree each time.
TEST_F(F16CSystemsTest, TheLeverSpringsBackAbove300KnotsAndLowersTheGearBelow) {
    AirStart(300, 163.0f);  // about 316 knots
    Interactable_Object* lever = Part<Interactable_Object>(root, "Systems/Cockpit/GEAR");
    auto* gearControl = root->GetComponentInChildren<VantoSkyra_GearControl>();
    ASSERT_EQ(gearControl->gearLever.get(), lever);
    // With the automatic raise off, the clicks below are the test's own.
    gearControl->autoGearUp = false;
    // Puts the lever where AirStart has already put the gear, so that the next click means down.
    lever->UpdateRender(1);
    Fly(1, [](float) { return Controls{0, 0, 0, 0.8f}; });
    // The limit is checked against indicated speed while AirStart sets true airspeed, so the
    // margin has to be confirmed after a second of flight.
    ASSERT_GT(computer->m_KIAS, 301.0);
    lever->ActionClick();  // down
    EXPECT_EQ(StatusText(), "Above landing gear speed.");
    Fly(0.2f, [](float) { return Controls{0, 0, 0, 0.8f}; });
    EXPECT_EQ(lever->selected_mode, 1);  // sprang back up
    EXPECT_EQ(jet->gearActuator->actuatorState, SkyralisActuator::ActuatorState::Disengaged);
    // Setting the velocity directly skips the deceleration; the second flown next lets the
    // computer's indicated speed catch up.
    body->SetVelocity(Vector3(0, 0, 120.0f));  // about 233 knots
    Fly(1, [](float) { return Controls{0, 0, 0, 0.3f}; });
    ASSERT_LT(computer->m_KIAS, 300.0);
    lever->ActionClick();
    EXPECT_EQ(StatusText(), "Gear DOWN");
    Fly(6, [](float) { return Controls{0, 0, 0, 0.3f}; });
    EXPECT_EQ(jet->gearActuator->actuatorState, SkyralisActuator::ActuatorState::Engaged);
}

// A raise started below the gear speed that passes it while the gear travels is left to finish: the automatic raise
// is for a gear that is down and still, and its click would only bounce the lever.
TEST_F(F16CSystemsTest, TheAutomaticRaiseLeavesAGearThatIsAlreadyTravellingUp) {
    // Spawned without GearUp, so the gear starts down; the Engaged check below confirms it before
    // the lever is touched.
    Spawn(Vector3(0, 1000, 0));
    HotStart();
    body->SetVelocity(Vector3(0, 0, 145.0f));  // under 300 knots, gear down
    Interactable_Object* lever = Part<Interactable_Object>(root, "Systems/Cockpit/GEAR");
    auto* gearControl = root->GetComponentInChildren<VantoSkyra_GearControl>();
    ASSERT_TRUE(gearControl->autoGearUp);
    Fly(1.5f, [](float) { return Controls{0, 0, 0, 0.8f}; });
    ASSERT_LT(computer->m_KIAS, 300.0);
    ASSERT_EQ(jet->gearActuator->actuatorState, SkyralisActuator::ActuatorState::Engaged);
    lever->UpdateRender(0);  // down, as the gear is
    lever->ActionClick();    // up
    // Read straight after the click, while the speed is still below the limit: the raise must have
    // been accepted before the aircraft is made fast.
    ASSERT_TRUE(gearControl->in_transition) << StatusText();
    // 175 m/s is about 340 knots, against about 282 at the start.
    body->SetVelocity(Vector3(0, 0, 175.0f));  // well past 300 knots while the gear travels
    bool bounced = false;
    Fly(
        8,
        [](float) {
            return Controls{0, 0, 0, 0.8f};
        },
        [&](float) { bounced = bounced || StatusText() == "Above landing gear speed."; });
    ASSERT_GT(computer->m_KIAS, 300.0);
    EXPECT_FALSE(bounced);
    EXPECT_EQ(lever->selected_mode, 1);
    EXPECT_EQ(jet->gearActuator->actuatorState, SkyralisActuator::ActuatorState::Disengaged);  // up
}

TEST_F(F16CSystemsTest, OnItsParkingBrakeAtMilitaryPowerItMovesLessThanHalfAMetreInTenSeconds) {
    Spawn(Vector3(0, 3, -1400));
    HotStart();
    ASSERT_EQ(jet->m_wheels->brakeState, SkyralisWheels::BrakeState::Engaged);
    // Time to come down from the 3 m spawn height and settle on the wheels before power is
    // applied.
    Fly(3, [](float) { return Controls{}; });
    Fly(8, [](float) { return Controls{0, 0, 0, 0.98f}; });  // spooled to military, short of the burner
    ASSERT_FALSE(fan->core.afterburnerOperative) << "military power, not the afterburner";
    const double thrust = fan->engineThrust * fan->thrustFactor;
    ASSERT_GT(thrust, 60000.0);
    // Taken after settling and spool-up, so neither counts as creep.
    const Vector3 start = root->transform()->position();
    double farthest = 0.0;
    Fly(
        10,
        [](float) {
            return Controls{0, 0, 0, 0.98f};
        },
        [&](float) {
            // Keeps the greatest distance from the start, so a drift that goes out and comes back
            // still counts.
            farthest = std::max(farthest, static_cast<double>((root->transform()->position() - start).magnitude()));
        });
    RecordProperty("creep_m", std::to_string(farthest));
    RecordProperty("thrust_N", std::to_string(thrust));
    EXPECT_LT(farthest, 0.5);
    // Released, the same thrust rolls it.
    jet->m_wheels->ReleaseBrakes();
    // The counter-check: had the aircraft stayed put here as well, the small creep above would say
    // nothing about the brakes.
    Fly(5, [](float) { return Controls{0, 0, 0, 0.98f}; });
    EXPECT_GT((root->transform()->position() - start).magnitude(), 20.0);
}

TEST_F(F16CSystemsTest, AnEjectionAt1500MetresFliesTheSeatAndThePilotDown) {
    AirStart(1500, 150.0f);
    Fly(4, [](float) { return Controls{0, 0, 0, 0.7f}; });  // the quick start arms the seat
    auto* seat = Part<EjectionSeatManager>(root, "Systems/Cockpit/Seat");
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(Part<Interactable_Object>(root, "Systems/Cockpit/SEAT ARM")->selected_mode, 1);
    // A copy, since the ejection changes root->name and the check below needs the earlier value.
    const std::string name = root->name;  // the damage model has added the unit's type
    // Sent to the cockpit and its children, which include the seat.
    root->transform()
        ->Find("Systems/Cockpit")
        ->gameObject()
        ->BroadcastMessage("EjectNow", {}, engine::SendMessageOptions::RequireReceiver);
    Fly(0.1f, [](float) { return Controls{}; });
    ASSERT_TRUE(seat->isEjected);
    EXPECT_EQ(root->name, name + "_downed");
    GameObject* made = seat->seat();
    ASSERT_NE(made, nullptr);
    auto* pilot = made->GetComponent<EjectionPilotController>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->mass, 130.0f);
    // The pilot object is destroyed during the descent, so the flight below looks at it through
    // this reference, which then reads null, and not through the raw pointer.
    engine::Ref<EjectionPilotController> alive(pilot);
    double landedAt = -1, separated = -1, chute = -1;
    // 400 s is enough for any average descent faster than 3.75 m/s from 1500 m.
    Fly(
        400, [](float) { return Controls{}; },
        [&](float) {
            // Copies the times in each frame the pilot exists, so the last values survive it. The
            // first frame without it is taken as the landing.
            if (const EjectionPilotController* p = alive.get()) {
                separated = p->separatedAt;
                chute = p->chuteOpenedAt;
            } else if (landedAt < 0) {
                landedAt = w->time();
            }
        });
    ASSERT_GT(separated, 0);
    // The tolerance is one 0.02 s physics step.
    EXPECT_NEAR(chute - separated, 0.5, 0.02);
    EXPECT_GT(landedAt, 0) << "the pilot never landed";
    RecordProperty("descent_s", std::to_string(landedAt - chute));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie::test
