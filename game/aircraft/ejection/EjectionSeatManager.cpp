/*
 * Carries an ejection from the command to the departing seat. EjectNow checks the arming switch,
 * makes the announcements, prepares the aircraft and waits; Fire then tells the aircraft, swaps
 * the cockpit objects, schedules the canopy and spawns the seat with its pilot controller. Two
 * flags steer this path: isEjected lets the body of Fire run once, and isExploded makes EjectNow
 * return at its start. isRemote, isAI and isRearSeat decide which effects belong to the local
 * player, such as the camera change and the eject credit.
 */
#include "game/aircraft/ejection/EjectionSeatManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/animation/RemoteCopy.h"
#include "game/aircraft/ejection/EjectionPilotController.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/Interactable_Object.h"
#include "game/network/ChatPilotSpeak.h"
#include "game/session/MainGameSession.h"

namespace sortie {

using engine::GameObject;

// This can only turn isRemote on; a value already set through the registered field is kept.
void EjectionSeatManager::Awake() {
    if (remote::IsRemoteCopy(gameObject())) isRemote = true;
}

void EjectionSeatManager::Start() {
    platformRigid = GetComponentInParent<engine::Rigidbody>();
    t = transform();
    flightENV = world().FindWithTag("FlightEnvironment");
    if (!isRemote && !isAI) Invoke("SlowStart", kPanelRegistration);
}

void EjectionSeatManager::SlowStart() {
    const auto* manager = world().FindObjectOfType<BasicTouchControlManager>();
    AdvancedTouchControlController* panel = manager != nullptr ? manager->advTouchControl.get() : nullptr;
    GameObject* parent = gameObject()->parentObject();
    // The panel is given the seat's parent object, or the seat's own object when it has no parent.
    if (panel != nullptr) panel->goEject = parent != nullptr ? parent : gameObject();
}

// Setting speak keeps further EjectNow calls from repeating the radio call, also during the delay,
// when isEjected is still false.
void EjectionSeatManager::RadioCall() {
    speak = true;
    ChatPilotSpeak::SendSpeakCommand(isRemote, myTeamId, ChatPilotSpeak::SpeakCommand::EJECT, isAI, ownerName);
}

engine::Routine EjectionSeatManager::EjectNow() {
    const Interactable_Object* arming = sw_armed.get();
    // Mode 1 is the one position of the arming switch that lets the sequence start. A seat with no
    // switch assigned counts as armed.
    if ((arming != nullptr && arming->selected_mode != 1) || isExploded) co_return;
    if (!speak && announceEject && !isEjected) RadioCall();
    // A repeated command after the firing cuts the controls again; the first one leaves that to "PilotEjected".
    if (isEjected) {
        if (SimAircraftControl* control = aircraftControl.get()) {
            control->enablePilotInput = false;
            // Read before it is cleared: only a call that finds the throttle input still on
            // schedules the throttle-down, so further repeats do not queue another one.
            const bool throttleWasOn = control->enableThrottleInput;
            control->enableThrottleInput = false;
            if (throttleWasOn) Invoke("AutoThrottleDown", kAutoThrottleDown);
        }
    }
    if (AnimationMixer* mixer = animationMixer.get(); autoOpenBombBay && mixer != nullptr)
        mixer->BombBayOpen(true, kBombBaySpeed);
    if (SimLandingGear* gear = simLandingGear.get(); autoGearDown && gear != nullptr && !gear->isGearDown)
        gear->BroadcastMessage("ToggleGear", false);
    // Goes out as soon as the command is accepted, while "PilotEjected" follows from Fire after
    // the wait.
    if (engine::Rigidbody* body = platformRigid.get()) body->BroadcastMessage("AnnounceEject");
    // Fire does not run inside the calling message: a delayTime of 1.5 waits 1.5 s, and 0 or less
    // still waits for the next frame. Several calls can be waiting here at once, which is why Fire
    // tests isEjected again.
    if (delayTime > 0.0f)
        co_await engine::Seconds(delayTime);
    else
        co_await engine::NextFrame();
    Fire();
}

void EjectionSeatManager::AutoThrottleDown() {
    if (SimAircraftControl* control = aircraftControl.get()) control->inputThrottle = 0.0f;
}

void EjectionSeatManager::Fire() {
    // A command that waited while another fired does not fire twice.
    if (isEjected) return;
    engine::Rigidbody* body = platformRigid.get();
    if (body != nullptr) {
        engine::Debug::Log(body->gameObject()->name + " ejecting");
        body->BroadcastMessage("PilotEjected");
    }
    // Set ahead of the messages below, so an EjectNow sent in response to them takes the branch
    // for a seat that has already fired.
    isEjected = true;
    // For an AI seat isRemote is turned on further down, after this test, so an AI aircraft that
    // is not a remote copy still sends "PilotEjectNow" upwards.
    if (!isRemote) {
        SendMessageUpwards("PilotEjectNow");
        if (!isAI) {
            // A rear seat does not report "PlayerEjected", though it does switch the camera below.
            if (!isRearSeat && flightENV)
                flightENV->BroadcastMessage("PlayerEjected", {}, engine::SendMessageOptions::RequireReceiver);
            // The view leaves the cockpit for the tail; an aircraft without camera rigs has no manager to tell.
            if (GameObject* cameras = world().FindWithTag("CamManager")) cameras->SendMessage("ActiveCamera", 1);
        }
    }
    for (const auto& go : gos_to_disable)
        if (go) go->SetActive(false);
    for (const auto& go : gos_to_enable)
        if (go) go->SetActive(true);
    if (goEjectCanopy) Invoke("EjectCanopy", 0.0f);

    const GameObject* prefab = template_ejection_seat.get();
    if (prefab == nullptr) {
        engine::Debug::LogError("EjectionSeatManager '" + gameObject()->name + "': no ejection seat template");
    } else {
        GameObject* made = world().Instantiate(prefab, t->position(), t->rotation());
        seat_ = made;
        // The seat appears on the aircraft itself, so its collider has to ignore the enabled
        // colliders the unit lists, or the two would push against each other at once. Without a
        // body there is no unit to ask and this step is skipped.
        if (const auto* unit = body != nullptr ? body->GetComponent<UnitMasterSettings>() : nullptr) {
            if (engine::Collider* seatCollider = made->GetComponentInChildren<engine::Collider>(true))
                for (const auto& other : unit->collidersToIgnore)
                    if (other && other->enabled()) engine::Physics::IgnoreCollision(seatCollider, other.get());
        }
        if (auto* pilot = made->GetComponent<EjectionPilotController>()) {
            // The pilot takes over the aircraft's velocity at this moment, or zero when the seat
            // has no body above it.
            pilot->velocity = body != nullptr ? body->velocity() : engine::Vector3::zero();
            pilot->platformRig = body;
            if (isAI) isRemote = true;
            // The pilot controller counts a pilot as the player's own only while its isRemote and
            // isAI are both false. Its isAI is not set here, so an AI seat is marked through
            // isRemote instead. A rear seat is marked the same way, which keeps its pilot from
            // acting as the local player's.
            pilot->isRemote = isRemote || isRearSeat;
        }
        // With the seat parented, the zero position and identity rotation place it exactly on this
        // transform.
        made->transform()->SetParent(t.get(), false);
        made->transform()->SetLocalPosition(engine::Vector3::zero());
        made->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
    // A rear seat is left out, so an aircraft with a front and a rear seat books the eject credit
    // through the front one.
    if (!isRemote && !isAI && !isRearSeat) {
        auto* session = world().FindObjectOfType<MainGameSession>();
        engine::NetPlayer* player = engine::NetClient::Current().localPlayer();
        if (session != nullptr && player != nullptr)
            session->SavePlayerStats(0, player, MainGameSession::CreditType::EJECT);
    }
    // The suffix goes only onto a name that does not contain "downed" yet.
    if (body != nullptr && body->gameObject()->name.find("downed") == std::string::npos)
        body->gameObject()->name += kDowned;
}

void EjectionSeatManager::EjectCanopy() {
    GameObject* canopy = goEjectCanopy.get();
    if (canopy == nullptr) return;
    const engine::Rigidbody* body = platformRigid.get();
    // Detached from the aircraft before it gets its own motion, so that it no longer moves as a
    // child of the cockpit.
    canopy->transform()->SetParent(nullptr, true);
    canopy->SetActive(true);
    auto* rig = canopy->GetComponent<engine::Rigidbody>();
    // A canopy that already has a rigid body keeps it; mass, drag and motion are overwritten in
    // both cases.
    if (rig == nullptr) rig = canopy->AddComponent<engine::Rigidbody>();
    rig->mass = kCanopyMass;
    rig->drag = 1.0f;
    rig->SetVelocity(body != nullptr ? body->velocity() : engine::Vector3::zero());
    // The throw is up and backward in the seat's axes, not the world's, so from an inverted
    // aircraft the canopy leaves toward the ground.
    rig->AddForce(t->up() * kCanopyLift - t->forward() * kCanopyBack);
    // The spin is defined about the canopy's own x axis and turned into world axes here.
    rig->SetAngularVelocity(canopy->transform()->TransformDirection({kCanopySpin, 0.0f, 0.0f}));
    world().Destroy(canopy, kCanopyLifetime);
}

// The flag blocks later ejection commands for every kind of aircraft. An AI aircraft stops there;
// the others also hide the cockpit objects and a canopy that is still assigned.
void EjectionSeatManager::Explode() {
    isExploded = true;
    if (isAI) return;
    for (const auto& go : gos_to_disable)
        if (go) go->SetActive(false);
    if (goEjectCanopy) goEjectCanopy->SetActive(false);
}

// Passes the mode that EjectNow accepts as armed.
void EjectionSeatManager::EngineQuickStartNow() {
    if (Interactable_Object* arming = sw_armed.get()) arming->UpdateRender(1);
}

}  // namespace sortie

using sortie::EjectionSeatManager;
// SlowStart, AutoThrottleDown and EjectCanopy are started by name through Invoke, so the strings
// here and in those calls have to stay the same.
SORTIE_REGISTER(EjectionSeatManager) {
    using E = EjectionSeatManager;
    c.Field("sw_armed", &E::sw_armed);
    c.Field("ownerName", &E::ownerName);
    c.Field("myTeamId", &E::myTeamId);
    c.Field("aircraftControl", &E::aircraftControl);
    c.Field("gos_to_disable", &E::gos_to_disable);
    c.Field("gos_to_enable", &E::gos_to_enable);
    c.Field("template_ejection_seat", &E::template_ejection_seat);
    c.Field("isRemote", &E::isRemote);
    c.Field("isAI", &E::isAI);
    c.Field("isRearSeat", &E::isRearSeat);
    c.Field("delayTime", &E::delayTime);
    c.Field("goEjectCanopy", &E::goEjectCanopy);
    c.Field("animationMixer", &E::animationMixer);
    c.Field("autoOpenBombBay", &E::autoOpenBombBay);
    c.Field("autoGearDown", &E::autoGearDown);
    c.Field("simLandingGear", &E::simLandingGear);
    c.Field("announceEject", &E::announceEject);
    c.Method("EjectNow", &E::EjectNow);
    c.Method("Explode", &E::Explode);
    c.Method("EngineQuickStartNow", &E::EngineQuickStartNow);
    c.Method("SetAIAircraft", &E::SetAIAircraft);
    c.Method("SetSide", &E::SetSide);
    c.Method("SetOwnerName", &E::SetOwnerName);
    c.Method("SlowStart", &E::SlowStart);
    c.Method("AutoThrottleDown", &E::AutoThrottleDown);
    c.Method("EjectCanopy", &E::EjectCanopy);
}
