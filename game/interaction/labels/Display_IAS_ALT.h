#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class FixedController;

// The touch panel's speed and altitude boxes from the kit aircraft's state, in km/h and m or in knots and feet.
class Display_IAS_ALT : public engine::Component {
public:
    enum class Unit { Knots = 0, Meter = 1 };
    static constexpr float kPeriod = 0.1f;  // s

    engine::Ref<FixedController> m_vehicle;
    Unit unit = Unit::Meter;
    engine::Ref<engine::Text> txtIAS, txtALT, txtIAS_unit, txtALT_unit;
    float ias = 0.0f;  // in the unit shown
    float alt = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
