#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/FAtmosphere.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Vector3;

FAtmosphere Standard() {
    FAtmosphere a;
    a.Initialize();
    return a;
}

TEST(KitAtmosphere, LayersAndPressureTable) {
    struct Case {
        double h, T, Ps;
    };
    const std::vector<Case> cases{
        {0, 288.15, 101325},   {1524, 288.15 - 0.0065 * 1524, 84300},
        {11000, 216.65, -1},   {15240, 216.65, 11600},
        {30000, 226.65, 5600}, {40000, 228.65 + 8000 * 0.0028, 5600},
        {19812, 216.65, 5600}, {25000, 216.65 + 5000 * 0.001, 5600},
    };
    for (const Case& c : cases) {
        FAtmosphere a = Standard();
        a.Compute(c.h, 0.0, 1.0);
        EXPECT_NEAR(a.T, c.T, 1e-9) << c.h;
        if (c.Ps > 0) {
            EXPECT_NEAR(a.Ps, c.Ps, 0.5) << c.h;
        }
        EXPECT_NEAR(a.ρ, a.Ps / (287.05 * a.T), 1e-12);
    }
}

TEST(KitAtmosphere, HeightOutsideTheLayersKeepsTheLastLapseRate) {
    FAtmosphere a = Standard();
    a.Compute(25000, 0, 0);  // lapse 0.001
    a.Compute(-500, 0, 0);
    EXPECT_NEAR(a.T, 288.15 - 500 * 0.001, 1e-9);
    a.Compute(50000, 0, 0);
    EXPECT_NEAR(a.T, 288.15 + 50000 * 0.001, 1e-9);
}

TEST(KitAtmosphere, SeaLevelReadouts) {
    FAtmosphere a = Standard();
    a.Compute(0.0, 100.0, 2.0);
    EXPECT_NEAR(a.ρ, 1.225, 1e-3);
    EXPECT_NEAR(a.a, 340.29, 0.01);
    EXPECT_NEAR(a.M, 100.0 / a.a, 1e-12);
    EXPECT_NEAR(a.g, 9.8102, 1e-9);
    EXPECT_NEAR(a.μ, 1.789e-5, 1e-8);
    EXPECT_NEAR(a.Vc, 100.0, 0.01);  // calibrated equals true airspeed at sea level
    EXPECT_NEAR(a.Ve, 100.0, 0.01);
    EXPECT_NEAR(a.Tt, 288.15 + 100.0 * 100.0 / (2 * 1004.7), 0.05);
    EXPECT_NEAR(a.Rec, a.Rex * 2.0, 1e-6);
    // Default wind: 1 m/s toward heading 1 degree.
    EXPECT_NEAR(a.m_wind.x, std::cos(M_PI / 180), 1e-12);
    EXPECT_NEAR(a.m_wind.y, std::sin(M_PI / 180), 1e-12);
}

TEST(KitAtmosphere, CalibratedAirspeedFallsWithHeight) {
    struct Case {
        double h, V, minKnots, maxKnots;
    };
    // 250 m/s true at 6096 m (20,000 ft) is about 360 knots indicated.
    for (const Case& c : std::vector<Case>{{6096, 250, 345, 370}, {3048, 150, 245, 260}}) {
        FAtmosphere a = Standard();
        a.Compute(c.h, c.V, 0);
        EXPECT_GT(a.Vc * 1.94384, c.minKnots) << c.h;
        EXPECT_LT(a.Vc * 1.94384, c.maxKnots) << c.h;
    }
}

