/*
 * Holds the litres of one external tank and keeps its body's mass in step with them.
 * SimFuelConsumption lowers currentFuel_L directly, and SlowUpdate here turns what is left into
 * mass. A tank joins the fuel system by being found there or by answering DropTankIden; it leaves
 * when Fire or JettisonDrop destroys this component.
 */
#include "game/aircraft/engines/SimFuelDropTank.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/engines/SimFuelConsumption.h"

namespace sortie {

void SimFuelDropTank::OnEnable() {
    maxFuel_L /= SimFuelConsumption::fuelConsumptionScale;
    currentFuel_L = maxFuel_L;
    rig = GetComponent<engine::Rigidbody>();
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimFuelDropTank::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimFuelDropTank::SlowUpdate() {
    // The scale cancels the division in OnEnable: at a scale of 2, 634 L * 0.81 * 2 + 50 is about
    // 1077 kg, the same as 1268 L unscaled.
    if (engine::Rigidbody* body = rig.get())
        body->mass = emptyWeight +
                     engine::Mathf::Max(fuelDensity * SimFuelConsumption::fuelConsumptionScale * currentFuel_L, 0.0f);
}

void SimFuelDropTank::ReFuel() {
    currentFuel_L = maxFuel_L;
}

// The weapons code releases the tank's object; the tank stops being part of the aircraft's fuel at once.
void SimFuelDropTank::Fire() {
    world().Destroy(this);
}

void SimFuelDropTank::JettisonDrop() {
    world().Destroy(this);
}

void SimFuelDropTank::DropTankIden(engine::GameObject* asker) {
    if (asker == nullptr) return;
    // The reply carries this tank to SimFuelConsumption::DropTankReply, which adds it to the list.
    asker->BroadcastMessage("DropTankReply", engine::Value(this), engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::SimFuelDropTank;
SORTIE_REGISTER(SimFuelDropTank) {
    using T = SimFuelDropTank;
    c.Field("maxFuel_L", &T::maxFuel_L);
    c.Field("currentFuel_L", &T::currentFuel_L);
    c.Field("emptyWeight", &T::emptyWeight);
    c.Field("fuelDensity", &T::fuelDensity);
    c.Field("rig", &T::rig);
    c.Method("SlowUpdate", &T::SlowUpdate);
    c.Method("ReFuel", &T::ReFuel);
    c.Method("Fire", &T::Fire);
    c.Method("JettisonDrop", &T::JettisonDrop);
    c.Method("DropTankIden", &T::DropTankIden);
}
