#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class AnimationMixer;
class StatTextManager;

// The own model's landing gear: the commanded and settled gear states, the timed raise and lower through the
// mixer's gear clip, the gear speed limit on the touch button, the brakes of the stowed wheels, the touch icon's
// colour, and the announcements of every change up to the network relay and down the aircraft's own tree.
class SimLandingGear : public engine::Component {
public:
    static constexpr float kFastFactor = 100.0f;            // clip speed factor of a fast sequence
    static constexpr float kStowedBrakeTorque = 100000.0f;  // N m: stowed wheels stop spinning
    static constexpr float kStartSpeedFactor = 1000.0f;     // the clip goes to its down end at once at start
    static constexpr float kCameraShake = 0.001f;

    engine::Ref<AnimationMixer> animationMixer;
    bool gearDown = true;     // commanded state
    bool isGearDown = true;   // settled state
    bool inprogress = false;  // the gear is moving
    bool act = true;          // authority to move the gear by lever or button; written by the hydraulic gate
    float animationSpeed = 3.0f;
    float gearAnimationClipLen = 10.0f;  // s at speed 1
    float maxLandingGearSpeed = 155.0f;  // m/s of forward airspeed at which the button refuses to lower
    std::vector<engine::Ref<engine::GameObject>> gearGOs;  // the wheel objects, each with a wheel collider
    engine::Ref<engine::AudioSource> gearSoundSource;
    engine::AudioClipRef gearUpClip, gearDownClip;
    bool isAI = false;
    engine::Ref<engine::Image> tapGearImage;
    engine::Ref<StatTextManager> statsText;

    void Start() override;

    // Messages.
    engine::Routine ToggleGear(bool fast);
    void TouchTap(const std::string& code);
    void InitialStateSync();
    void LandingGearFailed();
    void SetAIAircraft() { isAI = true; }

    // Lowers a raised gear once, with or without authority (the gate found a charged emergency accumulator).
    void EmergencyGearDown();
    // The cockpit gear lever: moves the gear only while it has authority.
    void ToggleGearLevelHandle();

    // The seconds a sequence takes: the clip length over its speed.
    float TravelTime(bool fast) const { return gearAnimationClipLen / ((fast ? kFastFactor : 1.0f) * animationSpeed); }

private:
    void Icon(float r, float g, float b);
    void Status(const std::string& text);
    void WheelBrakes(float torque);
    float Airspeed() const;
};

}  // namespace sortie
