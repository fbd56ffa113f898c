// One surface on a small body flying without gravity: the surface's angle of attack, coefficients and force.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SectionTables.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Vector3;

class SimAirfoilTest : public engine::test::EngineTest {
protected:
    static constexpr float kMass = 1e6f;  // heavy: its own lift hardly changes the air it meets

    void SetUp() override {
        Make("SeaLevel")->tag = "SeaLevel";
        root = Make("Jet");
        body = root->AddComponent<engine::Rigidbody>();
        body->mass = kMass;
        body->useGravity = false;
        body->angularDrag = 0.0f;
        aircraft = root->AddComponent<SimAircraft>();
        air = root->AddComponent<SimAtmosphere>();
        air->aircraft = aircraft;
        aircraft->myRigid = body;
        aircraft->transformCG = Make("CG", root)->transform();
        surface = Make("Wing", root)->AddComponent<SimAirfoil>();
        surface->aircraft = aircraft;
        surface->atmosphere = air;
        surface->wingArea = 2.0f;
        surface->setCl(section_tables::PlateLift());
        surface->setCd(section_tables::PlateDrag());
        aircraft->alphaProbe = surface;
    }

    // The body moving at speed along a direction, the surface turned by its Euler angles; three frames, so that
    // the body has published its air velocity from a physics step and the surface has worked on it.
    void Fly(const Vector3& velocity, const Vector3& surfaceEuler = Vector3::zero()) {
        surface->transform()->SetLocalRotation(Quaternion::Euler(surfaceEuler));
        body->SetVelocity(velocity);
        Step(3);
    }
    float Q(float speed) const { return 0.5f * air->density * speed * speed; }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    SimAircraft* aircraft = nullptr;
    SimAtmosphere* air = nullptr;
    SimAirfoil* surface = nullptr;
};

// Air from below the surface is a positive angle; the lift is normal to the air, the drag along it.
TEST_F(SimAirfoilTest, LiftAndDragFromTheAngleOfTheAir) {
    const float a = 5.0f * engine::Mathf::Deg2Rad;
    Fly(Vector3(0, -100.0f * std::sin(a), 100.0f * std::cos(a)));
    Step();
    EXPECT_NEAR(surface->alpha, 5.0f, 1e-3f);
    EXPECT_NEAR(surface->cl_0, 0.524f, 1e-4f);
    EXPECT_NEAR(surface->cd, 0.047f, 1e-4f);
    const float fwd = 100.0f * std::cos(a);
    EXPECT_NEAR(surface->lift, 0.5f * air->density * fwd * fwd * 0.524f * 2.0f, 0.5f);
    EXPECT_NEAR(surface->drag, Q(100.0f) * 0.047f * 2.0f, 0.05f);
    EXPECT_NEAR(Vector3::Dot(surface->liftVector.normalized(), body->velocity().normalized()), 0.0f, 1e-4f);
    EXPECT_GT(surface->liftVector.y, 0.0f);
    EXPECT_NEAR(Vector3::Dot(surface->dragVector.normalized(), body->velocity().normalized()), -1.0f, 1e-4f);
}

// The lookup clamps at maxAlpha; the published angle does not.
TEST_F(SimAirfoilTest, ASteepAngleReadsTheTableAtMaxAlphaButReportsItself) {
    const float a = 30.0f * engine::Mathf::Deg2Rad;
    Fly(Vector3(0, -100.0f * std::sin(a), 100.0f * std::cos(a)));
    Step();
    EXPECT_NEAR(surface->alpha, 30.0f, 1e-3f);
    EXPECT_EQ(surface->cl_0, SimAirfoil::lookUp(22, section_tables::PlateLift().get()));
    EXPECT_NEAR(aircraft->alpha, 30.0f, 1e-3f);  // the body copies its probe on the slow tick
}

TEST_F(SimAirfoilTest, ControlFlapSpoilerAndDamageTerms) {
    surface->alpha_control = 2.0f;
    surface->alpha_trim = 1.0f;
    surface->control_damage = 0.5f;  // half the control: 1 degree of the 2
    surface->controlTab = 0.2f;      // half of it: 0.1
    surface->flap_constant = 0.3f;
    surface->flaps_damage = 0.5f;
    surface->spoiler_constant = 0.2f;
    aircraft->airfoils_cl_offset = 0.05f;
    aircraft->airfoils_cd_offset = 0.01f;
    Fly(Vector3(0, 0, 100));
    EXPECT_NEAR(surface->alpha, -2.0f, 1e-4f);
    const float table = SimAirfoil::lookUp(-2, section_tables::PlateLift().get());
    EXPECT_NEAR(surface->cl, table + 0.15f - 0.03f + 0.05f - 0.1f, 1e-4f);
    EXPECT_NEAR(surface->cd, SimAirfoil::lookUp(-2, section_tables::PlateDrag().get()) + 0.15f + 0.2f + 0.01f, 1e-4f);
}

TEST_F(SimAirfoilTest, AirFromBehindLiftsNothingButStillDrags) {
    for (bool noNegativeLift : {false, true}) {
        surface->noNegativeLift = noNegativeLift;
        Fly(Vector3(0, 0, -50));
        EXPECT_EQ(surface->fwdWingAir, 0.0f);
        EXPECT_EQ(surface->lift, 0.0f);
        if (noNegativeLift)
            EXPECT_EQ(surface->drag, 0.0f);
        else
            EXPECT_NEAR(surface->drag, Q(50.0f) * 0.009f * 2.0f, 0.01f);
    }
}

