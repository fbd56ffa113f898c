#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

// An external fuel tank: a store with its own litres and a body whose mass follows its content. Released, it loses
// this component, so the aircraft's fuel system stops counting it.
class SimFuelDropTank : public engine::Component {
public:
    static constexpr float kPeriod = 1.0f;  // s between mass updates

    float maxFuel_L = 1268.0f;
    float currentFuel_L = 1268.0f;
    float emptyWeight = 50.0f;  // kg
    float fuelDensity = 0.81f;  // kg/L
    engine::Ref<engine::Rigidbody> rig;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
    void ReFuel();
    void Fire();
    void JettisonDrop();
    void DropTankIden(engine::GameObject* asker);
};

}  // namespace sortie
