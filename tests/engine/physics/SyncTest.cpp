/*
 * Checks that changes made to transforms, colliders and the object hierarchy show up in physics
 * queries. The fixture builds a small scene of unit boxes spaced so that a vertical ray meets one
 * at a time, then steps it until it is settled. A table of edits is applied to that scene, with
 * either an explicit sync or one simulation step after the edit, and a downward ray then tells
 * which object is hit, which body owns it and how high its top is. A last test makes no edit and
 * lets velocity alone carry the body and what hangs under it.
 */
#include <cctype>
#include <functional>
#include <string>
#include <tuple>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// A body at the origin with its own unit box, a child box 4 m ahead, a box 8 m ahead under an empty joint, and a
// trigger 4 m to the right; beside it a static box 8 m behind and a static box under an empty holder 8 m to the
// left. Every edit below comes after two steps with nothing changed, when the simulation has everything cached.
class SyncTest : public PhysicsTest {
protected:
    // Runs before each test and each table row, so an edit starts from the same scene and cannot
    // leak into the next row.
    void SetUp() override {
        // Without gravity the body stays at height 0 through the steps below, so the expected tops
        // can be exact numbers.
        physics().SetGravity(Vector3::zero());
        // Body is the one box built with a Rigidbody here. Arm, Tip and Trigger are built without
        // one and belong to Body through their place in the hierarchy.
        body = BoxAt("Body", {0, 0, 0}, {1, 1, 1}, true);
        arm = BoxAt("Arm", {0, 0, 4}, {1, 1, 1}, false);
        arm->transform()->SetParent(body->transform());
        // Joint gets no collider of its own, so a change to it can only be seen through Tip, two
        // levels below the body.
        joint = Make("Joint", body);
        joint->transform()->SetLocalPosition({0, 0, 8});
        tip = BoxAt("Tip", {0, 0, 8}, {1, 1, 1}, false);
        // Joint already stands at Tip's position, so Tip sits at its centre and follows a move of
        // Joint one to one.
        tip->transform()->SetParent(joint->transform());
        trigger = BoxAt("Trigger", {4, 0, 0}, {1, 1, 1}, false);
        trigger->GetComponent<Collider>()->isTrigger = true;
        trigger->transform()->SetParent(body->transform());
        loose = BoxAt("Loose", {0, 0, -8}, {1, 1, 1}, false);
        holder = Make("Holder");
        holder->transform()->SetPosition({-8, 0, 0});
        held = BoxAt("Held", {-8, 0, 0}, {1, 1, 1}, false);
        // The holder was moved to x = -8 first and the box keeps its world place when parented, so
        // it sits at the holder's centre. Scaling the holder then stretches the box without
        // shifting it.
        held->transform()->SetParent(holder->transform());
        Steps(2);
    }

public:
    // A query that has the simulation take every pose as it is now.
    void QueryNow() {
        // Syncing first means that an edit made after this call has to be noticed on top of poses
        // already taken over, not together with the scene's first ones.
        Physics::SyncTransforms();
        RaycastHit hit;
        Physics::Raycast({0, 10, 4}, Vector3::down(), hit, 20.0f);
    }

    // Public because the edits in the table are lambdas outside the class and reach the objects
    // through a SyncTest reference. The world owns the objects; these are plain pointers, set
    // again by SetUp.
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    GameObject* joint = nullptr;
    GameObject* tip = nullptr;
    GameObject* trigger = nullptr;
    GameObject* loose = nullptr;
    GameObject* holder = nullptr;
    GameObject* held = nullptr;
};

// One row: the change to make and what a ray down at (x, z) must find afterwards. A unit box
// centred at height 0 has its top at 0.5, the value to start from when working out a new row.
struct EditCase {
    const char* name;
    std::function<void(SyncTest&)> edit;
    // The ray is 20 m long and so covers heights 10 down to -10. An edit that lifts a box above 10
    // m would put it out of the ray's sight.
    float x, z;            // a ray straight down from 10 m above this point
    const char* hit;       // the collider's object, nullptr for none
    const char* bodyName;  // the body it belongs to, nullptr for a static collider
    // Not looked at when hit is nullptr; such rows carry 0.
    float top;             // height of the surface hit
};

// The bool picks how the edit is taken over: true for one step, false for an explicit sync.
class EditsReachTheSimulation : public SyncTest, public ::testing::WithParamInterface<std::tuple<EditCase, bool>> {};

