// The room's unlimited-fuel rule as a kit aircraft sees it: the gameplay scene from content spawns the player's
// F-16C in an offline instant-combat room whose rule the host wrote, and the pilot runs its engine at full throttle;
// 60 frames a second.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/input/InputSystem.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

struct FuelRule {
    const char* name;
    int rule;            // UNLIMITED_FUEL of the room
    bool tanksKeepFuel;  // what the pilot sees after a minute at full throttle
};

class KitFuelRuleTest : public sessiontest::OfflineSessionTest, public ::testing::WithParamInterface<FuelRule> {
protected:
    KitFuelRuleTest() {
        const char* env = std::getenv("SORTIE_CONTENT");
        engine::ContentLibrary::Install(world, env && *env ? std::filesystem::path(env) : "content");
        // The hub's statics outlive a world.
        ReleaseHub();
    }
    ~KitFuelRuleTest() override { ReleaseHub(); }
    static void ReleaseHub() {
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = VantoSkyra_Input::_throttleControl = 0.0f;
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            if (done()) return true;
            Step(1, kFrame);
        }
        return done();
    }

    // Every tank of the aircraft, drop tanks included.
    static double FuelOnBoard(const FixedController& jet) {
        double kg = 0.0;
        for (const auto& tank : jet.m_fuelTanks)
            if (tank) kg += tank->_currentAmount;
        return kg;
    }
};

TEST_P(KitFuelRuleTest, TheRoomsUnlimitedFuelRuleDecidesWhetherTheTanksDrain) {
    const FuelRule& c = GetParam();
    // What the start panel writes for instant combat in the F-16C; the host puts the rule into the room it creates.
    MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
    MainGamePlay::terrain_name = "Terrain_Iraq_1990_3";
    MainGamePlay::campaign_name = "Instant_Iraq_1990";
    MainGamePlay::itemCode_player = PlayerUnitLib::F16C;
    MainGamePlay::playerTeamId = PlayerUnitLib::GetPlayerTeamID(PlayerUnitLib::F16C);
    MainGamePlay::playerCountry = PlayerUnitLib::GetPlayerCountry(PlayerUnitLib::F16C);
    MainGamePlayInstantCombat::autoAssignTeam = true;
    MainGamePlayInstantCombat::unlimitedFuel = c.rule;
    ASSERT_TRUE(world.LoadScene("MainGamePlay")) << log.Dump();

    FixedController* jet = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            jet = world.FindObjectOfType<FixedController>();
            return jet != nullptr && jet->isInitialized;
        },
        10.0))
        << log.Dump();
    ASSERT_TRUE(jet->allOk) << log.Dump();
    ASSERT_TRUE(client->inRoom());
    EXPECT_EQ(RoomInt("UNLIMITED_FUEL"), c.rule);
    EXPECT_EQ(MainGamePlay::unlimited_fuel, c.rule);  // copied from the room when it was joined

    // Full throttle on the pad once the spawn has handed the aircraft to the pilot and the engine runs.
    engine::InputSystem::Of(world).SetAxis("Throttle Joystick", 1.0f);
    SkyralisTurbofan* fan = jet->m_fans.empty() ? nullptr : jet->m_fans.front().get();
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            return VantoSkyra_Input::enableControlInputs &&
                   fan->core.CurrentEngineState == EngineCore::EngineState::Active && fan->core.coreFactor > 0.9f;
        },
        40.0))
        << log.Dump();
    const double before = FuelOnBoard(*jet);
    ASSERT_GT(before, 1000.0);
    double burned = 0.0;  // kg, what the engine's flow takes in the minute
    for (int i = 0; i < 60 * 60; ++i) {
        Step(1, kFrame);
        burned += jet->fuelFlow * kFrame;
    }
    const double after = FuelOnBoard(*jet);
    RecordProperty("fuel_burned_kg", std::to_string(burned));
    RecordProperty("fuel_drawn_kg", std::to_string(before - after));
    ASSERT_GT(burned, 60.0);  // the engine burns, whatever the tanks do
    if (c.tanksKeepFuel) {
        EXPECT_DOUBLE_EQ(after, before);
        EXPECT_FLOAT_EQ(jet->fuelLevel, static_cast<float>(before));
    } else {
        // What the flow burned is what the tanks lost (the last frame's flow is drawn in the next frame).
        EXPECT_NEAR(before - after, burned, 0.005 * burned);
        EXPECT_NEAR(jet->fuelLevel, after, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, KitFuelRuleTest,
                         ::testing::Values(FuelRule{"Unlimited", 1, true}, FuelRule{"Limited", 0, false}),
                         [](const ::testing::TestParamInfo<FuelRule>& info) { return info.param.name; });

}  // namespace
}  // namespace sortie
