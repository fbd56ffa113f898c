#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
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

// A store taken out of its carrier's tree, or put back under it, while the carrier flies and turns, goes on being
// carried where its weld holds it: its transform (written by the step once it is out of the tree, by its parents
// while it is in) and what a ray finds follow the carrier, in and out again.
TEST_F(CarriedInTree, AStoreTakenOutOfItsCarriersTreeAndBackIsCarriedWhereItIsHeld) {
    Jet j = MakeJet("Jet", {0, 3000, 0});
    Steps(1);
    j.carrier->SetVelocity({0, 0, 300});
    j.carrier->SetAngularVelocity({0.2f, 0.5f, 0});
    Transform* st = j.store->transform();
    const Vector3 held = j.carrier->transform()->InverseTransformPoint(st->position());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round % 2 == 0 ? "out of the tree" : "back under its hard point");
        st->SetParent(round % 2 == 0 ? nullptr : j.hardPoint, true);
        for (int i = 0; i < 15; ++i) {
            Steps(1);
            const Vector3 expected = j.carrier->transform()->TransformPoint(held);
            ASSERT_TRUE(VectorNear(st->position(), expected, 1e-2f))
                << "step " << i << ": " << Show(st->position()) << " vs " << Show(expected);
        }
        EXPECT_EQ(HitFromBelow(st->position()), j.store->GetComponent<BoxCollider>());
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

// A carrier's constraints and spin limit hold its velocities whether it carries a store or flies alone (the two
// integrations): a frozen axis stays at exactly zero, the spin stays within the limit and reaches it under a large
// torque, and a negative limit holds it still. The carrier and, when carried, the store are pushed every step.
TEST_F(CarriedInTree, TheCarriersConstraintsAndSpinLimitHoldWithOrWithoutItsStore) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        float maxSpin;
        Vector3 torque;  // N·m on the carrier each step
    };
    const Case cases[] = {
        {"frozen turn, frozen height", C::FreezeRotation | C::FreezePositionY, 7.0f, {300, 200, 100}},
        {"turn about y only", C::FreezeRotationX | C::FreezeRotationZ, 7.0f, {300, 200, 100}},
        {"frozen x and z, no turn", C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation, 7.0f, {5, 5, 5}},
        {"spin held to 2 rad/s", C::None, 2.0f, {4e5f, -3e5f, 2e5f}},
        {"spin held to 2 rad/s about z", C::FreezeRotationX | C::FreezeRotationY, 2.0f, {4e5f, -3e5f, 2e5f}},
        {"negative limit", C::None, -1.0f, {300, 200, 100}},
    };
    auto frozen = [](RigidbodyConstraints c, RigidbodyConstraints axis) { return HasFlag(c, axis); };
    for (const Case& c : cases) {
        for (const bool carried : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (carried ? ", with its store" : ", alone"));
            Jet j = MakeJet(std::string("Jet") + (carried ? "Carrying" : "Alone"), {0, 500, 0});
            if (!carried) world.DestroyImmediate(j.store->gameObject());
            j.carrier->constraints = c.constraints;
            j.carrier->maxAngularVelocity = c.maxSpin;
            j.carrier->SetVelocity({3, 4, 5});
            float fastest = 0.0f;
            for (int step = 0; step < 40; ++step) {
                j.carrier->AddForce({2000, 3000, -1000});
                j.carrier->AddTorque(c.torque);
                if (carried) j.store->AddTorque({50, -80, 20});
                Steps(1);
                const Vector3 v = j.carrier->velocity();
                const Vector3 w = j.carrier->angularVelocity();
                const float vs[3] = {v.x, v.y, v.z};
                const float ws[3] = {w.x, w.y, w.z};
                const C position[3] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
                const C rotation[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
                for (int axis = 0; axis < 3; ++axis) {
                    if (frozen(c.constraints, rotation[axis])) {
                        EXPECT_EQ(ws[axis], 0.0f) << "step " << step << ", axis " << axis;
                    }
                    // Without a turn, the carrier's own centre moves as the common centre does.
                    if (frozen(c.constraints, C::FreezeRotation) && frozen(c.constraints, position[axis])) {
                        EXPECT_EQ(vs[axis], 0.0f) << "step " << step << ", axis " << axis;
                    }
                }
                fastest = std::max(fastest, w.magnitude());
                EXPECT_LE(w.magnitude(), std::max(c.maxSpin, 0.0f) * 1.0001f) << step;
            }
            if (c.maxSpin < 0.0f) {
                EXPECT_EQ(j.carrier->angularVelocity(), Vector3::zero());
            } else if (c.maxSpin == 2.0f) {
                EXPECT_NEAR(fastest, 2.0f, 1e-4f);
            } else if (!frozen(c.constraints, C::FreezeRotation)) {
                EXPECT_GT(fastest, 0.0f);
            }
            world.DestroyImmediate(j.carrier->gameObject());
        }
    }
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

