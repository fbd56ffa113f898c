/*
 * Passes two kinds of event up to the bomb: a below-surface test on each physics step and contact
 * with solid colliders. It keeps no fuse state of its own, so what follows from either is decided
 * in SimBomb.
 */
#include "game/weapons/ordnance/SimBombRaycastFuse.h"

#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/ordnance/SimBomb.h"

namespace sortie {

void SimBombRaycastFuse::Start() {
    // A reference that is already set is kept; the search only fills an empty one.
    if (!simBomb) simBomb = GetComponentInParent<SimBomb>();
    if (!_rigidbody) _rigidbody = GetComponentInParent<engine::Rigidbody>();
}

void SimBombRaycastFuse::FixedUpdate() {
    if (simBomb) simBomb->TestBelowSurface();
}

void SimBombRaycastFuse::OnTriggerEnter(engine::Collider* other) {
    if (simBomb && other != nullptr && !other->isTrigger) simBomb->BombTrigger(other);
}

}  // namespace sortie

using sortie::SimBombRaycastFuse;
SORTIE_REGISTER(SimBombRaycastFuse) {
    c.Field("_rigidbody", &SimBombRaycastFuse::_rigidbody);
    c.Field("simBomb", &SimBombRaycastFuse::simBomb);
    c.Field("bombCollider", &SimBombRaycastFuse::bombCollider);
}
