#include "game/flightkit/VantoSkyraDropTank.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisTank.h"

namespace sortie {

void VantoSkyraDropTank::Start() {
    m_vehicle = GetComponentInParent<Controller>();
    Controller* vehicle = m_vehicle.get();
    SkyralisTank* fuel = tank.get();
    if (vehicle == nullptr || fuel == nullptr) return;
    if (emptyMass <= 0.0f && tankRigidbody) emptyMass = tankRigidbody->mass;
    fuel->Initialize();
    // The aircraft's own set-up may have listed it already: drained twice it would empty at twice the flow.
    auto& external = vehicle->m_fuelSystem.externalTanks;
    if (std::none_of(external.begin(), external.end(), [fuel](const auto& t) { return t.get() == fuel; }))
        external.emplace_back(fuel);
    InvokeRepeating("SlowUpdate", 0.0f, kTickPeriod);
}

void VantoSkyraDropTank::SlowUpdate() {
    // The shell weighs too: an empty tank is not weightless.
    if (tankRigidbody && tank) tankRigidbody->mass = emptyMass + std::max(tank->_currentAmount, 0.0f);
}

void VantoSkyraDropTank::Disconnect() {
    if (tank) tank->attached = false;
    world().Destroy(gameObject(), kReleasedLifetime);
}

}  // namespace sortie

using sortie::VantoSkyraDropTank;
SORTIE_REGISTER(VantoSkyraDropTank) {
    using D = VantoSkyraDropTank;
    c.Field("tankRigidbody", &D::tankRigidbody);
    c.Field("tank", &D::tank);
    c.Field("emptyMass", &D::emptyMass);
    c.Method("SlowUpdate", &D::SlowUpdate);
    c.Method("Disconnect", &D::Disconnect);
}
