#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class FixedController;

// The touch panel's Mach, g, angle-of-attack and fuel boxes from the kit aircraft's state, and the load factor of
// the blackout and redout overlay every frame until the pilot ejects.
class Display_MACH_G_AOA_FUEL : public engine::Component {
public:
    static constexpr float kPeriod = 0.1f;    // s
    static constexpr float kMinMach = 0.01f;  // at or below it (at rest) the angle of attack reads "0"

    engine::Ref<FixedController> m_vehicle;
    engine::Ref<engine::Text> txtMach, txtG, txtAOA, txtFuel;
    bool isEjected = false;
    float mach = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void SlowUpdate();
    void Explode();
    void PlayerDestroyed();
    void PilotEjected();

    // The fuel text's fraction: the tanks' content over their capacity, drop tanks counted once.
    static float FuelFraction(const FixedController& kit);
};

}  // namespace sortie