// A carrier without colliders and its stores, described by their settings: flown through a run of edits, a jet
// moves, step for step and bit for bit, as one built afresh with the settings the edits left. A fold that kept a
// welded body's share past a change of it (or did not fold again) would turn and push the jet otherwise.
class WeldFoldTest : public PhysicsTest {
protected:
    struct StoreSettings {
        Vector3 local;
        Vector3 turn;  // degrees
        float mass;
        Vector3 inertia;
    };
    struct JetSettings {
        float mass = 1000.0f;
        Vector3 com;
        std::vector<StoreSettings> stores;
    };
    struct Jet {
        Rigidbody* carrier = nullptr;
        std::vector<Rigidbody*> stores;
    };

    Rigidbody* AddStore(Rigidbody* carrier, const StoreSettings& s) {
        GameObject* pylon = Make("Pylon", carrier->gameObject());
        pylon->transform()->SetLocalPosition(s.local);
        GameObject* go = Make("Store", pylon);
        go->transform()->SetLocalRotation(Quaternion::Euler(s.turn));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = s.mass;
        rb->useGravity = false;
        rb->drag = 0.0f;
        rb->angularDrag = 0.0f;
        rb->SetInertiaTensor(s.inertia);
        go->AddComponent<FixedJoint>()->connectedBody = carrier;
        return rb;
    }
    Jet Build(const JetSettings& settings) {
        Jet j;
        j.carrier = Body("Carrier", kAt, settings.mass);
        j.carrier->useGravity = false;
        j.carrier->drag = 0.0f;
        j.carrier->angularDrag = 0.0f;
        j.carrier->SetInertiaTensor({800, 900, 300});
        j.carrier->SetCenterOfMass(settings.com);
        for (const StoreSettings& s : settings.stores)
            j.stores.push_back(AddStore(j.carrier, s));
        return j;
    }
    // Back at the start, still, then pushed off-centre for a few steps.
    void Restart(const Jet& j) const {
        j.carrier->transform()->SetPositionAndRotation(kAt, Quaternion::Euler(5, 10, 15));
        j.carrier->SetVelocity({0, 0, 200});
        j.carrier->SetAngularVelocity({0.1f, 0, 0});
    }
    void Push(const Jet& j, int i) const {
        j.carrier->AddForceAtPosition({3000.0f, 5000.0f * static_cast<float>(i + 1), -2000.0f},
                                      kAt + Vector3(1, 0.5f, 4));
        j.carrier->AddTorque({-500, 700, 200});
    }

    const Vector3 kAt{100, 2000, -300};
};

