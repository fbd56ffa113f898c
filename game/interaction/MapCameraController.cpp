/*
 * Switches between the normal view and the tactical map, and aims the map's camera. Start hides
 * the map and marks the camera's starting position with t_org, whose height later jumps reuse.
 * EnableMap switches the map on and queues JumpToPlayerLocation, which picks a centre and a zoom
 * from the player, or without one from the room and its battle centre. Zooming is delegated to
 * pinchZoom and movement to translateCamera, and either may be unset.
 */
#include "game/interaction/MapCameraController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "game/frontend/PinchZoom.h"
#include "game/interaction/map/MapUIController.h"
#include "game/interaction/map/TranslateCamera.h"

namespace sortie {

namespace {

// Ignores case in text only, so what must be given in lower case. The copy is needed because the
// text is lowered in place.
bool Contains(std::string text, const char* what) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text.find(what) != std::string::npos;
}

}  // namespace

// Switches the component's whole object, not just the component; null is skipped so that unset
// references need no check by the callers.
void MapCameraController::SetActive(const engine::Component* c, bool active) {
    if (c != nullptr) c->gameObject()->SetActive(active);
}

void MapCameraController::Start() {
    DisableMap();
    // A child of this object, so the marked height follows if this object is moved.
    engine::GameObject* org = world().CreateGameObject("t_org_camera", transform());
    if (myCamera) org->transform()->SetPosition(myCamera->transform()->position());
    t_org = org->transform();
}

void MapCameraController::DisableMap() {
    SetActive(translateCamera.get(), false);
    SetActive(mapUIController.get(), false);
    SetActive(sunLight.get(), true);
    SetActive(moonLight.get(), true);
    if (myLight) myLight->SetEnabled(false);
    if (myCamera) myCamera->SetEnabled(false);
}

void MapCameraController::EnableMap() {
    // Read from the static on each opening, so a changed mapLightIntensity shows the next time the
    // map is enabled.
    if (myLight) myLight->intensity = mapLightIntensity;
    if (engine::GameObject* p = world().FindWithTag("Player")) p->BroadcastMessage("TurnOff_Scope");
    SetActive(translateCamera.get(), true);
    SetActive(mapUIController.get(), true);
    SetActive(sunLight.get(), false);
    SetActive(moonLight.get(), false);
    if (myLight) myLight->SetEnabled(true);
    if (myCamera) myCamera->SetEnabled(true);
    // Queued by name, so it runs after EnableMap and would replace a jump made right behind that
    // call.
    Invoke("JumpToPlayerLocation", 0.0f);
}

void MapCameraController::JumpToLocation(float x, float z) {
    TranslateCamera* drag = translateCamera.get();
    if (drag == nullptr) return;
    const float height = t_org ? t_org->position().y : drag->transform()->position().y;
    drag->TranslateToPosition({x, height, z});
}

void MapCameraController::setCameraOrthoZoomSize(float val) {
    if (pinchZoom) pinchZoom->ZoomToOrthoSize(val);
}

void MapCameraController::JumpToPlayerLocation() {
    // Looked up on each call, so a newly spawned player is found.
    player = world().FindWithTag("Player");
    if (engine::GameObject* p = player.get()) {
        setCameraOrthoZoomSize(autoZoomFactor * kPlayerZoom);
        JumpToLocation(p->transform()->position().x, p->transform()->position().z);
        return;
    }
    const engine::NetRoom* room = engine::NetClient::Current().room();
    // With neither player nor room, the camera keeps its place and zoom.
    if (room == nullptr) return;
    const std::string& name = room->name();
    // "tank" is tested first, so a room named "Naval Tank" gets kTankZoom: 1000 at a factor of 1.
    setCameraOrthoZoomSize(autoZoomFactor * (Contains(name, "tank")    ? kTankZoom
                                             : Contains(name, "naval") ? kNavalZoom
                                                                       : kBattleZoom));
    if (engine::GameObject* center = world().FindWithTag("BattleCenter")) {
        JumpToLocation(center->transform()->position().x, center->transform()->position().z);
        return;
    }
    // Without a battle centre the room's zoom set above is replaced by the widest one, centred on
    // the world origin.
    setCameraOrthoZoomSize(autoZoomFactor * kWorldZoom);
    JumpToLocation(0.0f, 0.0f);
}

}  // namespace sortie

using sortie::MapCameraController;
SORTIE_REGISTER(MapCameraController) {
    c.Field("pinchZoom", &MapCameraController::pinchZoom);
    c.Field("translateCamera", &MapCameraController::translateCamera);
    c.Field("mapUIController", &MapCameraController::mapUIController);
    c.Field("sunLight", &MapCameraController::sunLight);
    c.Field("moonLight", &MapCameraController::moonLight);
    c.Field("myLight", &MapCameraController::myLight);
    c.Field("myCamera", &MapCameraController::myCamera);
    c.Field("autoZoomFactor", &MapCameraController::autoZoomFactor);
    c.Field("player", &MapCameraController::player);
    c.Method("EnableMap", &MapCameraController::EnableMap);
    c.Method("DisableMap", &MapCameraController::DisableMap);
    // The cast picks the Vector2 overload, because a message carries a single argument.
    c.Method("JumpToLocation", static_cast<void (MapCameraController::*)(const sortie::engine::Vector2&)>(
                                   &MapCameraController::JumpToLocation));
    c.Method("JumpToPlayerLocation", &MapCameraController::JumpToPlayerLocation);
    c.Method("setCameraOrthoZoomSize", &MapCameraController::setCameraOrthoZoomSize);
}
