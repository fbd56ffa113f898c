/*
 * Drives an actuator by hand through its commands and Compute steps, and checks the level, the
 * movement flag and the end state it leaves. A command sets a target level of 0 or 1, and repeated
 * Compute calls carry the current level there. For most of the types flown here, arrival also
 * latches the Engaged or Disengaged state and drops the flag. The last test flies one script of
 * animation names twice, once for each setting of a static switch, and compares the results step
 * by step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "game/flightkit/SkyralisActuator.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using Actuator = SkyralisActuator;

class KitActuatorTest : public engine::test::EngineTest {
protected:
    // Current and target level are set to the same value before Initialize, so the actuator starts
    // at rest and moves only after a command. The base class's Make is named in full because this
    // overload hides it.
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
    // Compute is called directly, so no engine frame has to pass. Adding 0.5 before the cast
    // rounds to the nearest step: 4.5 s gives 270 steps and 0.6 s gives 36.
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
    // Five seconds of full travel is 0.2 a second, so 4.5 s reaches 0.9. The state still reads
    // Engaged here because it changes on arrival, not on the command.
    EXPECT_NEAR(gear->currentActuationLevel, 0.9f, 1e-4f);
    EXPECT_EQ(gear->actuatorState, Actuator::ActuatorState::Engaged);
    gear->EngageActuator();  // ignored while moving
    EXPECT_FLOAT_EQ(gear->targetActuationLevel, 1.0f);
    // The total is now 306 steps where full travel takes 300. The spare six absorb rounding, and
    // the level must stop at exactly 1.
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
        // Each case starts at the end opposite its target, 1 for a plain engage and 0 for an
        // inverted one, so there is a full movement to finish.
        Actuator* a = Make(Actuator::ActuatorType::Canopy, c.mode, c.invert ? 0.0f : 1.0f);
        a->invertMotion = c.invert;
        // The state is preset to the opposite of the expected one, so the check passes only if the
        // movement's end wrote it. This has to follow Make, whose Initialize call comes first.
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
    // A DefaultClose canopy that ends at 1 latches Engaged in EndStatesByMode. Disengaged here,
    // with the flag still set, shows that the nozzle skips that step even at its target.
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
    // The same command sends the DefaultClose nozzle from 0 toward 1, so a target still at 0 means
    // the command was refused.
    EXPECT_FLOAT_EQ(locked->targetActuationLevel, 0.0f);
}

// The actuator plays the state its name names each step, whether the name's hash is checked inline against a word-wise
// compare or by the called string check: the name changes length, changes in place to another of its length, comes
// back to an earlier one and stays, and both ways play the same states at the same levels, step by step.
TEST_F(KitActuatorTest, QuickNameCheckPlaysTheSameStatesEitherWay) {
    const std::vector<std::string> states = {
        "Up", "Open", "Travel", "Engine Nozzle", "Engine Mozzle", "Landing Gear Retract"};
    // Per step: the name to set first (empty: leave it), or an in-place edit of one character.
    struct Step {
        std::string name;
        int editAt = -1;
        char editTo = 0;
    };
    const std::vector<Step> steps = {{"Travel"}, {""},         {""},       {"Up"},       {"Engine Nozzle"},
                                     {""},       {"", 7, 'M'}, {""},       {"", 7, 'N'}, {"Landing Gear Retract"},
                                     {"Open"},   {""},         {"Travel"}, {""}};
    struct Played {
        int hash;
        float time;
        // The defaulted comparison is exact for the float too, so both runs must give equal levels
        // with no tolerance.
        bool operator==(const Played&) const = default;
    };
    auto fly = [&](bool quick) {
        // The switch is static and shared by every actuator, so its old value is put back before
        // returning and later tests are unaffected.
        const bool saved = Actuator::quickNameCheck;
        Actuator::quickNameCheck = quick;
        auto* go = EngineTest::Make("Nozzle");
        auto controller = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayerDef layer;
        for (const std::string& name : states) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = name;
            // Every state gets the same curve, so the state's hash is what tells one from another.
            clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
            engine::AnimatorStateDef state;
            state.name = name;
            state.clip = clip;
            layer.states.push_back(state);
        }
        controller->layers.push_back(layer);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* a = go->AddComponent<Actuator>();
        a->actuatorAnimator = animator;
        a->actuatorType = Actuator::ActuatorType::EngineNozzle;
        a->Initialize();
        a->DisengageActuator();
        std::vector<Played> played;
        for (const Step& s : steps) {
            if (!s.name.empty()) a->animationName = s.name;
            // Index 7 is the N of "Engine Nozzle". Writing M there gives "Engine Mozzle", also 13
            // characters, so a check of length alone would keep playing the old state.
            if (s.editAt >= 0) a->animationName[static_cast<std::size_t>(s.editAt)] = s.editTo;
            a->Compute(1.0f / 60.0f);
            const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
            // Each run is also held to the hash of the current name. Comparing the two runs alone
            // would pass if both stayed on the same stale state.
            EXPECT_EQ(info.shortNameHash, engine::Animator::StringToHash(a->animationName)) << a->animationName;
            played.push_back({info.shortNameHash, a->currentActuationLevel});
        }
        Actuator::quickNameCheck = saved;
        return played;
    };
    // The two calls may be evaluated in either order, which is harmless because each builds its
    // own object and restores the switch.
    EXPECT_EQ(fly(true), fly(false));
}

}  // namespace
}  // namespace sortie
