/*
 * Forwards a label's press by broadcasting "ActionClick", the name Interactable_Object registers,
 * to target_Interactable; RequireReceiver states that something there must answer, and an unset
 * target ignores the press.
 */
#include "game/interaction/Interactable_UI_Object.h"

#include "engine/core/Register.h"

namespace sortie {

void Interactable_UI_Object::OnClick() {
    if (target_Interactable)
        target_Interactable->BroadcastMessage("ActionClick", {}, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::Interactable_UI_Object;
SORTIE_REGISTER(Interactable_UI_Object) {
    c.Field("txtLabel", &Interactable_UI_Object::txtLabel);
    c.Field("target_Interactable", &Interactable_UI_Object::target_Interactable);
    c.Method("OnClick", &Interactable_UI_Object::OnClick);
}
