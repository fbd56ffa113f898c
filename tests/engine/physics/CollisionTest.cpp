/*
 * Runs small scenes through physics steps and checks which collision and trigger hooks fire, on
 * which object, and where the bodies end up. Most tests build objects in the fixture's world, step
 * it, then compare contacts stored by ContactProbe or texts in the shared journal, such as
 * Ball.OnCollisionEnter(Ground). Those texts identify objects by name, so a loop that reuses names
 * in the shared world clears the journal at the start of a round and destroys its objects at the
 * end. Step counts rest on a step of 0.02 s: 60 steps are 1.2 s, enough for a free fall of about 7
 * m.
 */
#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using CollisionTest = PhysicsTest;

// Drops the texts that contain hook anywhere, keeping the order of the rest. Tests use it to
// remove the Stay events, whose number depends on timing, so that the Enter and Exit sequence can
// be compared exactly. The vector is taken by value, so the caller's list is not changed.
std::vector<std::string> Without(std::vector<std::string> texts, std::string_view hook) {
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [&](const std::string& t) { return t.find(hook) != std::string::npos; }),
                texts.end());
    return texts;
}

TEST_F(CollisionTest, EnterStayExitInOrderWithContactData) {
    GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    GameObject* ball = SphereAt("Ball", {0, 2, 0}, 0.5f, true);
    auto* probe = ball->AddComponent<ContactProbe>();
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(60);
    // Fatal on failure, because the next line indexes the first element.
    ASSERT_EQ(probe->enters.size(), 1u) << ::testing::PrintToString(journal.Texts());
    const Collision& c = probe->enters[0];
    EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(c.gameObject, ground);
    // The collision describes the other side, and the ground has a collider but no body.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(c.GetContact(0).otherCollider, ground->GetComponent<Collider>());
    EXPECT_TRUE(VectorNear(c.GetContact(0).normal, Vector3::up(), 1e-3f)) << Show(c.GetContact(0).normal);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    // Fell 1.5 m: about 5.4 m/s at impact, the ground rising toward the ball.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.4f);
    // The ground's side sees the ball, with the normal pointing the other way.
    ASSERT_EQ(groundProbe->enters.size(), 1u);
    EXPECT_EQ(groundProbe->enters[0].collider, ball->GetComponent<Collider>());
    EXPECT_EQ(groundProbe->enters[0].rigidbody, rb);
    EXPECT_TRUE(VectorNear(groundProbe->enters[0].GetContact(0).normal, Vector3::down(), 1e-3f));

    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);  // resting on the ground
    const int stays = journal.Count("Ball.OnCollisionStay(Ground)");
    EXPECT_GT(stays, 10);
    // Lifting the ball clear of the ground must produce one Exit. The Stay count taken before the
    // lift must then remain the same, which shows that no Stay is sent in the step that separates
    // the pair or after it.
    rb->SetPosition({0, 5, 0});
    rb->SetVelocity(Vector3::zero());
    Steps(2);
    auto ballEvents = Without(journal.Of("Ball"), "OnCollisionStay");
    EXPECT_EQ(ballEvents, (std::vector<std::string>{"Ball.OnCollisionEnter(Ground)", "Ball.OnCollisionExit(Ground)"}));
    EXPECT_EQ(journal.Count("Ball.OnCollisionStay(Ground)"), stays);
}

// Contacts reach the components that handle them, also through a base class, and no others.
class CountsLandings : public Component {
public:
    int landings = 0;
    void OnCollisionEnter(const Collision&) override { ++landings; }
};
// Overrides nothing itself, so a landing is counted here only if the handler declared in the base
// class is found.
class InheritsLandings : public CountsLandings {};
class CountsTriggers : public Component {
public:
    int entries = 0;
    void OnTriggerEnter(Collider*) override { ++entries; }
};

