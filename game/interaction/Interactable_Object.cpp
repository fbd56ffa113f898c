/*
 * Advances a cockpit control by one mode per click and poses its moving part to match. ActionClick
 * gets the next mode from NextMode and passes it to UpdateRender, which stores it before
 * connectController is told, so a listener that reads selected_mode sees the new value. Reset goes
 * through UpdateRender alone, so a timed return makes no sound and shows no status text.
 */
#include "game/interaction/Interactable_Object.h"

#include <cstddef>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

void Interactable_Object::Awake() {
    // Replaces whatever the registered audioSource field held with the source on this object.
    audioSource = GetComponent<engine::AudioSource>();
}

void Interactable_Object::Start() {
    UpdateRender(selected_mode);
}

// With allowReverse and mode_count 3, clicks from 0 give 1, 2, 1, 0: reaching 2 turns step to -1,
// reaching 0 turns it back to 1.
int Interactable_Object::NextMode(int mode) {
    if (!allowReverse) {
        ++mode;
        return mode >= mode_count ? 0 : mode;
    }
    mode += step;
    if (mode >= mode_count - 1) {
        step = -1;
        // Reached when the control stood on the last mode with step still 1, for instance because
        // UpdateRender put it there: 2 + 1 = 3 becomes 1.
        if (mode >= mode_count) mode -= 2;
    }
    if (mode <= 0) step = 1;
    return mode;
}

void Interactable_Object::ActionClick() {
    if (!act) return;
    UpdateRender(NextMode(selected_mode));
    // A click while a return is pending keeps the original return time.
    if (autoReturnTimer > 0.0f && !IsInvoking("Reset")) Invoke("Reset", autoReturnTimer);
    if (audioSource) audioSource->PlayOneShot(audioSource->clip);
    if (connectController) connectController->BroadcastMessage("InteractableObjectUpdate", gameObject());
    if (selected_mode >= 0 && static_cast<std::size_t>(selected_mode) < showMessageOnSlectedMode.size()) {
        if (auto* status = world().FindObjectOfType<StatTextManager>())
            status->AddText(showMessageOnSlectedMode[static_cast<std::size_t>(selected_mode)]);
    }
}

// Stores the mode unchecked; a mode without a reference entry leaves that part of the pose as it
// was.
void Interactable_Object::UpdateRender(int mode) {
    selected_mode = mode;
    if (tSwitch && mode >= 0) {
        const auto i = static_cast<std::size_t>(mode);
        if (!localPositionReferences.empty() && i < localPositionReferences.size())
            tSwitch->SetLocalPosition(localPositionReferences[i]);
        if (!localAngleReferences.empty() && i < localAngleReferences.size())
            tSwitch->SetLocalEulerAngles(localAngleReferences[i]);
    }
    // Sent even when there is no tSwitch to pose.
    BroadcastMessage("InteractableObjectUpdateLocal");
}

void Interactable_Object::Reset() {
    selected_mode = autoReturnMode;
    UpdateRender(selected_mode);
}

}  // namespace sortie

using sortie::Interactable_Object;
SORTIE_REGISTER(Interactable_Object) {
    c.Field("showMessageOnSlectedMode", &Interactable_Object::showMessageOnSlectedMode);
    c.Field("selected_mode", &Interactable_Object::selected_mode);
    c.Field("mode_count", &Interactable_Object::mode_count);
    c.Field("autoReturnTimer", &Interactable_Object::autoReturnTimer);
    c.Field("autoReturnMode", &Interactable_Object::autoReturnMode);
    c.Field("allowReverse", &Interactable_Object::allowReverse);
    c.Field("tSwitch", &Interactable_Object::tSwitch);
    c.Field("localAngleReferences", &Interactable_Object::localAngleReferences);
    c.Field("localPositionReferences", &Interactable_Object::localPositionReferences);
    c.Field("connectController", &Interactable_Object::connectController);
    c.Field("act", &Interactable_Object::act);
    c.Field("audioSource", &Interactable_Object::audioSource);
    c.Field("step", &Interactable_Object::step);
    c.Method("ActionClick", &Interactable_Object::ActionClick);
    c.Method("UpdateRender", &Interactable_Object::UpdateRender);
    c.Method("Reset", &Interactable_Object::Reset);
}
