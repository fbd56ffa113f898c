#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AnimationMixer;
class SimAircraftControl;
class SimAirfoil;

// The own model's spoilers: out at idle throttle, spoiling lift on their aerofoils; on a swing wing they stay in
// once the wing is swept back a quarter.
class SimAutoSpoilers : public engine::Component {
public:
    static constexpr float kTickPeriod = 1.0f;        // s
    static constexpr float kSlowStart = 3.0f;         // s
    static constexpr float kSweptNoSpoilers = 0.25f;  // sweep from which swing-wing spoilers stay in

    engine::Ref<AnimationMixer> animationMixer;
    engine::Ref<SimAircraftControl> aircraftControl;
    std::vector<engine::Ref<SimAirfoil>> airfoils;
    bool isSwingWingsSpoiler = false;
    float animationSpeed = 5.0f;
    float throttleMinActivate = 0.1f;
    float spoilerConstant = 0.25f;

    void Start() override;
    void SlowUpdate();
    void SlowStart() { Deploy(false); }

private:
    void Deploy(bool out);
};

}  // namespace sortie
