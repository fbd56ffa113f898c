#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Switches an object on and off every `delay` s while enabled.
class ObjectBlinking : public engine::Component {
public:
    float delay = 0.25f;  // s
    engine::Ref<engine::GameObject> go;
    bool toggle = false;

    void OnEnable() override;
    void OnDisable() override;

    void Blink();
};

}  // namespace sortie
