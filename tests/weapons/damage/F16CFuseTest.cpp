// The F-16C content with its damage parts and blow-up fuse, carrying the loadout of its content (AIM-9M on the wing
// tips, AIM-7M on 2 and 8, four Mk-82) and flown on the flight-dynamics kit: hard manoeuvring leaves the fuse whole,
// a crash-like 80 g breaks it and leaves the aircraft burning, and the test mass on its joint does not disturb the
// flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageExplode.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using test::Controls;
using test::LevelFlight;

class F16CFuse : public test::F16CFlightTest {
protected:
    void TearDown() override {
        MainGamePlay::ResetSession();
        F16CFlightTest::TearDown();
    }
    SimDamageExplode* Fuse() const { return root->GetComponent<SimDamageExplode>(); }
    // Live objects made from the effect prefab of that name.
    std::vector<engine::GameObject*> Clones(const std::string& prefab) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : w->objects())
            if (go != nullptr && !go->isAsset() && !go->destroyPending() && go->name == prefab + "(Clone)")
                out.push_back(go);
        return out;
    }
    std::vector<WeaponHanger*> stores;
    // An air start at 5 000 m and 250 m/s with the content's stores on their hard points.
    void LoadedAirStart() {
        MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
        AirStart(5000, 250);
        Frame();  // the hard points load one frame after they start
        stores.clear();
        for (WeaponHanger* hp : root->GetComponentsInChildren<WeaponHanger>())
            if (hp->ordnance() != nullptr) stores.push_back(hp);
        ASSERT_EQ(stores.size(), 8u) << "AIM-9M on 1 and 9, AIM-7M on 2 and 8, Mk-82 on 3, 4, 6 and 7";
    }
    // 25 s trimmed: the fuse is armed meanwhile.
    void ArmedInLevelFlight() {
        LoadedAirStart();
        Fly(25, [&](float) { return LevelFlight(*core, 5000, 250, 0.35f); });
        ASSERT_TRUE(Fuse()->act);
        ASSERT_NE(Fuse()->joint.get(), nullptr);
    }
};

TEST_F(F16CFuse, TheContentCarriesItsDamagePartsAndAnArmedFuse) {
    AirStart(5000, 250);
    ASSERT_NE(Fuse(), nullptr);
    ASSERT_NE(Fuse()->tFMeter.get(), nullptr);
    const auto* model = root->GetComponent<SimDamagablePart>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->_unitType, PlayerUnitLib::AIR);
    EXPECT_TRUE(model->DamageModel_Skyralis);
    std::vector<std::string> parts, exploding;
    for (const PartialDamageController* p : root->GetComponentsInChildren<PartialDamageController>()) {
        parts.push_back(p->gameObject()->name);
        if (p->willExplode) exploding.push_back(p->gameObject()->name);
        EXPECT_EQ(p->simDamage.get(), model);
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"DamageFuselage", "DamageEngine", "DamageWingLeft", "DamageWingRight",
                                               "DamageTail"}));
    EXPECT_EQ(exploding, std::vector<std::string>{"DamageEngine"});
    Fly(21, [&](float) { return LevelFlight(*core, 5000, 250, 0.35f); });
    EXPECT_TRUE(Fuse()->act);
    EXPECT_FLOAT_EQ(Fuse()->joint->breakForce, SimDamageExplode::kBreakForce);
}

