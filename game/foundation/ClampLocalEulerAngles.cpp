/*
 * A repeating call reads the local Euler angles, clamps each axis on its own and writes them back,
 * so between ticks an angle may stand outside its limits.
 */
#include "game/foundation/ClampLocalEulerAngles.h"

#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace sortie {

namespace {

// fmod keeps the sign of its input, hence the added turn: -30 becomes 330. A full 360 becomes 0,
// so a limit of 360 acts as 0.
float Reduce360(float angle) {
    float r = std::fmod(angle, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r;
}

}  // namespace

void ClampLocalEulerAngles::OnEnable() {
    InvokeRepeating("SlowUpdate", 0.1f, 0.1f);
}

void ClampLocalEulerAngles::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void ClampLocalEulerAngles::SlowUpdate() {
    engine::Transform* t = transform();
    t->SetLocalEulerAngles(ClampAngleVector3(t->localEulerAngles(), minEulerAngles, maxEulerAngles));
}

// Limits of -10 and 10 become 350 and 10, a range through 0. An angle of 100 is then 90 past max
// and 250 short of min, so it gives 10; -40 becomes 320 and gives 350.
float ClampLocalEulerAngles::ClampAngle(float angle, float min, float max) {
    angle = Reduce360(angle);
    min = Reduce360(min);
    max = Reduce360(max);
    if (min <= max) return engine::Mathf::Clamp(angle, min, max);
    // Range through 0: only the gap between max and min is outside it; snap to the nearer end, max on a tie.
    if (angle > max && angle < min) return (min - angle) < (angle - max) ? min : max;
    return angle;
}

engine::Vector3 ClampLocalEulerAngles::ClampAngleVector3(const engine::Vector3& angle, const engine::Vector3& min,
                                                         const engine::Vector3& max) {
    return {ClampAngle(angle.x, min.x, max.x), ClampAngle(angle.y, min.y, max.y), ClampAngle(angle.z, min.z, max.z)};
}

}  // namespace sortie

using sortie::ClampLocalEulerAngles;
SORTIE_REGISTER(ClampLocalEulerAngles) {
    c.Field("minEulerAngles", &ClampLocalEulerAngles::minEulerAngles);
    c.Field("maxEulerAngles", &ClampLocalEulerAngles::maxEulerAngles);
    c.Method("SlowUpdate", &ClampLocalEulerAngles::SlowUpdate);
}
