/*
 * Ties a collider's life to the physics world: enabling adds it, disabling removes it, and an edit
 * in between lists its record for the simulation. The body and material lookups store nothing, so
 * each call answers from the current state.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SettingTraits.h"
#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine {

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).Add(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* p = PhysicsWorld::Find(world())) p->Remove(this);
}

void Collider::SettingEdited() {
    // Without a record there is nothing to list, so edits made then only change the setting.
    if (rec_ != nullptr) detail::ListSettingsEdit(*rec_);
}

Rigidbody* Collider::attachedRigidbody() const {
    // An inactive object or a disabled body is passed over, yet the climb goes on, so a collider
    // can belong to a body several parents up.
    for (const GameObject* go = gameObject(); go != nullptr; go = go->parentObject()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            if (rb != nullptr && rb->enabled()) return rb;
        }
    }
    return nullptr;
}

PhysicMaterial Collider::sharedMaterial() const {
    if (const PhysicsWorld* p = PhysicsWorld::Find(world())) {
        if (const PhysicMaterial* m = p->FindMaterial(material)) return *m;
    }
    // An unknown name still gives a material: default values carrying the name asked for.
    PhysicMaterial m;
    m.name = material;
    return m;
}

}  // namespace sortie::engine

using sortie::engine::Collider;
SORTIE_REGISTER(Collider) {
    c.Field("isTrigger", &Collider::isTrigger);
    c.Field("material", &Collider::material);
}
