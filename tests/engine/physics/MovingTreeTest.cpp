#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// The boxes of bodies and of their triggers stay in the broadphase's tree of moving objects (keepMoversDynamic)
// instead of going to its tree of still objects when left alone and back at their next change; a trigger on a body
// that nothing moved since its box was kept after a step is passed over by the next step's bounds pass
// (skipStillTriggers). Each scene below is stepped with each of these on and off, and must give the same contact
// and trigger events, step by step, and the same poses to the bit: the pairs met are the same, at the same steps.
class MovingTreeTest : public PhysicsTest {};

// A free body of one box with a trigger ball on a child above it, flying along +x at speed from `at`.
GameObject* Dart(PairScene& s, const char* name, const Vector3& at) {
    GameObject* dart = s.Object(name, at);
    s.Box(dart, {0.4f, 0.4f, 0.4f});
    Rigidbody* rb = s.Body(dart);
    rb->useGravity = false;
    rb->mass = 5.0f;
    s.Sphere(s.Object((std::string(name) + "Tip").c_str(), at + Vector3(0, 0.5f, 0), dart), 0.2f, true);
    return dart;
}
void Launch(PairScene& s, const char* name, const Vector3& v) {
    s.Named(name)->GetComponent<Rigidbody>()->SetVelocity(v);
}
// Two darts flying at each other through a trigger gate between them: the setup and, at the first step, the launch.
void HeadOn(PairScene& s) {
    Dart(s, "Left", {-6, 0, 0});
    Dart(s, "Right", {6, 0.1f, 0.05f});
    s.Box(s.Object("Gate", {0, 0, 0}), {1, 2, 2}, true);
}
void LaunchHeadOn(PairScene& s, int i) {
    if (i != 0) return;
    Launch(s, "Left", {20, 0, 0});
    Launch(s, "Right", {-20, 0, 0});
}

