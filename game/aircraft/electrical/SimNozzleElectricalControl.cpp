/*
 * Polls the bus on a timer and copies the result of the voltage test into the nozzle's act flag,
 * so it needs no power messages.
 */
#include "game/aircraft/electrical/SimNozzleElectricalControl.h"

#include "engine/core/Register.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimNozzleController.h"

namespace sortie {

void SimNozzleElectricalControl::OnEnable() {
    // The first check comes one period after enabling; until then act keeps its earlier value.
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimNozzleElectricalControl::OnDisable() {
    // Stopping the timer leaves act as the last tick set it.
    CancelInvoke("SlowUpdate");
}

void SimNozzleElectricalControl::SlowUpdate() {
    SimNozzleController* nozzle = nozzleController.get();
    if (nozzle == nullptr) return;
    // A missing bus is a dead bus.
    const SimPowerBus* bus = input_power.get();
    nozzle->act = bus != nullptr && bus->bus_ouput_voltage >= operating_voltage;
}

}  // namespace sortie

using sortie::SimNozzleElectricalControl;
SORTIE_REGISTER(SimNozzleElectricalControl) {
    c.Field("operating_voltage", &SimNozzleElectricalControl::operating_voltage);
    c.Field("input_power", &SimNozzleElectricalControl::input_power);
    c.Field("nozzleController", &SimNozzleElectricalControl::nozzleController);
    c.Method("SlowUpdate", &SimNozzleElectricalControl::SlowUpdate);
}
