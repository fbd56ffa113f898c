/*
 * Turns the pose of a held grab point into a lever reading. Start remembers the grab point's rest
 * pose, Update measures it against the lever while a hand holds it, and OnSelectExited puts it
 * back. The two gun flags are static, so they are shared by all levers, and a lever marked for a
 * gun rewrites that gun's flag every frame.
 */
#include "game/interaction/vr/VR_GenericLever.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/interaction/vr/VR_Grabable.h"

namespace sortie {

void VR_GenericLever::Start() {
    if (!grabPoint) return;
    grabPointOrgLocalPos = grabPoint->transform()->localPosition();
    grabPointOrgLocalAngles = grabPoint->transform()->localEulerAngles();
}

void VR_GenericLever::Update() {
    const VR_Grabable* point = grabPoint.get();
    const bool held = point != nullptr && point->isGrabbed;
    if (isMainGunControl) mainGunControlGrabbed = held;
    if (isSecondaryGunControl) secondGunControlGrabbed = held;
    // Once released, the outputs are not measured again: they keep their last values unless
    // OnSelectExited zeroes them.
    if (!held) return;
    OutputPosition = transform()->InverseTransformPoint(point->transform()->position());
    // Taking out the lever's own rotation leaves only the turn relative to it: a lever yawed 30
    // degrees with its point yawed 50 reads 20. A turn of -10 reads as 350, so users of the angles
    // must handle the wrap.
    OutputAngles =
        (engine::Quaternion::Inverse(transform()->rotation()) * point->transform()->rotation()).eulerAngles();
}

void VR_GenericLever::OnSelectExited() {
    // The hand moves the grab point in world space while holding it, so the saved local pose is
    // needed to seat it on the lever again, wherever the lever has moved since.
    if (VR_Grabable* point = grabPoint.get()) {
        point->transform()->SetLocalPosition(grabPointOrgLocalPos);
        point->transform()->SetLocalEulerAngles(grabPointOrgLocalAngles);
    }
    if (_resetToZeroWhenRelease) {
        OutputPosition = engine::Vector3::zero();
        OutputAngles = engine::Vector3::zero();
    }
}

}  // namespace sortie

using sortie::VR_GenericLever;
SORTIE_REGISTER(VR_GenericLever) {
    c.Field("grabPoint", &VR_GenericLever::grabPoint);
    c.Field("_resetToZeroWhenRelease", &VR_GenericLever::_resetToZeroWhenRelease);
    c.Field("isMainGunControl", &VR_GenericLever::isMainGunControl);
    c.Field("isSecondaryGunControl", &VR_GenericLever::isSecondaryGunControl);
    c.Method("OnSelectEntered", &VR_GenericLever::OnSelectEntered);
    c.Method("OnSelectExited", &VR_GenericLever::OnSelectExited);
}
