#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class RadarUIController;

// The radar button of the touch cockpit: 5 s after the aircraft appears it shows the button and takes its taps;
// a tap opens the radar page, the next one gives the right-hand stick back.
class RadarButtonController : public engine::Component {
public:
    static constexpr float kRegisterDelay = 5.0f;  // s

    engine::Ref<RadarUIController> radarUIController;
    engine::Ref<AdvancedTouchControlController> advTouchController;
    bool status = false;  // the page is open

    void OnEnable() override;
    void OnDisable() override;

    void RegisterRadarButton();
    void TouchTap(const std::string& button);
    void RadarUI_On();
};

}  // namespace sortie
