#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Stores inside their carrier's tree, as a jet carries them: carrier body (2 x 1 x 4 m, 1 000 kg) > hard point (no
// collider) > store (0.4 x 0.4 x 2 m box, 200 kg, on an unbreakable fixed joint to the carrier, taking no contacts)
// with a fuse trigger (a 0.5 m sphere) of its own. No gravity or drag unless a test sets them.
class CarriedInTree : public PhysicsTest {
protected:
    struct Jet {
        Rigidbody* carrier = nullptr;
        Transform* hardPoint = nullptr;
        Rigidbody* store = nullptr;
        SphereCollider* fuse = nullptr;
        FixedJoint* joint = nullptr;
    };

    Jet MakeJet(const std::string& name, const Vector3& at) {
        Jet j;
        GameObject* root = BoxAt(name, at, {2, 1, 4}, true, 1000.0f);
        j.carrier = root->GetComponent<Rigidbody>();
        j.hardPoint = Make(name + "HardPoint", root)->transform();
        j.hardPoint->SetLocalPosition({0, -1, 0});
        GameObject* s = Make(name + "Store", j.hardPoint->gameObject());
        s->transform()->SetLocalPosition({0.5f, 0, 0.5f});
        s->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 2.0f};
        j.store = s->AddComponent<Rigidbody>();
        j.store->mass = 200.0f;
        j.store->detectCollisions = false;
        GameObject* fuse = Make(name + "Fuse", s);
        fuse->transform()->SetLocalPosition({0, 0, 1});
        j.fuse = fuse->AddComponent<SphereCollider>();
        j.fuse->radius = 0.5f;
        j.fuse->isTrigger = true;
        j.joint = s->AddComponent<FixedJoint>();
        j.joint->connectedBody = j.carrier;
        for (Rigidbody* rb : {j.carrier, j.store}) {
            rb->useGravity = false;
            rb->drag = 0.0f;
            rb->angularDrag = 0.0f;
        }
        return j;
    }

    // The solid a ray straight up from 5 m below the point meets first, or nullptr.
    Collider* HitFromBelow(const Vector3& point) {
        RaycastHit hit;
        if (!physics().Raycast(point - Vector3(0, 5, 0), Vector3::up(), hit, 10.0f, kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore))
            return nullptr;
        return hit.collider;
    }
    bool FuseFound(const Jet& j, const Vector3& at) {
        for (Collider* c : physics().OverlapSphere(at, 0.1f, kAllLayers, QueryTriggerInteraction::Collide))
            if (c == j.fuse) return true;
        return false;
    }
};

// The carrier flies 10 km (500 m/s for 20 s, turning slowly); the store and its fuse are found where their
// transforms put them, and not where they were.
TEST_F(CarriedInTree, ARayFindsTheStoreAfterTheCarrierFlewTenKilometres) {
    Jet j = MakeJet("Jet", {0, 100, 0});
    Steps(1);
    j.carrier->SetVelocity({0, 0, 500});
    j.carrier->SetAngularVelocity({0, 0.01f, 0});
    const Vector3 start = j.store->transform()->position();
    Steps(1000);
    const Vector3 storeAt = j.store->transform()->position();
    ASSERT_GT(Vector3::Distance(storeAt, start), 9000.0f);
    EXPECT_EQ(HitFromBelow(storeAt), j.store->GetComponent<BoxCollider>());
    EXPECT_TRUE(FuseFound(j, j.fuse->transform()->position()));
    EXPECT_EQ(HitFromBelow(start), nullptr);
    EXPECT_FALSE(FuseFound(j, start));
    // It moves with the carrier's point velocity.
    const Vector3 pointVelocity =
        j.carrier->velocity() +
        Vector3::Cross(j.carrier->angularVelocity(), j.store->worldCenterOfMass() - j.carrier->worldCenterOfMass());
    EXPECT_TRUE(VectorNear(j.store->velocity(), pointVelocity, 0.05f)) << Show(j.store->velocity());
}

