/*
 * A component that turns each message it handles into a line of text, so that tests can check
 * which messages arrived, how often and in what order. The handlers do nothing but append; their
 * names are bound to messages in the matching source file, and a handler without such a binding is
 * not registered there.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sortie::flightmodel_test {

// Notes the messages of the own flight model that reach its object, in order, as "Name" or "Name(argument)".
class FlightModelMessageLog : public engine::Component {
public:
    // Grows for the component's whole life; no method here clears it.
    std::vector<std::string> received;

    int Count(const std::string& message) const;

    void AfterburnON() { received.push_back("AfterburnON"); }
    void AfterburnOFF() { received.push_back("AfterburnOFF"); }
    void EngineStartUp() { received.push_back("EngineStartUp"); }
    void EngineShutOff() { received.push_back("EngineShutOff"); }
    void EngineOff() { received.push_back("EngineOff"); }
    void SoundEngineOff() { received.push_back("_EngineOff"); }
    void DisableEngineTorque() { received.push_back("DisableEngineTorque"); }
    void EnableEngineTorque() { received.push_back("EnableEngineTorque"); }
    void StartAutoPilot() { received.push_back("StartAutoPilot"); }
    void StopAutoPilot() { received.push_back("StopAutoPilot"); }
    void ForceDamageControlSurface(bool smoke) {
        received.push_back(std::string("ForceDamageControlSurface(") + (smoke ? "true" : "false") + ")");
    }
    void BreakAway(bool explode) { received.push_back(std::string("BreakAway(") + (explode ? "true" : "false") + ")"); }
    void showText(const std::string& text) { received.push_back("showText(" + text + ")"); }
    // A null pilot is a valid argument and is noted as "SetAutoPilotSync(none)".
    void SetAutoPilotSync(engine::GameObject* pilot) {
        received.push_back("SetAutoPilotSync(" + (pilot != nullptr ? pilot->name : std::string("none")) + ")");
    }
};

}  // namespace sortie::flightmodel_test
