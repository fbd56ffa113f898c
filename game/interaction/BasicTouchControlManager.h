#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/interaction/AdvancedTouchControlController.h"

namespace sortie {

// One per gameplay scene: the control mode decides which touch layout is shown.
class BasicTouchControlManager : public engine::Component {
public:
    enum class ControlMode { AIRCRAFT = 0, STATIC_GUN = 1, NONE = 2, SPECTATOR = 3, VEHICLE = 4 };

    static inline ControlMode currentControlMode = ControlMode::AIRCRAFT;

    engine::Ref<AdvancedTouchControlController> advTouchControl;  // the touch cockpit panel
    engine::Ref<engine::GameObject> flirScreen;
    engine::Ref<engine::GameObject> buttonNextAircraft, buttonNextGND;
    engine::Ref<engine::GameObject> buttonChat;
    engine::Ref<engine::GameObject> goSpectator;
    engine::Ref<engine::GameObject> chat;
    bool radarViewSizeMax = false;

    void Awake() override;
    void Start() override;

    void SetControlMode(ControlMode mode);
    void ButtonViewNextPlayer();
    void ButtonViewPrevPlayer();
    void ButtonChat();
    void ButtonRadarViewMaxToggle();
    static void FreeDeviceOrientation();
    static void LockDeviceOrientation();

    // Which orientations the screen may turn to on its own (the screen keeps only the current one).
    static inline bool autorotateToPortrait = false;
    static inline bool autorotateToPortraitUpsideDown = false;
    static inline bool autorotateToLandscapeLeft = false;
    static inline bool autorotateToLandscapeRight = false;

private:
    void ShowSpectatorButtons(bool show);
    void SetRadarViewSize();
};

}  // namespace sortie
