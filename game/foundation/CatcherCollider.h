#pragma once

#include "engine/core/Component.h"

namespace sortie {

// A trigger volume that removes whatever falls into it, armed 10 s after it starts so that objects created inside
// it at scene start survive.
class CatcherCollider : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void EnableCollider();
};

}  // namespace sortie
