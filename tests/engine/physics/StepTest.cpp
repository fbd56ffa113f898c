/*
 * Checks two promises of a physics step: the surviving pairs keep their events when a handler
 * destroys a collider during delivery, and a kinematic body's velocity follows from its moves. The
 * first test puts recording components on four resting boxes and a destroying one on the first;
 * the second sets a target before each step and reads the velocity after it.
 */
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using StepTest = PhysicsTest;

// Destroys its victim from the first contact it hears of.
class Wrecker : public Component {
public:
    GameObject* victim = nullptr;
    void OnCollisionStay(const Collision&) override {
        if (victim == nullptr) return;
        // Cleared once used, so the stays of later steps return early instead of destroying the
        // same object twice.
        world().DestroyImmediate(victim);
        victim = nullptr;
    }
};

// Keeps every stay it hears of.
class Seen : public Component {
public:
    std::vector<Collision> stays;
    void OnCollisionStay(const Collision& c) override { stays.push_back(c); }
};

TEST_F(StepTest, AHandlerThatDestroysAColliderLeavesTheOtherPairsTheirEvents) {
    Ground();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(BoxAt("Box" + std::to_string(i), {3.0f * static_cast<float>(i), 0.5f, 0}, {1, 1, 1}, true));
    std::vector<Seen*> seen;
    for (GameObject* go : boxes)
        seen.push_back(go->AddComponent<Seen>());
    // Lets the boxes settle, then drops what was heard, so the counts below cover three steps. The
    // clearing has to come before the wreck, as seen[1] sits on the doomed box.
    Steps(5);
    for (Seen* s : seen)
        s->stays.clear();
    // The first box's handler wrecks the second while the step's events are delivered.
    boxes[0]->AddComponent<Wrecker>()->victim = boxes[1];
    Steps(3);
    EXPECT_EQ(seen[0]->stays.size(), 3u);
    // Index 1 is left out: its recorder went with its box.
    for (std::size_t i : {2u, 3u}) {
        ASSERT_EQ(seen[i]->stays.size(), 3u) << boxes[i]->name;
        for (const Collision& c : seen[i]->stays) {
            EXPECT_EQ(c.gameObject->name, "Ground") << boxes[i]->name;
            ASSERT_FALSE(c.contacts.empty());
            EXPECT_EQ(c.contacts[0].thisCollider, boxes[i]->GetComponent<Collider>()) << boxes[i]->name;
            // Ties the contact to its own pair: box 2 stands at x = 6, so its point must lie
            // within 5.4 to 6.6, which no neighbour 3 m away could give.
            EXPECT_NEAR(c.contacts[0].point.x, boxes[i]->transform()->position().x, 0.6f) << boxes[i]->name;
            EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << boxes[i]->name;
        }
    }
}

TEST_F(StepTest, AKinematicMoverTakesTheVelocityOfItsMotion) {
    Rigidbody* paddle = BoxAt("Paddle", {0, 5, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    paddle->isKinematic = true;
    Steps(2);
    for (int i = 1; i <= 10; ++i) {
        paddle->MovePosition({0.05f * static_cast<float>(i), 5, 0});
        Steps(1);
        EXPECT_NEAR(paddle->velocity().x, 0.05f / kDt, 1e-2f) << "step " << i;
        EXPECT_NEAR(paddle->velocity().y, 0.0f, 1e-3f) << "step " << i;
    }
    // A target equal to the present position is a move of no length, so the speed of the last move
    // must not linger.
    paddle->MovePosition(paddle->position());
    Steps(1);
    EXPECT_NEAR(paddle->velocity().magnitude(), 0.0f, 1e-3f) << "stopped";
}

}  // namespace
}  // namespace sortie::engine::test