TEST_F(SimAirfoilTest, AFinWhoseRightAxisPointsUpLiftsSideways) {
    const float b = 4.0f * engine::Mathf::Deg2Rad;
    Fly(Vector3(100.0f * std::sin(b), 0, 100.0f * std::cos(b)), Vector3(0, 0, 90));
    Step();
    EXPECT_NEAR(surface->alpha, 4.0f, 1e-3f);  // sideslip to the right is air from the fin's "below"
    EXPECT_LT(surface->liftVector.x, 0.0f);    // pushes the tail to the left: the nose follows the slip
    EXPECT_NEAR(surface->liftVector.y, 0.0f, 1e-3f);
}

TEST_F(SimAirfoilTest, ReversedLiftPointsTheOtherWay) {
    surface->reverseLiftVector = true;
    surface->alpha_trim = -5.0f;
    Fly(Vector3(0, 0, 100));
    EXPECT_GT(surface->lift, 0.0f);
    EXPECT_LT(surface->liftVector.y, 0.0f);
}

// Yawing speeds up the surfaces on the outside of the turn.
TEST_F(SimAirfoilTest, AYawRateChangesTheForwardAirOfAnOffsetSurface) {
    surface->transform()->SetLocalPosition(Vector3(4, 0, 0));
    body->SetAngularVelocity(Vector3(0, 0.5f, 0));
    Fly(Vector3(0, 0, 100));
    EXPECT_NEAR(surface->fwdWingAir, 100.0f - 0.5f * 4.0f, 0.05f);
}

// The force is added once per frame and acts over the steps that follow; scaled by the frame's share of a step it
// gives the same momentum at 30 and 60 frames a second (unscaled it would be 0.6 and 1.2 times).
TEST_F(SimAirfoilTest, TheLiftDoesNotDependOnTheFrameRate) {
    std::vector<float> impulse;
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        engine::World fresh;
        fresh.MakeCurrent();
        engine::GameObject* sea = fresh.CreateGameObject("SeaLevel");
        sea->tag = "SeaLevel";
        engine::GameObject* jet = fresh.CreateGameObject("Jet");
        auto* rb = jet->AddComponent<engine::Rigidbody>();
        rb->mass = 1e6f;  // heavy: the lift hardly changes the air's angle
        rb->useGravity = false;
        rb->angularDrag = 0.0f;
        rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
        auto* ac = jet->AddComponent<SimAircraft>();
        auto* at = jet->AddComponent<SimAtmosphere>();
        at->aircraft = ac;
        ac->myRigid = rb;
        auto* wing = fresh.CreateGameObject("Wing", jet->transform())->AddComponent<SimAirfoil>();
        wing->aircraft = ac;
        wing->atmosphere = at;
        wing->wingArea = 10.0f;
        wing->alpha_trim = -5.0f;
        wing->setCl(section_tables::PlateLift());
        rb->SetVelocity(Vector3(0, 0, 100));
        for (int i = 0; i < static_cast<int>(std::lround(1.0f / frame)); ++i)
            fresh.Step(frame);
        const float before = rb->velocity().y;
        for (int i = 0; i < static_cast<int>(std::lround(2.0f / frame)); ++i)
            fresh.Step(frame);
        impulse.push_back((rb->velocity().y - before) * rb->mass);
        world.MakeCurrent();
    }
    const float expected = 2.0f * 0.5f * 1.1145f * 100.0f * 100.0f * 0.524f * 10.0f;  // N s over 2 s
    EXPECT_NEAR(impulse[0], expected, 0.01f * expected);
    EXPECT_NEAR(impulse[1], expected, 0.01f * expected);
}

TEST_F(SimAirfoilTest, AnAISurfaceIsFlownOnlyByTheMasterClient) {
    surface->SetAIAircraft();
    surface->alpha_trim = -5.0f;
    Fly(Vector3(0, 0, 100));
    Step(5);
    EXPECT_EQ(surface->lift, 0.0f);
    engine::NetClient& net = engine::NetClient::Current();
    net.SetOfflineMode(true);
    ASSERT_TRUE(net.CreateRoom("test"));
    Step(2);
    ASSERT_TRUE(net.isMasterClient());
    Step();
    EXPECT_GT(surface->lift, 0.0f);
}

TEST_F(SimAirfoilTest, AContentMaxAlphaBeyondTheTableIsBoundedAtLoad) {
    engine::GameObject* tail = Make("Tail", root, false);
    auto* steep = tail->AddComponent<SimAirfoil>();
    steep->maxAlpha = 25.0f;
    steep->aircraft = aircraft;
    steep->atmosphere = air;
    steep->setCl(section_tables::Naca64215LiftEasy());
    tail->SetActive(true);
    EXPECT_EQ(steep->maxAlpha, SimAirfoil::kMaxAlphaBound);
    EXPECT_TRUE(log.Contains("SimAirfoil on Tail: maxAlpha 25 is outside 0..22.9; 22.9 is used")) << log.Dump();
    for (float a : {24.0f, 23.0f, -23.0f, -30.0f}) {
        const float cl = steep->getCl(a);
        EXPECT_NEAR(std::fabs(cl), a > 0 ? 1.162f : 1.066f, 1e-5f) << a;
    }
}

TEST_F(SimAirfoilTest, LosingASurfaceFreesTheBodysRotation) {
    Step();
    EXPECT_FALSE(aircraft->aircraftInstable);
    surface->SetEnabled(false);  // disabled on an intact aircraft: nothing
    EXPECT_FALSE(aircraft->aircraftInstable);
    root->name = "Jet_downed";
    surface->SetEnabled(true);
    surface->SetEnabled(false);
    EXPECT_TRUE(aircraft->aircraftInstable);
    aircraft->aircraftInstable = false;
    world.DestroyImmediate(surface->gameObject());
    EXPECT_TRUE(aircraft->aircraftInstable);
    Step(3);
    EXPECT_EQ(body->angularDrag, 0.0f);
}

}  // namespace
}  // namespace sortie
