#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// Among many moving bodies the sweeps look for those in reach along their bounds sorted by x (sortSweepMovers), and
// the step's passes over the bodies walk only those welded to none (walkFreeBodies). Each scene below is stepped
// with each of these on and off, and must give the same contact and trigger events, step by step, and the same
// poses to the bit.
class StepPassesTest : public PhysicsTest {};

// A free body of one box with a trigger ball on a child above it, at `at`, flying at `v` from the first step.
GameObject* Dart(PairScene& s, const std::string& name, const Vector3& at) {
    GameObject* dart = s.Object(name, at);
    s.Box(dart, {0.4f, 0.4f, 0.4f});
    Rigidbody* rb = s.Body(dart);
    rb->useGravity = false;
    rb->mass = 5.0f;
    s.Sphere(s.Object(name + "Tip", at + Vector3(0, 0.5f, 0), dart), 0.2f, true);
    return dart;
}
void Launch(PairScene& s, const std::string& name, const Vector3& v) {
    s.Named(name.c_str())->GetComponent<Rigidbody>()->SetVelocity(v);
}
// Pairs of darts flying head on along x, one pair a lane `gap` apart along z: lane k's are "Lk" and "Rk".
void Lanes(PairScene& s, int lanes, float gap) {
    for (int k = 0; k < lanes; ++k) {
        const float z = gap * static_cast<float>(k);
        Dart(s, "L" + std::to_string(k), {-6, 0, z});
        Dart(s, "R" + std::to_string(k), {6, 0.1f, z + 0.05f});
    }
}
void LaunchLanes(PairScene& s, int lanes, int i) {
    if (i != 0) return;
    for (int k = 0; k < lanes; ++k) {
        Launch(s, "L" + std::to_string(k), {20, 0, 0});
        Launch(s, "R" + std::to_string(k), {-20, 0, 0});
    }
}
// A store taking no contacts, with a fuse trigger, on a fixed joint to `carrier` (welded to it by the next step) or
// on none, a free body, with carrier nullptr.
GameObject* Store(PairScene& s, const std::string& name, GameObject* carrier, const Vector3& at) {
    GameObject* store = s.Object(name, at, carrier);
    s.Box(store, {0.2f, 0.2f, 1.0f});
    Rigidbody* rb = s.Body(store);
    rb->useGravity = false;
    rb->mass = 1.0f;
    rb->detectCollisions = false;
    s.Sphere(s.Object(name + "Fuse", at + Vector3(0, 0, 0.5f), store), 0.1f, true);
    if (carrier != nullptr) store->AddComponent<FixedJoint>()->connectedBody = carrier->GetComponent<Rigidbody>();
    return store;
}

struct PassScene {
    PairCutScene scene;
    bool sorts;  // some sweep passes over a mover's bounds
    bool welds;  // some body is welded while the passes run
};

