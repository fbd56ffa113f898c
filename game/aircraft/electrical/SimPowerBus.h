#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sortie {

// One node of an aircraft's electrical network: sources write volts into numbered input channels, and once a
// second the bus outputs the highest of them. Consumers read the output directly; the bus tells its own tree
// ("PowerSourceUpdate") only when the output changes, so a steady network sends nothing.
class SimPowerBus : public engine::Component {
public:
    static constexpr float kTickPeriod = 1.0f;  // s

    std::vector<float> bus_input_voltage;  // V, one entry per input channel
    float bus_ouput_voltage = 0.0f;        // V, the highest channel at the last tick

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    // Writes one channel. A channel outside the array (a wiring fault in the content) is refused, and logged
    // once per writer and channel, naming the bus, the channel and the writer.
    bool WriteChannel(int channel, float volts, const engine::Component* writer);

private:
    struct BadWrite {
        int writerId;
        int channel;
        bool operator==(const BadWrite&) const = default;
    };
    std::vector<BadWrite> reported_;
};

// "Root/Child/Object": where a component sits, for error lines.
std::string ObjectPath(const engine::GameObject* object);

}  // namespace sortie
