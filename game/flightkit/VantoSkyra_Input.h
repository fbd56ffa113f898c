#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class BasicTouchControlManager;
class AdvancedTouchControlController;

// The pilot-input hub. Input sources write the raw commands; once a frame the component turns the handheld input
// (touch sliders and device tilt) and any gamepad axes fed to the input into raw commands and publishes them,
// unless the aircraft's own flight-control law publishes instead. The statics are process-wide and read by the kit, the
// control laws, animations and HUD.
class VantoSkyra_Input : public engine::Component {
public:
    // Master switch: while false no input work is done and nothing is published.
    static inline bool enableControlInputs = true;
    // Published commands (roll, pitch, yaw -1..1, throttle 0..1).
    static inline float rudderControl = 0.0f;
    static inline float aileronControl = 0.0f;
    static inline float elevatorControl = 0.0f;
    static inline float throttleControl = 0.0f;
    // Trims, added to the commands by the kit.
    static inline float pitchTrimInput = 0.0f;
    static inline float rollTrimInput = 0.0f;
    static inline float yawTrimInput = 0.0f;
    // Published and raw calibration centres of the gamepad axes.
    static inline float aileronCalibrate = 0.0f;
    static inline float elevatorCalibrate = 0.0f;
    static inline float rudderCalibrate = 0.0f;
    static inline float _rudderCalibrate = 0.0f;
    static inline float _aileronCalibrate = 0.0f;
    static inline float _elevatorCalibrate = 0.0f;
    // Raw commands of the active input source.
    static inline float _rudderControl = 0.0f;
    static inline float _aileronControl = 0.0f;
    static inline float _elevatorControl = 0.0f;
    static inline float _throttleControl = 0.0f;
    static inline bool useAccleroZ = false;
    // On: a gamepad axis that no source wrote this frame is taken as the 0 the input reads for it, without reading
    // it. Off: every axis is read, for comparing the two.
    static inline bool skipUnfedAxes = true;

    // Publish the raw commands each frame; cleared by aircraft whose own control law publishes.
    bool connectFlightControl = true;
    float rudderSense = 1.0f;  // final gains of the handheld commands, before clamping
    float elevatorSense = 1.0f;
    float aileronSense = 1.0f;
    float rudderAileronMix = 0.0f;
    float mobile_control_sense_rudd = 1.0f;  // rudder slider
    float mobile_control_sense_elev = 4.0f;  // pitch tilt
    float mobile_control_sense_ail = 3.0f;   // roll tilt
    float pc_control_sense_rudd = 1.0f;
    float pc_control_sense_elev = 1.0f;
    float pc_control_sense_ail = 1.0f;
    // Last handheld readings.
    float mob_throttle = 0.0f;
    float mob_rudder = 0.0f;
    float mob_aileron = 0.0f;
    float mob_elevator = 0.0f;
    // Last gamepad readings. Each flies its command, in place of the handheld reading, from the first frame an
    // input source (a pad, a recorded timeline, a script) feeds its axis; see GamepadInput.
    float pc_throttle = 0.0f;
    float pc_rudder = 0.0f;
    float pc_aileron = 0.0f;
    float pc_elevator = 0.0f;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControlController;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Stores the current gamepad axes as their centres.
    static void ControlCalibrate();
    void ConnectFlightControls();
    void HandheldInput();

    // Which gamepad axes the input of this frame carries, and their deflections.
    struct GamepadAxes {
        bool throttle = false, rudder = false, aileron = false, elevator = false;
        float yaw = 0.0f, roll = 0.0f, pitch = 0.0f;  // from the centres, times the pad gains
        bool any() const { return throttle || rudder || aileron || elevator; }
    };
    const GamepadAxes& gamepadAxes() const { return pad_; }

private:
    void GamepadInput();
    void GamepadCommands();

    GamepadAxes pad_;
};

}  // namespace sortie
