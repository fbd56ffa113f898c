#pragma once

// A transform's world pose worked out from its parent's, for a caller that reads nothing else of the transform's
// world values: the same products as the transform's own rebuild (its parent's matrix applied to its local position,
// its parent's rotation times its local one), so the same bits, without rebuilding its world values (its scale and
// bookkeeping), which only that read would take.

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie {

inline engine::Vector3 PositionFromParent(const engine::Transform& t) {
    const engine::Transform* up = t.parent();
    return up != nullptr ? up->localToWorldMatrix().MultiplyPoint3x4(t.localPosition()) : t.position();
}

inline engine::Quaternion RotationFromParent(const engine::Transform& t) {
    const engine::Transform* up = t.parent();
    return up != nullptr ? up->rotation() * t.localRotation() : t.rotation();
}

}  // namespace sortie