TEST_F(CollisionTest, HandlersInheritedFromABaseComponentHearContacts) {
    Ground();
    GameObject* ball = SphereAt("Ball", {0, 2, 0}, 0.5f, true);
    auto* inherited = ball->AddComponent<InheritsLandings>();
    // Handles triggers but not collisions. The ball's landing on the ground must therefore leave
    // this count alone, and the gate alone accounts for the one entry.
    auto* triggersOnly = ball->AddComponent<CountsTriggers>();
    // The gate spans y = 0.9 to 1.1. The ball's lowest point starts at 1.5, clear of it, and the
    // resting ball's top is at 1.0, still inside it. The expected count of one thus also requires
    // that a lasting overlap is not entered again.
    GameObject* gate = BoxAt("Gate", {0, 1, 0}, {2, 0.2f, 2}, false);
    gate->GetComponent<Collider>()->isTrigger = true;
    auto* gateCounter = gate->AddComponent<CountsTriggers>();
    Steps(60);
    EXPECT_EQ(inherited->landings, 1);
    EXPECT_EQ(triggersOnly->entries, 1);  // the ball passed the gate
    EXPECT_EQ(gateCounter->entries, 1);
}

TEST_F(CollisionTest, CompoundChildrenBelongToTheNearestBodyAbove) {
    Ground();
    GameObject* plane = Make("Plane");
    plane->transform()->SetPosition({0, 3, 0});
    auto* rb = plane->AddComponent<Rigidbody>();
    // The plane has no collider of its own, so whatever this probe hears comes from a child's
    // collider that belongs to the plane's body.
    auto* planeProbe = plane->AddComponent<ContactProbe>();
    GameObject* wing = Make("Wing", plane);
    wing->transform()->SetLocalPosition({2, 0, 0});
    auto* wingBox = wing->AddComponent<BoxCollider>();
    auto* wingProbe = wing->AddComponent<ContactProbe>();
    GameObject* pod = Make("Pod", wing);  // a grandchild with its own body is a separate body
    pod->transform()->SetLocalPosition({0, 0, 5});
    pod->AddComponent<SphereCollider>();
    auto* podBody = pod->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(wingBox->attachedRigidbody(), rb);
    EXPECT_EQ(pod->GetComponent<Collider>()->attachedRigidbody(), podBody);
    Steps(80);
    ASSERT_EQ(planeProbe->enters.size(), 1u);
    // The contact names the child collider that touched, not the object that carries the body.
    EXPECT_EQ(planeProbe->enters[0].GetContact(0).thisCollider, wingBox);
    // The same landing is reported to the collider's own object as well as to the body's object.
    EXPECT_EQ(wingProbe->enters.size(), 1u);
    EXPECT_NEAR(wing->transform()->position().y, 0.5f, 0.05f);
}