// The edit is seen by a query right after an explicit sync, and after a step.
TEST_P(EditsReachTheSimulation, AtTheNextSync) {
    const auto& [c, stepped] = GetParam();
    c.edit(*this);
    // The stepped run makes no explicit sync, so the step itself has to pick the edit up.
    if (stepped)
        Steps(1);
    else
        Physics::SyncTransforms();
    RaycastHit hit;
    // Triggers are asked for explicitly because two rows expect the ray to hit Trigger.
    const bool got =
        Physics::Raycast({c.x, 10, c.z}, Vector3::down(), hit, 20.0f, kAllLayers, QueryTriggerInteraction::Collide);
    // The message reads hit.collider, which is fine here: GoogleTest evaluates it only when the
    // check fails, that is, when something was hit.
    if (c.hit == nullptr) {
        EXPECT_FALSE(got) << "hit " << hit.collider->gameObject()->name;
        return;
    }
    // ASSERT, not EXPECT: the lines below dereference hit.collider, which a miss does not fill in.
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject()->name, c.hit);
    // The owning body matters as much as the shape: taking Arm out of the body leaves its top at
    // 0.5, so only the missing rigidbody shows that the edit arrived. "none" turns an unexpected
    // null into a readable failure instead of a crash.
    if (c.bodyName == nullptr)
        EXPECT_EQ(hit.rigidbody, nullptr);
    else
        EXPECT_EQ(hit.rigidbody ? hit.rigidbody->gameObject()->name : std::string("none"), c.bodyName);
    EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
}

// T cannot be deduced and must be named by the caller. The result is used unchecked, so the object
// has to carry such a component.
template <class T>
T* Box(GameObject* go) {
    return go->GetComponent<T>();
}

