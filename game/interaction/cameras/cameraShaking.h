#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

// Shakes its camera on hits, gunfire, buffet and engine starts: a random offset in the view plane that decays
// frame by frame.
class cameraShaking : public engine::Component {
public:
    static constexpr float kDecay = 1.1f;                 // the magnitude is divided by this every frame
    static constexpr float kDurationToMagnitude = 1e-4f;  // "ShakeCamera": m of shake per frame of duration

    float magnitude = 0.0f;  // m
    int counter = 0;         // frames left
    int vibFreq = 30;        // frames of a one-second shake
    engine::Ref<engine::Transform> t;
    engine::Vector3 orgPos;

    void Start() override;
    void Update() override;

    void ShakeCamera(float duration);
    void ShakeCameraInOneSecond(float val);
    void ShakeCameraIn3Second(float val);
};

}  // namespace sortie
