/*
 * Turns the flight model's achieved commands into rotations of the model's parts. While the
 * renderer is visible, each late update copies the plane's EffectiveInput and flap switch, moves
 * deflection and flapsPosition toward them at a limited rate, and poses each group of parts at
 * that value times its maximum angle. Both values persist between frames, so motion continues from
 * where it last stood.
 */
#include "game/ai/flight/PlaneAnimation.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "game/ai/flight/Plane.h"
#include "game/foundation/Utilities.h"

namespace sortie {

using engine::Vector3;

namespace {
void Pose(const PlaneAnimation::Parts& parts, const Vector3& axis, float angle) {
    for (const auto& part : parts)
        PlaneAnimation::CalculatePose(part.get(), axis, angle);
}
}  // namespace

void PlaneAnimation::CalculatePose(engine::Transform* part, const Vector3& axis, float angle) {
    // The rotation is set outright rather than added to the current one, so repeated calls don't
    // accumulate. Axis (1, 0, 0) with angle 20 gives Euler angles (20, 0, 0).
    if (part != nullptr) part->SetLocalRotation(engine::Quaternion::Euler(axis * angle));
}

void PlaneAnimation::LateUpdate() {
    const engine::Renderer* r = myPlaneRenderer.get();
    const Plane* p = plane.get();
    // Returning here leaves deflection untouched, so a model that comes back into view resumes
    // from its old pose.
    if (r == nullptr || !r->isVisible() || p == nullptr) return;
    const float dt = world().deltaTime();
    const float step = deflectionSpeed;
    input = p->EffectiveInput;
    flapsDeployed = p->flapsDeployed;
    deflection = Vector3(Utilities::MoveTo(deflection.x, input.x, step, dt, -1.0f, 1.0f),
                         Utilities::MoveTo(deflection.y, input.y, step, dt, -1.0f, 1.0f),
                         Utilities::MoveTo(deflection.z, input.z, step, dt, -1.0f, 1.0f));
    // The two sides take opposite signs: a left roll of z = 0.5 with a maximum of 20 degrees gives
    // +10 on the right and -10 on the left.
    Pose(rightAilerons, aileron_axis, deflection.z * maxAileronDeflection);
    Pose(leftAilerons, aileron_axis, -deflection.z * maxAileronDeflection);
    // A pull is a negative x, so the minus sign makes it a positive elevator angle.
    Pose(elevators, elevator_axis, -deflection.x * maxElevatorDeflection);
    Pose(rudders, rudder_axis, -deflection.y * maxRudderDeflection);
    flapsPosition = Utilities::MoveTo(flapsPosition, flapsDeployed ? 1.0f : 0.0f, step, dt, 0.0f, 1.0f);
    Pose(flaps, flaps_axis, flapsPosition * flapsDeflection);
}

}  // namespace sortie

using sortie::PlaneAnimation;
SORTIE_REGISTER(PlaneAnimation) {
    using A = sortie::PlaneAnimation;
    c.Field("myPlaneRenderer", &A::myPlaneRenderer);
    c.Field("plane", &A::plane);
    c.Field("maxAileronDeflection", &A::maxAileronDeflection);
    c.Field("maxElevatorDeflection", &A::maxElevatorDeflection);
    c.Field("maxRudderDeflection", &A::maxRudderDeflection);
    c.Field("flapsDeflection", &A::flapsDeflection);
    c.Field("deflectionSpeed", &A::deflectionSpeed);
    c.Field("rightAilerons", &A::rightAilerons);
    c.Field("leftAilerons", &A::leftAilerons);
    c.Field("elevators", &A::elevators);
    c.Field("rudders", &A::rudders);
    c.Field("flaps", &A::flaps);
    c.Field("aileron_axis", &A::aileron_axis);
    c.Field("elevator_axis", &A::elevator_axis);
    c.Field("rudder_axis", &A::rudder_axis);
    c.Field("flaps_axis", &A::flaps_axis);
}
