/*
 * Puts the touch control manager into its control modes and checks which elements are shown and
 * which static values result. The fixture wires a manager to a panel, a status line and the
 * spectator buttons; a test then sets a mode, directly or by activating an InitControlMode object,
 * and reads the active flags. The current mode, the VR flag, the repair flag and the stick values
 * are static and outlive the scene objects, so the fixture puts the first three back after each
 * test. Calibration in aircraft mode and the copying of stick output show only after frames are
 * stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/CameraFreeMode.h"
#include "game/interaction/InitControlMode.h"
#include "game/interaction/JoystickController.h"
#include "game/interaction/StatTextManager.h"
#include "game/interaction/TextStallController.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/weapons/RepairDelayScript.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;
using Mode = BasicTouchControlManager::ControlMode;
using A = AdvancedTouchControlController;

// A gameplay scene's touch set-up: the manager, the panel with every layout element, the spectator buttons.
class ControlModes : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // Set before any object is made, so that components created below already find the
        // flat-screen, not-repairing state.
        MainUICanvasController::_isVR = false;
        RepairDelayScript::repairing = false;
        GameObject* panelGo = Make("TouchPanel");
        panel = panelGo->AddComponent<A>();
        // Walks pointers to members, so each listed field gets an object of its own under the
        // panel. A new layout element that the tests read must be added here, or its reference
        // stays unset.
        for (Ref<GameObject> A::*f :
             {&A::btnViewScope,   &A::buttonHook,     &A::buttonGear,          &A::buttonAuto,     &A::buttonWheelBrake,
              &A::buttonAirBrake, &A::buttonFlapsUP,  &A::buttonFlapsDN,       &A::buttonJettison, &A::buttonWeapon,
              &A::buttonRadar,    &A::buttonView,     &A::airplane_Trim_Base,  &A::panel_Airplane, &A::panel_Vehicle,
              &A::infoPanelFuel,  &A::infoPanelSPEED, &A::infoPanelSPEED_Mach, &A::infoPanelAOA,   &A::infoPanelG,
              &A::infoPanelALT,   &A::infoPanelTHR,   &A::infoPanelHealth})
            panel->*f = Make("element", panelGo);
        // Made outside the panel's hierarchy, unlike the elements above, and given a RectTransform
        // because the size toggle test reads its sizeDelta.
        panel->radarViewPanel = Make("RadarView");
        panel->radarViewPanel->AddComponent<engine::RectTransform>();
        panel->sldThrottle = Make("Throttle", panelGo)->AddComponent<engine::Slider>();
        panel->sldRudder = Make("Rudder", panelGo)->AddComponent<engine::Slider>();
        panel->sldEjectL = Make("Eject", panelGo)->AddComponent<engine::Slider>();
        // The flaps text gets a parent of its own because it is this group, not the text, whose
        // active flag is checked after an ejection.
        GameObject* flapsGroup = Make("Flaps", panelGo);
        panel->textFLAPS = Make("FlapsText", flapsGroup)->AddComponent<engine::Text>();
        auto* status = Make("StatusLine")->AddComponent<StatTextManager>();
        status->textStatText = status->gameObject()->AddComponent<engine::Text>();
        panel->statsTextManager = status;
        manager = Make("TouchManager")->AddComponent<BasicTouchControlManager>();
        manager->advTouchControl = panel;
        manager->flirScreen = Make("Flir");
        manager->buttonNextAircraft = Make("Next");
        manager->buttonNextGND = Make("Prev");
    }
    void TearDown() override {
        MainUICanvasController::_isVR = false;
        RepairDelayScript::repairing = false;
        BasicTouchControlManager::currentControlMode = Mode::AIRCRAFT;
    }

    // Reads the object's own flag and ignores its parents. In mode NONE the panel is off, yet
    // On(&A::buttonView) is still expected to be true.
    bool On(Ref<GameObject> A::*f) const { return (panel->*f)->activeSelf(); }
    bool On(const Ref<GameObject>& go) const { return go->activeSelf(); }
    // Serves references to components such as sliders by asking their game object. For a
    // Ref<GameObject> the plain overload above wins, since a non-template is preferred on an equal
    // match.
    template <class T>
    bool On(const Ref<T>& c) const {
        return c->gameObject()->activeSelf();
    }

    A* panel = nullptr;
    BasicTouchControlManager* manager = nullptr;
};

TEST_F(ControlModes, EachModeShowsItsLayout) {
    // One row per mode. A null logLine means that no log line is checked, not that the log must be
    // empty.
    struct Case {
        Mode mode;
        bool panelOn, flir, spectatorButtons, airplane, vehicle, view, wheelBrake, radarView;
        float zoomOut;
        const char* logLine;
    };
    // NONE and SPECTATOR differ only in the spectator buttons. VEHICLE is the one row that swaps
    // the airplane panel for the vehicle panel and changes the zoom factor.
    const std::vector<Case> cases = {
        {Mode::AIRCRAFT, true, true, false, true, false, true, true, true, 1.0f, "InitAircraftControlMode"},
        {Mode::STATIC_GUN, true, true, false, true, false, false, false, true, 1.0f, "InitGunnerControlMode"},
        {Mode::NONE, false, false, false, true, false, true, true, false, 1.0f, nullptr},
        {Mode::SPECTATOR, false, false, true, true, false, true, true, false, 1.0f, nullptr},
        {Mode::VEHICLE, true, true, false, false, true, false, true, true, 0.1f, "InitVehicleMode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // From a known state: the aircraft layout, everything that a mode may hide shown.
        manager->SetControlMode(Mode::AIRCRAFT);
        // These three are set by hand to the opposite of what some row expects, so a pass shows
        // that the mode changed them and the order of the rows does not matter.
        panel->radarViewPanel->SetActive(true);
        manager->buttonNextAircraft->SetActive(false);
        CameraFreeMode::zoomOutRange_Factor = 1.0f;
        // Cleared after the reset above, whose own aircraft log line would otherwise satisfy the
        // AIRCRAFT row without the call under test.
        log.Clear();
        manager->SetControlMode(c.mode);
        EXPECT_EQ(BasicTouchControlManager::currentControlMode, c.mode);
        EXPECT_EQ(panel->gameObject()->activeSelf(), c.panelOn);
        EXPECT_EQ(On(manager->flirScreen), c.flir);
        EXPECT_EQ(On(manager->buttonNextAircraft), c.spectatorButtons);
        EXPECT_EQ(On(manager->buttonNextGND), c.spectatorButtons);
        EXPECT_EQ(On(&A::panel_Airplane), c.airplane);
        EXPECT_EQ(On(&A::panel_Vehicle), c.vehicle);
        EXPECT_EQ(On(&A::buttonView), c.view);
        EXPECT_EQ(On(&A::buttonWheelBrake), c.wheelBrake);
        EXPECT_EQ(On(panel->radarViewPanel), c.radarView);
        EXPECT_FLOAT_EQ(CameraFreeMode::zoomOutRange_Factor, c.zoomOut);
        if (c.logLine != nullptr) {
            EXPECT_TRUE(log.Contains(c.logLine)) << log.Dump();
        }
    }
}

TEST_F(ControlModes, AfterAnEjectionTheAircraftLayoutComesBackWithOnlyWheelBrakeAndEjection) {
    manager->SetControlMode(Mode::AIRCRAFT);
    // The aircraft's systems register.
    panel->EnableTapLandingGear(true);
    // Everything enabled in this block has to be gone again at the end; without these calls the
    // checks for hidden buttons would prove little.
    panel->EnableTapHook(true);
    panel->EnableTapAuto(true);
    panel->EnableTapRadar(true);
    panel->EnableAirBrake(true);
    panel->EnableTapJettison(true);
    panel->EnableTapFlaps(true);
    panel->EnableJoystickTrim(true);
    // Raised by hand so that the last check can show that the mode changes lower it.
    TextStallController::show = true;
    // Mode NONE stands for the time after the ejection: the panel, the radar view and the FLIR
    // screen go off together.
    manager->SetControlMode(Mode::NONE);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(On(panel->radarViewPanel));
    EXPECT_FALSE(On(manager->flirScreen));
    manager->SetControlMode(Mode::AIRCRAFT);
    // The sight button is in this list although nothing above enabled it: the aircraft layout is
    // expected to hide it too.
    for (Ref<GameObject> A::*f : {&A::buttonGear, &A::buttonHook, &A::buttonAuto, &A::buttonRadar, &A::buttonAirBrake,
                                  &A::buttonJettison, &A::airplane_Trim_Base, &A::btnViewScope})
        EXPECT_FALSE(On(f));
    // The whole flaps group is hidden through the text's parent, so the text's own flag is not
    // what counts.
    EXPECT_FALSE(panel->textFLAPS->gameObject()->parentObject()->activeSelf());
    EXPECT_TRUE(On(&A::buttonWheelBrake));
    EXPECT_TRUE(On(panel->sldEjectL));
    EXPECT_TRUE(On(panel->sldThrottle));
    EXPECT_TRUE(On(&A::infoPanelFuel));
    EXPECT_FALSE(On(&A::infoPanelG));
    EXPECT_FALSE(TextStallController::show);
}

TEST_F(ControlModes, InVrTheAircraftLayoutHidesTheTouchOnlyElements) {
    // Must precede SetControlMode, as the layout is checked straight after that call with no frame
    // in between.
    MainUICanvasController::_isVR = true;
    manager->SetControlMode(Mode::AIRCRAFT);
    EXPECT_FALSE(On(&A::buttonView));
    EXPECT_FALSE(On(&A::buttonWheelBrake));
    EXPECT_FALSE(On(panel->sldEjectL));
    EXPECT_FALSE(On(panel->sldRudder));
    EXPECT_FALSE(On(&A::infoPanelALT));
    EXPECT_TRUE(On(&A::infoPanelFuel));
    manager->SetControlMode(Mode::SPECTATOR);
    // Outside VR this mode shows the button, as the table of layouts expects; in VR it stays
    // hidden.
    EXPECT_FALSE(On(manager->buttonNextAircraft));
}

TEST_F(ControlModes, AircraftModeCalibratesTenSecondsLaterAndTheOthersAtOnce) {
    engine::Text* status = panel->statsTextManager->textStatText.get();
    manager->SetControlMode(Mode::AIRCRAFT);
    // At 60 frames a second, 590 frames end just before the ten seconds and the 20 that follow
    // reach 610 / 60 = 10.17 s, so the delay is bracketed from both sides.
    Step(590);  // 9.83 s
    EXPECT_EQ(status->text, "");
    Step(20);
    EXPECT_EQ(status->text, "Control Calibrated!");
    // Emptied so that the next match can only come from the vehicle call, which must write the
    // text without a step.
    status->text.clear();
    manager->SetControlMode(Mode::VEHICLE);
    EXPECT_EQ(status->text, "Control Calibrated!");
}

TEST_F(ControlModes, InitControlModeSetsItsModeWhenCreated) {
    // Created inactive, so the mode can be chosen before the component acts on it. Activation then
    // applies it at once, with no frame stepped.
    auto* init = Make("Init", nullptr, false)->AddComponent<InitControlMode>();
    EXPECT_EQ(init->controlMode, Mode::VEHICLE);  // the default
    init->controlMode = Mode::SPECTATOR;
    init->gameObject()->SetActive(true);
    EXPECT_EQ(BasicTouchControlManager::currentControlMode, Mode::SPECTATOR);
    EXPECT_TRUE(On(manager->buttonNextAircraft));
}

TEST_F(ControlModes, ARemoteCopysInitControlModeLeavesThePanelAlone) {
    manager->SetControlMode(Mode::SPECTATOR);
    GameObject* copy = Make("F16C(copy)", nullptr, false);
    copy->AddComponent<StateSyncRemoteNET>();
    // The component sits on a child while the StateSyncRemoteNET is on the root, so the remote
    // copy must be recognised from further up the hierarchy. The root stays inactive until both
    // are in place.
    Make("Weapons", copy)->AddComponent<InitControlMode>()->controlMode = Mode::AIRCRAFT;
    copy->SetActive(true);
    EXPECT_EQ(BasicTouchControlManager::currentControlMode, Mode::SPECTATOR);
    EXPECT_TRUE(On(manager->buttonNextAircraft));
}

TEST_F(ControlModes, RadarViewToggleSwitchesBetweenTheTwoSizes) {
    auto* rt = panel->radarViewPanel->GetComponent<engine::RectTransform>();
    // The first press goes to the large size, 300 by 300, and the second returns to 140, so the
    // pair covers both directions.
    manager->ButtonRadarViewMaxToggle();
    EXPECT_TRUE(manager->radarViewSizeMax);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 300.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 300.0f);
    manager->ButtonRadarViewMaxToggle();
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 140.0f);
}

TEST_F(ControlModes, JoystickStaticsFollowTheSticksExceptDuringARepair) {
    auto* stick = Make("JoyR", panel->gameObject())->AddComponent<JoystickController>();
    // Only the right stick is assigned; the trim stick stays unset and its static must read zero.
    panel->airplane_joystick_R_Controller = stick;
    manager->SetControlMode(Mode::AIRCRAFT);
    Step();
    stick->output = {0.5f, -0.25f};
    Step();
    EXPECT_FLOAT_EQ(A::airplane_joystick_R.x, 0.5f);
    EXPECT_FLOAT_EQ(A::airplane_joystick_trim.x, 0.0f);  // no trim stick: at rest
    RepairDelayScript::repairing = true;
    // The stick is let go during the repair, but the static keeps the -0.25 of the last frame
    // before it. The release comes through on the first frame after the repair ends.
    stick->output = {0.0f, 0.0f};
    Step();
    EXPECT_FLOAT_EQ(A::airplane_joystick_R.y, -0.25f);
    RepairDelayScript::repairing = false;
    Step();
    EXPECT_FLOAT_EQ(A::airplane_joystick_R.y, 0.0f);
}

}  // namespace
}  // namespace sortie
