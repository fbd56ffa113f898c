/*
 * Merges several voltage sources into one output. Sources store values through WriteChannel at any
 * time; SlowUpdate later takes the highest and broadcasts a message only if the output changed.
 * Consumers then read bus_ouput_voltage themselves, as the message carries no value.
 */
#include "game/aircraft/electrical/SimPowerBus.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"

namespace sortie {

std::string ObjectPath(const engine::GameObject* object) {
    if (object == nullptr) return "(none)";
    std::string path = object->name;
    // Walks up to the root and puts each parent in front, giving a path such as Jet/Cockpit/Bus.
    for (const engine::Transform* t = object->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

void SimPowerBus::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimPowerBus::OnDisable() {
    // The output keeps its last value while the bus is off.
    CancelInvoke("SlowUpdate");
}

void SimPowerBus::SlowUpdate() {
    float highest = 0.0f;
    // The empty test protects the dereference, as max_element returns end() for an empty list.
    // Channels of 0, 24 and 115 give 115.
    if (!bus_input_voltage.empty()) highest = *std::max_element(bus_input_voltage.begin(), bus_input_voltage.end());
    if (highest == bus_ouput_voltage) return;
    // Stored before the broadcast because receivers read the output while handling it.
    bus_ouput_voltage = highest;
    BroadcastMessage("PowerSourceUpdate");
}

bool SimPowerBus::WriteChannel(int channel, float volts, const engine::Component* writer) {
    if (channel >= 0 && static_cast<std::size_t>(channel) < bus_input_voltage.size()) {
        bus_input_voltage[static_cast<std::size_t>(channel)] = volts;
        return true;
    }
    const BadWrite bad{writer ? writer->GetInstanceID() : 0, channel};
    // Each pair of writer and channel is logged once; a generator writing on every tick would
    // otherwise repeat the error each time. Null writers share the ID 0.
    if (std::find(reported_.begin(), reported_.end(), bad) == reported_.end()) {
        reported_.push_back(bad);
        engine::Debug::LogError("SimPowerBus '" + ObjectPath(gameObject()) + "': channel " + std::to_string(channel) +
                                " is outside its " + std::to_string(bus_input_voltage.size()) +
                                " input channels; the write by " +
                                (writer ? writer->typeName() + " '" + ObjectPath(writer->gameObject()) + "'"
                                        : std::string("an unknown source")) +
                                " is ignored");
    }
    return false;
}

}  // namespace sortie

using sortie::SimPowerBus;
SORTIE_REGISTER(SimPowerBus) {
    // The configured length sets the number of channels; WriteChannel does not extend it.
    c.Field("bus_input_voltage", &SimPowerBus::bus_input_voltage);
    c.Field("bus_ouput_voltage", &SimPowerBus::bus_ouput_voltage);
    c.Method("SlowUpdate", &SimPowerBus::SlowUpdate);
}