// A climb at constant true airspeed through the tropopause: the calibrated airspeed changes smoothly, with no step
// where the 216.65 K layer begins (it used to drop by 13 % there). It need not fall at every height: the pressure
// table is flat at each of its keys while the temperature still falls below 11 000 m.
TEST(KitAtmosphere, CalibratedAirspeedIsContinuousAcrossElevenThousandMetres) {
    FAtmosphere a = Standard();
    a.Compute(10999.99, 250, 0);
    const double below = a.Vc;
    EXPECT_NEAR(a.a0, 340.29, 0.01);
    a.Compute(11000.0, 250, 0);
    EXPECT_NEAR(a.a0, 340.29, 0.01);  // the sea-level speed of sound in every layer
    EXPECT_NEAR(a.Vc, below, 1e-4 * below);
    a.Compute(10500, 250, 0);
    double previous = a.Vc;
    for (double h = 10510; h <= 11500; h += 10) {
        a.Compute(h, 250, 0);
        EXPECT_NEAR(a.Vc, previous, 0.002 * previous) << h;  // at most 0.2 % per 10 m
        previous = a.Vc;
    }
    EXPECT_LT(previous, below);  // lower over the kilometre
    // The layers above meet without a step too.
    for (double h : {20000.0, 32000.0}) {
        a.Compute(h - 0.01, 250, 0);
        const double under = a.Vc;
        a.Compute(h, 250, 0);
        EXPECT_NEAR(a.Vc, under, 1e-4 * under) << h;
    }
}

// The wind's direction follows its heading whenever the heading changes.
TEST(KitAtmosphere, InternalWindFollowsItsHeading) {
    FAtmosphere a = Standard();
    for (const double heading : {1.0, 90.0, 90.0, -135.0, 1.0}) {
        a.m_ψw = heading;
        a.m_windSpeed = 12.0;
        a.Compute(500.0, 100.0, 1.0);
        const double ψ = heading * M_PI / 180.0;
        EXPECT_DOUBLE_EQ(a.m_wind.x, 12.0 * std::cos(ψ)) << heading;
        EXPECT_DOUBLE_EQ(a.m_wind.y, 12.0 * std::sin(ψ)) << heading;
    }
}

// The shear's power is kept while the height share and the mode stay; each change of either is read at once.
TEST(KitAtmosphere, WindShearFollowsTheHeightAndTheMode) {
    FAtmosphere a = Standard();
    a.m_windState = FAtmosphere::State::Off;
    a.m_wind = {6.0, -2.0, 0.0};
    using Mode = FAtmosphere::ShearMode;
    const struct {
        double height;
        Mode mode;
        double exponent;
    } steps[] = {{2500, Mode::ModeA, 0.143}, {1200, Mode::ModeA, 0.143}, {400, Mode::ModeA, 0.143},
                 {400, Mode::ModeB, 0.2},    {3000, Mode::ModeC, 0.3},   {700, Mode::ModeC, 0.3}};
    for (const auto& s : steps) {
        a.m_shearMode = s.mode;
        a.Compute(s.height, 100.0, 1.0);
        const double power = std::pow(std::min(s.height, 1000.0) / 1000.0, s.exponent);
        EXPECT_EQ(a.m_shear.x, 6.0 * power) << s.height << " " << s.exponent;
        EXPECT_EQ(a.m_shear.y, -2.0 * power) << s.height << " " << s.exponent;
    }
    a.Compute(-10.0, 100.0, 1.0);
    EXPECT_EQ(a.m_shear.x, 0.0);
}

TEST(KitAtmosphere, NoiseIsRepeatable) {
    FAtmosphere a = Standard(), b = Standard();
    for (int i = 0; i < 10; ++i) {
        a.Compute(100, 50, 1);
        b.Compute(100, 50, 1);
    }
    EXPECT_DOUBLE_EQ(a.noise().x, b.noise().x);
    EXPECT_DOUBLE_EQ(a.noise().z, b.noise().z);
    EXPECT_TRUE(std::isfinite(a.noise().y));
}

