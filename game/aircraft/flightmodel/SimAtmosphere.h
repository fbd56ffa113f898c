#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAircraft;

// The own flight model's air: a linear lapse rate from a fixed hot day, refreshed at the aircraft's altitude every
// 0.05 s. Only the own model's surfaces, thrust, body and exhaust read it; everything else reads the standard
// atmosphere of UtilityFunctions, and the two are never mixed.
class SimAtmosphere : public engine::Component {
public:
    static constexpr float kPeriod = 0.05f;  // s between refreshes
    static inline float local_temperature_offset_C = 43.3f;

    // The air at one altitude, m above the sea-level reference.
    struct Air {
        float temperature;     // K
        float pressure;        // Pa
        float density;         // kg/m^3
        float speed_of_sound;  // m/s
    };
    static Air AirAt(float altitude);
    static float Get_Air_Density_From_Alt(float altitude);

    engine::Ref<SimAircraft> aircraft;  // required: its altitude is the one used

    float altitude = 0.0f;       // m
    float temperature = 0.0f;    // K
    float temperature_C = 0.0f;  // deg C
    float pressure = 0.0f;       // Pa
    float pressure_inHg = 0.0f;
    float density = 0.0f;         // kg/m^3
    float speed_of_sound = 0.0f;  // m/s

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
