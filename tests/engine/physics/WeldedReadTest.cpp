#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Reads the carrier's welds in the middle of each step, from the contact pass (the carrier stays inside a cloud):
// what they reported for the step before.
class MidStepReader : public Component {
public:
    std::vector<Ref<FixedJoint>>* joints = nullptr;
    std::vector<float>* trace = nullptr;
    int steps = 0;
    void OnTriggerStay(Collider*) override {
        if (joints == nullptr) return;
        ++steps;
        for (const Ref<FixedJoint>& j : *joints) {
            if (!j) continue;
            const Vector3 t = j->currentTorque();
            trace->insert(trace->end(), {t.x, t.y, t.z});
        }
    }
};

// A jet and its stores, flown in two worlds step for step: one leaves the joints' torques to be worked out when they
// are read (deferWeldedValues), the other works them out at every step. The carrier (2 x 1 x 4 m, 1 000 kg) carries
// three stores on fixed joints, none taking contacts: two under pylons in its tree (one of them with a fuse
// trigger), one held outside its tree. Gravity and drag act on all of them.
class WeldedReadTest : public PhysicsTest {
protected:
    enum class Reads { EveryStep, EveryTenthStep, AtTheEnd };
    struct Jet {
        Rigidbody* carrier = nullptr;
        std::vector<Rigidbody*> stores;
        std::vector<Ref<FixedJoint>> joints;
    };
    // What a flight does before step i (from 1); what it reads on the way goes to the trace.
    using During = std::function<void(World&, Jet&, int, std::vector<float>&)>;

    // A flight: what it does before each step, and how many welds it lets go or breaks.
    struct Flight {
        const char* name;
        During during;
        int gone;
    };
    // The flights every switch is tried on.
    static std::vector<Flight> SharedFlights() {
        return {
            {"burning fuel and emptying a tank",
             [](World&, Jet& j, int i, std::vector<float>&) {
                 j.carrier->mass = 1000.0f - 1.5f * static_cast<float>(i);
                 j.stores[1]->mass = 180.0f - 0.5f * static_cast<float>(i);
                 j.carrier->AddTorque({0, 3000.0f, 0});
             },
             0},
            {"a store let go",
             [](World& w, Jet& j, int i, std::vector<float>& trace) {
                 if (i == 17) Let(w, j, 0, trace);
                 if (i == 33) Let(w, j, 2, trace);
             },
             2},
            {"a store added",
             [](World& w, Jet& j, int i, std::vector<float>&) {
                 if (i == 12) AddStore(w, j, {0.4f, -0.8f, 1.4f}, 90.0f, true);
             },
             0},
            {"a breakable weld breaking",
             [](World&, Jet& j, int i, std::vector<float>&) {
                 if (i == 1) j.joints[1]->breakForce = 4000.0f;
                 if (i >= 20) j.carrier->AddForce({0, 0, 60000.0f});  // 35 m/s²: the store pulls back with 6 kN
             },
             1},
            {"coming to rest, then asleep",
             [](World&, Jet& j, int i, std::vector<float>&) {
                 if (i != 10) return;
                 for (Rigidbody* rb : j.stores)
                     rb->useGravity = false;
                 j.carrier->useGravity = false;
                 j.carrier->SetVelocity(Vector3::zero());
                 j.carrier->SetAngularVelocity(Vector3::zero());
             },
             0},
        };
    }
    // When a flight reads its welds.
    static const std::vector<std::pair<const char*, Reads>>& Schedules() {
        static const std::vector<std::pair<const char*, Reads>> schedules = {
            {"read every step", Reads::EveryStep},
            {"read every tenth step", Reads::EveryTenthStep},
            {"read at the end and when a store goes", Reads::AtTheEnd},
        };
        return schedules;
    }

