#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie::engine {
class Collider;
class Rigidbody;
class SphereCollider;
}  // namespace sortie::engine

namespace sortie {

class SimBomb;

// A bomb's contact and below-ground fuse. The ground test runs only once the bomb is released or jettisoned: a
// hanging bomb is carried wherever its aircraft goes, over ground or not.
class SimBombRaycastFuse : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<SimBomb> simBomb;
    engine::Ref<engine::SphereCollider> bombCollider;  // not used by the fuse

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace sortie
