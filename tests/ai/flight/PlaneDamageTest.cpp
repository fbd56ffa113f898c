// What part damage does to an AI aircraft's handling: authority per axis, the rolling torque of unequal wings,
// thrust and lift, the pilot, and the decision to go down and eject.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/Plane.h"
#include "game/ai/flight/PlaneDamage.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

// The ejection seat as far as these tests need it.
class SeatProbe : public engine::Component {
public:
    // Counters start at zero and the time at -1, which stands for no ejection yet.
    int ejects = 0, crashReports = 0;
    double at = -1.0;
    void CrashReport() { ++crashReports; }
    void EjectNow() {
        ++ejects;
        at = world().time();
    }
};

}  // namespace
}  // namespace sortie

// The fixture never hands the seat to PlaneDamage, so the calls arrive by these registered names.
// A changed string would leave the counters at zero.
SORTIE_REGISTER(sortie::SeatProbe) {
    c.Method("EjectNow", &sortie::SeatProbe::EjectNow);
    c.Method("CrashReport", &sortie::SeatProbe::CrashReport);
}

namespace sortie {
namespace {

using engine::GameObject;

class PlaneDamageTest : public engine::test::EngineTest {
protected:
    // The aircraft is created inactive and activated only once its references and parts are wired,
    // so that no component starts with half-filled fields. The single step at the end lets
    // everything start with all parts whole.
    void SetUp() override {
        aircraft = Make("AI", nullptr, false);
        aircraft->transform()->SetPosition({0, 5000, 0});
        aircraft->AddComponent<engine::Rigidbody>()->useGravity = false;
        plane = aircraft->AddComponent<Plane>();
        model = aircraft->AddComponent<SimDamagablePart>();
        model->_unitType = 0;
        seat = aircraft->AddComponent<SeatProbe>();
        damage = aircraft->AddComponent<PlaneDamage>();
        damage->plane = plane;
        damage->simDamagablePart = model;
        // Only the roll axis has a maximum, so unequal wings show up as torque about z alone.
        damage->damageTorquesMax = {0, 0, 1000};
        const char* names[] = {"WingLeft", "WingRight", "Fin", "Elevators", "Engine", "Cockpit", "Fuselage"};
        PlaneDamage::Parts* groups[] = {&damage->wingsLeft, &damage->wingsRight, &damage->VStabilizers,
                                        &damage->Elevators, &damage->Engines,    &damage->PilotFuselages,
                                        &damage->Fuselages};
        // Names and groups are paired by index; the two arrays must keep the same order and
        // length. Each group gets exactly one part, so a group's average equals that part's
        // health.
        for (int i = 0; i < 7; ++i) {
            auto* part = Make(names[i], aircraft)->AddComponent<PartialDamageController>();
            parts[names[i]] = part;
            groups[i]->emplace_back(part);
        }
        aircraft->SetActive(true);
        Step();
    }

    // Changes the part only; handling follows at the next UpdateDamage. The name must be one of
    // those made in SetUp, because the map would otherwise insert a null pointer.
    void Health(const std::string& part, float percent) { parts[part]->myHealthPercentage = percent; }

    GameObject* aircraft = nullptr;
    Plane* plane = nullptr;
    SimDamagablePart* model = nullptr;
    SeatProbe* seat = nullptr;
    PlaneDamage* damage = nullptr;
    std::map<std::string, PartialDamageController*> parts;
};

// Take the left wing at 60 %: roll authority is the mean of both wings, (0.6 + 1) / 2 = 0.8, lift
// falls to the weaker wing's 0.6, and the torque is 1000 x (1 - 0.6) = 400. The same 60 % on the
// elevators brings the aircraft down, on one wing it does not.
TEST_F(PlaneDamageTest, PartHealthBecomesHandling) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, float>> health;
        engine::Vector3 control;
        float thrust, lift, torque;
        bool down;
    } cases[] = {
        {"untouched", {}, {1, 1, 1}, 1, 1, 0, false},
        {"fuselage at 85 %", {{"Fuselage", 85}}, {1, 1, 1}, 0.85f, 1, 0, true},
        {"left wing at 60 %", {{"WingLeft", 60}}, {1, 1, 0.8f}, 0.6f, 0.6f, 400, false},
        {"elevators at 60 %", {{"Elevators", 60}}, {0.6f, 1, 1}, 1, 1, 0, true},
        {"fin at 25 %", {{"Fin", 25}}, {1, 0.25f, 1}, 1, 1, 0, true},
        {"engine at 49 %", {{"Engine", 49}}, {1, 1, 1}, 0.49f, 1, 0, true},
    };
    for (const Case& c : cases) {
        // The cases share one aircraft, so every part is made whole again first. The wing case
        // follows one that goes down and expects false, so the decision has to be made afresh on
        // each update.
        for (auto& [name, part] : parts)
            part->myHealthPercentage = 100.0f;
        for (const auto& [name, h] : c.health)
            Health(name, h);
        damage->UpdateDamage();
        EXPECT_TRUE(engine::test::VectorNear(plane->damageControlFactor, c.control, 1e-5f)) << c.what;
        EXPECT_NEAR(plane->damageThrustFactor, c.thrust, 1e-5f) << c.what;
        EXPECT_NEAR(plane->damageLiftFactor, c.lift, 1e-5f) << c.what;
        EXPECT_NEAR(plane->damageTorques.z, c.torque, 1e-2f) << c.what;
        EXPECT_EQ(damage->goingDown(), c.down) << c.what;
        EXPECT_FALSE(plane->Dead) << c.what;
    }
}