TEST_F(F16CFuse, AMinuteOfNineGPullsAndRollsLeavesTheFuseWhole) {
    ArmedInLevelFlight();
    double most = 0.0, fastestRoll = 0.0, hardestPull = 0.0;
    Fly(
        60,
        [&](float t) {
            const float phase = std::fmod(t, 10.0f);
            Controls c{0, 0, 0, 1};
            if (phase < 5) c.pitch = 1;                   // a full pull into a 9 g turn
            if (phase >= 6 && phase < 8) c.roll = 1;      // full rolls
            if (phase >= 8 && phase < 9.5f) c.roll = -1;  // and back the other way
            return c;
        },
        [&](float) {
            most = std::max(most, core->n);
            fastestRoll = std::max(fastestRoll, std::abs(core->p) * 57.29578);
            if (const engine::FixedJoint* j = Fuse()->joint.get())
                hardestPull = std::max(hardestPull, static_cast<double>(j->currentForce().magnitude()));
        });
    for (WeaponHanger* hp : stores)
        EXPECT_TRUE(hp->loaded) << "the stores hang on";
    RecordProperty("max_g", std::to_string(most));
    RecordProperty("max_fuse_force_N", std::to_string(hardestPull));
    EXPECT_GE(most, 8.4);  // the flight law's limit: the pull tops out at 8.5 g
    EXPECT_GT(fastestRoll, 150.0);
    EXPECT_FALSE(Fuse()->isExploded);
    EXPECT_NE(Fuse()->joint.get(), nullptr);
    // 9 g on 1 kg is about 90 N; the joint's reaction stays far from its 750 N.
    EXPECT_LT(hardestPull, 0.25 * SimDamageExplode::kBreakForce);
}

TEST_F(F16CFuse, EightyGBreaksTheFuseAndTheAircraftExplodes) {
    ArmedInLevelFlight();
    // A crash stopping the aircraft at 80 g: 15.7 m/s taken off in one 0.02 s physics step.
    const Vector3 forward = root->transform()->forward();
    body->AddForce(forward * (-80.0f * 9.81f * 0.02f), engine::ForceMode::VelocityChange);
    Fly(1, [&](float) { return Controls{0, 0, 0, 0.35f}; });
    EXPECT_TRUE(Fuse()->isExploded);
    EXPECT_EQ(Fuse()->tFMeter.get(), nullptr);
    EXPECT_TRUE(root->GetComponent<SimDamagablePart>()->isExplode);
    // What it leaves at 5 000 m: one explosion, the fire that stays on it as it falls, no ruin and no ground fire.
    EXPECT_EQ(Clones("Explosion_prefab").size(), 1u);
    const std::vector<engine::GameObject*> fires = Clones("Fire_prefab");
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0]->transform()->parent(), root->transform());
    EXPECT_TRUE(Clones("Ruin_prefab").empty());
}

// The air start sets the aircraft going once its parts are built, the test mass among them: the mass flies at once
// at its point's velocity, and its joint carries it with about its weight, never the jolt of a standing kilogram
// snatched to 250 m/s in one step (12.5 kN, enough to break the armed fuse).
TEST_F(F16CFuse, AnAirStartCarriesTheTestMassAtTheAircraftsSpeedWithoutAJolt) {
    AirStart(5000, 250);
    engine::Transform* meter = Fuse()->tFMeter.get();
    ASSERT_NE(meter, nullptr);
    const auto* mass = meter->gameObject()->GetComponent<engine::Rigidbody>();
    ASSERT_NE(mass, nullptr);
    double hardestPull = 0.0, worstLag = 0.0;
    Fly(
        2, [&](float) { return LevelFlight(*core, 5000, 250, 0.35f); },
        [&](float) {
            hardestPull = std::max(hardestPull, static_cast<double>(Fuse()->joint->currentForce().magnitude()));
            const Vector3 point = body->GetPointVelocity(mass->worldCenterOfMass());
            worstLag = std::max(worstLag, static_cast<double>((mass->velocity() - point).magnitude()));
        });
    EXPECT_GT(mass->velocity().magnitude(), 240.0f);
    EXPECT_LT(worstLag, 0.01) << "m/s from its point of the aircraft";
    EXPECT_LT(hardestPull, 3.0 * SimDamageExplode::kTestMass * 9.81) << "N";
    EXPECT_GT(hardestPull, 0.5 * SimDamageExplode::kTestMass * 9.81) << "N: it is carried";
}

