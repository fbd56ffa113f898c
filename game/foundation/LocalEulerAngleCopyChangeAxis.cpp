#include "game/foundation/LocalEulerAngleCopyChangeAxis.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

namespace {

float* Axis(engine::Vector3& v, char axis) {
    switch (axis) {
        case 'x':
            return &v.x;
        case 'y':
            return &v.y;
        case 'z':
            return &v.z;
        default:
            engine::Debug::LogError("Invalid axis");
            return nullptr;
    }
}

}  // namespace

void LocalEulerAngleCopyChangeAxis::OnEnable() {
    InvokeRepeating("CopyAxis", update_rate, update_rate);
}

void LocalEulerAngleCopyChangeAxis::OnDisable() {
    CancelInvoke("CopyAxis");
}

std::optional<float> LocalEulerAngleCopyChangeAxis::GetAxisValue(const engine::Vector3& v, char axis) {
    engine::Vector3 copy = v;
    const float* p = Axis(copy, axis);
    if (p == nullptr) return std::nullopt;
    return *p;
}

std::optional<engine::Vector3> LocalEulerAngleCopyChangeAxis::SetAxisValue(engine::Vector3 v, char axis, float value) {
    float* p = Axis(v, axis);
    if (p == nullptr) return std::nullopt;
    *p = value;
    return v;
}

void LocalEulerAngleCopyChangeAxis::CopyAxis() {
    if (!source || !target || !targetRender || !targetRender->isVisible()) return;
    const auto value = GetAxisValue(source->localEulerAngles(), sourceAxis);
    if (!value) return;
    const auto angles = SetAxisValue(target->localEulerAngles(), targetAxis, *value * multiply);
    if (angles) target->SetLocalEulerAngles(*angles);
}

}  // namespace sortie

using sortie::LocalEulerAngleCopyChangeAxis;
SORTIE_REGISTER(LocalEulerAngleCopyChangeAxis) {
    c.Field("source", &LocalEulerAngleCopyChangeAxis::source);
    c.Field("target", &LocalEulerAngleCopyChangeAxis::target);
    c.Field("sourceAxis", &LocalEulerAngleCopyChangeAxis::sourceAxis);
    c.Field("targetAxis", &LocalEulerAngleCopyChangeAxis::targetAxis);
    c.Field("targetRender", &LocalEulerAngleCopyChangeAxis::targetRender);
    c.Field("multiply", &LocalEulerAngleCopyChangeAxis::multiply);
    c.Field("update_rate", &LocalEulerAngleCopyChangeAxis::update_rate);
    c.Method("CopyAxis", &LocalEulerAngleCopyChangeAxis::CopyAxis);
}
