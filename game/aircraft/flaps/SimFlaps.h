#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class AnimationMixer;
class SimAirfoil;
class StatTextManager;

// The own model's flaps: a setting in quarter steps from the touch flap buttons, limited to half flaps at speed,
// with the take-off trim on the elevators, the flap effect on the aerofoils, the mixer's flap clip, the touch read-out
// and the network relay.
class SimFlaps : public engine::Component {
public:
    static constexpr float kStep = 0.25f;
    static constexpr float kLimitedDeploy = 0.5f;  // the limit at or above maxFlapsSpeed

    engine::Ref<AnimationMixer> animationMixer;
    std::vector<engine::Ref<SimAirfoil>> airfoils;
    engine::Ref<SimAirfoil> elevator, elevator1;
    float flapsPercentage = 1.0f;  // setting 0..1
    float flapsConstant = 0.05f;   // aerofoil flap effect at full flaps
    float TakeOffTrim = 3.0f;      // elevator trim at full flaps
    float maxFlapsSpeed = 150.0f;  // m/s of forward airspeed at which the flaps are limited
    float flapsMaxDeploy = 1.0f;
    bool flapsDown = true;
    bool act = true;
    bool isAI = false;
    bool isRemote = false;
    engine::Ref<engine::AudioSource> flapsSoundSource;
    engine::AudioClipRef flapsDownClip;
    engine::Ref<StatTextManager> statsText;
    engine::Ref<engine::Text> textFlaps;

    void Start() override;

    // Messages.
    void FlapsDn() { Step(kStep); }
    void FlapsUp() { Step(-kStep); }
    void RetractFlaps();
    void REMOTE_ApplyFlapsSetting(float setting);
    void SetAIAircraft() { isAI = true; }

    void DeployFlaps();
    void EmergencyFlapsUp();
    // Applies flapsPercentage to the surfaces, clip, texts and network, unless the speed limit jams it.
    void ApplyFlaps();

private:
    void Step(float delta);
    float Airspeed() const;
    bool HasAircraft() const;
    void Status(const std::string& text);
};

}  // namespace sortie
