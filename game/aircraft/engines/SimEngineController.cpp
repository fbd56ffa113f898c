#include "game/aircraft/engines/SimEngineController.h"

#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/foundation/GlobalInput.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimEngineController::Awake() {
    if (GamePlaySettingsController::enableColdStart) {
        if (SimTurbineEngine* engine = simEngine.get()) {
            // A cold engine is at rest: content that starts the engine hot also sets it turning at idle, and an
            // engine left turning there would reach idle the moment it is started.
            engine->engineON = false;
            engine->engineRPM = 0.0f;
        }
    }
    // An aircraft created while another one's quick start lasts would otherwise keep the quick factor as the one to
    // restore, and every later cold start would take a fraction of a second.
    const float factor = GlobalInput::jetEngineStartTimeFactor;
    saveJetStartTimeFactor = factor == kQuickStartTimeFactor ? kNormalStartTimeFactor : factor;
    if (const Interactable_Object* sw = engine_start_switch.get()) start_sw_name = sw->gameObject()->name;
}

void SimEngineController::Start() {
    if (Interactable_Object* sw = engine_start_switch.get()) {
        sw->connectController = gameObject();
    } else {
        bool reported = false;
        cockpit::ReportMissing(*this, "engine_start_switch", reported);
    }
}

void SimEngineController::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
}

void SimEngineController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool SimEngineController::EngineRunning() const {
    if (const SkyralisTurbofan* fan = turboFanEngine.get()) return fan->core.active;
    const SimTurbineEngine* engine = simEngine.get();
    return engine != nullptr && engine->engineON;
}

bool SimEngineController::StartAllowed() const {
    const SimTurbineEngine* apu = simAPU.get();
    const Interactable_Object* sw = engine_start_switch.get();
    if (apu == nullptr || sw == nullptr) return false;
    if (apu->enginePercent < APU_RPM_percent_requirement || sw->selected_mode != 1) return false;
    for (const auto& pump : boost_pump_switches)
        if (pump && pump->selected_mode == 0) return false;
    // Another engine past the first RPM of its start but short of 40 % of its range is still starting.
    for (const auto& other : otherEngines)
        if (other && other->engineRPMpercent < kOtherEngineStartedPercent &&
            other->engineRPM > maximum_RPM_to_be_able_to_start)
            return false;
    for (const auto& other : turboFanOtherEngines)
        if (other && other->core.coreFactor < kOtherEngineStartedPercent &&
            other->core.coreRPM > maximum_RPM_to_be_able_to_start)
            return false;
    return true;
}

void SimEngineController::StartEngines() {
    if (engine::GameObject* pivot = cockpitCameraPivot.get())
        pivot->BroadcastMessage("ShakeCameraIn3Second", kShakeAmplitude, engine::SendMessageOptions::RequireReceiver);
    if (SimTurbineEngine* engine = simEngine.get()) engine->EngineStart();
    if (SkyralisTurbofan* fan = turboFanEngine.get()) fan->core.StartEngine();
}

void SimEngineController::InteractableObjectUpdate(engine::GameObject*) {
    const Interactable_Object* sw = engine_start_switch.get();
    if (sw == nullptr) return;
    if (EngineRunning()) {
        if (sw->selected_mode != 0) return;
        if (SimTurbineEngine* engine = simEngine.get()) engine->EngineOff();
        if (SkyralisTurbofan* fan = turboFanEngine.get()) fan->core.ShutDownEngine();
        APU_off = false;
        return;
    }
    if (StartAllowed()) StartEngines();
}

void SimEngineController::SlowUpdate() {
    if (enableStartSwitchOnlyWhenThrottleIdle) LockStartSwitch();
    if (autoTurnOff_APU && !APU_off) {
        SimTurbineEngine* apu = simAPU.get();
        float rpm = 0.0f;
        if (const SimTurbineEngine* engine = simEngine.get())
            rpm = engine->engineRPM;
        else if (const SkyralisTurbofan* fan = turboFanEngine.get())
            rpm = fan->core.coreRPM;
        if (apu != nullptr && apu->engineON && rpm >= autoTurnOff_APU_minimum_RPM) {
            APU_off = true;
            apu->EngineOff();
        }
    }
    RunClutchedCore();
}

