// Control surfaces follow the achieved commands, and the kit actuators of the model follow the aircraft, only while
// the model is on screen.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/ai/flight/Plane.h"
#include "game/ai/flight/PlaneAnimation.h"
#include "game/ai/flight/PlaneAnimationActuator.h"
#include "game/flightkit/SkyralisActuator.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::test::SameRotation;

// An aircraft model 50 m in front of a camera looking along +z. Its flight model is switched off (Dead) so that
// the tests write the achieved command themselves.
class AnimationTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        camera = Make("Camera")->AddComponent<engine::Camera>();
        aircraft = Make("AI");
        aircraft->transform()->SetPosition(Vector3(0, 0, 50));
        plane = aircraft->AddComponent<Plane>();
        plane->Dead = true;
        model = aircraft->AddComponent<engine::MeshRenderer>();
    }

    engine::Transform* Part(const char* name) { return Make(name, aircraft)->transform(); }

    engine::Camera* camera = nullptr;
    GameObject* aircraft = nullptr;
    Plane* plane = nullptr;
    engine::Renderer* model = nullptr;
};

TEST_F(AnimationTest, AFullRollReachesFullAileronDeflectionInHalfASecondWithOppositeSides) {
    auto* anim = aircraft->AddComponent<PlaneAnimation>();
    anim->myPlaneRenderer = model;
    anim->plane = plane;
    anim->maxAileronDeflection = 20.0f;
    anim->maxElevatorDeflection = 25.0f;
    anim->maxRudderDeflection = 30.0f;
    anim->deflectionSpeed = 2.0f;
    engine::Transform* right = Part("AileronRight");
    engine::Transform* left = Part("AileronLeft");
    engine::Transform* elevator = Part("Elevator");
    engine::Transform* rudder = Part("Rudder");
    anim->rightAilerons = {right, nullptr};  // an empty entry is skipped
    anim->leftAilerons = {left};
    anim->elevators = {elevator};
    anim->rudders = {rudder};
    Step();  // the render pass has seen the model
    plane->EffectiveInput = Vector3(-1, 0.5f, 1);
    Step(15);  // 0.25 s: half way
    EXPECT_NEAR(anim->deflection.z, 0.5f, 0.02f);
    Step(15);  // 0.5 s
    EXPECT_NEAR(anim->deflection.z, 1.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(right->localRotation(), Quaternion::Euler(20, 0, 0)));
    EXPECT_TRUE(SameRotation(left->localRotation(), Quaternion::Euler(-20, 0, 0)));
    // A pull raises the elevator's trailing edge; a yaw right swings the rudder the other way round its axis.
    EXPECT_TRUE(SameRotation(elevator->localRotation(), Quaternion::Euler(25, 0, 0)));
    EXPECT_TRUE(SameRotation(rudder->localRotation(), Quaternion::Euler(0, -15, 0)));
}

TEST_F(AnimationTest, FlapsRunOutAndBackAtTheDeflectionSpeed) {
    auto* anim = aircraft->AddComponent<PlaneAnimation>();
    anim->myPlaneRenderer = model;
    anim->plane = plane;
    anim->flapsDeflection = 30.0f;
    anim->deflectionSpeed = 1.0f;
    engine::Transform* flap = Part("Flap");
    anim->flaps = {flap};
    Step();
    plane->flapsDeployed = true;
    Step(60);
    EXPECT_NEAR(anim->flapsPosition, 1.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(flap->localRotation(), Quaternion::Euler(30, 0, 0)));
    plane->flapsDeployed = false;
    Step(30);
    EXPECT_NEAR(anim->flapsPosition, 0.5f, 0.02f);
}

TEST_F(AnimationTest, OffScreenNothingMoves) {
    auto* anim = aircraft->AddComponent<PlaneAnimation>();
    anim->myPlaneRenderer = model;
    anim->plane = plane;
    anim->maxAileronDeflection = 20.0f;
    anim->deflectionSpeed = 2.0f;
    engine::Transform* right = Part("AileronRight");
    anim->rightAilerons = {right};
    camera->SetEnabled(false);
    plane->EffectiveInput = Vector3(0, 0, 1);
    Step(60);
    EXPECT_EQ(anim->deflection, Vector3::zero());
    EXPECT_TRUE(SameRotation(right->localRotation(), Quaternion::identity()));
}

