#include "game/aircraft/flightmodel/SimAtmosphere.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SimAircraft.h"

namespace sortie {

namespace {
constexpr float kSeaLevelKelvin = 273.1f;
constexpr float kLapseRate = 0.0065f;  // K/m
constexpr float kSeaLevelPressure = 101325.0f;
constexpr float kPressureBaseKelvin = 288.15f;
constexpr float kPressureExponent = 5.25f;
constexpr float kDensityFactor = 0.00348f;  // kg K / (m^3 Pa)
constexpr float kInHgPerPa = 0.000295f;
}  // namespace

SimAtmosphere::Air SimAtmosphere::AirAt(float h) {
    Air air{};
    air.temperature = kSeaLevelKelvin - kLapseRate * h + local_temperature_offset_C;
    // The lapse law reaches zero pressure near 44 300 m; above it the base would go negative and the power NaN.
    const float base = std::max(1.0f - kLapseRate * h / kPressureBaseKelvin, 0.0f);
    air.pressure = kSeaLevelPressure * std::pow(base, kPressureExponent);
    air.speed_of_sound = 331.3f + 0.6f * (air.temperature - kSeaLevelKelvin);
    // Far above the pressure floor the linear temperature passes 0 K; the air there has no density.
    air.density = air.temperature > 0.0f ? air.pressure * kDensityFactor / air.temperature : 0.0f;
    return air;
}

float SimAtmosphere::Get_Air_Density_From_Alt(float h) {
    return AirAt(h).density;
}

void SimAtmosphere::Start() {
    if (!aircraft)
        engine::Debug::LogError("SimAtmosphere on " + gameObject()->name +
                                ": no aircraft set; the air is computed at the last altitude");
    // Readers divide by the speed of sound from their first step on, before the first timer tick.
    SlowUpdate();
}

void SimAtmosphere::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimAtmosphere::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimAtmosphere::SlowUpdate() {
    if (const SimAircraft* body = aircraft.get()) altitude = body->altitude;
    const Air air = AirAt(altitude);
    temperature = air.temperature;
    temperature_C = temperature - kSeaLevelKelvin;
    pressure = air.pressure;
    speed_of_sound = air.speed_of_sound;
    density = air.density;
    pressure_inHg = pressure * kInHgPerPa;
}

}  // namespace sortie

using sortie::SimAtmosphere;
SORTIE_REGISTER(SimAtmosphere) {
    c.Field("aircraft", &SimAtmosphere::aircraft);
    c.Field("altitude", &SimAtmosphere::altitude);
    c.Field("temperature", &SimAtmosphere::temperature);
    c.Field("temperature_C", &SimAtmosphere::temperature_C);
    c.Field("pressure", &SimAtmosphere::pressure);
    c.Field("pressure_inHg", &SimAtmosphere::pressure_inHg);
    c.Field("density", &SimAtmosphere::density);
    c.Field("speed_of_sound", &SimAtmosphere::speed_of_sound);
    c.Method("SlowUpdate", &SimAtmosphere::SlowUpdate);
}
