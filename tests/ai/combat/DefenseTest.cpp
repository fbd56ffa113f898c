// The threat defence: which missile warnings it takes, how long it remembers them, which radar signals make it
// dispense or turn toward the emitter, and the dogfight controller dodging what it hands over with flares.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/ai/combat/AIDefense.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/weapons/countermeasures/CounterMeasureAutoDispenser.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "tests/ai/flight/AIFlightFixture.h"

namespace sortie::test {
namespace {

using Signature = RadarNetworkController::RWRSignature;

// The tests start with an F16C at 5000 m heading along +z at 230 m/s, so the helpers place
// missiles and emitters ahead by adding to z. They read the public state of the defence, the
// patrol and the dogfight controller, and the flare count. Missile measures from the world origin
// and Signal from the aircraft's present position, so only Signal keeps its distance true after a
// long flight.
class DefenseTest : public AIFlightFixture {
protected:
    void SetUp() override {
        AIFlightFixture::SetUp();
        f16 = Spawn("F16C", Vector3(0, 5000, 0), Quaternion::identity(), 230.0f);
        ASSERT_NE(f16.root, nullptr);
        defense = f16.root->GetComponent<AIDefense>();
        patrol = f16.root->GetComponent<AICombatAirPatrol>();
        dogfight = f16.root->GetComponentInChildren<AIDogfight>(true);
        ASSERT_NE(defense, nullptr);
        ASSERT_NE(patrol, nullptr);
        ASSERT_NE(dogfight, nullptr);
        GameObject* cm = f16.root->transform()->Find("CM_Dispenser/Flare")->gameObject();
        flares = cm->GetComponent<MultipleGunShootManager>();
        ASSERT_NE(flares, nullptr);
        Step();
    }

    // A missile body at a distance straight ahead, flying at the aircraft.
    engine::Rigidbody* Missile(float distance, const std::string& name = "Missile") {
        GameObject* go = Make(name);
        go->transform()->SetPosition(Vector3(0, 5000, distance));
        go->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Without gravity it keeps its height and its 600 m/s; with the aircraft's 230 m/s the two
        // close at about 830 m/s.
        body->useGravity = false;
        body->SetVelocity(Vector3(0, 0, -600));
        return body;
    }

    // A radar signal from an emitter `distance` ahead of where the aircraft is now.
    Signature Signal(float distance, int type) const {
        Signature s;
        // Despite its name, relPos holds a world position here; the turn test compares it with the
        // aim point's position directly.
        s.relPos = f16.root->transform()->position() + Vector3(0, 0, distance);
        s.signal_type = type;
        return s;
    }

