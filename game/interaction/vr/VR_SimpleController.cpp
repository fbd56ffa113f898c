/*
 * Runs one hand from two sides: physics contacts pick what is in reach, and Update acts on the
 * buttons. Touch stores a grab point in grabable or a lit switch in interactable_Object; Update
 * then carries the point while the grip is closed, or clicks the switch on the trigger. Grabbing
 * takes precedence, as contacts are ignored and the lit switch goes dark for as long as isGrabing
 * is set.
 */
#include "game/interaction/vr/VR_SimpleController.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/vr/VR_Grabable.h"

namespace sortie {

const engine::Color VR_SimpleController::kHighlight(0.0f, 0.5f, 0.5f, 0.25f);

void VR_SimpleController::OnTriggerStay(engine::Collider* other) {
    if (other != nullptr) Touch(other->gameObject());
}

void VR_SimpleController::OnCollisionStay(const engine::Collision& c) {
    if (c.collider) Touch(c.collider->gameObject());
}

void VR_SimpleController::Touch(engine::GameObject* other) {
    if (isGrabing || other == nullptr) return;
    // A grab point is taken up only if the hand has none yet, the point is on the hand's own layer
    // and the grip is closed at the moment of contact.
    if (!grabable && other->layer() == gameObject()->layer() && controller_Grab_button.IsPressed())
        if (auto* point = other->GetComponent<VR_Grabable>()) grabable = point;
    if (!other->CompareTag("Cockpit_Interactive") || other->name == "disabled") return;
    Interactable_Object* sw = other->GetComponentInParent<Interactable_Object>();
    if (sw == nullptr) return;
    // The first contact only lights the switch; the timer that darkens it starts on a later
    // contact.
    if (!interactable_Object) {
        Highlight(*sw);
        return;
    }
    // Switches are told apart by object name. Touching a differently named one only darkens the
    // old one here; the new one lights up on its next contact.
    if (interactable_Object->gameObject()->name != sw->gameObject()->name) {
        TurnOffInteractive();
        return;
    }
    if (debug) debug->text = sw->gameObject()->name + " (Trigger)";
    // Contacts repeat while the hand stays put, so a pending timer is left to run; restarting it
    // each time would keep the switch lit for the whole touch.
    if (!IsInvoking("TurnOffInteractive")) Invoke("TurnOffInteractive", kHighlightSeconds);
}

void VR_SimpleController::Highlight(Interactable_Object& sw) {
    interactable_Object = &sw;
    saved_.clear();
    if (!sw.tSwitch) return;
    for (engine::Renderer* r : sw.tSwitch->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        engine::Material* m = r->material();
        if (m == nullptr) continue;
        m->EnableKeyword("_EMISSION");
        // The original colour and map must be saved before the next two lines overwrite them,
        // since TurnOffInteractive restores from this list.
        saved_.push_back({r, m->GetColor("_EmissionColor"), m->GetTexture("_EmissionMap")});
        m->SetColor("_EmissionColor", kHighlight);
        m->SetTexture("_EmissionMap", nullptr);
    }
}

// Invoke, IsInvoking and CancelInvoke refer to this method by its string name, so a rename has to
// reach those calls too. With nothing lit it finds an empty list and does no harm to any material.
void VR_SimpleController::TurnOffInteractive() {
    // Each renderer gets its own emission back, not the last one's.
    for (const Saved& s : saved_) {
        engine::Renderer* r = s.renderer.get();
        // A renderer or its material may be gone since it was lit; that entry is skipped and the
        // others are still restored.
        engine::Material* m = r != nullptr ? r->material() : nullptr;
        if (m == nullptr) continue;
        m->SetColor("_EmissionColor", s.color);
        m->SetTexture("_EmissionMap", s.map);
    }
    saved_.clear();
    interactable_Object = nullptr;
    if (debug) debug->text.clear();
}

void VR_SimpleController::EndGrab() {
    grab_button_status = false;
    if (VR_Grabable* point = grabable.get()) {
        // The flag drops before the event is raised, so listeners already see the point as free. A
        // lever listening here resets its outputs, and its next Update does not measure them
        // again.
        point->isGrabbed = false;
        point->ActionRelease();
    }
    grabable = nullptr;
    isGrabing = false;
}

void VR_SimpleController::Update() {
    const bool grip = controller_Grab_button.IsPressed();
    if (VR_Grabable* point = grabable.get()) {
        if (!isGrabing && grip) {
            // A grip that closes on a grab point takes it (also when it closed a frame before the touch).
            isGrabing = true;
            point->isGrabbed = true;
            point->ActionGrab();
            // A grabbing hand is not working a switch: the lit one goes dark.
            if (interactable_Object) TurnOffInteractive();
            // A timer left from the darkened switch could otherwise go off later and darken one
            // lit after the grab.
            CancelInvoke("TurnOffInteractive");
        }
        if (isGrabing && grip) {
            // The point is set to the hand's pose each frame, and a lever that reads this point
            // derives its output from that pose.
            point->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
            point->isGrabbed = true;
        } else if (isGrabing) {
            EndGrab();
        }
    } else {
        // The held point no longer exists, so the grab is closed without a release event;
        // otherwise isGrabing would stay set and Touch would ignore every contact.
        if (isGrabing) EndGrab();
        isGrabing = false;
        grab_button_status = grip;
    }
    if (Interactable_Object* sw = interactable_Object.get())
        if (!isGrabing && controller_Trigger_button.WasPressedThisFrame()) sw->ActionClick();
}

}  // namespace sortie

using sortie::VR_SimpleController;
SORTIE_REGISTER(VR_SimpleController) {
    c.Field("controller_Trigger_button", &VR_SimpleController::controller_Trigger_button);
    c.Field("controller_Grab_button", &VR_SimpleController::controller_Grab_button);
    c.Field("controller_Primary_button", &VR_SimpleController::controller_Primary_button);
    c.Field("controller_Secondary_button", &VR_SimpleController::controller_Secondary_button);
    c.Field("controller_Thumbstick", &VR_SimpleController::controller_Thumbstick);
    c.Field("controller_Thumbstick_button", &VR_SimpleController::controller_Thumbstick_button);
    c.Field("debug", &VR_SimpleController::debug);
    c.Method("TurnOffInteractive", &VR_SimpleController::TurnOffInteractive);
}
