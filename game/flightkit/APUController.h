#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimPowerBus;

// An auxiliary power unit for kit aircraft, run by the aircraft's start script: it spools toward 120 % of its
// rating, heats up in its start and settles at idle temperature, and above 80 % feeds its direct-current and
// alternating-current buses through its generator and inverter. It runs on its own timer, which stops once the
// unit has run down after a stop.
class APUController : public engine::Component {
public:
    static constexpr float kUpdatePeriod = 0.05f;      // s between updates
    static constexpr float kStoppedPercent = 2.0f;     // rpm % below which a stopped unit is at rest
    static constexpr float kStartTempPercent = 30.0f;  // rpm % up to which it burns at its start temperature

    bool APU_generator_ON = false;
    bool APU_inverter_ON = false;
    bool APU_main_engine_starting = false;  // a main engine draws on it: start temperature
    std::vector<engine::Ref<SimPowerBus>> APU_power_outputs;
    std::vector<int> APU_power_outputs_channel;  // the input channel on each of those buses
    std::vector<engine::Ref<SimPowerBus>> APU_AC_power_outputs;
    std::vector<int> APU_AC_power_outputs_channel;
    engine::Ref<engine::AudioSource> APU_start, APU_idle, APU_stop;
    float APU_GEN_minimum_RPM_percent = 80.0f;
    float APU_start_min_rpm_percent = 20.0f;  // a unit still turning faster cannot be started again
    float APU_max_rpm_percent = 120.0f;
    float APU_spool_up = 0.1f;    // per second
    float APU_spool_down = 0.2f;  // per second
    float APU_temp_response = 0.3f;
    float APU_idle_temp = 600.0f;      // degrees C
    float APU_startup_temp = 2000.0f;  // degrees C
    float APU_output_voltage = 24.0f;
    float APU_AC_output_voltage = 115.0f;

    // State.
    float rpm_percent = 0.0f;
    float temparature_C = 0.0f;
    float target_percent = 0.0f;
    float target_temp = 0.0f;
    bool APU_running = false;
    float prev_rpm_percent = 0.0f;

    void APU_Start();
    void APU_Stop();
    void APU_Update();

private:
    void Feed(const std::vector<engine::Ref<SimPowerBus>>& buses, const std::vector<int>& channels, float volts,
              bool& reported);
    void Status(const char* text);
    static void Play(engine::AudioSource* sound, bool on);

    bool reportedDC_ = false;
    bool reportedAC_ = false;
};

}  // namespace sortie