    static Rigidbody* AddStore(World& w, Jet& j, const Vector3& local, float mass, bool inTree) {
        Transform* carrier = j.carrier->transform();
        GameObject* pylon = w.CreateGameObject("Pylon", carrier);
        pylon->transform()->SetLocalPosition(local);
        pylon->transform()->SetLocalRotation(Quaternion::Euler(0, 10.0f * static_cast<float>(j.stores.size()), 5));
        GameObject* go = w.CreateGameObject("Store", pylon->transform());
        go->transform()->SetLocalPosition({0, -0.3f, 0.2f});
        go->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 2.5f};
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->detectCollisions = false;
        rb->drag = 0.1f;
        auto* joint = go->AddComponent<FixedJoint>();
        joint->connectedBody = j.carrier;
        if (!inTree) go->transform()->SetParent(nullptr, true);
        j.stores.push_back(rb);
        j.joints.emplace_back(joint);
        return rb;
    }
    static Jet MakeJet(World& w, const Vector3& at) {
        Jet j;
        GameObject* root = w.CreateGameObject("Carrier");
        root->transform()->SetPosition(at);
        root->AddComponent<BoxCollider>()->size = {2, 1, 4};
        j.carrier = root->AddComponent<Rigidbody>();
        j.carrier->mass = 1000.0f;
        j.carrier->drag = 0.02f;
        Rigidbody* fused = AddStore(w, j, {1.2f, -0.6f, 0.4f}, 220.0f, true);
        GameObject* fuse = w.CreateGameObject("Fuse", fused->transform());
        fuse->transform()->SetLocalPosition({0, 0, 1});
        auto* sphere = fuse->AddComponent<SphereCollider>();
        sphere->radius = 0.4f;
        sphere->isTrigger = true;
        AddStore(w, j, {-1.2f, -0.6f, 0.4f}, 180.0f, true);
        AddStore(w, j, {0, -0.7f, -1.0f}, 300.0f, false);
        return j;
    }
    // A store let go: its weld's last reaction is read first, however long it went unread.
    static void Let(World& w, Jet& j, std::size_t k, std::vector<float>& trace) {
        const Vector3 f = j.joints[k]->currentForce();
        const Vector3 t = j.joints[k]->currentTorque();
        trace.insert(trace.end(), {f.x, f.y, f.z, t.x, t.y, t.z});
        w.DestroyImmediate(j.joints[k].get());
        j.stores[k]->transform()->SetParent(nullptr, true);
    }
    // A store let go welded again to its carrier under a transform, keeping its world pose or its local one.
    static void Reweld(Jet& j, std::size_t k, Transform* under, bool keepWorld) {
        j.stores[k]->transform()->SetParent(under, keepWorld);
        auto* joint = j.stores[k]->gameObject()->AddComponent<FixedJoint>();
        joint->connectedBody = j.carrier;
        j.joints[k] = Ref<FixedJoint>(joint);
    }
    // Whether a schedule reads its welds at step i.
    static bool ReadsAt(Reads schedule, int i) {
        return schedule == Reads::EveryStep || (schedule == Reads::EveryTenthStep && i % 10 == 0);
    }

    // What a ray straight down past a transform's position meets, nearest first: how many, each one's distance and
    // point. Welded bodies waiting to be placed are placed for it.
    static void Probe(World& w, const Transform* through, std::vector<float>& trace) {
        const Vector3 at = through->position();
        const std::vector<RaycastHit> hits = PhysicsWorld::Of(w).RaycastAll(
            at + Vector3(0.05f, 20.0f, -0.03f), Vector3(0, -1, 0), 40.0f, kAllLayers, QueryTriggerInteraction::Collide);
        trace.push_back(static_cast<float>(hits.size()));
        for (const RaycastHit& h : hits)
            trace.insert(trace.end(), {h.distance, h.point.x, h.point.y, h.point.z});
    }
    static Transform* Child(const Transform* of, const std::string& name) {
        for (Transform* t : of->children())
            if (t->gameObject()->name == name) return t;
        return nullptr;
    }

    // Every value a reader may take after the step, for the stores still welded and the carrier.
    static void Read(const Jet& j, std::vector<float>& trace) {
        auto put = [&trace](const Vector3& v) { trace.insert(trace.end(), {v.x, v.y, v.z}); };
        put(j.carrier->velocity());
        put(j.carrier->angularVelocity());
        put(j.carrier->position());
        for (std::size_t k = 0; k < j.stores.size(); ++k) {
            if (!j.joints[k]) {
                trace.push_back(-1.0f);  // let go, or broken
                continue;
            }
            put(j.joints[k]->currentForce());
            put(j.joints[k]->currentTorque());
            put(j.stores[k]->velocity());
            put(j.stores[k]->angularVelocity());
            put(j.stores[k]->transform()->position());
        }
    }

    // The flight in world w with the switch flag of PhysicsWorld on or off: what was read, mid-step and after the
    // steps the schedule reads at. Given largestTorque, every joint's torque is read after every step, the largest
    // kept (where reading changes nothing). gone: the welds let go or broken by the end.
    static std::vector<float> Fly(World& w, bool PhysicsWorld::*flag, bool on, Reads reads, const During& during,
                                  float* largestTorque, int& gone) {
        PhysicsWorld::Of(w).*flag = on;
        constexpr int kSteps = 60;
        const Vector3 at(0, 2000, 0);
        GameObject* cloud = w.CreateGameObject("Cloud");
        cloud->transform()->SetPosition(at + Vector3(0, 0, 150));
        auto* box = cloud->AddComponent<BoxCollider>();
        box->size = {100, 100, 400};
        box->isTrigger = true;
        Jet j = MakeJet(w, at);
        std::vector<float> trace;
        MidStepReader* mid = nullptr;
        if (reads == Reads::EveryStep) {
            mid = j.carrier->gameObject()->AddComponent<MidStepReader>();
            mid->joints = &j.joints;
            mid->trace = &trace;
        }
        for (int i = 0; i < 2; ++i)
            w.Step(kDt);
        j.carrier->SetVelocity({0, 10, 180});
        j.carrier->SetAngularVelocity({0.4f, -0.2f, 0.6f});
        for (int i = 1; i <= kSteps; ++i) {
            if (during) during(w, j, i, trace);
            w.Step(kDt);
            if (largestTorque != nullptr)
                for (const Ref<FixedJoint>& joint : j.joints)
                    if (joint) *largestTorque = std::max(*largestTorque, joint->currentTorque().magnitude());
            if (ReadsAt(reads, i) || (reads == Reads::AtTheEnd && i == kSteps)) Read(j, trace);
        }
        if (mid != nullptr) {
            EXPECT_GT(mid->steps, 50) << "read in the middle of the steps";
            mid->joints = nullptr;
        }
        gone = static_cast<int>(std::count(j.joints.begin(), j.joints.end(), Ref<FixedJoint>()));
        return trace;
    }

    // The flight in two worlds, the switch flag on and then off (between run after the first): every value read,
    // the largest joint torque and the boxes set the same, and the expected welds gone in both.
    static void FlyBoth(bool PhysicsWorld::*flag, Reads reads, const During& during, int expectGone,
                        const std::function<void()>& between = {}) {
        World on, off;
        float largest[2] = {0.0f, 0.0f};
        int gone[2] = {-1, -1};
        const std::vector<float> a = Fly(on, flag, true, reads, during, &largest[0], gone[0]);
        if (between) between();
        const std::vector<float> b = Fly(off, flag, false, reads, during, &largest[1], gone[1]);
        EXPECT_EQ(gone[0], expectGone);
        EXPECT_EQ(gone[1], expectGone);
        ASSERT_FALSE(b.empty());
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < b.size(); ++k)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a[k]), std::bit_cast<std::uint32_t>(b[k]))
                << "value " << k << ": " << a[k] << " vs " << b[k];
        EXPECT_EQ(std::bit_cast<std::uint32_t>(largest[0]), std::bit_cast<std::uint32_t>(largest[1]));
        // The welded bodies' boxes were found to hold, or set anew, at the same steps.
        EXPECT_EQ(PhysicsWorld::Of(on).boxesSet(), PhysicsWorld::Of(off).boxesSet());
        EXPECT_GT(largest[0], 1.0f) << "the welds give torques";
    }

    // What a test reads besides every value a reader may take, on the steps its schedule reads at; what it sets up
    // at each step before the flight's own edits.
    using Extra = std::function<void(World&, Jet&, std::vector<float>&)>;
    using Before = std::function<void(World&, Jet&, int)>;
    // Every flight on every schedule, the switch flag on and off (FlyBoth), reading extra as well.
    static void FlyEvery(const std::vector<Flight>& cases, bool PhysicsWorld::*flag, const Extra& extra = {},
                         const Before& before = {}, const std::function<void()>& between = {}) {
        for (const Flight& c : cases) {
            for (const auto& [name, reads] : Schedules()) {
                SCOPED_TRACE(std::string(c.name) + ", " + name);
                const Reads schedule = reads;
                const During during = [&](World& w, Jet& j, int i, std::vector<float>& trace) {
                    if (before) before(w, j, i);
                    c.during(w, j, i, trace);
                    if (extra && ReadsAt(schedule, i)) extra(w, j, trace);
                };
                FlyBoth(flag, reads, during, c.gone, between);
            }
        }
    }
};

TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenTorquesAreWorkedOutAsTheyAreRead) {
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(), {
                                  {"turning and accelerating",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       j.carrier->AddForce({2000.0f, 500.0f * static_cast<float>(i % 7), 30000.0f});
                                       j.carrier->AddTorque({4000.0f, -1500.0f, 2500.0f * static_cast<float>(i % 3)});
                                   },
                                   0},
                                  {"a torque limit set on a weld, on another set and lifted",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 10) {
                                           j.joints[0]->breakTorque = 4000.0f;
                                           j.joints[2]->breakTorque = 1e9f;
                                       }
                                       if (i == 30) j.joints[2]->breakTorque = Mathf::Infinity;
                                       if (i >= 25) j.carrier->AddTorque({0, 0, 400000.0f});
                                   },
                                   1},
                              });
    for (const Flight& c : cases) {
        for (const auto& [name, reads] : Schedules()) {
            SCOPED_TRACE(std::string(c.name) + ", " + name);
            World later, eager;
            float largest = 0.0f;
            int gone[2] = {-1, -1};
            const std::vector<float> deferred =
                Fly(later, &PhysicsWorld::deferWeldedValues, true, reads, c.during, nullptr, gone[0]);
            const std::vector<float> worked =
                Fly(eager, &PhysicsWorld::deferWeldedValues, false, reads, c.during, &largest, gone[1]);
            EXPECT_EQ(gone[0], c.gone);
            EXPECT_EQ(gone[1], c.gone);
            ASSERT_FALSE(worked.empty());
            ASSERT_EQ(deferred.size(), worked.size());
            for (std::size_t k = 0; k < worked.size(); ++k)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(deferred[k]), std::bit_cast<std::uint32_t>(worked[k]))
                    << "value " << k << ": " << deferred[k] << " vs " << worked[k];
            EXPECT_GT(largest, 1.0f) << "the welds give torques";
        }
    }
}

// The same flights with the frames that did not change kept (reuseBodyFrames: the welded bodies' centres taken from
// the carrier's fold, each body's triggers posed from one frame, the solids re-placed about a moving centre of mass
// from their last placing), against each worked out where it is used. From the first step the carrier carries a
// turned wing (a second solid) and two triggers of its own, and the fused store a second trigger; rays down through
// the triggers read where the simulation has them and the solids below on the schedule's steps (placing the welded
// bodies that wait), beside every value a reader may take, and the boxes handed to the broadphase are as many.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenUnchangedFramesAreReused) {
    auto sphere = [](World& w, Transform* on, const char* name, const Vector3& at, float radius) {
        GameObject* go = w.CreateGameObject(name, on);
        go->transform()->SetLocalPosition(at);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = true;
        return go;
    };
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(),
                 {
                     {"turning and accelerating",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          j.carrier->AddForce({2000.0f, 500.0f * static_cast<float>(i % 7), 30000.0f});
                          j.carrier->AddTorque({4000.0f, -1500.0f, 2500.0f * static_cast<float>(i % 3)});
                          j.stores[2]->AddForce({0, 0, -800.0f});  // a store's own drag
                      },
                      0},
                     {"burning fuel, the wing moved on the carrier",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          j.carrier->mass = 1000.0f - 2.5f * static_cast<float>(i);
                          if (i == 25 || i == 40)
                              for (Transform* t : j.carrier->transform()->children())
                                  if (t->gameObject()->name == "Wing") t->SetLocalPosition({1.5f, 0.1f * i / 25, 0.2f});
                          j.carrier->AddTorque({1000.0f, 2000.0f, 0});
                      },
                      0},
                     {"a store's centre of mass set, then worked out again",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 15) j.stores[0]->SetCenterOfMass({0.05f, -0.02f, 0.6f});
                          if (i == 40) j.stores[0]->ResetCenterOfMass();
                          j.carrier->mass = 1000.0f - 0.7f * static_cast<float>(i);
                      },
                      0},
                     {"a store moved on its pylon",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 20 || i == 21)
                              j.stores[1]->transform()->parent()->SetLocalPosition({-1.1f, -0.65f, 0.3f + 0.1f * i});
                          j.carrier->AddTorque({2000.0f, 0, -1000.0f});
                      },
                      0},
                 });
    std::vector<Transform*> probed;
    const Before rig = [&](World& w, Jet& j, int i) {
        if (i != 1) return;
        GameObject* wing = w.CreateGameObject("Wing", j.carrier->transform());
        wing->transform()->SetLocalPosition({1.5f, 0, 0.2f});
        wing->transform()->SetLocalRotation(Quaternion::Euler(0, 30, -8));
        wing->AddComponent<BoxCollider>()->size = {3.0f, 0.1f, 1.2f};
        probed = {sphere(w, j.carrier->transform(), "Sensor", {0.6f, 0.9f, -1.2f}, 0.5f)->transform(),
                  sphere(w, j.carrier->transform(), "Sensor", {-0.7f, 0.8f, 1.5f}, 0.3f)->transform(),
                  sphere(w, j.stores[0]->transform(), "Fuse", {0.1f, 0, -0.9f}, 0.25f)->transform(),
                  j.stores[2]->transform(), wing->transform()};
    };
    const Extra read = [&](World& w, Jet& j, std::vector<float>& trace) {
        for (const Transform* t : probed)
            Probe(w, t, trace);
        auto mass = [&trace](const Rigidbody* rb) {
            const Vector3 at = rb->worldCenterOfMass(), inertia = rb->inertiaTensor();
            trace.insert(trace.end(), {rb->mass.get(), at.x, at.y, at.z, inertia.x, inertia.y, inertia.z});
        };
        mass(j.carrier);
        for (const Rigidbody* rb : j.stores)
            mass(rb);
    };
    FlyEvery(cases, &PhysicsWorld::reuseBodyFrames, read, rig, [&probed] { probed.clear(); });
}