// Each case gets a world of its own, so an ignored layer or pair cannot carry over into the next
// case. The first case ignores nothing and proves that the ball would otherwise be stopped.
TEST_F(CollisionTest, LayerMatrixAndIgnoredPairsLetBodiesPass) {
    struct Case {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
        bool passes;
    };
    for (Case c :
         {Case{"collides", false, false, false}, Case{"layers", true, false, true}, Case{"pair", false, true, true}}) {
        World w;
        LogCapture l(w);
        PhysicsWorld& p = PhysicsWorld::Of(w);
        GameObject* ground = w.CreateGameObject("Ground");
        // With a height of 1 the ground's top face lies at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        auto* gc = ground->AddComponent<BoxCollider>();
        gc->size = {20, 1, 20};
        ground->SetLayer(8);
        GameObject* ball = w.CreateGameObject("Ball");
        ball->SetLayer(9);
        ball->transform()->SetPosition({0, 1, 0});
        auto* bc = ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        if (c.ignoreLayers) p.IgnoreLayerCollision(8, 9);
        if (c.ignorePair) p.IgnoreCollision(gc, bc);
        // Both queries pass their arguments in the opposite order to the calls above, so they also
        // check that ignoring is symmetric.
        EXPECT_EQ(p.GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
        EXPECT_EQ(p.GetIgnoreCollision(bc, gc), c.ignorePair);
        for (int i = 0; i < 50; ++i)
            w.Step(kDt);
        // 50 steps are 1 s, in which a free ball falls about 4.9 m, from 1 to about -3.9. A ball
        // that is stopped stays above 0, so -1 separates the two outcomes clearly.
        EXPECT_EQ(ball->transform()->position().y < -1.0f, c.passes) << c.name;
    }
}

TEST_F(CollisionTest, TriggersReportEnterStayExitForAKinematicMover) {
    // The gate has no body and the cart is kinematic, so no force acts between them; the overlap
    // alone must raise the events on both sides.
    GameObject* gate = BoxAt("Gate", {0, 0, 0}, {2, 2, 2}, false);
    gate->GetComponent<Collider>()->isTrigger = true;
    gate->AddComponent<ContactProbe>();
    GameObject* cart = BoxAt("Cart", {-5, 0, 0}, {1, 1, 1}, true);
    cart->GetComponent<Rigidbody>()->isKinematic = true;
    cart->AddComponent<ContactProbe>();
    // Moved by its transform, 0.5 m a step, through the gate and out.
    for (int i = 0; i < 20; ++i) {
        cart->transform()->SetPosition({-5.0f + 0.5f * i, 0, 0});
        Steps(1);
    }
    auto cartEvents = Without(journal.Of("Cart"), "OnTriggerStay");
    EXPECT_EQ(cartEvents, (std::vector<std::string>{"Cart.OnTriggerEnter(Gate)", "Cart.OnTriggerExit(Gate)"}));
    auto gateEvents = Without(journal.Of("Gate"), "OnTriggerStay");
    EXPECT_EQ(gateEvents, (std::vector<std::string>{"Gate.OnTriggerEnter(Cart)", "Gate.OnTriggerExit(Cart)"}));
    // Overlapping from x = -1.5 to 1.5: about six steps of stay, one each step.
    const int stays = journal.Count("Gate.OnTriggerStay(Cart)");
    // The cart stands at seven positions from -1.5 to 1.5, and at the outer two the faces merely
    // touch. The range leaves room for those two to count or not, and for the step that reports
    // Enter.
    EXPECT_GE(stays, 4);
    EXPECT_LE(stays, 7);
    EXPECT_EQ(journal.Count("Cart.OnCollisionEnter(Gate)"), 0);
}

// The trigger here sits on the moving body rather than on the static object. The sensor must
// report the ground once and keep falling: after 1.2 s it is near y = -4, far below the limit of
// -1.
TEST_F(CollisionTest, TriggerOnAFallingBodyDoesNotStopIt) {
    Ground();
    GameObject* sensor = SphereAt("Sensor", {0, 3, 0}, 0.5f, true);
    sensor->GetComponent<Collider>()->isTrigger = true;
    sensor->AddComponent<ContactProbe>();
    Steps(60);
    EXPECT_EQ(journal.Count("Sensor.OnTriggerEnter(Ground)"), 1);
    EXPECT_LT(sensor->transform()->position().y, -1.0f);
}

TEST_F(CollisionTest, FastBulletsDoNotTunnel) {
    struct Case {
        const char* name;
        bool trigger;
        CollisionDetectionMode mode;
        const char* expected;
    };
    // The solid bullet asks for continuous detection. The trigger bullet is left on Discrete and
    // must still be reported, so sweeping a fast trigger may not depend on the mode.
    for (Case c : {Case{"solid", false, CollisionDetectionMode::ContinuousDynamic, "Bullet.OnCollisionEnter(Box)"},
                   Case{"trigger", true, CollisionDetectionMode::Discrete, "Bullet.OnTriggerEnter(Box)"}}) {
        journal.Clear();
        GameObject* box = BoxAt("Box", {0, 0, 0}, {1, 1, 1}, false);
        box->AddComponent<ContactProbe>();
        // Step ends fall at z = -30.37, -12.37 and 5.63, while the box spans -0.5 to 0.5. A test
        // of end positions alone would miss it.
        GameObject* bullet = SphereAt("Bullet", {0, 0, -30.37f}, 0.01f, true, 0.01f);
        bullet->GetComponent<Collider>()->isTrigger = c.trigger;
        auto* rb = bullet->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        rb->SetVelocity({0, 0, 900});  // 18 m a step: the box is never under it at a step
        bullet->AddComponent<ContactProbe>();
        Steps(4);
        EXPECT_EQ(journal.Count(c.expected), 1) << c.name << ::testing::PrintToString(journal.Texts());
        if (!c.trigger) {
            EXPECT_LT(rb->position().z, 0.0f) << c.name;  // stopped by the box
        }
        // Both objects must be gone before the next case, which puts a new pair with the same
        // names in the same places.
        world.DestroyImmediate(box);
        world.DestroyImmediate(bullet);
    }
}

TEST_F(CollisionTest, TriggerBulletHitsTheWingOfAMovingAircraft) {
    // The aircraft flies 6 m a step along z; the bullet climbs 18 m a step across its path and meets the wing
    // in the middle of a step, 3 m behind where the wing ends the step: only a sweep in the wing's frame sees it.
    struct Case {
        const char* name;
        float ahead;  // m ahead of the wing's start-of-step position where the bullet climbs
        bool hits;
    };
    // The bullet climbs from y = 91 and reaches the wing's height of 100 after 9 of its 18 m, at
    // half a step. The wing's centre is then 3 m on, covering 1.5 to 4.5 m ahead, so 3.0 hits. The
    // wing's whole path in that step covers -1.5 to 7.5 m, so -3.0 and 9.5 miss.
    for (Case c :
         {Case{"meets the wing", 3.0f, true}, Case{"passes behind", -3.0f, false}, Case{"passes ahead", 9.5f, false}}) {
        journal.Clear();
        GameObject* plane = Make("Plane");
        plane->transform()->SetPosition({0, 100, 0});
        auto* body = plane->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = 20000.0f;
        body->SetVelocity({0, 0, 300});
        plane->AddComponent<ContactProbe>();
        plane->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 15};
        GameObject* wing = Make("Wing", plane);
        wing->transform()->SetLocalPosition({5, 0, 0});
        wing->AddComponent<BoxCollider>()->size = {8, 0.3f, 3};
        Steps(1);
        // Read after the step, since the offsets in the table count from where the aircraft stands
        // when the bullet's first step begins.
        const float z0 = plane->transform()->position().z;
        GameObject* bullet = SphereAt("Bullet", {5, 91, z0 + c.ahead}, 0.01f, true, 0.02f);
        bullet->GetComponent<Collider>()->isTrigger = true;
        auto* rb = bullet->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({0, 900, 0});
        bullet->AddComponent<ContactProbe>();
        Steps(3);
        EXPECT_EQ(journal.Count("Bullet.OnTriggerEnter(Wing)"), c.hits ? 1 : 0)
            << c.name << ::testing::PrintToString(journal.Texts());
        // The wing has no body or probe, so the aircraft hears of the hit through the object that
        // carries the body, while the bullet is told the wing's name.
        EXPECT_EQ(journal.Count("Plane.OnTriggerEnter(Bullet)"), c.hits ? 1 : 0) << c.name;
        EXPECT_EQ(journal.Count("Bullet.OnTriggerEnter(Plane)"), 0) << c.name;  // the fuselage is 5 m away
        world.DestroyImmediate(plane);
        world.DestroyImmediate(bullet);
    }
}

