/*
 * Keeps a chaff cloud afloat by switching its body's gravity off, and lets it go when its time is
 * up: with the default 6 s and 4 s, in the first physics step more than 10 s after Start.
 */
#include "game/weapons/countermeasures/ChaffCloud.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

void ChaffCloud::Awake() {
    rb_ = GetComponent<engine::Rigidbody>();
    if (rb_) rb_->useGravity = false;
}

void ChaffCloud::Start() {
    spawnTime_ = static_cast<float>(world().time());
}

void ChaffCloud::FixedUpdate() {
    if (destroyed_ || static_cast<float>(world().time()) - spawnTime_ <= effectiveTime + decayTime) return;
    // Set before the rest so that the steps within the removal delay do not send the message and
    // the destroy again.
    destroyed_ = true;
    BroadcastMessage("DetachParticles");
    engine::Object::Destroy(gameObject(), kRemovalSeconds);
}

}  // namespace sortie

using sortie::ChaffCloud;
SORTIE_REGISTER(ChaffCloud) {
    c.Field("rcsMultiplier", &ChaffCloud::rcsMultiplier);
    c.Field("bloomTime", &ChaffCloud::bloomTime);
    c.Field("effectiveTime", &ChaffCloud::effectiveTime);
    c.Field("decayTime", &ChaffCloud::decayTime);
    c.Field("gravityScale", &ChaffCloud::gravityScale);
    c.Field("airDrag", &ChaffCloud::airDrag);
    c.Field("horizontalDrift", &ChaffCloud::horizontalDrift);
}
