/*
 * Lets a hand carry an object: Enter records the object's pose relative to the hand, Follow
 * rebuilds the world pose from it, and Exit lets go. Listeners and the object's own scripts are
 * told of both ends.
 */
#include "engine/input/XRGrabInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"

namespace sortie::engine {

void XRGrabInteractable::OnEnable() {
    InputSystem::Of(world()).Register(this);
}

void XRGrabInteractable::OnDisable() {
    // Leaves first, so a held object that is disabled still reports its release.
    if (selected_) Exit();
    if (auto* s = world().GetSystem<InputSystem>()) s->Unregister(this);
}

void XRGrabInteractable::Enter(XRNode hand, const XRControllerState& pose) {
    selected_ = true;
    interactor_ = hand;
    // Undoing the hand's rotation puts the offset in hand space, so the object swings round with
    // the hand.
    const Quaternion inv = Quaternion::Inverse(pose.rotation);
    offset_ = inv * (transform()->position() - pose.position);
    turn_ = inv * transform()->rotation();
    for (auto& f : selectEntered)
        f(hand);
    gameObject()->SendMessage("OnSelectEntered", static_cast<int>(hand));
}

void XRGrabInteractable::Follow(const XRControllerState& pose) {
    if (!selected_) return;
    if (trackRotation) transform()->SetRotation(pose.rotation * turn_);
    if (trackPosition) transform()->SetPosition(pose.position + pose.rotation * offset_);
}

void XRGrabInteractable::Exit() {
    if (!selected_) return;
    // Cleared before the callbacks, so a nested Exit returns at once.
    selected_ = false;
    for (auto& f : selectExited)
        f(interactor_);
    gameObject()->SendMessage("OnSelectExited", static_cast<int>(interactor_));
}

SORTIE_REGISTER(XRGrabInteractable) {
    c.Field("radius", &XRGrabInteractable::radius);
}

}  // namespace sortie::engine
