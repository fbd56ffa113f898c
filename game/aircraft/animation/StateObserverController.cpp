/*
 * Turns named messages into visible state on a copied aircraft: gear models, wheel colliders, the
 * afterburner object and mixer clips. Awake broadcasts remote mode first; later messages land in
 * small handlers, and the two gear ones share Gear. Unset references are skipped, so a model may
 * lack some of these parts. The registration at the end ties the message names to the handlers.
 */
#include "game/aircraft/animation/StateObserverController.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "game/aircraft/animation/AnimationMixer.h"

namespace sortie {

using engine::Mathf;

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void StateObserverController::Awake() {
    // Everything on the copy is told at once, before anything starts: no forces, no sounds, no network events.
    BroadcastMessage("SetRemoteMode");
}

void StateObserverController::Gear(bool up) {
    // Switches off the wheel's whole object, not just its collider, so whatever hangs below it
    // goes too.
    for (const auto& wheel : wheelColliders)
        if (wheel) wheel->gameObject()->SetActive(!up);
    gearUp = up;
    // The gear models swap at once and do not wait for the mixer's clip: Gear(true) shows both Up
    // objects and hides both Down ones.
    Show(goLandingGearUp, up);
    Show(goLandingGearUp1, up);
    Show(goLandingGearDown, !up);
    Show(goLandingGearDown1, !up);
    if (AnimationMixer* mixer = animationMixer.get()) mixer->GearUp(up, gearAnimationSpeed);
}

void StateObserverController::LandingGearDown() {
    Gear(false);
}

void StateObserverController::LandingGearUp() {
    Gear(true);
}

void StateObserverController::AfterburnON() {
    Show(goAfterBurner, true);
}

void StateObserverController::AfterburnOFF() {
    Show(goAfterBurner, false);
}

void StateObserverController::RemoteHookUp(float speed) {
    if (AnimationMixer* mixer = animationMixer.get()) mixer->HookUp(false, speed);
}

void StateObserverController::RemoteHookDown(float speed) {
    if (AnimationMixer* mixer = animationMixer.get()) mixer->HookUp(true, speed);
}

// The yaw is limited before the half turn is added, so a reversed head covers 90 to 270 degrees: a
// rotation.y of 120 is cut to 90 and stored as 270. Adding first would clamp the half turn away.
void StateObserverController::UpdatePilotHeadRotation(engine::Vector2 rotation) {
    // Kept for a later head drive: nothing turns the pivot toward it yet.
    const float yaw = Mathf::Clamp(rotation.y, -kHeadYawLimit, kHeadYawLimit) + (reverseHead ? 180.0f : 0.0f);
    pilotHeadTargetRotation = {Mathf::Clamp(rotation.x, -kHeadPitchLimit, kHeadPitchLimit), yaw, 0.0f};
}

}  // namespace sortie

using sortie::StateObserverController;
SORTIE_REGISTER(StateObserverController) {
    using S = StateObserverController;
    c.Field("animationMixer", &S::animationMixer);
    c.Field("gearAnimationSpeed", &S::gearAnimationSpeed);
    c.Field("gearUp", &S::gearUp);
    c.Field("goLandingGearUp", &S::goLandingGearUp);
    c.Field("goLandingGearUp1", &S::goLandingGearUp1);
    c.Field("goLandingGearDown", &S::goLandingGearDown);
    c.Field("goLandingGearDown1", &S::goLandingGearDown1);
    c.Field("goAfterBurner", &S::goAfterBurner);
    c.Field("wheelColliders", &S::wheelColliders);
    c.Field("tPilotHeadPivot", &S::tPilotHeadPivot);
    c.Field("reverseHead", &S::reverseHead);
    c.Method("LandingGearDown", &S::LandingGearDown);
    c.Method("LandingGearUp", &S::LandingGearUp);
    c.Method("AfterburnON", &S::AfterburnON);
    c.Method("AfterburnOFF", &S::AfterburnOFF);
    c.Method("RemoteHookUp", &S::RemoteHookUp);
    c.Method("RemoteHookDown", &S::RemoteHookDown);
    c.Method("UpdatePilotHeadRotation", &S::UpdatePilotHeadRotation);
}
