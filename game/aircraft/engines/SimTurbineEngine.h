#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAircraftControl;
class SimAtmosphere;

// The own engine model: a first-order RPM with idle and maximum, a throttle-driven target, a slow starting phase
// below idle, an afterburner above 90 % of the idle-to-maximum range, engine sounds, an optional piston manifold
// pressure, failure and repair. Without a throttle it serves as an auxiliary power unit or a jet fuel starter,
// which run to maximum when on. The RPM moves once per rendered frame.
class SimTurbineEngine : public engine::Component {
public:
    static constexpr float kAfterburnerPercent = 0.9f;  // enginePercent that lights the afterburner
    static constexpr float kMaxManifoldInHg = 29.9f;

    engine::Ref<SimAircraftControl> aircraftControl;  // source of the throttle
    engine::Ref<SimAtmosphere> simAtmosphere_piston_only;
    bool no_interactive_cockpit = false;  // a running engine below idle jumps to idle
    float engineMaxRPM = 6000.0f;
    float engineMinRPM = 1000.0f;  // idle
    float engineRPM = 0.0f;
    float engineRPMpercent = 0.0f;  // engineRPM / engineMaxRPM
    float enginePercent = 0.0f;     // position in the idle-to-maximum range, 0..1
    float targetRPM = 0.0f;
    float engineUPResponse = 0.25f;  // 1/s
    float engineDNResponse = 0.15f;  // 1/s
    bool engineON = false;
    bool engineFAILED = false;
    bool engineDestroyed = false;
    bool disrupt = false;  // the next frame stops the RPM at once (propeller strike)
    bool afterBurner = false;
    bool hasAfterBurner = false;
    bool useThrottle = false;  // false for the APU and the starter, which run to maximum
    bool isPistonEngine = false;
    engine::Ref<engine::AudioSource> engineSound, afterburnerSound, engineStartSound, engineShutdownSound;
    float engineSoundPitchMin = 0.75f, engineSoundPitchMax = 3.0f, engineSoundPitchFactor = 0.0002f;
    float engineSoundVolumeMin = 0.2f, engineSoundVolumeFactor = 0.0001f;
    float engineSoundABVolumeFactor = 0.5f;
    float pistonEngine_min_manifold_pressure_inHg = 15.5f;
    float pistonEngine_max_manifold_pressure_inHg = 29.9f;
    float pistonEngine_manifold_pressure = 29.9f;  // inHg
    float manifold_pressure_factor = 1.0f;
    float PistonEngineBoostFactor = 2.0f;
    bool isAI = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void EngineStart();
    void EngineOff();
    void EngineFailed();
    void Explode();
    void EngineFailedDisrupt();
    void RePair();
    void SetAIAircraft();
    void InitialStateSync();

private:
    float Throttle() const;
    float AmbientInHg() const;
    void Fail();
    void SetAfterburner(bool lit);
    void UpdateSound(float dt);
};

}  // namespace sortie
