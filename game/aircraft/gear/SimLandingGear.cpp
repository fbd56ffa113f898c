/*
 * Raises and lowers the landing gear and keeps animation, sound, status text, touch icon and wheel
 * brakes in step. Taps, the cockpit lever and the emergency call each apply their own conditions
 * and then broadcast ToggleGear, a routine that starts the movement, waits for the travel time and
 * then records the end state. gearDown is the commanded position and changes at once; isGearDown
 * follows when the travel is over, and inprogress blocks a second toggle in between.
 */
#include "game/aircraft/gear/SimLandingGear.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

namespace {
// Returns null when there is no manager or it has no panel; Start then leaves the icon reference
// as it is, and Icon does nothing without one.
AdvancedTouchControlController* TouchPanel(const engine::World& world) {
    const auto* manager = world.FindObjectOfType<BasicTouchControlManager>();
    return manager != nullptr ? manager->advTouchControl.get() : nullptr;
}
}  // namespace

void SimLandingGear::Start() {
    // Comes before the AI return, so that the mixer of an AI aircraft is set to gear down as well.
    if (AnimationMixer* mixer = animationMixer.get()) mixer->GearUp(false, animationSpeed * kStartSpeedFactor);
    // SetAIAircraft must arrive before Start to keep an AI aircraft off the player's gear button.
    if (isAI) return;
    if (!statsText) statsText = world().FindObjectOfType<StatTextManager>();
    if (AdvancedTouchControlController* panel = TouchPanel(world())) {
        panel->goLandingGear = gameObject();
        panel->EnableTapLandingGear(true);
        tapGearImage = panel->imgGear;
    }
    Icon(0.0f, 1.0f, 0.0f);
}

// Reads the speed through the mixer's aircraft. A missing mixer or aircraft gives 0, which passes
// any positive speed limit in TouchTap.
float SimLandingGear::Airspeed() const {
    const AnimationMixer* mixer = animationMixer.get();
    const SimAircraft* body = mixer != nullptr ? mixer->aircraft.get() : nullptr;
    return body != nullptr ? body->fwdAirspeed : 0.0f;
}

void SimLandingGear::TouchTap(const std::string& code) {
    if (code != "tapGear" || !act) return;
    // Only lowering has a speed limit.
    if (gearDown || Airspeed() < maxLandingGearSpeed) {
        BroadcastMessage("ToggleGear", false);
        return;
    }
    if (!isAI) Status("Exceed undercarriage speed.");
}

engine::Routine SimLandingGear::ToggleGear(bool fast) {
    if (!isAI)
        if (engine::Camera* view = engine::Camera::main()) view->BroadcastMessage("ShakeCameraIn3Second", kCameraShake);
    const float factor = fast ? kFastFactor : 1.0f;
    // A toggle during travel is dropped, not queued.
    if (inprogress) co_return;
    inprogress = true;
    // Kept in a local because gearDown flips before the wait, and the code after it still has to
    // know the direction.
    const bool raising = gearDown;
    AnimationMixer* mixer = animationMixer.get();
    if (raising) {
        if (mixer != nullptr) mixer->GearUp(true, factor * animationSpeed);
        // Upwards informs the parents and the broadcast below informs the children, so both sides
        // of the hierarchy hear of the change as the movement starts.
        SendMessageUpwards("LandingGearUp");
        BroadcastMessage("LandingGearUp");
        Status("Landing gear up");
        gearDown = false;
        if (gearSoundSource && gearUpClip) gearSoundSource->PlayOneShot(gearUpClip);
    } else {
        if (mixer != nullptr) mixer->GearUp(false, factor * animationSpeed);
        SendMessageUpwards("LandingGearDown");
        BroadcastMessage("LandingGearDown");
        Status("Landing gear down");
        gearDown = true;
        if (gearSoundSource && gearDownClip) gearSoundSource->PlayOneShot(gearDownClip);
        // Releases the torque set when the gear was stowed, before the wheels can touch the
        // ground; otherwise they would come down braked.
        WheelBrakes(0.0f);
    }
    // Yellow lasts for the whole travel; red then means up and green means down.
    Icon(1.0f, 0.92156863f, 0.015686275f);
    co_await engine::Seconds(TravelTime(fast));
    if (raising) {
        // Applied only after the travel, to hold the wheels still while stowed.
        WheelBrakes(kStowedBrakeTorque);
        Icon(1.0f, 0.0f, 0.0f);
        inprogress = false;
        isGearDown = false;
    } else {
        Icon(0.0f, 1.0f, 0.0f);
        inprogress = false;
        isGearDown = true;
    }
}

// Repeats the message for the commanded position to the parents only, with no movement, sound or
// brake change.
void SimLandingGear::InitialStateSync() {
    SendMessageUpwards(gearDown ? "LandingGearDown" : "LandingGearUp");
}

// Switches the gear objects off but leaves gearDown and isGearDown as they were.
void SimLandingGear::LandingGearFailed() {
    engine::Debug::Log("Landing Gear Failed");
    for (const auto& go : gearGOs)
        if (go) go->SetActive(false);
}

void SimLandingGear::EmergencyGearDown() {
    // ToggleGear would raise gear that is already down or on its way down, so that case must end
    // here. The speed limit of TouchTap is not applied on this path.
    if (gearDown) return;
    const bool authority = act;
    act = true;
    BroadcastMessage("ToggleGear", false);
    act = authority;
}

// The lever needs authority but, unlike the touch button, is not held back by airspeed.
void SimLandingGear::ToggleGearLevelHandle() {
    if (act) BroadcastMessage("ToggleGear", false);
}

void SimLandingGear::Icon(float r, float g, float b) {
    if (tapGearImage) tapGearImage->color = engine::Color(r, g, b, 1.0f);
}

void SimLandingGear::Status(const std::string& text) {
    if (statsText) statsText->AddText(text);
}

// Sets the torque on each wheel collider found below the gear objects and skips empty entries; 0
// lets the wheels roll freely.
void SimLandingGear::WheelBrakes(float torque) {
    for (const auto& go : gearGOs) {
        if (!go) continue;
        for (engine::WheelCollider* wheel : go->GetComponentsInChildren<engine::WheelCollider>(true))
            wheel->brakeTorque = torque;
    }
}

}  // namespace sortie

using sortie::SimLandingGear;
SORTIE_REGISTER(SimLandingGear) {
    using G = SimLandingGear;
    c.Field("animationMixer", &G::animationMixer);
    c.Field("gearDown", &G::gearDown);
    c.Field("isGearDown", &G::isGearDown);
    c.Field("act", &G::act);
    c.Field("animationSpeed", &G::animationSpeed);
    c.Field("gearAnimationClipLen", &G::gearAnimationClipLen);
    c.Field("maxLandingGearSpeed", &G::maxLandingGearSpeed);
    c.Field("gearGOs", &G::gearGOs);
    c.Field("gearSoundSource", &G::gearSoundSource);
    c.Field("gearUpClip", &G::gearUpClip);
    c.Field("gearDownClip", &G::gearDownClip);
    c.Field("isAI", &G::isAI);
    c.Field("statsText", &G::statsText);
    // The tap, lever and emergency paths all start the routine through a message of this name, so
    // the string must stay the same as theirs.
    c.Method("ToggleGear", &G::ToggleGear);
    c.Method("TouchTap", &G::TouchTap);
    c.Method("InitialStateSync", &G::InitialStateSync);
    c.Method("LandingGearFailed", &G::LandingGearFailed);
    c.Method("SetAIAircraft", &G::SetAIAircraft);
}
