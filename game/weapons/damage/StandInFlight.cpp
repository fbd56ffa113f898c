/*
 * Start stores a velocity, FixedUpdate writes it back to the body with zero spin, and Explode sets
 * the flag that ends this and hands the body to gravity.
 */
#include "game/weapons/damage/StandInFlight.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

void StandInFlight::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    // Read once: turning the object or changing the speed later does not alter the course.
    velocity_ = transform()->forward() * speed;
    if (engine::Rigidbody* body = body_.get()) {
        body->useGravity = false;
        body->SetVelocity(velocity_);
    }
}

void StandInFlight::FixedUpdate() {
    engine::Rigidbody* body = body_.get();
    if (free_ || body == nullptr) return;
    body->SetVelocity(velocity_);
    body->SetAngularVelocity(engine::Vector3::zero());
}

void StandInFlight::Explode() {
    if (free_) return;
    free_ = true;
    // The body keeps its last velocity, so it falls in an arc.
    if (engine::Rigidbody* body = body_.get()) body->useGravity = true;
}

}  // namespace sortie

using sortie::StandInFlight;
SORTIE_REGISTER(StandInFlight) {
    c.Field("speed", &StandInFlight::speed);
    c.Method("Explode", &StandInFlight::Explode);
    c.Method("Destroyed", &StandInFlight::Destroyed);
}
