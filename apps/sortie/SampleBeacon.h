#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

// The sample scene's only behaviour: an object that drifts and reports where it is, so that a headless run of the
// sample shows the frame, named calls and the log at work.
class SampleBeacon : public engine::Component {
public:
    engine::Vector3 velocity;   // m/s
    float reportPeriod = 1.0f;  // s

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Report();
};

}  // namespace sortie
