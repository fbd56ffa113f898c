#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace sortie {

class JoystickController;
class StatTextManager;

// The touch cockpit panel. It does not know the aircraft: each aircraft system registers its object in one of the
// target fields and switches its button on; a tap then sends a message down that object's tree.
class AdvancedTouchControlController : public engine::Component {
public:
    // Touch sticks, copied each frame (-1..1).
    static inline engine::Vector2 vehicle_joyStick;
    static inline engine::Vector2 airplane_joystick_R;
    static inline engine::Vector2 airplane_joystick_trim;
    // Commands of the own flight model's control stage; no touch source writes them.
    static inline float aileronControl = 0.0f;
    static inline float elevatorControl = 0.0f;
    static inline float rudderControl = 0.0f;
    static inline float throttleControl = 0.0f;
    static inline float aileronTrimControl = 0.0f;
    static inline float elevatorTrimControl = 0.0f;
    static inline float rudderTrimControl = 0.0f;
    static inline float aileronCalibrate = 0.0f;
    static inline float rudderCalibrate = 0.0f;
    static inline float controlSense = 1.0f;

    // Sliders.
    engine::Ref<engine::Slider> sldThrottle;
    engine::Ref<engine::Slider> sldRudder;
    engine::Ref<engine::Slider> sldEjectL;
    // Joysticks.
    engine::Ref<JoystickController> vehicle_joystickController;
    engine::Ref<JoystickController> airplane_joystick_R_Controller;
    engine::Ref<engine::GameObject> airplane_joystick_R_Base;
    engine::Ref<JoystickController> airplane_Trim_Controller;
    engine::Ref<engine::GameObject> airplane_Trim_Base;
    // Texts.
    engine::Ref<engine::Text> textHealthPercent, textFuelPercent, textTHRPercent, textSPEED, textSPEEDUnit, textMACH,
        textAOA, textG, textALT, textALTUnit, textWEAPON, textFLAPS;
    std::vector<engine::Ref<engine::Text>> buttonJoyR_texts;
    // Info panels.
    engine::Ref<engine::GameObject> infoPanelFuel, infoPanelSPEED, infoPanelSPEED_Mach, infoPanelAOA, infoPanelG,
        infoPanelALT, infoPanelTHR, infoPanelHealth;
    // Layouts.
    engine::Ref<engine::GameObject> panel_Airplane, panel_Vehicle, radarViewPanel, rwrViewPanel, rawRADARDisplay;
    // Buttons.
    engine::Ref<engine::GameObject> btnViewScope, buttonHook, buttonGear, buttonAuto, buttonWheelBrake, buttonAirBrake,
        buttonFlapsUP, buttonFlapsDN, buttonJettison, buttonWeapon, buttonRadar, buttonCounterMeasure, buttonView,
        buttonCalibrate, buttonTrimReset;
    std::vector<engine::Ref<engine::GameObject>> buttonsJoyR;
    engine::Ref<engine::Image> imgHook, imgGear, imgAutoPilot, imgWheelBrake, imgAirBrake;
    // Message targets, registered by the aircraft systems when they start.
    engine::Ref<engine::GameObject> goWeapon, goHook, goLandingGear, goAutoPilot, goWheelBrakeController,
        goAirBrakeController, goFlaps, goRadar, goEject, weaponJETTController, joystick_R_ButtonController,
        trim_ButtonController;
    // Other targets.
    engine::Ref<engine::GameObject> cameraManager, teleScopeController;
    engine::Ref<StatTextManager> statsTextManager;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Taps.
    void TapFireCannon();
    void TapFireCannonRelease();
    void TapFire();
    void TapFireRelease();
    void TapCounterMeasure();
    void TapCounterMeasureRelease();
    void TapWeapon();
    void TapJettison();
    void TapHook();
    void TapLandingGear();
    void TapAutoPilot();
    void TapAirbrake();
    void WheelBrakeButtonDown();
    void WheelBrakeButtonRelease();
    void TapFlapUp();
    void TapFlapDn();
    void TapRadar();
    void RadarUIOn();
    void TapView();
    void TapViewScope();
    void buttonJoyR_Tap(int index);
    void buttonTrimReset_Tap();
    void TapEject();
    void OnValueChange_Eject();
    void TapCalibrate();

    void AccelerometerCalibrate();
    // Gamepad centres, then the tilt centre.
    static void _AccelerometerCalibrate();

    // A system switches its button on or off.
    void EnableTapWeapon(bool active);
    void EnableTapJettison(bool active);
    void EnableTapHook(bool active);
    void EnableTapLandingGear(bool active);
    void EnableTapAuto(bool active);
    void EnableWheelBrake(bool active);
    void EnableAirBrake(bool active);
    void EnableTapRadar(bool active);
    void EnableEject(bool active);
    void EnableTapFlaps(bool active);
    void EnableJoystickTrim(bool enable);
    void EnableJoystickR_group(bool enable);

    void InitAircraftControlMode();
    void InitGunnerControlMode();
    void InitVehicleMode();

    // The gamepad mapping of the panel, run each frame in place of the touch stick copy while a pad feeds the input.
    void GamepadInput();
    // The input of this frame carries a button or the hat of the mapping.
    bool GamepadFeeds() const;

    // The radar button from a pad or a recorded timeline, every frame.
    void RadarButtonInput();

private:
    void UpdateThrottleText();

    // The throttle text last made and the percentage it shows: made again only when the percentage changes.
    int throttlePercent_ = 0;
    std::string throttleText_;
    bool throttleTextMade_ = false;
};

}  // namespace sortie
