#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Process-wide flight-model and input switches. The component form only exists so that scenes can carry the
// settings controls; its instance operations do nothing of substance.
class GlobalInput : public engine::Component {
public:
    static constexpr int versionCode = 5;
    static inline bool easyFlightModel = false;
    static inline float heliStabConstant = 1.0f;
    static inline float jetEngineStartTimeFactor = 0.02f;  // the engine quick start raises it for a while
    static inline float soundInsideDuct = 0.05f;
    static inline float accelInputSense = 3.0f;
    static inline float gyroInputSense = -0.025f;

    engine::Ref<engine::Slider> rollSlider, pitchSlider, yawSlider, lookYawSlider, lookPitchSlider;
    engine::Ref<engine::Toggle> rollToggle, pitchToggle, yawToggle, lookYawToggle, lookPicthToggle;

    void OnDisable() override;

    void SetValue() {}
    void SetSliderToggleValue() {}
    void LoadDefault() {}
    static void _LoadSettings() {}
    static void _LoadDefault() {}
};

}  // namespace sortie
