#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flightkit/Computer.h"

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;
class FixedController;
class VantoSkyra_Input;

// The touch autopilot of a kit aircraft: one button holds the attitude and the present height, and the pedals then
// steer the bank.
class VantoSkyra_AutoPilotControl : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.25f;  // s

    engine::Ref<FixedController> m_aircraft;
    Computer::Mode orgMode = Computer::Mode::Manual;
    engine::Ref<VantoSkyra_Input> ps_input;
    engine::Ref<engine::GameObject> autoRefueling;  // the air-refuelling autopilot, optional
    float commandBankInput = 0.0f;
    float commandBankAngleMax = 30.0f;  // degrees
    bool AutoPilotON = false;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
    void TouchTap(const std::string& code);

private:
    void Engage();
    void Disengage();
    void Image(float r, float g, float b);
};

}  // namespace sortie
