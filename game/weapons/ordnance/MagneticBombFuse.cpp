/*
 * Sets off a SimBomb when a metal collider comes within the sensing radius anywhere along the path
 * of a physics step. FixedUpdate remembers the last position, sweeps a capsule from there to the
 * present one and offers what it finds to BombTrigger, which may refuse; the bomb's isExploded
 * flag tells the outcome. Without a bomb, set beforehand or found by Start among the parents, the
 * fuse does nothing.
 */
#include "game/weapons/ordnance/MagneticBombFuse.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/ordnance/SimBomb.h"

namespace sortie {

bool MagneticBombFuse::IsMetal(const engine::Collider* collider) {
    if (collider == nullptr || collider->isTrigger) return false;
    std::string name = collider->materialName();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return name.find("metal") != std::string::npos;
}

void MagneticBombFuse::Start() {
    if (!simBomb) simBomb = GetComponentInParent<SimBomb>();
    if (simBomb) t = simBomb->transform();
}

// The largest axis scale counts, sign ignored: a radius of 4 under scales 1, 2 and -1.5 gives 8.
// The 0 returned without a sphere switches the sensing off in FixedUpdate.
float MagneticBombFuse::DetectionRadius() const {
    const engine::SphereCollider* sphere = bombCollider.get();
    if (sphere == nullptr) return 0.0f;
    const engine::Vector3 s = sphere->transform()->lossyScale();
    return sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void MagneticBombFuse::FixedUpdate() {
    SimBomb* bomb = simBomb.get();
    if (bomb == nullptr) return;
    if (bomb->hanging()) {
        // The path starts again at the first step after release or arming.
        hasLast_ = false;
        return;
    }
    if (!t) return;
    // Comes before the armed check because a released store explodes below the surface unarmed
    // too.
    bomb->TestBelowSurface();
    if (bomb->isExploded) return;
    const engine::Vector3 now = t->position();
    const engine::Vector3 from = hasLast_ ? last_ : now;
    last_ = now;
    hasLast_ = true;
    if (!bomb->isArmed) return;  // on its station most of the time: its sensing sphere is not even measured
    const float radius = DetectionRadius();
    if (radius <= 0.0f) return;
    const engine::QueryTriggerInteraction triggers =
        skipTriggers ? engine::QueryTriggerInteraction::Ignore : engine::QueryTriggerInteraction::UseGlobal;
    for (engine::Collider* c : engine::Physics::OverlapCapsule(from, now, radius, engine::kAllLayers, triggers,
                                                               askMetalOnly ? &IsMetal : nullptr)) {
        if (!IsMetal(c) || c->transform()->IsChildOf(t.get())) continue;
        // It goes off where its path came nearest to the object.
        const engine::Vector3 path = now - from;
        const float length2 = engine::Vector3::Dot(path, path);
        // Projects the object's origin onto the path as a fraction held to 0..1. For a path from
        // (0,0,0) to (16,0,0) and an object at (4,6,0) it is 64 / 256 = 0.25, so the store goes
        // off at (4,0,0). A path of no length gives 0 instead of a division by zero.
        const float along =
            length2 > 0.0f
                ? std::clamp(engine::Vector3::Dot(c->transform()->position() - from, path) / length2, 0.0f, 1.0f)
                : 0.0f;
        t->SetPosition(from + path * along);
        bomb->BombTrigger(c);
        if (bomb->isExploded) return;
        t->SetPosition(now);  // refused (layer rules): it flies on from where it was
    }
}

// No metal test here: a direct contact counts on whatever material it is, if BombTrigger accepts
// it.
void MagneticBombFuse::OnTriggerEnter(engine::Collider* other) {
    if (simBomb) simBomb->BombTrigger(other);
}

}  // namespace sortie

using sortie::MagneticBombFuse;
SORTIE_REGISTER(MagneticBombFuse) {
    c.Field("bombCollider", &MagneticBombFuse::bombCollider);
    c.Field("simBomb", &MagneticBombFuse::simBomb);
    c.Field("t", &MagneticBombFuse::t);
}
