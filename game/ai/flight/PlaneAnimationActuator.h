#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Animator;
class Renderer;
class WheelCollider;
}  // namespace sortie::engine

namespace sortie {

class Plane;
class SkyralisActuator;

// Drives the kit actuators of an AI aircraft's model: gear retracted from the start, canopy and wing fold closed,
// airbrakes following the flight model. Visual only: off screen the actuators step once a second, and a model
// that comes into view is brought close to its end positions at once.
class PlaneAnimationActuator : public engine::Component {
public:
    static constexpr float kOffScreenStep = 1.0f;  // s

    engine::Ref<Plane> plane;
    engine::Ref<engine::Renderer> myPlaneRenderer;
    engine::Ref<engine::Animator> mainAnimator;
    engine::Ref<SkyralisActuator> gearActuator, canopyActuator, airBrakesActuator, wingFoldActuator;
    int gearAnimationLayer = 0, susLAnimationLayer = 0, susRAnimationLayer = 0, susFAnimationLayer = 0;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;  // not used
    std::vector<engine::Ref<SkyralisActuator>> actuators;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void SetGear_UP();
    void SetGear_DN();

    // Named call: the off-screen step.
    void SlowUpdate();

private:
    void StepAll(float dt);
    bool Visible() const;
    bool wasVisible_ = false;
};

}  // namespace sortie
