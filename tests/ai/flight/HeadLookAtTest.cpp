// The pilot's head turns toward the target within its neck limits, returns to rest, and keeps its pose off screen.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/ai/flight/AIHeadLookAt.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::test::SameRotation;

// A pilot 50 m in front of a camera looking along +z; the head rests turned 10 degrees in roll.
class HeadLookAtTest : public engine::test::EngineTest {
protected:
    // The camera stays at the origin and the pilot stands ahead of it, so the head is in view. The
    // head's rest rotation is set before the look component is added. Its renderer reference stays
    // empty except in the off-screen test.
    void SetUp() override {
        camera = Make("Camera")->AddComponent<engine::Camera>();
        pilot = Make("Pilot");
        pilot->transform()->SetPosition(Vector3(0, 0, 50));
        head = Make("Head", pilot);
        head->transform()->SetLocalRotation(rest);
        look = pilot->AddComponent<AIHeadLookAt>();
        look->head = head->transform();
        target = Make("Target");
    }

    // The offset is in world axes. The pilot is never rotated, so it also reads as right, up and
    // forward of the pilot.
    void Aim(const Vector3& offset) {
        target->transform()->SetPosition(pilot->transform()->position() + offset);
        look->target = target->transform();
    }

    const Quaternion rest = Quaternion::Euler(0, 0, 10);
    engine::Camera* camera = nullptr;
    GameObject* pilot = nullptr;
    GameObject* head = nullptr;
    GameObject* target = nullptr;
    AIHeadLookAt* look = nullptr;
};

TEST_F(HeadLookAtTest, TheHeadTurnsTowardTheTargetWithinItsNeckLimits) {
    struct Case {
        const char* what;
        Vector3 offset;
        Vector3 look;  // pitch (negative up), yaw, 0
    };
    // The offsets give the angles by arctangent: 36.397 / 100 is 20 degrees and 17.633 / 100 is 10
    // degrees. Straight above would need 90 degrees of pitch and is cut to 30; behind right would
    // need 135 degrees of yaw and is cut to 60.
    const Case cases[] = {
        {"straight above: up to the pitch limit", {0, 100, 0}, {-30, 0, 0}},
        {"behind and to the right: to the yaw limit", {100, 0, -100}, {0, 60, 0}},
        {"ahead, 20 degrees left", {-36.397f, 0, 100}, {0, -20, 0}},
        {"ahead, 10 degrees low", {0, -17.633f, 100}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Aim(c.offset);
        Step(240);  // 5 per second: settled
        // The look rotation is applied on top of the rest pose, in that order, so the 10-degree
        // roll remains part of every expected result.
        EXPECT_TRUE(SameRotation(head->transform()->localRotation(), rest * Quaternion::Euler(c.look), 0.05f));
    }
}

TEST_F(HeadLookAtTest, WithoutATargetTheHeadReturnsToRest) {
    Aim(Vector3(100, 0, 0));
    // The head must first leave its rest pose, otherwise the return could not be told from never
    // having moved.
    Step(120);
    look->target = nullptr;
    Step(240);
    EXPECT_TRUE(SameRotation(head->transform()->localRotation(), rest, 0.05f));
}

TEST_F(HeadLookAtTest, ADownedTargetIsWatchedFiveToTwentyFiveSeconds) {
    Aim(Vector3(100, 0, 0));
    target->name = "MIG29A_AI_downed";
    // The name ending marks the target as downed. After 4.9 s it must still be watched; the next
    // 20.3 s bring the total to 25.2 s, just past the longest watch.
    Step(static_cast<int>(4.9f * 60));
    EXPECT_TRUE(look->target);
    Step(static_cast<int>(20.3f * 60));
    EXPECT_FALSE(look->target);
    Step(240);
    EXPECT_TRUE(SameRotation(head->transform()->localRotation(), rest, 0.05f));
}

TEST_F(HeadLookAtTest, AHeadOffScreenKeepsItsPose) {
    look->headRender = head->AddComponent<engine::MeshRenderer>();
    Aim(Vector3(100, 0, 0));
    Step(60);
    camera->SetEnabled(false);
    Step();  // seen until the end of this frame's render
    const Quaternion seen = head->transform()->localRotation();
    // Shows that the head had really turned before it froze, so that keeping the pose afterwards
    // differs from resting.
    EXPECT_FALSE(SameRotation(seen, rest, 1.0f));
    look->target = nullptr;
    Step(120);
    EXPECT_TRUE(SameRotation(head->transform()->localRotation(), seen, 1e-3f));
}

}  // namespace
}  // namespace sortie
