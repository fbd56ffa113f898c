#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;
class Controller;
class SimHydraulicLine;
class SkyralisWheels;

// The kit aircraft's wheel-brake button: held, it brakes; tapped at walking pace it sets or releases the parking
// brake; without hydraulic pressure the brakes let go; the carrier catapult locks them.
class VantoSkyra_WheelBrakeControl : public engine::Component {
public:
    static constexpr float kCheckPeriod = 2.5f;  // s

    engine::Ref<engine::Rigidbody> vehicleRig;
    engine::Ref<Controller> aircraft;
    engine::Ref<SkyralisWheels> wheels;
    engine::Ref<SimHydraulicLine> simHydraulicLine;  // optional
    float hydraulicMinimumPressure = 100.0f;
    engine::Ref<engine::AudioSource> wheelBrakeAudio;
    engine::AudioClipRef wheelBrakeEngageClip, wheelBrakeDisengageClip;
    float brakeHoldSpeed = 0.5f;  // m/s
    bool carrierCatapultMode = false;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;

    void Start() override;

    // True when they acted.
    bool WheelBrakeEngage();
    bool WheelBrakeDisengage();

    // Messages.
    void TouchDown(const std::string& button);
    void TouchRelease(const std::string& button);
    void CatapultEngage();
    void CatapultLaunch();
    // Named call.
    void CheckThrottle();

private:
    bool LowPressure() const;
    float Speed() const;
    bool Engaged() const;
    void Notify();
};

}  // namespace sortie
