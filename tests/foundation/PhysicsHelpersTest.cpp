/*
 * Checks numeric and physical helpers on small scenes: closing speed, kinetic energy, gun lead, a
 * downward cast for ground and the breaking off of aircraft parts. The first three are worked out
 * from positions and velocities with no step taken, while the ground cast and the falling part
 * need the world to run. Where a null is passed, the expected result is 0, false or no action.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/TimedDestroy.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/foundation/Utils.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;
using engine::test::VectorNear;

class PhysicsHelpersTest : public engine::test::EngineTest {
protected:
    // Gravity is off, so a body keeps the velocity it is given.
    Rigidbody* Body(const char* name, const Vector3& position, const Vector3& velocity, float mass = 1.0f) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = false;
        rb->SetVelocity(velocity);
        return rb;
    }
};

TEST_F(PhysicsHelpersTest, ClosingSpeedIsPositiveWhileApproaching) {
    struct Case {
        const char* what;
        Vector3 p1, v1, p2, v2;
        float closing;
    };
    // Head-on, both speeds add up: 100 + 150 = 250. Flying apart gives -100 - 50 = -150. In the
    // crossing row the velocity is at right angles to the line between the bodies, so nothing
    // closes. Two bodies at the same point have no such line, and the result must be 0 and not
    // NaN.
    const Case cases[] = {
        {"head-on", {0, 0, 0}, {0, 0, 100}, {0, 0, 1000}, {0, 0, -150}, 250.0f},
        {"flying apart", {0, 0, 0}, {0, 0, -100}, {0, 0, 1000}, {0, 0, 50}, -150.0f},
        {"same point", {3, 3, 3}, {0, 0, 100}, {3, 3, 3}, {0, 0, -100}, 0.0f},
        {"crossing", {0, 0, 0}, {0, 0, 0}, {0, 0, 500}, {200, 0, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* a = Body("A", c.p1, c.v1);
        Rigidbody* b = Body("B", c.p2, c.v2);
        EXPECT_NEAR(UtilityFunctions::ClosingSpeedCompute(a, b), c.closing, 1e-3f);
        world.DestroyImmediate(a->gameObject());
        world.DestroyImmediate(b->gameObject());
    }
    EXPECT_FLOAT_EQ(UtilityFunctions::ClosingSpeedCompute(nullptr, nullptr), 0.0f);
}

TEST_F(PhysicsHelpersTest, KineticEnergyOfABody) {
    // The speed is 5 (3-4-5 triangle), so the energy is 2 x 25 / 2 = 25.
    EXPECT_FLOAT_EQ(Utils::KineticEnergy(Body("Shell", {}, {3, 4, 0}, 2.0f)), 25.0f);
    EXPECT_FLOAT_EQ(Utils::KineticEnergy(nullptr), 0.0f);
}

TEST_F(PhysicsHelpersTest, GunLeadAddsDropAndTheShootersSpeedAlongTheGun) {
    Rigidbody* still = Body("Still", {}, {});
    // The gun is an unrotated child of the body, so its axis is +z.
    const auto* gun = Make("Gun", still->gameObject())->transform();
    // A distance of -1 makes the helper measure it: 1000 m at 1000 m/s is 1 s, and the drop is
    // 9.81 / 2 = 4.905. With 2000 given, the flight takes 2 s, so the lead is 10 x 2 = 20 and the
    // drop 4.905 x 4 = 19.62.
    const Vector3 target{0, 0, 1000};
    // 1 s of flight: raised by g t^2 / 2.
    EXPECT_TRUE(VectorNear(Utilities::PredictLeadPointWithGunDirection(still, gun, 1000.0f, target, {}, -1.0f),
                           {0, 4.905f, 1000}, 1e-3f));
    // A given distance wins over the measured one: 2000 m is 2 s.
    EXPECT_TRUE(VectorNear(Utilities::PredictLeadPointWithGunDirection(still, gun, 1000.0f, target, {10, 0, 0}, 2000),
                           {20, 4.905f * 4, 1000}, 1e-2f));

    // The shot inherits 100 m/s along the gun axis, so the lead point comes back toward the shooter.
    Rigidbody* moving = Body("Moving", {}, {0, 0, 100});
    // In 1 s the inherited speed covers 100 m, hence 1000 - 100 = 900. The drop is still 4.905, so
    // the flight time comes from the muzzle speed alone, without the shooter's 100 m/s.
    const auto* gun2 = Make("Gun2", moving->gameObject())->transform();
    EXPECT_TRUE(VectorNear(Utilities::PredictLeadPointWithGunDirection(moving, gun2, 1000.0f, target, {}, -1.0f),
                           {0, 4.905f, 900}, 1e-3f));
}

TEST_F(PhysicsHelpersTest, IsTargetOnGroundCastsDownAgainstTheGivenLayers) {
    constexpr int kGroundLayer = 8;
    GameObject* ground = Make("Ground");
    ground->SetLayer(kGroundLayer);
    // The box is 1 m thick, so its top lies at y = 0, 5 m below the tank.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    engine::Transform* tank = Make("Tank")->transform();
    tank->SetPosition({0, 5, 0});
    Step();

    struct Case {
        float distance;
        int mask;
        bool grounded;
    };
    // A cast of 10 m reaches the ground and one of 3 m falls short. The last row is long enough
    // but looks at layer 4, so the mask alone must rule the ground out.
    const Case cases[] = {{10.0f, 1 << kGroundLayer, true}, {3.0f, 1 << kGroundLayer, false}, {10.0f, 1 << 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " mask " << c.mask);
        EXPECT_EQ(UtilityFunctions::IsTargetOnGround(tank, c.distance, c.mask), c.grounded);
    }
    EXPECT_FALSE(UtilityFunctions::IsTargetOnGround(nullptr, 10.0f, ~0));
}

TEST_F(PhysicsHelpersTest, PartBreakOffFallsFreeAndGoesAfterTenSeconds) {
    GameObject* aircraft = Make("Jet");
    aircraft->transform()->SetPosition({0, 1000, 0});
    // A Ref turns empty once its object is destroyed, which the last check relies on.
    Ref<GameObject> aileron = Make("Aileron", aircraft);
    aileron->transform()->SetLocalPosition({3, 0, -2});

    // The part must leave its parent without moving: its local (3, 0, -2) under a jet at height
    // 1000 becomes (3, 1000, -2) in the world.
    Utils::PartBreakOff(aileron, 50.0f, {0, 0, 200});
    EXPECT_EQ(aileron->name, "Aileron_free");
    EXPECT_EQ(aileron->transform()->parent(), nullptr);
    EXPECT_TRUE(VectorNear(aileron->transform()->position(), {3, 1000, -2}, 1e-3f));  // placement kept
    auto* body = aileron->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 50.0f);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.0f);
    EXPECT_TRUE(VectorNear(body->velocity(), {0, 0, 200}, 1e-4f));
    auto* timer = aileron->GetComponent<TimedDestroy>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->timeOut, 10.0f);

    Step(60, 0.1f);  // 6 s: falling
    ASSERT_TRUE(aileron);
    // Losing height shows that the new body has gravity on, unlike those made by Body.
    EXPECT_LT(aileron->transform()->position().y, 1000.0f);
    Step(45, 0.1f);  // 10.5 s
    EXPECT_FALSE(aileron);
}

TEST_F(PhysicsHelpersTest, PartBreakOffLeavesAPartWithABodyAlone) {
    GameObject* aircraft = Make("Jet");
    GameObject* tank = Make("DropTank", aircraft);
    tank->AddComponent<Rigidbody>()->mass = 300.0f;
    // A part that already has a Rigidbody is left as it is: name, parent and mass stay, and it
    // gets no timer. A part already broken off has a body as well, so the same rule covers a
    // second call.
    Utils::PartBreakOff(tank, 50.0f, {0, 0, 200});
    EXPECT_EQ(tank->name, "DropTank");
    EXPECT_EQ(tank->transform()->parent(), aircraft->transform());
    EXPECT_EQ(tank->GetComponent<TimedDestroy>(), nullptr);
    EXPECT_FLOAT_EQ(tank->GetComponent<Rigidbody>()->mass, 300.0f);
    Utils::PartBreakOff(nullptr, 50.0f, {});  // nothing to do
}

}  // namespace
}  // namespace sortie
