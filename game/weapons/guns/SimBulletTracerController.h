#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Shows a round's tracer when a content event asks for it.
class SimBulletTracerController : public engine::Component {
public:
    engine::Ref<engine::GameObject> goTracer;

    void SetTracer() {
        if (goTracer) goTracer->SetActive(true);
    }
};

}  // namespace sortie
