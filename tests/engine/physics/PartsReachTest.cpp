#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A fast body flown past a thin static trigger that lies beyond the reach of its parts, edited after a few steps
// so that a part reaches it, or no longer does, or nothing changes: with keepPartsReach the reach of its parts is
// kept between steps, otherwise worked out at every step. A reach kept past an edit would leave out the sweep that
// passes through the trigger. The flights must end the same to the bit, with the same reports in the same order.
enum class Edit { None, MoveOut, MoveLittle, Give, GrowSolid, GrowTrigger, Take, MoveCentre };
struct EditCase {
    const char* what;
    Edit edit;
};
const EditCase kEdits[] = {
    {"no edit", Edit::None},
    {"a solid moved out to the trigger's side", Edit::MoveOut},
    {"a solid moved a little", Edit::MoveLittle},
    {"a solid given on the trigger's side", Edit::Give},
    {"a solid grown to the trigger's side", Edit::GrowSolid},
    {"a trigger grown to the trigger's side", Edit::GrowTrigger},
    {"a solid taken", Edit::Take},
    {"the centre of mass moved", Edit::MoveCentre},
};

class PartsReachTest : public PhysicsTest {
protected:
    // The carrier flying 3 m a step along z, the trigger 31.5 m ahead (between two steps' places) and 12 m aside;
    // the edit after three steps.
    void Fly(Edit edit) {
        physics().SetGravity(Vector3::zero());
        const Vector3 origin(100, 200, 300);
        GameObject* carrier = Make("Carrier");
        carrier->transform()->SetPosition(origin);
        auto* body = carrier->AddComponent<Rigidbody>();
        body->mass = 500.0f;
        body->SetVelocity({0, 0, 150});
        carrier->AddComponent<BoxCollider>()->size = {2, 2, 6};
        carrier->AddComponent<ContactProbe>();
        GameObject* pod = Make("Pod", carrier);
        pod->transform()->SetLocalPosition({1.5f, 0, 0});
        auto* podShape = pod->AddComponent<SphereCollider>();
        podShape->radius = 0.5f;
        GameObject* sensor = Make("Sensor", carrier);
        sensor->transform()->SetLocalPosition({0, 1.5f, 0});
        auto* sense = sensor->AddComponent<SphereCollider>();
        sense->radius = 0.5f;
        sense->isTrigger = true;

        GameObject* gate = BoxAt("Gate", origin + Vector3(12, 0, 31.5f), {2, 2, 0.2f}, false);
        gate->GetComponent<BoxCollider>()->isTrigger = true;
        gate->AddComponent<ContactProbe>();
        Steps(3);
        switch (edit) {
            case Edit::None:
                break;
            case Edit::MoveOut:
                pod->transform()->SetLocalPosition({12, 0, 0});
                break;
            case Edit::MoveLittle:
                pod->transform()->SetLocalPosition({1.5f, 0.5f, 0});
                break;
            case Edit::Give: {
                GameObject* wing = Make("Wing", carrier);
                wing->transform()->SetLocalPosition({12, 0, 0});
                wing->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
                break;
            }
            case Edit::GrowSolid:
                podShape->radius = 11.0f;
                break;
            case Edit::GrowTrigger:
                sense->radius = 12.0f;
                break;
            case Edit::Take:
                world.DestroyImmediate(podShape);
                break;
            case Edit::MoveCentre:
                body->SetCenterOfMass({-6, 0, 0});
                break;
        }
        Steps(10);
    }
    void Clear() {
        for (GameObject* go : std::vector<GameObject*>(world.objects().begin(), world.objects().end()))
            if (go != nullptr && go->transform()->parent() == nullptr) world.DestroyImmediate(go);
    }
};

TEST_F(PartsReachTest, FlightsEndTheSameWhetherOrNotThePartsReachIsKept) {
    const bool was = PhysicsWorld::keepPartsReach;
    const std::uint64_t keptBefore = physics().partsReachKept();
    int touched = 0;
    for (const EditCase& c : kEdits) {
        std::vector<std::string> seen[2];
        for (int keep = 0; keep < 2; ++keep) {
            PhysicsWorld::keepPartsReach = keep == 1;
            journal.Clear();
            Fly(c.edit);
            seen[keep] = journal.Texts();
            for (const std::string& s : BodyStates(world))
                seen[keep].push_back(s);
            Clear();
        }
        EXPECT_EQ(seen[1], seen[0]) << c.what;
        for (const std::string& s : seen[1])
            if (s.find("OnTriggerEnter(Gate)") != std::string::npos) {
                ++touched;
                break;
            }
    }
    PhysicsWorld::keepPartsReach = was;
    // The edits that bring a part to the trigger's side pass through it, the others do not; reaches were kept.
    EXPECT_GE(touched, 3);
    EXPECT_LT(touched, static_cast<int>(std::size(kEdits)));
    EXPECT_GT(physics().partsReachKept(), keptBefore);
}

}  // namespace
}  // namespace sortie::engine::test
