#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AirfoilDamageController;
class SimAircraft;
class SimAircraftControl;
class StatTextManager;

// Flying beyond the aircraft's speed limit is felt and dangerous: a buffet that rises with the fifth power of the
// speed, random flutter on the controls, and above the limit a small chance each frame of losing a control surface.
// Player aircraft only.
class SimAircraftOverSpeeding : public engine::Component {
public:
    static constexpr float kWarnShare = 0.9f;     // of the limit: the warning text
    static constexpr float kDamageShare = 1.01f;  // beyond it: damage is possible
    static constexpr int kDamageOdds = 74;        // one frame in this many

    engine::AudioClipRef vibrationSoundEffect;
    std::string audioMixGroup;  // the mixer group path of the buffet sound
    float control_surface_fluttering_effect_factor = 0.05f;
    float vne_ms = 0.0f;      // m/s, the aircraft's top speed
    float sub_vne_ms = 0.0f;  // 0.9 of it
    float airspeed = 0.0f;    // the last indicated airspeed
    engine::Ref<SimAircraft> simAircraft;
    engine::Ref<SimAircraftControl> simAircraftControl;
    engine::Ref<StatTextManager> statsText;
    std::vector<engine::Ref<AirfoilDamageController>> airfoilDamages;
    bool showText = true;
    bool isAI = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetAIAircraft();

private:
    engine::Ref<engine::AudioSource> buffet_;  // the first sound source of the object
};

}  // namespace sortie