// Combine runs each row twice, once with false and once with true. The expected top is the box's
// centre height plus half its scaled height: scaling the holder by 4 gives 0 + 0.5 * 4 = 2.
INSTANTIATE_TEST_SUITE_P(Table, EditsReachTheSimulation,
                         ::testing::
                             Combine(
                                 ::testing::
                                     Values(EditCase{"nothing", [](SyncTest&) {}, 0, 4, "Arm", "Body", 0.5f},
                                            EditCase{"resize a child of the body",
                                                     [](SyncTest& t) {
                                                         // The box grows about its centre, so a height of 3
                                                         // puts the top at 1.5.
                                                         Box<BoxCollider>(t.arm)->size = {1, 3, 1};
                                                     },
                                                     0, 4, "Arm", "Body", 1.5f},
                                            EditCase{"move a child inside the body",
                                                     [](SyncTest& t) {
                                                         t.arm->transform()->SetLocalPosition({0, 2, 4});
                                                     },
                                                     0, 4, "Arm", "Body", 2.5f},
                                            EditCase{
                                                "move the empty object between a collider and its body",
                                                [](SyncTest& t) {
                                                    // Neither the collider's object nor the body's is
                                                    // touched, only the one between: 3 + 0.5 = 3.5.
                                                    t.joint->transform()->SetLocalPosition({0, 3, 8});
                                                },
                                                0,
                                                8,
                                                "Tip",
                                                "Body",
                                                3.5f},
                                            EditCase{
                                                "scale the body",
                                                [](SyncTest& t) {
                                                    // The scale reaches Arm through its parent: half of
                                                    // a height of 2 is 1. Its z of 4 is unchanged
                                                    // because z keeps scale 1.
                                                    t.body->transform()->SetLocalScale({1, 2, 1});
                                                },
                                                0, 4, "Arm", "Body", 1.0f},
                                            EditCase{
                                                "scale the holder of a static collider",
                                                [](SyncTest& t) { t.holder->transform()->SetLocalScale({1, 4, 1}); },
                                                -8, 0, "Held", nullptr, 2.0f},
                                            EditCase{
                                                "move the holder of a static collider",
                                                [](SyncTest& t) { t.holder->transform()->SetPosition({-8, 1, 0}); }, -8,
                                                0, "Held", nullptr, 1.5f},
                                            EditCase{
                                                "put a static collider under the body",
                                                [](SyncTest&
                                                       t) { t.loose->transform()->SetParent(t.body->transform()); },
                                                0, -8, "Loose", "Body", 0.5f},
                                            EditCase{"take a child out of the body",
                                                     [](SyncTest& t) { t.arm->transform()->SetParent(nullptr); }, 0, 4,
                                                     "Arm", nullptr, 0.5f},
                                            EditCase{
                                                "add a body above a static collider",
                                                [](SyncTest&
                                                       t) { t.holder->AddComponent<Rigidbody>()->useGravity = false; },
                                                -8, 0, "Held", "Holder", 0.5f},
                                            EditCase{"disable a child of the body",
                                                     [](SyncTest& t) { Box<BoxCollider>(t.arm)->SetEnabled(false); }, 0,
                                                     4, nullptr, nullptr, 0.0f},
                                            EditCase{"disable the body's own box",
                                                     [](SyncTest& t) { Box<BoxCollider>(t.body)->SetEnabled(false); },
                                                     0, 0, nullptr, nullptr, 0.0f},
                                            EditCase{"move the body by its transform",
                                                     [](SyncTest& t) { t.body->transform()->SetPosition({0, 5, 0}); },
                                                     0, 4, "Arm", "Body", 5.5f},
                                            EditCase{"move the body by its transform, its trigger follows",
                                                     [](SyncTest& t) {
                                                         t.body->transform()->SetPosition({0, 5, 0});
                                                     },
                                                     4, 0, "Trigger", "Body", 5.5f},
                                            EditCase{"turn the body by its transform, its trigger follows",
                                                     [](SyncTest& t) {
                                                         // A quarter turn about z carries Trigger from (4, 0,
                                                         // 0) to (0, 4, 0), above the body's own box. The ray
                                                         // at x = 0 therefore meets Trigger first, at 4 +
                                                         // 0.5.
                                                         t.body->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
                                                     },
                                                     0, 0, "Trigger", "Body", 4.5f},
                                            EditCase{"move a child inside the body after a query",
                                                     [](SyncTest& t) {
                                                         t.QueryNow();
                                                         t.arm->transform()->SetLocalPosition({0, 2, 4});
                                                     },
                                                     0, 4, "Arm", "Body", 2.5f},
                                            EditCase{"move the empty object under the body after a query",
                                                     [](SyncTest& t) {
                                                         // With the poses just taken over, the body itself
                                                         // does not move again, so the change has to be found
                                                         // from Joint alone.
                                                         t.QueryNow();
                                                         t.joint->transform()->SetLocalPosition({0, 3, 8});
                                                     },
                                                     0, 8, "Tip", "Body", 3.5f},
                                            EditCase{"move the body, then the empty object under it",
                                                     [](SyncTest& t) {
                                                         t.QueryNow();
                                                         // The two moves must add up: 5 from the body, 3 from
                                                         // Joint and 0.5 for half the box give 8.5. Losing
                                                         // either one would show as 3.5 or 5.5.
                                                         t.body->transform()->SetPosition({0, 5, 0});
                                                         t.joint->transform()->SetLocalPosition({0, 3, 8});
                                                     },
                                                     0, 8, "Tip", "Body", 8.5f},
                                            EditCase{
                                                "move a static collider",
                                                [](SyncTest& t) { t.loose->transform()->SetPosition({0, -2, -8}); }, 0,
                                                -8, "Loose", nullptr, -1.5f}),
                                 ::testing::Bool()),
                         [](const auto& info) {
                             const std::string name = TestName(std::get<0>(info.param).name);
                             // GoogleTest needs unique test names, and both runs of a row share
                             // its text, so the suffix tells them apart.
                             return name + (std::get<1>(info.param) ? "_stepped" : "_synced");
                         });

// Moving bodies carry their children and triggers step after step, with no edit in between.
TEST_F(SyncTest, AMovingBodyCarriesItsChildrenAndTrigger) {
    // At 10 m/s and 0.02 s a step, ten steps make 2 m, which puts the top of a unit box at 2.5.
    body->GetComponent<Rigidbody>()->SetVelocity({0, 10, 0});
    Steps(10);  // 2 m up
    struct Probe {
        float x, z;
        const char* hit;
    };
    // The points cover the body's own box, a direct child, a box under the empty joint and a
    // trigger. They started at the same height, so one expected top serves for the four.
    for (const Probe& p : {Probe{0, 0, "Body"}, Probe{0, 4, "Arm"}, Probe{0, 8, "Tip"}, Probe{4, 0, "Trigger"}}) {
        RaycastHit hit;
        // No sync is called before the ray: the poses it meets are those the steps left. A miss
        // ends the test here, before hit.collider is read.
        ASSERT_TRUE(
            Physics::Raycast({p.x, 10, p.z}, Vector3::down(), hit, 20.0f, kAllLayers, QueryTriggerInteraction::Collide))
            << p.hit;
        EXPECT_EQ(hit.collider->gameObject()->name, p.hit);
        EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f) << p.hit;
    }
}

}  // namespace
}  // namespace sortie::engine::test
