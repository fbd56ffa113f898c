/*
 * Moves an engine's exhaust temperature toward a target with a first-order lag. EngineStartUp and
 * EngineShutOff set a first target at once, and NormalTemp or ENGOffTemp replaces it kSettleDelay
 * seconds later. SlowUpdate, on a timer that runs while the component is enabled, closes part of
 * the gap to targetTemp on each tick.
 */
#include "game/aircraft/engines/SimEngineExhaustTemp.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"

namespace sortie {

float SimEngineExhaustTemp::Ambient() const {
    // Without an atmosphere the ambient temperature counts as 0 deg C.
    const SimAtmosphere* air = simAtmosphere.get();
    return air != nullptr ? air->temperature_C : 0.0f;
}

void SimEngineExhaustTemp::Start() {
    targetTemp = Ambient();
}

void SimEngineExhaustTemp::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimEngineExhaustTemp::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimEngineExhaustTemp::SlowUpdate() {
    // The side of the target picks the rate, and Clamp01 keeps a long frame from carrying
    // exhaustTemp past it.
    const float k = exhaustTemp <= targetTemp ? heatUpFactor : coolDownFactor;
    exhaustTemp += (targetTemp - exhaustTemp) * engine::Mathf::Clamp01(world().deltaTime() * k);
}

void SimEngineExhaustTemp::EngineStartUp() {
    targetTemp = tempMax_C;
    Invoke("NormalTemp", kSettleDelay);
}

void SimEngineExhaustTemp::EngineShutOff() {
    // With the defaults this is 800, above the running 700, so the reading climbs before it falls.
    targetTemp = 0.8f * tempMax_C;
    Invoke("ENGOffTemp", kSettleDelay);
}

void SimEngineExhaustTemp::NormalTemp() {
    targetTemp = tempNormal_C;
}

void SimEngineExhaustTemp::ENGOffTemp() {
    targetTemp = Ambient();
}

}  // namespace sortie

using sortie::SimEngineExhaustTemp;
SORTIE_REGISTER(SimEngineExhaustTemp) {
    using X = SimEngineExhaustTemp;
    c.Field("simAtmosphere", &X::simAtmosphere);
    c.Field("exhaustTemp", &X::exhaustTemp);
    c.Field("tempMax_C", &X::tempMax_C);
    c.Field("tempNormal_C", &X::tempNormal_C);
    c.Field("coolDownFactor", &X::coolDownFactor);
    c.Field("heatUpFactor", &X::heatUpFactor);
    c.Method("SlowUpdate", &X::SlowUpdate);
    c.Method("EngineStartUp", &X::EngineStartUp);
    c.Method("EngineShutOff", &X::EngineShutOff);
    c.Method("NormalTemp", &X::NormalTemp);
    c.Method("ENGOffTemp", &X::ENGOffTemp);
}
