#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SkyralisActuator;

// Lowers the outside sounds while the player looks from the cockpit view with a kit aircraft's canopy closed.
class VantoSkyra_CockpitSFXController : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.1f;  // s
    static constexpr const char* kVolumeParameter = "SFX_outdoor_vol";
    static constexpr int kCockpitViewLayer = 10;

    engine::Ref<SkyralisActuator> canopyAcutator;
    std::string SFX_outdoor_mixer;  // the outside sounds' mixer group, "Mixer/Group"
    bool isInsideCockpit = false;
    float inside_volume_reduce = -10.0f;  // dB

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SlowUpdate();

private:
    void SetVolume(float dB);
};

}  // namespace sortie