TEST_F(MovingTreeTest, PairsEventsAndPosesAreTheSameWithMoversKeptInOneTreeAndStillTriggersPassedOver) {
    const std::vector<PairCutScene> cases = {
        {"a body flies through a gate, its trigger grazes a bar and it strikes a post",
         [](PairScene& s) {
             Dart(s, "Dart", {0, 0, 0});
             s.Box(s.Object("Gate", {8, 0, 0}), {1, 2, 2}, true);
             s.Box(s.Object("Bar", {16, 0.75f, 0}), {0.5f, 0.1f, 2});
             s.Box(s.Object("Post", {30, 0, 0}), {1, 3, 1});
         },
         [](PairScene& s, int i) {
             if (i == 0) Launch(s, "Dart", {40, 0, 0});
         },
         70,
         true,
         {"Gate.OnTriggerEnter(Dart)", "Gate.OnTriggerExit(Dart)", "DartTip.OnTriggerEnter(Bar)",
          "Dart.OnCollisionEnter(Post)"},
         {}},
        {"bodies fall onto each other and the ground, a ball rolls off",
         [](PairScene& s) {
             GameObject* lid = CrateBallLid(s);
             s.Sphere(s.Object("Sensor", {0.2f, 3.5f, 0.1f}, lid), 0.3f, true);
         },
         {},
         120,
         true,
         {"Ball.OnCollisionEnter(Crate)", "Lid.OnCollisionEnter(Ball)", "Crate.OnCollisionStay(Ground)",
          "Sensor.OnTriggerEnter(Ball)"},
         {}},
        {"two bodies fly into each other head on",
         [](PairScene& s) {
             Dart(s, "Left", {-6, 0, 0});
             Dart(s, "Right", {6, 0.1f, 0.05f});
         },
         LaunchHeadOn,
         50,
         true,
         {"Left.OnCollisionEnter(Right)", "LeftTip.OnTriggerEnter(RightTip)"},
         {}},
        {"a kinematic hand's trigger passes through a body of two boxes and stops past it",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             jet->transform()->SetEulerAngles({10, 30, 0});
             s.Body(jet)->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Box(s.Object("Wing", {0, 0, 0.5f}, jet), {4, 0.2f, 1});
             s.Sphere(Hand(s, {-4, 0, 0.3f}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, {-4 + 0.25f * static_cast<float>(std::min(i, 30)), 0, 0.3f});
         },
         45,
         true,
         {"Palm.OnTriggerEnter(Wing)", "Palm.OnTriggerEnter(Fuselage)", "Fuselage.OnTriggerExit(Palm)"},
         {}},
        {"a hand carried in a flying body reaches its trigger onto a button of the body and back",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             Rigidbody* rb = s.Body(jet);
             rb->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Sphere(s.Object("Button", {0, 0.8f, 1.2f}, jet), 0.1f, true);
             GameObject* hand = s.Object("Hand", {0, 0.8f, 0}, jet);
             s.Body(hand, true);
             s.Sphere(s.Object("Palm", {0, 0.8f, 0}, hand), 0.15f, true);
         },
         [](PairScene& s, int i) {
             if (i == 0) s.Named("Jet")->GetComponent<Rigidbody>()->SetVelocity({40, 0, 5});
             const int k = i < 25 ? i : std::max(0, 50 - i);
             s.Named("Hand")->transform()->SetLocalPosition({0, 0.8f, 0.05f * static_cast<float>(k)});
         },
         60,
         true,
         {"Palm.OnTriggerEnter(Button)", "Button.OnTriggerExit(Palm)"},
         {"Palm.OnTriggerEnter(Fuselage)"}},
        {"a body falls asleep, a trigger passes through it, then it is woken and slides off",
         [](PairScene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 0.5f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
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
        {"bodies and triggers are added and removed while another flies past them",
         [](PairScene& s) {
             Dart(s, "Dart", {0, 0, 0});
             s.Box(s.Object("Post", {40, 0, 0}), {1, 3, 1});
         },
         [](PairScene& s, int i) {
             if (i == 0) Launch(s, "Dart", {40, 0, 0});
             if (i == 5) {
                 // A trigger put on the flying body, and a body in its way.
                 s.Sphere(s.Object("Fin", {s.Named("Dart")->transform()->position().x, -0.5f, 0}, s.Named("Dart")),
                          0.2f, true);
                 GameObject* block = s.Object("Block", {20, -0.4f, 0});
                 s.Box(block, {0.5f, 0.5f, 0.5f});
                 s.Body(block)->useGravity = false;
             }
             if (i == 12) {
                 Dart(s, "Late", {30, 3, 0});
                 Launch(s, "Late", {0, -40, 0});
             }
             if (i == 14) s.Remove("Fin");
             if (i == 20) s.Remove("Late");
         },
         60,
         true,
         {"Dart.OnCollisionEnter(Block)", "Dart.OnCollisionEnter(Post)"},
         {"Fin.OnTriggerEnter(Block)"}},
        {"the origin shifts while bodies fly and collide",
         HeadOn,
         [](PairScene& s, int i) {
             LaunchHeadOn(s, i);
             if (i == 8) PhysicsWorld::Of(s.w).ShiftOrigin({-500, 0, 200});
         },
         40,
         true,
         {"Left.OnCollisionEnter(Right)", "Gate.OnTriggerEnter(Left)"},
         {}},
        {"the movers' boxes are left to Bullet again halfway, while two bodies fly into each other",
         HeadOn,
         [](PairScene& s, int i) {
             LaunchHeadOn(s, i);
             if (i == 10) PhysicsWorld::Of(s.w).keepMoversDynamic = false;
         },
         40,
         true,
         {"Left.OnCollisionEnter(Right)", "Gate.OnTriggerEnter(Left)", "Gate.OnTriggerExit(Right)"},
         {}},
        {"a flying body is teleported in front of a wall it then strikes",
         [](PairScene& s) {
             Dart(s, "Dart", {0, 0, 0});
             s.Box(s.Object("Wall", {60, 0, 0}), {1, 4, 4});
             s.Box(s.Object("Gate", {10, 0, 0}), {1, 2, 2}, true);
         },
         [](PairScene& s, int i) {
             if (i == 0) Launch(s, "Dart", {20, 0, 0});
             if (i == 15) s.Named("Dart")->transform()->SetPosition({57, 0, 0});
         },
         40,
         true,
         {"Dart.OnCollisionEnter(Wall)"},
         {"Gate.OnTriggerEnter(Dart)"}},
    };
    const std::vector<PairCut> cuts = {
        {&PhysicsWorld::keepMoversDynamic, &PhysicsWorld::moversKeptDynamic, "boxes kept among the movers"},
        {&PhysicsWorld::skipStillTriggers, &PhysicsWorld::stillTriggersSkipped, "triggers passed over"},
    };
    for (const PairCut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        ExpectCutChangesNothing(cases, cut, journal);
    }
}

}  // namespace
}  // namespace sortie::engine::test
