/*
 * Switches views by sending messages to the objects of the camera controllers. A "tapView" tap
 * enters TouchTap, which steps the shared index and calls ActiveCamera for an entry of
 * cameraControllers or Cineview for the shared camera. Both set the shadow distance and disable
 * the other cameras before enabling the chosen one. ActiveCamera alone writes activeCamera. The
 * static rig functions are separate: they work on an aircraft's object tree and use no instance.
 */
#include "game/interaction/CameraManager.h"

#include <cstddef>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/cameras/CameraController.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

namespace {

// Used both to recognise rigs in an aircraft's tree and to find the pivots that a "tapZoomPan"
// resets.
constexpr const char* kPivotTags[] = {"CamPivot1", "CamPivot2", "CamPivot3"};

void Broadcast(const engine::Ref<CameraController>& controller, std::string_view message, const engine::Value& arg = {},
               engine::SendMessageOptions options = engine::SendMessageOptions::DontRequireReceiver) {
    if (controller) controller->gameObject()->BroadcastMessage(message, arg, options);
}

}  // namespace

namespace {

bool IsRig(const engine::GameObject* go) {
    if (go->CompareTag("CamManager")) return true;
    for (const char* tag : kPivotTags)
        if (go->CompareTag(tag)) return true;
    return false;
}

// Depth first, with the root itself tested too. Stopping at a rig keeps nested rigs off the list;
// otherwise StripCameraRigs would destroy a parent and then use a pointer to its destroyed child.
void CollectRigs(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    if (IsRig(go)) {
        out.push_back(go);
        return;  // what hangs below goes with it
    }
    for (int i = 0; i < go->childCount(); ++i)
        CollectRigs(go->childAt(i), out);
}

}  // namespace

void CameraManager::ActivateCameraRigs(engine::GameObject* aircraft) {
    if (aircraft == nullptr) return;
    std::vector<engine::GameObject*> rigs;
    CollectRigs(aircraft, rigs);
    // Pivot rigs are collected as well but keep their active state; only the manager's object is
    // switched on.
    for (engine::GameObject* rig : rigs)
        if (rig->CompareTag("CamManager")) rig->SetActive(true);
}

void CameraManager::StripCameraRigs(engine::GameObject* copy) {
    if (copy == nullptr) return;
    std::vector<engine::GameObject*> rigs;
    // The rigs are gathered before any is destroyed, so the child lists do not change while they
    // are being walked.
    CollectRigs(copy, rigs);
    for (engine::GameObject* rig : rigs)
        copy->world().DestroyImmediate(rig);
}

void CameraManager::Start() {
    LookUpPlayer();
    // The touch panel's view button reaches the manager of the aircraft being flown.
    AdvancedTouchControlController* panel = nullptr;
    if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true)) panel = touch->advTouchControl.get();
    // Fallback for a scene whose touch manager is absent or has no panel assigned.
    if (panel == nullptr) panel = world().FindObjectOfType<AdvancedTouchControlController>(true);
    if (panel != nullptr) panel->cameraManager = gameObject();
    // The index is static, so this shows the view left by the previous manager, or view 0 at
    // first.
    ActiveCamera(index);
}

void CameraManager::LookUpPlayer() {
    player = world().FindWithTag("Player");
}

void CameraManager::ActiveCamera(int i) {
    const int count = static_cast<int>(cameraControllers.size());
    // An index outside the list is ignored before anything has been changed.
    if (i < 0 || i >= count) return;
    CameraController* chosen = cameraControllers[static_cast<std::size_t>(i)].get();
    if (chosen == nullptr) {
        // The ejected pilot and the scene clean-up take the aircraft's rigs away; the view stays as it is.
        if (!reportedDead_)
            engine::Debug::LogWarning("CameraManager on " + gameObject()->name + ": the camera of view " +
                                      std::to_string(i) + " is gone; the view is not changed");
        // Limits the warning to one per manager, however often the dead view is asked for.
        reportedDead_ = true;
        return;
    }
    SetShadowDistance(i);
    if (player) player->BroadcastMessage("ResetZoomPan");
    for (const auto& controller : cameraControllers)
        Broadcast(controller, "ResetZoom");
    // The others are switched off before the chosen camera is switched on, and the index and
    // camera are stored last, once the switch has been made.
    DisableAllCameras(i);
    chosen->gameObject()->BroadcastMessage("EnableCamera", {}, engine::SendMessageOptions::RequireReceiver);
    index = i;
    activeCamera = chosen->myCamera.get();
}

void CameraManager::DisableAllCameras(int except) {
    // ActiveCamera(1) leaves entry 1 alone and disables the other entries and the cineview;
    // Cineview passes -1, which matches no entry, so all of them are disabled and the cineview is
    // spared.
    for (std::size_t k = 0; k < cameraControllers.size(); ++k)
        if (static_cast<int>(k) != except) Broadcast(cameraControllers[k], "DisableCamera");
    if (except != -1) Broadcast(cineviewController, "DisableCamera");
}

