/*
 * Takes one turbofan through start, run and stop by delayed calls, and on a repeating tick turns
 * core readings into effect values and an afterburner decision. A switch message or the automatic
 * start enters StartEngineNow, which asks the core to start and queues RunEngine; that call queues
 * itself again until the core is fast enough or is no longer starting. SlowUpdate runs apart from
 * this chain and only looks at the core's present state, so it needs no word from the start and
 * stop methods.
 */
#include "game/flightkit/VantoSkyra_SimpleEngineControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

void VantoSkyra_SimpleEngineControl::Start() {
    if (Interactable_Object* sw = engine_start_switch.get()) sw->connectController = gameObject();
    const FixedController* c = fixedController.get();
    // With cold start disabled the engine starts by itself whatever the start mode. With it
    // enabled only a Hot controller does so, and an unset fixedController then means waiting for
    // the switch.
    if (!GamePlaySettingsController::enableColdStart || (c != nullptr && c->m_startMode == Controller::StartMode::Hot))
        Invoke("StartEngineNow", kAutoStartDelay);
}

void VantoSkyra_SimpleEngineControl::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
}

void VantoSkyra_SimpleEngineControl::OnDisable() {
    // Cancels just the repeating tick, so that OnEnable can queue it again without two running
    // side by side.
    CancelInvoke("SlowUpdate");
}

// The aircraft's root is taken to be the object that carries its rigid body. The result is null
// when the controller or the body is unset, and both broadcasts are then skipped.
engine::GameObject* VantoSkyra_SimpleEngineControl::AircraftRoot() const {
    if (const FixedController* c = fixedController.get())
        if (engine::Rigidbody* body = c->m_rigidbody.get()) return body->gameObject();
    return nullptr;
}

void VantoSkyra_SimpleEngineControl::StatusText(const std::string& text) {
    if (auto* line = world().FindObjectOfType<StatTextManager>()) line->AddText(text);
}

void VantoSkyra_SimpleEngineControl::StartEngineNow() {
    if (SkyralisTurbofan* fan = engine.get()) fan->core.StartEngine();
    StatusText(notfication_name + " ON");
    // The aircraft's own start script puts its systems into the running state.
    if (engine::GameObject* root = AircraftRoot())
        root->BroadcastMessage("EngineQuickStartNow", engine::Value(), engine::SendMessageOptions::RequireReceiver);
    // Queued ahead of RunEngine but due after it: 10 s from this request against 3 s.
    Invoke("Late_PowerSourceUpdate", kPowerSourceDelay);
    if (Interactable_Object* sw = engine_start_switch.get()) sw->UpdateRender(1);
    Invoke("RunEngine", kRunDelay);
}

void VantoSkyra_SimpleEngineControl::RunEngine() {
    SkyralisTurbofan* fan = engine.get();
    if (fan == nullptr) return;
    EngineCore& core = fan->core;
    // A running core below 10 RPM shuts itself down, and a cold core turns at a few RPM when this first fires: it
    // is set running only once it turns fast enough, and until then asked again while its start goes on.
    if (core.coreRPM >= kRunMinRPM) {
        core.RunEngine();
        return;
    }
    // Off counts as starting only while a start is requested and no shutdown is. In any other case
    // the chain of retries ends here.
    const bool starting = core.CurrentEngineState == EngineCore::EngineState::Starting ||
                          (core.CurrentEngineState == EngineCore::EngineState::Off && core.start && !core.shutdown);
    // A core at 4 RPM on the first try, 3 s after the request, is tried again at about 3.5 s, 4 s
    // and so on.
    if (starting) Invoke("RunEngine", kRunRetry);
}

void VantoSkyra_SimpleEngineControl::Late_PowerSourceUpdate() {
    if (engine::GameObject* root = AircraftRoot()) root->BroadcastMessage("PowerSourceUpdate");
}

void VantoSkyra_SimpleEngineControl::StopEngineNow() {
    StatusText(notfication_name + " OFF");
    if (SkyralisTurbofan* fan = engine.get()) fan->core.ShutDownEngine();
    if (Interactable_Object* sw = engine_start_switch.get()) sw->UpdateRender(0);
}

void VantoSkyra_SimpleEngineControl::InteractableObjectUpdate(engine::GameObject*) {
    Interactable_Object* sw = engine_start_switch.get();
    if (sw == nullptr) return;
    // Mode 1 is on; every other mode stops the engine.
    if (sw->selected_mode == 1)
        StartEngineNow();
    else
        StopEngineNow();
}

void VantoSkyra_SimpleEngineControl::SlowUpdate() {
    SkyralisTurbofan* fan = engine.get();
    if (fan == nullptr) return;
    const EngineCore& core = fan->core;
    if (engine::Transform* channel = transformOutputData.get()) {
        const bool running = core.CurrentEngineState == EngineCore::EngineState::Active;
        // A functional speed of zero gives 0 instead of a division by zero. Otherwise 7000 RPM out
        // of 10000 gives 0.7.
        const float rpm = core.functionalRPM != 0.0f ? core.coreRPM / core.functionalRPM : 0.0f;
        // The channel holds small non-negative angles only: below idle (stopped or starting) the core factor is
        // negative, and a negative angle reads back near 360, which the effects would take for a huge engine.
        const float factor = engine::Mathf::Clamp01(core.coreFactor);
        // A tenth of the core factor is added, so a running engine shows here even with the burner
        // out: burner 0 and factor 0.8 give 0.08.
        const float burner = running ? core.burnerFactor + 0.1f * factor : 0.0f;
        // The rotation is only a carrier for three numbers: x the burner value, y the core factor,
        // z the speed ratio. Whatever reads the channel depends on this order.
        channel->SetLocalEulerAngles(
            engine::Vector3(engine::Mathf::Max(burner, 0.0f), factor, engine::Mathf::Max(rpm, 0.0f)));
    }
    // Decided afresh on each tick, so the burner goes out within about 0.1 s once either condition
    // fails. The unclamped core factor is compared here.
    if (VantoSkyra_Input::throttleControl >= kBurnerThrottle && core.coreFactor > kBurnerCoreFactor)
        fan->EngageAfterburner();
    else
        fan->DisEngageAfterburner();
}

}  // namespace sortie

using sortie::VantoSkyra_SimpleEngineControl;
SORTIE_REGISTER(VantoSkyra_SimpleEngineControl) {
    using E = VantoSkyra_SimpleEngineControl;
    c.Field("notfication_name", &E::notfication_name);
    c.Field("fixedController", &E::fixedController);
    c.Field("engine", &E::engine);
    c.Field("engine_start_switch", &E::engine_start_switch);
    c.Field("transformOutputData", &E::transformOutputData);
    c.Field("engineState", &E::engineState);
    c.Method("InteractableObjectUpdate", &E::InteractableObjectUpdate);
    c.Method("StartEngineNow", &E::StartEngineNow);
    c.Method("StopEngineNow", &E::StopEngineNow);
    // The delayed calls above use these same strings, so a name changed in one place must change
    // in the other.
    c.Method("RunEngine", &E::RunEngine);
    c.Method("Late_PowerSourceUpdate", &E::Late_PowerSourceUpdate);
    c.Method("SlowUpdate", &E::SlowUpdate);
}
