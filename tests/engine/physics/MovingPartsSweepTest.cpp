#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A fast body swept against a moving body of many parts, in that body's frame: with trimSweeps only the parts near
// the sweep's path are cast against (and of those, with skipSweepsOutOfShapeBox, only those whose box meets the
// swept shape's in their frame), otherwise every part is. The flights must end the same to the bit, with the same
// reports in the same order.
struct DartCase {
    const char* what;
    Vector3 through;  // the point the dart aims at, in the carrier's frame at the start
    Vector3 heading;  // the dart's direction of flight
    int shape;        // 0 box, 1 sphere, 2 capsule
    bool continuous;
    bool trigger;  // the dart is a trigger
    bool turning;
};
const DartCase kDarts[] = {
    {"head-on into the nose", {0, 0, 10}, {0, 0, -1}, 0, true, false, false},
    {"across the left wing", {-6, 0, 2}, {1, 0, 0}, 1, true, false, false},
    {"across the right wing, discrete", {6, 0, 2}, {-1, 0, 0}, 2, false, false, false},
    {"down through the gap by the fuselage", {-1.6f, 0, -4}, {0, -1, 0}, 1, true, false, false},
    {"grazing the wing tip", {-9.6f, 0, 2}, {0, 0.2f, -1}, 0, true, false, false},
    {"through the sensor", {0, 3, -6}, {1, 0, 0.3f}, 2, false, false, false},
    {"turning, through the tail", {0, 0.5f, -9}, {0.7f, 0.1f, 0.7f}, 0, true, false, true},
    {"a trigger through the fuselage", {0, 0, 0}, {1, 0, 0}, 1, false, true, false},
    {"diagonal past every part", {0, 8, 0}, {1, 0.1f, 1}, 0, true, false, false},
    {"along the wing's edge", {-4, 0, 3.6f}, {-1, 0, 0}, 2, true, false, false},
    {"alongside the fuselage, grazing it", {1.2f, 0, 0}, {0, 0, 1}, 0, true, false, false},
    {"alongside the fuselage, just clear", {1.26f, 0, 0}, {0, 0, 1}, 0, true, false, false},
    {"turning, past the wing tip", {-9.9f, 0.3f, 2}, {0, 0, -1}, 0, true, false, true},
    {"turning, alongside the fuselage", {1.35f, 0, 0}, {0, 0, 1}, 0, true, false, true},
    {"turning, over the wing", {-5, 0.7f, 2}, {0, 0.05f, 1}, 0, true, false, true},
};

class MovingPartsSweepTest : public PhysicsTest {
protected:
    // The carrier (fuselage, two wings, a tail ball, a mast and a trigger ball on top) flying 2 m a step along z,
    // and the dart crossing its path at 12 m a step, half way between two step ends.
    void Fly(const DartCase& c) {
        physics().SetGravity(Vector3::zero());
        const Vector3 origin(100, 200, 300);
        GameObject* carrier = Make("Carrier");
        carrier->transform()->SetPositionAndRotation(origin, Quaternion::Euler({0, 5, 0}));
        auto* body = carrier->AddComponent<Rigidbody>();
        body->mass = 5000.0f;
        body->SetVelocity({0, 0, 100});
        carrier->AddComponent<BoxCollider>()->size = {2, 2, 20};
        carrier->AddComponent<ContactProbe>();
        auto part = [&](const char* name, const Vector3& at) {
            GameObject* go = Make(name, carrier);
            go->transform()->SetLocalPosition(at);
            go->AddComponent<ContactProbe>();
            return go;
        };
        part("LeftWing", {-5.5f, 0, 2})->AddComponent<BoxCollider>()->size = {8, 0.4f, 3};
        part("RightWing", {5.5f, 0, 2})->AddComponent<BoxCollider>()->size = {8, 0.4f, 3};
        part("Tail", {0, 0.5f, -9.5f})->AddComponent<SphereCollider>()->radius = 1.2f;
        auto* mast = part("Mast", {0, 2.5f, 4})->AddComponent<CapsuleCollider>();
        mast->radius = 0.3f;
        mast->height = 3;
        auto* sensor = part("Sensor", {0, 3, -6})->AddComponent<SphereCollider>();
        sensor->radius = 0.8f;
        sensor->isTrigger = true;

        const Vector3 heading = c.heading.normalized();
        const Vector3 aim = origin + Quaternion::Euler({0, 5, 0}) * c.through + Vector3(0, 0, 3);  // 1.5 steps on
        GameObject* dart = Make("Dart");
        dart->transform()->SetPosition(aim - heading * 18);
        Collider* shape = nullptr;
        if (c.shape == 0) {
            auto* box = dart->AddComponent<BoxCollider>();
            box->size = {0.4f, 0.4f, 1.6f};
            shape = box;
        } else if (c.shape == 1) {
            auto* ball = dart->AddComponent<SphereCollider>();
            ball->radius = 0.6f;
            shape = ball;
        } else {
            auto* capsule = dart->AddComponent<CapsuleCollider>();
            capsule->radius = 0.25f;
            capsule->height = 1.5f;
            shape = capsule;
        }
        shape->isTrigger = c.trigger;
        auto* rb = dart->AddComponent<Rigidbody>();
        rb->mass = 20.0f;
        rb->SetVelocity(heading * 600);
        if (c.turning) rb->SetAngularVelocity({3, 20, 1});
        if (c.continuous) rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        dart->AddComponent<ContactProbe>();
        Steps(4);
    }
};

TEST_F(MovingPartsSweepTest, FlightsEndTheSameWhicheverPartsAreCastAgainst) {
    int touched = 0;
    const bool boxes = PhysicsWorld::skipSweepsOutOfShapeBox;
    for (const DartCase& c : kDarts) {
        // Every part, the parts near the path, those whose boxes the swept shape's meets.
        std::vector<std::string> seen[3];
        for (int trim = 0; trim < 3; ++trim) {
            physics().trimSweeps = trim > 0;
            PhysicsWorld::skipSweepsOutOfShapeBox = trim == 2;
            journal.Clear();
            Fly(c);
            seen[trim] = journal.Texts();
            if (trim == 2 && !seen[trim].empty()) ++touched;
            for (const std::string& s : BodyStates(world))
                seen[trim].push_back(s);
            for (GameObject* go : std::vector<GameObject*>(world.objects().begin(), world.objects().end()))
                if (go != nullptr && go->transform()->parent() == nullptr) world.DestroyImmediate(go);
        }
        EXPECT_EQ(seen[1], seen[0]) << c.what;
        EXPECT_EQ(seen[2], seen[0]) << c.what;
    }
    PhysicsWorld::skipSweepsOutOfShapeBox = boxes;
    // Most darts meet a part (or the sensor); the table is not flown past everything.
    EXPECT_GT(touched, 5);
}

}  // namespace
}  // namespace sortie::engine::test
