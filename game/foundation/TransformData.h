/*
 * Captures a transform's local position, Euler angles and scale in its constructor and writes them
 * to another transform in ApplyTo. The values are relative to a parent, so under a different
 * parent they can give a different world placement.
 */
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

// A transform's local placement, to be put on another transform.
struct TransformData {
    engine::Vector3 LocalPosition = engine::Vector3::zero();
    engine::Vector3 LocalEulerRotation = engine::Vector3::zero();
    // One rather than zero, so that applying default-made data does not collapse the object to
    // nothing.
    engine::Vector3 LocalScale = engine::Vector3::one();

    TransformData() = default;
    explicit TransformData(const engine::Transform& t)
        : LocalPosition(t.localPosition()), LocalEulerRotation(t.localEulerAngles()), LocalScale(t.localScale()) {}

    void ApplyTo(engine::Transform& t) const {
        t.SetLocalPosition(LocalPosition);
        t.SetLocalEulerAngles(LocalEulerRotation);
        t.SetLocalScale(LocalScale);
    }
};

}  // namespace sortie