// Flown into the ground: the joint holds through the push-over and breaks at the impact with more than its 750 N,
// and the jet explodes from the broken joint.
TEST_F(F16CFuse, ADiveIntoTheGroundBreaksTheFuseAndTheAircraftExplodes) {
    // Goes with the test mass when the jet explodes: it leaves the force here.
    struct Witness : engine::Component {
        float* breakForce = nullptr;
        void OnJointBreak(float force) override { *breakForce = force; }
    };
    MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
    AirStart(400, 200);
    Frame();
    Fly(21, [&](float) { return LevelFlight(*core, 400, 200, 0.35f); });
    ASSERT_TRUE(Fuse()->act);
    engine::Transform* meter = Fuse()->tFMeter.get();
    ASSERT_NE(meter, nullptr);
    float breakForce = 0.0f;
    meter->gameObject()->AddComponent<Witness>()->breakForce = &breakForce;
    double hardestPull = 0.0, lowestWhole = 1e9;
    float explodedAt = -1.0f;
    std::size_t explosions = 0;
    Fly(
        20,
        [&](float) {
            return Controls{0, -1, 0, 1};
        },
        [&](float t) {
            if (const engine::FixedJoint* j = Fuse()->joint.get()) {
                hardestPull = std::max(hardestPull, static_cast<double>(j->currentForce().magnitude()));
                lowestWhole = std::min(lowestWhole, Height());
            } else if (explodedAt < 0.0f && Fuse()->isExploded) {
                explodedAt = t;
                explosions = Clones("Explosion_prefab").size();
            }
        });
    ASSERT_TRUE(Fuse()->isExploded) << "lowest " << lowestWhole << " m with the fuse whole";
    EXPECT_EQ(Fuse()->joint.get(), nullptr);
    EXPECT_GT(breakForce, SimDamageExplode::kBreakForce) << "the joint broke, and with what";
    EXPECT_LT(hardestPull, SimDamageExplode::kBreakForce) << "the reaction before the step it broke";
    EXPECT_TRUE(root->GetComponent<SimDamagablePart>()->isExplode);
    EXPECT_EQ(explosions, 1u);
    RecordProperty("exploded_after_s", std::to_string(explodedAt));
}

// The same flight with the fuse's test mass and without it: the 1 kg on a 12 t body must not shake the kit. Both are
// held level for 25 s and compared there; the hands-off flight that follows is chaotic (where it goes in 30 s hangs on
// the autopilot's last few centimetres per second at the let-go), so it only has to stay near where it was let go.
TEST_F(F16CFuse, TheTestMassLeavesTheHeldFlightAsItWas) {
    struct Flight {
        std::vector<double> held, handsOff;
    };
    auto flight = [&](bool withFuse) {
        engine::World fresh;
        Open(fresh);
        LoadedAirStart();
        if (!withFuse) {
            if (engine::Transform* meter = Fuse()->tFMeter.get()) w->DestroyImmediate(meter->gameObject());
            w->DestroyImmediate(Fuse());
        }
        Flight f;
        float throttle = 0.35f;
        Fly(
            25,
            [&](float) {
                const Controls c = LevelFlight(*core, 5000, 250, 0.35f);
                throttle = c.throttle;
                return c;
            },
            [&](float) { f.held.push_back(Height()); });
        Fly(
            30,
            [&](float) {
                return Controls{0, 0, 0, throttle};
            },
            [&](float) { f.handsOff.push_back(Height()); });
        w = &world;
        world.MakeCurrent();
        return f;
    };
    const Flight loaded = flight(true);
    const Flight clean = flight(false);
    ASSERT_EQ(loaded.held.size(), clean.held.size());
    double apart = 0.0;
    for (std::size_t i = 0; i < loaded.held.size(); ++i)
        apart = std::max(apart, std::abs(loaded.held[i] - clean.held[i]));
    RecordProperty("held_height_apart_m", std::to_string(apart));
    EXPECT_LT(apart, 0.25);  // 0.08 m measured: the autopilot's own ripple
    double drift = 0.0;
    for (double h : loaded.handsOff)
        drift = std::max(drift, std::abs(h - loaded.handsOff.front()));
    RecordProperty("hands_off_drift_m", std::to_string(drift));
    EXPECT_LT(drift, 10.0);  // hands off for 30 s: within ±10 m of where it was let go
}

}  // namespace
}  // namespace sortie
