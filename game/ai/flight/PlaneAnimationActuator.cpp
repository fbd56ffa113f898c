/*
 * Steps the model's actuators at one of two rates, chosen by whether the renderer is visible.
 * Start gathers and initialises the actuators found under this object, then commands the gear,
 * canopy and wing fold. After that LateUpdate steps the whole list by the frame time while in
 * view, and the repeating SlowUpdate steps it by kOffScreenStep while out of view. The gear,
 * canopy, airbrake and wing fold references only give commands; movement comes from stepping the
 * list.
 */
#include "game/ai/flight/PlaneAnimationActuator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"
#include "game/ai/flight/Plane.h"
#include "game/flightkit/SkyralisActuator.h"

namespace sortie {

void PlaneAnimationActuator::Start() {
    actuators.clear();
    // Initialisation of the whole list comes before the commands below. Clearing the list first
    // keeps a repeated Start from entering an actuator twice, which would step it at double speed.
    for (SkyralisActuator* a : GetComponentsInChildren<SkyralisActuator>(true)) {
        a->Initialize();
        actuators.emplace_back(a);
    }
    SetGear_UP();
    if (SkyralisActuator* canopy = canopyActuator.get()) canopy->DisengageActuator();
    if (SkyralisActuator* fold = wingFoldActuator.get()) fold->DisengageActuator();
}

void PlaneAnimationActuator::OnEnable() {
    // Cancelling first leaves a single repeating call, so off-screen steps can't double up.
    CancelInvoke("SlowUpdate");
    InvokeRepeating("SlowUpdate", kOffScreenStep, kOffScreenStep);
}

void PlaneAnimationActuator::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool PlaneAnimationActuator::Visible() const {
    const engine::Renderer* r = myPlaneRenderer.get();
    return r != nullptr && r->isVisible();
}

void PlaneAnimationActuator::SetGear_UP() {
    SkyralisActuator* gear = gearActuator.get();
    // Without a gear actuator the animator layers stay as they are too, so weights and gear
    // command change together.
    if (gear == nullptr) return;
    if (engine::Animator* animator = mainAnimator.get()) {
        // The gear layer and the three sus layers are never weighted together: here the gear layer
        // has 1 and the others 0, and SetGear_DN swaps the values.
        animator->SetLayerWeight(gearAnimationLayer, 1.0f);
        animator->SetLayerWeight(susLAnimationLayer, 0.0f);
        animator->SetLayerWeight(susRAnimationLayer, 0.0f);
        animator->SetLayerWeight(susFAnimationLayer, 0.0f);
    }
    gear->DisengageActuator();
}

void PlaneAnimationActuator::SetGear_DN() {
    SkyralisActuator* gear = gearActuator.get();
    if (gear == nullptr) return;
    if (engine::Animator* animator = mainAnimator.get()) {
        animator->SetLayerWeight(gearAnimationLayer, 0.0f);
        animator->SetLayerWeight(susLAnimationLayer, 1.0f);
        animator->SetLayerWeight(susRAnimationLayer, 1.0f);
        animator->SetLayerWeight(susFAnimationLayer, 1.0f);
    }
    gear->EngageActuator();
}

void PlaneAnimationActuator::StepAll(float dt) {
    for (const auto& a : actuators)
        if (SkyralisActuator* actuator = a.get()) actuator->Compute(dt);
}

void PlaneAnimationActuator::LateUpdate() {
    const bool visible = Visible();
    // Coming into view: a second's travel at once, so that the model shows its end positions.
    if (visible && !wasVisible_) StepAll(kOffScreenStep);
    // Stored before the early return so that an off-screen frame is remembered; otherwise the
    // catch-up step above would not run on the next return into view. It starts false, so the
    // first visible frame gets that step as well.
    wasVisible_ = visible;
    if (!visible) return;
    // The command is given before StepAll so that this frame's step already acts on it. A missing
    // plane disengages the brakes.
    if (SkyralisActuator* brakes = airBrakesActuator.get()) {
        const Plane* p = plane.get();
        if (p != nullptr && p->airbrakeDeployed)
            brakes->EngageActuator();
        else
            brakes->DisengageActuator();
    }
    StepAll(world().deltaTime());
}

void PlaneAnimationActuator::SlowUpdate() {
    if (!Visible()) StepAll(kOffScreenStep);
}

}  // namespace sortie

using sortie::PlaneAnimationActuator;
SORTIE_REGISTER(PlaneAnimationActuator) {
    using A = sortie::PlaneAnimationActuator;
    c.Field("plane", &A::plane);
    c.Field("myPlaneRenderer", &A::myPlaneRenderer);
    c.Field("mainAnimator", &A::mainAnimator);
    c.Field("gearActuator", &A::gearActuator);
    c.Field("canopyActuator", &A::canopyActuator);
    c.Field("airBrakesActuator", &A::airBrakesActuator);
    c.Field("wingFoldActuator", &A::wingFoldActuator);
    c.Field("gearAnimationLayer", &A::gearAnimationLayer);
    c.Field("susLAnimationLayer", &A::susLAnimationLayer);
    c.Field("susRAnimationLayer", &A::susRAnimationLayer);
    c.Field("susFAnimationLayer", &A::susFAnimationLayer);
    c.Field("wheelColliders", &A::wheelColliders);
    c.Method("SetGear_UP", &A::SetGear_UP);
    c.Method("SetGear_DN", &A::SetGear_DN);
    c.Method("SlowUpdate", &A::SlowUpdate);
}
