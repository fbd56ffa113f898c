/*
 * Handles grab and release of a lever with two axes: the hands component is told of both, and a
 * release returns the grab point to the rest position that Start recorded. Start also measures
 * half the marker distance for the two axes separately, so one axis can lack its markers without
 * affecting the other.
 */
#include "game/interaction/vr/VRAxis2Lever.h"

#include "engine/core/Register.h"
#include "game/interaction/vr/VR_Cockpit_Hands_Player_Init.h"

namespace sortie {

void VRAxis2Lever::Start() {
    hands = GetComponentInParent<VR_Cockpit_Hands_Player_Init>(true);
    if (grabPoint) grabPointOrgLocalPos = grabPoint->transform()->localPosition();
    if (maxX && minX) X_dist = engine::Vector3::Distance(maxX->position(), minX->position()) * 0.5f;
    if (maxY && minY) Y_dist = engine::Vector3::Distance(maxY->position(), minY->position()) * 0.5f;
}

void VRAxis2Lever::OnSelectEntered() {
    isGrabbed = true;
    if (hands && grabPoint) hands->HandGrabAction(grabPoint->transform(), gameObject());
}

void VRAxis2Lever::OnSelectExited() {
    // The hands read the side from isHandGrabLeft at this moment, so it must be set before the
    // release arrives.
    if (hands && grabPoint) hands->HandReleaseAction(grabPoint->transform(), isHandGrabLeft);
    if (grabPoint) grabPoint->transform()->SetLocalPosition(grabPointOrgLocalPos);
    isGrabbed = false;
    // With the flag off, both outputs keep their values after the release.
    if (resetToZeroWhenRelease) Output_X = Output_Y = 0.0f;
}

}  // namespace sortie

using sortie::VRAxis2Lever;
SORTIE_REGISTER(VRAxis2Lever) {
    c.Field("hands", &VRAxis2Lever::hands);
    c.Field("grabPoint", &VRAxis2Lever::grabPoint);
    c.Field("maxX", &VRAxis2Lever::maxX);
    c.Field("minX", &VRAxis2Lever::minX);
    c.Field("maxY", &VRAxis2Lever::maxY);
    c.Field("minY", &VRAxis2Lever::minY);
    c.Field("resetToZeroWhenRelease", &VRAxis2Lever::resetToZeroWhenRelease);
    c.Method("OnSelectEntered", &VRAxis2Lever::OnSelectEntered);
    c.Method("OnSelectExited", &VRAxis2Lever::OnSelectExited);
    c.Method("SetHandGrabLeft", &VRAxis2Lever::SetHandGrabLeft);
}
