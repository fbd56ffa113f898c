#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimAircraftHookControl;
class SimHydraulicLine;

// The tail hook's hydraulic gate: authority only strictly above minimum_pressure, and any switch message moves the
// hook to its handle's position while there is pressure (without it the handle stays where the player put it).
class SimHydraulicTailHook : public engine::Component {
public:
    static constexpr float kTickPeriod = 1.0f;  // s

    float minimum_pressure = 200.0f;
    engine::Ref<SimHydraulicLine> simHydraulicLine;
    engine::Ref<SimAircraftHookControl> simAircraftHookControl;
    engine::Ref<Interactable_Object> switch_hook;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
    void InteractableObjectUpdate(engine::GameObject* sender);

private:
    bool Pressurised() const;
};

}  // namespace sortie
