#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/ApartCuts.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/CutSteps.h"

namespace sortie::engine::test {
namespace {

// A trigger pair of a convex and the terrain is left untested while every corner of the terrain's cells under the
// convex's box lies below that box (skipTriggersAboveGround). Each scene is stepped with that cut and with every
// such pair tested at every step, and must give the same contact and trigger events and the same poses of every
// object to the bit, step by step. The triggers rest on, skim over, sink into and lift off the ground, flat and
// steep, at the seam of two tiles, teleported, resized, disabled and enabled, and far from the origin.
// Trigger pairs with the ground found apart are passed over before this cut is tried (ApartCuts): here they are left
// to it, so that the scenes meet this cut alone.
class TriggerGroundTest : public PhysicsTest {
protected:
    void SetUp() override { ApartCuts::skipGroundPairsApart = false; }
    void TearDown() override { ApartCuts::skipGroundPairsApart = true; }
};

// A tile of 200 m by 200 m in cells of 10 m, its corner at `corner`: flat at the corner's height for its first half
// along x, then rising 40 m over its second half (a slope of 0.4).
constexpr float kTile = 200.0f;
constexpr float kRise = 40.0f;
GameObject* Tile(PairScene& s, const char* name, const Vector3& corner) {
    GameObject* g = s.Object(name, corner);
    auto* t = g->AddComponent<TerrainCollider>();
    t->size = {kTile, kRise, kTile};
    t->Generate(21, [](float u, float) { return u < 0.5f ? 0.0f : (u - 0.5f) * 2.0f; });
    return g;
}
GameObject* Tile(PairScene& s, const Vector3& corner = Vector3::zero()) {
    return Tile(s, "Ground", corner);
}
// Flat ground with one peak of 40 m, at the sample 6 along x and 12 along z (60 m and 120 m from the corner).
GameObject* Peak(PairScene& s) {
    GameObject* g = s.Object("Ground", Vector3::zero());
    auto* t = g->AddComponent<TerrainCollider>();
    t->size = {kTile, kRise, kTile};
    t->Generate(21,
                [](float u, float v) { return std::lround(u * 20) == 6 && std::lround(v * 20) == 12 ? 1.0f : 0.0f; });
    return g;
}

TEST_F(TriggerGroundTest, TriggersLeftUntestedAboveTheGroundAreTheSameAsTestedEachStep) {
    const Vector3 kFar{30000, 0, -20000};
    bool wasOn = true;  // the switch as the run set it, while a scene turns it off
    const std::vector<PairCutScene> cases = {
        {"a trigger box sinks onto flat ground, rests in it and lifts off",
         [](PairScene& s) {
             Tile(s);
             s.Box(Hand(s, {50, 1.2f, 50}), {2, 1, 2}, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({50, 1.2f, 50}, {0, -0.01f, 0}, 100, 20, i));
         },
         230,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Ground.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a trigger sphere skims the flat ground across cell edges, a little higher each step",
         [](PairScene& s) {
             Tile(s);
             s.Sphere(Hand(s, {35, 0.49f, 58}), 0.5f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Vector3(35 + 0.25f * static_cast<float>(i), 0.49f + 0.0004f * static_cast<float>(i),
                                 58 + 0.05f * static_cast<float>(i)));
         },
         120,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a trigger capsule flies level into the rising ground and back out",
         [](PairScene& s) {
             Tile(s);
             s.Capsule(Hand(s, {90, 3, 120}), 0.4f, 3.0f, 0, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({90, 3, 120}, {0.3f, 0, 0.05f}, 80, 10, i));
         },
         175,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a turned trigger box slides down the steep ground, clear of it, nearer each step, then into it",
         [](PairScene& s) {
             Tile(s);
             GameObject* palm = Hand(s, {150, 25, 80});
             palm->transform()->SetEulerAngles({0, 30, 22});
             s.Box(palm, {3, 0.5f, 1}, true);
         },
         [](PairScene& s, int i) {
             const float x = 150 - 0.4f * static_cast<float>(i);
             MoveHand(s, {x, (x - 100) * 0.4f + 5 - 0.06f * static_cast<float>(i), 80});
         },
         100,
         true,
         {"Palm.OnTriggerEnter(Ground)"},
         {}},
        {"a trigger box creeps across the seam of two tiles, over the ground and in it by turns",
         [](PairScene& s) {
             Tile(s, "Near", {0, 0, -kTile});
             Tile(s, "Far", {0, 0, 0});
             s.Box(Hand(s, {30, 0.8f, -4}), {1.5f, 1, 1.5f}, true);
         },
         [](PairScene& s, int i) {
             const float y = i % 40 < 20 ? 0.8f : 0.3f;
             MoveHand(s, {30, y, -4 + 0.2f * static_cast<float>(i)});
         },
         80,
         true,
         {"Palm.OnTriggerEnter(Near)", "Palm.OnTriggerEnter(Far)", "Palm.OnTriggerExit(Near)"},
         {}},
        {"a trigger sphere sinks beside a lone peak, in the one cell under it, and rises again",
         [](PairScene& s) {
             Peak(s);
             s.Sphere(Hand(s, {61, 45, 119}), 0.5f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({61, 45, 119}, {0, -0.1f, 0}, 150, 5, i));
         },
         310,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a trigger sphere is teleported high over the slope, into it, just clear of it and away",
         [](PairScene& s) {
             Tile(s);
             s.Sphere(Hand(s, {140, 35, 60}), 1.0f, true);
         },
         [](PairScene& s, int i) {
             if (i == 10) MoveHand(s, {140, 16.5f, 60});
             if (i == 20) MoveHand(s, {140, 35, 60});
             if (i == 30) MoveHand(s, {60, 1.2f, 60});
             if (i == 40) MoveHand(s, {60, 0.8f, 60});
             if (i == 50) MoveHand(s, {-600, 5, 60});
         },
         60,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a trigger sphere over the ground grows into it and shrinks away",
         [](PairScene& s) {
             Tile(s);
             s.Sphere(Hand(s, {70, 2, 70}), 0.5f, true);
         },
         [](PairScene& s, int i) {
             auto* c = s.Named("Palm")->GetComponent<SphereCollider>();
             if (i == 10) c->radius = 1.99f;
             if (i == 20) c->radius = 2.5f;
             if (i == 30) c->radius = 1.0f;
         },
         40,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"triggers in and over the ground are disabled and enabled again",
         [](PairScene& s) {
             Tile(s);
             s.Box(Hand(s, {40, 0.2f, 40}), {1, 1, 1}, true);
             s.Sphere(s.Object("Lamp", {41, 1.4f, 40}, s.Named("Hand")), 0.5f, true);
         },
         [](PairScene& s, int i) {
             if (i == 10) s.Named("Palm")->GetComponent<BoxCollider>()->SetEnabled(false);
             if (i == 15) s.Named("Lamp")->GetComponent<SphereCollider>()->SetEnabled(false);
             if (i == 20) s.Named("Palm")->GetComponent<BoxCollider>()->SetEnabled(true);
             if (i == 25) s.Named("Lamp")->GetComponent<SphereCollider>()->SetEnabled(true);
             if (i >= 30) MoveHand(s, {40, 0.2f - 0.03f * static_cast<float>(i - 30), 40});
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)", "Lamp.OnTriggerEnter(Ground)"},
         {}},
        {"far from the origin, a trigger box sinks onto the ground and lifts off after the origin shifts",
         [&](PairScene& s) {
             Tile(s, kFar);
             s.Box(Hand(s, kFar + Vector3(50, 1.2f, 50)), {2, 1, 2}, true);
         },
         [&](PairScene& s, int i) {
             const Vector3 shift = i < 90 ? Vector3::zero() : Vector3(-kFar.x, 0, -kFar.z);
             if (i == 90) PhysicsWorld::Of(s.w).ShiftOrigin(shift);
             MoveHand(s, Creep(kFar + shift + Vector3(50, 1.2f, 50), {0, -0.01f, 0}, 80, 10, i));
         },
         175,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a falling body's trigger meets the slope before its box lands and slides on it",
         [](PairScene& s) {
             Tile(s);
             GameObject* crate = s.Object("Crate", {125, 22, 100});
             s.Box(crate, {1, 1, 1});
             s.Body(crate);
             s.Sphere(s.Object("Nose", {125, 21.2f, 100}, crate), 0.6f, true);
         },
         {},
         120,
         true,
         {"Nose.OnTriggerEnter(Ground)", "Crate.OnCollisionEnter(Ground)"},
         {}},
        {"every trigger pair is tested for a while as a sphere touches the ground and parts, then left again",
         [](PairScene& s) {
             Tile(s);
             s.Sphere(Hand(s, {60, 2, 60}), 0.5f, true);
         },
         [&wasOn](PairScene& s, int i) {
             PhysicsWorld& p = PhysicsWorld::Of(s.w);
             if (i == 20) wasOn = std::exchange(p.skipTriggersAboveGround, false);
             if (i == 50) p.skipTriggersAboveGround = wasOn;
             MoveHand(s, i < 20 ? Vector3(60, 2, 60) : i < 35 ? Vector3(60, 0.3f, 60) : Vector3(60, 0.7f, 60));
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"},
         {}},
        {"a trigger sphere sunk in the ground, and one under it, stay touching and untouched",
         [](PairScene& s) {
             Tile(s);
             s.Sphere(Hand(s, {60, 0.1f, 60}), 0.5f, true);
             s.Sphere(s.Object("Mole", {60, -3, 62}, s.Named("Hand")), 0.5f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, {60 + 0.1f * static_cast<float>(i), 0.1f, 60});
         },
         40,
         false,
         {"Palm.OnTriggerEnter(Ground)", "Ground.OnTriggerStay(Palm)"},
         {"Mole.OnTriggerEnter(Ground)", "Palm.OnTriggerExit(Ground)"}},
    };
    ExpectCutChangesNothingStepByStep(cases,
                                      {&PhysicsWorld::skipTriggersAboveGround, &PhysicsWorld::triggersAboveGround,
                                       "trigger pairs left untested above the ground"},
                                      journal);
}

}  // namespace
}  // namespace sortie::engine::test
