/*
 * Carries voltage from one bus to a channel of another on a repeating timer that runs only while
 * the component is enabled.
 */
#include "game/aircraft/electrical/SimPowerBusConnector.h"

#include "engine/core/Register.h"
#include "game/aircraft/electrical/SimPowerBus.h"

namespace sortie {

void SimPowerBusConnector::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimPowerBusConnector::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimPowerBusConnector::SlowUpdate() {
    const SimPowerBus* in = input_power_bus.get();
    SimPowerBus* out = output_power_bus.get();
    if (in == nullptr || out == nullptr) return;
    // The value is the input bus's output from its own last tick, so a change there is passed on
    // within about half a second.
    out->WriteChannel(ouput_channel, in->bus_ouput_voltage, this);
}

}  // namespace sortie

using sortie::SimPowerBusConnector;
SORTIE_REGISTER(SimPowerBusConnector) {
    c.Field("input_power_bus", &SimPowerBusConnector::input_power_bus);
    c.Field("output_power_bus", &SimPowerBusConnector::output_power_bus);
    c.Field("ouput_channel", &SimPowerBusConnector::ouput_channel);
    c.Method("SlowUpdate", &SimPowerBusConnector::SlowUpdate);
}