// Both wings start at exactly 40 %, yet the update must leave them different. Which side ends up
// weaker is left open; only the inequality, the upper bound on lift and the decision to go down
// are checked.
TEST_F(PlaneDamageTest, TwoEqualWeakWingsBecomeUnequalAndTheAircraftGoesDown) {
    Health("WingLeft", 40);
    Health("WingRight", 40);
    damage->UpdateDamage();
    EXPECT_NE(damage->wingLeft_health, damage->wingRight_health);
    EXPECT_LE(plane->damageLiftFactor, 0.65f);
    EXPECT_TRUE(damage->goingDown());
}

TEST_F(PlaneDamageTest, AnyCockpitHitLeavesTheAircraftWithoutAPilot) {
    // One percent of damage is enough: the pilot does not degrade gradually as the control
    // surfaces do.
    Health("Cockpit", 99);
    damage->UpdateDamage();
    EXPECT_TRUE(plane->Dead);
}

TEST_F(PlaneDamageTest, AGroupWithoutPartsIsWhole) {
    // An empty group must average to 1 and not to 0, or an aircraft type without such parts would
    // count as destroyed there.
    EXPECT_FLOAT_EQ(PlaneDamage::CalculateAverageHealth({}), 1.0f);
    damage->Fuselages.clear();
    damage->UpdateDamage();
    EXPECT_FLOAT_EQ(damage->fuselage_health, 1.0f);
    EXPECT_FALSE(damage->goingDown());
}

TEST_F(PlaneDamageTest, AnAircraftGoingDownReportsItsCrashAndThePilotEjectsWithinTenSeconds) {
    Health("Fuselage", 85);
    damage->UpdateDamage();
    // The second update must not schedule a second ejection, which the count of one below
    // verifies.
    damage->UpdateDamage();
    EXPECT_EQ(seat->crashReports, 2);  // on every update; the damage model reports once
    Step(11 * 60);
    EXPECT_EQ(seat->ejects, 1);
    // The setup frame puts the update at 1/60 s on the world clock; the longest delay of 10 s is
    // added to that, with a small allowance for rounding.
    EXPECT_LE(seat->at, 1.0 / 60.0 + 10.0 + 1e-6);
}

TEST_F(PlaneDamageTest, AnExplodedAircraftDoesNotEject) {
    Health("Engine", 20);
    // Set before the update, because an engine at 20 % would otherwise start the ejection. Eleven
    // seconds then outlast the longest delay.
    plane->Exploded = true;
    damage->UpdateDamage();
    Step(11 * 60);
    EXPECT_EQ(seat->ejects, 0);
}

TEST_F(PlaneDamageTest, AnUntouchedUnitIsNotReevaluatedByTheTimer) {
    Health("Fuselage", 50);  // the unit's own health still reads 100 %
    Step(3 * 60);
    EXPECT_FLOAT_EQ(damage->fuselage_health, 1.0f);
    // The unit's own health is what opens the timed re-evaluation. Once it drops below 100 %, the
    // fuselage value that was there all along is picked up within two seconds.
    model->health_percent = 90.0f;
    Step(2 * 60);
    EXPECT_FLOAT_EQ(damage->fuselage_health, 0.5f);
}

}  // namespace
}  // namespace sortie