// The draws are made when read, from the state the step left: reading them (or not) must not change later steps,
// each step must give new draws, and a step's draws keep the means and deviations it was computed with.
TEST(KitAtmosphere, NoiseIsEachStepsOwnDraw) {
    FAtmosphere read = Standard(), unread = Standard();
    EXPECT_EQ(read.noise().x, 0.0);  // nothing drawn yet
    std::vector<double> seen;
    for (int i = 0; i < 40; ++i) {
        read.Compute(100, 50, 1);
        unread.Compute(100, 50, 1);
        if (i % 3 == 0) {
            const Vector n = read.noise();
            seen.push_back(n.x);
            EXPECT_NE(n.x, n.y) << i;
            EXPECT_NE(n.y, n.z) << i;
        }
    }
    const Vector r = read.noise(), u = unread.noise();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.x), std::bit_cast<std::uint64_t>(u.x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.y), std::bit_cast<std::uint64_t>(u.y));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.z), std::bit_cast<std::uint64_t>(u.z));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a step repeated an earlier draw";

    // Shape changed after the step: the step's draws stay as computed; the next step uses the new shape.
    const Vector before = read.noise();
    read.meanA = 50.0;
    read.deviationB = 0.0;
    EXPECT_EQ(read.noise().x, before.x);
    EXPECT_EQ(read.noise().y, before.y);
    read.Compute(100, 50, 1);
    EXPECT_EQ(read.noise().y, read.meanB);  // no deviation: the mean itself
    EXPECT_GT(read.noise().x, 40.0);
}

// Over many steps each channel is a normal draw of its own mean and deviation.
TEST(KitAtmosphere, NoiseChannelsFollowTheirMeansAndDeviations) {
    FAtmosphere a = Standard();
    a.meanA = 0.5;
    a.deviationA = 2.0;
    a.meanB = -1.0;
    a.deviationB = 0.5;
    a.meanC = 3.0;
    a.deviationC = 1.0;
    constexpr int kSteps = 4000;
    double sum[3] = {}, squares[3] = {}, cross = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        a.Compute(100, 50, 1);
        const Vector n = a.noise();
        const double v[3] = {n.x, n.y, n.z};
        for (int k = 0; k < 3; ++k) {
            sum[k] += v[k];
            squares[k] += v[k] * v[k];
        }
        cross += (n.x - a.meanA) * (n.z - a.meanC);
    }
    struct Channel {
        double mean, deviation;
    };
    const Channel channels[3] = {{a.meanA, a.deviationA}, {a.meanB, a.deviationB}, {a.meanC, a.deviationC}};
    for (int k = 0; k < 3; ++k) {
        const double mean = sum[k] / kSteps;
        const double deviation = std::sqrt(squares[k] / kSteps - mean * mean);
        // Five standard errors of the estimates.
        EXPECT_NEAR(mean, channels[k].mean, 5.0 * channels[k].deviation / std::sqrt(kSteps)) << k;
        EXPECT_NEAR(deviation, channels[k].deviation, 5.0 * channels[k].deviation / std::sqrt(2.0 * kSteps)) << k;
    }
    // Independent channels: no correlation beyond the sampling noise.
    EXPECT_LT(std::abs(cross / kSteps / (a.deviationA * a.deviationC)), 5.0 / std::sqrt(kSteps));
}

TEST(KitAtmosphere, NothingBeforeInitialize) {
    FAtmosphere a;
    a.Compute(0, 100, 1);
    EXPECT_DOUBLE_EQ(a.ρ, 0.0);
}

class FlightStateTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        Make("SeaLevel")->tag = "SeaLevel";
        world.FindWithTag("SeaLevel")->transform()->SetPosition(Vector3(0, -100, 0));
        root = Make("Jet");
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        aircraft = root->AddComponent<Controller>();
        aircraft->m_rigidbody = body;
        aircraft->emptyWeight = 8000.0f;
        core = Make("Core", root)->AddComponent<SkyralisCore>();
        core->controller = aircraft;
        aircraft->m_core = core;
    }

    SkyralisTank* Tank(const char* name, SkyralisTank::TankType type, Vector3 at, float kg) {
        auto* t = Make(name, root)->AddComponent<SkyralisTank>();
        t->transform()->SetLocalPosition(at);
        t->tankType = type;
        t->mode = SkyralisTank::Mode::Static;
        t->_capacity = kg;
        t->Initialize();
        aircraft->m_fuelTanks.emplace_back(t);
        return t;
    }

    void Fly(const Vector3& velocity, const Quaternion& attitude, int steps = 1) {
        root->transform()->SetRotation(attitude);
        body->SetVelocity(velocity);
        for (int i = 0; i < steps; ++i)
            core->Compute(0.02);
    }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    Controller* aircraft = nullptr;
    SkyralisCore* core = nullptr;
};

