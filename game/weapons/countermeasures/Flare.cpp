/*
 * Spins a flare at random while it lives and removes it after its bright and afterglow times, by
 * default 1.6 s + 2 s = 3.6 s after Start, plus the removal delay.
 */
#include "game/weapons/countermeasures/Flare.h"

#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

void Flare::Start() {
    rb_ = GetComponent<engine::Rigidbody>();
    spawnTime_ = static_cast<float>(world().time());
}

void Flare::FixedUpdate() {
    // Ahead of the lifetime test, so the flare tumbles until it is gone. The spin is replaced
    // rather than added to, which keeps it within tumbleTorque.
    if (rb_) rb_->SetAngularVelocity(engine::Random::insideUnitSphere() * tumbleTorque);
    if (destroyed_ || static_cast<float>(world().time()) - spawnTime_ <= brightDuration + afterglowDuration) return;
    destroyed_ = true;
    BroadcastMessage("DetachParticles");
    engine::Object::Destroy(gameObject(), kRemovalSeconds);
}

}  // namespace sortie

using sortie::Flare;
SORTIE_REGISTER(Flare) {
    c.Field("peakTempK", &Flare::peakTempK);
    c.Field("timeToPeak", &Flare::timeToPeak);
    c.Field("brightDuration", &Flare::brightDuration);
    c.Field("afterglowDuration", &Flare::afterglowDuration);
    c.Field("afterglowAttractiveness", &Flare::afterglowAttractiveness);
    c.Field("drag", &Flare::drag);
    c.Field("tumbleTorque", &Flare::tumbleTorque);
}