TEST_F(WeldFoldTest, AJetEditedInFlightMovesAsOneBuiltWithWhatTheEditsLeft) {
    const JetSettings start = {1000.0f,
                               {0, 0.1f, 0.3f},
                               {{{1.5f, -1, 0.5f}, {0, 0, 0}, 200, {20, 20, 3}},
                                {{-1.5f, -1, 0.5f}, {10, 0, 5}, 200, {20, 20, 3}},
                                {{0, -0.8f, -2}, {0, 30, 0}, 1, {0.1f, 0.2f, 0.3f}}}};
    struct Case {
        const char* name;
        std::function<void(Jet&, JetSettings&)> edit;
    };
    const std::vector<Case> cases = {
        {"the carrier's mass changes at every step",
         [this](Jet& j, JetSettings& settings) {
             for (int i = 0; i < 5; ++i) {
                 settings.mass -= 0.75f;
                 j.carrier->mass = settings.mass;
                 Steps(1);
             }
         }},
        {"a store's mass changed",
         [](Jet& j, JetSettings& settings) {
             settings.stores[1].mass = 340.0f;
             j.stores[1]->mass = 340.0f;
         }},
        {"a store's inertia changed",
         [](Jet& j, JetSettings& settings) {
             settings.stores[0].inertia = {30, 10, 5};
             j.stores[0]->SetInertiaTensor(settings.stores[0].inertia);
         }},
        {"a store released",
         [this](Jet& j, JetSettings& settings) {
             world.DestroyImmediate(j.stores[1]->GetComponent<FixedJoint>());
             j.stores[1]->transform()->SetParent(nullptr, true);
             j.stores.erase(j.stores.begin() + 1);
             settings.stores.erase(settings.stores.begin() + 1);
         }},
        {"a store added",
         [this](Jet& j, JetSettings& settings) {
             const StoreSettings added = {{0.5f, -1.2f, 1}, {0, -20, 0}, 450, {40, 40, 6}};
             settings.stores.push_back(added);
             j.stores.push_back(AddStore(j.carrier, added));
         }},
        {"the carrier's centre of mass moved",
         [](Jet& j, JetSettings& settings) {
             settings.com = {0.2f, -0.1f, 0.6f};
             j.carrier->SetCenterOfMass(settings.com);
         }},
        {"the carrier's mass and a store's mass changed in one step",
         [](Jet& j, JetSettings& settings) {
             settings.mass = 990.0f;
             j.carrier->mass = settings.mass;
             settings.stores[2].mass = 2.5f;
             j.stores[2]->mass = settings.stores[2].mass;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JetSettings settings = start;
        Jet edited = Build(settings);
        Restart(edited);
        Steps(3);
        c.edit(edited, settings);
        Steps(2);
        Jet fresh = Build(settings);
        Steps(1);
        for (const Jet* j : {&edited, &fresh})
            Restart(*j);
        for (int i = 0; i < 4; ++i) {
            for (const Jet* j : {&edited, &fresh})
                Push(*j, i);
            Steps(1);
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(edited.carrier->velocity(), fresh.carrier->velocity()) << Show(edited.carrier->velocity());
            EXPECT_EQ(edited.carrier->angularVelocity(), fresh.carrier->angularVelocity())
                << Show(edited.carrier->angularVelocity()) << " vs " << Show(fresh.carrier->angularVelocity());
            EXPECT_EQ(edited.carrier->position(), fresh.carrier->position());
            ASSERT_EQ(edited.stores.size(), fresh.stores.size());
            for (std::size_t k = 0; k < edited.stores.size(); ++k)
                EXPECT_EQ(edited.stores[k]->velocity(), fresh.stores[k]->velocity()) << "store " << k;
        }
        // The fold moved with the edit: the jet no longer flies as the one it was.
        ASSERT_GT(edited.carrier->angularVelocity().magnitude(), 0.1f);
        for (Rigidbody* rb : edited.stores)
            world.DestroyImmediate(rb->gameObject());
        world.DestroyImmediate(edited.carrier->gameObject());
        world.DestroyImmediate(fresh.carrier->gameObject());
    }
}

// After every step of a flight, whatever moves the carrier, a ray meets the store on its surface where its
// transform has it, an overlap finds its fuse where the fuse's transform has it and not a fuse radius away, and
// the store moves as its point of the carrier.
TEST_F(CarriedInTree, AfterEveryStepTheStoreIsFoundAndMovesWhereItsTransformIs) {
    struct Case {
        const char* name;
        Vector3 velocity, spin;
        std::function<void(const Jet&, int)> during;
    };
    const std::vector<Case> cases = {
        {"straight and fast", {0, 0, 600}, {0, 0, 0}, nullptr},
        {"rolling and turning", {0, 50, 300}, {1.5f, 0.4f, -0.7f}, nullptr},
        {"its hard point moved on the way",
         {0, 0, 300},
         {0, 0.3f, 0.8f},
         [](const Jet& j, int i) {
             if (i == 10) j.hardPoint->SetLocalPosition({-0.5f, -1.2f, 0.3f});
             if (i == 20) j.hardPoint->SetLocalRotation(Quaternion::Euler(0, 45, 10));
         }},
        {"held outside its carrier's tree",
         {0, 0, 300},
         {0.5f, 0.2f, 0},
         [](const Jet& j, int i) {
             if (i == 0) j.store->transform()->SetParent(nullptr, true);
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jet j = MakeJet(c.name, {x, 3000, 0});
        x += 200.0f;
        Steps(1);
        j.carrier->SetVelocity(c.velocity);
        j.carrier->SetAngularVelocity(c.spin);
        BoxCollider* box = j.store->GetComponent<BoxCollider>();
        for (int i = 0; i < 30; ++i) {
            if (c.during) c.during(j, i);
            Steps(1);
            SCOPED_TRACE("step " + std::to_string(i));
            const Transform* st = j.store->transform();
            RaycastHit hit;
            ASSERT_TRUE(physics().Raycast(st->position() - Vector3(0, 5, 0), Vector3::up(), hit, 10.0f,
                                          kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
            ASSERT_EQ(hit.collider, box);
            // On the box's surface, in the store's own frame.
            const Vector3 local = st->InverseTransformPoint(hit.point);
            const Vector3 half = box->size * 0.5f;
            const float inside =
                std::max({std::fabs(local.x) - half.x, std::fabs(local.y) - half.y, std::fabs(local.z) - half.z});
            EXPECT_NEAR(inside, 0.0f, 1e-3f) << Show(local);
            const Vector3 fuseAt = j.fuse->transform()->position();
            EXPECT_TRUE(FuseFound(j, fuseAt));
            EXPECT_FALSE(FuseFound(j, fuseAt + st->TransformDirection({0, 0.7f, 0})));
            const Vector3 point = j.carrier->GetPointVelocity(j.store->worldCenterOfMass());
            EXPECT_TRUE(VectorNear(j.store->velocity(), point, 1e-4f * point.magnitude() + 1e-4f))
                << Show(j.store->velocity()) << " vs " << Show(point);
            EXPECT_EQ(j.store->angularVelocity(), j.carrier->angularVelocity());
        }
    }
}

// A jet's own queries are mostly ground rays, which cannot meet its stores: between the queries that can, a flight
// goes on for many steps. Whatever it does meanwhile, the first query that can meet the store (a ray, a sphere cast,
// an overlap) finds the store, its fin and its fuse where their transforms have them, and the store moves as its
// point of the carrier; a store let go on the way is found where it falls.
TEST_F(CarriedInTree, AQueryAfterStepsOfQueriesThatCannotMeetTheStoreFindsItWhereItIs) {
    constexpr int kGroundOnly = 1 << 4;  // a layer no part of the jet is in
    struct Case {
        const char* name;
        Vector3 velocity, spin;
        std::function<void(const Jet&, Transform*, int)> after;  // after step i, with the store's fin
    };
    const std::vector<Case> cases = {
        {"straight and fast", {0, 0, 600}, {0, 0, 0}, nullptr},
        {"rolling and turning", {0, 50, 300}, {2.5f, 0.6f, -0.9f}, nullptr},
        {"spinning where it hovers", {0, 0, 0}, {0, 3, 0}, nullptr},
        {"its hard point moved on the way",
         {0, 0, 300},
         {0, 0.3f, 0.8f},
         [](const Jet& j, Transform*, int i) {
             if (i == 13) j.hardPoint->SetLocalPosition({-0.5f, -1.2f, 0.3f});
             if (i == 24) j.hardPoint->SetLocalRotation(Quaternion::Euler(0, 45, 10));
         }},
        {"the carrier's mass changing at every step",
         {0, 0, 400},
         {0.2f, 0, 0.5f},
         [](const Jet& j, Transform*, int) { j.carrier->mass -= 0.5f; }},
        {"the store's mass changing at every step, its centre of mass once",
         {0, 0, 400},
         {0.2f, 0, 0.5f},
         [](const Jet& j, Transform*, int i) {
             j.store->mass += 0.5f;
             if (i == 12) j.store->SetCenterOfMass({0, 0.1f, 0.3f});  // its box refitted once
         }},
        {"its fin moved on the store",
         {0, 0, 400},
         {0, 0, 0},
         [](const Jet&, Transform* fin, int i) {
             if (i == 13) fin->SetLocalPosition({0, 0.4f, 0.6f});
         }},
        {"the world's origin shifted on the way",
         {0, 0, 400},
         {0, 0.4f, 0},
         [this](const Jet&, Transform*, int i) {
             if (i == 19) physics().ShiftOrigin({-3000, 0, 500});
         }},
        {"the store let go on the way",
         {0, 0, 300},
         {0.5f, 0, 0},
         [this](const Jet& j, Transform*, int i) {
             if (i != 16) return;
             world.DestroyImmediate(j.joint);
             j.store->transform()->SetParent(nullptr, true);
             j.store->useGravity = true;
             j.store->SetCenterOfMass({0, 0, 0.2f});  // its mass properties edited before its next step
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jet j = MakeJet(c.name, {x, 3000, 0});
        x += 200.0f;
        // A fin on top of the store, a solid of its own below it.
        GameObject* fin = Make(std::string(c.name) + "Fin", j.store->gameObject());
        fin->transform()->SetLocalPosition({0, 0.4f, -0.8f});
        BoxCollider* finBox = fin->AddComponent<BoxCollider>();
        finBox->size = {0.05f, 0.4f, 0.3f};
        Steps(1);
        j.carrier->SetVelocity(c.velocity);
        j.carrier->SetAngularVelocity(c.spin);
        BoxCollider* box = j.store->GetComponent<BoxCollider>();
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            if (c.after) c.after(j, fin->transform(), i);
            const Transform* st = j.store->transform();
            RaycastHit ground;
            EXPECT_FALSE(
                physics().Raycast(st->position() + Vector3(0, 5, 0), Vector3::down(), ground, 10.0f, kGroundOnly));
            if (i % 10 != 9) continue;
            SCOPED_TRACE("step " + std::to_string(i));
            // A ray and a sphere cast from below meet the store on its surface, in its own frame.
            const auto onSurface = [&](const Vector3& point) {
                const Vector3 local = st->InverseTransformPoint(point);
                const Vector3 half = box->size * 0.5f;
                return std::max(
                    {std::fabs(local.x) - half.x, std::fabs(local.y) - half.y, std::fabs(local.z) - half.z});
            };
            // From the store's underside, away from its carrier, however the jet has turned.
            const Vector3 up = st->TransformDirection(Vector3::up());
            // The store's own collider asked first, before any world query has placed it.
            RaycastHit own;
            ASSERT_TRUE(box->Raycast(st->position() - up * 5.0f, up, own, 5.0f));
            EXPECT_NEAR(onSurface(own.point), 0.0f, 1e-3f);
            RaycastHit hit;
            ASSERT_TRUE(physics().Raycast(st->position() - up * 5.0f, up, hit, 5.0f, kDefaultRaycastLayers,
                                          QueryTriggerInteraction::Ignore));
            ASSERT_EQ(hit.collider, box);
            EXPECT_NEAR(onSurface(hit.point), 0.0f, 1e-3f);
            RaycastHit swept;
            ASSERT_TRUE(physics().SphereCast(st->position() - up * 6.0f, 0.05f, up, swept, 6.0f, kDefaultRaycastLayers,
                                             QueryTriggerInteraction::Ignore));
            ASSERT_EQ(swept.collider, box);
            EXPECT_NEAR(onSurface(swept.point), 0.0f, 2e-3f);
            // The fin across, from the store's side.
            const Transform* ft = fin->transform();
            const Vector3 across = ft->TransformDirection(Vector3::right());
            RaycastHit side;
            ASSERT_TRUE(physics().Raycast(ft->position() - across * 3.0f, across, side, 3.0f, kDefaultRaycastLayers,
                                          QueryTriggerInteraction::Ignore));
            EXPECT_EQ(side.collider, finBox);
            EXPECT_NEAR(Vector3::Distance(side.point, ft->position()), 0.025f, 1e-3f);
            const Vector3 fuseAt = j.fuse->transform()->position();
            EXPECT_TRUE(FuseFound(j, fuseAt));
            EXPECT_FALSE(FuseFound(j, fuseAt + st->TransformDirection({0, 0.7f, 0})));
            if (j.store->GetComponent<FixedJoint>() == nullptr) continue;
            const Vector3 point = j.carrier->GetPointVelocity(j.store->worldCenterOfMass());
            EXPECT_TRUE(VectorNear(j.store->velocity(), point, 1e-4f * point.magnitude() + 1e-4f))
                << Show(j.store->velocity()) << " vs " << Show(point);
        }
    }
}

// A store moved into a layer that the queries asked so far did not cover is found at once, where it is, by the first
// query in its new layer.
TEST_F(CarriedInTree, AStoreMovedIntoAQueriedLayerIsFoundWhereItIs) {
    constexpr int kAside = 9;
    Jet j = MakeJet("Jet", {0, 3000, 0});
    for (GameObject* go : {j.store->gameObject(), j.fuse->gameObject()})
        go->SetLayer(kAside);
    Steps(1);
    j.carrier->SetVelocity({0, 0, 500});
    j.carrier->SetAngularVelocity({1.0f, 0, 0.3f});
    const Transform* st = j.store->transform();
    for (int i = 0; i < 12; ++i) {
        Steps(1);
        RaycastHit hit;
        EXPECT_FALSE(physics().Raycast(st->position() - Vector3(0, 5, 0), Vector3::up(), hit, 5.0f, 1 << 0,
                                       QueryTriggerInteraction::Ignore));
    }
    for (GameObject* go : {j.store->gameObject(), j.fuse->gameObject()})
        go->SetLayer(0);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(st->position() - Vector3(0, 5, 0), Vector3::up(), hit, 5.0f, 1 << 0,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, j.store->GetComponent<BoxCollider>());
    const Vector3 local = st->InverseTransformPoint(hit.point);
    EXPECT_NEAR(local.y, -0.2f, 1e-3f) << Show(local);
    const Vector3 fuseAt = j.fuse->transform()->position();
    EXPECT_TRUE(FuseFound(j, fuseAt));
    EXPECT_FALSE(FuseFound(j, fuseAt + st->TransformDirection({0, 0.7f, 0})));
}

// A jet parked on the ground with a script writing its hard point's pose as it is at every frame: the writes leave
// the store where it was, so the jet still falls asleep, and a write that moves the store wakes it.
TEST_F(CarriedInTree, WritesThatLeaveAStoreWhereItWasLetItsCarrierSleep) {
    Ground();
    Jet j = MakeJet("Parked", {0, 0.5f, 0});
    // Turned, so that the store's world pose carries roundings of its own.
    j.carrier->transform()->SetRotation(Quaternion::Euler(0, 37, 0));
    j.hardPoint->SetLocalRotation(Quaternion::Euler(0, 0, 20));
    j.carrier->useGravity = true;
    j.store->useGravity = true;
    const Vector3 local = j.hardPoint->localPosition();
    const Quaternion turn = j.hardPoint->localRotation();
    for (int i = 0; i < 300; ++i) {
        j.hardPoint->SetLocalPosition(local);
        j.hardPoint->SetLocalRotation(turn);
        Steps(1);
    }
    EXPECT_TRUE(j.carrier->IsSleeping());
    j.hardPoint->SetLocalPosition(local + Vector3(0.5f, 0, 0));
    Steps(1);
    EXPECT_FALSE(j.carrier->IsSleeping());
}

// Released low over the ground after a flight long enough for its box and its fuse's to have been moved in the
// broadphase many times while they met nothing: the store lands on the ground and its fuse touches it.
TEST_F(CarriedInTree, AStoreReleasedLowMeetsTheGroundAndItsFuseTouchesIt) {
    Ground();
    Jet j = MakeJet("Low", {0, 6, -60});
    auto* toucher = j.store->gameObject()->AddComponent<Toucher>();
    Steps(1);
    j.carrier->SetVelocity({0, 0, 30});
    Steps(60);  // 36 m: the welded boxes were moved on several times
    world.DestroyImmediate(j.joint);
    j.store->transform()->SetParent(nullptr, true);
    j.store->useGravity = true;
    j.store->detectCollisions = true;
    Steps(60);
    const auto met = [&](const std::string& name) {
        return std::count(toucher->seen.begin(), toucher->seen.end(), name);
    };
    EXPECT_GE(met("Ground"), 2) << "the store's box and its fuse";
    EXPECT_LT(j.store->transform()->position().y, 1.5f);
}

// Records the triggers its object meets, with the step they met at.
class GateLog : public Component {
public:
    std::vector<std::string>* lines = nullptr;
    const int* step = nullptr;
    void OnTriggerEnter(Collider* other) override {
        lines->push_back(std::to_string(*step) + " enter " + other->gameObject()->name);
    }
    void OnTriggerExit(Collider* other) override {
        lines->push_back(std::to_string(*step) + " exit " + other->gameObject()->name);
    }
};

// Whatever happens to a store on the way, its carrier's broadphase boxes kept loose (keepLooseBoxes) or given to
// Bullet as they come fly the same flight: after every step the store is where and as fast as it was, a ray finds
// it at the same point, its fuse is found where its transform is, its weld reports the same reaction and breaks at
// the same step, and its fuse passes through a gate on the way at the same steps. Each flight starts at the same
// place, in a world emptied of the one before.
TEST_F(CarriedInTree, EveryStoreFliesTheSameWhetherBoxesAreKeptLooseOrNot) {
    struct Case {
        const char* name;
        std::function<void(Jet&, int)> during;  // before each step
    };
    auto release = [this](Jet& j) {
        world.DestroyImmediate(j.joint);
        j.joint = nullptr;
        j.store->transform()->SetParent(nullptr, true);
        j.store->useGravity = true;
        j.store->detectCollisions = true;
    };
    const std::vector<Case> cases = {
        {"flying and turning", nullptr},
        {"released mid-flight",
         [&release](Jet& j, int i) {
             if (i == 12) release(j);
         }},
        {"welded while moving",
         [this](Jet& j, int i) {
             if (i == 0) {
                 world.DestroyImmediate(j.joint);
                 j.joint = nullptr;
             }
             if (i == 6) {
                 j.joint = j.store->gameObject()->AddComponent<FixedJoint>();
                 j.joint->connectedBody = j.carrier;
             }
         }},
        {"on a breakable weld",
         [](Jet& j, int i) {
             if (i == 0) j.joint->breakForce = 5000.0f;
             if (i >= 15) j.carrier->AddForce({0, 0, 48000.0f});  // 40 m/s²: the store pulls back with 8 kN
         }},
        {"held outside its carrier's tree",
         [](Jet& j, int i) {
             if (i == 0) j.store->transform()->SetParent(nullptr, true);
         }},
        {"its carrier burning fuel", [](Jet& j, int i) { j.carrier->mass = 1000.0f - 2.0f * i; }},
        {"its carrier coming to rest, then asleep",
         [](Jet& j, int i) {
             if (i == 20) {
                 j.carrier->SetVelocity(Vector3::zero());
                 j.carrier->SetAngularVelocity(Vector3::zero());
             }
         }},
    };
    constexpr int kSteps = 50;
    const Vector3 at(0, 3000, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> flown[2];
        std::vector<std::string> gates[2];
        for (int kept = 0; kept < 2; ++kept) {
            physics().keepLooseBoxes = kept == 1;
            int step = 0;
            GameObject* gate = BoxAt("Gate", at + Vector3(0, -1, 40), {4, 4, 1}, false);
            gate->GetComponent<BoxCollider>()->isTrigger = true;
            GateLog* log = gate->AddComponent<GateLog>();
            log->lines = &gates[kept];
            log->step = &step;
            Jet j = MakeJet("Jet", at);
            Ref<FixedJoint> joint(j.joint);
            Steps(1);
            j.carrier->SetVelocity({0, 5, 150});
            j.carrier->SetAngularVelocity({0.3f, 0.1f, 0.2f});
            std::vector<float>& trace = flown[kept];
            for (step = 1; step <= kSteps; ++step) {
                if (c.during) c.during(j, step);
                joint = Ref<FixedJoint>(j.joint);
                Steps(1);
                const Transform* st = j.store->transform();
                for (const Vector3& v : {st->position(), j.store->velocity(), j.store->angularVelocity(),
                                         joint ? joint->currentForce() : Vector3(-1, -1, -1)})
                    trace.insert(trace.end(), {v.x, v.y, v.z});
                RaycastHit hit;
                const bool met = physics().Raycast(st->position() - Vector3(0, 5, 0), Vector3::up(), hit, 10.0f,
                                                   kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
                trace.push_back(met && hit.collider == j.store->GetComponent<BoxCollider>() ? hit.distance : -1.0f);
                const bool fuse = FuseFound(j, j.fuse->transform()->position());
                EXPECT_TRUE(fuse) << "step " << step;
                trace.push_back(fuse ? 1.0f : 0.0f);
            }
            world.DestroyImmediate(j.carrier->gameObject());
            if (j.store->transform()->parent() == nullptr) world.DestroyImmediate(j.store->gameObject());
            world.DestroyImmediate(gate);
        }
        ASSERT_EQ(flown[1].size(), flown[0].size());
        for (std::size_t k = 0; k < flown[0].size(); ++k)
            ASSERT_EQ(flown[1][k], flown[0][k]) << "value " << k % 14 << " after step " << k / 14 + 1;
        EXPECT_EQ(gates[1], gates[0]);
        EXPECT_FALSE(gates[0].empty());
    }
}

}  // namespace
}  // namespace sortie::engine::test
