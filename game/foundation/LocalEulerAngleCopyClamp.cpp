#include "game/foundation/LocalEulerAngleCopyClamp.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace sortie {

using engine::Mathf;

void LocalEulerAngleCopyClamp::OnEnable() {
    InvokeRepeating("SlowUpdate", 0.05f, 0.05f);
}

void LocalEulerAngleCopyClamp::OnDisable() {
    CancelInvoke("SlowUpdate");
}

float LocalEulerAngleCopyClamp::ClampAngle(float input, float min, float max) {
    if (input > 180.0f) input -= 360.0f;
    return Mathf::Clamp(input, min, max);
}

void LocalEulerAngleCopyClamp::SlowUpdate() {
    if (!tSource || !tDest) return;
    const engine::Vector3 in = tSource->localEulerAngles();
    // The rendered frame's time, not the timer period, as the response was tuned that way.
    const float f = Mathf::Clamp01(engine::Time::deltaTime() * response_speed);
    x = Mathf::LerpAngle(x, ClampAngle(in.x, min.x, max.x), f);
    y = Mathf::LerpAngle(y, ClampAngle(in.y, min.y, max.y), f);
    z = Mathf::LerpAngle(z, ClampAngle(in.z, min.z, max.z), f);
    tDest->SetLocalEulerAngles({x, y, z});
}

}  // namespace sortie

using sortie::LocalEulerAngleCopyClamp;
SORTIE_REGISTER(LocalEulerAngleCopyClamp) {
    c.Field("tSource", &LocalEulerAngleCopyClamp::tSource);
    c.Field("tDest", &LocalEulerAngleCopyClamp::tDest);
    c.Field("max", &LocalEulerAngleCopyClamp::max);
    c.Field("min", &LocalEulerAngleCopyClamp::min);
    c.Field("response_speed", &LocalEulerAngleCopyClamp::response_speed);
    c.Field("x", &LocalEulerAngleCopyClamp::x);
    c.Field("y", &LocalEulerAngleCopyClamp::y);
    c.Field("z", &LocalEulerAngleCopyClamp::z);
    c.Method("SlowUpdate", &LocalEulerAngleCopyClamp::SlowUpdate);
}
