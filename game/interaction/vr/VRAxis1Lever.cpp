/*
 * Tells the hands component when the lever is grabbed and released, and puts the grab point back
 * at rest on release. Start has to run first, because it finds the hands and records the rest
 * position that the release restores.
 */
#include "game/interaction/vr/VRAxis1Lever.h"

#include "engine/core/Register.h"
#include "game/interaction/vr/VR_Cockpit_Hands_Player_Init.h"

namespace sortie {

void VRAxis1Lever::Start() {
    hands = GetComponentInParent<VR_Cockpit_Hands_Player_Init>(true);
    if (grabPoint) grabPointOrgLocalPos = grabPoint->transform()->localPosition();
    // Markers 0.4 m apart give a dist of 0.2; a missing marker leaves it 0.
    if (max && min) dist = engine::Vector3::Distance(max->position(), min->position()) * 0.5f;
}

void VRAxis1Lever::OnSelectEntered() {
    isGrabbed = true;
    if (hands && grabPoint) hands->HandGrabAction(grabPoint->transform(), gameObject());
}

void VRAxis1Lever::OnSelectExited() {
    // isHandGrabLeft picks the hand whose attach pose is dropped, so SetHandGrabLeft must come
    // before the release.
    if (hands && grabPoint) hands->HandReleaseAction(grabPoint->transform(), isHandGrabLeft);
    if (grabPoint) grabPoint->transform()->SetLocalPosition(grabPointOrgLocalPos);
    isGrabbed = false;
    if (resetToZeroWhenRelease) Output = 0.0f;
}

}  // namespace sortie

using sortie::VRAxis1Lever;
SORTIE_REGISTER(VRAxis1Lever) {
    c.Field("hands", &VRAxis1Lever::hands);
    c.Field("grabPoint", &VRAxis1Lever::grabPoint);
    c.Field("max", &VRAxis1Lever::max);
    c.Field("min", &VRAxis1Lever::min);
    c.Field("resetToZeroWhenRelease", &VRAxis1Lever::resetToZeroWhenRelease);
    c.Method("OnSelectEntered", &VRAxis1Lever::OnSelectEntered);
    c.Method("OnSelectExited", &VRAxis1Lever::OnSelectExited);
    c.Method("SetHandGrabLeft", &VRAxis1Lever::SetHandGrabLeft);
}