TEST_F(FlightStateTest, WithoutSeaLevelNothingIsComputed) {
    world.DestroyImmediate(world.FindWithTag("SeaLevel"));
    core->Initialize();
    EXPECT_FALSE(core->initialized);
    EXPECT_TRUE(log.Contains("SeaLevel"));
    core->Compute(0.02);
    EXPECT_DOUBLE_EQ(core->V, 0.0);
}

TEST_F(FlightStateTest, AnglesSpeedsAndHeight) {
    core->m_atmosphere.m_windState = FAtmosphere::State::Off;
    core->Initialize();
    root->transform()->SetPosition(Vector3(0, 900, 0));
    // Nose 5 degrees up, flying level toward the north at 100 m/s.
    Fly(Vector3(0, 0, 100), Quaternion::Euler(-5, 0, 0), 2);
    EXPECT_NEAR(core->θ, 5.0, 1e-3);
    EXPECT_NEAR(core->α, 5.0, 1e-3);
    EXPECT_NEAR(core->γ, 0.0, 1e-3);
    EXPECT_NEAR(core->V, 100.0, 1e-3);
    EXPECT_NEAR(core->Vkts, 194.384, 1e-3);
    EXPECT_NEAR(core->z, 1000.0, 1e-3);
    EXPECT_DOUBLE_EQ(core->m_height, core->z);
    EXPECT_NEAR(core->ρ, core->m_atmosphere.ρ, 1e-12);
    EXPECT_NEAR(core->Qdyn, 0.5 * core->ρ * 100 * 100, 1.0);
    // Heading east, banked 20 degrees right, sliding: heading, bank and sideslip (the slip seen across the
    // banked lateral axis).
    Fly(Vector3(100, 0, 5), Quaternion::Euler(0, 90, -20), 1);
    EXPECT_NEAR(core->ψ, 90.0, 1e-3);
    EXPECT_NEAR(core->ф, 20.0, 1e-3);
    EXPECT_NEAR(std::abs(core->β), std::asin(5.0 * std::cos(M_PI / 9) / std::sqrt(10025.0)) * 57.29578, 0.01);
}

TEST_F(FlightStateTest, StandingStillStaysFinite) {
    core->Initialize();
    Fly(Vector3::zero(), Quaternion::identity(), 3);
    EXPECT_TRUE(std::isfinite(core->αRad));
    EXPECT_TRUE(std::isfinite(core->β));
    EXPECT_TRUE(std::isfinite(core->V));
}

TEST_F(FlightStateTest, TurnRateAndRadius) {
    core->Initialize();
    struct Case {
        double bank;
        bool turning;
    };
    // Banked 60 degrees: R = Vk² / (11.26 tan 60) ft, ω = tan 60 x 1091 / Vk, Vk in knots.
    for (const Case& c : std::vector<Case>{{0, false}, {60, true}, {-60, true}}) {
        Fly(Vector3(0, 0, 200), Quaternion::Euler(0, 0, static_cast<float>(-c.bank)), 2);
        EXPECT_NEAR(core->ф, c.bank, 1e-3);
        if (!c.turning) {
            EXPECT_DOUBLE_EQ(core->ωф, 0.0);
            EXPECT_DOUBLE_EQ(core->Rф, 0.0);
            continue;
        }
        EXPECT_NEAR(std::abs(core->ωф), std::tan(M_PI / 3) * 1091 / core->Vkts, 1e-3) << c.bank;
        EXPECT_EQ(core->ωф < 0, c.bank < 0);
        const double expectedR = core->Vkts * core->Vkts / (11.26 * std::tan(M_PI / 3)) * 0.3048;
        EXPECT_NEAR(core->Rф, expectedR, expectedR * 1e-4) << c.bank;  // a left turn has the same radius
    }
}

