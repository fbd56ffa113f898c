// The core's height above ground measured only where its readers can tell: the same flights flown with the ground
// looked for at every step and only where it is read give the same motion, flight state and readers' answers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponJETT.h"
#include "tests/flightkit/F16CFlightTest.h"
#include "tests/flightkit/FlightBits.h"
#include "tests/support/TestName.h"

namespace sortie::test {
namespace {

// One frame of a flight: the motion and flight state to the bit, AGL, the height its readers compare it with, and
// what each reader made of it.
struct Sample {
    std::vector<std::uint64_t> bits;
    float agl = 0;
    double read = 0;
    std::vector<bool> answers;  // per surface taking ground effect: near the ground; then the jettison: too low
};

struct Flight {
    std::vector<Sample> samples;
    std::uint64_t bounded = 0;  // rays down answered from the bounds
};

class KitGroundHeightTest : public F16CFlightTest {
public:
    struct Scenario {
        const char* name;
        float seconds;
        std::function<void(KitGroundHeightTest&)> start;
        std::function<Controls(KitGroundHeightTest&, float)> pilot;
    };
    static const std::vector<Scenario>& Scenarios();

    // Past the ground's north edge (z 10 000), a water slab 2 km wide; nothing beyond it.
    void Water() {
        GameObject* water = w->CreateGameObject("Water");
        water->SetLayer(4);
        water->transform()->SetPosition(Vector3(0, -1, 11000));
        water->AddComponent<engine::BoxCollider>()->size = Vector3(20000, 2, 2000);
    }

    // The jettison pressed: it drops the bombs when the jet is high enough.
    void Jettison() {
        if (WeaponJETT* j = root->GetComponentInChildren<WeaponJETT>()) j->InteractableObjectUpdate();
    }

