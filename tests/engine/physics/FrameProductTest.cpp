#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
         {"Gate.OnTriggerEnter(Nose)", "Gate.OnTriggerEnter(Reach)"}},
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
         {"Gate.OnTriggerEnter(Craft)"}},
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
         {"Palm.OnTriggerEnter(Post)"}},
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
         {"Gate.OnTriggerEnter(Nose)"}},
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
            EXPECT_TRUE(HasPairEvent(on.events, e)) << c.name << ": no " << e;
    }
}

}  // namespace
}  // namespace sortie::engine::test
