/*
 * Hands the right-hand stick and buttons of the touch panel to the radar of the local player's
 * aircraft and keeps their captions in step with the radar's modes. Enabling the page runs InitUI,
 * which finds the panel, stores it in advTouchController and starts the label timer. Taps come in
 * by button index through ButtonJoyR_Tap, which changes the radar and queues a label refresh. On
 * other aircraft InitUI returns before it looks for the panel.
 */
#include "game/avionics/radar/RadarUIController.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using Mode = GenericRadarController::RADAR_MODE;

namespace {

// A negative index turns into a huge unsigned value, so the one comparison refuses both ends: with
// three texts, -1 and 3 both give nullptr. An entry whose reference is empty gives nullptr too.
engine::Text* TextAt(const AdvancedTouchControlController& panel, int index) {
    const auto i = static_cast<std::size_t>(index);
    return i < panel.buttonJoyR_texts.size() ? panel.buttonJoyR_texts[i].get() : nullptr;
}

void SetText(const AdvancedTouchControlController& panel, int index, const char* text) {
    if (engine::Text* t = TextAt(panel, index)) t->text = text;
}

}  // namespace

// The tag alone does not decide: a tagged aircraft whose marker says remote or AI is refused,
// while one without a marker counts as the local player's.
bool RadarUIController::OnLocalPlayerAircraft(const engine::Component& c) {
    if (!c.transform()->root()->gameObject()->CompareTag("Player")) return false;
    const auto* marker = c.GetComponentInParent<UnitMasterSettings>(true);
    return marker == nullptr || (!marker->isREMOTE && !marker->isAI);
}

// The manager's own panel wins; a search of the whole world is the fallback and may still give
// nullptr, so callers must check.
AdvancedTouchControlController* RadarUIController::FindPanel() const {
    // The panel is hidden until a control mode shows it; the page still belongs to it.
    if (const auto* manager = world().FindObjectOfType<BasicTouchControlManager>(true);
        manager != nullptr && manager->advTouchControl)
        return manager->advTouchControl.get();
    return world().FindObjectOfType<AdvancedTouchControlController>(true);
}

void RadarUIController::Awake() {
    if (radarController) radarController->radarUIController = this;
}

void RadarUIController::OnEnable() {
    InitUI();
}

void RadarUIController::OnDisable() {
    // InitUI starts this timer on every enable; without the cancel, each disable and enable would
    // stack another one.
    CancelInvoke("RefreshLabels");
}

// The stick is a static of the panel's class, so the copy needs no panel and is made on every
// aircraft that carries this page.
void RadarUIController::Update() {
    joystickController_output = AdvancedTouchControlController::airplane_joystick_R;
}

void RadarUIController::InitUI() {
    if (!OnLocalPlayerAircraft(*this)) return;
    advTouchController = FindPanel();
    AdvancedTouchControlController* panel = advTouchController.get();
    if (panel == nullptr) return;
    panel->EnableJoystickR_group(true);
    if (panel->airplane_joystick_R_Base) panel->airplane_joystick_R_Base->SetActive(true);
    panel->joystick_R_ButtonController = gameObject();
    // RANGE and MODE are only starting captions: RefreshLabels below replaces them with the
    // current mode names, unless no radar is set.
    SetText(*panel, kLockButton, "LOCK");
    SetText(*panel, kRangeButton, "RANGE");
    SetText(*panel, kModeButton, "MODE");
    // Relies on the three button indices being consecutive, 0 to 2; the readout at 3 has a text
    // but no button handled here.
    for (int i = kLockButton; i <= kModeButton; ++i)
        if (static_cast<std::size_t>(i) < panel->buttonsJoyR.size() && panel->buttonsJoyR[i])
            panel->buttonsJoyR[i]->SetActive(true);
    if (engine::Text* readout = TextAt(*panel, kReadoutLine)) {
        readout->gameObject()->SetActive(true);
        display_text1 = readout;
    }
    RefreshLabels();
    InvokeRepeating("RefreshLabels", 1.0f, 1.0f);
    // The extra screen opens by itself only with exactly one extra instrument screen set, a radar
    // that is not OFF, and outside VR.
    if (MainGamePlay::extra_instrument_scrs == 1 && radarController && radarController->current_mode != Mode::OFF &&
        !MainUICanvasController::_isVR)
        ExtraRadarScreenON();
}

// Runs every second as well as after a tap, so a mode changed by other means also reaches the
// captions.
void RadarUIController::RefreshLabels() {
    if (!advTouchController || !radarController) return;
    SetText(*advTouchController, kRangeButton,
            GenericRadarController::CursorModeName(radarController->current_cursor_mode));
    SetText(*advTouchController, kModeButton, GenericRadarController::ModeName(radarController->current_mode));
}

void RadarUIController::ButtonJoyR_Tap(int index) {
    if (!radarController) return;
    switch (index) {
        case kModeButton:
            radarController->cycle_radar_mode();
            break;
        case kRangeButton:
            radarController->cycle_cursor_mode();
            break;
        case kLockButton:
            // Sent by name, so each receiver judges the tap by its own state:
            // IRST_Screen_Controller, for one, ignores it outside IRST mode.
            radarController->BroadcastMessage("LockButtonTap");
            break;
        default:
            return;
    }
    Invoke("RefreshLabels", 0.0f);
}

void RadarUIController::ExtraRadarScreenON() {
    if (!OnLocalPlayerAircraft(*this)) return;
    // Can be called by name before InitUI has found a panel, so it looks for one itself.
    if (!advTouchController) advTouchController = FindPanel();
    if (!advTouchController || !advTouchController->radarViewPanel) return;
    engine::GameObject* view = advTouchController->radarViewPanel.get();
    view->SetActive(true);
    if (auto* background = view->GetComponent<engine::Image>()) background->color = engine::Color(0, 0, 0, 0.5f);
    if (auto* picture = view->GetComponentInChildren<engine::RawImage>()) {
        picture->texture = radarRenderTexture;
        picture->color = radarRenderTextureColor;
    }
}

void RadarUIController::ExtraRadarScreenOFF() {
    if (!OnLocalPlayerAircraft(*this)) return;
    if (advTouchController && advTouchController->radarViewPanel) advTouchController->radarViewPanel->SetActive(false);
}

// OnDisable leaves the extra screen showing; it closes here or by an explicit ExtraRadarScreenOFF.
void RadarUIController::OnDestroy() {
    ExtraRadarScreenOFF();
}

}  // namespace sortie

using sortie::RadarUIController;
SORTIE_REGISTER(RadarUIController) {
    c.Field("radarController", &RadarUIController::radarController);
    c.Field("radarRenderTexture", &RadarUIController::radarRenderTexture);
    c.Field("radarRenderTextureColor", &RadarUIController::radarRenderTextureColor);
    c.Field("display_text1", &RadarUIController::display_text1);
    c.Method("InitUI", &RadarUIController::InitUI);
    // The timer calls above use this string, so a rename must change them together.
    c.Method("RefreshLabels", &RadarUIController::RefreshLabels);
    c.Method("ButtonJoyR_Tap", &RadarUIController::ButtonJoyR_Tap);
    c.Method("ExtraRadarScreenON", &RadarUIController::ExtraRadarScreenON);
    c.Method("ExtraRadarScreenOFF", &RadarUIController::ExtraRadarScreenOFF);
}
