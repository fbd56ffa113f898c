/*
 * Starts the jet fuel starter from two cockpit switches and reports when it is up to speed. Start
 * makes this object the switches' connectController; InteractableObjectUpdate then checks both
 * positions, starts the engine and begins the repeating SlowUpdate. SlowUpdate keeps isReady and
 * the light in step with the RPM and cancels itself once the starter has stopped.
 */
#include "game/aircraft/engines/SimJFSController.h"

#include "engine/core/Register.h"
#include "engine/render/Material.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimJFSController::Start() {
    if (Interactable_Object* sw = switch_JFS_ON.get()) sw->connectController = gameObject();
    if (Interactable_Object* sw = switch_JFS_Starter.get()) sw->connectController = gameObject();
    // Whatever state the starter engine begins in, it is switched off after this delay.
    Invoke("JFSForcedOff", kForcedOffDelay);
    bool reported = false;
    if (!simJFS_Engine) cockpit::ReportMissing(*this, "simJFS_Engine", reported);
}

void SimJFSController::JFSForcedOff() {
    if (SimTurbineEngine* jfs = simJFS_Engine.get()) jfs->engineON = false;
}

void SimJFSController::InteractableObjectUpdate(engine::GameObject*) {
    SimTurbineEngine* jfs = simJFS_Engine.get();
    const Interactable_Object* on = switch_JFS_ON.get();
    const Interactable_Object* starter = switch_JFS_Starter.get();
    if (jfs == nullptr || on == nullptr || starter == nullptr) return;
    // The sender is ignored and both switches are read again, so the order in which they are set
    // does not matter. A starter that is already on is not started twice.
    if (on->selected_mode != 1 || starter->selected_mode != 1 || jfs->engineON) return;
    jfs->EngineStart();
    // After a shutdown the old checks go on until the RPM falls below ready_RPM; the test keeps a
    // restart in that time from adding a second timer.
    if (!IsInvoking("SlowUpdate")) InvokeRepeating("SlowUpdate", kReadyPeriod, kReadyPeriod);
    if (cockpitCameraPivot) Invoke("ShakeCamera", shakeDelay);
}

void SimJFSController::ShakeCamera() {
    if (engine::GameObject* pivot = cockpitCameraPivot.get())
        pivot->BroadcastMessage("ShakeCameraIn3Second", kShakeAmplitude, engine::SendMessageOptions::RequireReceiver);
}

void SimJFSController::SlowUpdate() {
    const SimTurbineEngine* jfs = simJFS_Engine.get();
    // RPM is tested before engineON, so a starter switched off at 9500 RPM still counts as ready,
    // and at 8900 the light goes out. The checks continue while ready so that this drop is
    // noticed.
    if (jfs != nullptr && jfs->engineRPM >= ready_RPM) {
        isReady = true;
        SetLight(true);
        return;
    }
    // Still spooling: the light waits. Stopped: the checks end with it.
    if (jfs != nullptr && jfs->engineON) return;
    CancelInvoke("SlowUpdate");
    isReady = false;
    SetLight(false);
}

void SimJFSController::SetLight(bool on) {
    engine::Renderer* light = starter_ready_light.get();
    if (light == nullptr) return;
    if (engine::Material* material = light->material()) {
        if (on)
            material->EnableKeyword(kLightKeyword);
        else
            material->DisableKeyword(kLightKeyword);
    }
}

}  // namespace sortie

using sortie::SimJFSController;
SORTIE_REGISTER(SimJFSController) {
    using C = SimJFSController;
    c.Field("simJFS_Engine", &C::simJFS_Engine);
    c.Field("switch_JFS_ON", &C::switch_JFS_ON);
    c.Field("switch_JFS_Starter", &C::switch_JFS_Starter);
    c.Field("starter_ready_light", &C::starter_ready_light);
    c.Field("ready_RPM", &C::ready_RPM);
    c.Field("isReady", &C::isReady);
    c.Field("cockpitCameraPivot", &C::cockpitCameraPivot);
    c.Field("shakeDelay", &C::shakeDelay);
    c.Method("InteractableObjectUpdate", &C::InteractableObjectUpdate);
    c.Method("JFSForcedOff", &C::JFSForcedOff);
    c.Method("SlowUpdate", &C::SlowUpdate);
    c.Method("ShakeCamera", &C::ShakeCamera);
}