// The same flights with what a welded body's step reads kept in its record (keepHeldInRecord: its broadphase boxes
// compared with those its carrier's placing gave them only once the broadphase has set one of them since, its pushes
// looked at only once it was given one, its inertia from its share of the fold), against read at every step; besides
// the shared flights, every way a held box may be set otherwise (the carrier or a trigger teleported, the origin
// shifted, a held trigger or a store's solid reshaped, a solid moved inside a store, the carrier's solid moved, a
// store's body edited, a store let go and welded again) and stores pushed now and then. Rays down past the carrier, the
// stores and the fuse read where the simulation has them on the schedule's steps (placing the welded bodies that wait),
// and the boxes handed to the broadphase are as many.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenTheHeldStepReadsItsRecord) {
    auto fuse = [](const Jet& j) { return Child(j.stores[0]->transform(), "Fuse"); };
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(),
                 {
                     {"the carrier teleported while turning",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 20 || i == 21)
                              j.carrier->SetPosition(j.carrier->position() + Vector3(12.0f, -5.0f, 3.0f));
                          if (i == 35) j.carrier->SetRotation(Quaternion::Euler(0, 0, 20) * j.carrier->rotation());
                          j.carrier->AddTorque({3000.0f, -1000.0f, 2000.0f});
                      },
                      0},
                     {"the origin shifted",
                      [](World& w, Jet&, int i, std::vector<float>&) {
                          if (i == 15 || i == 40) PhysicsWorld::Of(w).ShiftOrigin({-300.0f, 0, 120.0f});
                      },
                      0},
                     {"the fuse moved, resized and teleported",
                      [fuse](World&, Jet& j, int i, std::vector<float>&) {
                          Transform* t = fuse(j);
                          if (i == 12) t->SetLocalPosition({0.1f, 0, 0.8f});
                          if (i == 24) t->gameObject()->GetComponent<SphereCollider>()->radius = 0.6f;
                          if (i == 36) t->SetPosition(t->position() + Vector3(0, 0.2f, 0));
                          j.carrier->AddTorque({0, 2000.0f, 500.0f});
                      },
                      0},
                     {"a store's solid and the carrier's reshaped",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 18)
                              j.stores[1]->gameObject()->GetComponent<BoxCollider>()->size = {0.35f, 0.35f, 2.8f};
                          if (i == 12) j.carrier->gameObject()->GetComponent<BoxCollider>()->center = {0, 0.2f, 0.3f};
                          if (i == 30) j.carrier->gameObject()->GetComponent<BoxCollider>()->size = {2.5f, 1.0f, 4.5f};
                      },
                      0},
                     {"a solid moved inside a store",
                      [](World& w, Jet& j, int i, std::vector<float>&) {
                          Transform* store = j.stores[1]->transform();
                          if (i == 1) {
                              GameObject* fin = w.CreateGameObject("Fin", store);
                              fin->transform()->SetLocalPosition({0, 0.2f, -1.0f});
                              fin->AddComponent<BoxCollider>()->size = {0.05f, 0.4f, 0.3f};
                          }
                          // A step before the reads: the step after a move carries the store out of the box it gave.
                          if (i == 19) Child(store, "Fin")->SetLocalPosition({0, 0.2f, -2.5f});
                          if (i == 29) Child(store, "Fin")->SetLocalPosition({0.8f, 0.2f, -2.5f});
                          if (i == 39) Child(store, "Fin")->SetLocalRotation(Quaternion::Euler(0, 0, 45));
                      },
                      0},
                     {"a store's body edited",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 10) j.stores[0]->mass = 150.0f;
                          if (i == 20) j.stores[1]->isKinematic = true;
                          if (i == 30) j.stores[1]->isKinematic = false;
                          if (i == 25) j.stores[2]->SetPosition(j.stores[2]->position() + Vector3(0, -0.2f, 0.1f));
                          if (i == 40) j.stores[0]->transform()->SetLocalPosition({0, -0.35f, 0.25f});
                          if (i == 12) j.stores[1]->SetInertiaTensor({5.0f, 6.0f, 1.0f});
                          if (i == 35) j.stores[1]->ResetInertiaTensor();
                      },
                      0},
                     {"stores pushed now and then",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i % 7 == 0) j.stores[0]->AddForce({0, 0, -900.0f});
                          if (i % 5 == 0) j.stores[1]->AddTorque({40.0f, 0, -25.0f});
                          if (i == 22) j.stores[2]->AddForce({0, -30.0f, 0}, ForceMode::Impulse);
                          if (i == 23) j.stores[2]->AddTorque({0, 2.0f, 0}, ForceMode::VelocityChange);
                          if (i == 30) j.stores[0]->AddForceAtPosition({0, 300.0f, 0}, j.stores[0]->position());
                      },
                      0},
                     {"stores pushed while their carrier rests, then sleeps",
                      [](World&, Jet& j, int i, std::vector<float>& trace) {
                          if (i == 5) {
                              for (Rigidbody* rb : j.stores)
                                  rb->useGravity = false;
                              j.carrier->useGravity = false;
                              j.carrier->SetVelocity(Vector3::zero());
                              j.carrier->SetAngularVelocity(Vector3::zero());
                          }
                          if (i == 14) j.stores[0]->AddForce({0, 0, -2.0f});    // at rest, not yet asleep
                          if (i == 52) j.stores[1]->AddTorque({0, 0.5f, 0});    // asleep
                          if (i == 57) j.stores[2]->AddForce(Vector3::zero());  // nothing to wake it
                          if (i == 51) {
                              EXPECT_TRUE(j.carrier->IsSleeping()) << "asleep before the torque";
                          }
                          if (i == 56) {
                              EXPECT_FALSE(j.carrier->IsSleeping()) << "woken by the torque";
                          }
                          trace.push_back(j.carrier->IsSleeping() ? 1.0f : 0.0f);
                      },
                      0},
                     {"a store let go and welded again",
                      [](World& w, Jet& j, int i, std::vector<float>& trace) {
                          if (i == 15) Let(w, j, 1, trace);
                          if (i == 25) {
                              Reweld(j, 1, j.carrier->transform()->children()[1], true);
                          }
                      },
                      0},
                 });
    FlyEvery(cases, &PhysicsWorld::keepHeldInRecord, [&](World& w, Jet& j, std::vector<float>& trace) {
        Probe(w, j.carrier->transform(), trace);
        for (const Rigidbody* rb : j.stores)
            Probe(w, rb->transform(), trace);
        Probe(w, fuse(j), trace);
    });
}

