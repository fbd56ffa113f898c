#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAutoCanopy;

// Muffles the outside sounds while the player sits in the cockpit view under a fully closed canopy.
class CanopyOpenCloseSFX : public engine::Component {
public:
    static constexpr const char* kVolumeParameter = "SFX_outdoor_vol";
    static constexpr float kMuffled = -10.0f;  // dB
    static constexpr int kCockpitViewLayer = 10;

    engine::Ref<SimAutoCanopy> simAutoCanopy;
    std::string SFX_outdoor_mixer;  // the outside sounds' mixer group, "Mixer/Group"
    bool isAI = false;
    bool isRemote = false;

    void Update() override;
    void OnDestroy() override;
    void SetAIAircraft() { isAI = true; }
    void SetRemoteMode() { isRemote = true; }

private:
    void SetVolume(float dB);
};

}  // namespace sortie