// The start switch cannot be worked (or seen by the labels) with the throttle open.
void SimEngineController::LockStartSwitch() {
    Interactable_Object* sw = engine_start_switch.get();
    if (sw == nullptr) return;
    std::string& name = sw->gameObject()->name;
    if (const SimTurbineEngine* engine = simEngine.get()) {
        const SimAircraftControl* control = engine->aircraftControl.get();
        const float throttle = control != nullptr ? control->inputThrottle : 0.0f;
        name = throttle != 0.0f ? kDisabledName : start_sw_name;
    }
    if (turboFanEngine) name = VantoSkyra_Input::throttleControl > kKitIdleThrottle ? kDisabledName : start_sw_name;
}

// The kit core never leaves its clutched start by itself: once it turns near the clutch RPM it is set running, so
// a switch start ends with a live engine instead of one held at the clutch RPM with a dead throttle.
void SimEngineController::RunClutchedCore() {
    SkyralisTurbofan* fan = turboFanEngine.get();
    if (fan == nullptr) return;
    EngineCore& core = fan->core;
    if (core.CurrentEngineState != EngineCore::EngineState::Starting || !core.clutching) return;
    const float clutchRPM = core.functionalRPM * core.clutchingRPM_percent / 100.0f;
    if (core.coreRPM >= kKitRunClutchShare * clutchRPM) core.RunEngine();
}

void SimEngineController::EngineQuickStartNow() {
    GlobalInput::jetEngineStartTimeFactor = kQuickStartTimeFactor;
    if (SimTurbineEngine* engine = simEngine.get()) {
        engine->EngineStart();
        engine->engineRPM = engine->engineMinRPM;
    }
    if (SkyralisTurbofan* fan = turboFanEngine.get()) fan->core.RunEngine();
    Invoke("RestoreJetStartTime", kQuickStartSeconds);
    // Drawn in the running position without a click: no controller hears of it.
    if (Interactable_Object* sw = engine_start_switch.get()) sw->UpdateRender(1);
    for (const auto& pump : boost_pump_switches)
        if (pump) pump->UpdateRender(pump->mode_count - 1);
    for (const auto& other : other_switches_off_when_engine_off)
        if (other) other->UpdateRender(1);
}

void SimEngineController::RestoreJetStartTime() {
    GlobalInput::jetEngineStartTimeFactor = saveJetStartTimeFactor;
}

}  // namespace sortie

using sortie::SimEngineController;
SORTIE_REGISTER(SimEngineController) {
    using C = SimEngineController;
    c.Field("simAPU", &C::simAPU);
    c.Field("APU_RPM_percent_requirement", &C::APU_RPM_percent_requirement);
    c.Field("simEngine", &C::simEngine);
    c.Field("otherEngines", &C::otherEngines);
    c.Field("turboFanEngine", &C::turboFanEngine);
    c.Field("turboFanOtherEngines", &C::turboFanOtherEngines);
    c.Field("engine_start_switch", &C::engine_start_switch);
    c.Field("boost_pump_switches", &C::boost_pump_switches);
    c.Field("other_switches_off_when_engine_off", &C::other_switches_off_when_engine_off);
    c.Field("enableStartSwitchOnlyWhenThrottleIdle", &C::enableStartSwitchOnlyWhenThrottleIdle);
    c.Field("autoTurnOff_APU", &C::autoTurnOff_APU);
    c.Field("autoTurnOff_APU_minimum_RPM", &C::autoTurnOff_APU_minimum_RPM);
    c.Field("maximum_RPM_to_be_able_to_start", &C::maximum_RPM_to_be_able_to_start);
    c.Field("cockpitCameraPivot", &C::cockpitCameraPivot);
    c.Field("APU_off", &C::APU_off);
    c.Field("saveJetStartTimeFactor", &C::saveJetStartTimeFactor);
    c.Field("start_sw_name", &C::start_sw_name);
    c.Method("InteractableObjectUpdate", &C::InteractableObjectUpdate);
    c.Method("EngineQuickStartNow", &C::EngineQuickStartNow);
    c.Method("RestoreJetStartTime", &C::RestoreJetStartTime);
    c.Method("SlowUpdate", &C::SlowUpdate);
}
