#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A fast body of many parts (wings far from its centre of mass, a trigger on a mast) flown past one object at a
// time, from well clear of its whole reach to through it: with skipSweepsOutOfBodyReach a body whose whole reach
// meets nothing is not swept, otherwise every part's reach is worked out and looked in. The flights must end the
// same to the bit, with the same reports in the same order.
enum class Kind { StaticBox, StaticTrigger, RestingBody };
struct PassCase {
    const char* what;
    Kind kind;
    float side;  // the object's offset from the path, across it, in m
    float up;    // and above it
};
const PassCase kPasses[] = {
    {"a wall on the path", Kind::StaticBox, 0, 0},
    {"a wall by the wing tip", Kind::StaticBox, 9.5f, 0},
    {"a wall just past the wing tip", Kind::StaticBox, 11, 0},
    {"a wall at the edge of the turning reach", Kind::StaticBox, 14, 0},
    {"a wall well clear", Kind::StaticBox, 40, 0},
    {"a wall far away", Kind::StaticBox, 300, 0},
    {"a wall under the mast's sensor", Kind::StaticBox, 0, 4.5f},
    {"a wall over the sensor", Kind::StaticBox, 0, 6},
    {"a trigger on the path", Kind::StaticTrigger, 0, 0},
    {"a trigger by the wing tip", Kind::StaticTrigger, 10, 0},
    {"a trigger clear of the wings", Kind::StaticTrigger, 13, 0},
    {"a trigger well clear", Kind::StaticTrigger, 60, 0},
    {"a resting body on the path", Kind::RestingBody, 0, 0},
    {"a resting body by the wing tip", Kind::RestingBody, 10.5f, 0},
    {"a resting body clear of the wings", Kind::RestingBody, 12.5f, 0},
    {"a resting body well clear", Kind::RestingBody, 50, 0},
};

class BodyReachSweepTest : public PhysicsTest {
protected:
    // The carrier flying 3 m a step along z (turning, when asked) towards the object, 15 m ahead.
    void Fly(const PassCase& c, bool turning, bool continuous) {
        physics().SetGravity(Vector3::zero());
        const Vector3 origin(100, 200, 300);
        GameObject* carrier = Make("Carrier");
        carrier->transform()->SetPositionAndRotation(origin, Quaternion::Euler({0, 5, 0}));
        auto* body = carrier->AddComponent<Rigidbody>();
        body->mass = 5000.0f;
        body->SetVelocity({0, 0, 150});
        if (turning) body->SetAngularVelocity({1, 12, 4});
        if (continuous) body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        carrier->AddComponent<BoxCollider>()->size = {2, 2, 16};
        carrier->AddComponent<ContactProbe>();
        auto part = [&](const char* name, const Vector3& at) {
            GameObject* go = Make(name, carrier);
            go->transform()->SetLocalPosition(at);
            return go;
        };
        part("LeftWing", {-5.5f, 0, 2})->AddComponent<BoxCollider>()->size = {8, 0.4f, 3};
        part("RightWing", {5.5f, 0, 2})->AddComponent<BoxCollider>()->size = {8, 0.4f, 3};
        part("Tail", {0, 0.5f, -7.5f})->AddComponent<SphereCollider>()->radius = 1.0f;
        auto* mast = part("Mast", {0, 2, 4})->AddComponent<CapsuleCollider>();
        mast->radius = 0.3f;
        mast->height = 2;
        auto* sensor = part("Sensor", {0, 3.5f, 4})->AddComponent<SphereCollider>();
        sensor->radius = 0.6f;
        sensor->isTrigger = true;

        const Vector3 at = origin + Vector3(c.side, c.up, 15);
        GameObject* object = nullptr;
        if (c.kind == Kind::StaticTrigger) {
            object = SphereAt("Object", at, 1.0f, false);
            object->GetComponent<SphereCollider>()->isTrigger = true;
        } else {
            object = BoxAt("Object", at, {1.5f, 1.5f, 1.5f}, c.kind == Kind::RestingBody, 50.0f);
        }
        object->AddComponent<ContactProbe>();
        Steps(10);
    }
    void Clear() {
        for (GameObject* go : std::vector<GameObject*>(world.objects().begin(), world.objects().end()))
            if (go != nullptr && go->transform()->parent() == nullptr) world.DestroyImmediate(go);
    }
};

TEST_F(BodyReachSweepTest, FlightsEndTheSameWhetherOrNotSweepsOutOfReachAreLeftOut) {
    const bool was = PhysicsWorld::skipSweepsOutOfBodyReach;
    const std::uint64_t skippedBefore = physics().sweepsOutOfBodyReach();
    int touched = 0, flights = 0;
    for (const PassCase& c : kPasses)
        for (const bool turning : {false, true})
            for (const bool continuous : {false, true}) {
                std::vector<std::string> seen[2];
                bool reported = false;
                for (int skip = 0; skip < 2; ++skip) {
                    PhysicsWorld::skipSweepsOutOfBodyReach = skip == 1;
                    journal.Clear();
                    Fly(c, turning, continuous);
                    seen[skip] = journal.Texts();
                    reported = !seen[skip].empty();
                    for (const std::string& s : BodyStates(world))
                        seen[skip].push_back(s);
                    Clear();
                }
                EXPECT_EQ(seen[1], seen[0])
                    << c.what << (turning ? ", turning" : "") << (continuous ? ", continuous" : "");
                ++flights;
                if (reported) ++touched;
            }
    PhysicsWorld::skipSweepsOutOfBodyReach = was;
    // Some flights meet their object, and some sweeps were left out.
    EXPECT_GT(touched, flights / 8);
    EXPECT_LT(touched, flights);
    EXPECT_GT(physics().sweepsOutOfBodyReach(), skippedBefore);
}

}  // namespace
}  // namespace sortie::engine::test
