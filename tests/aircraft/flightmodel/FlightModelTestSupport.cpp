/*
 * Binds message names to the handlers of the recording component, so that a message sent by name
 * ends as one entry in its list, which the count searches.
 */
#include "tests/aircraft/flightmodel/FlightModelTestSupport.h"

#include <algorithm>

#include "engine/core/Register.h"

namespace sortie::flightmodel_test {

// Compares whole entries, so the argument belongs to the text: "BreakAway(true)" is counted, a
// bare "BreakAway" finds nothing.
int FlightModelMessageLog::Count(const std::string& message) const {
    return static_cast<int>(std::count(received.begin(), received.end(), message));
}

}  // namespace sortie::flightmodel_test

using sortie::flightmodel_test::FlightModelMessageLog;
SORTIE_REGISTER(FlightModelMessageLog) {
    using L = FlightModelMessageLog;
    c.Method("AfterburnON", &L::AfterburnON);
    c.Method("AfterburnOFF", &L::AfterburnOFF);
    c.Method("EngineStartUp", &L::EngineStartUp);
    c.Method("EngineShutOff", &L::EngineShutOff);
    c.Method("EngineOff", &L::EngineOff);
    // Bound to SoundEngineOff because EngineOff is a message of its own; both stay distinct in the
    // log.
    c.Method("_EngineOff", &L::SoundEngineOff);
    c.Method("DisableEngineTorque", &L::DisableEngineTorque);
    c.Method("EnableEngineTorque", &L::EnableEngineTorque);
    c.Method("StartAutoPilot", &L::StartAutoPilot);
    c.Method("StopAutoPilot", &L::StopAutoPilot);
    c.Method("ForceDamageControlSurface", &L::ForceDamageControlSurface);
    c.Method("BreakAway", &L::BreakAway);
    c.Method("showText", &L::showText);
    c.Method("SetAutoPilotSync", &L::SetAutoPilotSync);
}
