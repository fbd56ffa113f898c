#include "game/foundation/LocalEulerAngleFollower.h"

#include <cmath>

#include "engine/core/Register.h"

namespace sortie {

void LocalEulerAngleFollower::OnEnable() {
    InvokeRepeating("SlowUpdate", updateRate, updateRate);
}

void LocalEulerAngleFollower::OnDisable() {
    CancelInvoke("SlowUpdate");
}

float LocalEulerAngleFollower::NormalizeAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) angle -= 360.0f;
    return angle;
}

engine::Vector3 LocalEulerAngleFollower::NormalizeAngles(const engine::Vector3& angles) {
    return {NormalizeAngle(angles.x), NormalizeAngle(angles.y), NormalizeAngle(angles.z)};
}

void LocalEulerAngleFollower::SlowUpdate() {
    if (!tSource || !tDest) return;
    const engine::Vector3 a = NormalizeAngles(tSource->localEulerAngles());
    auto scale = [](float v, float pos, float neg) { return v >= 0.0f ? v * pos : v * neg; };
    tDest->SetLocalEulerAngles({scale(a.x, positiveMultiplier.x, negativeMultiplier.x),
                                scale(a.y, positiveMultiplier.y, negativeMultiplier.y),
                                scale(a.z, positiveMultiplier.z, negativeMultiplier.z)});
}

}  // namespace sortie

using sortie::LocalEulerAngleFollower;
SORTIE_REGISTER(LocalEulerAngleFollower) {
    c.Field("tSource", &LocalEulerAngleFollower::tSource);
    c.Field("tDest", &LocalEulerAngleFollower::tDest);
    c.Field("updateRate", &LocalEulerAngleFollower::updateRate);
    c.Field("positiveMultiplier", &LocalEulerAngleFollower::positiveMultiplier);
    c.Field("negativeMultiplier", &LocalEulerAngleFollower::negativeMultiplier);
    c.Method("SlowUpdate", &LocalEulerAngleFollower::SlowUpdate);
}
