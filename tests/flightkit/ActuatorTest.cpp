#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "game/flightkit/SkyralisActuator.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using Actuator = SkyralisActuator;

class KitActuatorTest : public engine::test::EngineTest {
protected:
    Actuator* Make(Actuator::ActuatorType type, Actuator::ActuatorMode mode, float level) {
        auto* go = EngineTest::Make("Gear");
        auto* a = go->AddComponent<Actuator>();
        a->actuatorAnimator = go->AddComponent<engine::Animator>();
        a->actuatorType = type;
        a->actuatorMode = mode;
        a->currentActuationLevel = a->targetActuationLevel = level;
        a->Initialize();
        return a;
    }
    static void Run(Actuator* a, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            a->Compute(1.0f / 60.0f);
    }
};

TEST_F(KitActuatorTest, GearRetractsInFiveSecondsAndLatchesItsState) {
    // Level 0 is gear down, ending Engaged.
    Actuator* gear = Make(Actuator::ActuatorType::LandingGear, Actuator::ActuatorMode::DefaultOpen, 0.0f);
    EXPECT_EQ(gear->actuatorState, Actuator::ActuatorState::Engaged);
    gear->DisengageActuator();
    EXPECT_TRUE(gear->engaged);
    Run(gear, 4.5f);
    EXPECT_NEAR(gear->currentActuationLevel, 0.9f, 1e-4f);
    EXPECT_EQ(gear->actuatorState, Actuator::ActuatorState::Engaged);
    gear->EngageActuator();  // ignored while moving
    EXPECT_FLOAT_EQ(gear->targetActuationLevel, 1.0f);
    Run(gear, 0.6f);
    EXPECT_FLOAT_EQ(gear->currentActuationLevel, 1.0f);
    EXPECT_EQ(gear->actuatorState, Actuator::ActuatorState::Disengaged);
    EXPECT_FALSE(gear->engaged);
}

TEST_F(KitActuatorTest, EndStatesByMode) {
    struct Case {
        Actuator::ActuatorMode mode;
        bool invert;
        Actuator::ActuatorState afterEngage;
    };
    const std::vector<Case> cases{
        {Actuator::ActuatorMode::DefaultClose, false, Actuator::ActuatorState::Disengaged},  // to 0
        {Actuator::ActuatorMode::DefaultClose, true, Actuator::ActuatorState::Engaged},      // to 1
        {Actuator::ActuatorMode::DefaultOpen, false, Actuator::ActuatorState::Engaged},
        {Actuator::ActuatorMode::DefaultOpen, true, Actuator::ActuatorState::Disengaged},
    };
    for (const Case& c : cases) {
        Actuator* a = Make(Actuator::ActuatorType::Canopy, c.mode, c.invert ? 0.0f : 1.0f);
        a->invertMotion = c.invert;
        a->actuatorState = c.afterEngage == Actuator::ActuatorState::Engaged ? Actuator::ActuatorState::Disengaged
                                                                             : Actuator::ActuatorState::Engaged;
        a->EngageActuator();
        Run(a, 6.0f);
        EXPECT_EQ(a->actuatorState, c.afterEngage) << static_cast<int>(c.mode) << c.invert;
    }
}

TEST_F(KitActuatorTest, HalfWayCommandMovesWithoutAFlag) {
    Actuator* a = Make(Actuator::ActuatorType::SpeedBrake, Actuator::ActuatorMode::DefaultClose, 0.5f);
    a->EngageActuator();
    EXPECT_FALSE(a->engaged);
    EXPECT_FLOAT_EQ(a->targetActuationLevel, 0.0f);
    Run(a, 3.0f);
    EXPECT_FLOAT_EQ(a->currentActuationLevel, 0.0f);
    EXPECT_EQ(a->actuatorState, Actuator::ActuatorState::Disengaged);  // unchanged: no movement ended
}

TEST_F(KitActuatorTest, NozzleFollowsItsTargetWithoutChangingState) {
    Actuator* nozzle = Make(Actuator::ActuatorType::EngineNozzle, Actuator::ActuatorMode::DefaultClose, 0.0f);
    nozzle->DisengageActuator();
    Run(nozzle, 6.0f);
    EXPECT_FLOAT_EQ(nozzle->currentActuationLevel, 1.0f);
    EXPECT_EQ(nozzle->actuatorState, Actuator::ActuatorState::Disengaged);
    EXPECT_TRUE(nozzle->engaged);
}

TEST_F(KitActuatorTest, WithoutAnAnimatorOrPermissionNothingMoves) {
    auto* a = EngineTest::Make("Canopy")->AddComponent<Actuator>();
    a->Initialize();
    EXPECT_FALSE(a->initialized);
    EXPECT_TRUE(log.Contains("Animator for Canopy has not been assigned"));
    Actuator* locked = Make(Actuator::ActuatorType::Door, Actuator::ActuatorMode::DefaultClose, 0.0f);
    locked->activate = false;
    locked->DisengageActuator();
    EXPECT_FLOAT_EQ(locked->targetActuationLevel, 0.0f);
}

}  // namespace
}  // namespace sortie
