/*
 * Changes what is seen of a lost unit, in response to three messages. Destroyed shows an explosion
 * and replaces the unit with its ruin, StruckWater shows a splash and removes the unit, and
 * Explode leaves the unit in place but adds the blast, ground fires and hides chosen objects. Each
 * has its own once-only flag, so one message does not block another; StruckWater's flag also
 * silences the blast in Destroyed.
 */
#include "game/weapons/damage/SimDamagePartBlowUp.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SimAircraft.h"

namespace sortie {

using engine::GameObject;
using engine::Quaternion;

void SimDamagePartBlowUp::Start() {
    if (!rig) rig = GetComponentInParent<engine::Rigidbody>(true);
    // The part components keep the unit's body.
    if (engine::Rigidbody* body = rig.get()) BroadcastMessage("SetRigidbodyRef", body);
    if (!simAircraft) simAircraft = GetComponentInChildren<SimAircraft>(true);
}

float SimDamagePartBlowUp::HeightAboveGround() const {
    // A negative altitudeAGL is passed on as it is, and Explode treats it like the unknown height
    // of -1: no ground fire.
    if (const SimAircraft* state = simAircraft.get()) return state->altitudeAGL;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform()->position(), engine::Vector3::down(), hit, engine::Mathf::Infinity,
                                 kGroundMask))
        return hit.distance;
    return -1.0f;
}

void SimDamagePartBlowUp::Destroyed() {
    if (isDestroyed) return;
    isDestroyed = true;
    gameObject()->SetLayer(0);
    engine::Transform* t = transform();
    if (!isStruckWater)
        if (const GameObject* boom = explosion_prefab.get())
            engine::Instantiate(boom, t->position(), Quaternion::identity());
    const GameObject* ruin = ruin_prefab.get();
    if (ruin == nullptr) return;  // without a ruin the unit itself stays as its wreck
    if (GameObject* made = engine::Instantiate(ruin, t->position(), t->rotation())) {
        if (auto* body = made->GetComponent<engine::Rigidbody>()) {
            // The ruin may start at the unit's full speed; continuous detection helps keep a fast
            // body from passing through thin colliders between physics steps.
            body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
            // Without a body to copy from, the ruin keeps the motion it was created with.
            if (const engine::Rigidbody* own = rig.get()) {
                body->SetVelocity(own->velocity());
                body->SetAngularVelocity(own->angularVelocity());
            }
        }
    }
    // The unit goes only after its position, rotation and velocities have been read for the ruin.
    engine::Object::Destroy(gameObject());
}

void SimDamagePartBlowUp::StruckWater() {
    if (isStruckWater) return;
    isStruckWater = true;
    if (const GameObject* splash = waterSplashPrefab.get())
        engine::Instantiate(splash, transform()->position(), Quaternion::identity());
    // The unit's removal sends its crash report.
    engine::Object::Destroy(gameObject());
}

void SimDamagePartBlowUp::Explode() {
    if (isExplode) return;
    isExplode = true;
    gameObject()->SetLayer(0);
    const engine::Vector3 at = transform()->position();
    if (const GameObject* boom = explosion_prefab.get()) engine::Instantiate(boom, at, Quaternion::identity());
    const float height = HeightAboveGround();
    // The limit itself is excluded: at 20 m nothing burns. An explosion at y = 112 with 12 m below
    // it puts the fires at y = 100.
    if (height >= 0.0f && height < kLowExplosionHeight) {
        const engine::Vector3 ground = at - engine::Vector3(0.0f, height, 0.0f);
        for (const auto& fire : fire_smoke_prefabs)
            if (const GameObject* f = fire.get()) engine::Instantiate(f, ground, Quaternion::identity());
    }
    for (const auto& go : gameObjectsToDisableAfterExplode)
        if (GameObject* g = go.get()) g->SetActive(false);
}

}  // namespace sortie

using sortie::SimDamagePartBlowUp;
SORTIE_REGISTER(SimDamagePartBlowUp) {
    using S = SimDamagePartBlowUp;
    c.Field("ruin_prefab", &S::ruin_prefab);
    c.Field("explosion_prefab", &S::explosion_prefab);
    c.Field("waterSplashPrefab", &S::waterSplashPrefab);
    c.Field("fire_smoke_prefabs", &S::fire_smoke_prefabs);
    c.Field("gameObjectsToDisableAfterExplode", &S::gameObjectsToDisableAfterExplode);
    c.Field("simAircraft", &S::simAircraft);
    c.Field("rig", &S::rig);
    c.Method("Destroyed", &S::Destroyed);
    c.Method("StruckWater", &S::StruckWater);
    c.Method("Explode", &S::Explode);
}
