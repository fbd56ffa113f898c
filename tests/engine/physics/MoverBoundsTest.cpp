#include <string>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {

namespace {

// A dart flying 6 m a step crosses, between two step ends, a trigger held out from a slowly drifting buoy. The
// buoy moves too, so the dart's sweep meets the trigger only if the buoy's bounds over the step (its solids and
// triggers, where the step took them) cover the trigger: a trigger placed in those bounds without the buoy's turn,
// its offset in the body, or the body's centre of mass, is missed.
struct BeaconCase {
    const char* name;
    bool sphere;     // the trigger is a sphere (else a box)
    float yaw;       // the buoy's turn about y, degrees
    bool offCentre;  // the buoy's centre of mass is set 3 m below its origin
    float beside;    // how far, m, the dart's path passes beside the trigger's centre
    int enters;      // times the trigger reports the dart
};

class BeaconSweptPast : public PhysicsTest, public ::testing::WithParamInterface<BeaconCase> {};

TEST_P(BeaconSweptPast, ReportsTheDartOnlyWhereItPasses) {
    const BeaconCase& c = GetParam();
    physics().SetGravity(Vector3::zero());
    const Vector3 buoyAt(0, 100, 0);
    const Vector3 offset(8, 4, 0);  // out and up, clear of the buoy's own box
    const Quaternion turn = Quaternion::Euler({0, c.yaw, 0});

    GameObject* buoy = Make("Buoy");
    buoy->transform()->SetPositionAndRotation(buoyAt, turn);
    buoy->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* rb = buoy->AddComponent<Rigidbody>();
    rb->mass = 500.0f;
    if (c.offCentre) rb->SetCenterOfMass({0, -3, 0});
    rb->SetVelocity({0, 2, 0});  // 4 cm a step: it moves, but far less than its size
    GameObject* beacon = Make("Beacon", buoy);
    beacon->transform()->SetLocalPosition(offset);
    if (c.sphere) {
        auto* s = beacon->AddComponent<SphereCollider>();
        s->radius = 0.5f;
        s->isTrigger = true;
    } else {
        auto* b = beacon->AddComponent<BoxCollider>();
        b->size = {1, 1, 1};
        b->isTrigger = true;
    }
    beacon->AddComponent<ContactProbe>();

    // The dart starts 15 m short of the trigger along z and ends its third step 3 m past it.
    const Vector3 target = buoyAt + turn * offset + Vector3(c.beside, 0, 0);
    GameObject* dart = Make("Dart");
    dart->transform()->SetPosition(target - Vector3(0, 0, 15));
    dart->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 1};
    auto* drb = dart->AddComponent<Rigidbody>();
    drb->mass = 5.0f;
    drb->SetVelocity({0, 0, 300});
    Steps(3);
    EXPECT_GT(dart->transform()->position().z, target.z + 2) << c.name;  // it flew past
    EXPECT_EQ(journal.Count("Beacon.OnTriggerEnter(Dart)"), c.enters)
        << c.name << ::testing::PrintToString(journal.Texts());
}

INSTANTIATE_TEST_SUITE_P(Table, BeaconSweptPast,
                         ::testing::Values(
                             // name, sphere, yaw, offCentre, beside, enters
                             BeaconCase{"a sphere out from a buoy", true, 0, false, 0, 1},
                             BeaconCase{"a sphere out from a turned buoy", true, 90, false, 0, 1},
                             BeaconCase{"a sphere out from a turned buoy weighed below its origin", true, 90, true, 0,
                                        1},
                             BeaconCase{"a sphere passed 2 m beside", true, 90, true, 2, 0},
                             BeaconCase{"a box out from a turned buoy weighed below its origin", false, 90, true, 0, 1},
                             BeaconCase{"a box passed 2 m beside", false, 90, true, 2, 0}),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
