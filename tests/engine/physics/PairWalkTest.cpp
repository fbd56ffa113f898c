/*
 * Steps four small scenes with the contact pass's own pair walk switched on and then off, and
 * holds the two runs to the same events and the same final poses. Each table row builds its scene
 * and may edit it before a step; the shared runner gives each run a fresh world, so nothing
 * carries over. The rows also name events that must or must not appear, so two runs that are wrong
 * in the same way can still fail.
 */
#include <string>
#include <vector>

#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

using Scene = PairScene;

// The contact pass walks the broadphase's pairs itself (walkPairsInLine): each scene below is stepped with the pairs
// walked in line and by Bullet, and must give the same contact and trigger events, step by step, and the same poses
// to the bit.
class PairWalkTest : public PhysicsTest {};

const Vector3 kHandFrom{-3, 0, 0};
const Vector3 kHandStep{0.25f, 0, 0};

// The place is worked out from i, not added up. At 0.25 m a step, less than the palm's 0.6 m
// width, no box on the way is jumped over: the palm's surface first passes x = -0.5 at i = 9, with
// its centre at -0.75.
void HandCreeping(Scene& s, int i) {
    MoveHand(s, kHandFrom + kHandStep * static_cast<float>(i));
}

TEST_F(PairWalkTest, PairsWalkedInLineMeetWhatBulletsWalkMeets) {
    const std::vector<PairCutScene> cases = {
        {"a hand without solids passes through a free body's compound and the trigger it carries",
         [](Scene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             s.Sphere(Hand(s, kHandFrom), 0.3f, true);
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             s.Body(jet)->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Box(s.Object("Wing", {0, 0, 0.5f}, jet), {4, 0.2f, 1});
             s.Sphere(s.Object("Heat", {0, 0, -2.5f}, jet), 0.5f, true);
         },
         HandCreeping,
         40,
         true,
         {"Palm.OnTriggerEnter(Fuselage)", "Wing.OnTriggerExit(Palm)", "Jet.OnTriggerStay(Palm)"},
         {"Jet.OnCollisionEnter(Hand)"}},
        {"a lid falls onto a ball on a crate, which rolls off onto the ground",
         [](Scene& s) { CrateBallLid(s); },
         {},
         120,
         true,
         {"Ball.OnCollisionEnter(Crate)", "Lid.OnCollisionEnter(Ball)", "Crate.OnCollisionStay(Ground)"},
         {}},
        {"a hand's trigger meets a static box and a zone, a layer and a pair ignored",
         [](Scene& s) {
             s.Sphere(Hand(s, kHandFrom), 0.3f, true);
             // The hand must be made first: this looks up Palm by name and takes its collider for
             // the ignored pair.
             PanelZoneAndWall(s);
         },
         HandCreeping,
         50,
         true,
         {"Palm.OnTriggerEnter(Wall)"},
         {"Palm.OnTriggerEnter(Panel)", "Palm.OnTriggerEnter(Zone)"}},
        {"balls land on the ground; one is taken away while touching, a new one dropped into the gap",
         [](Scene& s) {
             s.Ground();
             for (int k = 0; k < 4; ++k) {
                 GameObject* ball = s.Object("Ball" + std::to_string(k), {1.2f * k, 1.0f + 0.5f * k, 0});
                 s.Sphere(ball, 0.5f);
                 s.Body(ball);
             }
         },
         [](Scene& s, int i) {
             // Removed before step 60 and replaced before step 61, so one step runs with the gap
             // empty.
             if (i == 60) s.Remove("Ball1");
             if (i == 61) {
                 GameObject* late = s.Object("Late", {1.2f, 3, 0});
                 s.Sphere(late, 0.5f);
                 s.Body(late);
             }
         },
         120,
         true,
         {"Ball1.OnCollisionEnter(Ground)", "Late.OnCollisionEnter(Ground)", "Ball3.OnCollisionStay(Ground)"},
         {"Late.OnCollisionEnter(Ball1)"}},
    };
    ExpectCutChangesNothing(cases, {&PhysicsWorld::walkPairsInLine, &PhysicsWorld::pairsWalkedInLine, "pairs walked"},
                            journal);
}

}  // namespace
}  // namespace sortie::engine::test
