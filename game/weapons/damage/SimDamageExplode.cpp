/*
 * Detects a violent jolt through a breaking joint and turns it into the aircraft's explosion.
 * Awake hangs the test mass on the aircraft's body, LateStart arms it after a delay, and Update
 * watches for the joint to vanish. Update and outside senders both end in ExecuteExplode, which
 * runs its effects once, guarded by isExploded.
 */
#include "game/weapons/damage/SimDamageExplode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/network/StateSyncRemoteNET.h"

namespace sortie {

void SimDamageExplode::Awake() {
    engine::Rigidbody* body = GetComponentInParent<engine::Rigidbody>(true);
    // A copy follows its owner's stream in jumps that would shake any test mass loose; the owner's fuse decides.
    if (body == nullptr || StateSyncRemoteNET::Above(gameObject()) != nullptr) return;
    engine::GameObject* meter = world().CreateGameObject("tFMeter", transform(), false);
    auto* mass = meter->AddComponent<engine::Rigidbody>();
    mass->mass = kTestMass;
    auto* holder = meter->AddComponent<engine::FixedJoint>();
    holder->connectedBody = body;
    // The joint is connected before the mass becomes active. The mass then takes the aircraft's
    // speed, because starting from rest it would load the joint at once.
    meter->SetActive(true);
    mass->SetVelocity(body->velocity());
    joint = holder;
    tFMeter = meter->transform();
    Invoke("LateStart", kArmDelay);
}

void SimDamageExplode::LateStart() {
    if (engine::FixedJoint* holder = joint.get()) holder->breakForce = kBreakForce;
    // Until this is set a missing joint does nothing; one already gone by now fires on a following
    // Update.
    act = true;
}

// ExecuteExplode does not ask this, so a message explodes an AI aircraft on a client that is not
// the master too.
bool SimDamageExplode::MayFire() const {
    if (!isAI) return true;
    const engine::NetClient& net = engine::NetClient::Current();
    return !net.inRoom() || net.isMasterClient();
}

void SimDamageExplode::Update() {
    // The physics removes a joint that broke.
    if (act && !joint && !isExploded && MayFire()) ExecuteExplode();
}

void SimDamageExplode::ExecuteExplode() {
    if (isExploded) return;
    // Set before any message goes out, so neither a receiver that sends ExecuteExplode back nor
    // the joint lost with the meter below starts a second explosion.
    isExploded = true;
    BroadcastMessage("Explode");
    if (auto* own = GetComponent<engine::Collider>()) engine::Object::Destroy(own);
    if (engine::Transform* meter = tFMeter.get()) engine::Object::Destroy(meter->gameObject());
    SendMessageUpwards("Explode_REMOTE");
    if (!isAI) {
        engine::Transform* t = transform();
        for (const char* child : {"AimSpot", "GunsightController"})
            if (engine::Transform* c = t->Find(child)) engine::Object::Destroy(c->gameObject());
        if (engine::GameObject* env = world().FindWithTag("FlightEnvironment"))
            env->BroadcastMessage("PlayerDestroyed");
        // The pivots are searched by tag in the whole world, not just in this aircraft; after an
        // ejection they are kept.
        if (!isEjected)
            for (const char* pivot : {"CamPivot1", "CamPivot2", "CamPivot3"})
                for (engine::GameObject* go : world().FindGameObjectsWithTag(pivot))
                    engine::Object::Destroy(go);
        BroadcastMessage("ReportDeath");
    }
    engine::Object::Destroy(gameObject(), kWreckLifetime);
}

}  // namespace sortie

using sortie::SimDamageExplode;
SORTIE_REGISTER(SimDamageExplode) {
    using S = SimDamageExplode;
    c.Field("isAI", &S::isAI);
    c.Field("test", &S::test);
    c.Field("testRepair", &S::testRepair);
    c.Field("testEject", &S::testEject);
    c.Method("SetAIAircraft", &S::SetAIAircraft);
    c.Method("SetSide", &S::SetSide);
    c.Method("PilotEjected", &S::PilotEjected);
    c.Method("ExecuteExplode", &S::ExecuteExplode);
    c.Method("LateStart", &S::LateStart);
}