// The same flights with a store's chain up to its carrier left unwalked while none of its transforms was edited
// (watchHeldChains), against walked at every step; besides the shared flights, every edit that changes what the
// chain composes (a pylon moved, turned or scaled, a store moved on its pylon, a store hung from a rack made later
// and that rack moved, a store let go and welded again and its pylon moved then), and the edits that move the store
// without changing the chain (the carrier teleported, the origin shifted). Rays down past the stores and their
// masses read where the simulation has them on the schedule's steps, beside every value a reader may take.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenUneditedChainsAreNotWalked) {
    auto pylon = [](const Jet& j, std::size_t k) { return j.carrier->transform()->children()[k]; };
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(),
                 {
                     {"a pylon moved, turned and scaled",
                      [pylon](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 12) pylon(j, 0)->SetLocalPosition({1.25f, -0.62f, 0.45f});
                          if (i == 22) pylon(j, 1)->SetLocalRotation(Quaternion::Euler(3, 12, 5));
                          if (i == 32) pylon(j, 0)->SetLocalScale({1.1f, 1.0f, 0.9f});
                          if (i == 42) pylon(j, 1)->SetPosition(pylon(j, 1)->position() + Vector3(0, -0.1f, 0));
                          j.carrier->AddTorque({2000.0f, -500.0f, 1000.0f});
                      },
                      0},
                     {"a store moved and turned on its pylon",
                      [](World&, Jet& j, int i, std::vector<float>&) {
                          if (i == 15) j.stores[0]->transform()->SetLocalPosition({0, -0.35f, 0.3f});
                          if (i == 27) j.stores[1]->transform()->SetLocalRotation(Quaternion::Euler(0, 4, 0));
                          if (i == 28) j.stores[1]->transform()->SetLocalEulerAngles({0, 6, 0});
                      },
                      0},
                     {"a store hung from a rack made later, the rack moved, then back on its pylon",
                      [pylon](World& w, Jet& j, int i, std::vector<float>&) {
                          if (i == 14) {
                              GameObject* rack = w.CreateGameObject("Rack", pylon(j, 1));
                              rack->transform()->SetLocalPosition({0, -0.1f, 0});
                              j.stores[1]->transform()->SetParent(rack->transform(), true);
                          }
                          if (i == 24) Child(pylon(j, 1), "Rack")->SetLocalPosition({0.1f, -0.15f, 0.05f});
                          if (i == 34) j.stores[1]->transform()->SetParent(pylon(j, 1), false);
                          if (i == 44) Child(pylon(j, 1), "Rack")->SetLocalPosition({0, -0.3f, 0});  // left the chain
                      },
                      0},
                     {"a store let go and welded again, its pylon moved then",
                      [pylon](World& w, Jet& j, int i, std::vector<float>& trace) {
                          if (i == 15) Let(w, j, 1, trace);
                          if (i == 25) {
                              Reweld(j, 1, pylon(j, 1), true);
                          }
                          if (i == 35) pylon(j, 1)->SetLocalPosition({-1.3f, -0.6f, 0.5f});
                      },
                      0},
                     {"the carrier teleported and the origin shifted",
                      [](World& w, Jet& j, int i, std::vector<float>&) {
                          if (i == 20) j.carrier->SetPosition(j.carrier->position() + Vector3(12.0f, -5.0f, 3.0f));
                          if (i == 30) j.carrier->SetRotation(Quaternion::Euler(0, 0, 20) * j.carrier->rotation());
                          if (i == 40) PhysicsWorld::Of(w).ShiftOrigin({-300.0f, 0, 120.0f});
                          j.carrier->AddTorque({3000.0f, -1000.0f, 2000.0f});
                      },
                      0},
                 });
    FlyEvery(cases, &PhysicsWorld::watchHeldChains, [](World& w, Jet& j, std::vector<float>& trace) {
        for (std::size_t k = 0; k < j.stores.size(); ++k) {
            const Rigidbody* rb = j.stores[k];
            Probe(w, rb->transform(), trace);
            if (!j.joints[k]) continue;
            const Vector3 at = rb->worldCenterOfMass();
            trace.insert(trace.end(), {at.x, at.y, at.z});
        }
        const Vector3 at = j.carrier->worldCenterOfMass(), inertia = j.carrier->inertiaTensor();
        trace.insert(trace.end(), {at.x, at.y, at.z, inertia.x, inertia.y, inertia.z});
    });
}

