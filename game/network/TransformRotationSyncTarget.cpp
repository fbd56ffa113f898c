/*
 * Holds the angles received for one part and applies them to its transform, but only once isRemote
 * is set. Each update clamps input into output, eases the transform toward output and then passes
 * the resulting angles to the mirror parts.
 */
#include "game/network/TransformRotationSyncTarget.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "game/foundation/ClampLocalEulerAngles.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

void TransformRotationSyncTarget::Start() {
    t = transform();
    if (!myRenderer) myRenderer = GetComponent<engine::Renderer>();
}

// Recomputes output from the latest input, so it must run before output is used. With limitAngles
// off, output is the input unchanged.
void TransformRotationSyncTarget::ClampStep() {
    output = limitAngles ? ClampLocalEulerAngles::ClampAngleVector3(input, min_limit_angles, max_limit_angles) : input;
}

void TransformRotationSyncTarget::OnBecameVisible() {
    if (!isRemote) return;
    // Out of view it did not move; catching up in the open would show a sweep that never happened.
    ClampStep();
    transform()->SetLocalEulerAngles(output);
    ApplyToMirrors();
}

void TransformRotationSyncTarget::Update() {
    if (!isRemote || !t) return;
    // A part without any renderer has no visibility to test and so is updated every frame.
    if (const engine::Renderer* r = myRenderer.get(); r && !r->isVisible()) return;
    ClampStep();
    // With the default smoothFactor of 4 and a frame of 0.02 s the blend factor is 0.08. Longer
    // frames pass a larger factor.
    t->SetLocalEulerAngles(
        UtilityFunctions::LerpVector3Angles(t->localEulerAngles(), output, engine::Time::deltaTime() * smoothFactor));
    ApplyToMirrors();
}

void TransformRotationSyncTarget::ApplyToMirrors() {
    // The extra mirror parts depend on this one: if symmetryTransform is unset, they are not
    // turned either.
    if (!symmetryTransform) return;
    // Read after the caller has set this part's rotation, so the mirrors follow the eased angles
    // and not the raw target. With inversion, (10, 20, 0) is handed on as (-10, -20, 0).
    const engine::Vector3 own = transform()->localEulerAngles();
    const engine::Vector3 mirrored = symmetryInvertMovement ? -own : own;
    symmetryTransform->SetLocalEulerAngles(mirrored);
    for (const engine::Ref<engine::Transform>& extra : extraSymmetryTransforms)
        if (extra) extra->SetLocalEulerAngles(mirrored);
}

// Removes only this component; the part and its transform remain.
void TransformRotationSyncTarget::SetAIAircraft() {
    engine::Object::Destroy(this);
}

}  // namespace sortie

using sortie::TransformRotationSyncTarget;
SORTIE_REGISTER(TransformRotationSyncTarget) {
    using T = TransformRotationSyncTarget;
    c.Field("symmetryTransform", &T::symmetryTransform);
    c.Field("extraSymmetryTransforms", &T::extraSymmetryTransforms);
    c.Field("symmetryInvertMovement", &T::symmetryInvertMovement);
    c.Field("smoothFactor", &T::smoothFactor);
    c.Field("limitAngles", &T::limitAngles);
    c.Field("max_limit_angles", &T::max_limit_angles);
    c.Field("min_limit_angles", &T::min_limit_angles);
    c.Field("isRemote", &T::isRemote);
    c.Field("output", &T::output);
    c.Field("input", &T::input);
    c.Field("myRenderer", &T::myRenderer);
    c.Method("SetAIAircraft", &T::SetAIAircraft);
}
