// A bare AI fighter for the dogfight controller and tactics: a body without gravity at 5000 m heading north, its
// flight model, a waypoint follower and the dogfight group; and a target with a body of its own. Nothing moves
// unless the test steps the world with velocities set.

#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/combat/AIDogfightTactics.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/Plane.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Tactic = AIDogfightTactics::DogfightTactic;

class DogfightFixture : public engine::test::EngineTest {
protected:
    static constexpr float kHeight = 5000.0f;

    void SetUp() override {
        Make("SeaLevel")->tag = "SeaLevel";
        aircraft = Make("AI");
        aircraft->transform()->SetPosition(Vector3(0, kHeight, 0));
        body = aircraft->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        plane = aircraft->AddComponent<Plane>();
        nav = Make("Navigation", aircraft)->AddComponent<AIFollowWaypoint>();
        GameObject* group = Make("Dogfight", aircraft);
        dogfight = group->AddComponent<AIDogfight>();
        tactics = group->AddComponent<AIDogfightTactics>();
        dogfight->dogfightTactics = tactics;
        tactics->dogfight = dogfight;
        tactics->followWaypoint = nav;
        dogfight->steeringSpeed = 1e6f;  // the law's commands without the slew limit
        target = Make("Target");
        targetBody = target->AddComponent<engine::Rigidbody>();
        targetBody->useGravity = false;
        Step();  // started
    }

    // Own pose and velocity; the flight model's forward speed as the controller reads it.
    void Own(const Vector3& position, const Vector3& velocity, const Quaternion& rotation = Quaternion::identity()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetVelocity(velocity);
        plane->LocalVelocity = Quaternion::Inverse(rotation) * velocity;
    }

    void Target(const Vector3& position, const Vector3& velocity, const Quaternion& rotation = Quaternion::identity()) {
        targetBody->SetPosition(position);
        targetBody->SetRotation(rotation);
        targetBody->SetVelocity(velocity);
        dogfight->target = target->transform();
    }

    GameObject* aircraft = nullptr;
    engine::Rigidbody* body = nullptr;
    Plane* plane = nullptr;
    AIFollowWaypoint* nav = nullptr;
    AIDogfight* dogfight = nullptr;
    AIDogfightTactics* tactics = nullptr;
    GameObject* target = nullptr;
    engine::Rigidbody* targetBody = nullptr;
};

}  // namespace sortie::test