// Whatever moves the store relative to its carrier (its hard point, itself, its fuse), the store and fuse the
// queries find follow at the next step, the carrier flying on.
TEST_F(CarriedInTree, AStoreMovedOnItsCarrierIsFoundWhereItWasPut) {
    struct Case {
        const char* name;
        std::function<void(const Jet&)> edit;
    };
    const std::vector<Case> cases = {
        {"hard point moved",
         [](const Jet& j) {
             j.hardPoint->SetLocalPosition({1.5f, -1, 0.5f});
         }},
        {"hard point turned", [](const Jet& j) { j.hardPoint->SetLocalRotation(Quaternion::Euler(0, 0, 90)); }},
        {"hard point scaled",
         [](const Jet& j) {
             j.hardPoint->SetLocalScale({3, 1, 1});
         }},
        {"store moved on its hard point",
         [](const Jet& j) {
             j.store->transform()->SetLocalPosition({-1, 0, 0});
         }},
        {"store moved to the carrier's root",
         [](const Jet& j) {
             j.store->transform()->SetParent(j.carrier->transform(), false);
             j.store->transform()->SetLocalPosition({0, -2, 0});
         }},
        {"carrier scaled",
         [](const Jet& j) {
             j.carrier->transform()->SetLocalScale({2, 2, 2});
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jet j = MakeJet(c.name, {x, 100, 0});
        x += 50.0f;
        Steps(1);
        j.carrier->SetVelocity({0, 0, 100});
        Steps(20);
        const Vector3 before = j.store->transform()->position();
        c.edit(j);
        Steps(20);
        const Vector3 storeAt = j.store->transform()->position();
        // The carrier moved 40 m over the last 20 steps: the edit moved the store besides.
        const Vector3 onCarrier = before + Vector3(0, 0, 40);
        ASSERT_GT(Vector3::Distance(storeAt, onCarrier), 0.5f);
        EXPECT_EQ(HitFromBelow(storeAt), j.store->GetComponent<BoxCollider>());
        EXPECT_TRUE(FuseFound(j, j.fuse->transform()->position()));
        EXPECT_NE(HitFromBelow(onCarrier), j.store->GetComponent<BoxCollider>());
        // And it keeps following.
        Steps(20);
        EXPECT_EQ(HitFromBelow(j.store->transform()->position()), j.store->GetComponent<BoxCollider>());
    }
}

// Let go, the store is a body of its own again: it falls under gravity and leaves the carrier behind; the carrier
// flies on with its own mass.
TEST_F(CarriedInTree, AReleasedStoreIsAFreeBodyAgain) {
    Jet j = MakeJet("Jet", {0, 500, 0});
    Steps(1);
    j.carrier->SetVelocity({0, 0, 200});
    Steps(10);
    world.DestroyImmediate(j.joint);
    j.store->transform()->SetParent(nullptr, true);
    j.store->useGravity = true;
    j.store->detectCollisions = true;
    const Vector3 released = j.store->velocity();
    EXPECT_TRUE(VectorNear(released, {0, 0, 200}, 0.01f)) << Show(released);
    Steps(100);  // 2 s
    EXPECT_NEAR(j.store->velocity().y, -19.62f, 0.05f);
    EXPECT_NEAR(j.store->velocity().z, 200.0f, 0.01f);
    EXPECT_NEAR(j.carrier->velocity().y, 0.0f, 1e-3f);
    const Vector3 storeAt = j.store->transform()->position();
    EXPECT_EQ(HitFromBelow(storeAt), j.store->GetComponent<BoxCollider>());
    // Under the carrier, where it was carried, nothing is left.
    const Vector3 hardPointAt = j.hardPoint->position();
    EXPECT_GT(Vector3::Distance(storeAt, hardPointAt), 15.0f);
    EXPECT_NE(HitFromBelow(hardPointAt), j.store->GetComponent<BoxCollider>());
    // The carrier takes a force with its own mass only.
    for (int i = 0; i < 50; ++i) {
        j.carrier->AddForce({1000.0f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(j.carrier->velocity().x, 1.0f, 0.01f);
}

// Records whatever touches it.
class Toucher : public Component {
public:
    std::vector<std::string> seen;
    void OnCollisionEnter(const Collision& c) override { seen.push_back(c.collider->gameObject()->name); }
    void OnTriggerEnter(Collider* other) override { seen.push_back(other->gameObject()->name); }
};

// 64 jets, each carrier's box overlapping its store and the store's fuse, every fuse overlapping the carrier: a
// jet's parts never meet each other, while they fly and when their hard points move.
TEST_F(CarriedInTree, SixtyFourJetsPartsNeverMeet) {
    std::vector<Jet> jets;
    std::vector<Toucher*> touchers;
    for (int i = 0; i < 64; ++i) {
        Jet j = MakeJet("Jet" + std::to_string(i), {static_cast<float>(i % 8) * 30.0f, 100, (i / 8) * 30.0f});
        j.fuse->radius = 2.0f;
        j.fuse->transform()->SetLocalPosition({0, 0.5f, 0});
        for (GameObject* go : {j.carrier->gameObject(), j.store->gameObject(), j.fuse->gameObject()})
            touchers.push_back(go->AddComponent<Toucher>());
        jets.push_back(j);
    }
    Steps(1);
    for (std::size_t i = 0; i < jets.size(); ++i) {
        jets[i].carrier->SetVelocity({0, 0, 100.0f + static_cast<float>(i)});
        jets[i].carrier->SetAngularVelocity({0.01f, 0.02f, 0});
    }
    Steps(100);
    for (Jet& j : jets)
        j.hardPoint->SetLocalPosition({0, -0.8f, 0.3f});
    Steps(20);
    for (const Toucher* t : touchers)
        EXPECT_TRUE(t->seen.empty()) << t->gameObject()->name << " met " << t->seen.front();
}

}  // namespace
}  // namespace sortie::engine::test
