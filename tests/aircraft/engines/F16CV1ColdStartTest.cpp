// F16C_V1's cold start by its cockpit switches: the prefab on the FlightTest runway with the player's cold-start
// setting on, its switches clicked in a pilot's order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimEngineController.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/foundation/GlobalInput.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// One F16C_V1 and the parts of its start chain.
struct Aircraft {
    GameObject* root = nullptr;
    SimTurbineEngine* engine = nullptr;
    SimTurbineEngine* apu = nullptr;
    SimPowerBus* dc = nullptr;
    SimPowerBus* ac = nullptr;

    Interactable_Object* Switch(const std::string& name) const {
        engine::Transform* t = root->transform()->Find("StartChain/Cockpit/" + name);
        return t != nullptr ? t->GetComponent<Interactable_Object>() : nullptr;
    }
};

class F16CV1ColdStart : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
        GamePlaySettingsController::enableColdStart = true;
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = 0.0f;
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        ASSERT_TRUE(world.LoadScene("FlightTest")) << log.Dump();
    }
    void TearDown() override {
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
        GamePlaySettingsController::enableColdStart = false;
    }

    // A copy of the prefab without its spawn placement, at a pose.
    Aircraft Spawn(const Vector3& position) {
        GameObject* prefab = engine::Resources::Load("F16C_V1");
        EXPECT_NE(prefab, nullptr) << log.Dump();
        Aircraft a;
        if (prefab == nullptr) return a;
        a.root = world.Instantiate(prefab, position, engine::Quaternion::identity());
        if (engine::Component* snap = a.root->GetComponent("SnapOnTerrain")) world.DestroyImmediate(snap);
        a.engine = a.root->transform()->Find("Engine")->GetComponent<SimTurbineEngine>();
        a.apu = a.root->transform()->Find("StartChain/APU")->GetComponent<SimTurbineEngine>();
        a.dc = a.root->transform()->Find("StartChain/DCBus")->GetComponent<SimPowerBus>();
        a.ac = a.root->transform()->Find("StartChain/ACBus")->GetComponent<SimPowerBus>();
        return a;
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    template <class F>
    bool RunUntil(double limit, F done) {
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Battery, APU, boost pump, start: the seconds from the start click to idle, or -1.
    double ColdStartByClicks(const Aircraft& a) {
        Run(3.5);  // the APU's forced stop is behind
        a.Switch("MAIN PWR")->ActionClick();
        EXPECT_TRUE(RunUntil(1.1, [&] { return a.dc->bus_ouput_voltage >= 24.0f; }));
        a.Switch("APU")->ActionClick();
        EXPECT_TRUE(a.apu->engineON);
        EXPECT_TRUE(RunUntil(20.0, [&] { return a.apu->enginePercent >= 0.9f; }));
        a.Switch("FUEL BOOST")->ActionClick();
        a.Switch("ENG START")->ActionClick();
        if (!a.engine->engineON) return -1.0;
        int frames = 0;
        while (a.engine->engineRPM < a.engine->engineMinRPM && frames < 60 * 60) {
            Step();
            ++frames;
        }
        return frames < 60 * 60 ? frames * static_cast<double>(kFrame) : -1.0;
    }
};

TEST_F(F16CV1ColdStart, ItIsCreatedDeadAndStartsByItsSwitchesToIdleIn36AndAHalfSeconds) {
    const Aircraft a = Spawn(Vector3(0, 3, -1400));
    ASSERT_NE(a.root, nullptr);
    Step();
    EXPECT_FALSE(a.engine->engineON);
    EXPECT_FLOAT_EQ(a.engine->engineRPM, 0.0f);
    EXPECT_FLOAT_EQ(a.dc->bus_ouput_voltage, 0.0f);

    const double toIdle = ColdStartByClicks(a);
    RecordProperty("seconds_to_idle", std::to_string(toIdle));
    EXPECT_NEAR(toIdle, 36.5, 0.5);

    // The engine's generator takes over the AC bus, and through the tie the DC bus.
    Run(1.5);
    EXPECT_FLOAT_EQ(a.ac->bus_input_voltage[1], 115.0f);
    EXPECT_FLOAT_EQ(a.ac->bus_ouput_voltage, 115.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(a.dc->bus_ouput_voltage, 115.0f);
}

// Two aircraft quick-started one second apart (the second created while the first one's quick start lasts), and
// then a third started cold: it still takes the cold start's time.
TEST_F(F16CV1ColdStart, QuickStartsOfOtherAircraftDoNotShortenALaterColdStart) {
    const Aircraft first = Spawn(Vector3(-200, 2000, 0));
    ASSERT_NE(first.root, nullptr);
    first.root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_TRUE(first.engine->engineON);
    Run(1.0);
    const Aircraft second = Spawn(Vector3(200, 2000, 0));
    second.root->BroadcastMessage("EngineQuickStartNow");
    Run(4.0);
    EXPECT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, 0.02f);

    const Aircraft cold = Spawn(Vector3(0, 3, -1400));
    const double toIdle = ColdStartByClicks(cold);
    RecordProperty("seconds_to_idle", std::to_string(toIdle));
    EXPECT_NEAR(toIdle, 36.5, 0.5);
}

// A quick start (the air start's, or a hot ground start's) puts the battery, the engine and its switches into the
// running position at once, without a click.
TEST_F(F16CV1ColdStart, AQuickStartRunsItAtOnce) {
    const Aircraft a = Spawn(Vector3(0, 3, -1400));
    ASSERT_NE(a.root, nullptr);
    Step();
    a.root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_TRUE(a.engine->engineON);
    EXPECT_FLOAT_EQ(a.engine->engineRPM, a.engine->engineMinRPM);
    for (const char* name : {"MAIN PWR", "FUEL BOOST", "ENG START"})
        EXPECT_EQ(a.Switch(name)->selected_mode, 1) << name;
    EXPECT_EQ(a.Switch("APU")->selected_mode, 0);
    Run(2.0);
    EXPECT_FLOAT_EQ(a.ac->bus_ouput_voltage, 115.0f);
}

}  // namespace
}  // namespace sortie
