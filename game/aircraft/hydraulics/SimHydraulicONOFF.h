#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimHydraulicAccum;
class SimHydraulicLine;

// Shows an object (a pressure lamp, a working part) while its line, or its optional accumulator, holds
// minimum_pressure or more.
class SimHydraulicONOFF : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    float minimum_pressure = 1000.0f;
    engine::Ref<SimHydraulicLine> simHydraulicLine;
    engine::Ref<SimHydraulicAccum> emerHydraulicAccum;  // optional
    engine::Ref<engine::GameObject> controlledObject;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    bool Pressurised() const;
};

}  // namespace sortie