// The same flights with the welded step's products left without the terms that add only zeros (trimWeldedProducts:
// a store hanging unturned on its carrier takes the carrier's axes, the inertia of a body on the carrier's axes is
// turned into the world from the axes scaled by its moments), against every product worked out. From the first step
// the two pylons in the carrier's tree hang unturned, so their stores are on the carrier's axes (the third store,
// held outside the tree, is turned); besides the shared flights, a pylon turned and back, a pylon moved, the carrier
// teleported and put on the world's axes (whose zeros take the whole products) and spun again, the origin shifted,
// a store's moments set too small and too large for the scaled product and back, stores with a heavy angular drag
// on a carrier spun fast, stores turned by angular accelerations and velocity changes (their inertia in the world), and
// a store let go, welded again unturned and its pylon turned then. Rays down past the stores and every value a reader
// may take are read on the schedule's steps.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenProductsLeaveOutTheirZeroTerms) {
    auto pylon = [](const Jet& j, std::size_t k) { return j.carrier->transform()->children()[k]; };
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(), {
                                  {"a pylon turned and back",
                                   [pylon](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 20) pylon(j, 0)->SetLocalRotation(Quaternion::Euler(0, 15, 0));
                                       if (i == 35) pylon(j, 0)->SetLocalRotation(Quaternion::identity());
                                       j.carrier->AddTorque({2000.0f, -500.0f, 1000.0f});
                                   },
                                   0},
                                  {"a pylon moved",
                                   [pylon](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 15) pylon(j, 1)->SetLocalPosition({-1.3f, -0.65f, 0.5f});
                                       j.carrier->AddTorque({0, 1500.0f, -800.0f});
                                   },
                                   0},
                                  {"the carrier teleported, put on the world's axes and spun again",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 20)
                                           j.carrier->SetPosition(j.carrier->position() + Vector3(12.0f, -5.0f, 3.0f));
                                       if (i == 30) {
                                           j.carrier->SetRotation(Quaternion::identity());
                                           j.carrier->SetAngularVelocity(Vector3::zero());
                                       }
                                       if (i == 33) j.carrier->SetAngularVelocity({0.3f, 0.5f, -0.2f});
                                   },
                                   0},
                                  {"the origin shifted",
                                   [](World& w, Jet& j, int i, std::vector<float>&) {
                                       if (i == 15 || i == 40) PhysicsWorld::Of(w).ShiftOrigin({-300.0f, 0, 120.0f});
                                       j.carrier->AddTorque({3000.0f, -1000.0f, 2000.0f});
                                   },
                                   0},
                                  {"a store's moments too small and too large to scale, then worked out again",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 10) j.stores[0]->SetInertiaTensor({1e-25f, 2.0f, 3.0f});
                                       if (i == 20) j.stores[1]->SetInertiaTensor({4.0f, 1e22f, 5.0f});
                                       if (i == 30) j.stores[0]->ResetInertiaTensor();
                                       if (i == 40) j.stores[1]->ResetInertiaTensor();
                                       j.carrier->AddTorque({2000.0f, 0, -1000.0f});
                                   },
                                   0},
                                  {"stores with a heavy angular drag on a carrier spun fast",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 1) {
                                           for (Rigidbody* rb : j.stores)
                                               rb->angularDrag = 30.0f;
                                           j.carrier->SetAngularVelocity({2.5f, -4.0f, 3.0f});
                                       }
                                       j.carrier->AddTorque({90000.0f, 40000.0f, -60000.0f});
                                   },
                                   0},
                                  {"stores turned by angular accelerations and velocity changes",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i % 6 == 0)
                                           j.stores[0]->AddTorque({0.5f, -0.2f, 0.1f}, ForceMode::Acceleration);
                                       if (i % 9 == 0)
                                           j.stores[1]->AddTorque({0, 0.05f, 0.02f}, ForceMode::VelocityChange);
                                       if (i % 4 == 0) j.carrier->AddTorque({0.1f, 0.1f, 0}, ForceMode::Acceleration);
                                   },
                                   0},
                                  {"a store let go, welded again unturned, its pylon turned then",
                                   [pylon](World& w, Jet& j, int i, std::vector<float>& trace) {
                                       if (i == 15) Let(w, j, 1, trace);
                                       if (i == 25) {
                                           j.stores[1]->transform()->SetParent(pylon(j, 1), false);
                                           j.stores[1]->transform()->SetLocalRotation(Quaternion::identity());
                                           auto* joint = j.stores[1]->gameObject()->AddComponent<FixedJoint>();
                                           joint->connectedBody = j.carrier;
                                           j.joints[1] = Ref<FixedJoint>(joint);
                                       }
                                       if (i == 40) pylon(j, 1)->SetLocalRotation(Quaternion::Euler(4, -12, 0));
                                       j.carrier->AddTorque({1000.0f, 2500.0f, 0});
                                   },
                                   0},
                              });
    const Extra read = [](World& w, Jet& j, std::vector<float>& trace) {
        for (const Rigidbody* rb : j.stores)
            Probe(w, rb->transform(), trace);
    };
    const Before unturned = [pylon](World&, Jet& j, int i) {
        if (i == 1)
            for (std::size_t k = 0; k < 2; ++k)
                pylon(j, k)->SetLocalRotation(Quaternion::identity());
    };
    FlyEvery(cases, &PhysicsWorld::trimWeldedProducts, read, unturned);
}

