#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// A body's frame moved to its centre of mass and back (the sync's poses, its triggers' after the step) keeps its
// axes rather than working out their product with the identity where that gives them back, and a trigger's frame
// from its body's is worked out in lanes (reuseBodyFrames): each scene is stepped with both and without and must give
// the same events, poses and ray hits at every step. The ray hits read the triggers' and bodies' frames in the
// simulation, which the poses do not show.
class FrameProductTest : public PhysicsTest {};

const Vector3 kHandFrom{-3, 1, 0};
const Vector3 kHandStep{0.2f, 0, 0};

struct ShiftScene {
    const char* name;
    std::function<void(PairScene&)> build;
    std::function<void(PairScene&, int)> beforeStep;  // may be empty
    int steps;
    int flipAt;  // from this step to twice it, the run with the switch on has it off (0: never)
    std::vector<std::string> happens;
    // More that the scene reads after each step (may be empty).
    std::function<std::vector<float>(PairScene&)> read;
};

struct ShiftRun {
    std::vector<std::string> events;
    std::vector<std::vector<float>> poses;  // after each step
    std::vector<std::vector<float>> hits;   // after each step
};

// Rays from two corners at every object, through triggers too: every hit's point, normal, distance and collider.
std::vector<float> RayHits(PairScene& s) {
    std::vector<float> out;
    PhysicsWorld& p = PhysicsWorld::Of(s.w);
    for (GameObject* go : s.objects) {
        const Vector3 at = go->transform()->position();
        for (const Vector3& from : {at + Vector3(4.0f, 3.0f, 2.5f), at + Vector3(-3.0f, -2.0f, 3.5f)}) {
            for (const RaycastHit& h :
                 p.RaycastAll(from, at - from, 20.0f, kAllLayers, QueryTriggerInteraction::Collide)) {
                out.insert(out.end(),
                           {h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z, h.distance});
                out.push_back(static_cast<float>(
                    std::find(s.objects.begin(), s.objects.end(), h.collider->gameObject()) - s.objects.begin()));
            }
            out.push_back(-1.0f);  // the end of a ray's hits
        }
    }
    return out;
}

ShiftRun Fly(const ShiftScene& c, bool on, Journal& journal) {
    ShiftRun run;
    World w;
    LogCapture l(w);
    PhysicsWorld& p = PhysicsWorld::Of(w);
    p.reuseBodyFrames = on;
    PairScene s{w, {}};
    c.build(s);
    journal.Clear();
    for (int i = 0; i < c.steps; ++i) {
        if (c.flipAt > 0 && on) p.reuseBodyFrames = i < c.flipAt || i >= 2 * c.flipAt;
        if (c.beforeStep) c.beforeStep(s, i);
        w.Step(0.02f);
        for (const std::string& t : journal.Texts())
            run.events.push_back(std::to_string(i) + ": " + t);
        journal.Clear();
        run.poses.push_back(ScenePoses(s));
        run.hits.push_back(RayHits(s));
        if (c.read) run.hits.push_back(c.read(s));
    }
    return run;
}

// A free body with a box solid, a turned box trigger and a sphere trigger on children, its centre of mass off its
// origin, flying and turning without gravity.
GameObject* Craft(PairScene& s, const Vector3& at, const Vector3& euler, const Vector3& velocity, const Vector3& spin) {
    GameObject* craft = s.Object("Craft", at);
    craft->transform()->SetEulerAngles(euler);
    s.Box(craft, {1.0f, 0.4f, 2.0f});
    GameObject* nose = s.Object("Nose", at, craft);
    nose->transform()->SetLocalPosition({0.3f, 0.1f, 1.4f});
    nose->transform()->SetLocalEulerAngles({0, 25, 10});
    s.Box(nose, {0.6f, 0.3f, 0.8f}, true);
    GameObject* reach = s.Object("Reach", at, craft);
    reach->transform()->SetLocalPosition({-0.8f, 0.0f, -0.5f});
    s.Sphere(reach, 0.7f, true);
    Rigidbody* rb = s.Body(craft);
    rb->useGravity = false;
    rb->SetCenterOfMass({0.2f, -0.1f, 0.3f});
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(spin);
    return craft;
}