    AIAircraft f16;
    AIDefense* defense = nullptr;
    AICombatAirPatrol* patrol = nullptr;
    AIDogfight* dogfight = nullptr;
    MultipleGunShootManager* flares = nullptr;
};

TEST_F(DefenseTest, EachKindOfMissileIsTakenInsideItsOwnDistance) {
    struct Case {
        const char* message;
        float distance;
        bool taken;
    };
    // The limits lie between the paired distances: from 9 to 12 km for heat seekers, from 19 to 21
    // km for radar missiles.
    for (const Case& c : {Case{"IncomingMissileHeatSeek", 12000, false}, Case{"IncomingMissileHeatSeek", 9000, true},
                          Case{"IncomingMissileRadar", 21000, false}, Case{"IncomingMissileRadar", 19000, true}}) {
        SCOPED_TRACE(std::string(c.message) + " from " + std::to_string(c.distance));
        // Without this the missile of an earlier case could still be held when nullptr is
        // expected.
        defense->DismissThreat();
        engine::Rigidbody* m = Missile(c.distance);
        f16.root->BroadcastMessage(c.message, m);
        EXPECT_EQ(defense->incomingMissileRig.get(), c.taken ? m : nullptr);
    }
}

TEST_F(DefenseTest, WarningsKeepTheThreatAliveAndItIsDroppedTenSecondsAfterTheLast) {
    engine::Rigidbody* m = Missile(6000);
    for (int i = 0; i < 10; ++i) {  // 5 s of warnings every 0.5 s
        f16.root->BroadcastMessage("IncomingMissileHeatSeek", m);
        Fly(0.5f);
    }
    // The last warning came at 4.5 s, so 0.5 s have passed here; 9.4 s more make 9.9 s, still
    // within ten, and the final 0.3 s make 10.2 s.
    EXPECT_EQ(defense->incomingMissileRig.get(), m);
    Fly(9.4f);
    EXPECT_EQ(defense->incomingMissileRig.get(), m);
    Fly(0.3f);
    EXPECT_EQ(defense->incomingMissileRig.get(), nullptr);
}

TEST_F(DefenseTest, ALaterMissileWithinItsDistanceReplacesTheFirst) {
    engine::Rigidbody* first = Missile(8000, "First");
    // Farther off than the first, so the newest accepted warning wins, not the nearest missile.
    engine::Rigidbody* second = Missile(15000, "Second");
    f16.root->BroadcastMessage("IncomingMissileHeatSeek", first);
    f16.root->BroadcastMessage("IncomingMissileRadar", second);
    EXPECT_EQ(defense->incomingMissileRig.get(), second);
}

TEST_F(DefenseTest, ALockOrLaunchNearbyDispensesASearchOrAFarLockDoesNot) {
    struct Case {
        float distance;
        int type;
        bool dispenses;
    };
    for (const Case& c :
         {Case{3000, RadarNetworkController::kSearch, false}, Case{3000, RadarNetworkController::kLock, true},
          Case{3000, RadarNetworkController::kLaunch, true}, Case{8000, RadarNetworkController::kLock, false}}) {
        SCOPED_TRACE(std::to_string(c.distance) + " m, signal " + std::to_string(c.type));
        Fly(12.0f);  // the last program over and the dispenser ready again
        // Read after the wait, so flares from the previous case's program do not count.
        const int before = flares->count;
        patrol->currentState = AICombatAirPatrol::States::COMBAT;  // no turn toward the emitter
        f16.root->BroadcastMessage("__RadarScan", engine::Value::Record(Signal(c.distance, c.type)));
        Fly(2.0f);
        if (c.dispenses)
            EXPECT_LT(flares->count, before);
        else
            EXPECT_EQ(flares->count, before);
    }
}

TEST_F(DefenseTest, ANavigatingAircraftTurnsTowardAPaintingRadarAnEngagedOneDoesNot) {
    // The first signal finds the aircraft engaged and must leave no aim point; the same distance
    // and type is accepted below once the state is NAV.
    patrol->currentState = AICombatAirPatrol::States::COMBAT;
    defense->RadarScan(Signal(30000, RadarNetworkController::kSearch));
    EXPECT_FALSE(defense->tDummy);

    patrol->currentState = AICombatAirPatrol::States::NAV;
    const Signature painted = Signal(30000, RadarNetworkController::kSearch);
    defense->RadarScan(painted);
    ASSERT_TRUE(defense->tDummy);
    EXPECT_TRUE(engine::test::VectorNear(defense->tDummy->position(), painted.relPos, 1e-3f));
    EXPECT_EQ(dogfight->target.get(), defense->tDummy.get());
    EXPECT_EQ(patrol->currentState, AICombatAirPatrol::States::COMBAT);

    // One aim point at a time; it removes itself after 10 s.
    const engine::Transform* first = defense->tDummy.get();
    // The accepted signal had switched the state to COMBAT, which alone would refuse the next one.
    // Back in NAV, the existing aim point is what keeps the second signal from making another.
    patrol->currentState = AICombatAirPatrol::States::NAV;
    defense->RadarScan(Signal(20000, RadarNetworkController::kSearch));
    EXPECT_EQ(defense->tDummy.get(), first);
    Fly(10.5f);
    EXPECT_FALSE(defense->tDummy);
}

TEST_F(DefenseTest, AHeatMissileInsideTenKmIsDodgedWithFlares) {
    AIAircraft target = Spawn("MIG29A", Vector3(0, 5000, 20000), Quaternion::Euler(0, 180, 0), 230.0f);
    // Navigation is switched off and the dogfight on by hand, so the test does not depend on the
    // patrol to start the fight.
    f16.nav->gameObject()->SetActive(false);
    dogfight->target = target.root->transform();
    dogfight->gameObject()->SetActive(true);
    Fly(1.0f);
    EXPECT_FALSE(dogfight->dodging);
    const int before = flares->count;
    engine::Rigidbody* m = Missile(6000);
    bool dodged = false;
    Fly(3.0f, [&](float t) {
        // At 60 frames a second this is true on every 30th frame, so the warning repeats each half
        // second during the first 2 s.
        if (t < 2.0f && static_cast<int>(t * 60.0f) % 30 == 0) f16.root->BroadcastMessage("IncomingMissileHeatSeek", m);
        // Kept once seen, as the dodge may be over by the end; both flags have to be up in the
        // same frame.
        dodged = dodged || (dogfight->dodging && dogfight->emergency);
    });
    EXPECT_TRUE(dodged);
    EXPECT_LT(flares->count, before);
}

}  // namespace
}  // namespace sortie::test
