#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace sortie {

class SimAircraft;
class SimTurbineEngine;

// The propeller's look: its clip spins with the RPM (and windmills with the ground roll), and above a low RPM the
// blurred disc replaces the still blades.
class SimPropAnimation : public engine::Component {
public:
    static constexpr float kPeriod = 0.1f;         // s
    static constexpr float kWindmillPerMs = 4.0f;  // RPM per m/s of forward ground speed

    engine::Ref<SimAircraft> aircraft;
    engine::Ref<SimTurbineEngine> propEngine;
    engine::Ref<engine::Animation> propAnimation;
    std::string propAnimationClip;  // the clip's state name
    std::vector<engine::Ref<engine::Renderer>> propSpinRender, propStaticRender;
    float propMaxRenderStaticRPM = 100.0f;
    float propAnimationFactor = 0.75f;
    float propRPM = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

private:
    void ShowSpinning(bool spinning);
};

}  // namespace sortie