// A free body of many solids, each kind of shape on parts of its own about its origin (a turned box, a sphere, a
// capsule along each axis and a convex hull), flying and turning without gravity: the rays at every part meet each
// one only where the body's box holds it.
GameObject* Rack(PairScene& s, const Vector3& at, const Vector3& euler, const Vector3& velocity, const Vector3& spin) {
    GameObject* rack = s.Object("Rack", at);
    rack->transform()->SetEulerAngles(euler);
    s.Box(rack, {0.8f, 0.3f, 0.8f});
    auto part = [&](const char* name, const Vector3& local, const Vector3& euler) {
        GameObject* go = s.Object(name, at, rack);
        go->transform()->SetLocalPosition(local);
        go->transform()->SetLocalEulerAngles(euler);
        return go;
    };
    s.Box(part("Fin", {1.6f, 0.4f, -0.9f}, {0, 35, 20}), {0.2f, 1.2f, 0.7f});
    s.Sphere(part("Ball", {-1.7f, -0.3f, 0.6f}, {0, 0, 0}), 0.45f);
    const char* rods[] = {"RodX", "RodY", "RodZ"};
    for (int axis = 0; axis < 3; ++axis) {
        const float k = static_cast<float>(axis);
        s.Capsule(part(rods[axis], {0.4f * k - 0.4f, 1.1f - 0.9f * k, 1.8f - 0.6f * k}, {10.0f * k, 0, 0}), 0.15f, 1.4f,
                  axis);
    }
    auto* hull = part("Hull", {0.2f, -1.2f, -1.6f}, {-20, 0, 30})->AddComponent<MeshCollider>();
    hull->convex = true;
    hull->vertices = {{-0.5f, 0, -0.4f}, {0.6f, 0, -0.3f}, {0, 0, 0.7f}, {0.1f, 0.8f, 0}};
    hull->triangles = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    Rigidbody* rb = s.Body(rack);
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(spin);
    return rack;
}

// Rays straight down on a grid about a body, 10 cm apart: every hit's point, distance and collider. The outermost
// ones that meet its solids pass them where the body's broadphase box must hold them.
std::vector<float> CombBelow(PairScene& s, const char* name) {
    std::vector<float> out;
    PhysicsWorld& p = PhysicsWorld::Of(s.w);
    const Vector3 at = s.Named(name)->transform()->position();
    for (int i = -28; i <= 28; ++i)
        for (int k = -28; k <= 28; ++k) {
            RaycastHit h;
            const Vector3 from = at + Vector3(0.1f * static_cast<float>(i), 10, 0.1f * static_cast<float>(k));
            if (!p.Raycast(from, Vector3::down(), h, 20.0f)) continue;
            out.insert(out.end(),
                       {static_cast<float>(i), static_cast<float>(k), h.point.x, h.point.y, h.point.z, h.distance});
            out.push_back(static_cast<float>(std::find(s.objects.begin(), s.objects.end(), h.collider->gameObject()) -
                                             s.objects.begin()));
        }
    return out;
}

