/*
 * Runs a group of lights through off, steady and flashing states. SwitchHandling picks the state;
 * FlashOff and FlashOn then alternate by timer, changing only the targets and the halos, while
 * SlowUpdate moves lights, emission and flares towards those targets. The flags isON and isFlash
 * tell SlowUpdate which parts it may move, so a new state has to set both properly.
 */
#include "game/aircraft/electrical/SimPositionLightController.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimPositionLightController::Start() {
    if (Interactable_Object* sw = sw_control.get()) sw->connectController = gameObject();
    AllOff();
    Invoke("LateStart", kLateStartDelay);
}

void SimPositionLightController::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
    // Reads the switch at once, so lights that were turned off by OnDisable come back in the state
    // the switch asks for.
    SwitchHandling();
}

void SimPositionLightController::OnDisable() {
    AllOff();
    CancelInvoke("SlowUpdate");
    // A pending FlashOn would otherwise show the halos again after AllOff.
    StopFlashing();
}

void SimPositionLightController::LateStart() {
    gameObject()->SetActive(false);
}

void SimPositionLightController::StopFlashing() {
    // Both timers have to go: FlashOff repeats, and each run of it leaves a single FlashOn
    // waiting.
    CancelInvoke("FlashOff");
    CancelInvoke("FlashOn");
}

void SimPositionLightController::InteractableObjectUpdate(engine::GameObject*) {
    // Any switch message re-reads this component's own switch.
    SwitchHandling();
}

void SimPositionLightController::SwitchHandling() {
    // Cancelled before the mode is looked at, because several messages at position 2 would
    // otherwise each add another repeating FlashOff.
    StopFlashing();
    const Interactable_Object* sw = sw_control.get();
    const int mode = sw != nullptr ? sw->selected_mode : 2;
    switch (mode) {
        case 0:
            AllOff();
            break;
        case 1:
            On();
            isFlash = false;
            break;
        case 2:
            On();
            // A flash rate of 0 or less cannot flash: the lights stay steady.
            isFlash = flashFreq > 0.0f;
            // At the defaults FlashOff runs at 0, 1 and 2 s and each FlashOn follows 0.5 s later,
            // so the targets are dark for half of every second.
            if (isFlash) InvokeRepeating("FlashOff", flashDelayStart, 1.0f / flashFreq);
            break;
        default:
            break;  // other positions change nothing
    }
}

void SimPositionLightController::ShowHalos(bool show) {
    for (const auto& halo : halos)
        if (halo) halo->SetActive(show);
}

void SimPositionLightController::SetEmission(const engine::Color& c) {
    for (const auto& renderer : light_renders)
        if (renderer)
            if (engine::Material* m = renderer->material()) m->SetColor("_EmissionColor", c);
}

// Sets lights, halos and emission to full at once, without smoothing. The flares are left to
// SlowUpdate, which raises them step by step while isON holds.
void SimPositionLightController::On() {
    isON = true;
    targetLightIntensity = maxLightIntensity;
    for (const auto& light : lights) {
        if (!light) continue;
        light->intensity = targetLightIntensity;
        light->gameObject()->SetActive(true);
    }
    ShowHalos(true);
    SetEmission(engine::Color::white());
}

// Clears both flags so that SlowUpdate leaves the group alone. targetLightIntensity keeps its old
// value, and without the isON test the flares would climb back towards it.
void SimPositionLightController::AllOff() {
    isFlash = false;
    isON = false;
    for (const auto& light : lights) {
        if (!light) continue;
        light->intensity = 0.0f;
        light->gameObject()->SetActive(false);
    }
    ShowHalos(false);
    SetEmission(engine::Color::black());
    for (const auto& flare : flares)
        if (flare) flare->brightness = 0.0f;
}

void SimPositionLightController::FlashOff() {
    targetLightIntensity = 0.0f;
    targetColor = engine::Color::black();
    ShowHalos(false);
    // Each dark phase schedules its own end, so a change to strobeDuration takes effect at the
    // next flash.
    Invoke("FlashOn", strobeDuration);
}

void SimPositionLightController::FlashOn() {
    targetLightIntensity = maxLightIntensity;
    targetColor = engine::Color::white();
    ShowHalos(true);
}

void SimPositionLightController::SlowUpdate() {
    // The clamp keeps a step from overshooting its target. With k at 0.25 and a target of 2, an
    // intensity of 0 goes to 0.5 and then to 0.875.
    const float k = engine::Mathf::Clamp(engine::Time::deltaTime() * bulbFastFactor, 0.0f, 1.0f);
    if (isON) {
        // Flares follow the same target as the lights, scaled down: 2 * 0.3 = 0.6 at the defaults,
        // well under the cap of 5.
        const float target = targetLightIntensity * flareInstensity;
        for (const auto& flare : flares) {
            if (!flare) continue;
            flare->brightness =
                engine::Mathf::Min(flare->brightness + (target - flare->brightness) * k, flareInstenseMax);
        }
    }
    // Steady lights skip this part, as On has already given them their final intensity and
    // emission.
    if (isFlash) {
        for (const auto& light : lights)
            if (light) light->intensity += (targetLightIntensity - light->intensity) * k;
        // The unclamped blend cannot overshoot here, since k already lies between 0 and 1.
        color = engine::Color::LerpUnclamped(color, targetColor, k);
        SetEmission(color);
    }
}

}  // namespace sortie

using sortie::SimPositionLightController;
SORTIE_REGISTER(SimPositionLightController) {
    using P = SimPositionLightController;
    c.Field("sw_control", &P::sw_control);
    c.Field("lights", &P::lights);
    c.Field("halos", &P::halos);
    c.Field("flares", &P::flares);
    c.Field("light_renders", &P::light_renders);
    c.Field("maxLightIntensity", &P::maxLightIntensity);
    c.Field("bulbFastFactor", &P::bulbFastFactor);
    c.Field("flashDelayStart", &P::flashDelayStart);
    c.Field("flashFreq", &P::flashFreq);
    c.Field("strobeDuration", &P::strobeDuration);
    c.Field("flareInstensity", &P::flareInstensity);
    c.Field("flareInstenseMax", &P::flareInstenseMax);
    c.Field("isFlash", &P::isFlash);
    c.Field("isON", &P::isON);
    c.Field("targetColor", &P::targetColor);
    c.Field("color", &P::color);
    c.Field("targetLightIntensity", &P::targetLightIntensity);
    c.Method("InteractableObjectUpdate", &P::InteractableObjectUpdate);
    // This name and the three below are passed as strings to Invoke, InvokeRepeating and
    // CancelInvoke.
    c.Method("SlowUpdate", &P::SlowUpdate);
    c.Method("LateStart", &P::LateStart);
    c.Method("FlashOff", &P::FlashOff);
    c.Method("FlashOn", &P::FlashOn);
}
