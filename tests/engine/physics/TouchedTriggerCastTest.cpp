#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Fast bodies flying near each other, each a solid fuselage with a trigger ball on its back and a trigger box around
// the whole of it, as aircraft in formation carry them. Their parts are swept against each other every step; with
// skipTouchedTriggerCasts a cast whose trigger pair the discrete pass found touching is left out, with
// keepSweptFrames the parts of one body take the other bodies' triggers and their boxes, and their solids' boxes,
// as the first part cast against them worked them out, with skipSweepsOutOfUnion a part is tested against the box
// of all of a body's solids and of all its triggers before each one. The events and the poses must be the same to the
// bit each step whichever is on.
struct PairCase {
    const char* what;
    Vector3 offset;    // where the wingman starts, from the leader
    Vector3 velocity;  // the wingman's velocity (the leader flies at 150 m/s along z)
    Vector3 spin;      // the wingman's angular velocity
    bool continuous;   // both bodies ask for continuous detection
    bool ignoreHulls;  // the two hull triggers ignore each other
    bool ignoreBall;   // the wingman's ball ignores the leader's fuselage
    bool third;        // a third body flies between the two, a little behind
};
const PairCase kPairs[] = {
    {"close formation, the hulls overlapping", {6, 0, 1}, {0.5f, 0.2f, 149}, {0, 0, 0}, true, false, false, false},
    {"the ball inside the fuselage", {0, 1.6f, 0.5f}, {0, -0.1f, 150.5f}, {0, 0, 0}, true, false, false, false},
    {"closing in until the hulls meet", {16, 0, 0}, {-60, 0, 150}, {0, 0, 0}, true, false, false, false},
    {"parting, the hulls touching at first", {5, 0, 0}, {80, 0, 150}, {0, 0, 0}, true, false, false, false},
    {"rolling alongside", {6, 0.5f, -1}, {0, 0, 151}, {0, 0, 4}, true, false, false, false},
    {"overtaking below, discrete", {0, -3, -12}, {0, 0, 260}, {0, 0, 0}, false, false, false, false},
    {"crossing ahead fast", {-40, 0, 8}, {900, 0, 150}, {1, 2, 0}, true, false, false, false},
    {"hulls ignoring each other", {4.5f, 0, 1}, {0.5f, 0.2f, 149}, {0, 0, 0}, true, true, false, false},
    {"the ball ignoring the fuselage", {0, 1.6f, 0.5f}, {0, -0.1f, 150.5f}, {0, 0, 0}, true, false, true, false},
    {"three abreast", {9, 0, 0}, {-0.4f, 0.3f, 150.2f}, {0, 0.5f, 0}, true, false, false, true},
};

// Notes every contact a collision reports, to the bit, besides what ContactProbe notes.
class PointProbe : public ContactProbe {
public:
    void OnCollisionEnter(const Collision& c) override {
        ContactProbe::OnCollisionEnter(c);
        NotePoints(c);
    }
    void OnCollisionStay(const Collision& c) override {
        ContactProbe::OnCollisionStay(c);
        NotePoints(c);
    }

private:
    void NotePoints(const Collision& c) {
        for (const ContactPoint& p : c.contacts) {
            char text[200];
            std::snprintf(text, sizeof text, "point %a %a %a normal %a %a %a apart %a", p.point.x, p.point.y, p.point.z,
                          p.normal.x, p.normal.y, p.normal.z, p.separation);
            Journal::Note(this, text);
        }
    }
};

class TouchedTriggerCastTest : public PhysicsTest {
protected:
    struct Craft {
        GameObject* root;
        Collider* fuselage;
        Collider* ball;
        Collider* hull;
    };
    // span: a solid wing across the fuselage that wide, none at 0.
    Craft MakeCraft(const char* name, const Vector3& at, const Vector3& velocity, const Vector3& spin, bool continuous,
                    float span) {
        Craft c;
        c.root = Make(name);
        c.root->transform()->SetPosition(at);
        auto* rb = c.root->AddComponent<Rigidbody>();
        rb->mass = 9000.0f;
        rb->SetVelocity(velocity);
        rb->SetAngularVelocity(spin);
        if (continuous) rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        auto* fuselage = c.root->AddComponent<BoxCollider>();
        fuselage->size = {1.5f, 1.5f, 12};
        c.fuselage = fuselage;
        c.root->AddComponent<PointProbe>();
        GameObject* ball = Make(std::string(name) + "Ball", c.root);
        ball->transform()->SetLocalPosition({0, 1.2f, -3});
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->radius = 0.7f;
        sphere->isTrigger = true;
        ball->AddComponent<PointProbe>();
        c.ball = sphere;
        GameObject* hull = Make(std::string(name) + "Hull", c.root);
        auto* box = hull->AddComponent<BoxCollider>();
        box->size = {10, 3, 14};
        box->isTrigger = true;
        hull->AddComponent<PointProbe>();
        c.hull = box;
        if (span > 0) {
            GameObject* wing = Make(std::string(name) + "Wing", c.root);
            wing->transform()->SetLocalPosition({0, 0, 1});
            wing->AddComponent<BoxCollider>()->size = {span, 0.3f, 2};
            wing->AddComponent<PointProbe>();
        }
        return c;
    }

