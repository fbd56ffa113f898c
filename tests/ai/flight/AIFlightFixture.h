// AI aircraft from their content templates in a small world built for the test: a "SeaLevel" object at y 0, and
// optionally a flat ground square on layer 8. Physics steps of 0.02 s, 60 frames a second.

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/flight/Plane.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The six types that have AI content.
inline const std::vector<std::string>& AITypes() {
    static const std::vector<std::string> types = {"F15C", "F16C", "F18C", "MIG29A", "MIG23MLD", "MIG25PD"};
    return types;
}

// One AI aircraft as the tests see it.
struct AIAircraft {
    GameObject* root = nullptr;
    Plane* plane = nullptr;
    engine::Rigidbody* body = nullptr;
    AIFollowWaypoint* nav = nullptr;
    AIFormationFollower* member = nullptr;

    float Height() const { return root->transform()->position().y; }
    float Speed() const { return body->velocity().magnitude(); }
};

class AIFlightFixture : public engine::test::EngineTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        GameObject* sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
    }

    // A flat 40 km square of ground on layer 8 at height h, centred on the origin.
    void Ground(float h = 0.0f) {
        GameObject* ground = Make("Ground");
        ground->SetLayer(8);
        ground->transform()->SetPosition(Vector3(-20000.0f, h, -20000.0f));
        auto* terrain = ground->AddComponent<engine::TerrainCollider>();
        terrain->size = Vector3(40000.0f, 100.0f, 40000.0f);
        terrain->resolution = 2;
        terrain->heights = {0.0f, 0.0f, 0.0f, 0.0f};
        terrain->MarkChanged();
    }

    // A copy of "<type>_AI" at a pose, moving along its nose at `speed`.
    AIAircraft Spawn(const std::string& type, const Vector3& position, const Quaternion& rotation, float speed) {
        AIAircraft a;
        GameObject* prefab = engine::Resources::Load(type + "_AI");
        EXPECT_NE(prefab, nullptr) << log.Dump();
        if (prefab == nullptr) return a;
        a.root = world.Instantiate(prefab, position, rotation);
        a.plane = a.root->GetComponent<Plane>();
        a.body = a.root->GetComponent<engine::Rigidbody>();
        a.nav = a.root->GetComponentInChildren<AIFollowWaypoint>(true);
        a.member = a.root->GetComponent<AIFormationFollower>();
        EXPECT_NE(a.plane, nullptr);
        EXPECT_NE(a.body, nullptr);
        // High up the model starts at its air-start speed; this one starts at `speed`.
        if (a.plane != nullptr) a.plane->airStartSpeed = speed;
        if (a.body != nullptr) a.body->SetVelocity(rotation * Vector3(0.0f, 0.0f, speed));
        return a;
    }

    // A route marker at a point with a speed.
    AIWayPoint* Marker(const Vector3& at, float speed, const std::string& name = "Marker") {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        auto* marker = go->AddComponent<AIWayPoint>();
        marker->targetSpeed = speed;
        return marker;
    }

    // A group: a manager with a team id, a formation and a route.
    AIFormationManager* Group(const std::string& teamId, const std::vector<AIWayPoint*>& route,
                              AIFormationFollower::FormationType type = AIFormationFollower::FormationType::V,
                              float spacing = 20.0f) {
        GameObject* go = Make(teamId);
        auto* manager = go->AddComponent<AIFormationManager>();
        manager->teamID = teamId;
        manager->currentFormation = type;
        manager->spacing = spacing;
        for (AIWayPoint* m : route)
            manager->AIWayPoints.emplace_back(m);
        return manager;
    }

    // Flies for a time; watch runs after each frame with the time flown.
    void Fly(float seconds, const std::function<void(float)>& watch = nullptr) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 1; i <= frames; ++i) {
            world.Step(kFrame);
            if (watch) watch(static_cast<float>(i) * kFrame);
        }
    }
};

}  // namespace sortie::test