TEST_F(FlightStateTest, LoadFactorSettlesAtOneInLevelFlightAndRisesInAPull) {
    core->Initialize();
    Fly(Vector3(0, 0, 150), Quaternion::identity(), 300);
    EXPECT_DOUBLE_EQ(core->n, 1.0);
    // Pitching up at 0.2 rad/s at 150 m/s: 30 m/s² more, about 4 g in all.
    body->SetAngularVelocity(Vector3(-0.2f, 0, 0));
    for (int i = 0; i < 300; ++i)
        core->Compute(0.02);
    EXPECT_NEAR(core->n, 1.0 + 150 * 0.2 / 9.81, 0.15);
}

TEST_F(FlightStateTest, MassAndCentreFollowInternalFuelOnly) {
    Tank("Internal", SkyralisTank::TankType::Internal, Vector3(0, 0, 2), 2000);
    auto* drop = Tank("DropTank", SkyralisTank::TankType::External, Vector3(0, 0, -3), 1000);
    core->functionality = SkyralisCore::SystemType::Advanced;
    core->Initialize();
    EXPECT_FLOAT_EQ(body->mass, 10000.0f);
    EXPECT_FLOAT_EQ(aircraft->currentWeight, 10000.0f);
    EXPECT_FLOAT_EQ(core->fuelLoad, 2000.0f);
    // Centre between the empty centre (the core at the root) and the internal tank, weighted by mass.
    EXPECT_TRUE(engine::test::VectorNear(body->centerOfMass(), Vector3(0, 0, 0.4f), 1e-4f));
    drop->_currentAmount = 0.0f;
    core->ComputeCG();
    EXPECT_FLOAT_EQ(body->mass, 10000.0f);
}