    Flight FlyScenario(const Scenario& s, bool whenRead) {
        engine::World fresh;
        Open(fresh);
        Water();
        s.start(*this);
        core->measureGroundWhenRead = whenRead;
        std::vector<engine::Ref<WeaponDrop>> drops;
        for (WeaponDrop* d : root->GetComponentsInChildren<WeaponDrop>(true))
            drops.emplace_back(d);
        std::vector<const SkyralisAerofoil*> surfaces;
        for (const auto& ref : jet->m_wings)
            if (ref && ref->groundEffect == SkyralisAerofoil::GroundEffectState::Consider)
                surfaces.push_back(ref.get());
        const WeaponJETT* jettison = root->GetComponentInChildren<WeaponJETT>();
        Flight f;
        Fly(
            s.seconds, [&](float t) { return s.pilot(*this, t); },
            [&](float) {
                Sample m;
                Put(m.bits, body->position());
                Put(m.bits, body->velocity());
                Put(m.bits, body->angularVelocity());
                const Quaternion q = body->rotation();
                for (float c : {q.x, q.y, q.z, q.w})
                    Put(m.bits, c);
                for (double v : {core->z, core->V, core->α, core->β, core->n, core->ρ, core->θ, core->ф})
                    Put(m.bits, v);
                Put(m.bits, jet->m_grounded);
                for (const auto& d : drops)
                    Put(m.bits, d ? d.get()->transform()->position() : Vector3(-1, -1, -1));
                m.agl = core->AGL;
                m.read = core->HeightRead();
                for (const SkyralisAerofoil* a : surfaces)
                    m.answers.push_back(core->AGL < 2.0 * a->m_span);
                if (jettison != nullptr) m.answers.push_back(core->AGL < jettison->min_JETT_AGL);
                f.samples.push_back(std::move(m));
            });
        f.bounded = engine::PhysicsWorld::Of(fresh).downRaysBounded();
        w = &world;
        world.MakeCurrent();
        return f;
    }
};

const std::vector<KitGroundHeightTest::Scenario>& KitGroundHeightTest::Scenarios() {
    static const std::vector<Scenario> all = {
        {"takes off and climbs through the heights read", 45,
         [](KitGroundHeightTest& t) {
             t.Spawn(Vector3(0, 3, -1400));
             t.HotStart();
             t.jet->m_wheels.get()->ReleaseBrakes();
         },
         [](KitGroundHeightTest& t, float) {
             // Rotate at 145 kt to 10 degrees, then climb away to 400 m.
             if (t.core->z > 10.0) return LevelFlight(*t.core, 400, 120, 0.98f);
             Controls c{0, 0, 0, 0.98f};
             if (t.Knots() >= 145.0) c.pitch = t.core->θ < 10.0 ? 1.0f : 0.0f;
             return c;
         }},
        {"lands on the runway", 30,
         [](KitGroundHeightTest& t) {
             t.Spawn(Vector3(0, 50, -2100));
             t.HotStart();
             t.jet->m_wheels.get()->ReleaseBrakes();
             const float glide = static_cast<float>(3.0 * M_PI / 180.0);
             t.body->SetVelocity(Vector3(0, -75.0f * std::tan(glide), 75.0f));
         },
         [](KitGroundHeightTest& t, float) {
             Controls c;
             if (t.jet->m_grounded) return c;
             const double wheelsUp = t.core->z - 3.0;
             const double sink = t.body->velocity().y;
             const double path = 3.0 + std::tan(3.0 * M_PI / 180.0) * (-1200.0 - t.root->transform()->position().z);
             const double want = wheelsUp > 10 ? 0.004 * (path - t.core->z) + 0.02 * (-t.core->V * 0.0524 - sink)
                                               : 0.02 * (-(0.4 + 0.3 * wheelsUp) - sink);
             const double soft = std::clamp(want, -0.3, 0.3);
             c.pitch = static_cast<float>(std::copysign(std::sqrt(std::abs(soft) + 0.0101), soft));
             c.throttle =
                 wheelsUp > 1.0 ? static_cast<float>(std::clamp(0.45 + 0.05 * (75.0 - t.core->V), 0.05, 0.95)) : 0.0f;
             return c;
         }},
        {"presses the jettison low, climbing and high", 24, [](KitGroundHeightTest& t) { t.AirStart(40, 160); },
         [](KitGroundHeightTest& t, float time) {
             if (std::fmod(time, 0.5f) < t.frame) t.Jettison();
             return LevelFlight(*t.core, time < 4 ? 40.0 : time < 12 ? 16.0 : 150.0, 160, 0.7f);
         }},
        {"flies off the ground's edge, over the water and past it", 30,
         [](KitGroundHeightTest& t) {
             t.Spawn(Vector3(0, 40, 9400));
             t.GearUp();
             t.HotStart();
             t.body->SetVelocity(Vector3(0, 0, 150));
         },
         [](KitGroundHeightTest& t, float time) {
             return LevelFlight(*t.core, time < 8 ? 40.0 : time < 20 ? 14.0 : 60.0, 150, 0.6f);
         }},
        {"cruises high", 6, [](KitGroundHeightTest& t) { t.AirStart(5000, 250); },
         [](KitGroundHeightTest& t, float) { return LevelFlight(*t.core, 5000, 250, 0.6f); }},
    };
    return all;
}

class KitGroundHeightFlights : public KitGroundHeightTest, public ::testing::WithParamInterface<int> {};

TEST_P(KitGroundHeightFlights, FlyAsWithTheGroundMeasuredEveryStep) {
    const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
    const Flight every = FlyScenario(s, false);
    const Flight read = FlyScenario(s, true);
    ASSERT_EQ(every.samples.size(), read.samples.size());
    EXPECT_EQ(every.bounded, 0u) << s.name;
    // Each flight spends a while high enough above the ground, or off it, for the rays to be answered unseen.
    EXPECT_GT(read.bounded, 0u) << s.name;
    bool belowRead = false;
    for (std::size_t i = 0; i < every.samples.size(); ++i) {
        const Sample& a = every.samples[i];
        const Sample& b = read.samples[i];
        const std::string at = std::string(s.name) + ", frame " + std::to_string(i);
        ASSERT_EQ(a.bits, b.bits) << at;
        ASSERT_EQ(a.read, b.read) << at;
        ASSERT_EQ(a.answers, b.answers) << at;
        // AGL is the same, or at least the height read in both.
        if (a.agl < a.read || b.agl < b.read) {
            belowRead = true;
            ASSERT_EQ(a.agl, b.agl) << at;
        }
    }
    // Every flight but the high one spends some time where AGL is read, the height read being that of the readers.
    const bool high = every.samples.front().agl > 1000.0f;
    EXPECT_EQ(belowRead, !high) << s.name;
    EXPECT_GT(every.samples.front().read, 0.0) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KitGroundHeightFlights,
                         ::testing::Range(0, static_cast<int>(KitGroundHeightTest::Scenarios().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return engine::test::TestName(
                                 KitGroundHeightTest::Scenarios()[static_cast<std::size_t>(info.param)].name);
                         });

// The height read is that of the readers on board: twice the span of each surface taking ground effect, the
// jettison's least height; a reader changed is seen at the next step.
TEST_F(KitGroundHeightTest, TheHeightReadIsTheHighestOfTheReaders) {
    AirStart(3000, 200);
    double expect = 0.0;
    for (const auto& ref : jet->m_wings)
        if (ref && ref->groundEffect == SkyralisAerofoil::GroundEffectState::Consider)
            expect = std::max(expect, 2.0 * ref->m_span);
    WeaponJETT* jettison = root->GetComponentInChildren<WeaponJETT>();
    ASSERT_NE(jettison, nullptr);
    expect = std::max(expect, static_cast<double>(jettison->min_JETT_AGL));
    EXPECT_EQ(core->HeightRead(), expect);
    jettison->min_JETT_AGL = 2500.0f;
    EXPECT_EQ(core->HeightRead(), 2500.0);
    // Now the jettison reads AGL within the jet's height: the ground is measured at every step.
    const float before = core->AGL;
    Fly(1, [&](float) { return LevelFlight(*core, 3000, 200, 0.6f); });
    EXPECT_NE(core->AGL, before);
    EXPECT_NEAR(core->AGL, body->position().y, 5.0f);
    jettison->min_JETT_AGL = 20.0f;
    SkyralisAerofoil* wing = nullptr;
    for (const auto& ref : jet->m_wings)
        if (ref && ref->groundEffect == SkyralisAerofoil::GroundEffectState::Consider) wing = ref.get();
    ASSERT_NE(wing, nullptr);
    wing->groundEffect = SkyralisAerofoil::GroundEffectState::Neglect;
    EXPECT_LE(core->HeightRead(), expect);
    wing->groundEffect = SkyralisAerofoil::GroundEffectState::Consider;
    EXPECT_EQ(core->HeightRead(), expect);
}

}  // namespace
}  // namespace sortie::test
