/*
 * Binds the grab flag, the two events and the methods that raise them; those methods leave
 * isGrabbed to their caller.
 */
#include "game/interaction/vr/VR_Grabable.h"

#include "engine/core/Register.h"

using sortie::VR_Grabable;
SORTIE_REGISTER(VR_Grabable) {
    c.Field("isGrabbed", &VR_Grabable::isGrabbed);
    c.Field("OnSelectEntered", &VR_Grabable::OnSelectEntered);
    c.Field("OnSelectExited", &VR_Grabable::OnSelectExited);
    c.Method("ActionGrab", &VR_Grabable::ActionGrab);
    c.Method("ActionRelease", &VR_Grabable::ActionRelease);
}
