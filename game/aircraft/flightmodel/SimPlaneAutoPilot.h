#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie {

class SimAircraft;
class SimAircraftControl;
class StatTextManager;

// The own model's autopilot: an auto-throttle that holds a speed, a bank hold and a pitch channel with three laws
// (the player's altitude hold, the AI's pitch-angle law, terrain following). It writes the control stage's inputs
// every rendered frame. The player toggles it with the touch panel's button; AI units fly on it, their set-points
// written by the AI code.
class SimPlaneAutoPilot : public engine::Component {
public:
    static constexpr float kBankCapture = 30.0f;           // degrees: a steeper bank is held at engagement
    static constexpr float kRudderBankThreshold = 0.175f;  // touch rudder beyond which it banks instead
    static constexpr float kRudderBankGain = -300.0f;      // degrees of bank per unit of touch rudder
    static constexpr float kClimbCapture = 10.0f;          // m/s: faster climbs or sinks re-capture the altitude

    bool isAI = false;
    bool activate_auto_pilot = false;
    bool prev_active_autopilot = false;
    engine::Ref<SimAircraft> simAircraft;
    engine::Ref<SimAircraftControl> simAircraftControl;
    bool TFRModeOn = false;
    float aircraftAGL = 0.0f, aircraftASL = 0.0f, aircraftAirSpeed = 0.0f, aircraftHeading = 0.0f;
    float setASL = 0.0f;        // m
    float setAirSpeed = 0.0f;   // m/s
    float setBankAngle = 0.0f;  // degrees
    engine::Vector3 setHeadingVector;
    float gainThrottle = 1.0f;  // throttle per m/s of speed error
    float gainPitch = 0.1f, gainPitchDamper = 1.0f, gainPitchAI = 0.1f;
    float verticalSpeedLimit = 300.0f;  // m/s
    float gainRoll = 0.01f, gainYaw = 0.01f;
    float maxPitchAngle = 30.0f, maxBankAngle = 70.0f;  // degrees
    float limitStickControl = 0.2f;
    float limitThrottleMin = 0.0f, limitThrottleMax = 1.0f;
    float APmaxAirSpeed = 200.0f;  // m/s
    bool enable_AutoThrottle = true, enableElevatorControl = true, enableAileronControl = true,
         enableRuddControl = true;
    float outThrottle = 0.0f, outPitch = 0.0f, outRoll = 0.0f, outYaw = 0.0f;
    float outBankAngle = 0.0f, outPitchAngle = 0.0f;  // degrees
    float altError = 0.0f;                            // m
    float orgPitchGain = 0.0f;
    engine::Ref<StatTextManager> statsText;

    void Start() override;
    void Update() override;

    void StartAutoPilot();
    void StopAutoPilot();
    void TouchTap(const std::string& source);
    void ResumeAutoPilot();
    void PilotEjected();
    void SetAIAircraft();
    void RequestSyncConnnect(engine::GameObject* asker);

private:
    bool IsPlayers() const;
    void Pitch(float dt);

    bool setPointKnown_ = false;  // an altitude set-point was written or captured
};

}  // namespace sortie
