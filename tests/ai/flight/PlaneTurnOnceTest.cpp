// An AI aircraft's step turning its local forces and torques, and its bank and pitch, with the one rotation it
// reads: the same flights flown that way and with the rotation read again for every push give the same motion,
// flight state and reports, to the bit, step by step.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/Plane.h"
#include "tests/flightkit/FlightBits.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {
namespace {

using engine::Quaternion;
using engine::Vector3;

struct Case {
    const char* name;
    Vector3 euler;                        // the start pose, degrees
    Vector3 command;                      // held each step
    std::function<void(Plane&)> prepare;  // damage, flaps and the like
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing parameter by
// its name; without it the struct would show as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// One flown case, copied out of its world so that two flights can be compared after both worlds
// are gone. The outer vector holds one entry per step.
struct Flight {
    std::vector<std::vector<std::uint64_t>> steps;
    std::vector<std::string> reports;
    // The limits start crossed over, so the first bank sample replaces both: a first angle of -30
    // gives low -30 and high -30, a spread of 0.
    float bankLow = 180.0f, bankHigh = -180.0f;
};

class PlaneTurnOnceTest : public engine::test::EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    // The flag is static and would carry over into later tests, and FlyCase leaves its own, since
    // destroyed, world as the last one made current.
    void TearDown() override {
        Plane::turnOnceAStep = true;
        world.MakeCurrent();
    }

    // Returns a value, so a failed setup is recorded with ADD_FAILURE and an empty Flight goes
    // back; the caller's step count then stops the test.
    static Flight FlyCase(const Case& c, bool once) {
        Plane::turnOnceAStep = once;
        Flight f;
        // Each flight gets its own world, so nothing from the first run can reach the second. The
        // capture is declared after it and is therefore destroyed before it.
        engine::World fresh;
        engine::test::LogCapture capture(fresh);
        fresh.MakeCurrent();
        const char* content = std::getenv("SORTIE_CONTENT");
        if (content == nullptr) {
            ADD_FAILURE() << "SORTIE_CONTENT names the content folder";
            return f;
        }
        engine::ContentLibrary::Install(fresh, content);
        fresh.CreateGameObject("SeaLevel")->tag = "SeaLevel";
        engine::GameObject* prefab = engine::Resources::Load("F16C_AI");
        if (prefab == nullptr) {
            ADD_FAILURE() << "no F16C_AI";
            return f;
        }
        const Quaternion pose = Quaternion::Euler(c.euler);
        engine::GameObject* root = fresh.Instantiate(prefab, Vector3(0.0f, 3000.0f, 0.0f), pose);
        auto* plane = root->GetComponent<Plane>();
        auto* body = root->GetComponent<engine::Rigidbody>();
        if (plane == nullptr || body == nullptr) {
            ADD_FAILURE() << "the prefab has no Plane on a body";
            return f;
        }
        plane->airStartSpeed = 220.0f;
        // Turning the forward vector by the pose starts the aircraft moving along its own nose,
        // whatever the case's attitude.
        body->SetVelocity(pose * Vector3(0.0f, 0.0f, 220.0f));
        // Cases without preparation hold nullptr, and calling an empty std::function throws.
        if (c.prepare) c.prepare(*plane);
        for (int i = 0; i < 300; ++i) {
            plane->SetControlInput(c.command);
            fresh.Step(kFrame);
            std::vector<std::uint64_t> s;
            // Both flights must append the values in this same order, because the comparison goes
            // position by position.
            Put(s, body->position());
            Put(s, body->velocity());
            Put(s, body->angularVelocity());
            Put(s, body->rotation());
            Put(s, plane->LocalGForce);
            Put(s, plane->EffectiveInput);
            Put(s, plane->bankAngle);
            Put(s, plane->pitchAngle);
            f.steps.push_back(s);
            f.bankLow = std::min(f.bankLow, plane->bankAngle);
            f.bankHigh = std::max(f.bankHigh, plane->bankAngle);
        }
        for (const auto& line : capture.lines())
            f.reports.push_back(line.text);
        return f;
    }
};

TEST_P(PlaneTurnOnceTest, FliesAsEveryPushReadingTheRotation) {
    const Case& c = GetParam();
    const Flight general = FlyCase(c, false);
    const Flight once = FlyCase(c, true);
    // Two flights that both failed in setup would be equal and empty, so the full length is
    // checked first.
    ASSERT_EQ(general.steps.size(), 300u);
    ASSERT_EQ(once.steps.size(), general.steps.size());
    // The aircraft turned through its bank: a rotation taken wrongly would show.
    EXPECT_GT(general.bankHigh - general.bankLow, 1.0f);
    // Stops at the first differing step, as each later state builds on it.
    for (std::size_t i = 0; i < general.steps.size(); ++i)
        ASSERT_EQ(once.steps[i], general.steps[i]) << "step " << i;
    EXPECT_EQ(once.reports, general.reports);
}

const Case kCases[] = {
    {"RolledClimbingTurn", {-10.0f, 40.0f, 30.0f}, {-0.6f, 0.2f, 0.5f}, nullptr},
    {"InvertedPush", {5.0f, -120.0f, 170.0f}, {0.4f, -0.3f, -0.8f}, nullptr},
    {"DamagedWithFlaps",
     {-20.0f, 75.0f, -45.0f},
     {-0.3f, 0.0f, 0.2f},
     [](Plane& p) {
         p.damageTorques = Vector3(2.0e4f, -1.5e4f, 3.0e4f);
         p.damageLiftFactor = 0.6f;
         p.damageThrustFactor = 0.7f;
         p.flapsDeployed = true;
         p.flapsRetractSpeed = 1.0e4f;
     }},
    {"DeadPilotTumbling",
     {30.0f, 10.0f, 60.0f},
     {-1.0f, 1.0f, 1.0f},
     [](Plane& p) {
         p.damageTorques = Vector3(-4.0e4f, 0.0f, 2.0e4f);
         p.PilotEjected();
     }},
    // A force the body refuses is reported as it was given.
    {"RefusedLift",
     {0.0f, 20.0f, 40.0f},
     {-0.5f, 0.0f, 0.5f},
     [](Plane& p) { p.damageLiftFactor = std::numeric_limits<float>::quiet_NaN(); }},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Flights, PlaneTurnOnceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sortie::test
