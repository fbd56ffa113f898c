#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/detail/StaticTreeBroadphase.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

using detail::StaticTreeBroadphase;

// The broadphase moves the leaves it keeps among the movers and those of its tree of static solids in lanes
// (moveLeavesInLanes), finds the leaves a moved box meets in lanes (meetLeavesInLanes) and runs the pair search's
// rounds over the tree of movers itself (roundsInLanes). Each scene below is flown with all on and with all off, and
// must give the same contact and trigger events, the same hits of rays onto twin triggers (which of two at one distance
// a ray keeps is the one the walk of the tree reaches first) and the same poses to the bit, step by step.
class LaneTreeSceneTest : public PhysicsTest {};

struct Flight {
    std::vector<std::string> events;  // "step: object.Hook(other)"
    std::vector<std::string> hits;    // "step: collider distance", the hit of each of the step's rays
    std::vector<std::vector<float>> poses;
};

// A jet of two boxes with four stores welded under it, each store with a trigger fuse and its twin in one place,
// flying along +z at speed.
GameObject* Jet(PairScene& s, const std::string& name, const Vector3& at, const Vector3& velocity) {
    GameObject* jet = s.Object(name, at);
    s.Box(s.Object(name + "Fuselage", at, jet), {1.2f, 1, 8});
    s.Box(s.Object(name + "Wing", at + Vector3(0, 0, -0.5f), jet), {9, 0.2f, 2});
    Rigidbody* rb = s.Body(jet);
    rb->mass = 9000.0f;
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    for (int i = 0; i < 4; ++i) {
        const float x = -3.0f + 2.0f * static_cast<float>(i);
        const std::string store = name + "Store" + std::to_string(i);
        GameObject* go = s.Object(store, at + Vector3(x, -0.6f, 0), jet);
        s.Capsule(go, 0.15f, 2.5f, 2);
        s.Body(go)->mass = 200.0f;
        s.Sphere(s.Object(store + "Fuse", at + Vector3(x, -0.6f, 1.2f), go), 0.25f, true);
        s.Sphere(s.Object(store + "Twin", at + Vector3(x, -0.6f, 1.2f), go), 0.25f, true);
        go->AddComponent<FixedJoint>()->connectedBody = rb;
    }
    return jet;
}

struct LaneCase {
    const char* name;
    std::function<void(PairScene&)> build;
    std::function<void(PairScene&, int)> beforeStep;  // may be empty
    int steps;
    std::vector<std::string> happens;
};

// A ray down onto each fuse of the jet and its twin: the two meet it at one distance, and the hit kept is the one
// the walk of the tree reaches first.
void RaysOnFuses(PairScene& s, int i, const std::string& jet, Flight& f) {
    for (int k = 0; k < 4; ++k) {
        const GameObject* fuse = s.Named((jet + "Store" + std::to_string(k) + "Fuse").c_str());
        if (fuse == nullptr) continue;
        RaycastHit hit;
        const Vector3 above = fuse->transform()->position() + Vector3(0, 0.4f, 0);
        if (PhysicsWorld::Of(s.w).Raycast(above, {0, -1, 0}, hit, 1.0f))
            f.hits.push_back(std::to_string(i) + ": " + hit.collider->gameObject()->name + " " +
                             std::to_string(hit.distance));
    }
}

Flight Fly(const LaneCase& c, bool lanes, Journal& journal) {
    StaticTreeBroadphase::moveLeavesInLanes = lanes;
    StaticTreeBroadphase::meetLeavesInLanes = lanes;
    StaticTreeBroadphase::roundsInLanes = lanes;
    Flight f;
    {
        World w;
        LogCapture l(w);
        PhysicsWorld::Of(w).SetGravity(Vector3::zero());
        FlyPairScene(w, c, journal, f.events, [&](PairScene& s, int i) {
            RaysOnFuses(s, i, "Lead", f);
            f.poses.push_back(ScenePoses(s));
        });
    }
    StaticTreeBroadphase::moveLeavesInLanes = true;
    StaticTreeBroadphase::meetLeavesInLanes = true;
    StaticTreeBroadphase::roundsInLanes = true;
    return f;
}

TEST_F(LaneTreeSceneTest, EventsHitsAndPosesAreTheSameWithTreeLeavesMovedAndMetInLanes) {
    const std::vector<LaneCase> cases = {
        {"a jet with stores flies through gates and past posts, one store let go on the way",
         [](PairScene& s) {
             Jet(s, "Lead", {0, 0, 0}, {0, 0, 120});
             for (int k = 1; k <= 4; ++k) {
                 const float z = 30.0f * static_cast<float>(k);
                 s.Box(s.Object("Gate" + std::to_string(k), {0, -0.5f, z}), {12, 4, 1}, true);
                 s.Box(s.Object("Post" + std::to_string(k), {6.5f, 0, z + 10}), {0.5f, 6, 0.5f});
             }
         },
         [](PairScene& s, int i) {
             if (i == 25) s.w.DestroyImmediate(s.Named("LeadStore3")->GetComponent<FixedJoint>());
         },
         70,
         {"Gate1.OnTriggerEnter(LeadFuselage)", "Gate3.OnTriggerEnter(LeadStore0Fuse)"}},
        {"two jets with stores fly into each other head on, turning",
         [](PairScene& s) {
             Jet(s, "Lead", {0, 0, 0}, {0, 0, 60});
             GameObject* other = Jet(s, "Wing", {1, 0.3f, 80}, {0, 0, -60});
             other->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0.4f, 0.8f});
         },
         {},
         50,
         {"LeadFuselage.OnCollisionEnter(WingFuselage)"}},
    };
    for (const LaneCase& c : cases) {
        const Flight on = Fly(c, true, journal);
        const Flight off = Fly(c, false, journal);
        EXPECT_EQ(on.events, off.events) << c.name;
        EXPECT_EQ(on.hits, off.hits) << c.name;
        ASSERT_EQ(on.poses.size(), off.poses.size()) << c.name;
        for (std::size_t i = 0; i < on.poses.size(); ++i)
            ASSERT_EQ(on.poses[i], off.poses[i]) << c.name << ", step " << i;
        EXPECT_FALSE(on.hits.empty()) << c.name << ": no ray met the stores";
        for (const std::string& e : c.happens)
            EXPECT_TRUE(HasPairEvent(on.events, e)) << c.name << ": no " << e;
    }
}

}  // namespace
}  // namespace sortie::engine::test