// Kit actuators on the model: a gear that retracts at start, an airbrake that follows the flight model.
class ActuatorAnimationTest : public AnimationTest {
protected:
    SkyralisActuator* Actuator(const char* name) {
        GameObject* go = Make(name, aircraft);
        auto* a = go->AddComponent<SkyralisActuator>();
        a->actuatorAnimator = animator;
        a->actuationSpeed = 0.25f;  // 4 s end to end
        return a;
    }

    void SetUp() override {
        AnimationTest::SetUp();
        animator = aircraft->AddComponent<engine::Animator>();
        // Gear and three suspension layers above the base layer.
        auto controller = std::make_shared<engine::AnimatorController>();
        for (const char* name : {"Base", "Gear", "SuspensionL", "SuspensionR", "SuspensionF"}) {
            engine::AnimatorLayerDef layer;
            layer.name = name;
            layer.defaultWeight = 0.5f;
            controller->layers.push_back(layer);
        }
        animator->SetController(controller);
    }

    engine::Animator* animator = nullptr;
};

TEST_F(ActuatorAnimationTest, TheGearRetractsAndTheAirbrakeFollowsTheAircraft) {
    // The kit's actuators travel toward level 0 when engaged (gear down, airbrake out) and 1 when disengaged.
    SkyralisActuator* gear = Actuator("Gear");
    gear->currentActuationLevel = 0.0f;
    gear->actuatorState = SkyralisActuator::ActuatorState::Engaged;
    SkyralisActuator* brakes = Actuator("Airbrake");
    brakes->currentActuationLevel = brakes->targetActuationLevel = 1.0f;
    auto* drive = aircraft->AddComponent<PlaneAnimationActuator>();
    drive->plane = plane;
    drive->myPlaneRenderer = model;
    drive->mainAnimator = animator;
    drive->gearActuator = gear;
    drive->airBrakesActuator = brakes;
    drive->gearAnimationLayer = 1;
    drive->susLAnimationLayer = 2;
    drive->susRAnimationLayer = 3;
    drive->susFAnimationLayer = 4;
    Step();
    ASSERT_EQ(drive->actuators.size(), 2u);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(3), 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(4), 0.0f);
    EXPECT_EQ(gear->targetActuationLevel, 1.0f);  // on its way up
    plane->airbrakeDeployed = true;
    Step(60);
    EXPECT_EQ(brakes->targetActuationLevel, 0.0f);
    EXPECT_NEAR(brakes->currentActuationLevel, 0.75f, 0.02f);
}

TEST_F(ActuatorAnimationTest, ModelsOffScreenStepOnceASecondAndJumpASecondWhenSeen) {
    SkyralisActuator* gear = Actuator("Gear");
    auto* drive = aircraft->AddComponent<PlaneAnimationActuator>();
    drive->plane = plane;
    drive->myPlaneRenderer = model;
    drive->gearActuator = gear;
    camera->SetEnabled(false);
    Step();
    Step(50);  // under a second: nothing moved
    EXPECT_EQ(gear->currentActuationLevel, 0.0f);
    Step(15);  // the first off-screen step: one second of travel
    EXPECT_NEAR(gear->currentActuationLevel, 0.25f, 1e-4f);
    camera->SetEnabled(true);
    Step(2);  // seen again: a second at once, then frame by frame
    EXPECT_NEAR(gear->currentActuationLevel, 0.5f, 0.02f);
}

TEST_F(ActuatorAnimationTest, WithoutAGearActuatorTheAnimatorLayersAreLeftAlone) {
    animator->SetLayerWeight(1, 0.3f);
    auto* drive = aircraft->AddComponent<PlaneAnimationActuator>();
    drive->plane = plane;
    drive->myPlaneRenderer = model;
    drive->mainAnimator = animator;
    drive->gearAnimationLayer = 1;
    Step();
    EXPECT_EQ(animator->GetLayerWeight(1), 0.3f);
}

}  // namespace
}  // namespace sortie