    // The events and the bodies' states after each step.
    std::vector<std::string> Fly(const PairCase& c) {
        physics().SetGravity(Vector3::zero());
        const Vector3 origin(300, 500, -200);
        const Craft leader = MakeCraft("Leader", origin, {0, 0, 150}, {0, 0, 0}, c.continuous, 0);
        const Craft wingman = MakeCraft("Wingman", origin + c.offset, c.velocity, c.spin, c.continuous, 8);
        if (c.ignoreHulls) Physics::IgnoreCollision(leader.hull, wingman.hull);
        if (c.ignoreBall) Physics::IgnoreCollision(wingman.ball, leader.fuselage);
        if (c.third)
            MakeCraft("Middle", origin + c.offset * 0.5f + Vector3(0, 0.4f, -2), {0.3f, -0.2f, 150.6f}, {0.2f, 0, 1},
                      c.continuous, 14);
        std::vector<std::string> seen;
        for (int step = 0; step < 12; ++step) {
            journal.Clear();
            Steps(1);
            seen.push_back("step " + std::to_string(step));
            for (const std::string& s : journal.Texts())
                seen.push_back(s);
            for (const std::string& s : BodyStates(world))
                seen.push_back(s);
        }
        for (GameObject* go : std::vector<GameObject*>(world.objects().begin(), world.objects().end()))
            if (go != nullptr && go->transform()->parent() == nullptr) world.DestroyImmediate(go);
        return seen;
    }
};

TEST_F(TouchedTriggerCastTest, EventsAndPosesAreTheSameWithCastsLeftOutAndFramesKept) {
    const bool skip = PhysicsWorld::skipTouchedTriggerCasts;
    const bool keep = PhysicsWorld::keepSweptFrames;
    const bool unite = PhysicsWorld::skipSweepsOutOfUnion;
    int skippingCases = 0;
    for (const PairCase& c : kPairs) {
        PhysicsWorld::skipTouchedTriggerCasts = false;
        PhysicsWorld::keepSweptFrames = false;
        PhysicsWorld::skipSweepsOutOfUnion = false;
        const std::uint64_t before = physics().touchedCastsSkipped();
        const std::vector<std::string> cast = Fly(c);
        EXPECT_EQ(physics().touchedCastsSkipped(), before) << c.what;
        // The scene has the triggers meet: some step reports a trigger event.
        bool triggered = false;
        for (const std::string& s : cast)
            triggered = triggered || s.find("OnTrigger") != std::string::npos;
        EXPECT_TRUE(triggered) << c.what;
        // The union's test is made only with the frames kept.
        for (int ways : {1, 2, 3, 6, 7}) {
            PhysicsWorld::skipTouchedTriggerCasts = (ways & 1) != 0;
            PhysicsWorld::keepSweptFrames = (ways & 2) != 0;
            PhysicsWorld::skipSweepsOutOfUnion = (ways & 4) != 0;
            const std::uint64_t skippedBefore = physics().touchedCastsSkipped();
            EXPECT_EQ(Fly(c), cast) << c.what << ", skipping " << (ways & 1) << ", keeping " << ((ways >> 1) & 1)
                                    << ", uniting " << (ways >> 2);
            if (ways == 1 && physics().touchedCastsSkipped() > skippedBefore) ++skippingCases;
        }
    }
    PhysicsWorld::skipTouchedTriggerCasts = skip;
    PhysicsWorld::keepSweptFrames = keep;
    PhysicsWorld::skipSweepsOutOfUnion = unite;
    // Most scenes have casts left out, not only the odd one.
    EXPECT_GE(skippingCases, 6);
}

}  // namespace
}  // namespace sortie::engine::test
