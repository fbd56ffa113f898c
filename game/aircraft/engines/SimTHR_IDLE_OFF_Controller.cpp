/*
 * Renames the listed switch objects twice a second according to the throttle. Start has to save
 * the real names before the first renaming, since they are restored from that copy. Disabling the
 * component stops the tick and leaves the names as they stand.
 */
#include "game/aircraft/engines/SimTHR_IDLE_OFF_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimTHR_IDLE_OFF_Controller::Start() {
    start_sw_names.clear();
    // A missing switch still adds an empty name, which keeps both lists in step by index.
    for (const auto& sw : throttle_idle_sw)
        start_sw_names.push_back(sw ? sw->gameObject()->name : std::string());
}

void SimTHR_IDLE_OFF_Controller::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
}

void SimTHR_IDLE_OFF_Controller::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimTHR_IDLE_OFF_Controller::SlowUpdate() {
    // Exactly 0.1 still counts as idle, because the comparison is strict.
    const bool open = VantoSkyra_Input::throttleControl > kIdleThrottle;
    // Names saved at start pair with the switches by index; a tick before the start has none yet.
    for (std::size_t i = 0; i < throttle_idle_sw.size() && i < start_sw_names.size(); ++i)
        if (Interactable_Object* sw = throttle_idle_sw[i].get())
            sw->gameObject()->name = open ? "disabled" : start_sw_names[i];
}

}  // namespace sortie

using sortie::SimTHR_IDLE_OFF_Controller;
SORTIE_REGISTER(SimTHR_IDLE_OFF_Controller) {
    c.Field("throttle_idle_sw", &SimTHR_IDLE_OFF_Controller::throttle_idle_sw);
    c.Field("start_sw_names", &SimTHR_IDLE_OFF_Controller::start_sw_names);
    c.Method("SlowUpdate", &SimTHR_IDLE_OFF_Controller::SlowUpdate);
}
