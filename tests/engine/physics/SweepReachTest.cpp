#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A fast body's sweep looks for what lies within its shape's reach along its path, the reach taken from the shape
// as it was last built. A shot flies at 300 m/s (6 m a step) past a thin static gate beside its path that no pose
// of it overlaps, so that only its sweep can find the gate; its sphere is resized on the way.
class SweepReachTest : public PhysicsTest {};

TEST_F(SweepReachTest, AShapeResizedInFlightSweepsWithItsNewSize) {
    struct Case {
        const char* name;
        float radius;     // at the start
        float resizedTo;  // before the third step
        bool meets;       // the gate, 1.5 m beside the path
    };
    const std::vector<Case> cases = {
        {"small all the way", 0.2f, 0.2f, false},
        {"grown to reach the gate", 0.2f, 2.0f, true},
        {"shrunk out of the gate's reach", 2.0f, 0.2f, false},
        {"large all the way", 2.0f, 2.0f, true},
    };
    physics().SetGravity(Vector3::zero());
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate's face at z = 51 lies between the shot's poses at z = 48 and 54, out of reach of a 2 m ball.
        GameObject* gate = BoxAt("Gate", {x + 1.5f, 0, 51}, {1, 1, 0.2f}, false);
        gate->GetComponent<BoxCollider>()->isTrigger = true;
        gate->AddComponent<ContactProbe>();
        GameObject* shot = SphereAt("Shot", {x, 0, 0}, c.radius, true);
        auto* rb = shot->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->drag = 0.0f;
        rb->SetVelocity({0, 0, 300});
        journal.Clear();
        Steps(2);
        shot->GetComponent<SphereCollider>()->radius = c.resizedTo;
        Steps(10);
        bool entered = false;
        for (const std::string& t : journal.Texts())
            entered = entered || t.find("Gate.OnTriggerEnter(Shot)") != std::string::npos;
        EXPECT_EQ(entered, c.meets);
        for (GameObject* go : {gate, shot})
            world.DestroyImmediate(go);
        x += 100.0f;
    }
}

}  // namespace
}  // namespace sortie::engine::test