TEST_F(CollisionTest, BodyAddedAtRunTimeTakesOverItsColliders) {
    Ground();
    GameObject* crate = BoxAt("Crate", {0, 3, 0}, {1, 1, 1}, false);
    Steps(10);
    // Compared exactly: a collider without a body must not move at all.
    EXPECT_EQ(crate->transform()->position().y, 3.0f);
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(60);
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    // Removing just the body leaves the collider in place, and it must go back to being static
    // instead of falling on with a body that is gone.
    world.DestroyImmediate(rb);
    crate->transform()->SetPosition({0, 5, 0});
    Steps(10);
    EXPECT_EQ(crate->transform()->position().y, 5.0f);  // static again
}

TEST_F(CollisionTest, DisabledColliderStopsTouching) {
    Ground();
    GameObject* ball = SphereAt("Ball", {0, 0.5f, 0}, 0.5f, true);
    Steps(20);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // The ball is already at rest, so losing its collider must set it falling again. In 30 steps,
    // 0.6 s, it drops about 1.8 m, well past the limit.
    ball->GetComponent<Collider>()->SetEnabled(false);
    Steps(30);
    EXPECT_LT(ball->transform()->position().y, -0.5f);
}

TEST_F(CollisionTest, CapsuleStandsOnItsEnd) {
    Ground();
    GameObject* pill = Make("Pill");
    pill->transform()->SetPosition({0, 2, 0});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->height = 2.0f;
    cap->radius = 0.25f;
    auto* rb = pill->AddComponent<Rigidbody>();
    // Without this the pill could tip over, and its height would no longer measure the capsule's
    // length.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    Steps(80);
    // The height includes both round ends, so the centre rests at 2.0 / 2 = 1.0. If the radius
    // were added at each end it would rest at 1.25.
    EXPECT_NEAR(pill->transform()->position().y, 1.0f, 0.03f);
}

}  // namespace
}  // namespace sortie::engine::test