// The same flights with the fold of the carrier's and its stores' inertia added a row at a time in SSE lanes
// (foldInLanes), against element by element; besides the shared flights (fuel burning and a tank emptying refold at
// every step), a store's inertia and centre of mass set and worked out again, a store added, a store moved on its
// pylon, and a store let go and welded again. Every value a reader may take and the bodies' centres of mass are read
// on the schedule's steps.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenTheFoldAddsInLanes) {
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(), {
                                  {"a store's inertia and centre of mass set and worked out again",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 10) j.stores[1]->SetInertiaTensor({5.0f, 6.0f, 1.0f});
                                       if (i == 15) j.stores[0]->SetCenterOfMass({0.05f, -0.02f, 0.6f});
                                       if (i == 30) j.stores[1]->ResetInertiaTensor();
                                       if (i == 40) j.stores[0]->ResetCenterOfMass();
                                       j.carrier->mass = 1000.0f - 0.7f * static_cast<float>(i);
                                       j.carrier->AddTorque({2000.0f, 1500.0f, -1000.0f});
                                   },
                                   0},
                                  {"a store added and one moved on its pylon",
                                   [](World& w, Jet& j, int i, std::vector<float>&) {
                                       if (i == 12) AddStore(w, j, {0.4f, -0.8f, 1.4f}, 90.0f, true);
                                       if (i == 20 || i == 21)
                                           j.stores[1]->transform()->parent()->SetLocalPosition(
                                               {-1.1f, -0.65f, 0.3f + 0.1f * static_cast<float>(i)});
                                       j.carrier->AddTorque({0, 3000.0f, 500.0f});
                                   },
                                   0},
                                  {"a store let go and welded again",
                                   [](World& w, Jet& j, int i, std::vector<float>& trace) {
                                       if (i == 15) Let(w, j, 1, trace);
                                       if (i == 25) {
                                           Reweld(j, 1, j.carrier->transform()->children()[1], true);
                                       }
                                       j.carrier->mass = 1000.0f - 1.1f * static_cast<float>(i);
                                   },
                                   0},
                              });
    FlyEvery(cases, &PhysicsWorld::foldInLanes, [](World&, Jet& j, std::vector<float>& trace) {
        auto centre = [&trace](const Rigidbody* rb) {
            const Vector3 at = rb->worldCenterOfMass();
            trace.insert(trace.end(), {at.x, at.y, at.z});
        };
        centre(j.carrier);
        for (const Rigidbody* rb : j.stores)
            centre(rb);
    });
}

// The same flights with the stores' velocities after the step worked out from their carrier's axes and velocities in
// SSE lanes (followInLanes), against component by component; besides the shared flights, the carrier teleported,
// turned and spun, the origin shifted, a store moved on its pylon, a store's centre of mass set and worked out again,
// and a store let go and welded again. Every value a reader may take (the stores' velocities among them) is read on
// the schedule's steps.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenTheFollowWorksInLanes) {
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(), {
                                  {"the carrier teleported, turned and spun",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 20) j.carrier->SetPosition(j.carrier->position() + Vector3(12, -5, 3));
                                       if (i == 30) j.carrier->SetRotation(Quaternion::Euler(0, 0, 20));
                                       if (i == 31) j.carrier->SetAngularVelocity({-2.0f, 3.5f, 1.0f});
                                       j.carrier->AddTorque({3000.0f, -1000.0f, 2000.0f});
                                   },
                                   0},
                                  {"the origin shifted",
                                   [](World& w, Jet&, int i, std::vector<float>&) {
                                       if (i == 15 || i == 40) PhysicsWorld::Of(w).ShiftOrigin({-300.0f, 0, 120.0f});
                                   },
                                   0},
                                  {"a store moved on its pylon, another's centre of mass set and worked out again",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 20) j.stores[1]->transform()->SetLocalPosition({0.1f, -0.35f, 0.3f});
                                       if (i == 15) j.stores[0]->SetCenterOfMass({0.05f, -0.02f, 0.6f});
                                       if (i == 40) j.stores[0]->ResetCenterOfMass();
                                       j.carrier->AddTorque({2000.0f, 1500.0f, -1000.0f});
                                   },
                                   0},
                                  {"a store let go and welded again",
                                   [](World& w, Jet& j, int i, std::vector<float>& trace) {
                                       if (i == 15) Let(w, j, 1, trace);
                                       if (i == 25) {
                                           Reweld(j, 1, j.carrier->transform()->children()[1], true);
                                       }
                                   },
                                   0},
                              });
    FlyEvery(cases, &PhysicsWorld::followInLanes);
}

// The same flights with the box of a carrier whose centre of mass moved kept where it still holds the carrier's
// shapes (holdRefoldedBoxes), against Bullet's update of it; besides the shared flights (fuel burning and a tank
// emptying refold at every step), a heavy store let go from the carrier's nose and one welded under its tail (the
// centre moves by most of a metre each time, further than a loose box's room), fuel burning on a carrier spun fast,
// and the origin shifted while the fuel burns. Rays down past the carrier's nose, tail and wing tips, and past the
// stores, read what the broadphase boxes let them meet on the schedule's steps, beside every value a reader may take.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenRefoldedBoxesAreHeld) {
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(), {
                                  {"a heavy store let go from the nose, another welded under the tail",
                                   [](World& w, Jet& j, int i, std::vector<float>& trace) {
                                       if (i == 1) j.stores[1]->mass = 2500.0f;
                                       if (i == 18) Let(w, j, 1, trace);
                                       if (i == 30) AddStore(w, j, {0.2f, -0.7f, -1.9f}, 3000.0f, true);
                                       j.carrier->AddTorque({0, 1500.0f, 500.0f});
                                   },
                                   1},
                                  {"fuel burning on a carrier spun fast",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 1) j.carrier->SetAngularVelocity({1.5f, -2.5f, 2.0f});
                                       j.carrier->mass = 1000.0f - 6.0f * static_cast<float>(i);
                                       j.stores[0]->mass = 220.0f - 2.0f * static_cast<float>(i);
                                   },
                                   0},
                                  {"the origin shifted while the fuel burns",
                                   [](World& w, Jet& j, int i, std::vector<float>&) {
                                       if (i == 15 || i == 40) PhysicsWorld::Of(w).ShiftOrigin({-300.0f, 0, 120.0f});
                                       j.carrier->mass = 1000.0f - 3.0f * static_cast<float>(i);
                                   },
                                   0},
                              });
    FlyEvery(cases, &PhysicsWorld::holdRefoldedBoxes, [](World& w, Jet& j, std::vector<float>& trace) {
        const Transform* t = j.carrier->transform();
        for (const Vector3& end :
             {Vector3(0, 0, 1.95f), Vector3(0, 0, -1.95f), Vector3(0.95f, 0, 0), Vector3(-0.95f, 0, 0)}) {
            const std::vector<RaycastHit> hits =
                PhysicsWorld::Of(w).RaycastAll(t->TransformPoint(end) + Vector3(0, 20.0f, 0), Vector3(0, -1, 0), 40.0f,
                                               kAllLayers, QueryTriggerInteraction::Collide);
            trace.push_back(static_cast<float>(hits.size()));
            for (const RaycastHit& h : hits)
                trace.insert(trace.end(), {h.distance, h.point.x, h.point.y, h.point.z});
        }
        for (const Rigidbody* rb : j.stores)
            Probe(w, rb->transform(), trace);
        const Vector3 at = j.carrier->worldCenterOfMass();
        trace.insert(trace.end(), {at.x, at.y, at.z});
    });
}

