#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Collider;
class SphereCollider;
}  // namespace sortie::engine

namespace sortie {

class SimBomb;

// An influence fuse (a bomb's or mine's magnetic fuse, a missile's proximity fuse): once the bomb is armed it
// sets it off on every metal object that comes within the radius of its sphere collider, without a direct hit. It
// looks along the whole path of each physics step, not only at the step's end, so a store at 800 m/s (16 m a
// step) cannot jump over an 8 m sphere. It passes direct contacts to the bomb and sets it off below the surface.
class alignas(64) MagneticBombFuse : public engine::Component {
public:
    engine::Ref<engine::SphereCollider> bombCollider;  // its radius is the detection radius; keep it disabled
    // Read by every fixed step, hanging or not, with the path's start below it: one cache line.
    engine::Ref<SimBomb> simBomb;

private:
    engine::Vector3 last_;
    bool hasLast_ = false;

public:
    engine::Ref<engine::Transform> t;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    float DetectionRadius() const;
    // A non-trigger collider whose physics material's name contains "metal".
    static bool IsMetal(const engine::Collider* collider);

    // The path's query leaves triggers out: IsMetal turns every one of them down, the store's own sensing sphere
    // among them, so they are not worth a narrow phase. Cleared, the query takes them as the world's setting says
    // and the fuse drops them after (the tests fly both ways side by side).
    static inline bool skipTriggers = true;
    // The path's query tests only the metal colliders (IsMetal), so the ground and other stores under the path are not
    // given a narrow phase only to be turned down; the metal ones come in the same order. Cleared, it tests every
    // collider and the fuse drops the others after.
    static inline bool askMetalOnly = true;
};

}  // namespace sortie
