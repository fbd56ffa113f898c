/*
 * Simulates an auxiliary power unit as a speed and a temperature that both drift toward targets.
 * APU_Start and APU_Stop only set the targets, the running flag and the sounds; APU_Update,
 * repeated by a timer that APU_Start sets going, moves the values, feeds the buses and ends the
 * timer itself after the rundown.
 */
#include "game/flightkit/APUController.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

using engine::Mathf;

void APUController::Status(const char* text) {
    if (auto* line = world().FindObjectOfType<StatTextManager>()) line->AddText(text);
}

void APUController::Play(engine::AudioSource* sound, bool on) {
    if (sound == nullptr) return;
    if (on)
        sound->Play();
    else
        sound->Stop();
}

void APUController::APU_Start() {
    // A unit still running down from its last run cannot be lit again.
    if (rpm_percent > APU_start_min_rpm_percent) return;
    Status("APU Start");
    Play(APU_idle.get(), true);
    Play(APU_start.get(), true);
    Play(APU_stop.get(), false);
    target_percent = APU_max_rpm_percent;
    // A unit restarted during its rundown still has its timer, and a second one would update it
    // twice per period.
    if (!IsInvoking("APU_Update")) InvokeRepeating("APU_Update", kUpdatePeriod, kUpdatePeriod);
    APU_running = true;
}

void APUController::APU_Stop() {
    if (!APU_running) return;
    Status("APU Shutdown");
    APU_running = false;
    Play(APU_stop.get(), true);
    Play(APU_start.get(), false);
    // The timer is left running, since APU_Update still has to bring the speed down and take the
    // voltage off the buses.
    target_percent = 0.0f;
}

// Writes the voltage to the channel paired with each bus by index. The caller owns the reported
// flag, so a missing channel is logged once for the direct-current list and once for the
// alternating-current list.
void APUController::Feed(const std::vector<engine::Ref<SimPowerBus>>& buses, const std::vector<int>& channels,
                         float volts, bool& reported) {
    for (std::size_t i = 0; i < buses.size(); ++i) {
        SimPowerBus* bus = buses[i].get();
        if (bus == nullptr) continue;
        if (i >= channels.size()) {
            if (!reported)
                engine::Debug::LogError("APUController '" + ObjectPath(gameObject()) + "': output bus " +
                                        std::to_string(i) + " has no input channel set; it gets nothing");
            reported = true;
            continue;
        }
        bus->WriteChannel(channels[i], volts, this);
    }
}

void APUController::APU_Update() {
    // Over the frame's length, on a fixed period: the spool follows the frame rate, as it always has.
    const float dt = world().deltaTime();
    const float spool = APU_running ? APU_spool_up : APU_spool_down;
    // Each update closes a share of the gap to the target: from 0 toward 120 with a frame of 0.02
    // s and a rate of 0.1, it adds 120 * 0.002 = 0.24. The clamp stops a long frame from
    // overshooting.
    rpm_percent += (target_percent - rpm_percent) * Mathf::Clamp01(dt * spool);
    // The speed nears 0 in ever smaller steps without landing on it, so a threshold ends the
    // rundown.
    if (!APU_running && rpm_percent < kStoppedPercent) {
        rpm_percent = prev_rpm_percent = target_temp = 0.0f;
        CancelInvoke("APU_Update");
        Play(APU_idle.get(), false);
        Play(APU_start.get(), false);
        Play(APU_stop.get(), false);
        return;
    }

    const bool generating = rpm_percent > APU_GEN_minimum_RPM_percent;
    // Compares with the last update's speed to report the upward crossing once; this is why
    // prev_rpm_percent is set only after this test.
    if (generating && prev_rpm_percent <= APU_GEN_minimum_RPM_percent) Status("APU Ready");
    // A bus gets 0 V rather than no write when the generator is off or too slow, so that this
    // unit's last voltage does not stay on its channel.
    Feed(APU_power_outputs, APU_power_outputs_channel, generating && APU_generator_ON ? APU_output_voltage : 0.0f,
         reportedDC_);
    Feed(APU_AC_power_outputs, APU_AC_power_outputs_channel,
         generating && APU_inverter_ON ? APU_AC_output_voltage : 0.0f, reportedAC_);
    prev_rpm_percent = rpm_percent;

    if (!APU_running)
        target_temp = 0.0f;
    else if (APU_main_engine_starting || rpm_percent <= kStartTempPercent)
        target_temp = APU_startup_temp;
    else
        target_temp = APU_idle_temp;
    temparature_C += (target_temp - temparature_C) * Mathf::Clamp01(dt * APU_temp_response);

    if (engine::AudioSource* idle = APU_idle.get()) {
        // At 60 of 120 percent the share is 0.5, which gives pitch 1 and volume 0.5. A maximum of
        // 0 mutes the sound instead of dividing by zero.
        const float share = APU_max_rpm_percent != 0.0f ? rpm_percent / APU_max_rpm_percent : 0.0f;
        idle->pitch = 2.0f * share;
        idle->volume = share;
    }
}

}  // namespace sortie

using sortie::APUController;
SORTIE_REGISTER(APUController) {
    using A = APUController;
    c.Field("APU_generator_ON", &A::APU_generator_ON);
    c.Field("APU_inverter_ON", &A::APU_inverter_ON);
    c.Field("APU_main_engine_starting", &A::APU_main_engine_starting);
    c.Field("APU_power_outputs", &A::APU_power_outputs);
    c.Field("APU_power_outputs_channel", &A::APU_power_outputs_channel);
    c.Field("APU_AC_power_outputs", &A::APU_AC_power_outputs);
    c.Field("APU_AC_power_outputs_channel", &A::APU_AC_power_outputs_channel);
    c.Field("APU_start", &A::APU_start);
    c.Field("APU_idle", &A::APU_idle);
    c.Field("APU_stop", &A::APU_stop);
    c.Field("APU_GEN_minimum_RPM_percent", &A::APU_GEN_minimum_RPM_percent);
    c.Field("APU_start_min_rpm_percent", &A::APU_start_min_rpm_percent);
    c.Field("APU_max_rpm_percent", &A::APU_max_rpm_percent);
    c.Field("APU_spool_up", &A::APU_spool_up);
    c.Field("APU_spool_down", &A::APU_spool_down);
    c.Field("APU_temp_response", &A::APU_temp_response);
    c.Field("APU_idle_temp", &A::APU_idle_temp);
    c.Field("APU_startup_temp", &A::APU_startup_temp);
    c.Field("APU_output_voltage", &A::APU_output_voltage);
    c.Field("APU_AC_output_voltage", &A::APU_AC_output_voltage);
    c.Field("rpm_percent", &A::rpm_percent);
    c.Field("temparature_C", &A::temparature_C);
    c.Field("target_percent", &A::target_percent);
    c.Field("target_temp", &A::target_temp);
    c.Field("APU_running", &A::APU_running);
    c.Field("prev_rpm_percent", &A::prev_rpm_percent);
    c.Method("APU_Start", &A::APU_Start);
    c.Method("APU_Stop", &A::APU_Stop);
    c.Method("APU_Update", &A::APU_Update);
}