// The same flights with the welded step's vectors added up in SSE lanes (integrateInLanes), against element by
// element: first with the pylons as made (every store turned on the carrier: its inertia turned into the world from
// its own axes), then with the two in the carrier's tree unturned (their inertia from the carrier's axes scaled by
// their moments). Besides the shared flights: stores pushed, turned and given velocity changes of their own while
// the carrier turns, a store falling no more (the weight then pulls where the falling masses are), stores with a
// heavy drag and none at all on a carrier spun fast, and the carrier teleported and stopped. Every value a reader may
// take, the stores' and the carrier's, is read on the schedule's steps.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenTheWeldedStepAddsInLanes) {
    std::vector<Flight> cases = SharedFlights();
    cases.insert(cases.end(), {
                                  {"stores pushed, turned and given velocity changes",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       j.stores[0]->AddForce({300.0f, -120.0f, 2500.0f});
                                       if (i % 3 == 0) j.stores[1]->AddTorque({40.0f, -15.0f, 8.0f});
                                       if (i % 5 == 0)
                                           j.stores[2]->AddForce({0, 0.4f, -0.2f}, ForceMode::VelocityChange);
                                       if (i % 7 == 0)
                                           j.stores[0]->AddTorque({0.3f, 0, -0.1f}, ForceMode::Acceleration);
                                       if (i % 4 == 0) j.carrier->AddTorque({0.1f, -0.2f, 0}, ForceMode::Acceleration);
                                       j.carrier->AddTorque({3000.0f, 1000.0f, -2000.0f});
                                   },
                                   0},
                                  {"a store falling no more",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 8) j.stores[2]->useGravity = false;
                                       if (i == 40) j.stores[2]->useGravity = true;
                                       j.carrier->AddTorque({0, 2000.0f, 1000.0f});
                                   },
                                   0},
                                  {"heavy drag and none on a carrier spun fast",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 1) {
                                           j.stores[0]->drag = 0.0f;
                                           j.stores[0]->angularDrag = 0.0f;
                                           j.stores[1]->drag = 4.0f;
                                           j.stores[1]->angularDrag = 30.0f;
                                           j.carrier->SetAngularVelocity({2.5f, -4.0f, 3.0f});
                                       }
                                       j.carrier->AddTorque({90000.0f, 40000.0f, -60000.0f});
                                   },
                                   0},
                                  {"the carrier teleported and stopped",
                                   [](World&, Jet& j, int i, std::vector<float>&) {
                                       if (i == 20)
                                           j.carrier->SetPosition(j.carrier->position() + Vector3(12.0f, -5.0f, 3.0f));
                                       if (i == 30) {
                                           j.carrier->SetRotation(Quaternion::identity());
                                           j.carrier->SetVelocity(Vector3::zero());
                                           j.carrier->SetAngularVelocity(Vector3::zero());
                                       }
                                   },
                                   0},
                              });
    FlyEvery(cases, &PhysicsWorld::integrateInLanes);
    FlyEvery(cases, &PhysicsWorld::integrateInLanes, {}, [](World&, Jet& j, int i) {
        if (i == 1)
            for (std::size_t k = 0; k < 2; ++k)
                j.carrier->transform()->children()[k]->SetLocalRotation(Quaternion::identity());
    });
}

// The same flights with the check of whether a welded body's boxes still hold it worked out in SSE lanes
// (heldCheckInLanes), against element by element: the boxes are found to hold, or set anew, at the same steps, and
// rays down past the stores meet the same. Besides the shared flights: the carrier spun fast one way then another
// (the turn since the boxes were set pads them), pulled hard along each axis in turn (its shift leaves the slack on
// one side), teleported, and the origin shifted.
TEST_F(WeldedReadTest, EveryValueReadIsTheSameWhenTheHeldCheckWorksInLanes) {
    std::vector<Flight> cases = SharedFlights();
    cases.insert(
        cases.end(),
        {
            {"spun fast one way then another",
             [](World&, Jet& j, int i, std::vector<float>&) {
                 if (i == 1) j.carrier->SetAngularVelocity({3.0f, -1.0f, 2.0f});
                 if (i == 30) j.carrier->SetAngularVelocity({-2.0f, 4.0f, -0.5f});
             },
             0},
            {"pulled hard along each axis in turn",
             [](World&, Jet& j, int i, std::vector<float>&) {
                 const float pull = (i / 10) % 2 == 0 ? 80000.0f : -80000.0f;
                 const int axis = (i / 10) % 3;
                 j.carrier->AddForce({axis == 0 ? pull : 0.0f, axis == 1 ? -pull : 0.0f, axis == 2 ? pull : 0.0f});
             },
             0},
            {"teleported, then the origin shifted",
             [](World& w, Jet& j, int i, std::vector<float>&) {
                 if (i == 20) j.carrier->SetPosition(j.carrier->position() + Vector3(12.0f, -5.0f, 3.0f));
                 if (i == 35) PhysicsWorld::Of(w).ShiftOrigin({-300.0f, 0, 120.0f});
                 j.carrier->AddTorque({3000.0f, -1000.0f, 2000.0f});
             },
             0},
        });
    FlyEvery(cases, &PhysicsWorld::heldCheckInLanes, [](World& w, Jet& j, std::vector<float>& trace) {
        for (const Rigidbody* rb : j.stores)
            Probe(w, rb->transform(), trace);
    });
}

}  // namespace
}  // namespace sortie::engine::test