// The core writes the body's centre of mass only when it differs from the body's own: a centre that moved, or one
// that something else changed or reset, is written again.
TEST_F(FlightStateTest, BasicCentreOfMassFollowsTheCoreWheneverTheBodyDiffers) {
    core->Initialize();
    EXPECT_TRUE(body->customCenterOfMass());
    EXPECT_TRUE(engine::test::VectorNear(body->centerOfMass(), Vector3::zero(), 0.0f));
    const struct {
        const char* change;
        std::function<void()> apply;
        Vector3 expected;
    } cases[] = {
        {"the core moved", [&] { core->transform()->SetLocalPosition(Vector3(0, 0.5f, 1.25f)); }, {0, 0.5f, 1.25f}},
        {"written elsewhere", [&] { body->SetCenterOfMass(Vector3(3, 3, 3)); }, {0, 0.5f, 1.25f}},
        {"reset to the colliders'", [&] { body->ResetCenterOfMass(); }, {0, 0.5f, 1.25f}},
        {"the core moved back", [&] { core->transform()->SetLocalPosition(Vector3::zero()); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        c.apply();
        core->ComputeCG();
        EXPECT_TRUE(body->customCenterOfMass()) << c.change;
        EXPECT_EQ(body->centerOfMass().x, c.expected.x) << c.change;
        EXPECT_EQ(body->centerOfMass().y, c.expected.y) << c.change;
        EXPECT_EQ(body->centerOfMass().z, c.expected.z) << c.change;
    }
}

// The root's Euler angles are worked out once per rotation: every new rotation, however small the change, reads
// exactly what the transform gives.
TEST_F(FlightStateTest, RootEulerAnglesFollowEveryRotation) {
    core->Initialize();
    engine::Transform* rt = root->transform();
    const Quaternion turns[] = {Quaternion::identity(),           Quaternion::Euler(-5, 30, 10),
                                Quaternion::Euler(-5, 30, 10),    Quaternion::Euler(0, 90, -20),
                                Quaternion::Euler(89.9f, -45, 0), Quaternion::Euler(0, 0, 1e-6f)};
    for (const Quaternion& q : turns) {
        rt->SetRotation(q);
        const Vector3 kept = core->RootEulerAngles();
        const Vector3 fresh = rt->eulerAngles();
        EXPECT_EQ(kept.x, fresh.x);
        EXPECT_EQ(kept.y, fresh.y);
        EXPECT_EQ(kept.z, fresh.z);
    }
    // The step reads them too: its heading is the fresh one after a turn.
    Fly(Vector3(0, 0, 100), Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(core->ψ, 45.0, 1e-3);
    Fly(Vector3(0, 0, 100), Quaternion::Euler(0, 120, 0));
    EXPECT_NEAR(core->ψ, 120.0, 1e-3);
}

// The body's motion in its own frame is shared by the surfaces of one step: a change of any input gives the
// freshly turned values, bit for bit.
TEST_F(FlightStateTest, BodyMotionFollowsEachOfItsInputs) {
    struct Inputs {
        Quaternion rotation;
        Vector3 origin, air, spin, centre;
    };
    const Inputs base{Quaternion::Euler(10, 20, 30), {1, 2, 3}, {0, 5, 200}, {0.1f, -0.2f, 0.3f}, {0, 0, 0.5f}};
    const struct {
        const char* change;
        std::function<void(Inputs&)> apply;
    } cases[] = {
        {"nothing", [](Inputs&) {}},
        {"rotation", [](Inputs& i) { i.rotation = Quaternion::Euler(10, 20, 31); }},
        {"origin", [](Inputs& i) { i.origin.y += 100; }},
        {"air velocity", [](Inputs& i) { i.air.z = 201; }},
        {"angular velocity", [](Inputs& i) { i.spin.x = -0.5f; }},
        {"centre of mass", [](Inputs& i) { i.centre.z = 0.25f; }},
        {"a zero's sign", [](Inputs& i) { i.air.x = -0.0f; }},
    };
    core->MotionInBody(base.rotation, base.origin, base.air, base.spin, base.centre);
    for (const auto& c : cases) {
        Inputs in = base;
        c.apply(in);
        const SkyralisCore::BodyMotion& m = core->MotionInBody(in.rotation, in.origin, in.air, in.spin, in.centre);
        const Quaternion toBody = Quaternion::Inverse(in.rotation);
        for (const auto& [got, want] :
             {std::pair{m.airInBody, toBody * in.air}, std::pair{m.spinInBody, toBody * in.spin},
              std::pair{m.worldCentre, in.origin + in.rotation * in.centre}}) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.x), std::bit_cast<std::uint32_t>(want.x)) << c.change;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.y), std::bit_cast<std::uint32_t>(want.y)) << c.change;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.z), std::bit_cast<std::uint32_t>(want.z)) << c.change;
        }
        core->MotionInBody(base.rotation, base.origin, base.air, base.spin, base.centre);
    }
}

TEST_F(FlightStateTest, SetUpAppliesTheManualTensorAndRateLimit) {
    core->tensorMode = SkyralisCore::TensorMode::Manual;
    core->Initialize();
    EXPECT_TRUE(engine::test::VectorNear(body->inertiaTensor(), Vector3(5000, 8000, 2000), 1e-3f));
    EXPECT_NEAR(body->maxAngularVelocity, 200 * M_PI / 180, 1e-5);
    EXPECT_NE(core->transform()->Find("_current_cog"), nullptr);
    EXPECT_EQ(core->gameObject()->name, "_empty_cog");
}

}  // namespace
}  // namespace sortie
