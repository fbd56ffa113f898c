/*
 * Supplies the fuel name for the selected engine type and registers the root's configurable
 * fields.
 */
#include "game/flightkit/Controller.h"

#include "engine/core/Register.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"

namespace sortie {

// An engine type other than piston takes the jet branch, including electric and unpowered, so a
// name comes back even where no fuel is burned.
std::string Controller::FuelTypeName() const {
    if (m_engineType == EngineType::Piston) {
        static const char* const gas[] = {"AVGas100", "AVGas100LL", "AVGas82UL"};
        // The enum value is the index, so the names must stay in the order of the enum. A value
        // outside the table, such as one from bad data, yields an empty string.
        const auto i = static_cast<int>(gasFuelType);
        return i >= 0 && i < 3 ? gas[i] : "";
    }
    static const char* const jet[] = {"JetB", "JetA1", "JP6", "JP8"};
    const auto i = static_cast<int>(jetFuelType);
    return i >= 0 && i < 4 ? jet[i] : "";
}

}  // namespace sortie

// Fuel level, flow, current weight and the control inputs are not registered, being values that
// change as the vehicle runs.
SORTIE_REGISTER_AS(sortie::Controller, "Controller") {
    using C = sortie::Controller;
    c.Field("m_type", &C::m_type);
    c.Field("m_controlType", &C::m_controlType);
    c.Field("m_inputType", &C::m_inputType);
    c.Field("m_inputLogic", &C::m_inputLogic);
    c.Field("m_startMode", &C::m_startMode);
    c.Field("m_cameraState", &C::m_cameraState);
    c.Field("m_engineType", &C::m_engineType);
    c.Field("m_lightState", &C::m_lightState);
    c.Field("m_gearMode", &C::m_gearMode);
    c.Field("m_gearState", &C::m_gearState);
    c.Field("m_hotMode", &C::m_hotMode);
    c.Field("m_boostState", &C::m_boostState);
    c.Field("m_sceneAutopilotState", &C::m_sceneAutopilotState);
    c.Field("emptyWeight", &C::emptyWeight);
    c.Field("maximumWeight", &C::maximumWeight);
    c.Field("gasFuelType", &C::gasFuelType);
    c.Field("jetFuelType", &C::jetFuelType);
    c.Field("m_fuelSystem", &C::m_fuelSystem);
    c.Field("m_input", &C::m_input);
    c.Field("isControllable", &C::isControllable);
    c.Field("m_startSpeed", &C::m_startSpeed);
    c.Field("m_startAltitude", &C::m_startAltitude);
}