TEST_F(StepPassesTest, EventsAndPosesAreTheSameWithMoversSortedAlongXAndWeldedBodiesPassedOver) {
    const std::vector<PassScene> table = {
        {{"six pairs of bodies fly into each other head on at once, one pair through a gate",
          [](PairScene& s) {
              Lanes(s, 6, 3.0f);
              s.Box(s.Object("Gate", {0, 0, 0}), {1, 2, 2}, true);
          },
          [](PairScene& s, int i) { LaunchLanes(s, 6, i); },
          40,
          true,
          {"L0.OnCollisionEnter(R0)", "L3.OnCollisionEnter(R3)", "L5.OnCollisionEnter(R5)", "Gate.OnTriggerEnter(L0)"},
          {"Gate.OnTriggerEnter(L1)"}},
         true,
         false},
        {{"two columns of bodies at one x fly into each other along z, a pair far off along x",
          [](PairScene& s) {
              for (int k = 0; k < 5; ++k) {
                  const float y = 1.5f * static_cast<float>(k);
                  Dart(s, "Up" + std::to_string(k), {0, y, 0});
                  Dart(s, "Down" + std::to_string(k), {0, y + 0.1f, 12});
              }
              Dart(s, "FarLeft", {54, 0, 0});
              Dart(s, "FarRight", {66, 0, 0});
          },
          [](PairScene& s, int i) {
              if (i != 0) return;
              for (int k = 0; k < 5; ++k) {
                  Launch(s, "Up" + std::to_string(k), {0, 0, 30});
                  Launch(s, "Down" + std::to_string(k), {0, 0, -30});
              }
              Launch(s, "FarLeft", {20, 0, 0});
              Launch(s, "FarRight", {-20, 0, 0});
          },
          40,
          true,
          {"Up0.OnCollisionEnter(Down0)", "Up4.OnCollisionEnter(Down4)", "FarLeft.OnCollisionEnter(FarRight)"},
          {"Up0.OnCollisionEnter(Down1)"}},
         true,
         false},
        {{"a body joins many in flight and flies through them, one of them is removed",
          [](PairScene& s) {
              Lanes(s, 5, 3.0f);
              s.Box(s.Object("Post", {30, 0, 6}), {1, 3, 1});
          },
          [](PairScene& s, int i) {
              LaunchLanes(s, 5, i);
              if (i == 4) {
                  Dart(s, "Late", {2, 0, -4});
                  Launch(s, "Late", {0, 0, 40});
              }
              if (i == 8) s.Remove("L4");
          },
          60,
          true,
          {"Late.OnCollisionEnter(R0)", "Late.OnCollisionEnter(R1)", "L2.OnCollisionEnter(R2)"},
          {"L4.OnCollisionEnter(R4)"}},
         true,
         false},
        {{"a carrier among many flies with a store welded to it, lets it go, and a store flying beside it is welded on",
          [](PairScene& s) {
              Lanes(s, 4, 3.0f);
              GameObject* jet = s.Object("Jet", {0, 5, 0});
              s.Box(jet, {1, 1, 4});
              s.Body(jet)->useGravity = false;
              Store(s, "Store", jet, {0, 4.2f, 0});
              Store(s, "Second", nullptr, {1.5f, 5, 0});
              s.Box(s.Object("Wall", {0, 5, 30}), {8, 8, 1});
              s.Box(s.Object("Pit", {0, 0, 10}), {4, 1, 8}, true);
          },
          [heldAt = std::make_shared<float>(0.0f)](PairScene& s, int i) {
              LaunchLanes(s, 4, i);
              if (i == 0) {
                  Launch(s, "Jet", {0, 0, 25});
                  Launch(s, "Second", {0, 0, 25});
              }
              if (i == 10) {
                  GameObject* store = s.Named("Store");
                  s.w.DestroyImmediate(store->GetComponent<FixedJoint>());
                  store->GetComponent<Rigidbody>()->detectCollisions = true;
                  store->GetComponent<Rigidbody>()->AddForce({0, -20, 0}, ForceMode::VelocityChange);
              }
              if (i == 20)
                  s.Named("Second")->AddComponent<FixedJoint>()->connectedBody =
                      s.Named("Jet")->GetComponent<Rigidbody>();
              // Held by the carrier, it keeps its distance to it through the carrier's strike on the wall (on its
              // own, taking no contacts, it would fly through).
              const float apart = Vector3::Distance(s.Named("Second")->transform()->position(),
                                                    s.Named("Jet")->transform()->position());
              if (i == 22) *heldAt = apart;
              if (i == 65) {
                  EXPECT_NEAR(apart, *heldAt, 0.01f) << "the second store is held";
              }
          },
          70,
          true,
          {"L0.OnCollisionEnter(R0)", "Jet.OnCollisionEnter(Wall)", "Pit.OnTriggerEnter(Store)"},
          {"StoreFuse.OnTriggerEnter(Jet)", "Pit.OnTriggerEnter(Jet)"}},
         true,
         true},
        {{"a carrier with a welded store is made kinematic, moved by its transform, and made free again",
          [](PairScene& s) {
              Lanes(s, 4, 3.0f);
              GameObject* jet = s.Object("Jet", {0, 5, 0});
              s.Box(jet, {1, 1, 4});
              s.Body(jet)->useGravity = false;
              Store(s, "Store", jet, {0, 4.2f, 0});
              s.Box(s.Object("Gate", {0, 5, 12}), {3, 3, 1}, true);
              s.Box(s.Object("Wall", {0, 5, 40}), {8, 8, 1});
          },
          [](PairScene& s, int i) {
              LaunchLanes(s, 4, i);
              GameObject* jet = s.Named("Jet");
              Rigidbody* rb = jet->GetComponent<Rigidbody>();
              if (i == 0) Launch(s, "Jet", {0, 0, 25});
              if (i == 8) rb->isKinematic = true;
              if (i >= 8 && i < 25) jet->transform()->SetPosition(jet->transform()->position() + Vector3(0, 0, 0.6f));
              if (i == 25) {
                  rb->isKinematic = false;
                  rb->SetVelocity({0, 0, 30});
              }
          },
          80,
          true,
          {"Gate.OnTriggerEnter(Jet)", "Jet.OnCollisionEnter(Wall)"},
          {}},
         true,
         true},
        {{"a carrier with a welded store falls asleep on the ground, a trigger passes it, and it is woken",
          [](PairScene& s) {
              s.Ground();
              GameObject* box = s.Object("Box", {0, 0.5f, 0});
              s.Box(box, {2, 1, 2});
              s.Body(box);
              Store(s, "Store", box, {0, 1.2f, 0});
              s.Sphere(Hand(s, {-3, 0.5f, 0}), 0.3f, true);
          },
          [](PairScene& s, int i) {
              if (i == 100) {
                  EXPECT_TRUE(s.Named("Box")->GetComponent<Rigidbody>()->IsSleeping()) << "the box fell asleep";
              }
              if (i >= 100) MoveHand(s, {-3 + 0.1f * (i - 100), 0.5f, 0});
              if (i == 170) s.Named("Box")->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
          },
          220,
          true,
          {"Palm.OnTriggerEnter(Box)", "Box.OnTriggerExit(Palm)", "Box.OnCollisionStay(Ground)"},
          {}},
         false,
         true},
    };
    const std::vector<std::pair<PairCut, bool PassScene::*>> cuts = {
        {{&PhysicsWorld::sortSweepMovers, &PhysicsWorld::sweepMoversPassedOver, "movers passed over along x"},
         &PassScene::sorts},
        {{&PhysicsWorld::walkFreeBodies, &PhysicsWorld::weldedBodiesPassedOver, "welded bodies passed over"},
         &PassScene::welds},
    };
    for (const auto& [cut, cuts] : cuts) {
        SCOPED_TRACE(cut.what);
        std::vector<PairCutScene> scenes;
        for (const PassScene& p : table) {
            scenes.push_back(p.scene);
            scenes.back().cuts = p.*cuts;
        }
        ExpectCutChangesNothing(scenes, cut, journal);
    }
}

}  // namespace
}  // namespace sortie::engine::test
