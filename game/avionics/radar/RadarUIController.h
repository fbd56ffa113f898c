#pragma once

// The radar page of the touch cockpit: it takes over the right-hand stick and its three buttons ("LOCK", "RANGE",
// "MODE", with a fourth line for the range readout), hands the stick to the radar screen and the buttons to the
// radar, and shows the radar's picture on the cockpit's extra screen when the room allows it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class AdvancedTouchControlController;
class GenericRadarController;

class RadarUIController : public engine::Component {
public:
    static constexpr int kLockButton = 0, kRangeButton = 1, kModeButton = 2, kReadoutLine = 3;

    engine::Ref<GenericRadarController> radarController;
    std::shared_ptr<engine::Texture> radarRenderTexture;  // the radar camera's picture
    engine::Color radarRenderTextureColor = engine::Color::white();
    engine::Vector2 joystickController_output;  // the right-hand stick, copied every frame
    engine::Ref<engine::Text> display_text1;    // the range readout
    engine::Ref<AdvancedTouchControlController> advTouchController;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void InitUI();
    void ExtraRadarScreenON();
    void ExtraRadarScreenOFF();
    void RefreshLabels();
    void ButtonJoyR_Tap(int index);

    // The touch panel is the local player's: a copy of another player's aircraft, or an AI one, carries the same
    // page and must never take it over.
    static bool OnLocalPlayerAircraft(const engine::Component& c);

private:
    AdvancedTouchControlController* FindPanel() const;
};

}  // namespace sortie
