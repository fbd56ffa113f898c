/*
 * Each update looks up a yaw gain on the curve at the computer's airspeed and writes it into the
 * computer's command augmentation; at 100 V or less, or with a reference unset, the gain is left
 * as it was.
 */
#include "game/flightkit/VantoSkyra_RudderStabilizer.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"

namespace sortie {

void VantoSkyra_RudderStabilizer::Update() {
    const SimPowerBus* bus = powerBus.get();
    FixedController* aircraft = m_aircraft.get();
    // Written as a negated "greater than", so a NaN voltage also counts as unpowered.
    if (bus == nullptr || aircraft == nullptr || !(bus->bus_ouput_voltage > kPoweredAbove)) return;
    FixedComputer* computer = aircraft->m_computer.get();
    if (computer == nullptr) return;
    KIAS = static_cast<float>(computer->m_KIAS);
    // The curve is read no further than 1000: at 1200 knots it is evaluated at 1000, while KIAS
    // keeps 1200.
    computer->m_commandAugmentation.yawStabilizerFactor = yawStabilizerCurve.Evaluate(std::min(KIAS, kMaxKnots));
}

}  // namespace sortie

using sortie::VantoSkyra_RudderStabilizer;
SORTIE_REGISTER(VantoSkyra_RudderStabilizer) {
    c.Field("powerBus", &VantoSkyra_RudderStabilizer::powerBus);
    c.Field("m_aircraft", &VantoSkyra_RudderStabilizer::m_aircraft);
    c.Field("yawStabilizerCurve", &VantoSkyra_RudderStabilizer::yawStabilizerCurve);
}
