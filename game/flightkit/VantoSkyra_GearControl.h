#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Animator;
class AudioSource;
}  // namespace sortie::engine

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;
class Controller;
class Interactable_Object;

// The landing-gear front end of a kit aircraft: the cockpit lever, the touch gear button and the automatic
// gear-up above the gear speed. It refuses unsafe movements, drives the kit gear actuator, holds the wheel brakes
// while the gear is up, and keeps the gear sounds, lights, animation layer and touch-panel colours in step.
class VantoSkyra_GearControl : public engine::Component {
public:
    using Group = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr float kPollPeriod = 0.25f;       // s between actuator checks during a movement
    static constexpr float kLeverReturn = 0.1f;       // s before a refused lever springs back
    static constexpr float kLateAction = 1.0f;        // s from the end of travel to the locked state
    static constexpr float kAutoGearPeriod = 1.0f;    // s
    static constexpr float kAutoGearRearm = 50.0f;    // knots below the gear speed that clear the latch
    static constexpr float kBayBrakeFactor = 1000.f;  // brake torque of the stowed wheels, per wheel brake torque

    engine::Ref<Interactable_Object> gearLever;  // mode 1 = up
    engine::Ref<Controller> controller;
    engine::Ref<engine::Animator> mainAnimator;
    int auxAnimationLayer = -1;  // below 0: no gear layer
    float max_gear_speed_kts = 300.0f;
    bool autoGearUp = true;
    engine::Ref<engine::AudioSource> gearSFX_Loop, gearSFX_End;
    float animationLength = 5.0f;  // s of loop sound per movement
    Group landingGearLightController_UP, landingGearLightController_UP_disable;
    Group landingGearLightController_UP_locked, landingGearLightController_UP_locked_disable;
    Group landingGearLightController_DN, landingGearLightController_DN_disable;
    Group landingGearLightController_DN_locked, landingGearLightController_DN_locked_disable;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;
    bool in_transition = false;
    bool gearDown = true;
    bool gearUp = false;
    bool temp = false;  // automatic gear-up latch

    void Start() override;

    // Messages.
    void InteractableObjectUpdate(engine::GameObject* sender);
    void TouchTap(const std::string& code);

    void RunGearUP();
    void RunGearDown();

    // Named calls.
    void SlowUpdate();
    void CheckActuatorEngage();
    void CheckActuatorDisengage();
    void LateAction_GearDN();
    void LateAction_GearUP();
    void SoundLoopEnd();
    void LeverBackDown();
    void LeverBackUp();

    // Indicated airspeed, knots, from the flight computer (the core's true airspeed without one).
    float IndicatedAirspeed() const;

private:
    void LoopSound(float seconds);
    void SetWheelBrakeTorque(float torque);
    void GearImage(float r, float g, float b);
    void StatusText(const std::string& text);
    void ClickLever();
};

}  // namespace sortie