TEST_F(FrameProductTest, EventsPosesAndRayHitsAreTheSameStepByStep) {
    const std::vector<ShiftScene> cases = {
        {"a turned body spinning through a gate past a post",
         [](PairScene& s) {
             s.Box(s.Object("Gate", {0, 1, 0}), {0.5f, 3, 3}, true);
             s.Box(s.Object("Post", {4, 1, -1.2f}), {0.3f, 4, 0.3f});
             Craft(s, {-6, 1, 0.3f}, {10, 30, 5}, {12, 0, 0}, {0.5f, 2.0f, 0.3f});
         },
         {},
         60,
         0,
         {"Gate.OnTriggerEnter(Nose)", "Gate.OnTriggerEnter(Reach)"},
         {}},
        {"a body on the world's axes teleported between turned and unturned poses, the switch flipped mid-run",
         [](PairScene& s) {
             s.Box(s.Object("Gate", {3, 0, 0}), {1, 3, 3}, true);
             Craft(s, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
         },
         [](PairScene& s, int i) {
             const Quaternion turns[] = {Quaternion::identity(), Quaternion::AngleAxis(90, Vector3::up()),
                                         Quaternion::AngleAxis(180, Vector3::right()),
                                         Quaternion::Euler({-35, 170, 60}),
                                         Quaternion::AngleAxis(-90, Vector3::forward())};
             if (i % 4 != 0) return;
             Transform* t = s.Named("Craft")->transform();
             t->SetPositionAndRotation({static_cast<float>(i % 12) * 0.5f, 0.25f * static_cast<float>(i % 3), 0},
                                       turns[(i / 4) % 5]);
         },
         60,
         15,
         {"Gate.OnTriggerEnter(Craft)"},
         {}},
        {"a kinematic hand turning as it carries a trigger past a post, the origin shifted",
         [](PairScene& s) {
             s.Box(s.Object("Post", {0, 1, 0}), {0.2f, 2, 0.2f});
             GameObject* palm = Hand(s, kHandFrom);
             palm->transform()->SetLocalPosition({0.1f, 0.2f, 0.3f});
             s.Box(palm, {0.3f, 0.2f, 0.4f}, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep(kHandFrom, kHandStep, 25, 5, i));
             s.Named("Hand")->transform()->SetEulerAngles({0, 7.0f * static_cast<float>(i), 3.0f});
             if (i == 30) PhysicsWorld::Of(s.w).ShiftOrigin({-100, 0, 50});
         },
         60,
         0,
         {"Palm.OnTriggerEnter(Post)"},
         {}},
        {"a body far from the origin, its centre of mass moved every step",
         [](PairScene& s) {
             s.Box(s.Object("Gate", {5000, 200, -3000}), {0.5f, 3, 3}, true);
             Craft(s, {4994, 200, -3000}, {-20, 75, 40}, {10, 0.5f, 0}, {1.0f, -0.5f, 2.5f});
         },
         [](PairScene& s, int i) {
             s.Named("Craft")->GetComponent<Rigidbody>()->SetCenterOfMass(
                 {0.2f, -0.1f, 0.3f - 0.01f * static_cast<float>(i)});
         },
         60,
         0,
         {"Gate.OnTriggerEnter(Nose)"},
         {}},
        // Its solids shifted in their compound at every step: the compound's box from each one's reach about its
        // origin, measured again once a part turned or a shape was rebuilt.
        {"a body of many shapes, its centre of mass moved every step, a part turned and one resized",
         [](PairScene& s) {
             s.Box(s.Object("Gate", {6, 0, -2}), {0.5f, 4, 4}, true);
             Rack(s, {0, 0, 0}, {15, -40, 5}, {9, 0.2f, -1}, {0.3f, 1.1f, -0.4f});
         },
         [](PairScene& s, int i) {
             const float t = static_cast<float>(i);
             s.Named("Rack")->GetComponent<Rigidbody>()->SetCenterOfMass({0.3f - 0.02f * t, 0.01f * t, -0.2f});
             if (i == 20) s.Named("Fin")->transform()->SetLocalEulerAngles({0, -50, 10});
             if (i == 35) s.Named("Ball")->GetComponent<SphereCollider>()->radius = 0.7f;
         },
         60,
         0,
         {"Gate.OnTriggerEnter(Rack)", "Gate.OnTriggerExit(Rack)"},
         {}},
        {"the same body at rest on the world's axes, its boxes as the shapes give them, read by rays close about its "
         "solids, a part turned, one moved and one resized",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).keepLooseBoxes = false;
             Rack(s, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
         },
         [](PairScene& s, int i) {
             const float t = static_cast<float>(i % 20);
             s.Named("Rack")->GetComponent<Rigidbody>()->SetCenterOfMass(
                 {0.6f - 0.06f * t, 0.02f * t, 0.4f - 0.04f * t});
             if (i == 20) s.Named("Fin")->transform()->SetLocalEulerAngles({0, 0, 80});
             if (i == 28) s.Named("Hull")->transform()->SetLocalPosition({0.5f, -1.0f, -2.1f});
             if (i == 35) s.Named("Ball")->GetComponent<SphereCollider>()->radius = 0.7f;
         },
         60,
         0,
         {},
         [](PairScene& s) { return CombBelow(s, "Rack"); }},
    };
    for (const ShiftScene& c : cases) {
        const ShiftRun on = Fly(c, true, journal);
        const ShiftRun off = Fly(c, false, journal);
        EXPECT_EQ(on.events, off.events) << c.name;
        ASSERT_EQ(on.poses.size(), off.poses.size()) << c.name;
        for (std::size_t i = 0; i < on.poses.size(); ++i) {
            EXPECT_EQ(on.poses[i], off.poses[i]) << c.name << ", step " << i;
            EXPECT_EQ(on.hits[i], off.hits[i]) << c.name << ", step " << i;
        }
        for (const std::string& e : c.happens)
            EXPECT_TRUE(HasPairEvent(on.events, e))
                << c.name << ": no " << e << " in " << ::testing::PrintToString(on.events);
    }
}

}  // namespace
}  // namespace sortie::engine::test
