/*
 * Matches the on-screen touch controls to a control mode and passes button taps on as "TouchTap"
 * messages. Awake hides the touch panel and Start settles the chat button; after that
 * SetControlMode does the switching for whoever picks a mode, the free camera among them. The mode
 * and the zoom factor set with it are statics, so code without an instance can read them. The
 * radar toggle works on a view that belongs to the touch panel, not to this component.
 */
#include "game/interaction/BasicTouchControlManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/render/RenderSystem.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/CameraFreeMode.h"

namespace sortie {

using engine::GameObject;

namespace {
// Skips an empty reference, so a scene may leave a button or screen unassigned.
void SetActive(const engine::Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

// The panel stays hidden until SetControlMode picks a mode that uses it.
void BasicTouchControlManager::Awake() {
    if (advTouchControl) advTouchControl->gameObject()->SetActive(false);
}

void BasicTouchControlManager::Start() {
    if (MainUICanvasController::_isVR) {
        SetActive(buttonChat, false);
        // In VR the orientation flags are left untouched, because the lock below is not reached.
        return;
    }
    LockDeviceOrientation();
    // Offline play has nobody to chat with.
    SetActive(buttonChat, !engine::NetClient::Current().offlineMode());
}

void BasicTouchControlManager::SetControlMode(ControlMode mode) {
    currentControlMode = mode;
    AdvancedTouchControlController* panel = advTouchControl.get();
    // The panel goes off first for every mode, and the aircraft, gun and vehicle cases switch it
    // on again. A change from AIRCRAFT to SPECTATOR therefore leaves it hidden without a line of
    // its own.
    if (panel != nullptr) panel->gameObject()->SetActive(false);
    switch (mode) {
        case ControlMode::AIRCRAFT:
        case ControlMode::STATIC_GUN:
            ShowSpectatorButtons(false);
            if (panel != nullptr) {
                panel->gameObject()->SetActive(true);
                if (mode == ControlMode::AIRCRAFT)
                    panel->InitAircraftControlMode();
                else
                    panel->InitGunnerControlMode();
            }
            SetActive(flirScreen, true);
            CameraFreeMode::zoomOutRange_Factor = 1.0f;
            break;
        // NONE leaves the zoom factor alone. The free camera sets this mode when it takes over, so
        // after VEHICLE the factor is still 0.1 and a range of 500 becomes 50.
        case ControlMode::NONE:
            ShowSpectatorButtons(false);
            if (panel != nullptr) SetActive(panel->radarViewPanel, false);
            SetActive(flirScreen, false);
            break;
        case ControlMode::SPECTATOR:
            // In VR the spectator buttons are not switched here and keep their state.
            if (!MainUICanvasController::_isVR) ShowSpectatorButtons(true);
            SetActive(flirScreen, false);
            if (panel != nullptr) SetActive(panel->radarViewPanel, false);
            CameraFreeMode::zoomOutRange_Factor = 1.0f;
            break;
        case ControlMode::VEHICLE:
            if (panel != nullptr) {
                panel->gameObject()->SetActive(true);
                panel->InitVehicleMode();
            }
            SetActive(flirScreen, true);
            // Ground vehicles want the free camera close.
            CameraFreeMode::zoomOutRange_Factor = 0.1f;
            break;
    }
}

void BasicTouchControlManager::ButtonViewNextPlayer() {
    if (goSpectator)
        goSpectator->BroadcastMessage("TouchTap", std::string("tapViewNextPlayer"),
                                      engine::SendMessageOptions::RequireReceiver);
}

void BasicTouchControlManager::ButtonViewPrevPlayer() {
    if (goSpectator)
        goSpectator->BroadcastMessage("TouchTap", std::string("tapViewPrevPlayer"),
                                      engine::SendMessageOptions::RequireReceiver);
}

void BasicTouchControlManager::ButtonChat() {
    if (chat) chat->BroadcastMessage("TouchTap", std::string("tapChat"), engine::SendMessageOptions::RequireReceiver);
}

void BasicTouchControlManager::ButtonRadarViewMaxToggle() {
    // Flipped before the resize, which reads the flag: starting from false, the first tap gives
    // 300 and the second 140.
    radarViewSizeMax = !radarViewSizeMax;
    SetRadarViewSize();
}

void BasicTouchControlManager::SetRadarViewSize() {
    if (!advTouchControl || !advTouchControl->radarViewPanel) return;
    auto* rt = advTouchControl->radarViewPanel->GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    const float size = radarViewSizeMax ? 300.0f : 140.0f;
    // Axes 0 and 1 get the same size, so the radar view stays square.
    rt->SetSizeWithCurrentAnchors(0, size);
    rt->SetSizeWithCurrentAnchors(1, size);
}

void BasicTouchControlManager::FreeDeviceOrientation() {
    autorotateToPortrait = autorotateToPortraitUpsideDown = false;
    autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
    // The flags are set even when no world exists; the screen is told only when there is one.
    if (engine::World::Current() != nullptr) engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
}

// Clears all four flags and makes no call to the screen, unlike FreeDeviceOrientation.
void BasicTouchControlManager::LockDeviceOrientation() {
    autorotateToPortrait = autorotateToPortraitUpsideDown = false;
    autorotateToLandscapeLeft = autorotateToLandscapeRight = false;
}

void BasicTouchControlManager::ShowSpectatorButtons(bool show) {
    SetActive(buttonNextAircraft, show);
    SetActive(buttonNextGND, show);
}

SORTIE_REGISTER(BasicTouchControlManager) {
    c.Field("advTouchControl", &BasicTouchControlManager::advTouchControl);
    c.Field("flirScreen", &BasicTouchControlManager::flirScreen);
    c.Field("buttonNextAircraft", &BasicTouchControlManager::buttonNextAircraft);
    c.Field("buttonNextGND", &BasicTouchControlManager::buttonNextGND);
    c.Field("buttonChat", &BasicTouchControlManager::buttonChat);
    c.Field("goSpectator", &BasicTouchControlManager::goSpectator);
    c.Field("chat", &BasicTouchControlManager::chat);
    c.Field("radarViewSizeMax", &BasicTouchControlManager::radarViewSizeMax);
    c.Method("ButtonViewNextPlayer", &BasicTouchControlManager::ButtonViewNextPlayer);
    c.Method("ButtonViewPrevPlayer", &BasicTouchControlManager::ButtonViewPrevPlayer);
    c.Method("ButtonChat", &BasicTouchControlManager::ButtonChat);
    c.Method("ButtonRadarViewMaxToggle", &BasicTouchControlManager::ButtonRadarViewMaxToggle);
}

}  // namespace sortie