void CameraManager::SetShadowDistance(int view) const {
    const std::vector<int>* table = nullptr;
    switch (engine::QualitySettings::GetQualityLevel()) {
        case 2:
            table = &shadowDistance_simple;
            break;
        case 3:
            table = &shadowDistance_good;
            break;
        case 4:
            table = &shadowDistance_beautiful;
            break;
        case 5:
            table = &shadowDistance_fantastic;
            break;
        default:
            // Other quality levels have no table and keep the shadow distance they came with.
            return;
    }
    // A table may be shorter than the list of views; a view without an entry keeps the current
    // distance.
    if (view < 0 || view >= static_cast<int>(table->size())) return;
    engine::QualitySettings::Get().shadowDistance = static_cast<float>((*table)[static_cast<std::size_t>(view)]);
}

void CameraManager::Cineview(int mode) {
    // Both cineview modes use the shadow entry of view 2.
    SetShadowDistance(2);
    DisableAllCameras(-1);
    if (!cineviewController) return;
    engine::GameObject* cine = cineviewController->gameObject();
    cine->BroadcastMessage("EnableCamera", {}, engine::SendMessageOptions::RequireReceiver);
    // The HUD projection keeps the camera of the last ActiveCamera.
    cine->SendMessageUpwards("ExecuteMode", mode, engine::SendMessageOptions::RequireReceiver);
}

void CameraManager::TouchTap(const std::string& source) {
    if (source == "tapView") {
        // Looked up again on each tap, as the object carrying the tag may have changed since
        // Start.
        LookUpPlayer();
        const bool external = MainGamePlay::allow_ext_view == 1;
        const bool tail = MainGamePlay::allow_tail_view != 0 && !MainUICanvasController::_isVR;
        // With tail and external views allowed, taps go from 0 to camera 1, then to cineview 2,
        // which stores -1 so that the next tap gives 0. With external views but no tail view, they
        // go 0, cineview 1, cineview 2, 0. Without external views every tap ends at the cockpit.
        int next = index + 1;
        if (next >= 3) next = 0;
        index = next;
        if (next == 0) {
            ActiveCamera(0);
        } else if (!tail) {
            if (external) {
                Cineview(next);
            } else {
                index = 0;
                ActiveCamera(0);
            }
        } else if (next == 1 && external) {
            ActiveCamera(1);
        } else if (next == 2 && external) {
            Cineview(2);
            index = -1;
        } else {
            index = 0;
            ActiveCamera(0);
        }
    } else if (source == "tapZoomPan") {
        LookUpPlayer();
        if (player) player->BroadcastMessage("ResetZoomPan");
        for (const char* tag : kPivotTags)
            if (engine::GameObject* pivot = world().FindWithTag(tag)) pivot->BroadcastMessage("ResetZoomPan");
        for (const auto& controller : cameraControllers)
            Broadcast(controller, "ResetZoom");
    }
}

// Reaches the entries of cameraControllers; the cineview controller is a separate field and is not
// messaged here.
void CameraManager::ShakeCameraInOneSecond(float val) {
    for (const auto& controller : cameraControllers)
        Broadcast(controller, "ShakeCameraInOneSecond", val, engine::SendMessageOptions::RequireReceiver);
}

void CameraManager::MuteAllCamera(bool setting) {
    // Pauses the audio listener as a whole, so it is not a setting per camera.
    engine::AudioListener::SetPause(setting);
}

}  // namespace sortie

using sortie::CameraManager;
SORTIE_REGISTER(CameraManager) {
    c.Field("shadowDistance_simple", &CameraManager::shadowDistance_simple);
    c.Field("shadowDistance_good", &CameraManager::shadowDistance_good);
    c.Field("shadowDistance_beautiful", &CameraManager::shadowDistance_beautiful);
    c.Field("shadowDistance_fantastic", &CameraManager::shadowDistance_fantastic);
    c.Field("cameraControllers", &CameraManager::cameraControllers);
    c.Field("cineviewController", &CameraManager::cineviewController);
    c.Field("white_gun_rectile", &CameraManager::white_gun_rectile);
    c.Field("player", &CameraManager::player);
    c.Method("ActiveCamera", &CameraManager::ActiveCamera);
    // The touch buttons send "TouchTap" as a message name, so this string has to match it.
    c.Method("TouchTap", &CameraManager::TouchTap);
    c.Method("ShakeCameraInOneSecond", &CameraManager::ShakeCameraInOneSecond);
    c.Method("MuteAllCamera", &CameraManager::MuteAllCamera);
}
