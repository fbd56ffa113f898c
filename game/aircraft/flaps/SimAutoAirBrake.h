#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AnimationMixer;
class SimAircraft;
class SimAircraftControl;
class StatTextManager;

// The own model's airbrakes: deployed automatically at idle throttle or from an overspeed and held out until the
// speed falls back (automatic mode), or toggled by the touch airbrake button (toggle mode); gated by hydraulic
// pressure; with the airbrake clip, wind noise and the network relay. Remote copies never decide.
class SimAutoAirBrake : public engine::Component {
public:
    static constexpr float kDecisionPeriod = 1.0f;  // s
    static constexpr float kNoisePeriod = 0.1f;     // s
    static constexpr float kSlowStart = 3.0f;       // s
    static constexpr float kNoiseFloor = 25.0f;     // m/s of airspeed at which the wind noise starts
    static constexpr float kNoiseSpan = 100.0f;     // m/s of airspeed per unit of volume

    engine::Ref<AnimationMixer> animationMixer;
    engine::Ref<SimAircraftControl> aircraftControl;
    engine::Ref<SimAircraft> aircraft;
    bool useThrottle = true;  // automatic mode; false: touch toggle mode
    float throttleMinActivate = 0.1f;
    float airspdMinActivate = 385.83f;    // m/s
    float airspdMinDeactivate = 365.83f;  // m/s
    bool NoDeployWhenGearDown = false;
    bool AirbrakeDeploy = true;
    float airbrakeControl = 0.0f;
    bool act = true;  // hydraulic authority, written by the speed-brake gate
    bool isRemote = false;
    float animationSpeed = 5.0f;
    engine::Ref<engine::AudioSource> airbrakeSound;
    engine::Ref<StatTextManager> statTextManager;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void deployAirbrake();
    void retractAirbrake();
    void EmergencyRetractAirbrake();
    // Messages.
    void TouchTap(const std::string& code);
    // Named calls.
    void SlowUpdate();
    void SlowUpdate2();
    void SlowStart() { retractAirbrake(); }

private:
    void Move(bool deploy);
    float Airspeed() const;
};

}  // namespace sortie
