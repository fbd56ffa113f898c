#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace sortie {

// Copies one local Euler angle of a source onto another axis of a target, scaled, every `update_rate` s while
// `targetRender` is visible.
class LocalEulerAngleCopyChangeAxis : public engine::Component {
public:
    engine::Ref<engine::Transform> source;
    engine::Ref<engine::Transform> target;
    char sourceAxis = 'x';  // 'x', 'y' or 'z' (content gives the character code)
    char targetAxis = 'z';
    engine::Ref<engine::Renderer> targetRender;
    float multiply = 1.0f;
    float update_rate = 0.1f;  // s

    void OnEnable() override;
    void OnDisable() override;

    void CopyAxis();

    // One component chosen by 'x', 'y' or 'z'; nullopt (with the error "Invalid axis") for any other character.
    static std::optional<float> GetAxisValue(const engine::Vector3& v, char axis);
    static std::optional<engine::Vector3> SetAxisValue(engine::Vector3 v, char axis, float value);
};

}  // namespace sortie
