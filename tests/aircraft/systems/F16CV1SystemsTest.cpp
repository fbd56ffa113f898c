// F16C_V1's systems from its content on the FlightTest range: the gear's speed limit and travel, the gear without
// pressure and its alternate lowering, the brakes at military power, the networks and the electric canopy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/canopy/SimAutoCanopy.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/gear/WheelBrakeController.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// Each test starts with an empty-handed fixture: SetUp loads the range and builds a status line
// and a touch panel, but the aircraft pointers stay null until the test calls Spawn. After that a
// test either holds the body at a speed with Carry or leaves it to the physics with Run and
// Throttle.
class F16CV1Systems : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // These inputs are static, so a value left by an earlier test in the same process would
        // carry over. They are set here, and TearDown puts the throttle back to zero.
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = 0.0f;
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        ASSERT_TRUE(world.LoadScene("FlightTest")) << log.Dump();
        GameObject* line = Make("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
        GameObject* controls = Make("TouchControls");
        auto* manager = controls->AddComponent<BasicTouchControlManager>();
        panel = Make("AircraftPanel", controls)->AddComponent<AdvancedTouchControlController>();
        // The panel has to be in place before Spawn, because the gear registers itself there as
        // goLandingGear and the taps reach it through that entry.
        manager->advTouchControl = panel;
    }
    void TearDown() override { VantoSkyra_Input::throttleControl = 0.0f; }

    // The ASSERT macros need a function that returns void, so the parts found go into members.
    // SnapOnTerrain is destroyed at once, before the first Step, so that it gets no frame in which
    // to act on the given position.
    void Spawn(const Vector3& at) {
        GameObject* prefab = engine::Resources::Load("F16C_V1");
        ASSERT_NE(prefab, nullptr) << log.Dump();
        root = world.Instantiate(prefab, at, engine::Quaternion::identity());
        if (engine::Component* snap = root->GetComponent("SnapOnTerrain")) world.DestroyImmediate(snap);
        body = root->GetComponent<engine::Rigidbody>();
        aircraft = root->GetComponent<SimAircraft>();
        jet = root->GetComponentInChildren<SimTurbineEngine>();
        gear = Part<SimLandingGear>("Systems/Gear");
        ASSERT_TRUE(body && aircraft && jet && gear);
        Step();
    }
    // The path runs from the aircraft's root, with a slash between levels. A path that leads
    // nowhere gives null, so the tests that use many parts assert them together first.
    template <class T>
    T* Part(const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Carried straight and level at a speed (the test holds the body; nothing flies it).
    void Carry(float speed, double seconds) {
        // Gravity stays off after the call. Both velocities are written again before each frame,
        // so forces from one frame do not build up in the next.
        body->useGravity = false;
        // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just
        // under a whole number loses none: 3.5 s gives 210 frames, and 1/60 s gives 1.5, cut to
        // one frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            body->SetVelocity({0, 0, speed});
            body->SetAngularVelocity(Vector3::zero());
            Step();
        }
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Frames with the throttle published as the hub does each frame (the panel has no slider here).
    void Throttle(float throttle, double seconds, const std::function<void()>& watch = nullptr) {
        // The static throttle is written before the Step that reads it, and the watcher runs after
        // it, so it sees the state at the end of that frame. An empty watcher is skipped.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            VantoSkyra_Input::throttleControl = throttle;
            Step();
            if (watch) watch();
        }
    }
    const std::string& StatusText() const { return status->textStatText->text; }

    StatTextManager* status = nullptr;
    AdvancedTouchControlController* panel = nullptr;
    GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraft* aircraft = nullptr;
    SimTurbineEngine* jet = nullptr;
    SimLandingGear* gear = nullptr;
};

TEST_F(F16CV1Systems, TheGearRefusesToLowerAt160MetresASecondAndLowersAt154InItsTravelTime) {
    Spawn({0, 2000, 0});
    Carry(200.0f, 1.0);
    EXPECT_EQ(panel->goLandingGear.get(), gear->gameObject());
    panel->TapLandingGear();  // up at any speed
    // gearDown is the command and changes within the tap; isGearDown is the settled state and
    // follows when the travel is over. That is why the next check waits 3.5 s, a little more than
    // the travel of 10/3 s.
    EXPECT_FALSE(gear->gearDown);
    Carry(200.0f, 3.5);
    ASSERT_FALSE(gear->isGearDown);
    Carry(160.0f, 0.5);
    panel->TapLandingGear();
    EXPECT_EQ(StatusText(), "Exceed undercarriage speed.");
    EXPECT_FALSE(gear->gearDown);
    Carry(154.0f, 0.5);
    panel->TapLandingGear();
    EXPECT_EQ(StatusText(), "Landing gear down");
    const double lowered = world.time();
    // The negative value means not settled yet. The loop gives up after 300 frames, which is 5 s,
    // so a gear that never arrives fails the assertion instead of hanging the test.
    double settled = -1;
    for (int i = 0; i < 300 && settled < 0; ++i) {
        Carry(154.0f, 1.0 / 60.0);
        if (gear->isGearDown) settled = world.time();
    }
    ASSERT_GT(settled, 0);
    // The expected 3.33 s is 200 frames, and the tolerance of 1/30 s allows two frames either way.
    EXPECT_NEAR(settled - lowered, 10.0 / 3.0, 1.0 / 30.0);
    // The lever followed the gear: down again.
    EXPECT_EQ(Part<Interactable_Object>("Systems/Cockpit/GEAR")->selected_mode, 1);
}

