#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/interaction/vr/XRInputAction.h"

namespace sortie {

class AdvancedTouchControlController;

// The VR hand controllers' buttons and thumbsticks on the touch panel's operations (nothing on the panel is
// touched in VR), the menus, and the swap between the UI camera and the game cameras.
class VR_Control_Input : public engine::Component {
public:
    // What ButtonStatus reports for one button.
    enum Status { kNothing = 0, kShortPress = 1, kHeld = 2, kReleasedAfterHold = 3 };
    static constexpr float kBrakeStick = -0.95f;  // left stick pushed at least this far down holds the brakes
    static constexpr float kFlapStick = 0.5f;

    engine::Ref<engine::Camera> uiCamera;
    std::vector<engine::Ref<engine::GameObject>> gameCameras;
    engine::Ref<engine::GameObject> mapPanel, menuPanel, loadingPanel, roomSelectPanel, spawnPanel, settingsPanel;
    engine::Ref<engine::Button> buttonMap, buttonMapClose, buttonMenu, buttonMenuResume;
    std::vector<engine::Ref<engine::GameObject>> controllers;  // the UI pointers, active only while a menu is open
    XRInputAction left_controller_MENU_button, left_controller_Trigger_button, left_controller_X_button,
        left_controller_Y_button, left_controller_Thumbstick, left_controller_Thumbstick_button,
        right_controller_Trigger_button, right_controller_A_button, right_controller_B_button,
        right_controller_Thumbstick, right_controller_Thumbstick_button;
    engine::Ref<AdvancedTouchControlController> advTouchControl;
    // Per button: when it went down, 0 once its hold has fired.
    float holdTime_0 = 0, holdTime_1 = 0, holdTime_2 = 0, holdTime_3 = 0, holdTime_4 = 0, holdTime_5 = 0,
          holdTime_6 = 0, holdTime_7 = 0;
    bool wheelBrakeDown = false;

    void Start() override;
    void Update() override;

    // 0 nothing, 1 a short press was released, 2 held longer than requiredHoldTime (once per press, or every frame
    // with repeat), 3 released after a hold.
    static int ButtonStatus(const XRInputAction& action, float requiredHoldTime, float& holdTime, bool repeat);
    void UICameraEnable(bool status);
    void EjectNow();

private:
    void Panel(std::string_view operation) const;
    void PanelMaybe(std::string_view operation, int index) const;
    void SetControllers(bool active);
    static bool Open(const engine::Ref<engine::GameObject>& panel);
    static void Click(const engine::Ref<engine::Button>& button);
    void GameButtons();
};

}  // namespace sortie
