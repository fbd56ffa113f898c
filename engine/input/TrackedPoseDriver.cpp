#include "engine/input/TrackedPoseDriver.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"

namespace sortie::engine {

void TrackedPoseDriver::FixedUpdate() {
    // Also before each physics step, so hands touch what they reach in the step they reach it.
    Apply();
}

void TrackedPoseDriver::Update() {
    Apply();
}

void TrackedPoseDriver::Apply() {
    const XRControllerState& s = InputSystem::Of(world()).xr(device);
    if (!s.tracked) return;
    if (trackPosition) transform()->SetLocalPosition(s.position);
    if (trackRotation) transform()->SetLocalRotation(s.rotation);
}

SORTIE_REGISTER(TrackedPoseDriver) {
    c.Field("device", &TrackedPoseDriver::device);
    c.Field("trackPosition", &TrackedPoseDriver::trackPosition);
    c.Field("trackRotation", &TrackedPoseDriver::trackRotation);
}

}  // namespace sortie::engine
