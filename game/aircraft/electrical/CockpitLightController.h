#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace sortie::engine {
class Light;
}

namespace sortie {

class SimLandingGear;
class StateObserverController;

// Cockpit lighting and a taxi light that follow the game clock: at night the cockpit light is on and the panel
// bright, and the taxi light burns while the gear is down; by day both are off and the panel dimmed.
class CockpitLightController : public engine::Component {
public:
    static constexpr float kSlowPeriod = 5.0f;  // s

    engine::Ref<engine::Light> cockpitLight;
    engine::Ref<engine::Light> taxLight;
    engine::Ref<SimLandingGear> simLandingGear;
    engine::Ref<StateObserverController> stateObseverController;
    engine::MaterialRef panelMaterial;

    void Start() override;

    void SlowUpdate();

    static bool IsNight();
    bool GearDown() const;
};

}  // namespace sortie