TEST_F(F16CV1Systems, WithoutPressureTheGearStaysAndTheAlternateGearLowersItOnce) {
    Spawn({0, 2000, 0});
    // The speed of 120 m/s is below the gear's limit, so a refusal later in this test cannot come
    // from the speed.
    Carry(120.0f, 1.0);
    panel->TapLandingGear();
    Carry(120.0f, 4.0);  // raised, and the gear's accumulator charged from system A
    ASSERT_FALSE(gear->isGearDown);
    auto* accumulator = Part<SimHydraulicAccum>("Systems/Hydraulics/GearAccumulator");
    ASSERT_EQ(accumulator->hydraulic_pressure, 1000.0f);
    // The engine stops: the pumps lose the lines, the gate the gear's authority.
    jet->SetEnabled(false);
    // With the component disabled nothing in it turns the engine again, so the zero written here
    // stays while the hydraulics react.
    jet->engineRPM = 0.0f;
    Carry(120.0f, 1.1);
    EXPECT_EQ(Part<SimHydraulicLine>("Systems/Hydraulics/SystemA")->hydraulicPressure, 0.0f);
    EXPECT_FALSE(gear->act);
    // The message of the first tap would otherwise still stand in the status line when it is
    // compared below.
    status->Clear();
    panel->TapLandingGear();
    // The lever is tried as well as the button, since both are ways to the same gear and both must
    // be refused without authority.
    Part<Interactable_Object>("Systems/Cockpit/GEAR")->ActionClick();
    Carry(120.0f, 0.5);
    EXPECT_FALSE(gear->gearDown);
    EXPECT_EQ(StatusText(), "");
    Interactable_Object* alternate = Part<Interactable_Object>("Systems/Cockpit/ALT GEAR");
    alternate->ActionClick();  // to 1: lowered from the accumulator
    // No frame passes between the click and these checks: the command and the discharge from 1000
    // to 0 happen inside the click. One charge pays for one lowering.
    EXPECT_TRUE(gear->gearDown);
    EXPECT_EQ(accumulator->hydraulic_pressure, 0.0f);
    Carry(120.0f, 3.5);
    EXPECT_TRUE(gear->isGearDown);
}

TEST_F(F16CV1Systems, WithTheBrakeButtonHeldAtMilitaryPowerItMovesLessThanHalfAMetreInTenSeconds) {
    Spawn({0, 3, -1400});
    Run(11.0);  // past the brakes' 10 s hold at idle
    panel->WheelBrakeButtonDown();
    Throttle(0.89f, 20.0);  // spooled up to military: the burner lights from 0.9 of the range
    ASSERT_FALSE(jet->afterBurner);
    ASSERT_GT(jet->enginePercent, 0.87f);
    // The start is taken after the spool-up, so any settling or creep during those 20 s is not
    // counted.
    const Vector3 start = root->transform()->position();
    float farthest = 0.0f;
    // The largest distance is kept, not the last one, so a jet that slid forward and came back
    // would still be caught.
    Throttle(0.89f, 10.0, [&] { farthest = std::max(farthest, (root->transform()->position() - start).magnitude()); });
    // The figure goes into the test report even when the test passes, which shows how near the
    // creep is to the limit.
    RecordProperty("creep_m", std::to_string(farthest));
    EXPECT_LT(farthest, 0.5f);
    panel->WheelBrakeButtonRelease();
    Throttle(0.89f, 5.0);
    EXPECT_GT((root->transform()->position() - start).magnitude(), 10.0f);  // released, it rolls
}

TEST_F(F16CV1Systems, TheBatteryFeedsTheCanopysBusAloneAndTheGeneratorTheOthers) {
    Spawn({0, 3, -1400});
    auto* dc = Part<SimPowerBus>("StartChain/DCBus");
    auto* ac = Part<SimPowerBus>("StartChain/ACBus");
    auto* battery = Part<SimPowerBus>("Systems/Electrical/BatteryBus");
    auto* canopy = Part<SimAutoCanopy>("Systems/Canopy");
    Interactable_Object* mainPower = Part<Interactable_Object>("StartChain/Cockpit/MAIN PWR");
    Interactable_Object* canopySwitch = Part<Interactable_Object>("Systems/Cockpit/CANOPY");
    ASSERT_TRUE(dc && ac && battery && canopy && mainPower && canopySwitch);
    Run(1.5);
    EXPECT_EQ(ac->bus_ouput_voltage, 115.0f);  // the engine runs: its generator is on line
    // MAIN PWR is still at 0, so the battery bus is dead while the generator already gives 115 V.
    // This is the state in which the canopy switch must do nothing.
    EXPECT_EQ(battery->bus_ouput_voltage, 0.0f);
    ASSERT_EQ(mainPower->selected_mode, 0);
    canopySwitch->ActionClick();
    EXPECT_TRUE(canopy->canopyOpen);  // the 115 V elsewhere is no use to its 24 V motor
    mainPower->ActionClick();
    // The buses do not follow the switch within the click, so they get a little over a second
    // before they are read.
    Run(1.1);
    EXPECT_EQ(battery->bus_ouput_voltage, 24.0f);
    EXPECT_GE(dc->bus_ouput_voltage, 24.0f);
    canopySwitch->ActionClick();
    EXPECT_EQ(StatusText(), "Closing Canopy");
    // As with the gear, canopyOpen is the command and changes in the click, while isCanopyOpen is
    // the settled state and is read a second later.
    EXPECT_FALSE(canopy->canopyOpen);
    Run(1.0);
    EXPECT_FALSE(canopy->isCanopyOpen);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie
